// Page thumbnails of a project: the placeholder of blank pages, fitting a
// document's thumbnail to the grid, and reading it from the page document.
#include <algorithm>

#include "app/project/manga_project_view.h"
#include "engine/base/file_access.h"
#include "engine/base/units.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_thumb.h"
#include "engine/image/stretch.h"

namespace neet {

namespace {

constexpr TBpp32 kOpaqueBlack{0, 0, 0, 255};
constexpr TBpp32 kOpaqueWhite{255, 255, 255, 255};
constexpr TBpp32 kPlaceholderGrey{232, 232, 232, 255};
// Checker period of the placeholder: squares of 4 pixels.
constexpr int kPlaceholderChecker = 5;

// The side of the square box a thumbnail is fitted into.
int ThumbBox(int h) { return std::max(1, int(h * 0.92)); }

// Opaque black on the outermost pixels of the image.
void DrawFrame(CImage32& image) {
  const int w = image.Width(), h = image.Height();
  for (int x = 0; x < w; ++x) {
    image.PixelSet(x, 0, kOpaqueBlack);
    image.PixelSet(x, h - 1, kOpaqueBlack);
  }
  for (int y = 1; y < h - 1; ++y) {
    image.PixelSet(0, y, kOpaqueBlack);
    image.PixelSet(w - 1, y, kOpaqueBlack);
  }
}

}  // namespace

bool CMangaProjectView::GetPageThumb(int i, CImage32& image) const {
  const CMangaPage* page = Page(i);
  if (!page) return false;
  // A page document whose thumbnail could never be read (damaged, or of
  // another kind) stands as a blank page does: at its 1 x 1 display
  // thumbnail it would be a dot no click could pick, open or clear.
  if (page->Exists() && page->sourceThumb.Width() > 0) {
    if (!image.Copy(page->thumb)) return false;
  } else {
    // The page setup's aspect in the box, every side at least 1.
    const int m = ThumbBox(h_);
    const double pw = PixelWidth(), ph = PixelHeight();
    int w = m, t = m;
    if (pw > ph)
      t = std::max(1, int(m * (ph / pw)));
    else
      w = std::max(1, int(m * (pw / ph)));
    if (!image.Resize(w, t)) return false;
    image.FillChecker(kOpaqueWhite, kPlaceholderGrey, kPlaceholderChecker);
  }
  DrawFrame(image);
  return true;
}

void CMangaProjectView::SetThumbnail(CMangaPage& page, const CImage32& image) const {
  if (&page.sourceThumb != &image) page.sourceThumb.Copy(image);
  const CImage32& source = page.sourceThumb;
  if (source.Width() < 1 || source.Height() < 1) return;
  const int m = ThumbBox(h_);
  NRECT fit;
  FitRect(m, m, source.Width(), source.Height(), fit);
  const int w = std::clamp(fit.w, 1, m), t = std::clamp(fit.h, 1, m);
  if (!page.thumb.Resize(w, t)) return;
  Stretch32(&page.thumb, &source, 0, 0, w, t, stretchAverage, nullptr);
}

void CMangaProjectView::UpdateThumb() {
  for (CMangaPage& page : pages_) SetThumbnail(page, page.sourceThumb);
}

bool CMangaProjectView::UpdateThumb(const std::wstring& path) {
  bool missing = false;
  const std::vector<int> pages = PagesAt(path);
  for (int i : pages) UpdateThumbnail(i, &missing);
  return !pages.empty();
}

void CMangaProjectView::UpdateThumbnail(int i, bool* missing) {
  CMangaPage* page = Page(i);
  if (!page || !page->Exists()) return;
  const std::wstring path = PagePath(i);
  if (!IsFileExists(path)) {
    page->filename.clear();
    if (missing) *missing = true;
    return;
  }
  CImage32 image;
  int w = 0, h = 0;
  if (OpenZRPThumb(&image, path, &w, &h)) {
    SetThumbnail(*page, image);
    ForceResolution(w, h);
    page->docWidth = w;
    page->docHeight = h;
  }
  CZRIDocumentInfo info;
  if (OpenZRPDocumentInfo(path, &info)) {
    page->hasTemplate = info.templateCount == 1;
    page->comicTemplate = info.comicTemplate;
    page->docDpi = info.dpi;
  }
}

void CMangaProjectView::UpdateThumbnail(bool* missing) {
  for (int i = 0; i < PageNum(); ++i) UpdateThumbnail(i, missing);
}

}  // namespace neet
