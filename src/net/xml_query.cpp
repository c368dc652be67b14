/*
 * Parses reply bytes with pugixml under flags that expand no escapes and read no DOCTYPE, then
 * pulls one text value out by XPath. ParseReply must succeed before the two readers have anything
 * to find. Both readers compile the query afresh on each call through FirstMatch and keep only the
 * first match in document order.
 */
#include "net/xml_query.h"

namespace kelvaronde::net {
namespace {

// No escapes (so no entity is ever expanded), no DOCTYPE, comments and CDATA as nodes.
constexpr unsigned kReplyParseFlags =
    pugi::parse_minimal | pugi::parse_cdata | pugi::parse_comments | pugi::parse_eol;

// The std::string copy gives the query the terminating null that c_str needs and that a
// string_view does not promise.
pugi::xpath_node FirstMatch(const pugi::xml_document& document, std::string_view query) {
    const std::string text(query);
    const pugi::xpath_query compiled(text.c_str());
    return compiled.evaluate_node(document);
}

}  // namespace

bool ParseReply(const QByteArray& bytes, pugi::xml_document& document) {
    document.reset();
    if (bytes.isEmpty()) return false;
    const pugi::xml_parse_result result = document.load_buffer(
        bytes.constData(), static_cast<std::size_t>(bytes.size()), kReplyParseFlags,
        pugi::encoding_auto);
    // Counts the top-level elements and text nodes, so the document is refused unless it holds
    // exactly one of them, whatever the parse result alone says.
    int elements = 0;
    for (const pugi::xml_node child : document.children())
        if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata) ++elements;
    if (!result || elements != 1 || !document.document_element()) {
        // Resetting again keeps a refused reply from leaving a half-loaded document behind.
        document.reset();
        return false;
    }
    return true;
}

std::string xqlFirstInnerText(const pugi::xml_document& document, std::string_view query) {
    const pugi::xpath_node match = FirstMatch(document, query);
    const pugi::xml_node node = match.node();
    if (!node) return {};  // no match, or an attribute
    const pugi::xml_node child = node.first_child();
    // Only a text node as first child counts: <a><!--c-->x</a> gives "" because comments are kept
    // as nodes of their own.
    if (!child || child.type() != pugi::node_pcdata) return {};
    return child.value();
}

std::string xqlFirstText(const pugi::xml_document& document, std::string_view query) {
    const pugi::xpath_node match = FirstMatch(document, query);
    const pugi::xml_node node = match.node();
    // The match must itself be a text node; a query that selects an element returns "" here.
    if (!node || node.type() != pugi::node_pcdata) return {};
    return node.value();
}

}  // namespace kelvaronde::net
