#pragma once
// What exporting a project's pages decides before any page is flattened:
// the file names, which pages are written, the trim box cut from a page,
// and the size a web picture is scaled to.
#include <functional>
#include <string>
#include <vector>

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

}  // namespace neet
