// The circular kinds that do more than lay down one colour:
//   water colour  paints the stroke's carried paint, which mixes with the
//                 picture under every dab (into the colour buffer on 32-bit
//                 layers, straight into 8-bit layers);
//   clone stamp   marks the density (32-bit: the compositing copies the
//                 offset source) or copies the offset pixels straight into
//                 8-bit and 1-bit layers;
//   pattern, blur mark the density; the compositing lays the texture or the
//                 blurred copy where it covers;
//   smudge        drags the pixels under the previous drawn dab to the new
//                 one, straight in the layer.
// Each skips a dab closer to the previous drawn one than its threshold times
// the radius (never the first dab), adds the dab's square to the update
// rectangle and counts the dab as drawn for the depths it handles, even when
// the fill itself draws nothing.
#include <algorithm>

#include "engine/brush/dab_request.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stamp_fills.h"
#include "engine/draw/circle_threads.h"
#include "engine/draw/sample_count.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

constexpr double kWcStep = 0.15;
constexpr double kStampStep = 0.15;
constexpr double kPatternStep = 0.15;
constexpr double kBlurStep = 0.2;
constexpr double kFingerStep = 0.05;

// Water colour: a wide sample grid and a steep fade.
constexpr int kWcSubDiv = 5;
constexpr double kWcFadePower = 2.5;
// Clone copies on 8-bit and 1-bit layers, blur and smudge.
constexpr int kStampSubDiv = 4;
constexpr int kBlurSubDiv = 3;
// The smudge never moves a pixel all the way.
constexpr int kFingerMaxOpacity = 250;

// Paint mixing: the slot values 0..100 scaled to the mixing and refill rates,
// and the sample square at 0.8 radius.
constexpr double kMixRate = 0.2;
constexpr double kRefillRate = 0.15;
constexpr double kMixReach = 0.8;

int SlotValue(const CBrushInfo* brush, int slot) {
  return brush && unsigned(slot) < unsigned(CBrushProperty::kSlots) ? brush->prop.values[slot] : 0;
}

}  // namespace

void CMangaBrush::MixPaint(CBrushInfo* brush, int mixSlot, int refillSlot, double x, double y, double r) {
  if (!brush) return;
  const double mix = SlotValue(brush, mixSlot) / 100.0 * kMixRate;
  const double refill = SlotValue(brush, refillSlot) / 100.0 * kRefillRate;
  const double d = kMixReach * r;
  const double at[4][2] = {{x - d, y - d}, {x + d, y - d}, {x + d, y + d}, {x - d, y + d}};
  TBpp32 s[4] = {};
  if (depth == 32 && layer32) {
    for (int k = 0; k < 4; ++k) {
      const int i = TruncToInt32(at[k][0]), j = TruncToInt32(at[k][1]);
      s[k] = layer32->PixelGet(i, j);
      if (color32) {
        const TBpp32 paint = color32->PixelGet(i + maskOffsetX, j + maskOffsetY);
        PixelSetDA(&s[k], &paint, 255);
      }
    }
    brush->waterColor.Mix32(s[0], s[1], s[2], s[3], mix, refill);
  } else if (depth == 8 && layer8) {
    for (int k = 0; k < 4; ++k) s[k].r = layer8->PixelGet(TruncToInt32(at[k][0]), TruncToInt32(at[k][1])).v;
    brush->waterColor.Mix8(s[0], s[1], s[2], s[3], mix, refill);
  }
}

void CMangaBrush::DrawWC(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushWC || !BeginCircleDab(param, step, kWcStep)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  if (!brush || (depth != 32 && depth != 8)) return;
  const double r = param->radius;
  MixPaint(brush, 0, 1, param->x, param->y, r);
  auto soft = [brush](auto& req) {
    req.fade = brush->softEdge;
    req.fadePower = kWcFadePower;
  };
  if (depth == 32) {
    CCircleInfo<TBpp32> req = DabRequest(param, brush->waterColor.Color32(), param->opacity, kWcSubDiv, 1, 1);
    soft(req);
    if (color32) FillCircleAA32_Auto(color32, mask32, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, r, &req);
  } else {
    CCircleInfo<TBpp8> req =
        DabRequest(param, erasing ? TBpp8(0) : brush->waterColor.Color8(), param->opacity, kWcSubDiv, 1, 1);
    soft(req);
    if (layer8) FillCircleAA8_Auto(layer8, mask8, maskOffsetX, maskOffsetY, param->x, param->y, r, &req);
  }
  drawn = true;
}

void CMangaBrush::DrawStamp(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushStamp || !BeginCircleDab(param, step, kStampStep)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  if (!brush) return;
  const double r = param->radius;
  if (depth == 32) {
    CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255));
    req.fade = brush->softEdge;
    if (density32) FillCircleAA8(density32, mask32, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, r, &req);
  } else if (depth == 8 || depth == 1) {
    // The copy goes straight into the layer, from the layer itself.
    auto copy = [&](auto* layer, const CImageTile8* mask, auto zero) {
      auto req = DabRequest(param, zero, param->opacity, kStampSubDiv, 1, 1);
      req.fade = brush->softEdge;
      if (layer)
        FillCircleStamp(layer, mask, maskOffsetX, maskOffsetY, param->x, param->y, r, &req, brush->stampOffsetX,
                        brush->stampOffsetY);
    };
    if (depth == 8)
      copy(layer8, mask8, TBpp8(0));
    else
      copy(layer1, mask1, TBpp1(0));
  } else {
    return;
  }
  drawn = true;
}

void CMangaBrush::DrawPattern(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushPattern || (depth != 32 && depth != 8 && depth != 1)) return;
  if (!BeginCircleDab(param, step, kPatternStep)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  CImageTile8* density = depth == 32 ? density32 : depth == 8 ? density8 : density1;
  CImageTile8* mask = depth == 32 ? mask32 : depth == 8 ? mask8 : mask1;
  CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255));
  req.above = true;
  req.fade = brush && brush->softEdge;
  if (density)
    FillCircleAA8_Auto(density, mask, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, param->radius, &req);
  drawn = true;
}

void CMangaBrush::DrawBlur(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushBlur || (depth != 32 && depth != 8)) return;
  if (!BeginCircleDab(param, step, kBlurStep)) return;
  CImageTile8* density = depth == 32 ? density32 : density8;
  CImageTile8* mask = depth == 32 ? mask32 : mask8;
  CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(255), param->opacity, kBlurSubDiv, 1, 1);
  req.fade = true;
  req.dither = false;
  if (density) FillCircleAA8(density, mask, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, param->radius, &req);
  drawn = true;
}

namespace {

// The smudge of one dab: the square of side 2·trunc(2r) + 1 around the
// previous drawn dab is copied into an empty snapshot of the layer's size,
// which the fill reads while it writes the layer.
template <class Tile, class Fill>
void SmudgeDab(Tile* layer, double lastX, double lastY, double r, Fill fill) {
  if (!layer) return;
  Tile snapshot;
  if (!snapshot.Resize(layer->Width(), layer->Height())) return;
  const int reach = TruncToInt32(2.0 * r);
  const int side = int(std::min<int64_t>(2 * int64_t(reach) + 1, INT32_MAX));
  const CBltInfo<typename Tile::PixelType> copy;
  const int x0 = TruncToInt32(lastX), y0 = TruncToInt32(lastY);
  snapshot.Blt(&copy, x0 - reach, y0 - reach, *layer, x0 - reach, y0 - reach, side, side);
  fill(snapshot, x0, y0);
}

}  // namespace

void CMangaBrush::DrawFinger(CMangaBrushParam* param, double step, bool& drawn) {
  if (type != brushFinger || (depth != 32 && depth != 8)) return;
  if (!BeginCircleDab(param, step, kFingerStep)) return;
  const double r = param->radius;
  const int opacity = std::min(param->opacity, kFingerMaxOpacity);
  if (depth == 32) {
    CCircleInfo<TBpp32> req = DabRequest(param, TBpp32{}, opacity, kBlurSubDiv, 1, 1);
    req.fade = true;
    req.dither = false;
    SmudgeDab(layer32, lastX, lastY, r, [&](const CImageTile32& snapshot, int x0, int y0) {
      FillCircleFinger32(layer32, mask32, &snapshot, x0, y0, maskOffsetX, maskOffsetY, param->x, param->y, r, &req,
                         protectAlpha);
    });
  } else {
    CCircleInfo<TBpp8> req = DabRequest(param, TBpp8(0), opacity, kBlurSubDiv, 1, 1);
    req.fade = true;
    req.dither = false;
    SmudgeDab(layer8, lastX, lastY, r, [&](const CImageTile8& snapshot, int x0, int y0) {
      FillCircleFinger8(layer8, mask8, &snapshot, x0, y0, maskOffsetX, maskOffsetY, param->x, param->y, r, &req);
    });
  }
  drawn = true;
}

}  // namespace neet
