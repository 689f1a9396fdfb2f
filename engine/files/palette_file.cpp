#include "engine/files/palette_file.h"

#include <new>

#include <tinyxml2.h>

#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"

namespace neet {
namespace {

// A missing or empty channel is 0; false for text that is not an integer.
bool ReadChannel(const tinyxml2::XMLElement* color, const char* name, uint8_t& channel) {
  const std::string text = Attribute(color, name);
  int32_t value = 0;
  if (!text.empty() && !ParseInt32(text, value)) return false;
  channel = static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xffu);
  return true;
}

bool ReadPalette(const std::wstring& path, std::vector<CMangaPalette>& entries) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Palette");
  if (root == nullptr) return true;
  std::vector<CMangaPalette> read;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Color"); e != nullptr;
       e = e->NextSiblingElement("Color")) {
    CMangaPalette entry;
    if (!ReadChannel(e, "r", entry.color.r) || !ReadChannel(e, "g", entry.color.g) ||
        !ReadChannel(e, "b", entry.color.b)) {
      continue;
    }
    entry.color.a = 255;
    entry.name = AttributeNstring(e, "name");
    read.push_back(std::move(entry));
  }
  entries = std::move(read);
  return true;
}

}  // namespace

bool SavePalette(const std::wstring& path, const std::vector<CMangaPalette>& entries) {
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = NewXmlRoot(doc, "Palette");
  for (const CMangaPalette& entry : entries) {
    tinyxml2::XMLElement* e = doc.NewElement("Color");
    e->SetAttribute("r", IntToString(entry.color.r).c_str());
    e->SetAttribute("g", IntToString(entry.color.g).c_str());
    e->SetAttribute("b", IntToString(entry.color.b).c_str());
    SetAttributeNstring(e, "name", entry.name);
    root->InsertEndChild(e);
  }
  return SaveXmlFile(doc, path);
}

bool OpenPalette(const std::wstring& path, std::vector<CMangaPalette>& entries) {
  // A file too large to hold in memory is refused like a damaged one.
  try {
    return ReadPalette(path, entries);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace neet
