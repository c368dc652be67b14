#pragma once
// Reading single values out of the XML replies of the web services, on pugixml.
//
// Replies are outside input: ParseReply expands no entities at all (no DTD is read, and
// character references and the predefined escapes stay as written), keeps comments and
// character-data sections as nodes of their own, and refuses malformed or empty documents.

#include <QByteArray>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace kelvaronde::net {

// Takes the raw bytes of a reply; parses them into document. False (document left empty)
// when the bytes are not one well-formed XML document.
bool ParseReply(const QByteArray& bytes, pugi::xml_document& document);

// Runs the XPath query on document and takes the first match in document order; returns the
// value of that match's first child when the child is a text node, else "" (no match, no
// child, or a first child that is an element, a comment or a character-data section).
// Nothing is trimmed. A malformed query throws pugi::xpath_exception.
std::string xqlFirstInnerText(const pugi::xml_document& document, std::string_view query);

// Runs the XPath query on document; returns the value of the first match when that match is
// itself a text node (a query ending in text()), else "". A malformed query throws.
std::string xqlFirstText(const pugi::xml_document& document, std::string_view query);

}  // namespace kelvaronde::net
