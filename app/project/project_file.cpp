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
// all in the "C" locale; "filename" names the page document relative to
// the project folder (a bare file name, or sub-folders joined by '/'),
// empty for a blank page. The first layer's kind of new pages, the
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
//
// Books travel: a folder copied from Windows may name its pages with '\',
// with the old machine's whole path, or in another letter case than the
// files have here. Each stored name is looked up inside the project folder
// (see PageFinder); a name that leads nowhere there, or out of it, leaves
// its page blank and is listed in LostPages(). An archive from Windows
// unpacked here may have left the Japanese names as their Shift_JIS bytes:
// such a page is found by those bytes and still stored by its text.
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include <tinyxml2.h>

#include "app/project/manga_project_view.h"
#include "engine/base/arith.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/folder_listing.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "platform/os/text_codec.h"

namespace neet {

namespace {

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

// One part of a page name that stays where it is: no separator, not "." or
// "..", nothing a file name may not hold on any system ("C:" among them).
bool IsBarePageName(const std::wstring& name) { return IsGoodFilename(name) && name != L"." && name != L".."; }

// The parts of a stored name between separators of either system.
std::vector<std::wstring> NameParts(const std::wstring& name) {
  std::vector<std::wstring> parts(1);
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\\')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::wstring Lower(std::wstring text) {
  ToLower(text);
  return text;
}

// The file name made of the Shift_JIS (CP932) bytes of name, as an archive
// from Windows unpacked without converting its names leaves them; empty
// when that is the name itself or the name has no such bytes.
std::wstring Cp932FileName(const std::wstring& name) {
  const std::string bytes = platform::EncodeCp932(name);
  if (bytes.find('?') != std::string::npos) return std::wstring();
  std::wstring held = platform::DecodeFileName(bytes);
  return held != name ? held : std::wstring();
}

// The name a page is stored under: a name found as Shift_JIS bytes is
// written as the text they spell, as the book had it (and it is found again
// so); any other name as it is.
std::wstring StoredPageName(const std::wstring& name) {
  const std::string bytes = platform::EncodeFileName(name);
  if (bytes == platform::EncodeUtf8(name)) return name;
  const std::wstring text = platform::DecodeCp932(bytes);
  return platform::EncodeCp932(text) == bytes ? text : name;
}

// Finds page documents inside one project folder by their stored names.
class PageFinder {
 public:
  explicit PageFinder(std::wstring folder) : folder_(std::move(folder)) {}

  // The name relative to the folder ('/' between parts) of the page
  // document a stored name means; empty when there is none here.
  //  - a relative name (every part bare) is followed part by part, so pages
  //    in a sub-folder come along with the book;
  //  - failing that, a name with folders in it (the old machine's whole
  //    path, or a sub-folder the pages were moved out of) is taken by its
  //    last part, as a file beside the project file.
  // Nothing here leads out of the folder: absolute names and ".." are only
  // ever taken by their last part.
  std::wstring Find(const std::wstring& stored) {
    const std::vector<std::wstring> parts = NameParts(stored);
    bool relative = true;
    for (const std::wstring& part : parts) relative = relative && IsBarePageName(part);
    if (relative) {
      std::wstring found = Follow(parts);
      if (!found.empty() || parts.size() == 1) return found;
    }
    if (!IsBarePageName(parts.back())) return std::wstring();
    return Follow({parts.back()});
  }

 private:
  std::wstring Follow(const std::vector<std::wstring>& parts) {
    std::wstring relative;
    for (size_t i = 0; i < parts.size(); ++i) {
      const bool last = i + 1 == parts.size();
      const std::wstring name = Entry(relative, parts[i], last);
      if (name.empty()) return std::wstring();
      relative += name;
      if (!last) relative += L'/';
    }
    return relative;
  }

  // The entry of folder_ + relative named name: that very name, or else the
  // one entry whose name differs from it in letter case only (a book made
  // where names ignore case). Empty when there is none, or several.
  std::wstring Entry(const std::wstring& relative, const std::wstring& name, bool file) {
    const std::wstring base = folder_ + relative;
    if (IsKind(base + name, file)) return name;
    const std::wstring legacy = Cp932FileName(name);
    if (!legacy.empty() && IsKind(base + legacy, file)) return legacy;
    const CaseFolded& names = Listing(base, file);
    const auto found = names.find(Lower(name));
    if (found == names.end() || found->second.size() != 1) return std::wstring();
    const std::wstring& match = found->second.front();
    return IsKind(base + match, file) ? match : std::wstring();
  }

  static bool IsKind(const std::wstring& path, bool file) {
    return IsFolderExists(path) ? !file : file && IsFileExists(path);
  }

  // Entry names by their lower-case form.
  using CaseFolded = std::map<std::wstring, std::vector<std::wstring>>;

  // The files (or sub-folders) of a folder, listed once.
  const CaseFolded& Listing(const std::wstring& folder, bool files) {
    CaseFolded& names = listings_[{folder, files}];
    if (!names.empty()) return names;
    std::vector<std::wstring> paths;
    if (files) {
      CFileEnum list;
      list.ListUp(folder, false);
      paths = std::move(list.files);
    } else {
      CFolderEnum list;
      list.ListUp(folder);
      paths = std::move(list.folders);
    }
    // The listing gives folder + name; a name may hold a backslash.
    for (const std::wstring& path : paths) {
      if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) continue;
      std::wstring name = path.substr(folder.size());
      names[Lower(name)].push_back(std::move(name));
    }
    return names;
  }

  std::wstring folder_;
  std::map<std::pair<std::wstring, bool>, CaseFolded> listings_;
};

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
    SetAttributeNstring(e, "filename", StoredPageName(page.filename));
    SetFlag(e, "spread", page.spread);
    SetInt(e, "nombrePos", page.nombrePos);
    SetInt(e, "nombreAdjustX", page.nombreAdjustX);
    SetInt(e, "nombreAdjustY", page.nombreAdjustY);
    SetFlag(e, "nombreDisabled", page.nombreDisabled);
  }
  return SaveXmlFile(doc, path_);
}

bool CMangaProjectView::ReadProject(const tinyxml2::XMLElement* root) {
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
  lostPages_.clear();
  PageFinder finder(Folder());
  int i = 0;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Page"); e; e = e->NextSiblingElement("Page")) {
    CMangaPage& page = pages_[size_t(i++)];
    // The page under the name its document has here: the next save writes
    // that name, never the old machine's path over it.
    const std::wstring stored = AttributeNstring(e, "filename");
    if (!stored.empty()) {
      page.filename = finder.Find(stored);
      if (!page.Exists()) lostPages_.push_back(stored);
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

bool CMangaProjectView::Open(const std::wstring& path, bool* missing, TProjectReadFailure* failure) {
  if (missing) *missing = false;
  TProjectReadFailure unused;
  TProjectReadFailure& why = failure ? *failure : unused;
  why = TProjectReadFailure{};
  const auto fail = [&why](TProjectReadError error, int line = 0) {
    why = TProjectReadFailure{error, line};
    return false;
  };
  CMangaProjectView fresh;
  fresh.SetPath(path);
  const std::wstring& file = fresh.path_;
  if (!IsFileExists(file) || IsFolderExists(file)) return fail(projectNoFile);
  const uint64_t size = GetFileSize(file);
  if (size > kProjectMaxFileBytes) return fail(projectTooLarge);
  if (size == 0) return fail(projectEmpty);
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, file)) {
    // No parse error: the bytes never came.
    if (doc.ErrorID() == tinyxml2::XML_SUCCESS) return fail(projectUnreadable);
    if (doc.ErrorID() == tinyxml2::XML_ERROR_EMPTY_DOCUMENT) return fail(projectEmpty);
    return fail(projectNotXml, doc.ErrorLineNum());
  }
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Project");
  if (!root) return fail(projectNoRoot);
  fresh.CopyStoredSettings(*this);
  if (!fresh.ReadProject(root)) return fail(projectTooManyPages);

  CopyStoredSettings(fresh);
  pages_.swap(fresh.pages_);
  path_ = fresh.path_;
  current_ = pages_.empty() ? -1 : 0;
  lostPages_.swap(fresh.lostPages_);
  // A page found a moment ago may be gone by now.
  std::vector<std::wstring> found;
  for (const CMangaPage& page : pages_) found.push_back(page.filename);
  bool lost = false;
  UpdateThumbnail(&lost);
  for (size_t i = 0; lost && i < pages_.size(); ++i)
    if (!found[i].empty() && !pages_[i].Exists()) lostPages_.push_back(found[i]);
  if (missing) *missing = !lostPages_.empty();
  return true;
}

}  // namespace neet
