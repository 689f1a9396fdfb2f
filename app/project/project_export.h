#pragma once
// Exporting a project's pages: the file names, which pages are written, the
// trim box cut from a page, the size a web picture is scaled to, and the
// loops that flatten every page and write it or print it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/progress.h"
#include "engine/image/image32.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaPage;
class CMangaProjectView;

// The page number of index i (at least four digits) with the extension:
// page number 1 → "0001.psd".
std::wstring ExportPSDName(const CMangaProjectView& project, int i);
std::wstring ExportPNGName(const CMangaProjectView& project, int i);
std::wstring ExportJpegName(const CMangaProjectView& project, int i);

// Whether page i is written: not when its partner's spread document holds
// it, nor when it is blank unless blank pages are exported too.
bool ExportPage(const CMangaProjectView& project, int i, bool exportEmpty);
// The indices of the pages numbered first .. last (page numbers, clamped to
// the project) that are written, in order; none when last < first.
std::vector<int> ExportPages(const CMangaProjectView& project, int64_t first, int64_t last, bool exportEmpty);

// True when the name of any page of the project (any range, any filter) is
// taken in the folder, as exists answers for the whole path.
bool AnyExportNameTaken(const CMangaProjectView& project, const std::wstring& folder,
                        const std::vector<std::wstring (*)(const CMangaProjectView&, int)>& names,
                        const std::function<bool(const std::wstring&)>& exists);

// The trim box to cut from the centre of a page image of the document's
// resolution: its template's trim size (two pages wide for a spread
// template, whose width factor is then 2). False, with factor 1, when the
// page has no template, the cut is not asked for, or a side is outside
// 1..32760: then the whole page is written.
bool ExportTrimSize(const CMangaPage& page, int dpi, bool cut, int& width, int& height, int& widthFactor);

// A web picture's size: the image fitted into (factor × maxWidth) ×
// maxHeight, aspect kept; never a side below 1.
void ExportWebSize(int maxWidth, int maxHeight, int widthFactor, int imageWidth, int imageHeight, int& width,
                   int& height);
// The web dialog's maximum sides: 1 .. 5000.
int ClampWebSide(int side);

// ---- Writing the pages ----------------------------------------------------

class CFontList;
class CMangaEngine;
struct CSavePSDInfo;

// Loads page (of project) into a fresh document: a blank page becomes an
// empty page of the project's page setup with one 1-bit layer; a page
// document (".zrp", any case) is read from the project folder. False when
// the document cannot be read, and for a page whose file is of any other
// kind: exporting an empty document in its place would pass it off as the
// page.
bool SetExportCore(const CMangaProjectView& project, CMangaEngine& document, const CMangaPage& page,
                   CFontList* fonts, ProgressCallback progress);

// The first page that has a document, else page 0.
int FirstExistPage(const CMangaProjectView& project);

// What an export writes, as the option dialogs gave it.
struct TProjectExportOptions {
  std::wstring folder;       // ends with '/'
  int64_t first = 1;         // page numbers of the range (print: all pages)
  int64_t last = 0;
  bool exportEmpty = false;  // blank pages too
  bool forceBlackWhite = false;
  bool ignoreHalftone = false;
  bool ignoreText = false;   // PSD only
  bool grey = true;          // 8-bit grey, else 32-bit colour
  bool packBits = true;      // PSD compression
  bool jpeg = false;         // web: JPEG (always colour), else PNG
  int maxWidth = 512;        // web: the box the picture is fitted into
  int maxHeight = 512;
  bool nombre = false;       // page numbers drawn on the pages
  bool cut = false;          // web: cut to the trim box of the template
};

// Where the loops get their documents and put their results. The default
// writers are the program's own; tests replace what they watch.
class ProjectExportSink {
 public:
  virtual ~ProjectExportSink() = default;
  // A fresh document with the program's settings.
  virtual std::unique_ptr<CMangaEngine> NewDocument();
  // The installed fonts, for text objects and page numbers (may be null:
  // no numbers then).
  virtual CFontList* Fonts() { return nullptr; }
  // The progress window's callback; false from it stops the run.
  virtual ProgressCallback Progress() { return nullptr; }
  // The writers report to progress, the run's callback, and stop when it
  // answers false, leaving no file under path.
  virtual bool WritePSD(const std::wstring& path, CMangaEngine& document, const CSavePSDInfo& info,
                        CImage32& thumbnail, ProgressCallback progress);
  virtual bool WritePng8(const std::wstring& path, CImageTile8& image, ProgressCallback progress);
  virtual bool WritePng32(const std::wstring& path, CImageTile32& image, ProgressCallback progress);
  virtual bool WriteJpeg(const std::wstring& path, const CImage32& image);
  // One print job of the flattened page; false when it did not print.
  virtual bool Print(CMangaEngine& page) {
    (void)page;
    return false;
  }
};

// The loops: every page of the range that the filter keeps, flattened and
// written to folder + its export name (print: every page of the project,
// one job each). A page that cannot be read, flattened or written is left
// and the others still go; the page numbers left are returned in order.
// A file of an export name that is write-protected (MayReplaceFile) is
// left as it is, as a save leaves it, and its path goes to protectedFiles
// instead: the user protected it, and the question about overwriting named
// no file. The page records are copied first: the progress window handles
// events while the loop runs. When the sink's progress answers false
// (Cancel), the run stops: the pages written before stay, the page being
// written leaves no file, and only the pages that failed before are
// returned.
std::vector<int64_t> ExportProjectPSD(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      ProjectExportSink& sink, std::vector<std::wstring>* protectedFiles = nullptr);
std::vector<int64_t> ExportProjectWeb(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      ProjectExportSink& sink, std::vector<std::wstring>* protectedFiles = nullptr);
// After the first page that does not print, the rest are not tried.
std::vector<int64_t> ExportProjectPrint(const CMangaProjectView& project, const TProjectExportOptions& options,
                                        ProjectExportSink& sink);

// "0003, 0007" for the message about pages not written.
std::wstring PageNumberList(const std::vector<int64_t>& pages);

}  // namespace neet
