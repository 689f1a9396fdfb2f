#include "engine/files/palette_file.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <tinyxml2.h>

#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"

namespace neet {
namespace {

// A missing or empty channel is 0 and an integer keeps its low 8 bits.
// Other text is read as well as it goes, since a hand-edited entry must not
// vanish from the set: a number that is no 32-bit integer ("1e9", "2.5")
// as the nearest channel value, text that is no number as 0.
uint8_t ReadChannel(const tinyxml2::XMLElement* color, const char* name) {
  const std::string text = Attribute(color, name);
  int32_t value = 0;
  if (text.empty() || ParseInt32(text, value)) return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xffu);
  double number = 0;
  if (!ParseDouble(text, number)) return 0;
  return static_cast<uint8_t>(std::lround(std::clamp(number, 0.0, 255.0)));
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
    entry.color.r = ReadChannel(e, "r");
    entry.color.g = ReadChannel(e, "g");
    entry.color.b = ReadChannel(e, "b");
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
