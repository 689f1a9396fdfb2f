#include "app/project/manga_project_view.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/arith.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/units.h"
#include "platform/os/scroll_bar.h"
#include "platform/os/text_codec.h"

namespace neet {

namespace {

// Absolute, with "." and ".." resolved and no trailing separator; the path
// as given when the working folder cannot be asked.
std::wstring NormalPath(const std::wstring& path) {
  if (path.empty()) return path;
  std::error_code error;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(platform::EncodeUtf8(path)), error);
  if (error) return path;
  p = p.lexically_normal();
  std::string text = p.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return platform::DecodeUtf8(text);
}

// One side of the page setup in pixels, truncated and saturated.
int32_t SidePixels(double value, int unit, int dpi) {
  switch (unit) {
    case 1: return Cm2PixelI(value, dpi);
    case 2: return Inch2PixelI(value, dpi);
    default: return TruncToInt32(value);
  }
}

}  // namespace

CMangaProjectView::CMangaProjectView() = default;

void CMangaProjectView::Initialize(platform::ScrollBar* scrollBar, int top) {
  scrollBar_ = scrollBar;
  top_ = top;
}

int CMangaProjectView::BarPos() const { return scrollBar_ ? scrollBar_->Position() : 0; }

void CMangaProjectView::ResetMousePos() {
  mouse_.hover = -1;
  mouse_.x = -1;
  mouse_.y = -1;
}

void CMangaProjectView::InitProject() {
  width = 1024.0;
  height = 1024.0;
  unitx = 0;
  unity = 0;
  layerType = layerType1;
  dpi = 600;
  type = -1;
  begin_ = 1;
  dir_ = 0;
  nombre_ = true;
  pages_.clear();
  InitNombre();
}

void CMangaProjectView::CopyStoredSettings(const CMangaProjectView& src) {
  width = src.width;
  height = src.height;
  unitx = src.unitx;
  unity = src.unity;
  dpi = src.dpi;
  type = src.type;
  nombreInfo = src.nombreInfo;
  begin_ = src.begin_;
  dir_ = src.dir_;
  nombre_ = src.nombre_;
}

bool CMangaProjectView::SetPageNum(int n) {
  if (n < 0 || n > kProjectMaxPages) return false;
  pages_.assign(size_t(n), CMangaPage());
  return true;
}

void CMangaProjectView::SetPageBegin(int n) {
  begin_ = std::clamp(n, -kProjectMaxBegin, kProjectMaxBegin);
  // A start of the other parity pairs every page anew, as an insertion does.
  UpdateSpreadPage();
}

void CMangaProjectView::SetPageDir(int n) { dir_ = n != 0 ? 1 : 0; }

void CMangaProjectView::SetH(int n) { h_ = std::clamp(n, 1, kProjectMaxThumbSize); }

void PageSetupPixels(double width, int unitx, double height, int unity, int dpi, int32_t& w, int32_t& h) {
  w = SidePixels(width, unitx, dpi);
  h = SidePixels(height, unity, dpi);
  ForceResolution(w, h);
}

int CMangaProjectView::PixelWidth() const {
  int32_t w = 0, h = 0;
  PageSetupPixels(width, unitx, height, unity, dpi, w, h);
  return w;
}

int CMangaProjectView::PixelHeight() const {
  int32_t w = 0, h = 0;
  PageSetupPixels(width, unitx, height, unity, dpi, w, h);
  return h;
}

CMangaPage* CMangaProjectView::Page(int i) {
  return i >= 0 && i < PageNum() ? &pages_[size_t(i)] : nullptr;
}

const CMangaPage* CMangaProjectView::Page(int i) const {
  return i >= 0 && i < PageNum() ? &pages_[size_t(i)] : nullptr;
}

std::vector<int> CMangaProjectView::PagesAt(const std::wstring& path) const {
  std::vector<int> found;
  if (path.empty() || path_.empty()) return found;
  for (int i = 0; i < PageNum(); ++i)
    if (pages_[size_t(i)].Exists() && PagePath(i) == path) found.push_back(i);
  if (!found.empty()) return found;
  // The same file reached another way: through a linked folder (the book
  // opened by one name, the page by another), "..", or a relative
  // spelling. The folder is resolved once, not each page's path.
  const std::wstring file = CanonicalPath(path);
  const std::wstring folder = CanonicalPath(path_.substr(0, path_.rfind(L'/')));
  const std::wstring base = folder.empty() || folder.back() != L'/' ? folder + L'/' : folder;
  for (int i = 0; i < PageNum(); ++i) {
    const CMangaPage& page = pages_[size_t(i)];
    if (page.Exists() && base + page.filename == file) found.push_back(i);
  }
  return found;
}

CMangaPage* CMangaProjectView::Page(const std::wstring& path, int* index) {
  const std::vector<int> found = PagesAt(path);
  const int i = found.empty() ? -1 : found.front();
  if (index) *index = i;
  return Page(i);
}

bool CMangaProjectView::PageIncluded(const std::wstring& path) const { return !PagesAt(path).empty(); }

std::wstring CMangaProjectView::PagePath(int i) const {
  const CMangaPage* page = Page(i);
  if (!page || path_.empty()) return std::wstring();
  return Folder() + page->filename;
}

std::wstring CMangaProjectView::Folder() const { return path_.substr(0, path_.rfind(L'/') + 1); }

void CMangaProjectView::SetPath(const std::wstring& path) { path_ = NormalPath(path); }

int CMangaProjectView::NeighborIndex(int i) const {
  const int sheet = LayerPos(i);
  if (sheet < 0) return -1;
  if (LayerPos(i - 1) == sheet) return i - 1;
  if (LayerPos(i + 1) == sheet) return i + 1;
  return -1;
}

int CMangaProjectView::Side(int i) const {
  if (!Page(i)) return 0;
  const bool odd = (PageNumber(i) & 1) != 0;
  return odd != (dir_ != 0) ? 1 : 0;
}

bool CMangaProjectView::SpreadLayer(int i) const {
  const CMangaPage* page = Page(i);
  if (!page) return false;
  const CMangaPage* partner = Page(NeighborIndex(i));
  return page->spread || (partner && partner->spread);
}

int CMangaProjectView::LayerPos(int i) const {
  if (!Page(i)) return -1;
  return int((int64_t(i) + (begin_ & 1)) / 2);
}

int CMangaProjectView::LayerNum() const {
  const int count = PageNum();
  return count / 2 + ((begin_ & 1) != 0 || (count & 1) != 0 ? 1 : 0);
}

void CMangaProjectView::SettleSpread(int i) {
  CMangaPage& page = pages_[size_t(i)];
  CMangaPage* partner = Page(NeighborIndex(i));
  if (!page.spread || !partner) return;
  // A spread covers a partner without a document of its own. When the
  // pairing shifts and the new partner has one, covering it would leave
  // that page out of every export: the sheet stops being a spread, and
  // each document is taken as it is.
  if (partner->Exists())
    page.spread = false;
  else
    partner->spread = false;
}

void CMangaProjectView::UpdateSpreadPage() {
  for (int i = 0; i < PageNum(); ++i) {
    if (!pages_[size_t(i)].spread) continue;
    if (NeighborIndex(i) < 0)
      pages_[size_t(i)].spread = false;
    else
      SettleSpread(i);
  }
}

bool CMangaProjectView::Insert(int at, int n) {
  if (at < 0 || at > PageNum() || n < 1 || n > kProjectMaxPages - PageNum()) return false;
  pages_.insert(pages_.begin() + at, size_t(n), CMangaPage());
  // The pages behind shift and may pair anew: two spreads must not end up
  // on one sheet, where each would hide the other from every export.
  UpdateSpreadPage();
  return true;
}

bool CMangaProjectView::Insert(int n) { return Page() && Insert(current_, n); }

int CMangaProjectView::Remove(int at, int n) {
  int erased = 0;
  while (erased < n && at >= 0 && at < PageNum() && PageNum() > 1) {
    pages_.erase(pages_.begin() + at);
    ++erased;
  }
  if (erased > 0) UpdateSpreadPage();
  if (current_ >= PageNum()) current_ = PageNum() - 1;
  return erased;
}

bool CMangaProjectView::Move(int from, int to) {
  if (!Page(from) || !Page(to) || from == to) return false;
  CMangaPage page = std::move(pages_[size_t(from)]);
  pages_.erase(pages_.begin() + from);
  pages_.insert(pages_.begin() + to, std::move(page));
  current_ = to;
  UpdateSpreadPage();
  return true;
}

void CMangaProjectView::ResetAllNombre() {
  for (CMangaPage& page : pages_) {
    page.ResetNombreAdjust();
    page.nombrePos = -1;
  }
}

}  // namespace neet
