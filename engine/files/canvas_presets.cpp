/*
 * Keeps a short most-recent-first list of canvas presets and moves it to and from XML. Add holds
 * the newest preset at the front and the list within its limit. Read works on a copy of the list
 * and puts it in place only at the end, so Open can turn an allocation failure into false with
 * nothing changed. Units are small integers in memory and words in the file, with a helper for
 * each direction.
 */
#include "engine/files/canvas_presets.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <tinyxml2.h>

#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"

namespace neet {
namespace {

constexpr double kSameSize = 0.01;
constexpr int32_t kDefaultDpi = 600;
constexpr double kDefaultSize = 512.0;

const char* UnitWord(int32_t unit) {
  switch (unit) {
    case 1: return "cm";
    case 2: return "inch";
    default: return "pixel";
  }
}

// Words are matched exactly, so an empty or unknown one, such as "CM", counts as pixel.
int32_t UnitFromWord(const std::string& word) {
  if (word == "cm") return 1;
  if (word == "inch") return 2;
  return 0;
}

// A missing or empty size gives the default; false for text that is not a
// number and for a size not above 0.
bool ReadSize(const tinyxml2::XMLElement* e, const char* name, double& size) {
  const std::string text = Attribute(e, name);
  size = kDefaultSize;
  // Empty text returns before the parse and leaves 512 in size; "0" and "-3" parse but fail the
  // test.
  return text.empty() || (ParseDouble(text, size) && size > 0.0);
}

}  // namespace

bool CMangaStyles::SameStyle(const TMangaStyle& a, const TMangaStyle& b) {
  return std::fabs(a.width - b.width) < kSameSize && std::fabs(a.height - b.height) < kSameSize &&
         a.widthUnit == b.widthUnit && a.heightUnit == b.heightUnit && a.dpi == b.dpi;
}

bool CMangaStyles::Add(const TMangaStyle& style) {
  const auto same = std::find_if(styles_.begin(), styles_.end(),
                                 [&style](const TMangaStyle& s) { return SameStyle(s, style); });
  if (same != styles_.end()) {
    *same = style;
    // Moves the match to the front and shifts those before it back by one: A B C with C matched
    // becomes C A B.
    std::rotate(styles_.begin(), same, same + 1);
    return false;
  }
  // Makes room first: a full list of 32 is cut to 31, losing the last, and the insert brings it
  // back to 32.
  if (styles_.size() >= kMaxStyles) styles_.resize(kMaxStyles - 1);
  styles_.insert(styles_.begin(), style);
  return true;
}

void CMangaStyles::Remove(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= styles_.size()) return;
  styles_.erase(styles_.begin() + index);
}

bool CMangaStyles::Read(const std::wstring& path) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Styles");
  if (root == nullptr) return false;
  std::vector<TMangaStyle> styles = styles_;
  // Presets left out do not count towards the limit, and entries are not compared with SameStyle,
  // so duplicates in the file stay.
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Style");
       e != nullptr && styles.size() < kMaxStyles; e = e->NextSiblingElement("Style")) {
    TMangaStyle style;
    const std::string dpi = Attribute(e, "dpi");
    style.dpi = kDefaultDpi;
    if (!dpi.empty() && (!ParseInt32(dpi, style.dpi) || style.dpi < 1)) continue;
    if (!ReadSize(e, "width", style.width) || !ReadSize(e, "height", style.height)) continue;
    style.widthUnit = UnitFromWord(Attribute(e, "widthUnit"));
    style.heightUnit = UnitFromWord(Attribute(e, "heightUnit"));
    styles.push_back(style);
  }
  styles_ = std::move(styles);
  return true;
}

bool CMangaStyles::Open(const std::wstring& path) {
  // A file too large to hold in memory is refused like a damaged one.
  try {
    return Read(path);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CMangaStyles::Save(const std::wstring& path) const {
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = NewXmlRoot(doc, "Styles");
  for (const TMangaStyle& style : styles_) {
    tinyxml2::XMLElement* e = doc.NewElement("Style");
    e->SetAttribute("width", DoubleToString(style.width).c_str());
    e->SetAttribute("height", DoubleToString(style.height).c_str());
    e->SetAttribute("widthUnit", UnitWord(style.widthUnit));
    e->SetAttribute("heightUnit", UnitWord(style.heightUnit));
    e->SetAttribute("dpi", IntToString(style.dpi).c_str());
    root->InsertEndChild(e);
  }
  return SaveXmlFile(doc, path);
}

}  // namespace neet
