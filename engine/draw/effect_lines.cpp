/*
 * Draws focus lines, bursts and parallel speed lines into tiled images. A Rasterlize with a target
 * stores it through SetTarget and calls the one without, which prepares area and clip in BeginRun,
 * derives the line count and loops: random numbers place each line, Clipped may reject it, and
 * DrawLine paints the rest into each target that is set. Placement and clipping work in unscaled
 * coordinates relative to originX and originY; scale is applied only to what is drawn.
 */
#include "engine/draw/effect_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/geometry.h"
#include "engine/base/random_numbers.h"
#include "engine/draw/line_draw.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/draw/shape.h"

namespace neet {

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// The line count of a run, or 0 when it is not a positive finite number
// that fits the loop counter.
double LineCount(double size, double width, double density) {
  // A width of 0 gives infinity or NaN, and both fail the test below. The fraction is kept: 10 / 4
  // × 1 is 2.5, so the callers space by 2.5 and loop three times.
  const double n = size / width * density;
  return (n > 0 && n < double(INT_MAX)) ? n : 0;
}

}  // namespace

// ---- Shared steps -------------------------------------------------------------------

void CFilterLineBase::FarLength(double x1, double y1, double x2, double y2, double* max) {
  const double d = Distance(x2 - x1, y2 - y1);
  if (max && d > *max) *max = d;
}

void CFilterLineBase::SetTarget(CImageTile32* target, TBpp32 colour) {
  target32 = target;
  colour32 = colour;
}

void CFilterLineBase::SetTarget(CImageTile8* target, TBpp8 value) {
  target8 = target;
  value8 = value;
}

void CFilterLineBase::SetTarget(CImageTile1* target, TBpp1 value) {
  target1 = target;
  value1 = value;
}

void CFilterLineBase::BeginRun(NRECT* area) {
  // With a selection the caller's rectangle is overwritten by the mask's allocated one, so the
  // sizes a run derives follow the selection.
  if (selectionMask) *area = selectionMask->AllocatedRectDetail();
  if (!clipRect.IsNull()) {
    clipRect.x -= originX;
    clipRect.y -= originY;
  }
}

// Distance from the centre to the farthest corner, so a circle of this radius covers the area even
// when the centre lies outside it.
double CFilterLineBase::CornerRadius(const NRECT& area, double cx, double cy) {
  double r = 0;
  FarLength(cx, cy, area.x, area.y, &r);
  FarLength(cx, cy, area.x + area.w, area.y, &r);
  FarLength(cx, cy, area.x, area.y + area.h, &r);
  FarLength(cx, cy, area.x + area.w, area.y + area.h, &r);
  return r;
}

int CFilterLineBase::WidthMargin(double width) {
  // Anti-aliasing and over-sampling reach one pixel further.
  return std::isfinite(width) ? int(std::min(std::ceil(std::fabs(width)), 1e6)) + 2 : 0;
}

// Frand is called even with no jitter, so changing widthJitter leaves the other random numbers of
// a run as they were. Frand 0.5 with jitter 0.2 gives 1.3 times lineWidth.
double CFilterLineBase::NextWidth() const { return lineWidth * (1 + Frand() * 3 * widthJitter); }

bool CFilterLineBase::Clipped(double x1, double y1, double x2, double y2, int margin) const {
  if (clipRect.IsNull()) return false;
  const double left = clipRect.x - margin, top = clipRect.y - margin;
  const double right = clipRect.x + clipRect.w + margin, bottom = clipRect.y + clipRect.h + margin;
  // Rejects only a line with both ends beyond the same side. One that passes a corner outside is
  // kept, which costs time but loses nothing.
  return (x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
         (y1 > bottom && y2 > bottom);
}

void CFilterLineBase::DrawLine(const CShape& shape, double x1, double y1, double x2, double y2) {
  if (fastPreview) {
    // The preview joins the two end points and ignores the shape, so width and taper do not show.
    if (target32) DrawLineAA(target32, int(x1), int(y1), 255, int(x2), int(y2), 255, colour32);
    if (target8) DrawLineAA(target8, int(x1), int(y1), 255, int(x2), int(y2), 255, value8);
    // Qualified because the member of the same name hides the free function.
    if (target1) neet::DrawLine(target1, x1, y1, x2, y2, value1, 255);
    return;
  }
  CPolygonInfo info;
  info.antiAlias = aaDraw;
  info.overSample = aaDraw;
  if (target32) FillPolygon_(target32, shape.points, colour32, 255, &info);
  if (target8) FillPolygon_(target8, shape.points, value8, 255, &info);
  if (target1) FillPolygon_(target1, shape.points, value1, 255, &info);
}

double CFilterLineBase::Wave(double theta) const {
  // Raised by the amplitude so that it runs from 0 to twice the amplitude and, for a positive one,
  // moves line ends only toward the centre.
  return waveAmplitude * std::sin(waveCount * (theta - kTwoPi * wavePhase)) + waveAmplitude;
}

// ---- Focus lines --------------------------------------------------------------------

void CFilterLine::Rasterlize(NRECT* area, double scale, double cx, double cy) {
  if (!area) return;
  BeginRun(area);
  // Taken before the centre moves by the origin, as area is still in the caller's coordinates.
  const double radius = CornerRadius(*area, cx, cy);
  cx -= originX;
  cy -= originY;
  const double fx = aspect < 0 ? 1 + 0.5 * aspect : 1;
  const double fy = aspect > 0 ? 1 - 0.5 * aspect : 1;
  // Partly makes up for the squeeze: at aspect −0.5 fx is 0.75 and outer 1.25 × radius, so the
  // lines start at about 0.94 × radius in x and 1.25 × radius in y.
  const double outer = radius * (1 + 0.5 * std::fabs(aspect));
  const double n = LineCount(kTwoPi * radius, lineWidth, lineDensity);
  if (n == 0) return;
  const double step = kTwoPi / n;
  CShape shape;
  for (int i = 0; i < n; ++i) {
    const double theta = i * step + Frand() * step * spacingJitter;
    // Where the tip lies between centre (0) and outer end (1): lineLength 0.6 gives 0.4, and
    // jitter that takes a quarter off the length gives 0.55.
    double inner = std::min(1.0, 1 - (1 - Frand() * lengthJitter) * lineLength);
    if (waveCount != 0) inner -= Wave(theta);
    const double r = std::clamp(inner, 0.0, 1.0) * outer;
    const double c = std::cos(theta), s = std::sin(theta);
    const double ox = cx + outer * c * fx, oy = cy + outer * s * fy;
    const double ix = cx + r * c * fx, iy = cy + r * s * fy;
    // Taken before the clip test, so that a clipped line uses up as many random numbers as a drawn
    // one and the clip does not alter the lines after it.
    const double w = NextWidth();
    // The margin covers the line's own width, so a line that reaches into
    // the clip with its side is drawn as it would be unclipped.
    if (!Clipped(ox, oy, ix, iy, WidthMargin(w))) {
      shape.NLineTri(ox * scale, oy * scale, ix * scale, iy * scale, w * scale);
      DrawLine(shape, ox * scale, oy * scale, ix * scale, iy * scale);
    }
    CallbackStep(progress, i, int(n));
  }
}

void CFilterLine::Rasterlize(CImageTile32* target, NRECT* area, double scale, double cx, double cy, TBpp32 colour) {
  SetTarget(target, colour);
  Rasterlize(area, scale, cx, cy);
}

void CFilterLine::Rasterlize(CImageTile8* target, NRECT* area, double scale, double cx, double cy, TBpp8 value) {
  SetTarget(target, value);
  Rasterlize(area, scale, cx, cy);
}

void CFilterLine::Rasterlize(CImageTile1* target, NRECT* area, double scale, double cx, double cy, TBpp1 value) {
  SetTarget(target, value);
  Rasterlize(area, scale, cx, cy);
}

// ---- Bursts -------------------------------------------------------------------------

void CFilterUni::Rasterlize(NRECT* area, double scale, double cx, double cy) {
  if (!area) return;
  BeginRun(area);
  const int hx = area->w / 2, hy = area->h / 2;
  cx -= originX;
  cy -= originY;
  // Half the diagonal serves as the radius: a 300 × 400 area gives 250, a circumference of 1570.8
  // and, at width 5 and density 1, about 314.2 spacings.
  const double n = LineCount(kTwoPi * std::sqrt(double(hx) * hx + double(hy) * hy), lineWidth, lineDensity);
  if (n == 0) return;
  const double step = kTwoPi / n;
  CShape shape;
  for (int i = 0; i < n; ++i) {
    const double f1 = Frand(), f2 = Frand(), f3 = Frand();
    const double theta = i * step + f1 * step * spacingJitter;
    const double length = (1 - f2 * lengthJitter) * lineLength;
    // Shifting by half of the lost length keeps a shortened line centred: with length 0.6 halved
    // to 0.3 the shift is 0.15, and the ends move from 1 and 0.4 to 0.85 and 0.55.
    const double shift = 0.5 * f2 * lengthJitter * lineLength + f3 * positionJitter;
    double outerF = 1 - shift, innerF = 1 - length - shift;
    if (waveCount != 0) {
      const double wave = Wave(theta);
      outerF -= wave;
      innerF -= wave;
    }
    outerF = std::clamp(outerF, 0.0, 1.0);
    innerF = std::clamp(innerF, 0.0, 1.0);
    const double c = std::cos(theta), s = std::sin(theta);
    const double ox = cx + hx * outerF * c, oy = cy + hy * outerF * s;
    const double ix = cx + hx * innerF * c, iy = cy + hy * innerF * s;
    const double w = NextWidth();
    // The margin covers the line's own width, so a line that reaches into
    // the clip with its side is drawn as it would be unclipped.
    if (!Clipped(ox, oy, ix, iy, WidthMargin(w))) {
      const double x1 = ox * scale, y1 = oy * scale, x2 = ix * scale, y2 = iy * scale, sw = w * scale;
      // The end to be tapered goes second to NLineTri, hence the swapped points for outerTaper.
      if (outerTaper && innerTaper)
        shape.NLineDia(x1, y1, x2, y2, sw, taperCentre);
      else if (outerTaper)
        shape.NLineTri(x2, y2, x1, y1, sw);
      else if (innerTaper)
        shape.NLineTri(x1, y1, x2, y2, sw);
      else
        shape.NLine(x1, y1, sw, x2, y2, sw);
      DrawLine(shape, x1, y1, x2, y2);
    }
    CallbackStep(progress, i, int(n));
  }
}

void CFilterUni::Rasterlize(CImageTile32* target, NRECT* area, double scale, double cx, double cy, TBpp32 colour) {
  SetTarget(target, colour);
  Rasterlize(area, scale, cx, cy);
}

void CFilterUni::Rasterlize(CImageTile8* target, NRECT* area, double scale, double cx, double cy, TBpp8 value) {
  SetTarget(target, value);
  Rasterlize(area, scale, cx, cy);
}

void CFilterUni::Rasterlize(CImageTile1* target, NRECT* area, double scale, double cx, double cy, TBpp1 value) {
  SetTarget(target, value);
  Rasterlize(area, scale, cx, cy);
}

// ---- Speed lines --------------------------------------------------------------------

void CFilterRyusen::Rasterlize(NRECT* area, double scale) {
  if (!area) return;
  BeginRun(area);
  double cx = area->x + area->w / 2, cy = area->y + area->h / 2;
  const double radius = CornerRadius(*area, cx, cy);
  cx -= originX;
  cy -= originY;
  const double diameter = 2 * radius;
  const double n = LineCount(diameter, lineWidth, lineDensity);
  if (n == 0) return;
  const double spacing = diameter / n;
  const int margin = int(2 * spacing);
  const double ux = std::cos(flowAngle), uy = std::sin(flowAngle);  // along the flow
  const double vx = -uy, vy = ux;                                    // across it
  CShape shape;
  for (int i = 0; i < n; ++i) {
    const double f1 = Frand(), f2 = Frand();
    const double length = (1 - f1 * lengthJitter) * lineLength * diameter;
    const double o = i * spacing - radius + 2 * f2 * spacingJitter * spacing;
    const double sx = cx - radius * ux + o * vx, sy = cy - radius * uy + o * vy;
    // The start stays at −radius along the flow and length jitter moves just this far end;
    // lineLength 1 without jitter spans the whole diameter.
    const double ex = cx + (length - radius) * ux + o * vx, ey = cy + (length - radius) * uy + o * vy;
    const double w = NextWidth();
    if (!Clipped(sx, sy, ex, ey, std::max(margin, WidthMargin(w)))) {
      if (taper)
        shape.NLineTri(sx * scale, sy * scale, ex * scale, ey * scale, w * scale);
      else
        shape.NLine(sx * scale, sy * scale, w * scale, ex * scale, ey * scale, w * scale);
      DrawLine(shape, sx * scale, sy * scale, ex * scale, ey * scale);
    }
    CallbackStep(progress, i, int(n));
  }
}

void CFilterRyusen::Rasterlize(CImageTile32* target, NRECT* area, double scale, TBpp32 colour) {
  SetTarget(target, colour);
  Rasterlize(area, scale);
}

void CFilterRyusen::Rasterlize(CImageTile8* target, NRECT* area, double scale, TBpp8 value) {
  SetTarget(target, value);
  Rasterlize(area, scale);
}

void CFilterRyusen::Rasterlize(CImageTile1* target, NRECT* area, double scale, TBpp1 value) {
  SetTarget(target, value);
  Rasterlize(area, scale);
}

}  // namespace neet
