#pragma once
// Comic page sizes: the document's page guide with its crop marks
// (CMangaComicGuide) and the sizes of a comic page template object
// (TComicTemplate) with its two presets. Every size is in centimetres and
// becomes pixels as cm × dpi / 2.54 at the document resolution, in doubles.
//
// A page is printed at its trim (outer) size; the bleed ("nuritashi",
// cutSize) around it is cut off, and the artwork keeps inside the inner
// frame. A spread is two pages side by side with a spine between them.
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaComicGuide {
 public:
  bool visible = false;
  bool present = false;  // the document has a comic guide (and saves it)
  bool spread = false;   // two facing pages
  double nuritashi = 0.3;  // bleed around the trim size
  double innerWidth = 5.0;
  double innerHeight = 5.0;
  double outerWidth = 10.0;  // trim size of one page
  double outerHeight = 10.0;
  double spineWidth = 0;  // gap between the pages of a spread

  // Sizes the guide to a document of width × height pixels at dpi: the trim
  // size becomes the document's size, the inner frame 3 cm less, at least
  // 0.1 cm. Flags, bleed and spine stay.
  void Init(int width, int height, int dpi);

  // Draws the crop marks of the page, or of the spread, centred on image
  // (the document's size): at each outer bleed-box corner two 2 cm lines
  // along each side, one on the bleed edge and one on the trim edge, and a
  // 2 cm centre mark outward from the middle of each outer side; a spread
  // also marks the spine. Every mark is opaque black, 2 pixels wide. The
  // inner frame is not drawn.
  void DrawTombo(CImageTile32& image, int dpi) const;
};

struct TComicTemplate {
  double innerWidth = 0;
  double innerHeight = 0;
  double outerWidth = 0;
  double outerHeight = 0;
  double cutSize = 0;  // bleed
  bool open = false;   // two-page spread
  double openOffset = 0;
};

// Professional manuscript: inner 18 × 27, trim 22 × 31, bleed 0.3.
void InitComicTemplatePro(TComicTemplate* t);
// Self-published booklet: inner 15 × 22, trim 18.2 × 25.7, bleed 0.3.
void InitComicTemplateDoujin(TComicTemplate* t);

}  // namespace neet
