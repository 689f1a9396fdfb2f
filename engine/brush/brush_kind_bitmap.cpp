// The kinds that stamp the tips of a stamp set (stroke_material.h) instead of
// circles, blending every stamp straight into the layer while the stroke is
// drawn:
//   bitmap                 one tip per dab spacing, turned with the stroke;
//   scatter                particles thrown around every dab at a rate that
//                          carries from dab to dab (scatterCarry);
//   scatter water colour,  the same with the carried water-colour paint as
//   bitmap water colour    the colour (always the ink tip).
//
// One stamp: the tip's level is the smallest mipmap level with at least half
// the needed resolution; it is turned and scaled into the tip's scratch
// picture (densityWork for the ink tip, imageWork for the colour tip), the
// selection is applied to the scratch, and the scratch is blended into the
// layer centred on the stamp position:
//   32-bit  paint (28), keep alpha (6) with protect alpha, erase alpha (22);
//   8-bit   ink tip: paint the ink (17); colour tip: its ink (6); erase (4);
//   1-bit   ink tip: set (2) for dark colours, else clear (4); colour tip:
//           by its luminance (6); erase (4).
// Empty tips (no picture yet) are skipped.
#include "engine/brush/brush_kind_bitmap.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/random_numbers.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/sample_count.h"
#include "engine/image/blend_ops.h"
#include "engine/image/colour_convert.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/rotate.h"
#include "engine/image/span_blit.h"
#include "engine/image/tile_blit.h"

namespace neet {

double ScatterStrong(const CBrushProperty& prop, int slot) {
  if (unsigned(slot) >= unsigned(CBrushProperty::kSlots)) return 0.0;
  const int v = prop.values[slot];
  double rate = v / 100.0;
  if (v >= 40) rate += (v - 40) / 4;
  if (v >= 70) rate += v - 70;
  if (v >= 85) rate += 5 * v - 425;
  return rate;
}

namespace {

constexpr double kScatterStep = 0.02;
// The update rectangle of a turned tip's first dab grows by this factor.
constexpr double kTurnedRectScale = 1.42;
constexpr int kLastLevel = 7;

// The slots of one kind (-1: the kind has none).
struct TStampSlots {
  int along, angle, random;
  int foreground = -1;
  int colourJitter = -1, hueJitter = -1;
  int mixing = -1, refill = -1;
};
constexpr TStampSlots kBitmapSlots{1, 2, 3, 4, 5, 6};
constexpr TStampSlots kScatterSlots{3, 4, 5, 6, 7, 8};
constexpr TStampSlots kScatterWcSlots{3, 4, 5, -1, -1, -1, 6, 7};
constexpr TStampSlots kBitmapWcSlots{1, 2, 3, -1, -1, -1, 4, 5};
// Spacing (bitmap kinds) and the scatter slots.
constexpr int kSpacingSlot = 0;
constexpr int kStrengthSlot = 0;
constexpr int kParticleSizeSlot = 1;
constexpr int kParticleRandomSlot = 2;

int Slot(const CBrushInfo* brush, int slot) {
  return unsigned(slot) < unsigned(CBrushProperty::kSlots) ? brush->prop.values[slot] : 0;
}

// Level and scale of a tip of relative size z for the target size.
struct TTipLevel {
  int level = 0;
  double scale = 0.0;
};

TTipLevel ChooseLevel(const CStrokeMaterial& tip, double z, double size) {
  const int w = tip.image.Width(), h = tip.image.Height();
  const double s = size / std::max(w, h) * z;
  TTipLevel chosen{kLastLevel, s * 128.0};
  if (s > 0.5) {
    chosen = {0, s};
  } else {
    double bound = 0.5;  // 0.5^k
    for (int k = 1; k < kLastLevel; ++k, bound *= 0.5)
      if (s > bound * 0.5) {
        chosen = {k, s / bound};
        break;
      }
  }
  // A level keeps only whole 2 x 2 blocks, padded to an even size: once the
  // tip's shorter side is down to one pixel of content, the stamp's centre
  // falls on the padding, or the level is empty, and a thin tip (a hairline
  // a pixel or three wide) stamps nothing at all. The last level with at
  // least two pixels across is scaled down further instead.
  int deepest = 0;
  while (deepest < kLastLevel && (std::min(w, h) >> (deepest + 1)) >= 2) ++deepest;
  if (chosen.level > deepest) chosen = {deepest, s * double(1 << deepest)};
  return chosen;
}

// The tip's level picture turned by rot and scaled into work, resized to
// hold it; false when nothing can be made.
template <class Image>
bool MakeScratch(CMangaBrush& engine, const Image* level, Image& work, double scale, double rot, bool antiAlias) {
  if (!level || level->Width() <= 0 || level->Height() <= 0) return false;
  int w2 = 0, h2 = 0;
  engine.MwMh(level->Width(), level->Height(), scale, rot, &w2, &h2);
  if (!work.Resize(w2, h2)) return false;
  work.Fill(typename Image::Pixel{});
  BltRot(&work, level, rot, scale, antiAlias, nullptr, 0, 0, w2, h2, level->Width() / 2, level->Height() / 2);
  return true;
}

// The box a stamp of the scratch's size takes centred on (cx, cy).
NRECT StampBox(double cx, double cy, int w2, int h2) {
  return NRECT(TruncToInt32(cx - 0.5 * w2), TruncToInt32(cy - 0.5 * h2), w2, h2);
}

// Whether the box meets the bound layer. A stamp beside the layer changes
// nothing there, and turning a large tip for it costs as much as one on
// the layer: a long stroke far off the page would take minutes.
bool MeetsLayer(const CMangaBrush& e, const NRECT& box) {
  int w = 0, h = 0;
  if (e.depth == 32 && e.layer32) w = e.layer32->Width(), h = e.layer32->Height();
  if (e.depth == 8 && e.layer8) w = e.layer8->Width(), h = e.layer8->Height();
  if (e.depth == 1 && e.layer1) w = e.layer1->Width(), h = e.layer1->Height();
  return int64_t(box.x) + box.w > 0 && int64_t(box.y) + box.h > 0 && box.x < w && box.y < h;
}

// What a stamp paints with: the request colour on 32-bit layers, the ink on
// 8-bit layers, and for the ink tip on 1-bit layers whether it sets bits.
struct TStampColour {
  TBpp32 colour{};
  uint8_t ink = 0;
  bool dark = true;
};

// Lowers every scratch pixel by the selection: scratch pixel (i, j) meets
// mask pixel (i + mx, j + my), 0 outside the mask or in a missing tile.
template <class Image>
void ApplySelection(Image& scratch, const CImageTile8& mask, int mx, int my) {
  using P = typename Image::Pixel;
  CBltInfo<P> req;
  req.type = std::is_same_v<P, TBpp8> ? bltEraseOutside : bltEraseAlphaOutside;
  std::vector<TBpp8> row(size_t(scratch.Width()));
  for (int j = 0; j < scratch.Height(); ++j) {
    ReadTileSpan(mask, mx, my + j, scratch.Width(), row.data());
    neet::Blt(&req, row.data(), 0, scratch.PixelAddress(0, j), 0, scratch.Width());
  }
}

// Places the scratch centred on (cx, cy) and blends it into the bound layer.
template <class Image>
void PlaceScratch(CMangaBrush& e, CMangaBrushParam* param, Image& scratch, double cx, double cy,
                  const TStampColour& paint) {
  constexpr bool kInk = std::is_same_v<typename Image::Pixel, TBpp8>;
  const int w2 = scratch.Width(), h2 = scratch.Height();
  const NRECT box = StampBox(cx, cy, w2, h2);
  const int left = box.x, top = box.y;
  param->rect.Add(box);
  const uint8_t opacity = uint8_t(std::clamp(param->opacity, 0, 255));
  CImageTile8* mask = e.depth == 32 ? e.mask32 : e.depth == 8 ? e.mask8 : e.mask1;
  if (mask) ApplySelection(scratch, *mask, left + e.maskOffsetX, top + e.maskOffsetY);
  if (e.depth == 32 && e.layer32) {
    CBltInfo<TBpp32> req;
    req.type = e.erasing ? bltEraseAlpha : e.protectAlpha ? bltNormal : bltNormalDA;
    req.alpha = opacity;
    req.colour = paint.colour;
    BltT(&req, *e.layer32, left, top, &scratch, 0, 0, w2, h2);
  } else if (e.depth == 8 && e.layer8) {
    CBltInfo<TBpp8> req;
    req.type = e.erasing ? bltErase : kInk ? bltPaint : bltNormal;
    req.alpha = opacity;
    req.colour = TBpp8(paint.ink);
    BltT(&req, *e.layer8, left, top, &scratch, 0, 0, w2, h2);
  } else if (e.depth == 1 && e.layer1) {
    CBltInfo<TBpp1> req;
    req.type = e.erasing ? bltErase : !kInk ? bltNormal : paint.dark ? bltOr : bltErase;
    req.alpha = opacity;
    BltT(&req, *e.layer1, left, top, &scratch, 0, 0, w2, h2);
  }
}

// The stroke's direction at the dab.
double StrokeAngle(CMangaBrush& e, CMangaBrushParam* param, int i, double pos) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  e.GetXY(param->stroke, i, pos, x0, y0, x1, y1);
  return Atan3(y1 - y0, x1 - x0);
}

// The request colour of the bitmap and scatter kinds: the drawing colour,
// jittered toward the background colour and (32-bit) in hue.
TStampColour JitterColour(const CMangaBrush& e, const CMangaBrushParam* param, const CBrushInfo* brush,
                          const TStampSlots& slots) {
  TBpp32 c = param->info->color;
  const int cj = Slot(brush, slots.colourJitter), hj = Slot(brush, slots.hueJitter);
  if (cj > 0) {
    const TBpp32 bg = param->info->colorBG;
    PixelSet(&c, &bg, uint8_t(TruncToInt32(Frand() * cj * 255 / 100)));
  }
  double hue = 0, saturation = 0, value = 0;
  if (e.depth == 32 && hj > 0 && RGB2HSV(c, &hue, &saturation, &value)) {
    const int range = 360 * hj / 100, half = 360 * hj / 200;
    hue += TruncToInt32(Frand() * range) - half;
    if (hue > 360) hue -= 360;
    if (hue < 0) hue += 360;
    HSV2RGB(hue, saturation, value, &c);
  }
  TStampColour out;
  out.colour = c;
  out.ink = uint8_t(255 - ARGB2Y(c));
  out.dark = ARGB2Y(param->info->color) < 128;
  return out;
}

// What one stamp needs: the tip and its relative size, the target size, the
// rotation before the kind's slots turn it, and the kind's slots.
struct TStampRequest {
  CStrokeMaterial* tip = nullptr;
  double z = 1.0;
  double size = 0.0;  // target size in pixels
  double startAngle = 0.0;
  const TStampSlots* slots = nullptr;
  // 32-bit scatter water colour: the ink tip is tinted into the colour tip.
  bool colouredParticle = false;
};

// The level, scale and turn of one stamp and the size of its scratch.
struct TTipPlan {
  TTipLevel level;
  double rot = 0.0;
  int w2 = 0, h2 = 0;
};

// Chooses the level and turns the tip by the kind's slots; false for a
// level without a picture.
bool PlanTip(CMangaBrush& e, CBrushInfo* brush, const TStampRequest& rq, bool ink, TTipPlan& plan) {
  plan.level = ChooseLevel(*rq.tip, rq.z, rq.size);
  plan.rot = rq.startAngle;
  e.ApplyRotParam2(brush, rq.slots->along, rq.slots->angle, rq.slots->random, plan.rot);
  const int level = plan.level.level;
  const auto size = [&](const auto* picture) {
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return false;
    e.MwMh(picture->Width(), picture->Height(), plan.level.scale, plan.rot, &plan.w2, &plan.h2);
    return true;
  };
  return ink ? size(rq.tip->densityMip.Level(level)) : size(rq.tip->imageMip.Level(level));
}

// The planned stamp turned and scaled into the tip's scratch.
bool RenderTip(CMangaBrush& e, CMangaBrushParam* param, const TStampRequest& rq, bool ink, const TTipPlan& plan) {
  const bool aa = param->info->antiAlias;
  const TTipLevel& l = plan.level;
  return ink ? MakeScratch(e, rq.tip->densityMip.Level(l.level), rq.tip->densityWork, l.scale, plan.rot, aa)
             : MakeScratch(e, rq.tip->imageMip.Level(l.level), rq.tip->imageWork, l.scale, plan.rot, aa);
}

// A stamp beside the layer only marks its box: it is drawn (the spacing
// counts it) without the work of turning the tip.
bool BesideLayer(CMangaBrush& e, CMangaBrushParam* param, const TTipPlan& plan, double cx, double cy) {
  const NRECT box = StampBox(cx, cy, plan.w2, plan.h2);
  if (MeetsLayer(e, box)) return false;
  param->rect.Add(box);
  return true;
}

// A stamp of the bitmap or scatter kind: level, rotation, then the position
// the centre function picks, the jittered colour, the scratch and its
// placement. False when the tip gave no scratch.
template <class Centre>
bool StampTip(CMangaBrush& e, CMangaBrushParam* param, CBrushInfo* brush, const TStampRequest& rq, Centre centre,
              double& rot) {
  const bool ink = Slot(brush, rq.slots->foreground) == 1;
  TTipPlan plan;
  if (!PlanTip(e, brush, rq, ink, plan)) return false;
  rot = plan.rot;
  double cx = 0, cy = 0;
  centre(cx, cy);
  const TStampColour paint = JitterColour(e, param, brush, *rq.slots);
  if (BesideLayer(e, param, plan, cx, cy)) return true;
  if (!RenderTip(e, param, rq, ink, plan)) return false;
  if (ink)
    PlaceScratch(e, param, rq.tip->densityWork, cx, cy, paint);
  else
    PlaceScratch(e, param, rq.tip->imageWork, cx, cy, paint);
  return true;
}

// A stamp of a water-colour kind: the ink tip in the carried paint, which
// first mixes at the dab centre.
template <class Centre>
bool StampWaterColour(CMangaBrush& e, CMangaBrushParam* param, CBrushInfo* brush, const TStampRequest& rq,
                      Centre centre, double& rot) {
  if (e.depth != 32 && e.depth != 8) return false;
  TTipPlan plan;
  if (!PlanTip(e, brush, rq, true, plan)) return false;
  rot = plan.rot;
  e.MixPaint(brush, rq.slots->mixing, rq.slots->refill, param->x, param->y, param->radius);
  double cx = 0, cy = 0;
  centre(cx, cy);
  if (BesideLayer(e, param, plan, cx, cy)) return true;
  if (!RenderTip(e, param, rq, true, plan)) return false;
  TStampColour paint;
  CImage8& inkScratch = rq.tip->densityWork;
  if (e.depth == 8) {
    paint.ink = brush->waterColor.Color8().v;
    PlaceScratch(e, param, inkScratch, cx, cy, paint);
    return true;
  }
  paint.colour = brush->waterColor.Color32();
  // Scatter particles become coloured particles; the bitmap kind paints its
  // ink tip in the paint colour.
  if (rq.colouredParticle) {
    CImage32& coloured = rq.tip->imageWork;
    if (!coloured.Resize(inkScratch.Width(), inkScratch.Height())) return false;
    coloured.Fill(TBpp32{});
    CBltInfo<TBpp32> tint;
    tint.type = bltNormalDA;
    tint.colour = paint.colour;
    BltPP(&tint, &coloured, 0, 0, &inkScratch, 0, 0, inkScratch.Width(), inkScratch.Height());
    PlaceScratch(e, param, coloured, cx, cy, paint);
  } else {
    PlaceScratch(e, param, inkScratch, cx, cy, paint);
  }
  return true;
}

// The tip of the bitmap kinds for this dab: the next of the set in order;
// null without a set or for an empty tip.
CStrokeMaterial* NextTip(CBrushInfo* brush, double* z) {
  if (!brush->material) return nullptr;
  CStrokeMaterial* tip = brush->material->OrderSM(z);
  return tip && !tip->IsEmpty() ? tip : nullptr;
}

// Particles of this dab for the scatter kinds: the carry grows by the
// distance travelled in dab diameters times the rate; the particle size is
// the slot's share of the diameter, shrunk at random.
struct TParticles {
  int count = 0;
  double size = 0.0;
};

// The carry is kept finite and below this: the dab spacing allows about a
// dozen particles per dab at the strongest rate, but a stroke that jumps
// (absurd coordinates, or dabs that drew nothing for lack of tips and so
// never moved the previous dab) would otherwise have one dab, and through
// the carry kept in the brush every later one, throw billions.
constexpr double kMaxParticleCarry = 1000.0;

TParticles CountParticles(CMangaBrushParam* param, CBrushInfo* brush) {
  const double r = param->radius;
  if (r > 0.0) {
    const double carry = brush->scatterCarry + param->travel / (2.0 * r) * ScatterStrong(brush->prop, kStrengthSlot);
    if (carry == carry) brush->scatterCarry = std::min(carry, kMaxParticleCarry);
  }
  TParticles p;
  p.size = 2.0 * r * Slot(brush, kParticleSizeSlot) / 100.0;
  const int pr = Slot(brush, kParticleRandomSlot);
  if (pr > 0) p.size *= 1.0 - Frand() * pr / 100.0;
  const double n = std::floor(brush->scatterCarry);
  p.count = n > 0.0 ? TruncToInt32(n) : 0;
  return p;
}

// The start of a bitmap kind's dab: its spacing, the next tip of the set and
// the stroke's direction; false when nothing is to be stamped.
bool BeginBitmapDab(CMangaBrush& e, CMangaBrushParam* param, int i, double step, double pos, const TStampSlots& slots,
                    CBrushInfo*& brush, TStampRequest& rq) {
  brush = param->stroke ? param->stroke->Info() : nullptr;
  if (!brush || (!e.firstDab && step < 2.0 * Slot(brush, kSpacingSlot) / 100.0)) return false;
  rq.tip = NextTip(brush, &rq.z);
  if (!rq.tip) return false;
  rq.size = 2.0 * param->radius;
  rq.startAngle = -StrokeAngle(e, param, i, pos);
  rq.slots = &slots;
  return true;
}

// The dab centre as the stamp position.
auto AtDab(const CMangaBrushParam* param) {
  return [param](double& cx, double& cy) {
    cx = param->x;
    cy = param->y;
  };
}

// A turned tip makes the first dab's rectangle larger.
void EndBitmapDab(CMangaBrushParam* param, double rot, bool& drawn) {
  if (rot != 0.0) param->rectScale = kTurnedRectScale;
  drawn = true;
}

}  // namespace

void CMangaBrush::DrawBitmap(CMangaBrushParam* param, int i, double step, double pos, bool& drawn) {
  if (type != brushBitmap || !LayerBound()) return;
  CBrushInfo* brush = nullptr;
  TStampRequest rq;
  double rot = 0.0;
  if (BeginBitmapDab(*this, param, i, step, pos, kBitmapSlots, brush, rq) &&
      StampTip(*this, param, brush, rq, AtDab(param), rot))
    EndBitmapDab(param, rot, drawn);
}

void CMangaBrush::DrawBitmapWC(CMangaBrushParam* param, int i, double step, double pos, bool& drawn) {
  if (type != brushBitmapWC || (depth != 32 && depth != 8) || !LayerBound()) return;
  CBrushInfo* brush = nullptr;
  TStampRequest rq;
  double rot = 0.0;
  if (BeginBitmapDab(*this, param, i, step, pos, kBitmapWcSlots, brush, rq) &&
      StampWaterColour(*this, param, brush, rq, AtDab(param), rot))
    EndBitmapDab(param, rot, drawn);
}

namespace {

// The scatter kinds' dab: particles at random points of the dab's circle,
// uniform in distance from the centre (so they crowd toward it).
template <class Stamp>
void ScatterDab(CMangaBrush& e, CMangaBrushParam* param, CBrushInfo* brush, int i, double pos, const TStampSlots& slots,
                Stamp stamp, bool& drawn) {
  const TParticles particles = CountParticles(param, brush);
  const double angle = StrokeAngle(e, param, i, pos);
  for (int k = 0; k < particles.count; ++k) {
    TStampRequest rq;
    rq.tip = brush->material ? brush->material->RandomSM(&rq.z) : nullptr;
    if (!rq.tip || rq.tip->IsEmpty()) continue;
    rq.size = particles.size;
    rq.startAngle = -angle;
    rq.slots = &slots;
    rq.colouredParticle = &slots == &kScatterWcSlots;
    auto around = [param](double& cx, double& cy) {
      const double rho = Frand() * param->radius, theta = Frand() * 2.0 * kPi;
      cx = param->x + rho * std::cos(theta);
      cy = param->y + rho * std::sin(theta);
    };
    double rot = 0.0;
    if (stamp(rq, around, rot)) drawn = true;
  }
  // Counted particles are used up whether or not a tip could be stamped.
  brush->scatterCarry -= particles.count;
}

}  // namespace

void CMangaBrush::DrawScatter(CMangaBrushParam* param, int i, double step, double pos, bool& drawn) {
  if (type != brushScatter || !LayerBound() || (!firstDab && step < kScatterStep)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  if (!brush) return;
  ScatterDab(
      *this, param, brush, i, pos, kScatterSlots,
      [&](const TStampRequest& rq, auto centre, double& rot) { return StampTip(*this, param, brush, rq, centre, rot); },
      drawn);
}

void CMangaBrush::DrawScatterWC(CMangaBrushParam* param, int i, double step, double pos, bool& drawn) {
  if (type != brushScatterWC || !LayerBound() || (!firstDab && step < kScatterStep)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  if (!brush) return;
  ScatterDab(
      *this, param, brush, i, pos, kScatterWcSlots,
      [&](const TStampRequest& rq, auto centre, double& rot) {
        return StampWaterColour(*this, param, brush, rq, centre, rot);
      },
      drawn);
}

}  // namespace neet
