/*
 * Wraps tinyxml2 for lookup, attribute access and file storage. Lookups walk sibling elements and
 * return pointers owned by the document, whereas attribute readers return copies, converted from
 * UTF-8 where needed. Saving prints the document to a string, writes that to a temporary file and
 * only then commits it over the target.
 */
#include "engine/base/xml_helpers.h"

#include <cstring>

#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"

namespace neet {

using tinyxml2::XMLElement;

// A null name matches every child element, as tinyxml2 treats it as no filter.
int32_t TiChildNum(const XMLElement* element, const char* name) {
  if (element == nullptr) return 0;
  int32_t n = 0;
  for (const XMLElement* e = element->FirstChildElement(name); e != nullptr;
       e = e->NextSiblingElement(name)) {
    ++n;
  }
  return n;
}

const XMLElement* TiChildElement(const XMLElement* element, const char* name, int32_t index) {
  if (element == nullptr || index < 0) return nullptr;
  const XMLElement* e = element->FirstChildElement(name);
  // Each step moves to the next match and lowers index: index 2 takes two steps from the first
  // match. Running out of siblings ends the loop with null.
  for (; e != nullptr && index > 0; --index) e = e->NextSiblingElement(name);
  return e;
}

XMLElement* TiChildElement(XMLElement* element, const char* name, int32_t index) {
  // The cast to const selects the const overload; without it this function would call itself
  // forever. Casting the result back is sound because the caller's element was not const.
  return const_cast<XMLElement*>(TiChildElement(static_cast<const XMLElement*>(element), name, index));
}

const XMLElement* TiChildElement(const XMLElement* element, const char* name, const char* attribute,
                                 const char* value) {
  if (element == nullptr || attribute == nullptr || value == nullptr) return nullptr;
  for (const XMLElement* e = element->FirstChildElement(name); e != nullptr;
       e = e->NextSiblingElement(name)) {
    const char* v = e->Attribute(attribute);
    // Children lacking the attribute are skipped, so an empty value matches only an attribute that
    // is present and empty.
    if (v != nullptr && std::strcmp(v, value) == 0) return e;
  }
  return nullptr;
}

XMLElement* TiChildElement(XMLElement* element, const char* name, const char* attribute,
                           const char* value) {
  return const_cast<XMLElement*>(
      TiChildElement(static_cast<const XMLElement*>(element), name, attribute, value));
}

const XMLElement* TiLastChild(const XMLElement* element, const char* name) {
  return element == nullptr ? nullptr : element->LastChildElement(name);
}

XMLElement* TiLastChild(XMLElement* element, const char* name) {
  return element == nullptr ? nullptr : element->LastChildElement(name);
}

// A missing attribute and an empty one give the same result; callers that must tell them apart
// have to ask the element itself.
std::string Attribute(const XMLElement* element, const char* name) {
  if (element == nullptr || name == nullptr) return std::string();
  const char* v = element->Attribute(name);
  return v == nullptr ? std::string() : std::string(v);
}

std::string AttributeSJIS(const XMLElement* element, const char* name) {
  return utf8_to_sjis(Attribute(element, name));
}

void SetAttributeSJIS(XMLElement* element, const char* name, const char* value) {
  if (element == nullptr || name == nullptr) return;
  // A null value stores an empty attribute rather than removing it.
  element->SetAttribute(name, sjis_to_utf8(value == nullptr ? "" : value).c_str());
}

std::wstring AttributeUnicode(const XMLElement* element, const char* name) {
  return utf8_to_unicode(Attribute(element, name));
}

void SetAttributeUnicode(XMLElement* element, const char* name, const std::wstring& value) {
  if (element == nullptr || name == nullptr) return;
  element->SetAttribute(name, unicode_to_utf8(value).c_str());
}

std::wstring AttributeNstring(const XMLElement* element, const char* name) {
  return AttributeUnicode(element, name);
}

void SetAttributeNstring(XMLElement* element, const char* name, const std::wstring& value) {
  SetAttributeUnicode(element, name, value);
}

tinyxml2::XMLElement* NewXmlRoot(tinyxml2::XMLDocument& doc, const char* name) {
  // The declaration has to be inserted before the root, since XML allows it only at the very
  // start.
  doc.InsertEndChild(doc.NewDeclaration());
  return doc.InsertEndChild(doc.NewElement(name))->ToElement();
}

std::string PrintXml(const tinyxml2::XMLNode& node, bool compact) {
  tinyxml2::XMLPrinter printer(nullptr, compact);
  node.Accept(&printer);
  // The printer writes line breaks as line feeds, so every carriage return
  // comes from a value or a text.
  std::string text;
  text.reserve(static_cast<size_t>(printer.CStrSize()));
  for (const char* c = printer.CStr(); *c != '\0'; ++c) {
    if (*c == '\r') {
      // Replaced after printing because the printer escapes ampersands: a reference put into the
      // value beforehand would come out as "&amp;#13;".
      text += "&#13;";
    } else {
      text += *c;
    }
  }
  return text;
}

bool LoadXmlFile(tinyxml2::XMLDocument& doc, const std::wstring& path) {
  CFileRead file;
  if (!file.Open(path)) return false;
  // The explicit size means the buffer needs no terminating NUL. An empty file fails to parse and
  // gives false.
  return doc.Parse(reinterpret_cast<const char*>(file.data.get()), static_cast<size_t>(file.size)) ==
         tinyxml2::XML_SUCCESS;
}

bool SaveXmlFile(const tinyxml2::XMLDocument& doc, const std::wstring& path) {
  CFileSeek file;
  // Commit runs only after the complete text has been written and closed, so a failed preparation
  // never reaches the target.
  return PrepareXmlFile(doc, path, file) && file.Commit();
}

bool PrepareXmlFile(const tinyxml2::XMLDocument& doc, const std::wstring& path, CFileSeek& file) {
  const std::string text = PrintXml(doc);
  if (!file.OpenWrite(path)) return false;
  if (!file.WriteBlock(text.data(), text.size())) {
    // Drops the partly written temporary file, so that the caller's object holds nothing
    // incomplete to commit.
    file.Discard();
    return false;
  }
  return file.CloseNoRename();
}

}  // namespace neet
