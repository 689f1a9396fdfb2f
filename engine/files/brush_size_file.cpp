/*
 * Writes and reads a list of diameters as one XML element per entry, in list order. Saving builds
 * the whole document in memory and hands it to SaveXmlFile; opening goes through ReadSizes, with a
 * catch around it that turns a failed allocation into false.
 */
#include "engine/files/brush_size_file.h"

#include <algorithm>
#include <new>

#include <tinyxml2.h>

#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/brush/brush_info.h"

namespace neet {
namespace {

using tinyxml2::XMLElement;

bool ReadSizes(const std::wstring& path, std::vector<double>& sizes) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return false;
  const XMLElement* root = doc.FirstChildElement("Root");
  const XMLElement* list = root != nullptr ? root->FirstChildElement("Sizes") : nullptr;
  if (list == nullptr) return false;
  std::vector<double> read;
  for (const XMLElement* e = list->FirstChildElement("Size"); e != nullptr; e = e->NextSiblingElement("Size")) {
    const std::string text = Attribute(e, "value");
    double value = 0.0;
    if (!text.empty() && !ParseDouble(text, value)) continue;
    // Empty text skips the parse and keeps 0, which the clamp raises to the minimum: "" gives 1,
    // "5000" gives 2000, and "abc" never gets here.
    read.push_back(std::clamp(value, CBrushInfo::kMinDiameter, CBrushInfo::kMaxDiameter));
  }
  // Assigned only after the loop, so an exception while the list grows leaves the caller's sizes
  // alone.
  sizes = std::move(read);
  return !sizes.empty();
}

}  // namespace

bool SaveBrushSize(const std::wstring& path, const std::vector<double>& sizes) {
  tinyxml2::XMLDocument doc;
  XMLElement* root = NewXmlRoot(doc, "Root");
  XMLElement* list = doc.NewElement("Sizes");
  root->InsertEndChild(list);
  for (double size : sizes) {
    XMLElement* e = doc.NewElement("Size");
    e->SetAttribute("value", DoubleToString(size).c_str());
    list->InsertEndChild(e);
  }
  return SaveXmlFile(doc, path);
}

bool OpenBrushSize(const std::wstring& path, std::vector<double>& sizes) {
  // A file too large to hold in memory is refused like a damaged one.
  try {
    return ReadSizes(path, sizes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace neet
