#include "app/project/project_export.h"

#include <algorithm>
#include <cmath>

#include "app/project/manga_page.h"
#include "app/project/manga_project_view.h"
#include "app/project/page_names.h"
#include "engine/base/units.h"
#include "engine/image/rect.h"

namespace neet {

namespace {

constexpr int kMaxSide = 32760;
constexpr int kMaxWebSide = 5000;

}  // namespace

std::wstring ExportPSDName(const CMangaProjectView& project, int i) { return DefaultPageName(project, i) + L".psd"; }
std::wstring ExportPNGName(const CMangaProjectView& project, int i) { return DefaultPageName(project, i) + L".png"; }
std::wstring ExportJpegName(const CMangaProjectView& project, int i) {
  return DefaultPageName(project, i) + L".jpg";
}

bool ExportPage(const CMangaProjectView& project, int i, bool exportEmpty) {
  const CMangaPage* page = project.Page(i);
  if (!page) return false;
  const CMangaPage* partner = project.Page(project.NeighborIndex(i));
  if (partner && partner->spread) return false;
  return page->Exists() || exportEmpty;
}

std::vector<int> ExportPages(const CMangaProjectView& project, int64_t first, int64_t last, bool exportEmpty) {
  std::vector<int> out;
  const int64_t from = std::max<int64_t>(first - project.Begin(), 0);
  const int64_t to = std::min<int64_t>(last - project.Begin(), project.PageNum() - 1);
  for (int64_t i = from; i <= to; ++i)
    if (ExportPage(project, int(i), exportEmpty)) out.push_back(int(i));
  return out;
}

bool AnyExportNameTaken(const CMangaProjectView& project, const std::wstring& folder,
                        const std::vector<std::wstring (*)(const CMangaProjectView&, int)>& names,
                        const std::function<bool(const std::wstring&)>& exists) {
  for (int i = 0; i < project.PageNum(); ++i)
    for (auto name : names)
      if (exists(folder + name(project, i))) return true;
  return false;
}

bool ExportTrimSize(const CMangaPage& page, int dpi, bool cut, int& width, int& height, int& widthFactor) {
  widthFactor = 1;
  width = height = 0;
  if (!cut || !page.hasTemplate) return false;
  const TComicTemplate& t = page.comicTemplate;
  const double w = Cm2Pixel(t.open ? 2 * t.outerWidth + t.cutSize : t.outerWidth, dpi);
  const double h = Cm2Pixel(t.outerHeight, dpi);
  // A template read from a file may hold any numbers: only a sound box is
  // cut, else the whole page goes out.
  if (!(w >= 1 && w < kMaxSide + 1.0) || !(h >= 1 && h < kMaxSide + 1.0)) return false;
  width = int(w);
  height = int(h);
  widthFactor = t.open ? 2 : 1;
  return true;
}

void ExportWebSize(int maxWidth, int maxHeight, int widthFactor, int imageWidth, int imageHeight, int& width,
                   int& height) {
  NRECT fit;
  FitRect(std::max(1, widthFactor) * std::max(1, maxWidth), std::max(1, maxHeight), std::max(1, imageWidth),
          std::max(1, imageHeight), fit);
  width = std::max(1, fit.w);
  height = std::max(1, fit.h);
}

int ClampWebSide(int side) { return std::clamp(side, 1, kMaxWebSide); }

}  // namespace neet
