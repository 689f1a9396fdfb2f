#pragma once
// CMangaViewAux: the guides painted over the canvas of one view: anchors of
// selected vector objects, handles and the operation-icon bar of materials,
// the grid, the comic-page template with its crop marks, the two rulers and
// the brush snap guides (brush_snap_guides.cpp). It only draws; the view
// decides when and into which image.
//
// Coordinates: image points are document pixels; client points are pixels
// of the window's drawing area (the full view mapping, rotation included);
// render positions are image points scaled by the view's render scale cz and
// moved by the render origin (tmpOrgX, tmpOrgY) of the redraw. Handle
// squares, icons, ticks and dash lengths are client pixels and do not scale
// with the zoom. Colours are opaque; the opacity of each call is the blend
// opacity of its lines (255 opaque). Conversions of doubles to ints truncate
// toward zero unless floor or ceil is named.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"

namespace neet {

class CMangaAlign;
class CMangaView;
class CMangaLayer;
class CMangaVector;
class CTextRender;
class CTextSurface;

// A one-pixel line of the first colour, then the same line in the second
// colour shifted by one pixel: down when the segment runs more horizontally
// than vertically (|dx| > |dy|), else right. Both with the opacity.
void DrawLinePair(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 first, TBpp32 second,
                  uint8_t opacity);

// The curve ruler's points in the view's client pixels, a point that falls
// on the one kept before it left out: what the curve guide is laid through.
std::vector<CVector2<double>> CurveClientPoints(const CMangaView& view, const CMangaAlign& align);
// Lays the displayed curve that strokes snap to out in this view's client
// pixels, as the curve guide does (without the pointer of a curve being
// placed).
void ShowSnapCurve(const CMangaView& view, CMangaAlign& align);

// Replaces an image point by its client position.
void ImageToClientAnchor(const CMangaView* view, double* x, double* y);

// One tick or label of a ruler, along the ruler (client pixels).
struct TRulerTick {
  int pos = 0;
  int y0 = 0;           // where the tick starts across the ruler (it ends at 19)
  bool doubled = false;  // a second tick one pixel further along
  bool operator==(const TRulerTick&) const = default;
};
struct TRulerLabel {
  int pos = 0;  // the tick the label belongs to; the text starts 2 further
  int centimetres = 0;  // negative before the document's edge; drawn without its sign
  bool bold = false;
  bool operator==(const TRulerLabel&) const = default;
};
// The marks of one ruler: origin is the client position of the document's
// edge, pc client pixels per centimetre, n the ruler's length in
// millimetres, mirror negating the positions, length the ruler image's
// extent along the ruler, labelExtent the room a label's text takes along
// the ruler. Only marks that show are kept: ticks within 2 pixels of the
// ruler, labels whose text lies wholly on the ruler clear of the corner
// box. Each label keeps its text clear of its neighbours' and stands
// where it would at any scroll position.
void RulerMarks(double origin, double pc, int n, bool mirror, int length,
                const std::function<int(int centimetres)>& labelExtent, std::vector<TRulerTick>& ticks,
                std::vector<TRulerLabel>& labels);

// Draws (or with draw false only measures) a ruler label, the distance
// from the document's edge without a sign, from (x, y) and returns the box
// it covers. Along the horizontal ruler it is one line. The vertical ruler
// is written across its narrow width: a label too wide for that (a fourth
// digit) goes one character under another instead of being cut at the
// ruler's edge.
NRECT DrawRulerLabel(CTextRender& text, CTextSurface* surface, int centimetres, bool vertical, int x, int y,
                     bool draw);

class CMangaViewAux {
 public:
  static constexpr int kMaterialIcons = 5;
  static constexpr int kRulerSize = 20;

  explicit CMangaViewAux(CMangaView* owner);
  ~CMangaViewAux();
  CMangaViewAux(const CMangaViewAux&) = delete;
  CMangaViewAux& operator=(const CMangaViewAux&) = delete;

  // Copies the image into icon slot 0 … 4 (rotate, move up, move down,
  // delete, properties); other slots are ignored.
  void SetMaterialOpIcon(int slot, const CImage32& image);

  // ---- Into the view image (the finished picture).
  // Anchors of the layer's selected vector objects.
  void DrawAnchor(CMangaLayer* layer);
  // Anchors of one object; multi inverts the handle squares.
  void DrawAnchor(CMangaVector* object, bool multi);
  // Material outlines, handles and the operation-icon bar, while a path
  // tool is chosen.
  void DrawAnchorMaterial(CMangaLayer* layer);
  // Comic-page template and crop marks.
  void DrawComicTemplate(CImage32* image);
  void DrawTombo(CImage32* image);

  // ---- Handle primitives; ends and points are image points.
  void DrawAnchorLine(CImage32* image, double x0, double y0, double x1, double y1) {
    DrawAnchorLineA(image, x0, y0, x1, y1, 128);
  }
  // A black line, then a white one beside it.
  void DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, uint8_t opacity);
  // A 6 × 6 square, black outside and white inside (swapped when inverted).
  void DrawAnchorRect(CImage32* image, double x, double y, bool inverted);

  // ---- Into the render-space image of a redraw.
  // The pixel-by-pixel grid when zoomed in, or the grid of the settings.
  void DrawGrid(CImage32* image, const NRECT& clip, bool flag);
  // Brush snap guides (brush_snap_guides.cpp).
  void DrawBrushSnap(CImage32* image, const NRECT& clip, bool skip);
  // The curve guide, into the client image.
  void DrawBrushSnapCurve(CImage32* image, const NRECT& clip, bool skip);

  // ---- Geometry that follows the view rotation (client pixels).
  // Client position of the document centre.
  void GetCenter(double* x, double* y) const;
  // A line given in unrotated client coordinates; dbl draws it twice, the
  // second one pixel beside the first.
  void DrawRotLine(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 colour, uint8_t opacity,
                   bool dbl);
  // A rectangle of width × height centimetres centred at (cx, cy).
  void DrawCenterBox(CImage32* image, double cx, double cy, double width, double height);
  void DrawCenterBox(CImage32* image, double width, double height);
  static TBpp32 ComicColor() { return Bpp32(0xff4de2e2u); }
  static uint8_t ComicAlpha() { return 196; }

  // Repaints both ruler images.
  void UpdateRuler();

  CMangaView* view;  // the owning view, not owned
  // Client rectangle of the material icon bar last painted; null while none
  // is shown. The input hub hit-tests it.
  NRECT iconBar;
  // The view paints the anchors of the active vector layer only while set.
  bool anchorShow = true;
  CImage32 opIcons[kMaterialIcons];
  // Sized by the view: (client width, 20) and (20, client height).
  std::unique_ptr<CImageViewWin32> rulerH;
  std::unique_ptr<CImageViewWin32> rulerV;
  // When non-zero the rulers keep only their background.
  int rulersBlank = 0;

 private:
  // A centre cross of the comic template at client point (x, y).
  void DrawCentreCross(CImage32* image, double x, double y, double arm);
  // A crop mark at a bleed-box corner; sx, sy are −1 for left and top.
  void DrawCornerMark(CImage32* image, double x, double y, int sx, int sy, double m, double e);
  // Ticks, labels and the pointer marker of one ruler.
  void PaintRuler(CImageViewWin32& ruler, bool vertical, double origin, double pc, int n, bool mirror,
                  TBpp32 ink, TBpp32 marker, int pointer);
};

}  // namespace neet
