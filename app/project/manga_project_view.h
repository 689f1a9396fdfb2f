#pragma once
// CMangaProjectView: the open multi-page project. An ordered list of pages
// (page documents ".zrp" in the project folder, or blank pages), the page
// setup that new page documents take, the page-number style, the path of
// the project file (".zrps") and the state of the page grid that shows it.
// An empty page list means that no project is open.
//
// Pages and sheets. Page i (from 0) carries the page number i + begin.
// Pages pair into sheets of two facing pages by the parity of begin: page i
// lies on sheet (i + (begin & 1)) / 2, and the pages of one sheet are
// partners. Side 1 is the left-hand page, side 0 the right-hand one: with
// right-side binding (dir 0) the page with an odd number is on the left,
// with left-side binding (dir 1) the page with an even number. The page
// grid, the page numbers and the exports all ask these operations; page
// numbers are computed in 64 bits.
//
// The project path is made absolute and normal where it enters (Open,
// SetPath), and a page's full path is the project folder followed by its
// file name. A document path names a page when it is that text, or the same
// file reached through a linked folder (PagesAt).
//
// The page grid (project_grid.cpp) draws the project into the grid image:
// one row per sheet, the two facing pages as thumbnails left and right of a
// spine. The window forwards its paint, resize and mouse events; points are
// client pixels of the window, whose grid image is shown at (0, Top()).
//
// UI thread only. No Qt: the window reaches the grid through this class.
#include <cstdint>
#include <string>
#include <vector>

#include "app/project/manga_page.h"
#include "engine/document/manga_layer_kind.h"
#include "engine/image/image_view.h"

namespace platform {
class ImageDisplay;
class ScrollBar;
}
namespace tinyxml2 {
class XMLElement;
}

namespace neet {

// Page names are four-digit page numbers, so a project holds at most 9999
// pages.
constexpr int kProjectMaxPages = 9999;
// Start page numbers are kept within -9999..9999.
constexpr int kProjectMaxBegin = 9999;
// Grid row heights (thumbnail sizes) are kept within 1..1024 pixels.
constexpr int kProjectMaxThumbSize = 1024;
// A project of kProjectMaxPages pages whose names are 255 bytes of
// characters that XML escapes stays below this; larger files are not read.
constexpr uint64_t kProjectMaxFileBytes = uint64_t(64) << 20;

// What is wrong with a project file that could not be read.
enum TProjectReadError {
  projectReadOk,
  projectNoFile,        // nothing (or a folder) at the path
  projectTooLarge,      // more than kProjectMaxFileBytes
  projectEmpty,         // no bytes, or white space only
  projectUnreadable,    // the file cannot be opened or read
  projectNotXml,        // not well-formed XML; line tells where
  projectNoRoot,        // well-formed, but no "Project" element
  projectTooManyPages,  // more than kProjectMaxPages pages
};
struct TProjectReadFailure {
  TProjectReadError error = projectReadOk;
  int line = 0;  // projectNotXml: the line the XML goes wrong on
};

// The pixel size new pages are made at for a page setup (units 0 pixel,
// 1 cm, 2 inch): cm and inch converted at dpi and truncated, pixels
// truncated; each side kept within 1..32760. The dialogs that show a page
// setup's size in pixels show this one.
void PageSetupPixels(double width, int unitx, double height, int unity, int dpi, int32_t& w, int32_t& h);

// What the page grid remembers between mouse events, in grid pixels.
struct TProjectGridMouse {
  bool down = false;  // a button is held
  int x = -1;         // last mouse point (-1 before the first move)
  int y = -1;
  int pressX = -1;  // point of the last press
  int pressY = -1;
  bool dragging = false;       // a page is being dragged to a new place
  int dragSource = -1;         // index of the dragged page
  bool doubleClicked = false;  // cleared by the next move
  int hover = -1;              // index of the page under the mouse
};

class CMangaProjectView {
 public:
  // Page setup of new page documents: size in the unit of each axis
  // (0 pixel, 1 cm, 2 inch), the first layer's kind (not stored in the
  // project file), resolution and paper preset (-1 none, else the row of
  // the paper list). The dialogs edit these in place.
  double width = 1024.0;
  double height = 1024.0;
  int unitx = 0;
  int unity = 0;
  TLayerType layerType = layerType1;
  int dpi = 600;
  int type = -1;
  // Page-number style.
  CMangaNombreInfo nombreInfo;

  CMangaProjectView();
  CMangaProjectView(const CMangaProjectView&) = delete;
  CMangaProjectView& operator=(const CMangaProjectView&) = delete;

  // The page grid's scroll bar (not owned) and the y at which the grid
  // image is shown in its window.
  void Initialize(platform::ScrollBar* scrollBar, int top);
  // The scroll bar's position; 0 without a bar.
  int BarPos() const;
  CImageViewWin32& GridImage() { return grid_; }
  TProjectGridMouse& GridMouse() { return mouse_; }
  int Top() const { return top_; }
  // Hover page -1, mouse point (-1, -1).
  void ResetMousePos();

  // Page setup, begin, dir and nombre back to their defaults, the page list
  // emptied and the page-number style reset. The path, the current page and
  // the mouse state stay.
  void InitProject();
  void InitNombre() { nombreInfo.Init(); }

  // Empties the page list and makes n blank pages; false, with nothing
  // changed, for n outside 0..kProjectMaxPages.
  bool SetPageNum(int n);
  // The start page number, kept within ±kProjectMaxBegin; restores the
  // spread rule, since the pages may pair anew.
  void SetPageBegin(int n);
  // 0 right-side binding; any other value is left-side binding (1).
  void SetPageDir(int n);
  void SetNombre(bool flag) { nombre_ = flag; }
  // The thumbnail size (grid row height), kept within 1..kProjectMaxThumbSize.
  // UpdateThumb() refits the thumbnails to it.
  void SetH(int n);
  int Begin() const { return begin_; }
  int Dir() const { return dir_; }
  bool Nombre() const { return nombre_; }
  int H() const { return h_; }

  // Pixel size of the page setup (PageSetupPixels).
  int PixelWidth() const;
  int PixelHeight() const;

  int PageNum() const { return int(pages_.size()); }
  // The page at i, or null outside the list.
  CMangaPage* Page(int i);
  const CMangaPage* Page(int i) const;
  // The current page, or null when there is none.
  CMangaPage* Page() { return Page(current_); }
  // The first page whose document is the file at path (PagesAt), and its
  // index; null (index -1) when none.
  CMangaPage* Page(const std::wstring& path, int* index);
  bool PageIncluded(const std::wstring& path) const;
  // The project folder ('/' at its end) followed by the page's file name;
  // the folder alone for a blank page; empty for an index outside the list
  // or while the project has no path.
  std::wstring PagePath(int i) const;
  std::wstring PagePath() const { return PagePath(current_); }
  // The current page index (-1: none); page commands act on it.
  int Current() const { return current_; }
  void SetCurrent(int i) { current_ = i; }

  // The project file's path, made absolute and normal; its folder is the
  // project folder.
  const std::wstring& Path() const { return path_; }
  void SetPath(const std::wstring& path);
  // The project folder with its '/' at the end; empty while the project has
  // no path. Only '/' separates folders here: a backslash is part of a name.
  std::wstring Folder() const;

  // ---- Pairing (indices outside the list have no partner, sheet or side).
  // The page number of page i: i + begin.
  int64_t PageNumber(int i) const { return int64_t(i) + begin_; }
  // The partner of page i on its sheet, or -1 when it is alone.
  int NeighborIndex(int i) const;
  // 1 left-hand page, 0 right-hand page.
  int Side(int i) const;
  bool IsSinglePage(int i) const { return NeighborIndex(i) == -1; }
  // Page i or its partner carries `spread`.
  bool SpreadLayer(int i) const;
  // The sheet of page i, or -1.
  int LayerPos(int i) const;
  // The number of sheets (an empty project with an odd begin counts one).
  int LayerNum() const;
  // Of the two pages of a sheet at most one carries `spread` (the lower
  // index wins), a page without partner never does, and a spread never
  // covers a partner that has a document of its own (it stops being one).
  void UpdateSpreadPage();

  // ---- Page list. Insert and Remove shift the pages behind, which then
  // may pair anew: both restore the spread rule (UpdateSpreadPage).
  // Blank pages are inserted before `at` (at the end when
  // it equals the page count). False, with nothing changed, when `at` is
  // outside 0..count, n < 1, or the project would exceed kProjectMaxPages.
  bool Insert(int at, int n);
  // Before the current page; false when there is none.
  bool Insert(int n);
  // Erases up to n pages at index `at` while `at` is inside the list and
  // more than one page remains (the last page is never removed); then a
  // current index past the end becomes the last page. The number erased.
  int Remove(int at, int n);
  int Remove(int n) { return Remove(current_, n); }
  // Moves page `from` to index `to` of the list without it (the grid's
  // drop), makes `to` current and restores the spread rule. False, with
  // nothing changed, unless both are in the list and differ.
  bool Move(int from, int to);
  // Empties the page list: the project is closed.
  void Close() { pages_.clear(); }
  bool IsClosed() const { return pages_.empty(); }
  // Every page's own number shifts 0 and placement -1.
  void ResetAllNombre();

  // ---- Thumbnails. The grid shows each page in a square box of
  // trunc(h × 0.92) pixels.
  // The page's grid picture in image: a page with a document its display
  // thumbnail, a blank page a white and light-grey checkerboard of the page
  // setup's aspect; both framed by a 1-pixel black line. False, with image
  // unchanged, for an index outside the list.
  bool GetPageThumb(int i, CImage32& image) const;
  // Keeps image as the page's source thumbnail and fits it into the box as
  // the display thumbnail (area-average resampling).
  void SetThumbnail(CMangaPage& page, const CImage32& image) const;
  // Refits every page's display thumbnail (after SetH).
  void UpdateThumb();
  // Reads again the thumbnail and summary of every page whose document is
  // the file at path (PagesAt; after it was saved); true when a page matched.
  bool UpdateThumb(const std::wstring& path);
  // Reads page i's thumbnail, canvas size, resolution and comic template
  // from its document (never its layers). A page whose file is gone turns
  // blank and sets *missing; *missing is never cleared here. A file that
  // cannot be read keeps what the page had.
  void UpdateThumbnail(int i, bool* missing);
  void UpdateThumbnail(bool* missing);

  // ---- The page grid (project_grid.cpp). The grid is drawn scrolled by the
  // bar's position; rows outside the image are not drawn and their pages'
  // cell rectangles stay empty, so they cannot be hit.
  // Draws the grid and shows it in display at (0, Top()); a null display
  // only draws. A grid of no width or height draws nothing.
  void UpdateView(platform::ImageDisplay* display);
  // The grid image becomes width × height (nothing when either is 0 or
  // less) and the bar is fitted to the sheets, one row of H() each.
  void OnResize(int width, int height);
  // A press on a page makes it current and the drag source; then redraws.
  void OnMouseDown(platform::ImageDisplay* display, int x, int y);
  // Tracks the page under the point; leaving the pressed page starts the
  // drag. The move after a double click ends any drag instead.
  void OnMouseMove(int x, int y);
  // Drops a dragged page at the page under the mouse (Move); *moved tells
  // whether the order changed. Ends the press in every case.
  void OnMouseUp(bool* moved);
  // Marks the double click and returns the page under the mouse, or -1.
  int OnDoubleClick();

  // ---- The project file (project_file.cpp).
  // Writes the project to its path, replacing the file only with a complete
  // one. False, with nothing written, while the project is closed, has no
  // path, or when the file cannot be written.
  bool Save() const;
  // Reads the project file at path, then every page's thumbnail. False when
  // the file does not exist or is not a readable project file: the open
  // project, its path and its file then stay exactly as they were. A page
  // is looked for inside the project folder under its stored name, taken
  // part by part ('\' or '/' between them, letter case ignored where the
  // exact name is not there) or, failing that, by its last part beside the
  // project file; the page keeps the name found. *missing is set when a
  // page's document is not found so; such pages open blank. A failure says
  // what was wrong in *failure (when given).
  bool Open(const std::wstring& path, bool* missing, TProjectReadFailure* failure = nullptr);
  // The stored names of the pages the last successful Open could not find,
  // in page order.
  const std::vector<std::wstring>& LostPages() const { return lostPages_; }

 private:
  // The pages whose document is the file at path, in index order: those
  // whose full path is path as text, or else those that name the same file
  // through the resolved project folder (CanonicalPath).
  std::vector<int> PagesAt(const std::wstring& path) const;
  // The fields the project file stores besides the pages.
  void CopyStoredSettings(const CMangaProjectView& src);
  // Reads the root element's attributes over the current settings and its
  // pages into pages_, each under the name its document is found by in the
  // project folder of path_ (blank, and listed in lostPages_, when none);
  // false when the element holds too many pages.
  bool ReadProject(const tinyxml2::XMLElement* root);
  // Page i's spread against its partner: the partner's flag goes, or the
  // page's own when the partner has a document. Nothing for a page that
  // carries no spread or has no partner.
  void SettleSpread(int i);

  int h_ = 70;
  int begin_ = 1;
  int dir_ = 0;
  bool nombre_ = true;
  std::vector<CMangaPage> pages_;
  platform::ScrollBar* scrollBar_ = nullptr;
  int top_ = 0;
  CImageViewWin32 grid_;
  std::wstring path_;
  std::vector<std::wstring> lostPages_;
  TProjectGridMouse mouse_;
  int current_ = -1;
};

}  // namespace neet
