#pragma once
// One page of a multi-page project and the project's page-number style.
// Both are plain values: the project owns its pages by value and copies
// them whole (images and cell rectangle included) when pages move.
#include <string>

#include "engine/document/comic_guide.h"
#include "engine/image/image32.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaPage {
 public:
  // File name of the page document (".zrp") relative to the project folder:
  // a bare name, or sub-folders of it joined by '/'; empty for a blank page
  // that has no document yet.
  std::wstring filename;
  // Where the page grid last drew the thumbnail (grid pixels); hit testing.
  NRECT rect;
  // The thumbnail fitted to the grid's thumbnail size (1 × 1 until read).
  CImage32 thumb;
  // The thumbnail as read from the page document, kept for refitting;
  // empty (0 × 0) until one is read.
  CImage32 sourceThumb;
  // Canvas size and resolution of the page document, from its file.
  int docWidth = 1;
  int docHeight = 1;
  int docDpi = 600;
  // The page's document covers this page and its partner on the sheet.
  bool spread = false;
  bool nombreDisabled = false;
  // Page-number placement: -1 the project's, 0 centre, 1 outside,
  // 2 inside, 3 hidden.
  int nombrePos = -1;
  // Shifts of this page's number in millimetres: towards the binding, up.
  int nombreAdjustX = 0;
  int nombreAdjustY = 0;
  // The document holds exactly one comic page template; comicTemplate
  // means something only while this is set.
  bool hasTemplate = false;
  TComicTemplate comicTemplate;

  CMangaPage();

  // Back to a blank page. The cell rectangle, the source thumbnail and the
  // template stay: a blank page uses none of them.
  void Clear();
  void Copy(const CMangaPage& src) { *this = src; }
  void ResetNombreAdjust() {
    nombreAdjustX = 0;
    nombreAdjustY = 0;
  }
  bool Exists() const { return !filename.empty(); }
};

// How page numbers are printed on the pages of a project.
class CMangaNombreInfo {
 public:
  int position = 0;  // 0 centre, 1 outside, 2 inside, 3 hidden (in the gutter)
  int adjustX = 0;   // millimetres towards the binding, every page
  int adjustY = 0;   // millimetres up, every page
  double size = 14.0;  // points
  std::wstring font;   // face name; empty or not installed: the first font
  int edgePixel = 2;   // width of the white edge around the digits
  bool edgeEnabled = false;

  void Init() { *this = CMangaNombreInfo(); }
};

}  // namespace neet
