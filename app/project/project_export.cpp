#include "app/project/project_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/project/manga_page.h"
#include "app/project/manga_project_view.h"
#include "app/project/page_names.h"
#include "app/project/page_numbers.h"
#include "engine/base/file_access.h"
#include "engine/base/file_protection.h"
#include "engine/base/file_names.h"
#include "engine/base/progress_run.h"
#include "engine/base/units.h"
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/blt_info.h"
#include "engine/image/png_writer.h"
#include "engine/image/rect.h"
#include "engine/image/stretch.h"

namespace neet {

namespace {

constexpr int kMaxWebSide = 5000;
constexpr int kPsdThumbSide = 112;
constexpr int kWebJpegQuality = 95;

// One page to write: its record as it was when the export began.
struct TExportPage {
  int index;
  CMangaPage page;
};

std::vector<TExportPage> CopyPages(const CMangaProjectView& project, const std::vector<int>& indices) {
  std::vector<TExportPage> out;
  out.reserve(indices.size());
  for (int i : indices) out.push_back({i, *project.Page(i)});
  return out;
}

// Every page's own work reports as its share of the run.
constexpr ProgressCallback kRunProgress = &CProgressRun::Report;

// The flattening of a page: white behind the layers unless the document
// has its own opaque background.
CRasterizeOption RasterOption(const CMangaEngine& document, const TProjectExportOptions& options, bool skipText) {
  CRasterizeOption option;
  option.background = document.CheckerBG() ? Bpp32(0xffffffffu) : document.BGColor();
  option.contrastColor = options.forceBlackWhite;
  option.ignoreHalftone = options.ignoreHalftone;
  option.skipText = skipText;
  return option;
}

template <class Tiles>
bool Flatten(CMangaEngine& document, const CRasterizeOption& option, Tiles& image, ProgressCallback progress) {
  CMangaEngineRaster raster(&document);
  return image.Resize(document.Width(), document.Height()) &&
         raster.Rasterize(&image, &option, 0, document.Height(), progress);
}

// The page flattened into a new one-layer document of its resolution.
std::unique_ptr<CMangaEngine> FlattenToDocument(CMangaEngine& document, const CRasterizeOption& option, bool grey,
                                                ProjectExportSink& sink) {
  std::unique_ptr<CMangaEngine> merged = sink.NewDocument();
  bool ok;
  if (grey) {
    CImageTile8 image;
    ok = Flatten(document, option, image, kRunProgress) && merged->SetImage(image);
  } else {
    CImageTile32 image;
    ok = Flatten(document, option, image, kRunProgress) && merged->SetImage(image);
  }
  if (!ok) return nullptr;
  merged->SetDpi(document.Dpi());
  return merged;
}

// A page loaded, with its numbers when asked; null when it cannot be read.
std::unique_ptr<CMangaEngine> LoadPage(const CMangaProjectView& project, const TExportPage& p, bool nombre,
                                       ProjectExportSink& sink, CImage32* thumbnail) {
  std::unique_ptr<CMangaEngine> document = sink.NewDocument();
  if (!SetExportCore(project, *document, p.page, sink.Fonts(), kRunProgress)) return nullptr;
  if (thumbnail) {
    // Taken before the numbers: the file's preview shows the page itself.
    NRECT fit;
    FitRect(kPsdThumbSide, kPsdThumbSide, document->Width(), document->Height(), fit);
    if (thumbnail->Resize(std::max(fit.w, 1), std::max(fit.h, 1))) DrawThumbnail(*document, thumbnail);
  }
  if (nombre && sink.Fonts()) SetNombre(project, p.page, *document, *sink.Fonts(), p.index);
  return document;
}

// The flattened page cut to its trim box, centred; parts of the box
// outside the page stay empty.
template <class Tiles>
bool CutToTrim(Tiles& image, int width, int height) {
  Tiles cut;
  if (!cut.Resize(width, height)) return false;
  const CBltInfo<typename Tiles::PixelType> copy;
  cut.Blt(&copy, width / 2 - image.Width() / 2, height / 2 - image.Height() / 2, image, 0, 0, image.Width(),
          image.Height());
  image = std::move(cut);
  return true;
}

template <class Tiles>
bool FlattenForWeb(CMangaEngine& document, const CMangaPage& page, const TProjectExportOptions& options,
                   ProgressCallback progress, Tiles& image, int& widthFactor) {
  if (!Flatten(document, RasterOption(document, options, false), image, progress)) return false;
  int trimWidth = 0, trimHeight = 0;
  if (ExportTrimSize(page, document.Dpi(), options.cut, trimWidth, trimHeight, widthFactor))
    return CutToTrim(image, trimWidth, trimHeight);
  return true;
}

bool WriteWebPage(CMangaEngine& document, const CMangaPage& page, const TProjectExportOptions& options,
                  const std::wstring& path, ProjectExportSink& sink) {
  const ProgressCallback progress = kRunProgress;
  int factor = 1, width = 1, height = 1;
  if (options.grey && !options.jpeg) {
    CImageTile8 image;
    if (!FlattenForWeb(document, page, options, progress, image, factor)) return false;
    ExportWebSize(options.maxWidth, options.maxHeight, factor, image.Width(), image.Height(), width, height);
    CImageTile8 out;
    return out.Resize(width, height) &&
           Stretch8(&out, &image, 0, 0, width, height, stretchAverage, progress) && sink.WritePng8(path, out, progress);
  }
  CImageTile32 image;
  if (!FlattenForWeb(document, page, options, progress, image, factor)) return false;
  ExportWebSize(options.maxWidth, options.maxHeight, factor, image.Width(), image.Height(), width, height);
  if (options.jpeg) {
    CImage32 out;
    if (!out.Resize(width, height) || !Stretch32(&out, &image, 0, 0, width, height, stretchAverage, progress))
      return false;
    // A JPEG keeps no transparency: the empty margin that a trim box wider
    // than the page leaves would come out black around a white page. It
    // goes over white, as the grey pictures show it.
    out.Filter(filterOverColor, Bpp32(0xffffffffu));
    return sink.WriteJpeg(path, out);
  }
  CImageTile32 out;
  return out.Resize(width, height) && Stretch32(&out, &image, 0, 0, width, height, stretchAverage, progress) &&
         sink.WritePng32(path, out, progress);
}

// False, with path noted, for a write-protected file. A name that cannot
// be examined (its folder is a file) is left to the writer, which fails and
// has the page named as not written.
bool MayReplace(const std::wstring& path, std::vector<std::wstring>* protectedFiles) {
  if (!IsFileExists(path) || MayReplaceFile(path)) return true;
  if (protectedFiles) protectedFiles->push_back(path);
  return false;
}

// The pages of the range that the filter keeps, each handed to write,
// which answers false for a page it could not write. The progress
// window's Cancel stops the run: the pages written before stay, the one
// being written leaves no file under its name (the writers discard a file
// they stop part way), and a cancelled page is not named as failed. Pages
// that failed before the cancel still are.
std::vector<int64_t> WritePages(const CMangaProjectView& project, const TProjectExportOptions& options,
                                ProjectExportSink& sink, const std::function<bool(const TExportPage&)>& write) {
  const std::vector<TExportPage> pages =
      CopyPages(project, ExportPages(project, options.first, options.last, options.exportEmpty));
  std::vector<int64_t> failed;
  CProgressRun run(sink.Progress(), pages.size());
  for (size_t k = 0; k < pages.size(); ++k) {
    if (!run.StartItem(k)) break;
    const bool written = write(pages[k]);
    if (run.Cancelled()) break;
    if (!written) failed.push_back(project.PageNumber(pages[k].index));
  }
  return failed;
}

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
  if (!(w >= 1 && w < kMaxCanvasSide + 1.0) || !(h >= 1 && h < kMaxCanvasSide + 1.0)) return false;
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

bool SetExportCore(const CMangaProjectView& project, CMangaEngine& document, const CMangaPage& page,
                   CFontList* fonts, ProgressCallback progress) {
  if (!page.Exists()) {
    int32_t w = project.PixelWidth(), h = project.PixelHeight();
    ForceResolution(w, h);
    if (!document.Initialize(w, h, layerType1)) return false;
    document.SetDpi(project.dpi);
    return true;
  }
  if (LowerFileExt(page.filename) != L".zrp" || project.Path().empty()) return false;
  CZRIOpenInfo info;
  return OpenZRPProject(&document, project.Folder() + page.filename, fonts, &info, progress);
}

int FirstExistPage(const CMangaProjectView& project) {
  for (int i = 0; i < project.PageNum(); ++i)
    if (project.Page(i)->Exists()) return i;
  return 0;
}

std::unique_ptr<CMangaEngine> ProjectExportSink::NewDocument() {
  return std::make_unique<CMangaEngine>(nullptr, nullptr);
}

bool ProjectExportSink::WritePSD(const std::wstring& path, CMangaEngine& document, const CSavePSDInfo& info,
                                 CImage32& thumbnail, ProgressCallback progress) {
  return SavePSD(path, &document, &info, thumbnail.Width() > 0 ? &thumbnail : nullptr, &EncodePsdThumbnail,
                 progress);
}

bool ProjectExportSink::WritePng8(const std::wstring& path, CImageTile8& image, ProgressCallback progress) {
  return SavePng8(path, &image, progress);
}

bool ProjectExportSink::WritePng32(const std::wstring& path, CImageTile32& image, ProgressCallback progress) {
  return SavePng32(path, &image, progress);
}

bool ProjectExportSink::WriteJpeg(const std::wstring& path, const CImage32& image) {
  return SaveJpeg(&image, path, kWebJpegQuality);
}

std::vector<int64_t> ExportProjectPSD(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      ProjectExportSink& sink, std::vector<std::wstring>* protectedFiles) {
  return WritePages(project, options, sink, [&](const TExportPage& p) {
    const std::wstring path = options.folder + ExportPSDName(project, p.index);
    if (!MayReplace(path, protectedFiles)) return true;
    CImage32 thumbnail;
    std::unique_ptr<CMangaEngine> document = LoadPage(project, p, options.nombre, sink, &thumbnail);
    std::unique_ptr<CMangaEngine> merged;
    if (document)
      merged = FlattenToDocument(*document, RasterOption(*document, options, options.ignoreText), options.grey, sink);
    CSavePSDInfo info;
    info.packBits = options.packBits;
    info.forceBlackWhite = false;
    info.ignoreHalftone = false;
    return merged && sink.WritePSD(path, *merged, info, thumbnail, kRunProgress);
  });
}

std::vector<int64_t> ExportProjectWeb(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      ProjectExportSink& sink, std::vector<std::wstring>* protectedFiles) {
  return WritePages(project, options, sink, [&](const TExportPage& p) {
    const std::wstring path =
        options.folder + (options.jpeg ? ExportJpegName(project, p.index) : ExportPNGName(project, p.index));
    if (!MayReplace(path, protectedFiles)) return true;
    std::unique_ptr<CMangaEngine> document = LoadPage(project, p, options.nombre, sink, nullptr);
    return document && WriteWebPage(*document, p.page, options, path, sink);
  });
}

std::vector<int64_t> ExportProjectPrint(const CMangaProjectView& project, const TProjectExportOptions& options,
                                        ProjectExportSink& sink) {
  std::vector<int64_t> failed;
  const std::vector<TExportPage> pages =
      CopyPages(project, ExportPages(project, project.Begin(), project.PageNumber(project.PageNum() - 1),
                                     options.exportEmpty));
  CProgressRun run(sink.Progress(), pages.size());
  for (size_t k = 0; k < pages.size(); ++k) {
    // Print jobs already sent cannot be called back: the run offers no
    // Cancel, the start of each page only moves the bar.
    run.StartItem(k);
    const TExportPage& p = pages[k];
    std::unique_ptr<CMangaEngine> document = LoadPage(project, p, options.nombre, sink, nullptr);
    std::unique_ptr<CMangaEngine> merged;
    if (document) merged = FlattenToDocument(*document, RasterOption(*document, options, false), true, sink);
    if (merged && sink.Print(*merged)) continue;
    failed.push_back(project.PageNumber(p.index));
    // A document that cannot be read costs one page; a printer that fails
    // would fail (and say so) for every page that follows.
    if (merged) {
      for (size_t r = k + 1; r < pages.size(); ++r) failed.push_back(project.PageNumber(pages[r].index));
      break;
    }
  }
  return failed;
}

std::wstring PageNumberList(const std::vector<int64_t>& pages) {
  std::wstring out;
  for (int64_t n : pages) {
    if (!out.empty()) out += L", ";
    char text[32];
    std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(n));
    out += std::wstring(text, text + std::strlen(text));
  }
  return out;
}

}  // namespace neet
