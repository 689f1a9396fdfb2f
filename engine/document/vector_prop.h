#pragma once
// The kind of a vector object (TVectorType) and its property record
// (TMangaVectorProp): what the object is, how it is drawn and the placement
// settings of images and comic page templates. The record is a plain value,
// copied whole by the undo history and the object window.
//
// Kind numbers are fixed: undo records and files store them. Code asks the
// predicates below which features a kind has instead of testing numbers.
#include <cstdint>
#include <string>

#include "engine/document/comic_guide.h"
#include "engine/image/pixel.h"

namespace neet {

enum TVectorType : int32_t {
  vectorTypeNone = 0,       // a fresh record; never drawn
  vectorTypeRect = 1,       // filled rectangle, optionally rounded and turned
  vectorTypePolygon = 2,    // filled closed point list
  vectorTypeEllipse = 3,    // filled ellipse in the rectangle
  vectorTypeReserved4 = 4,  // made by nothing; counted as fillable
  vectorTypeFrame = 5,      // panel border along a closed point list
  vectorTypeFrameRect = 6,  // panel border along the rectangle
  vectorTypeImage = 11,     // placed 32-, 8- or 1-bit image
  vectorTypeText = 12,      // text balloon rendered into an image
  vectorTypeStroke = 20,    // pressure-width curve through stroke points
  vectorTypeLine = 21,      // polyline of the line width
  vectorTypeComic = 30,     // comic page template (guides and crop marks)
  vectorType3D = 31,        // 3D scene
};

struct TMangaVectorProp {
  TVectorType type = vectorTypeNone;
  bool visible = true;
  std::wstring name;
  // Only red, green and blue are drawn; alpha below replaces the alpha byte.
  TBpp32 color = Bpp32(0xff000000u);
  uint8_t alpha = 255;
  // Anti-aliased edges when the layer leaves the choice to each object.
  bool aa = false;
  // Polygon fill rule: even-odd when set, non-zero winding otherwise.
  bool oddEven = false;
  // Document pixels; frames, frame rectangles, lines and strokes.
  int32_t lineWidth = 1;
  // Rectangle: rounded corners; polygon: a smooth curve through the points.
  bool round = false;
  double roundRate = 1.0;
  // Stroke: share of the full width kept at pressure 0.
  double minWidth = 0.0;
  bool usePressure = true;
  // Image: resolution of its pixels; drawn scaled by document dpi / dpi.
  int32_t dpi = 600;
  double zoomx = 1.0;
  double zoomy = 1.0;
  // Image: copies across and down; below 1 counts as 1.
  int32_t repeatx = 1;
  int32_t repeaty = 1;
  // Comic page template, centimetres.
  double innerWidth = 18.0;
  double innerHeight = 27.0;
  double outerWidth = 22.0;
  double outerHeight = 31.0;
  double cutSize = 0.3;  // bleed outside the trimmed page
  bool open = false;     // two-page spread
  double openOffset = 0.0;
  // Named by a vector cut waiting on the clipboard (the object list shows
  // it); not stored in files. CMangaEngine::InitCutState clears it.
  bool cut = false;

  // Every field back to its default.
  void Init() { *this = TMangaVectorProp(); }

  // Edited by its point list: polygon, frame, stroke, line.
  bool TypeVertex() const;
  // Placed by the integer rectangle: rectangle, ellipse, frame rectangle,
  // image, text, 3D scene.
  bool TypeRect() const;
  // The rectangle is the shape: rectangle, ellipse, frame rectangle.
  bool TypeFillRect() const;
  // Plain points: polygon, frame, line.
  bool TypePolygon() const;
  // Stroke points.
  bool TypeStroke() const;
  // Frame, frame rectangle, stroke, line.
  bool LineWidthEnabled() const;
  // Width and height editable: rectangle, ellipse, frame rectangle.
  bool SizeEnabled() const;
  // Drawn in `color`: kinds 1 to 5, stroke, line.
  bool Fillable() const;
  // Rectangle, polygon.
  bool Roundable() const;
  // Every kind but the comic page template.
  bool Movable() const;
  // Turned freely by its points: polygon, frame, stroke, line.
  bool Rotable() const;
  // Resized by the eight rectangle handles: rectangle, ellipse, frame
  // rectangle, 3D scene.
  bool MovableVertexRect() const;
};

// The comic page template fields of a record, and setting them all at once.
TComicTemplate ComicTemplateOf(const TMangaVectorProp& p);
void SetComicTemplate(TMangaVectorProp& p, const TComicTemplate& t);

}  // namespace neet
