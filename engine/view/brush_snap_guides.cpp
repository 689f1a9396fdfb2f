/*
 * Paints the brush snap rulers over a redraw. DrawBrushSnap works in render space through Render,
 * so the view's cz and tmpOrgX/Y must already belong to the image passed in; DrawBrushSnapCurve
 * works in client pixels through Client and needs the client image. Both read the document's
 * CMangaAlign, and both can also change it: the vanishing ruler stores its crossing point or
 * starts over, and the curve ruler stores its laid-out stroke and box rectangles. The free
 * functions at file level hold the size and placement rules the two painters use.
 */
#include "engine/view/brush_snap_guides.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/arith.h"
#include "engine/base/geometry.h"
#include "engine/base/vector2.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/draw/catmull_rom.h"
#include "engine/draw/circle_plain.h"
#include "engine/draw/line.h"
#include "engine/image/span_fill.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/view_mapping.h"

namespace neet {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr TBpp32 kRed = Bpp32(0xffff0000u);
constexpr TBpp32 kWhite = Bpp32(0xffffffffu);
// Points of the shown curve at the most: far more than a curve placed on
// any canvas needs, few enough that a damaged document's curve of far-flung
// points is laid out at each redraw without delay.
constexpr size_t kCurveSamples = size_t(1) << 18;

void GuideLine(CImage32* image, double x0, double y0, double x1, double y1, uint8_t opacity) {
  DrawLinePair(image, x0, y0, x1, y1, kRed, kWhite, opacity);
}

// A guide line cut to the band being redrawn first.
void ClippedGuideLine(CImage32* image, const NRECT& clip, double x0, double y0, double x1, double y1,
                      uint8_t opacity) {
  bool swapped = false, xMajor = false;
  if (!ClipLine(x0, y0, x1, y1, &clip, &swapped, &xMajor)) return;
  GuideLine(image, x0, y0, x1, y1, opacity);
}

// The arm is in pixels of the target image, so the cross does not grow with the render scale.
void GuideCross(CImage32* image, double x, double y, double arm, uint8_t opacity) {
  GuideLine(image, x - arm, y, x + arm, y, opacity);
  GuideLine(image, x, y - arm, x, y + arm, opacity);
}

// Render position of an image point in the image of the redraw.
CVector2<double> Render(const CMangaView& view, double x, double y) {
  // Scale and shift only: with cz 0.5 and tmpOrgX 20, image x 100 lands at 70. Rotation and
  // mirroring are left to the later blit into the view.
  return {x * view.cz + view.tmpOrgX, y * view.cz + view.tmpOrgY};
}

// Unlike Render, this is the full mapping with rotation and mirror, so the result can be drawn
// straight onto the client image.
CVector2<double> Client(const CMangaView& view, double x, double y) {
  CVector2<double> c;
  FullImageToClient(*view.info, x, y, c.x, c.y);
  return c;
}

// A whole pixel of a position that may lie far off the image: a ruler's
// points come from documents and drags. Beyond this the image is long out
// of reach, and a box round such points still has a width an int holds.
int Pixel(double v) {
  // 2^28 on either side: two clamped positions differ by at most 2^29, so adding the box margins
  // still stays well within an int.
  constexpr double kFar = 1 << 28;
  return TruncToInt32(std::clamp(v, -kFar, kFar));
}

// A white square of side s + 2 with a red square of side s on it, blended.
void MarkSquare(CImage32* image, double x, double y, int s, uint8_t opacity) {
  const int ix = Pixel(x);
  const int iy = Pixel(y);
  // For s = 5 the white covers ix - 3 to ix + 3 and the red ix - 2 to ix + 2. An even side cannot
  // be centred: s = 4 puts the red on ix - 2 to ix + 1.
  image->Fill(ix - s / 2 - 1, iy - s / 2 - 1, s + 2, s + 2, kWhite, opacity);
  image->Fill(ix - s / 2, iy - s / 2, s, s, kRed, opacity);
}

}  // namespace

int CircleGuideStep(int sum) { return sum < 1000 ? 30 : 100; }

void CircleGuideTicks(double r, int* n, double* h) {
  const double circumference = kTwoPi * r;
  // A radius of 50 has a circumference of about 314 and gets 31 ticks. Radius 0 gets the minimum
  // of 4, which the centre mark in DrawBrushSnap relies on.
  if (circumference < 768) {
    *n = std::max(4, int(circumference / 10));
    *h = 4;
  } else {
    *n = 48;
    *h = 7;
  }
}

void WidenCurveBox(int* x, int* w) {
  if (*w >= 150) return;
  // An odd difference puts the spare pixel on the right: width 101 gives left = 24, and the right
  // side grows by 25.
  const int left = (150 - *w) / 2;
  *x -= left;
  *w = 150;
}

NRECT CurveTitleBar(int x, int y, int w, const NRECT& visible) {
  constexpr int kBar = 24;
  // With visible (20, 20, 600, 400) and a box at x 500, y 10, width 300, the bar keeps its width,
  // moves left to 320 so that it ends at 620, and drops from -14 to 20.
  const int width = std::max(0, std::min(w, visible.w));
  // The far edges first: a view smaller than the bar keeps it at its top
  // left, where the close button is.
  const int left = std::max(visible.x, std::min(x, visible.x + visible.w - width));
  const int top = std::max(visible.y, std::min(y - kBar, visible.y + visible.h - kBar));
  return NRECT(left, top, width, kBar);
}

void CMangaViewAux::DrawBrushSnap(CImage32* image, const NRECT& clip, bool skip) {
  CMangaEngine* doc = view->engine;
  if (skip || image == nullptr || doc == nullptr || doc->Align() == nullptr || !MangaTool().BrushSnappable()) return;
  CMangaAlign& align = *doc->Align();
  const CMangaView& v = *view;
  const double zoom = v.info->zoom;
  const int W = doc->Width();
  const int H = doc->Height();

  // A value of -1 in either coordinate counts as no mark. The mark is drawn before the switch, so
  // it appears whichever ruler is chosen.
  if (v.markFlag && align.mark[0].x != -1 && align.mark[0].y != -1) {
    const auto m = Render(v, align.mark[0].x, align.mark[0].y);
    GuideCross(image, m.x, m.y, 30, 128);
    MarkSquare(image, m.x, m.y, 5, 128);
  }

  // The curve ruler has no case here; DrawBrushSnapCurve draws it in client space.
  switch (align.Brush()) {
    case alignBrushParallel: {
      double ix = 0, iy = 0;
      // The lines are laid out from the image point at the view's centre rather than from a point
      // of the ruler, so they follow the view when it scrolls.
      GetViewCenter(*v.info, ix, iy);
      const auto g = Render(v, ix, iy);
      // This is the reach to each side of the centre. A 1000 by 1000 document at zoom 0.5 gives
      // 2000 pixels, well beyond its diagonal of about 707.
      const double length = int(zoom * 2 * (W + H));
      const double dx = length * std::cos(align.angle);
      const double dy = length * std::sin(align.angle);
      const uint8_t opacity = align.editing ? 196 : 64;
      // Mostly horizontal lines are stacked downwards and the others sideways, since copies
      // shifted along their own direction would fall on each other. For a view 800 high, n is 16
      // and the offsets run from -800 to 750, past both edges, which slanted lines need away from
      // the centre. The 50 pixels are measured along the axis, so at 45 degrees the lines are only
      // about 35 apart.
      const bool across = std::fabs(dx) > std::fabs(dy);
      const int n = (across ? v.ViewImageHeight() : v.ViewImageWidth()) / 50;
      for (int k = -n; k < n; ++k) {
        const double sx = across ? 0 : 50.0 * k;
        const double sy = across ? 50.0 * k : 0;
        GuideLine(image, g.x + dx + sx, g.y + dy + sy, g.x - dx + sx, g.y - dy + sy, opacity);
      }
      if (align.editing) {
        const auto p = Render(v, align.parallelPoint.x, align.parallelPoint.y);
        image->Fill(Pixel(p.x) - 3, Pixel(p.y) - 3, 6, 6, kRed, opacity);
      }
      break;
    }
    case alignBrushCrisscross: {
      // The grid keeps to multiples of 100 of the full render image, of
      // which this image is the part at (tmpOfsX, tmpOfsY).
      const int fx = -(v.tmpOfsX % 100);
      // The remainder keeps the sign of the offset: 250 gives -50 and -30 gives 30. Starting one
      // cell early, at -100, covers both cases; for 250 the first lines lie at -150, -50 and 50,
      // which are 100, 200 and 300 in the full render image.
      const int fy = -(v.tmpOfsY % 100);
      const int iw = image->Width();
      const int ih = image->Height();
      for (int k = 0; k <= ih / 100 + 2; ++k) {
        const double y = -100 + 100 * k + fy;
        ClippedGuideLine(image, clip, fx, y, iw + 100 + fx, y, 64);
      }
      for (int k = 0; k <= iw / 100 + 2; ++k) {
        const double x = -100 + 100 * k + fx;
        ClippedGuideLine(image, clip, x, fy, x, ih + 100 + fy, 64);
      }
      break;
    }
    case alignBrushVanish: {
      // The count of points placed so far selects the picture. At 0 or 2 the next click starts a
      // line, so only a cross marks the pointer; at 1 or 3 a line runs from the last point,
      // vanish[c - 1], to the pointer; from 2 on the finished first line is shown as well.
      const int c = align.vanishCount;
      if (c <= 3) {
        const auto q = Render(v, align.pointer.x, align.pointer.y);
        if (align.editing && (c == 0 || c == 2)) GuideCross(image, q.x, q.y, 30, 196);
        if (c == 1 || c == 3) {
          const auto p = Render(v, align.vanish[c - 1].x, align.vanish[c - 1].y);
          GuideLine(image, q.x, q.y, p.x, p.y, 196);
        }
        if (c > 1) {
          const auto p0 = Render(v, align.vanish[0].x, align.vanish[0].y);
          const auto p1 = Render(v, align.vanish[1].x, align.vanish[1].y);
          GuideLine(image, p0.x, p0.y, p1.x, p1.y, 196);
        }
      } else if (c == 4) {
        const CLine a(&align.vanish[0], &align.vanish[1]);
        const CLine b(&align.vanish[2], &align.vanish[3]);
        CVector2<double> cross;
        // Two parallel lines meet nowhere, and lines all but parallel meet
        // beyond any position the ruler can hold: the ruler starts over.
        constexpr double kFarthest = 2147483647.0;
        // The range test is written as a negated "less than" so that a NaN coordinate also fails
        // it. Passing it is what makes the int conversions below well defined.
        if (!a.GetCrossPoint(&b, &cross) || !(std::fabs(cross.x) < kFarthest && std::fabs(cross.y) < kFarthest)) {
          align.InitVanish();
          return;
        }
        // Drawing updates the ruler here. The stored point is cut to whole pixels, while the rays
        // below use the exact crossing.
        align.vanishCross = IPOINT{int(cross.x), int(cross.y)};
        // Both vectors are taken from the crossing point: d1 to the middle of the first line's two
        // points, mean to the average of both lines' middles.
        const auto d1 = ((align.vanish[0] - cross) + (align.vanish[1] - cross)) * 0.5;
        const auto mean = ((((align.vanish[2] - cross) + (align.vanish[3] - cross)) * 0.5) + d1) * 0.5;
        const double t1 = Atan3(d1.y, d1.x);
        const double tb = Atan3(mean.y, mean.x);
        const auto from = Render(v, cross.x, cross.y);
        // Each step turns by half the angle between the middle direction and the first line. If
        // that angle is 20 degrees, the rays lie at 0, 10, 20, 30 and 40 degrees to either side; i
        // = 2 falls on the first line and i = -2 on its mirror image, hence their stronger
        // opacity. Rays end at ten times the mean vector's length.
        for (int i = -4; i <= 4; ++i) {
          const double angle = i * (t1 - tb) * 0.5;
          const double rx = mean.x * std::cos(angle) - mean.y * std::sin(angle);
          const double ry = mean.x * std::sin(angle) + mean.y * std::cos(angle);
          const auto to = Render(v, cross.x + 10 * rx, cross.y + 10 * ry);
          GuideLine(image, from.x, from.y, to.x, to.y, i == -2 || i == 2 ? 128 : 64);
        }
      }
      break;
    }
    case alignBrushRadial: {
      const auto c = Render(v, align.centerX, align.centerY);
      const double r = int(zoom * 2 * (W + H));
      const uint8_t opacity = align.editing ? 196 : 96;
      for (int k = 0; k < 32; ++k) {
        const double a = k * (1.0 / 32) * kTwoPi;
        // The rays are 11.25 degrees apart and would run together at the centre, so they start 25
        // pixels out, where neighbours are about 5 pixels apart.
        GuideLine(image, c.x + 25 * std::cos(a), c.y + 25 * std::sin(a), c.x + r * std::cos(a), c.y + r * std::sin(a),
                  opacity);
      }
      GuideCross(image, c.x, c.y, 5, opacity);
      break;
    }
    case alignBrushCircle: {
      const int step = CircleGuideStep(W + H);
      // A document of 400 by 400 has step 30 and m = 53, so the outermost radius is 52 * 30 = 1560
      // image pixels. A sum below 15 gives no circle at all.
      const int m = 2 * (W + H) / step;
      if (m < 1) return;
      const auto c = Render(v, align.centerX, align.centerY);
      const uint8_t opacity = align.editing ? 196 : 128;
      for (int i = 0; i < m; ++i) {
        const double r = i * step * zoom;
        int n = 0;
        double h = 0;
        CircleGuideTicks(r, &n, &h);
        for (int j = 0; j < n; ++j) {
          // At radius 0 the four ticks are two lines drawn twice. Keeping j = 0, the upright, and
          // j = 1, the level one, makes a plain cross without blending any line a second time.
          if (i == 0 && j != 0 && j != n / 4) continue;
          const double t = kTwoPi * j / n;
          const double cs = std::cos(t), sn = std::sin(t);
          // The offset (-sn, cs) * h is at right angles to the radius, so each tick lies along the
          // circle.
          ClippedGuideLine(image, clip, c.x + r * cs - h * sn, c.y + r * sn + h * cs, c.x + r * cs + h * sn,
                           c.y + r * sn - h * cs, opacity);
        }
      }
      break;
    }
    default:
      break;
  }
}

// Drops a point that maps to exactly the same position as the one kept before it. The result can
// therefore be shorter than align.curve.
std::vector<CVector2<double>> CurveClientPoints(const CMangaView& view, const CMangaAlign& align) {
  std::vector<CVector2<double>> points;
  CVector2<double> previous(-1, -1);
  for (const auto& p : align.curve) {
    const auto c = Client(view, p.x, p.y);
    if (c.x == previous.x && c.y == previous.y) continue;
    points.push_back(c);
    previous = c;
  }
  return points;
}

// Lays the curve out without drawing. The stroke is in client pixels and so belongs to one view,
// which is recorded with it; clearing first means a curve of fewer than two points leaves no old
// stroke behind.
void ShowSnapCurve(const CMangaView& view, CMangaAlign& align) {
  align.curveShown.clear();
  align.curveShownView = &view;
  if (align.curve.size() >= 2) CCatmullRom::CreateStroke(CurveClientPoints(view, align), align.curveShown, kCurveSamples);
}

void CMangaViewAux::DrawBrushSnapCurve(CImage32* image, const NRECT& clip, bool skip) {
  CMangaEngine* doc = view->engine;
  if (skip || image == nullptr || doc == nullptr || doc->Align() == nullptr) return;
  CMangaAlign& align = *doc->Align();
  if (align.Brush() != alignBrushCurve) return;
  const CMangaView& v = *view;
  const bool edit = align.editing;
  const bool curve = align.curve.size() >= 2;
  const auto q = Client(v, align.pointer.x, align.pointer.y);
  if (edit && align.curve.size() <= 1) GuideCross(image, q.x, q.y, 30, 196);

  std::vector<CVector2<double>> points = CurveClientPoints(v, align);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool bounded = false;
  auto bound = [&](const CVector2<double>& p) {
    // The first point sets all four sides; starting from the zeros would stretch the box to the
    // client origin.
    if (!bounded) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      bounded = true;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const auto& c : points) bound(c);
  // While editing, the pointer acts as a provisional last point unless Ctrl is held, and so it
  // also enters the stroke stored in curveShown.
  if (edit && !doc->IsCtrlKeyDown()) points.push_back(q);
  for (const auto& p : points) MarkSquare(image, p.x, p.y, 4, 196);

  align.curveShown.clear();
  align.curveShownView = view;
  if (curve) {
    std::vector<CVector2<double>> stroke;
    CCatmullRom::CreateStroke(points, stroke, kCurveSamples);
    const uint8_t opacity = edit ? 196 : 128;
    for (size_t i = 0; i + 1 < stroke.size(); ++i) {
      // The stroke is bounded too, as a spline can bulge beyond the points it passes through.
      bound(stroke[i]);
      bound(stroke[i + 1]);
      ClippedGuideLine(image, clip, stroke[i].x, stroke[i].y, stroke[i + 1].x, stroke[i + 1].y, opacity);
    }
    align.curveShown = std::move(stroke);
  }

  if (!edit && curve && bounded) {
    // Fifteen pixels of margin on each side, counting both end pixels: a curve from 100 to 180
    // gives x = 85 and w = 111, which widening turns into x = 66 and w = 150.
    int x = Pixel(minX) - 15;
    int y = Pixel(minY) - 15;
    int w = Pixel(maxX) - Pixel(minX) + 1 + 30;
    const int h = Pixel(maxY) - Pixel(minY) + 1 + 30;
    WidenCurveBox(&x, &w);
    const int r = x + w - 1;
    const int b = y + h - 1;
    image->DrawXLine(x, r, y, kRed, 196);
    image->DrawXLine(x, r, b, kRed, 196);
    // The uprights leave out the rows already drawn, so no corner pixel is blended twice.
    image->DrawYLine(x, y + 1, b - 1, kRed, 196);
    image->DrawYLine(r, y + 1, b - 1, kRed, 196);
    image->DrawXLine(x + 1, r - 1, y + 1, kWhite, 196);
    image->DrawXLine(x + 1, r - 1, b - 1, kWhite, 196);
    image->DrawYLine(x + 1, y + 2, b - 2, kWhite, 196);
    image->DrawYLine(r - 1, y + 2, b - 2, kWhite, 196);

    // The rulers cover the client image's top and left strips.
    const int ruler = v.RulerOn() ? CMangaViewAux::kRulerSize : 0;
    const NRECT visible(ruler, ruler, image->Width() - ruler, image->Height() - ruler);
    const NRECT bar = CurveTitleBar(x, y, w, visible);
    align.boxTitle = bar;
    image->Fill(bar.x, bar.y, bar.w, bar.h, kRed, 196);
    const int side = CMangaAlign::kIconSide;
    for (int i = 0; i < CMangaAlign::kIcons; ++i) {
      // Icons run from the left end, except the last, which is pinned to the right end of the bar.
      const int bx = i < CMangaAlign::kIcons - 1 ? bar.x + 2 + i * (side + 2) : bar.x + bar.w - 22;
      align.boxButtons[i].Set(bx, bar.y + 2, side, side);
      image->Blt(bx, bar.y + 2, &align.icons[i]);
    }
    // In order: the middle of the right side, the middle of the bottom and the corner, all just
    // outside the box. A white disc of radius 6 over a red one of 8 leaves a ring two pixels wide.
    const NRECT handles[CMangaAlign::kHandles] = {
        {x + w, y + h / 2 - 8, 16, 16}, {x + w / 2 - 8, y + h, 16, 16}, {x + w, y + h, 16, 16}};
    CCircleInfo<TBpp32> disc;
    for (int i = 0; i < CMangaAlign::kHandles; ++i) {
      align.boxHandles[i] = handles[i];
      const double cx = handles[i].x + 8;
      const double cy = handles[i].y + 8;
      disc.color = kRed;
      FillCircleAA<CImage32, TBpp32>(image, cx, cy, 8, &disc);
      disc.color = kWhite;
      FillCircleAA<CImage32, TBpp32>(image, cx, cy, 6, &disc);
    }
  }

  const bool handleDrag = align.dragScaleX || align.dragScaleY || align.dragScaleXY;
  if (handleDrag || (align.dragMove && align.fixedCentreSet)) {
    CVector2<double> centre = align.fixedCentre;
    if (!align.fixedCentreSet) {
      // Without a fixed centre the mean of curveCentres is used, and an empty list would mean
      // dividing by zero. The centre is drawn unmapped, so it has to be in client pixels.
      if (align.curveCentres.empty()) return;
      centre = {0, 0};
      for (const auto& p : align.curveCentres) centre += p;
      centre *= 1.0 / double(align.curveCentres.size());
    }
    GuideCross(image, centre.x, centre.y, 30, 196);
  }
}

}  // namespace neet
