// The plain brush kinds: pen, eraser, edge pen, airbrush, dot pen and dot
// eraser. On 32-bit and 8-bit layers they paint coverage into the stroke's
// density buffers (the airbrush: colour into the colour buffer on 32-bit
// layers) and leave the layer to the compositing; on 1-bit layers the pen,
// eraser, airbrush and dot kinds set and clear the layer's bits directly.
//
// With `above` set, overlapping dabs of one stroke never raise the density
// beyond the dab opacity, so the stroke has one even opacity; without it
// (soft eraser, airbrush) dabs build up.
#include "engine/brush/dab_request.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/pen_fills.h"
#include "engine/draw/circle_threads.h"
#include "engine/draw/sample_count.h"

namespace neet {

namespace {

// Spacing thresholds: a dab closer to the previous drawn one than this many
// radii is skipped.
constexpr double kPenStep = 0.1;
constexpr double kEraseStep = 0.1;
constexpr double kSoftEraseStep = 0.15;
constexpr double kEdgeStep = 0.1;
constexpr double kAirStep = 0.15;

// The airbrush samples its edge on a fixed 5 × 5 grid.
constexpr int kAirSubDiv = 5;

// The bit a 1-bit dab writes: dark colours set, light colours and erasing clear.
TBpp1 InkBit(const CMangaBrushParam* param, bool clear) {
  return TBpp1(clear ? 0 : CBrushInfo::Color1(param->info->color));
}

}  // namespace

void CMangaBrush::DrawPen(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushPen || !BeginCircleDab(param, step, kPenStep)) return;
  CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255));
  req.above = true;
  if (FillHardDab(param, req, InkBit(param, erasing), false)) drawn = true;
}

void CMangaBrush::DrawErase(CMangaBrushParam* param, double step, bool& drawn) {
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  const bool soft = brush && brush->softEdge;
  if (type != brushErase || !BeginCircleDab(param, step, soft ? kSoftEraseStep : kEraseStep)) return;
  CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255));
  // A soft eraser builds up where its faded dabs overlap.
  req.above = !soft;
  req.fade = soft;
  if (FillHardDab(param, req, TBpp1(0), soft)) drawn = true;
}

bool CMangaBrush::FillHardDab(CMangaBrushParam* param, const CCircleInfo<TBpp8>& densityRequest, TBpp1 bit,
                              bool soft) {
  const double r = param->radius;
  bool fast = r > param->fastRadius && !param->info->dither;
  if (depth == 32 || depth == 8) {
    CImageTile8* density = depth == 32 ? density32 : density8;
    CImageTile8* mask = depth == 32 ? mask32 : mask8;
    if (!density) return false;
    if (param->info->antiAlias || soft) fast = false;
    const double x = param->x + maskOffsetX, y = param->y + maskOffsetY;
    if (fast && !mask)
      FillCircle8Fast(density, x, y, r, &densityRequest);
    else
      FillCircleAA8_Auto(density, mask, 0, 0, x, y, r, &densityRequest);
    return true;
  }
  if (depth == 1 && layer1) {
    CCircleInfo<TBpp1> req = DabRequest(param, bit);
    req.antiAlias = true;
    if (fast && !mask1)
      FillCircle1Fast(layer1, param->x, param->y, r, &req);
    else
      FillCircle1_Auto(layer1, mask1, maskOffsetX, maskOffsetY, param->x, param->y, r, &req);
    return true;
  }
  return false;
}

void CMangaBrush::DrawEdge(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushEdge || !BeginCircleDab(param, step, kEdgeStep)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  // Edge width 5..80 % of the radius; the inner disc gets the rest.
  const double ratio = 1.0 + (brush ? brush->prop.values[0] : 0) / -100.0;
  CImageTile8* density = nullptr;
  CImageTile8* inner = nullptr;
  CImageTile8* mask = nullptr;
  switch (depth) {
    case 32: density = density32, inner = innerDensity32, mask = mask32; break;
    case 8: density = density8, inner = innerDensity8, mask = mask8; break;
    case 1: density = density1, inner = innerDensity1, mask = mask1; break;
    default: return;
  }
  if (!density || !inner) return;
  CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255));
  req.above = true;
  const double x = param->x + maskOffsetX, y = param->y + maskOffsetY;
  FillCircleAA8_Auto(density, mask, 0, 0, x, y, param->radius, &req);
  FillCircleAA8_Auto(inner, mask, 0, 0, x, y, param->radius * ratio, &req);
  drawn = true;
}

void CMangaBrush::DrawAir(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushAir || !BeginCircleDab(param, step, kAirStep)) return;
  const double r = param->radius;
  const double x = param->x + maskOffsetX, y = param->y + maskOffsetY;
  auto airGrid = [](auto& req) {
    req.subDiv = kAirSubDiv;
    req.stepX = 1;
    req.stepY = 1;
    req.fade = true;
  };
  if (depth == 32 && color32) {
    CCircleInfo<TBpp32> req = DabRequest(param, param->info->color);
    airGrid(req);
    FillCircleAA32_Auto(color32, mask32, 0, 0, x, y, r, &req);
    drawn = true;
  } else if (depth == 8 && density8) {
    CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255));
    airGrid(req);
    req.accumulate = true;
    FillCircleAA8_Auto(density8, mask8, 0, 0, x, y, r, &req);
    drawn = true;
  } else if (depth == 1 && layer1) {
    // Fade and forced dither make a pattern whose density falls toward the rim.
    CCircleInfo<TBpp1> req = DabRequest(param, InkBit(param, erasing));
    airGrid(req);
    req.antiAlias = true;
    req.dither = true;
    FillCircle1_Auto(layer1, mask1, maskOffsetX, maskOffsetY, param->x, param->y, r, &req);
    drawn = true;
  }
}

void CMangaBrush::DrawDot(CMangaBrushParam* param, int i, bool& drawn) {
  if (type == brushDot || type == brushDotErase)
    param->segmentMode = true;
  else if (!param->segmentMode)
    return;
  CBrushStroke* stroke = param->stroke;
  CBrushInfo* brush = stroke ? stroke->Info() : nullptr;
  if (!brush) return;
  // The dot kinds always join the points by straight lines.
  stroke->GetInterpolateLinear(i, 0.0, &param->x0, &param->y0, &param->segPressure, &param->segLength);
  stroke->GetInterpolateLinear(i + 1, 0.0, &param->x1, &param->y1, &param->segPressure, &param->segLength);
  const int size = brush->dotWidth;
  if (depth == 32 || depth == 8) {
    CImageTile8* density = depth == 32 ? density32 : density8;
    if (!density) return;
    DrawLineDot(density, param->x0 + maskOffsetX, param->y0 + maskOffsetY, param->x1 + maskOffsetX,
                param->y1 + maskOffsetY, size, TBpp8(255), 255, depth == 32 ? mask32 : mask8, 0, 0);
  } else if (depth == 1 && layer1) {
    const TBpp1 v = InkBit(param, erasing || type == brushDotErase);
    DrawLineDot(layer1, param->x0, param->y0, param->x1, param->y1, size, v, 255, mask1, maskOffsetX, maskOffsetY);
  } else {
    return;
  }
  drawn = true;
}

}  // namespace neet
