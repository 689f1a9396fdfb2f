// The dab loop of the brush engine: which part of the stroke an update draws,
// where its dabs fall, their radius, opacity and sample grid, and the
// compositing that follows.
//
// Spacing: the loop advances k × f / 100 pixels along the stroke per pass
// (pos counts segments, hence the division by the segment length), k the dab
// radius (at least 0.2) and f 20 for radii below 15 pixels (2 for water
// colour and airbrush), else 2; the circular kinds then skip a pass closer
// to the previous drawn dab than their threshold times the radius.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/random_numbers.h"
#include "engine/base/stopwatch.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/water_color.h"
#include "engine/draw/sample_count.h"
#include "platform/os/random.h"

namespace neet {

namespace {

// Benchmark slots of MangaBench().
constexpr int kBenchDabLoop = 11;
constexpr int kBenchComposite = 12;

// Sample grids of the dab coverage: fine across the motion, coarse along it.
constexpr double kLargeDabDiameter = 250.0;
constexpr int kSubDivSmall = 25;
constexpr int kStepSmall = 5;
constexpr int kSubDivLarge = 16;
constexpr int kStepLarge = 4;
constexpr int kSubDivStill = 11;

constexpr double kMinRadius = 0.1;
constexpr double kMinRadiusAliased = 0.5;
constexpr double kExtendFactor = 1.4;
constexpr double kMinSegmentLength = 0.1;
// Far beyond any layer. The dabs of a longer segment (absurd or non-finite
// coordinates) would take practically forever to place, and at such lengths
// the steps stop advancing pos at all: the segment is skipped. A dab centre
// farther out (a curve thrown off by an absurd neighbour point) reaches no
// layer and would overflow the integer rectangles: the dab is skipped.
constexpr double kMaxSegmentLength = 1e6;
constexpr double kMaxDabPosition = 1e7;

// The colour-refill slot of each water-colour kind.
int RefillSlot(TBrushType kind) {
  switch (kind) {
    case brushWC: return 1;
    case brushScatterWC: return 7;
    case brushBitmapWC: return 5;
    default: return -1;
  }
}

int Trunc(double v) { return TruncToInt32(v); }

}  // namespace

bool CMangaBrush::Update(CBrushStroke* stroke, NRECT* rect, CMangaBrushUpdateInfo* info, bool smooth) {
  if (rect) rect->SetNull();
  if (!stroke) return false;
  const int n = stroke->Count();
  // The segment that ends three points (Bezier) or two points (straight)
  // before the newest: its end point now has both neighbours for smoothing.
  const int behind = stroke->bezier ? 4 : 3;
  const int from = n - behind;
  if (from >= 0 && smooth && stroke->smooth) stroke->SetAverage3(n - behind + 1);
  if ((type == brushProgram || type == brushBitmap || type == brushBitmapWC) && from < 0) {
    firstDab = true;
    return false;
  }
  return Update(stroke, rect, info, from, from + 1);
}

bool CMangaBrush::UpdateShape(CBrushStroke* stroke, NRECT* rect, CMangaBrushUpdateInfo* info, int from, int to) {
  shapeMode = true;
  const bool drawn = Update(stroke, rect, info, from, to);
  shapeMode = false;
  return drawn;
}

void CMangaBrush::UpdateInit(CBrushStroke* stroke, CMangaBrushUpdateInfo* info) {
  if (!stroke || !info || stroke->Count() == 0) return;
  CBrushInfo* brush = stroke->Info();
  const TStrokePoint first = stroke->GetClampPos(0);
  if (brush && brush->UseWC()) {
    const double d = brush->Size(info->size, 1.0);
    const int slot = RefillSlot(type);
    const double amount = slot < 0 ? 1.0 : 1.0 - brush->prop.values[slot] / 100.0;
    std::vector<CVector2<double>> points;
    SetAveragePos(points, first.x, first.y, d / 2.0);
    if (depth == 32 && layer32) {
      brush->waterColor.Initialize32(PixelGetAverage(layer32, points), info->color, amount);
    } else if (depth == 8 && layer8) {
      const TBpp8 v = PixelGetAverage(layer8, points);
      brush->waterColor.Initialize8(TBpp32{0, 0, v.v, 0}, info->color, amount);
    }
  }
  if (type == brushProgram) ++g_brushScriptCount;
  lastX = first.x;
  lastY = first.y;
}

bool CMangaBrush::Update(CBrushStroke* stroke, NRECT* rect, CMangaBrushUpdateInfo* info, int from, int to) {
  if (rect) rect->SetNull();
  if (!stroke || !rect || !info || stroke->Count() == 0) return false;
  CBrushInfo* brush = stroke->Info();
  if (!brush) return false;

  // Continuation updates draw one segment each and start where the previous
  // one ended. An earlier start is a new stroke or a redraw; so is a range of
  // several segments from the first point, which a redraw of a short stroke
  // (whose updates all lay at the first point) would otherwise continue.
  if (lastTo > from || (from <= 0 && to > from + 1)) {
    firstDab = true;
    lastRect.SetNull();
  }
  lastTo = to;
  if (firstDab) UpdateInit(stroke, info);

  CMangaBrushParam param;
  param.stroke = stroke;
  param.info = info;
  param.radiusFull = 0.5 * brush->Size(info->size, 1.0);
  param.radiusZero = 0.5 * brush->Size(info->size, 0.0);

  const bool extend = brush->ExtendType();
  const int baseOpacity = Trunc(brush->alpha * 255.0 + 0.45);
  const bool fineSpacingKind = type != brushWC && type != brushAir;

  MangaBench()->Begin(kBenchDabLoop);
  double pos = from;
  int lastIndex = from;
  bool anyDrawn = false;
  while (pos < to) {
    // The segment holding pos (floor, so that a position before the first
    // point stays on the clamped first segment instead of extrapolating).
    int i = int(std::floor(pos));
    double x, y, pressure, length;
    stroke->GetInterpolate(i, pos - i, &x, &y, &pressure, &length);
    if (shapeMode && i != lastIndex) {
      // Each outline segment restarts the spacing at its start point.
      lastIndex = i;
      pos = i;
    }
    if (!(length <= kMaxSegmentLength)) {
      pos = std::floor(pos) + 1.0;
      continue;
    }
    length = std::max(length, kMinSegmentLength);
    const double p = brush->Control(std::clamp(pressure, 0.0, 1.0));

    double r = std::max(0.5 * brush->Size(info->size, p), kMinRadius);
    if (r < kMinRadiusAliased && !info->antiAlias) r = kMinRadiusAliased;
    if (extend) r *= kExtendFactor;

    // The next pass, unless the dab is a whole segment. A step that would
    // pass over a whole segment (segments shorter than the spacing, repeated
    // points, whose length counts as 0.1) stops at the next segment's start
    // instead, as the live updates, one segment each, do.
    const double k = std::max(0.2, r);
    double f = (k < 15.0 && fineSpacingKind) ? 20.0 : 2.0;
    if (info->fineSpacing) f = 1.0;
    double next = pos + k * (f / 100.0) / length;
    if (next >= i + 2.0) next = i + 1.0;
    if (!(std::fabs(x) < kMaxDabPosition && std::fabs(y) < kMaxDabPosition)) {
      pos = next;
      continue;
    }

    int opacity = baseOpacity;
    if (brush->pressTrans) opacity = Trunc(opacity * p + 0.45);

    const double dx = std::fabs(x - lastX), dy = std::fabs(y - lastY);
    const bool large = 2.0 * r >= kLargeDabDiameter;
    param.stepX = (dx > dy) ? (large ? kStepLarge : kStepSmall) : 1;
    param.stepY = (dy > dx) ? (large ? kStepLarge : kStepSmall) : 1;
    param.subDiv = (dx == dy) ? kSubDivStill : (large ? kSubDivLarge : kSubDivSmall);

    const double travel = Distance(x - lastX, y - lastY);
    const double step = firstDab ? 1.0 : travel / r;
    param.radius = r;
    param.x = x;
    param.y = y;
    param.opacity = opacity;
    param.travel = travel;
    param.rectScale = 1.0;
    bool drawn = false;

    DrawDot(&param, i, drawn);
    DrawProgram(&param, i, step, pos, drawn);
    DrawBitmap(&param, i, step, pos, drawn);
    DrawScatter(&param, i, step, pos, drawn);
    DrawScatterWC(&param, i, step, pos, drawn);
    DrawBitmapWC(&param, i, step, pos, drawn);
    DrawPen(&param, step, drawn);
    DrawEdge(&param, step, drawn);
    DrawAir(&param, step, drawn);
    DrawWC(&param, step, drawn);
    DrawErase(&param, step, drawn);
    DrawStamp(&param, step, drawn);
    DrawPattern(&param, step, drawn);
    DrawBlur(&param, step, drawn);
    DrawFinger(&param, step, drawn);

    if (param.segmentMode) {
      const int ax = Trunc(param.x0), ay = Trunc(param.y0), bx = Trunc(param.x1), by = Trunc(param.y1);
      NRECT box(std::min(ax, bx), std::min(ay, by), std::abs(ax - bx) + 1, std::abs(ay - by) + 1);
      box.Extend(3, 3);
      param.rect.Add(box);
    } else if (info->showSize && firstDab) {
      // The size display outlines the brush at the first dab: repaint under it.
      const double e = param.rectScale * param.radiusFull + 8.0;
      const int w = Trunc(2.0 * e + 4.0);
      param.rect.Add(NRECT(Trunc(x - e - 2.0), Trunc(y - e - 2.0), w, w));
      if (param.scriptRectOn) param.scriptRect.Extend(Trunc(e), Trunc(e));
    }
    if (drawn) {
      firstDab = false;
      anyDrawn = true;
    }

    pos = param.segmentMode ? pos + 1.0 : next;
    if (drawn) {
      lastX = x;
      lastY = y;
    }
  }
  MangaBench()->End(kBenchDabLoop);

  *rect = param.rect;
  if (param.scriptRectOn) {
    *rect = param.scriptRect;
    rect->Extend(2, 2);
  }
  if (rect->IsNull()) return false;

  MangaBench()->Begin(kBenchComposite);
  switch (depth) {
    case 32: UpdateBlt32(brush, info, rect); break;
    case 8: UpdateBlt8(brush, info, rect); break;
    case 1: UpdateBlt1(brush, info, rect); break;
    default: break;
  }
  MangaBench()->End(kBenchComposite);

  stroke->dirtyRect.Add(*rect);
  lastRect = *rect;
  dirty.SetNull();
  return anyDrawn;
}

bool CMangaBrush::GetXY(CBrushStroke* stroke, int i, double pos, double& x0, double& y0, double& x1, double& y1) {
  if (!stroke) return false;
  double pressure, length;
  const double t0 = pos - std::floor(pos);
  stroke->GetInterpolate(i, t0, &x0, &y0, &pressure, &length);
  const double ahead = pos + 0.01;
  const double t1 = ahead - std::floor(ahead);
  // A small step past the end of the segment continues on the next one.
  stroke->GetInterpolate(t0 > t1 ? i + 1 : i, t1, &x1, &y1, &pressure, &length);
  return true;
}

void CMangaBrush::MwMh(int w, int h, double scale, double angle, int* outW, int* outH) {
  double bw = 0.0, bh = 0.0;
  MinRotRect(NRECT(0, 0, w, h), angle, bw, bh);
  auto even = [scale](double side) {
    const int a = TruncToInt32(std::ceil(side * scale));
    return a + (a % 2) + 2;
  };
  if (outW) *outW = even(bw);
  if (outH) *outH = even(bh);
}

void CMangaBrush::ApplyRotParam2(CBrushInfo* brush, int slotAlong, int slotAngle, int slotRandom, double& angle) {
  if (!brush) return;
  const auto& v = brush->prop.values;
  auto value = [&v](int slot) { return unsigned(slot) < v.size() ? v[slot] : 0; };
  if (value(slotAlong) == 0) angle = 0.0;
  // Angle slot 0..100: +pi .. -pi, 50 no turn.
  angle += (value(slotAngle) - 50) / -50.0 * kPi;
  int s = value(slotRandom);
  if (Rand() % 2 == 0) s = -s;
  angle += Frand() * (s / 100.0) * kPi;
}

void CMangaBrush::ApplyRotParam(CBrushInfo* brush, int slotAlong, int slotRandom, double& angle) {
  if (!brush) return;
  const auto& v = brush->prop.values;
  auto value = [&v](int slot) { return unsigned(slot) < v.size() ? v[slot] : 0; };
  if (value(slotAlong) == 0) angle = 0.0;
  if (value(slotRandom) == 1) angle = 2.0 * Frand() * kPi;
}

}  // namespace neet
