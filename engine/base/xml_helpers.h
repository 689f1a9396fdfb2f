#pragma once
// Shared operations of the XML readers and writers over tinyxml2: picking
// child elements by name, attributes with text conversions, and loading and
// saving whole documents. XML text is UTF-8; the SJIS forms convert to and
// from the legacy code page, the Unicode and Nstring forms to and from wide
// strings. Only child elements count; other nodes are skipped. A null element
// gives 0, null or an empty string.
//
// tinyxml2's own number attributes format and parse with the process locale;
// write numbers as text with neet::DoubleToString / IntToString instead.
#include <cstdint>
#include <string>

#include <tinyxml2.h>

namespace neet {

class CFileSeek;

int32_t TiChildNum(const tinyxml2::XMLElement* element, const char* name);
// The child named name at position index (0 the first); null when there is
// none there or index < 0.
const tinyxml2::XMLElement* TiChildElement(const tinyxml2::XMLElement* element, const char* name,
                                           int32_t index);
tinyxml2::XMLElement* TiChildElement(tinyxml2::XMLElement* element, const char* name, int32_t index);
// The first child named name whose attribute equals value byte for byte.
const tinyxml2::XMLElement* TiChildElement(const tinyxml2::XMLElement* element, const char* name,
                                           const char* attribute, const char* value);
tinyxml2::XMLElement* TiChildElement(tinyxml2::XMLElement* element, const char* name,
                                     const char* attribute, const char* value);
const tinyxml2::XMLElement* TiLastChild(const tinyxml2::XMLElement* element, const char* name);
tinyxml2::XMLElement* TiLastChild(tinyxml2::XMLElement* element, const char* name);

// The attribute's value as stored (UTF-8); empty when missing.
std::string Attribute(const tinyxml2::XMLElement* element, const char* name);
std::string AttributeSJIS(const tinyxml2::XMLElement* element, const char* name);
// value is legacy code-page text; stored as UTF-8, replacing any old value.
void SetAttributeSJIS(tinyxml2::XMLElement* element, const char* name, const char* value);
std::wstring AttributeUnicode(const tinyxml2::XMLElement* element, const char* name);
void SetAttributeUnicode(tinyxml2::XMLElement* element, const char* name, const std::wstring& value);
std::wstring AttributeNstring(const tinyxml2::XMLElement* element, const char* name);
void SetAttributeNstring(tinyxml2::XMLElement* element, const char* name, const std::wstring& value);

// Starts an empty doc: the declaration (version "1.0", encoding "UTF-8")
// and the root element `name`, which is returned.
tinyxml2::XMLElement* NewXmlRoot(tinyxml2::XMLDocument& doc, const char* name);

// The node as XML text, as a file holds it: indented, or on one line when
// compact. A carriage return in a value or text becomes the reference
// "&#13;": printed as it is, a parser would read it back as a line feed.
std::string PrintXml(const tinyxml2::XMLNode& node, bool compact = false);

// Parses the file at path into doc; false when it cannot be read or is not
// well-formed XML.
bool LoadXmlFile(tinyxml2::XMLDocument& doc, const std::wstring& path);
// Writes doc as UTF-8 through a temporary file renamed over path; false when
// any step fails, and the old file is then kept.
bool SaveXmlFile(const tinyxml2::XMLDocument& doc, const std::wstring& path);
// The first phase of SaveXmlFile, for an XML file replaced together with
// another file: writes doc completely into a temporary file that `file` keeps
// (CFileSeek::CloseNoRename) and leaves path as it was. file.Commit() then
// puts it in place; discarding or destroying `file` first removes it. False,
// with nothing left behind, when any step fails.
bool PrepareXmlFile(const tinyxml2::XMLDocument& doc, const std::wstring& path, CFileSeek& file);

}  // namespace neet
