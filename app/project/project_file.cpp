// The project file (".zrps"): UTF-8 XML beside the page documents.
//
//   <Project begin dir nombre width height unitx unity dpi type nombreFont
//            nombrePos nombreSize nombreAdjustX nombreAdjustY
//            nombreEdgeEnabled nombreEdgePixel>
//     <Page filename spread nombrePos nombreAdjustX nombreAdjustY
//           nombreDisabled/>   one per page, in page order
//   </Project>
//
// Integers "%d", reals with six significant digits, flags "true"/"false",
// all in the "C" locale; "filename" is a bare file name in the project
// folder, empty for a blank page. The first layer's kind of new pages, the
// thumbnail size and everything read from the page documents are not
// stored.
//
// Reading is done over the values the project holds: an absent or empty
// attribute keeps its field, and within "Project" and within each "Page"
// the first value that does not convert (not a number, or outside the
// field's range) stops the reading of that element's remaining attributes.
// A flag is true only for exactly "true"; an empty "nombreFont" keeps the
// font. The whole file is read into a fresh model first, so a file that
// cannot be read changes nothing.
#include <cstdint>
#include <limits>

#include <tinyxml2.h>

#include "app/project/manga_project_view.h"
#include "engine/base/arith.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"

namespace neet {

namespace {

// A project of kProjectMaxPages pages whose names are 255 bytes of
// characters that XML escapes stays below this; larger files are not read.
constexpr uint64_t kMaxProjectFileBytes = 64u << 20;
// The text renderer caps glyphs at 512 pixels, which 512 points reach at
// any resolution of 72 dpi or more.
constexpr double kMaxNombreSize = 512.0;
constexpr int kMaxAdjust = 1000;
constexpr int kMaxEdgePixel = 64;
constexpr int kMaxDpi = 9600;
constexpr double kMaxReal = std::numeric_limits<double>::max();

// Reads the attributes of one element in order until the first value that
// does not convert; from then on every read is skipped.
class AttributeReader {
 public:
  explicit AttributeReader(const tinyxml2::XMLElement* element) : element_(element) {}

  void Int(const char* name, int& field, int lo, int hi) {
    const std::string text = Value(name);
    if (text.empty()) return;
    int32_t value = 0;
    if (ParseInt32(text, value) && value >= lo && value <= hi)
      field = value;
    else
      stopped_ = true;
  }
  // A real above 0 and at most hi.
  void Positive(const char* name, double& field, double hi) {
    const std::string text = Value(name);
    if (text.empty()) return;
    double value = 0;
    if (ParseDouble(text, value) && value > 0 && value <= hi)
      field = value;
    else
      stopped_ = true;
  }
  // A real truncated toward zero to a whole number within lo..hi.
  void Truncated(const char* name, int& field, int lo, int hi) {
    const std::string text = Value(name);
    if (text.empty()) return;
    double value = 0;
    const int whole = ParseDouble(text, value) ? TruncToInt32(value) : lo - 1;
    if (whole >= lo && whole <= hi)
      field = whole;
    else
      stopped_ = true;
  }
  void Flag(const char* name, bool& field) {
    const std::string text = Value(name);
    if (!text.empty()) field = text == "true";
  }
  // UTF-8 text; an empty value keeps the field.
  void Text(const char* name, std::wstring& field) {
    if (stopped_) return;
    std::wstring value = AttributeNstring(element_, name);
    if (!value.empty()) field = std::move(value);
  }

 private:
  // Empty once the reading stopped.
  std::string Value(const char* name) const { return stopped_ ? std::string() : Attribute(element_, name); }

  const tinyxml2::XMLElement* element_;
  bool stopped_ = false;
};

// A name that stays inside the project folder.
bool IsBarePageName(const std::wstring& name) { return IsGoodFilename(name) && name != L"." && name != L".."; }

void SetInt(tinyxml2::XMLElement* e, const char* name, int value) { e->SetAttribute(name, IntToString(value).c_str()); }
void SetReal(tinyxml2::XMLElement* e, const char* name, double value) {
  e->SetAttribute(name, DoubleToString(value).c_str());
}
void SetFlag(tinyxml2::XMLElement* e, const char* name, bool value) {
  e->SetAttribute(name, BoolToString(value).c_str());
}

}  // namespace

bool CMangaProjectView::Save() const {
  if (IsClosed() || path_.empty()) return false;
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = NewXmlRoot(doc, "Project");
  SetInt(root, "begin", begin_);
  SetInt(root, "dir", dir_);
  SetFlag(root, "nombre", nombre_);
  SetReal(root, "width", width);
  SetReal(root, "height", height);
  SetInt(root, "unitx", unitx);
  SetInt(root, "unity", unity);
  SetInt(root, "dpi", dpi);
  SetInt(root, "type", type);
  SetAttributeNstring(root, "nombreFont", nombreInfo.font);
  SetInt(root, "nombrePos", nombreInfo.position);
  SetReal(root, "nombreSize", nombreInfo.size);
  SetInt(root, "nombreAdjustX", nombreInfo.adjustX);
  SetInt(root, "nombreAdjustY", nombreInfo.adjustY);
  SetFlag(root, "nombreEdgeEnabled", nombreInfo.edgeEnabled);
  SetInt(root, "nombreEdgePixel", nombreInfo.edgePixel);
  for (const CMangaPage& page : pages_) {
    tinyxml2::XMLElement* e = doc.NewElement("Page");
    root->InsertEndChild(e);
    SetAttributeNstring(e, "filename", page.filename);
    SetFlag(e, "spread", page.spread);
    SetInt(e, "nombrePos", page.nombrePos);
    SetInt(e, "nombreAdjustX", page.nombreAdjustX);
    SetInt(e, "nombreAdjustY", page.nombreAdjustY);
    SetFlag(e, "nombreDisabled", page.nombreDisabled);
  }
  return SaveXmlFile(doc, path_);
}

bool CMangaProjectView::ReadProject(const tinyxml2::XMLElement* root, bool* badName) {
  int pageCount = 0;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Page"); e; e = e->NextSiblingElement("Page"))
    if (++pageCount > kProjectMaxPages) return false;

  AttributeReader project(root);
  project.Int("begin", begin_, -kProjectMaxBegin, kProjectMaxBegin);
  project.Int("dir", dir_, 0, 1);
  project.Flag("nombre", nombre_);
  project.Positive("width", width, kMaxReal);
  project.Positive("height", height, kMaxReal);
  project.Int("unitx", unitx, 0, 2);
  project.Int("unity", unity, 0, 2);
  project.Truncated("dpi", dpi, 1, kMaxDpi);
  project.Int("type", type, -1, 3);
  project.Text("nombreFont", nombreInfo.font);
  project.Int("nombrePos", nombreInfo.position, 0, 3);
  project.Positive("nombreSize", nombreInfo.size, kMaxNombreSize);
  project.Int("nombreAdjustX", nombreInfo.adjustX, -kMaxAdjust, kMaxAdjust);
  project.Int("nombreAdjustY", nombreInfo.adjustY, -kMaxAdjust, kMaxAdjust);
  project.Flag("nombreEdgeEnabled", nombreInfo.edgeEnabled);
  project.Int("nombreEdgePixel", nombreInfo.edgePixel, 0, kMaxEdgePixel);

  pages_.assign(size_t(pageCount), CMangaPage());
  int i = 0;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Page"); e; e = e->NextSiblingElement("Page")) {
    CMangaPage& page = pages_[size_t(i++)];
    page.filename = AttributeNstring(e, "filename");
    if (page.Exists() && !IsBarePageName(page.filename)) {
      page.filename.clear();
      *badName = true;
    }
    AttributeReader reader(e);
    reader.Flag("spread", page.spread);
    reader.Int("nombrePos", page.nombrePos, -1, 3);
    reader.Int("nombreAdjustX", page.nombreAdjustX, -kMaxAdjust, kMaxAdjust);
    reader.Int("nombreAdjustY", page.nombreAdjustY, -kMaxAdjust, kMaxAdjust);
    reader.Flag("nombreDisabled", page.nombreDisabled);
  }
  // Two spreads on one sheet (a file edited by hand, its start number or
  // pages changed) would each hide the other from every export: the lower
  // page keeps its flag, as after a move; a partner with a document of its
  // own is never covered. Lone spread pages read as stored.
  for (int k = 0; k < pageCount; ++k) SettleSpread(k);
  return true;
}

bool CMangaProjectView::Open(const std::wstring& path, bool* missing) {
  bool lost = false;
  if (missing) *missing = false;
  CMangaProjectView fresh;
  fresh.SetPath(path);
  const std::wstring& file = fresh.path_;
  if (!IsFileExists(file) || GetFileSize(file) > kMaxProjectFileBytes) return false;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, file)) return false;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Project");
  if (!root) return false;
  fresh.CopyStoredSettings(*this);
  if (!fresh.ReadProject(root, &lost)) return false;

  CopyStoredSettings(fresh);
  pages_.swap(fresh.pages_);
  path_ = fresh.path_;
  current_ = pages_.empty() ? -1 : 0;
  UpdateThumbnail(&lost);
  if (missing) *missing = lost;
  return true;
}

}  // namespace neet
