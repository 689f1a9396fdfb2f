/*
 * Paints the guides of one view: vector and material handles, the grid, the comic template with
 * its crop marks, and the two rulers. Handles and rulers map document points through
 * FullImageToClient, the grid scales by the view's cz and render origin, and the template builds
 * unrotated client coordinates that DrawRotLine turns about the document centre. RulerMarks
 * decides which marks show before PaintRuler draws them, and both measure text through
 * DrawRulerLabel so that spacing matches the drawn result. State kept between calls is small: the
 * icon images, the rectangle of the last icon bar, and the ruler images that UpdateRuler refills
 * from scratch.
 */
#include "engine/view/manga_view_aux.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/arith.h"
#include "engine/base/units.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"
#include "engine/draw/line_draw.h"
#include "engine/image/blt_info.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/view_mapping.h"

namespace neet {

namespace {

constexpr TBpp32 kBlack = Bpp32(0xff000000u);
constexpr TBpp32 kWhite = Bpp32(0xffffffffu);
constexpr TBpp32 kBlue = Bpp32(0xff0000ffu);
constexpr TBpp32 kRed = Bpp32(0xffff0000u);

// The emphasis of line i of the pixel-by-pixel grid, b lines a period.
uint8_t PixelGridOpacity(int64_t i, int64_t b) {
  if (b < 1) return 32;
  if (i % (b * b) == 0) return 112;
  if (i % b == 0) return 64;
  return 32;
}

// One family of grid lines: line i = 1 … count lies at
// trunc(floor(step·i + origin)); lines outside the clip band [lo, hi) or the
// image extent [0, extent] are passed over. draw(position, i) paints one.
template <class Draw>
void GridLines(int64_t count, double step, double origin, int lo, int hi, int extent, Draw&& draw) {
  // Counting starts at 1, so the line on the document's own left or top edge is not painted.
  for (int64_t i = 1; i <= count; ++i) {
    const double p = std::floor(step * double(i) + origin);
    if (p >= hi) break;  // the positions only grow
    if (p < lo || p < 0 || p > extent) continue;
    draw(int(p), i);
  }
}

// Opacity of millimetre line i of the centimetre grid.
uint8_t MillimetreOpacity(int64_t i) { return i % 5 == 0 && i % 10 != 0 ? 48 : 32; }

}  // namespace

// The shift goes across the segment's main direction, so the second line lies beside the first
// instead of on top of it. From (0, 0) to (10, 2) the second runs (0, 1) to (10, 3); the tie (0,
// 0) to (4, 4) goes right, to (1, 0) and (5, 4).
void DrawLinePair(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 first, TBpp32 second,
                  uint8_t opacity) {
  if (image == nullptr) return;
  DrawLine(image, x0, y0, x1, y1, first, opacity);
  if (std::fabs(x1 - x0) > std::fabs(y1 - y0))
    DrawLine(image, x0, y0 + 1, x1, y1 + 1, second, opacity);
  else
    DrawLine(image, x0 + 1, y0, x1 + 1, y1, second, opacity);
}

void ImageToClientAnchor(const CMangaView* view, double* x, double* y) {
  if (view == nullptr || x == nullptr || y == nullptr) return;
  FullImageToClient(*view->info, *x, *y, *x, *y);
}

// Pass 0 walks from the document's edge to its end, pass 1 the same distance the other way.
// Positions within a pass move in one direction only, which is what allows the early break and the
// comparison with just the previous label.
void RulerMarks(double origin, double pc, int n, bool mirror, int length,
                const std::function<int(int centimetres)>& labelExtent, std::vector<TRulerTick>& ticks,
                std::vector<TRulerLabel>& labels) {
  ticks.clear();
  labels.clear();
  // Labels stand every period marks, so their spacing grows with the document: up to 999 mm one
  // each centimetre, up to 9999 mm one each 10 cm, beyond that one each metre. Each tenth label
  // position gets a doubled tick.
  const int period = n > 9999 ? 1000 : n > 999 ? 100 : 10;
  const int doublePeriod = 10 * period;
  // Marks further off the ruler than a label's width are not kept, and a
  // pass stops once its positions have left the ruler for good: a long
  // document zoomed out costs only what is on screen.
  constexpr int kMargin = 21;
  // Labels stand at least this far apart, and a label's text ends this
  // many pixels before the next one's starts.
  constexpr int kMinLabelStep = 21;
  constexpr int kLabelGap = 4;
  // The corner box covers the ruler's first pixels; a label partly under it
  // would read as another number.
  constexpr int kFirstShown = CMangaViewAux::kRulerSize;
  for (int pass = 0; pass < 2; ++pass) {
    // Mirroring swaps the side each pass runs to: pass 0 moves right normally and left when
    // mirrored.
    const bool increasing = (pass == 0) != mirror;
    // Far enough from any real position that the first mark passes the spacing test.
    int lastTick = -9999999;
    bool anyLabel = false;
    int lastLabel = 0;
    int lastExtent = 0;
    for (int j = 0; j <= n; ++j) {
      double s = pass == 0 ? j : -j;
      if (mirror) s = -s;
      // Floor, not truncation, keeps the spacing even across position 0. With origin 100 and pc
      // 50, mark 7 lies at 135 in pass 0 and at 65 in pass 1.
      const int x = int(std::floor(origin + s * pc / 10));
      if (increasing ? x > length + kMargin : x < -kMargin) break;
      // Labels fall on multiples of the period, itself a multiple of 10, so this division is exact
      // wherever the value is used.
      const int centimetres = pass == 0 ? j / 10 : -(j / 10);
      bool label = j % period == 0 && pc >= 12;
      const int extent = label ? labelExtent(centimetres) : 0;
      if (label && j != 0 && anyLabel) {
        // Whether a label fits is decided by the marks alone, never by what
        // is scrolled into view, so labels do not jump while scrolling.
        const int leftExtent = x < lastLabel ? extent : lastExtent;
        // Text runs rightwards from its mark, so the room needed is that of whichever label lies
        // further left: the new one when the pass moves left, else the previous one. A left label
        // 14 wide needs max(21, 18) = 21 pixels, one 20 wide needs 24.
        label = std::abs(x - lastLabel) >= std::max(kMinLabelStep, leftExtent + kLabelGap);
      }
      if (label) {
        // The label is remembered even when it turns out to be off the ruler, since the next one
        // is judged against it.
        anyLabel = true;
        lastLabel = x;
        lastExtent = extent;
      }
      // The edge mark gets its tick at once. Other marks off the label period need more than 4
      // pixels from the last tick, and millimetre marks also need pc of at least 50, where they
      // stand 5 pixels apart.
      const bool tick = j == 0 || ((j % period == 0 || std::abs(x - lastTick) > 4) && (j % 10 == 0 || pc >= 50));
      if (tick) {
        lastTick = x;
        // Ticks end at 19, so a smaller start is a longer tick: centimetres are longest, then half
        // centimetres, then millimetres.
        const int y0 = j % 10 == 0 ? 4 : j % 5 == 0 ? 9 : 14;
        if (x >= -2 && x <= length + 2) ticks.push_back({x, y0, j % doublePeriod == 0});
      }
      // The way back starts at the edge's label again: it is kept once.
      if (label && (pass == 0 || j != 0) && x + 2 >= kFirstShown && x + 2 + extent <= length)
        labels.push_back({x, centimetres, j == 0});
    }
  }
}

NRECT DrawRulerLabel(CTextRender& text, CTextSurface* surface, int centimetres, bool vertical, int x, int y,
                     bool draw) {
  // Weight is set before measuring because bold text can take a different width.
  text.SetBold(centimetres == 0);
  const std::wstring label = std::to_wstring(std::abs(centimetres));
  NRECT line;
  text.DrawString(surface, label, x, y, &line, false);
  // The one-line box is measured first in either mode, so a measuring call and a drawing call at
  // the same place choose the same layout.
  if (!vertical || line.x + line.w <= CMangaViewAux::kRulerSize) {
    if (draw) text.DrawString(surface, label, x, y, &line, true);
    return line;
  }
  NRECT box;
  int top = y;
  for (const wchar_t c : label) {
    NRECT cell;
    text.DrawString(surface, std::wstring(1, c), x, top, &cell, draw);
    box.Add(cell);
    // Each character starts at the bottom of the cell before it, and the union of the cells is the
    // returned box.
    top = cell.y + cell.h;
  }
  return box;
}

// The ruler images start one pixel long; only their width across, kRulerSize, is settled here.
CMangaViewAux::CMangaViewAux(CMangaView* owner)
    : view(owner),
      rulerH(std::make_unique<CImageViewWin32>(1, kRulerSize)),
      rulerV(std::make_unique<CImageViewWin32>(kRulerSize, 1)) {}

CMangaViewAux::~CMangaViewAux() = default;

void CMangaViewAux::SetMaterialOpIcon(int slot, const CImage32& image) {
  if (slot < 0 || slot >= kMaterialIcons) return;
  opIcons[slot].Copy(image);
}

// ---- Handle primitives -------------------------------------------------------

void CMangaViewAux::DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, uint8_t opacity) {
  ImageToClientAnchor(view, &x0, &y0);
  ImageToClientAnchor(view, &x1, &y1);
  // The ends are already client positions here, so the white line sits one screen pixel beside the
  // black one at any zoom.
  DrawLinePair(image, x0, y0, x1, y1, kBlack, kWhite, opacity);
}

void CMangaViewAux::DrawAnchorRect(CImage32* image, double x, double y, bool inverted) {
  if (image == nullptr) return;
  ImageToClientAnchor(view, &x, &y);
  // A handle wholly off the view draws nothing; the whole-pixel corner of
  // one far off it (a point of a damaged file, or dragged far away) would
  // not fit an int.
  if (!(x > -8 && y > -8 && x < image->Width() + 8 && y < image->Height() + 8)) return;
  // The range test above has to come before these casts. Written as a negated conjunction, it also
  // turns away NaN, for which each comparison is false.
  const int cx = int(x);
  const int cy = int(y);
  // The square covers cx - 2 to cx + 3. The inner 4 × 4 fill leaves a border one pixel wide in the
  // first colour, so the handle shows on light and dark pictures alike.
  image->Fill(cx - 2, cy - 2, 6, 6, inverted ? kWhite : kBlack);
  image->Fill(cx - 1, cy - 1, 4, 4, inverted ? kBlack : kWhite);
}

// ---- Vector anchors ------------------------------------------------------------

void CMangaViewAux::DrawAnchor(CMangaLayer* layer) {
  if (layer == nullptr) return;
  auto& objects = layer->Vectors();
  // With no objects, or no current one, nothing is painted, even if other objects are selected.
  if (objects.count() == 0 || objects.at(objects.current()) == nullptr) return;
  int selected = 0;
  // The selection is counted before painting because the look of each handle depends on whether
  // more than one object is selected.
  for (int i = 0; i < objects.count(); ++i) selected += objects.selected(i) ? 1 : 0;
  const bool multi = selected > 1;
  for (int i = 0; i < objects.count(); ++i)
    if (objects.selected(i)) DrawAnchor(objects.at(i), multi);
}

void CMangaViewAux::DrawAnchor(CMangaVector* object, bool multi) {
  if (object == nullptr || object->anchors.empty()) return;
  CImage32* image = view->viewImage.get();
  const auto& pts = object->anchors;
  const int kind = object->prop.type;
  // These kinds get handles without connecting lines, as does a polygon that is not round. For the
  // rest the lines form an open chain: n points give n - 1 segments, with none from last back to
  // first.
  const bool boxed = kind == vectorTypeRect || kind == vectorTypeFrame || kind == vectorTypeFrameRect;
  if (pts.size() > 1 && !boxed && (kind != vectorTypePolygon || object->prop.round))
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      DrawAnchorLineA(image, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, 128);
  for (const auto& p : pts) DrawAnchorRect(image, p.x, p.y, multi);
  // A frame also gets a handle in the middle of each side. Index 0 pairs with the last point, so
  // the closing side is included: four points give four extra handles.
  if (kind == vectorTypeFrame) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i == 0 ? pts.size() - 1 : i - 1];
      const auto& b = pts[i];
      DrawAnchorRect(image, (a.x + b.x) * 0.5, (a.y + b.y) * 0.5, multi);
    }
  }
}

// ---- Materials --------------------------------------------------------------------

void CMangaViewAux::DrawAnchorMaterial(CMangaLayer* layer) {
  // The bar is only where it is drawn: a stale one would take the pointer
  // (the arrow over it) from another tool, or from a layer without materials.
  iconBar.SetNull();
  // The icon bar rectangle is already null when this returns, so no earlier bar can still be hit.
  if (layer == nullptr || !layer->Materials().Exists() || !MangaTool().IsPath()) return;
  CImage32* image = view->viewImage.get();
  const auto& table = layer->Materials().Materials();
  const int active = table.current();
  const CMangaLayerOverlayData* current = table.at(active);
  auto floored = [](CVector2<double> p) { return CVector2<double>(std::floor(p.x), std::floor(p.y)); };
  for (int i = 0; i < table.count(); ++i) {
    const CMangaLayerOverlayData* m = table.at(i);
    if (m == nullptr) continue;
    // Compared by pointer, so when there is no current material none counts as active; all
    // outlines are then faint and no handles appear.
    const bool isActive = m == current;
    const uint8_t opacity = isActive ? 128 : 64;
    if (m->kind == CMangaLayerOverlayData::kindFramePoly) {
      std::vector<CVector2<double>> pts;
      for (const auto& p : m->points) pts.push_back(floored(p));
      for (size_t k = 0; k < pts.size(); ++k) {
        const auto& a = pts[k];
        // The modulo joins the last point back to the first and closes the outline.
        const auto& b = pts[(k + 1) % pts.size()];
        DrawAnchorLineA(image, a.x, a.y, b.x, b.y, opacity);
      }
      if (isActive)
        for (size_t k = 0; k < pts.size(); ++k) {
          const auto& a = pts[k];
          const auto& b = pts[(k + 1) % pts.size()];
          DrawAnchorRect(image, a.x, a.y, false);
          // The middle is taken from already floored corners and floored again, which keeps the
          // handle on a whole document pixel.
          DrawAnchorRect(image, std::floor((a.x + b.x) * 0.5), std::floor((a.y + b.y) * 0.5), false);
        }
    } else {
      CVector2<double> c[4];
      m->GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
      for (auto& p : c) p = floored(p);
      for (int k = 0; k < 4; ++k) DrawAnchorLineA(image, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y, opacity);
      if (isActive)
        for (const auto& p : m->GetCoordinate8()) {
          const auto q = floored(p);
          DrawAnchorRect(image, q.x, q.y, false);
        }
    }
  }

  // Without an active material there is nothing the icons could act on.
  if (current == nullptr || image == nullptr) return;
  // The bar hangs below the material in the document's frame: horizontal centre and bottom edge
  // are combined into one image point, then mapped to the client as a pair.
  double x = current->GetCenterCoordinate().x;
  double y = current->GetBottomCoordinate().y;
  ImageToClientAnchor(view, &x, &y);
  // Five icons of 30 make the bar 150 wide. It starts 60 left of the mapped point and 5 below it,
  // in client pixels, so its size does not follow the zoom.
  iconBar.Set(int(x - 60), int(y + 5), 30 * kMaterialIcons, 30);
  image->Fill(iconBar.x, iconBar.y, iconBar.w, iconBar.h, kWhite);
  const bool placedImage = current->kind == CMangaLayerOverlayData::kindImage;
  // One entry for each icon slot, in slot order. Dimming changes only the blend alpha; the
  // rectangle in iconBar still covers dimmed icons, so whoever handles a click must check the
  // condition again.
  const bool dimmed[kMaterialIcons] = {!placedImage, !view->engine->CanMaterialUpper(),
                                       !view->engine->CanMaterialLower(), false, placedImage};
  for (int slot = 0; slot < kMaterialIcons; ++slot) {
    CBltInfo<TBpp32> info;
    info.type = bltNormal;
    info.alpha = dimmed[slot] ? 64 : 255;
    image->Blt(&info, iconBar.x + 30 * slot, iconBar.y, &opIcons[slot]);
  }
}

// ---- Grid ------------------------------------------------------------------------------

void CMangaViewAux::DrawGrid(CImage32* image, const NRECT& clip, bool /*flag*/) {
  CMangaEngine* doc = view->engine;
  if (image == nullptr || doc == nullptr || doc->System() == nullptr) return;
  const CMangaSystem& sys = *doc->System();
  if (sys.skipGrid && doc->Align() != nullptr && doc->Align()->Brush() != alignBrushNone) return;
  // The pixel grid takes precedence over the configured grid and appears even when that one is
  // hidden.
  const bool pixelGrid = view->info->zoom >= 6.0 && sys.gridZoomEnabled;
  if (!sys.grid.visible && !pixelGrid) return;

  const double s = view->cz;
  const double ox = view->tmpOrgX;
  const double oy = view->tmpOrgY;
  const int W = doc->Width();
  const int H = doc->Height();
  // Columns run over the document's rows and rows over its columns.
  const int top = int(oy);
  // The scaled size is truncated before the origin is added, so line ends follow the page's
  // whole-pixel size wherever it is scrolled.
  const int bottom = int(int(H * s) + oy);
  const int left = int(ox);
  const int right = int(int(W * s) + ox);
  auto column = [&](int x, TBpp32 c, uint8_t a) { image->DrawYLine(x, top, bottom, c, a); };
  auto row = [&](int y, TBpp32 c, uint8_t a) { image->DrawXLine(left, right, y, c, a); };
  const int x0 = clip.x, x1 = clip.x + clip.w;
  const int y0 = clip.y, y1 = clip.y + clip.h;

  if (pixelGrid || sys.grid.unit == 0) {
    const int stepX = pixelGrid ? 1 : sys.grid.pixelX;
    const int stepY = pixelGrid ? 1 : sys.grid.pixelY;
    const int64_t b = sys.gridZoom;
    // A step below one pixel (a damaged settings file) draws no lines.
    const int64_t nV = stepX >= 1 ? W / stepX : 0;
    const int64_t nH = stepY >= 1 ? H / stepY : 0;
    if (pixelGrid) {
      // Each position gets a black line and a white one next to it, so the grid stays visible over
      // any picture colour.
      GridLines(nV, stepX * s, ox, x0, x1, image->Width(), [&](int x, int64_t i) {
        const uint8_t a = PixelGridOpacity(i, b);
        column(x, kBlack, a);
        column(x + 1, kWhite, a);
      });
      GridLines(nH, stepY * s, oy, y0, y1, image->Height(), [&](int y, int64_t i) {
        const uint8_t a = PixelGridOpacity(i, b);
        row(y, kBlack, a);
        row(y + 1, kWhite, a);
      });
    } else {
      GridLines(nV, stepX * s, ox, x0, x1, image->Width(),
                [&](int x, int64_t i) { column(x, kBlue, i % 10 == 0 ? 64 : 32); });
      GridLines(nH, stepY * s, oy, y0, y1, image->Height(),
                [&](int y, int64_t i) { row(y, kBlue, i % 10 == 0 ? 64 : 32); });
    }
    return;
  }
  if (sys.grid.unit != 1) return;

  const int dpi = doc->Dpi();
  const double cmX = sys.grid.cmX;
  const double cmY = sys.grid.cmY;
  const double px = Cm2Pixel(cmX, dpi);
  const double py = Cm2Pixel(cmY, dpi);
  // A step of no length, or below one pixel, draws no lines of its axis.
  const bool columns = cmX > 0 && px >= 1;
  const bool rows = cmY > 0 && py >= 1;
  // The count is truncated to whole steps: a 10 cm page with a 3 cm grid has lines at 3, 6 and 9.
  const int64_t nX = columns ? int64_t(Pixel2Cm(W, dpi) / cmX) : 0;
  const int64_t nY = rows ? int64_t(Pixel2Cm(H, dpi) / cmY) : 0;
  // Millimetre lines are drawn only for a grid of exactly 1 cm both ways whose cells exceed 100
  // pixels. The ten extra lines carry the count through a partial centimetre after the last whole
  // one.
  if (view->info->zoom * px > 100 && cmX == 1.0 && cmY == 1.0) {
    GridLines(columns ? nX * 10 + 10 : 0, s * px / 10, ox, x0, x1, image->Width(),
              [&](int x, int64_t i) { column(x, kBlue, MillimetreOpacity(i)); });
    GridLines(rows ? nY * 10 + 10 : 0, s * py / 10, oy, y0, y1, image->Height(),
              [&](int y, int64_t i) { row(y, kBlue, MillimetreOpacity(i)); });
  }
  // Painted after the millimetre lines, so each centimetre line blends over the tenth line beneath
  // it; that is why MillimetreOpacity keeps multiples of 10 at 32 while odd multiples of 5 get 48.
  GridLines(nX, s * px, ox, x0, x1, image->Width(), [&](int x, int64_t) { column(x, kBlue, 64); });
  GridLines(nY, s * py, oy, y0, y1, image->Height(), [&](int y, int64_t) { row(y, kBlue, 64); });
}

// ---- Rotated lines, boxes, comic template ---------------------------------------

void CMangaViewAux::GetCenter(double* x, double* y) const {
  // Without an engine the centre is reported as (0, 0); either output pointer may be null.
  double cx = 0, cy = 0;
  if (view->engine) FullImageToClient(*view->info, view->engine->Width() * 0.5, view->engine->Height() * 0.5, cx, cy);
  if (x) *x = cx;
  if (y) *y = cy;
}

void CMangaViewAux::DrawRotLine(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 colour,
                                uint8_t opacity, bool dbl) {
  if (image == nullptr) return;
  double cx = 0, cy = 0;
  GetCenter(&cx, &cy);
  // Mirroring reverses the sense of the turn, so the angle changes sign with it.
  const double a = view->info->UseMirror() ? view->info->rot : -view->info->rot;
  const double c = std::cos(a);
  const double s = std::sin(a);
  auto turn = [&](double& x, double& y) {
    const double dx = x - cx;
    const double dy = y - cy;
    // Saturated, not cast: a guide read from a file may lie far beyond the
    // int range, and a wrapped end would swing the line across the window.
    x = double(TruncToInt32(std::ceil(dx * c - dy * s + cx))) - 1;
    // Rounding up and taking one off places 10.2 on 10 and exactly 10 on 9. Both coordinates are
    // computed from dx and dy, saved above, because x has already been overwritten.
    y = double(TruncToInt32(std::ceil(dx * s + dy * c + cy))) - 1;
  };
  turn(x0, y0);
  turn(x1, y1);
  if (dbl)
    DrawLinePair(image, x0, y0, x1, y1, colour, colour, opacity);
  else
    DrawLine(image, x0, y0, x1, y1, colour, opacity);
}

void CMangaViewAux::DrawCenterBox(CImage32* image, double cx, double cy, double width, double height) {
  const int dpi = view->engine ? view->engine->Dpi() : 0;
  const double z = view->info->zoom;
  // Centimetres become document pixels, then client pixels, then half of that: 1000 document
  // pixels at zoom 0.5 reach 250 each way from the centre.
  const double hw = Cm2Pixel(width, dpi) * z * 0.5;
  const double hh = Cm2Pixel(height, dpi) * z * 0.5;
  const TBpp32 c = ComicColor();
  const uint8_t a = ComicAlpha();
  // The four sides are given unrotated. DrawRotLine turns them about the document centre, not
  // about (cx, cy), so a box placed off centre swings round with the page.
  DrawRotLine(image, cx - hw, cy - hh, cx + hw, cy - hh, c, a, false);
  DrawRotLine(image, cx - hw, cy + hh, cx + hw, cy + hh, c, a, false);
  DrawRotLine(image, cx - hw, cy - hh, cx - hw, cy + hh, c, a, false);
  DrawRotLine(image, cx + hw, cy - hh, cx + hw, cy + hh, c, a, false);
}

void CMangaViewAux::DrawCenterBox(CImage32* image, double width, double height) {
  double cx = 0, cy = 0;
  GetCenter(&cx, &cy);
  DrawCenterBox(image, cx, cy, width, height);
}

void CMangaViewAux::DrawCentreCross(CImage32* image, double x, double y, double arm) {
  DrawRotLine(image, x, y - arm, x, y + arm, ComicColor(), ComicAlpha(), false);
  DrawRotLine(image, x - arm, y, x + arm, y, ComicColor(), ComicAlpha(), false);
}

void CMangaViewAux::DrawComicTemplate(CImage32* image) {
  if (image == nullptr || view->engine == nullptr) return;
  const CMangaComicGuide& g = view->engine->ComicGuide();
  const int dpi = view->engine->Dpi();
  const double z = view->info->zoom;
  const double b = g.nuritashi;
  const double arm = Cm2Pixel(0.5 * z, dpi);
  double cx = 0, cy = 0;
  GetCenter(&cx, &cy);
  const bool inner = g.innerWidth > 0 && g.innerHeight > 0;
  if (!g.spread) {
    // For a single page the boxes share one centre, from outside in: the outer size widened by b
    // on each side, the outer size, and the inner size when both its measures are positive.
    DrawCenterBox(image, cx, cy, g.outerWidth + 2 * b, g.outerHeight + 2 * b);
    DrawCenterBox(image, cx, cy, g.outerWidth, g.outerHeight);
    if (inner) DrawCenterBox(image, cx, cy, g.innerWidth, g.innerHeight);
    DrawCentreCross(image, cx, cy, arm);
  } else {
    if (g.spineWidth > 0) {
      DrawCenterBox(image, cx, cy, g.spineWidth, g.outerHeight);
      if (g.spineWidth > z) DrawCentreCross(image, cx, cy, arm);
    }
    const double hb = Cm2Pixel(b, dpi) * z * 0.5;
    // The two page centres lie one outer width plus one spine width apart, half of it on each side
    // of the document centre.
    const double left = cx - Cm2Pixel((g.outerWidth + g.spineWidth) * 0.5, dpi) * z;
    const double right = left + Cm2Pixel(g.outerWidth + g.spineWidth, dpi) * z;
    const double sides[2][2] = {{left, left - hb}, {right, right + hb}};
    for (const auto& side : sides) {
      // A page of a spread is widened by b on its outward side only: the box grows by b and its
      // centre moves out by half of b. With width 18 and b 0.3, it reaches from 9.3 on the outside
      // to 9 on the inside.
      DrawCenterBox(image, side[1], cy, g.outerWidth + b, g.outerHeight + 2 * b);
      DrawCenterBox(image, side[0], cy, g.outerWidth, g.outerHeight);
      if (inner) DrawCenterBox(image, side[0], cy, g.innerWidth, g.innerHeight);
      DrawCentreCross(image, side[0], cy, arm);
    }
  }
  DrawTombo(image);
}

// Draws two strokes along each axis, all running outward by m. One of each pair starts at the
// given corner, the other is moved back inward by e: for sx = -1, x = 100 and e = 9 the vertical
// strokes stand at 100 and 109.
void CMangaViewAux::DrawCornerMark(CImage32* image, double x, double y, int sx, int sy, double m, double e) {
  DrawRotLine(image, x, y, x, y + sy * m, kBlack, 255, true);
  DrawRotLine(image, x - sx * e, y, x - sx * e, y + sy * m, kBlack, 255, true);
  DrawRotLine(image, x, y, x + sx * m, y, kBlack, 255, true);
  DrawRotLine(image, x, y - sy * e, x + sx * m, y - sy * e, kBlack, 255, true);
}

void CMangaViewAux::DrawTombo(CImage32* image) {
  if (image == nullptr || view->engine == nullptr) return;
  const CMangaComicGuide& g = view->engine->ComicGuide();
  const int dpi = view->engine->Dpi();
  const double z = view->info->zoom;
  const double W = view->engine->Width();
  const double H = view->engine->Height();
  // Mark length is a tenth of the mean of width and height, capped at 2 cm, both scaled by the
  // zoom. For 1000 × 3000 pixels the first term is 200 before zoom.
  const double m = std::min((W + H) * z * 0.5 / 10, Cm2Pixel(2.0, dpi) * z);
  const double e = Cm2Pixel(g.nuritashi, dpi) * z;
  // Half the outer size including the nuritashi margin on both sides, so cx ± D and cy ± E are the
  // corners where the marks start, and e leads back to the outer box itself.
  const double D = Cm2Pixel(g.outerWidth + 2 * g.nuritashi, dpi) * z * 0.5;
  const double E = Cm2Pixel(g.outerHeight + 2 * g.nuritashi, dpi) * z * 0.5;
  double cx = 0, cy = 0;
  GetCenter(&cx, &cy);
  auto topBottom = [&](double x) {
    DrawRotLine(image, x, cy - E, x, cy - E - m, kBlack, 255, true);
    DrawRotLine(image, x, cy + E, x, cy + E + m, kBlack, 255, true);
  };
  auto leftMark = [&](double x) { DrawRotLine(image, x, cy, x - m, cy, kBlack, 255, true); };
  auto rightMark = [&](double x) { DrawRotLine(image, x, cy, x + m, cy, kBlack, 255, true); };
  if (!g.spread) {
    DrawCornerMark(image, cx - D, cy - E, -1, -1, m, e);
    DrawCornerMark(image, cx + D, cy - E, 1, -1, m, e);
    DrawCornerMark(image, cx - D, cy + E, -1, 1, m, e);
    DrawCornerMark(image, cx + D, cy + E, 1, 1, m, e);
    topBottom(cx);
    leftMark(cx - D);
    rightMark(cx + D);
    return;
  }
  topBottom(cx);
  // Without a spine the two pages meet at the centre line, and only the single centre pair above
  // is drawn there.
  const double sp = g.spineWidth > 0 ? Cm2Pixel(g.spineWidth, dpi) * z : 0;
  if (g.spineWidth > 0) {
    topBottom(cx + sp / 2);
    topBottom(cx - sp / 2);
  }
  // The left page's centre lies half the spine and half a page left of the document centre. Only
  // the outward corners of each page get corner marks; the inner sides have just the spine marks.
  const double lc = cx - sp / 2 - Cm2Pixel(g.outerWidth * 0.5, dpi) * z;
  DrawCornerMark(image, lc - D, cy - E, -1, -1, m, e);
  DrawCornerMark(image, lc - D, cy + E, -1, 1, m, e);
  topBottom(lc);
  leftMark(lc - D);
  const double rc = lc + Cm2Pixel(g.outerWidth + g.spineWidth, dpi) * z;
  DrawCornerMark(image, rc + D, cy - E, 1, -1, m, e);
  DrawCornerMark(image, rc + D, cy + E, 1, 1, m, e);
  topBottom(rc);
  rightMark(rc + D);
}

// ---- Rulers ------------------------------------------------------------------------------

void CMangaViewAux::PaintRuler(CImageViewWin32& ruler, bool vertical, double origin, double pc, int n, bool mirror,
                               TBpp32 ink, TBpp32 marker, int pointer) {
  const int length = vertical ? ruler.Height() : ruler.Width();
  // (along, across) to image coordinates.
  auto line = [&](double a0, double c0, double a1, double c1, uint8_t opacity) {
    if (vertical)
      DrawLine<CImage32>(&ruler, c0, a0, c1, a1, ink, opacity);
    else
      DrawLine<CImage32>(&ruler, a0, c0, a1, c1, ink, opacity);
  };
  // Two adjacent lines form the ruler's base; ticks end on the second, at 19.
  line(0, 19, length, 19, 255);
  line(0, 18, length, 18, 255);
  CTextSurface32 surface(&ruler);
  CTextRender text;
  text.SetCharSize(12);
  text.SetColor(ink);
  // Along the horizontal ruler a label takes its width, along the vertical
  // one (where it is written across) its height.
  auto extent = [&](int centimetres) {
    // Measured by the same function that draws, so a vertical label stacked one digit under
    // another reports its full height and RulerMarks leaves room for it.
    const NRECT out = DrawRulerLabel(text, &surface, centimetres, vertical, 1, 0, false);
    return vertical ? out.h : out.w;
  };
  std::vector<TRulerTick> ticks;
  std::vector<TRulerLabel> labels;
  RulerMarks(origin, pc, n, mirror, length, extent, ticks, labels);
  for (const auto& t : ticks) {
    line(t.pos, t.y0, t.pos, 19, 255);
    if (t.doubled) line(t.pos + 1, t.y0, t.pos + 1, 19, 255);
  }
  for (const auto& l : labels) {
    // Text starts 2 pixels after its tick, the same offset RulerMarks assumes when it tests
    // whether a label fits on the ruler.
    if (vertical)
      DrawRulerLabel(text, &surface, l.centimetres, true, 1, l.pos + 2, true);
    else
      DrawRulerLabel(text, &surface, l.centimetres, false, l.pos + 2, 1, true);
  }
  // The pointer marker comes last and half transparent, so the ticks and digits under it remain
  // readable.
  if (vertical)
    DrawLine<CImage32>(&ruler, 0, pointer, kRulerSize, pointer, marker, 128);
  else
    DrawLine<CImage32>(&ruler, pointer, 0, pointer, kRulerSize, marker, 128);
}

void CMangaViewAux::UpdateRuler() {
  const bool mirrored = view->info->UseMirror();
  const TBpp32 hBack = mirrored ? kBlack : kWhite;
  const TBpp32 hInk = mirrored ? kWhite : kBlack;
  const TBpp32 hMarker = mirrored ? kWhite : kRed;
  // Both backgrounds are filled before the early return, so blanked rulers, or those of a view
  // without an engine, lose their old marks.
  rulerH->Fill(hBack);
  rulerV->Fill(kWhite);
  if (rulersBlank != 0 || view->engine == nullptr) return;

  const int dpi = view->engine->Dpi();
  double ox = 0, oy = 0;
  FullImageToClient(*view->info, 0, 0, ox, oy);
  const double pc = Cm2Pixel(1.0, dpi) * view->info->zoom;
  const bool rm = view->info->UseRM();
  auto millimetres = [&](int pixels) {
    // Multiplying by ten before the conversion gives whole millimetres, the unit RulerMarks counts
    // in; a fraction is dropped. When UseRM holds, the ruler runs half as far again: 100 becomes
    // 150.
    int n = int(Pixel2Cm(double(pixels) * 10, dpi));
    return rm ? int(n * 1.5) : n;
  };
  PaintRuler(*rulerH, false, ox, pc, millimetres(view->engine->Width()), mirrored, hInk, hMarker,
             view->event->mouseX);
  // The vertical ruler is never mirrored and keeps its colours, since only the horizontal one is
  // handed the mirror flag.
  PaintRuler(*rulerV, true, oy, pc, millimetres(view->engine->Height()), false, kBlack, kRed, view->event->mouseY);
}

}  // namespace neet
