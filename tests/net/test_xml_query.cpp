// The XML reply queries: first match only, first child only, nothing trimmed, no entities.

#include "net/xml_query.h"

#include <gtest/gtest.h>

namespace kelvaronde::net {
namespace {

// Parses XML replies into pugixml documents and queries them with two helpers. xqlFirstInnerText
// returns the first matching element's leading text child. xqlFirstText needs the query itself to
// select a text node. ParseReply refuses empty, malformed and non-XML input and leaves DOCTYPE
// entities unexpanded. A bad XPath throws pugi::xpath_exception. Parsed is the shared helper: each
// case's XML must parse before its query is tried.
pugi::xml_document Parsed(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(ParseReply(QByteArray(xml), doc)) << xml;
    return doc;
}

TEST(XmlQuery, FirstInnerTextCases) {
    struct Case {
        const char* name;
        const char* xml;
        const char* query;
        const char* expected;
    };
    // Only the element's first child counts. A comment, a child element or a CDATA section in
    // front of the text yields "". Blanks are returned untouched, as " 5 " shows.
    const Case cases[] = {
        {"value", "<r><geometry><location><lat>-33.924</lat><lng>18.424</lng></location></geometry></r>",
         "//geometry/location/lat", "-33.924"},
        {"no match", "<r><a>1</a></r>", "//geometry/location/lat", ""},
        {"first of several in document order",
         "<r><result><geometry><location><lat>1.5</lat></location></geometry></result>"
         "<result><geometry><location><lat>2.5</lat></location></geometry></result></r>",
         "//geometry/location/lat", "1.5"},
        {"empty element", "<r><lat/></r>", "//lat", ""},
        {"comment first", "<r><lat><!-- c -->5</lat></r>", "//lat", ""},
        {"element first", "<r><lat><b>x</b>5</lat></r>", "//lat", ""},
        {"character data", "<r><lat><![CDATA[5]]></lat></r>", "//lat", ""},
        {"blanks kept", "<r><lat> 5 </lat></r>", "//lat", " 5 "},
        {"single leading slash", "<TimeZoneResponse><time_zone_name>Zone</time_zone_name></TimeZoneResponse>",
         "/TimeZoneResponse/time_zone_name", "Zone"},
        {"attribute match is no node", "<r><lat v=\"1\">2</lat></r>", "//lat/@v", ""},
    };
    // Each case gets a fresh document, so no earlier parse can leak into a later query.
    for (const Case& c : cases) {
        const pugi::xml_document doc = Parsed(c.xml);
        EXPECT_EQ(xqlFirstInnerText(doc, c.query), c.expected) << c.name;
    }
}

TEST(XmlQuery, FirstTextNeedsATextNodeMatch) {
    const pugi::xml_document doc = Parsed("<r><geometry><location><lat>12.5</lat></location></geometry></r>");
    // A query that selects the element rather than its text node gives "" here, unlike the
    // inner-text helper.
    EXPECT_EQ(xqlFirstText(doc, "//geometry/location/lat"), "");
    EXPECT_EQ(xqlFirstText(doc, "//geometry/location/lat/text()"), "12.5");
    // Adding text() to the path makes both helpers agree on the same value.
    EXPECT_EQ(xqlFirstText(doc, "//geometry/location/lat/text()"),
              xqlFirstInnerText(doc, "//geometry/location/lat"));
    // A text() query with no match also gives "" and does not throw.
    EXPECT_EQ(xqlFirstText(doc, "//nothing/text()"), "");
}

TEST(XmlQuery, MalformedQueryThrows) {
    const pugi::xml_document doc = Parsed("<r/>");
    // "//[" is no valid XPath. Both helpers pass the pugixml exception on instead of returning "".
    EXPECT_THROW(xqlFirstInnerText(doc, "//["), pugi::xpath_exception);
    EXPECT_THROW(xqlFirstText(doc, "//["), pugi::xpath_exception);
}

TEST(XmlQuery, MalformedOrEmptyRepliesAreRefused) {
    pugi::xml_document doc;
    // Refused inputs cover empty, blank-only, unclosed, plain text, two root elements and JSON,
    // all parsed into the same document.
    for (const char* bytes : {"", "   ", "<r><a></r>", "not xml", "<r>1</r><s/>", "{\"lat\": 1}"})
        EXPECT_FALSE(ParseReply(QByteArray(bytes), doc)) << bytes;
    // This is checked once, after the last refusal: the document has no root element left to
    // query.
    EXPECT_FALSE(doc.document_element());
}

TEST(XmlQuery, NoEntityIsExpanded) {
    // A document type with entities is not read; references stay as they were written.
    const char* xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n"
        "<r><lat>&b;</lat><lng>1&amp;2</lng></r>";
    // The entity declarations give "&b;" eighty letters, yet the test expects the reference text
    // itself back.
    pugi::xml_document doc;
    ASSERT_TRUE(ParseReply(QByteArray(xml), doc));
    EXPECT_EQ(xqlFirstInnerText(doc, "//lat"), "&b;");
    // Even the predefined &amp; stays as written, so callers get the raw reference and not "&".
    EXPECT_EQ(xqlFirstInnerText(doc, "//lng"), "1&amp;2");
}

}  // namespace
}  // namespace kelvaronde::net
