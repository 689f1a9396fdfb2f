/*
 * Recolours 32-bit images: hue, lightness and saturation shifts, colour balance, greyscale, line
 * extraction and channel remapping. Most filters are a small op object handed to ApplyRowOp or
 * ApplyPixelOp, which walk a plain image, a plain image with a mask, or the tiles named by a
 * CFilterInfo. Row ops offer Row, while pixel ops offer Plain for full strength and Masked for a
 * strength m. Each op does its costly preparation once in its constructor and stays constant while
 * pixels run through it. FilterExtractingLines and FilterARGB walk the tiles themselves, since
 * they need their own rules for missing tiles and mask strength.
 */
#include "engine/draw/colour_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/draw/filter_tile_walk.h"
#include "engine/draw/hsv_adjust.h"
#include "engine/image/blend_ops.h"
#include "engine/image/colour_convert.h"
#include "engine/image/pixel_helpers.h"

namespace neet {

namespace {

struct HsvOp {
  CHsvAdjust adjust;

  HsvOp(double hue, double s, double v) : adjust(hue, s, v) {}
  void Row(const TBpp32* in, TBpp32* out, int n) const { adjust.Row(in, out, n); }
};

struct HlsOp {
  double hueShift, lightness, saturation;

  HlsOp(double hue, double l, double s) : lightness(l), saturation(s) {
    // Brings the shift into one turn, so −30 becomes 330; an infinite or NaN hue shifts nothing.
    hueShift = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (hueShift < 0) hueShift += 360.0;
  }
  TBpp32 Changed(TBpp32 p) const {
    double h, l, s;
    RGB2HLS(p, &h, &l, &s);
    // A hue of −1 is not an angle but the mark for a colour without hue, so it is passed on
    // unshifted. Otherwise hue and shift are each below 360 and one subtraction is enough: 300 +
    // 330 = 630 becomes 270.
    if (h != -1.0) {
      h += hueShift;
      if (h >= 360.0) h -= 360.0;
    }
    // The factors may exceed 1, so the products are limited: lightness 0.8 times 1.5 would be 1.2
    // and becomes 1.
    HLS2RGB(h, std::clamp(l * lightness, 0.0, 1.0), std::clamp(s * saturation, 0.0, 1.0), &p);
    return p;
  }
  void Plain(TBpp32& p) const { p = Changed(p); }
  void Masked(TBpp32& p, int m) const { LayOver(p, Changed(p), m); }
};

// ColorBalance of a pixel whose lightness is l (2..253).
void ColorBalanceAt(TBpp32& pixel, const TColorBalance& balance, int l);

// Every push of ColorBalance blends each channel on its own, toward 0 or 255
// at a strength that depends on the pixel's lightness alone; so for each
// lightness each channel's result is a table of its old value, worked out
// once per filter (256 × 256 entries a channel).
struct BalanceOp {
  std::vector<uint8_t> tables;  // [(l × 256 + v) × 4 + channel], channels in memory order

  explicit BalanceOp(const TColorBalance& balance) : tables(size_t(256) * 256 * 4) {
    for (int l = 0; l < 256; ++l)
      for (int v = 0; v < 256; ++v) {
        // A grey probe with value v in all three colour channels yields three table entries from
        // one call. The lightness l is passed separately, because the probe's own lightness is not
        // that of the pixels that will use the entry.
        TBpp32 p{uint8_t(v), uint8_t(v), uint8_t(v), 255};
        // Outside 2..253 the entries keep the old value, matching the early return of
        // ColorBalance.
        if (l >= 2 && l <= 253) ColorBalanceAt(p, balance, l);
        std::copy_n(&p.b, 4, &tables[(size_t(l) * 256 + size_t(v)) * 4]);
      }
  }
  void Row(const TBpp32* in, TBpp32* out, int n) const {
    const uint8_t* t = tables.data();
    for (int i = 0; i < n; ++i) {
      TBpp32 p = in[i];
      // The lightness is taken from the unchanged pixel, before any channel is replaced. One
      // lightness spans 256 × 4 = 1024 bytes, so green 50 at lightness 100 is read at 100 × 1024 +
      // 50 × 4 + 1 = 102601. Alpha is carried over from the input.
      const uint8_t* row = t + size_t(ARGB2L(p)) * 1024;
      p.b = row[size_t(p.b) * 4];
      p.g = row[size_t(p.g) * 4 + 1];
      p.r = row[size_t(p.r) * 4 + 2];
      out[i] = p;
    }
  }
};

// Replaces the colour channels by one grey value and keeps alpha. The grey function is a template
// argument, so it is fixed at compile time.
template <int (*Grey)(const TBpp32&)>
struct MonoOp {
  void Plain(TBpp32& p) const { p.r = p.g = p.b = uint8_t(Grey(p)); }
  void Masked(TBpp32& p, int m) const {
    // The grey is worked out before any channel is overwritten. With grey 100, red 200 and m = 51,
    // red becomes (5100 + 40800) / 255 = 180; m = 0 gives back the old value.
    const int y = Grey(p), im = 255 - m;
    if (m == 255) return Plain(p);
    p.r = uint8_t((y * m + p.r * im) / 255);
    p.g = uint8_t((y * m + p.g * im) / 255);
    p.b = uint8_t((y * m + p.b * im) / 255);
  }
};
int Luminance(const TBpp32& p) { return ARGB2Y(p); }
int Average(const TBpp32& p) { return ARGB2Y2(p); }
using MonoYOp = MonoOp<Luminance>;
using MonoRgbOp = MonoOp<Average>;

// The value one output channel takes from pixel p; own, the channel's old value, is returned for
// an unknown selector. The grey sources use the truncated mean of the colours without alpha: 10,
// 20 and 20 give 16, and 239 inverted.
uint8_t Select(int selector, TBpp32 p, uint8_t own) {
  switch (selector) {
    case channelA:
      return p.a;
    case channelR:
      return p.r;
    case channelG:
      return p.g;
    case channelB:
      return p.b;
    case channelInverseA:
      return uint8_t(255 - p.a);
    case channelInverseR:
      return uint8_t(255 - p.r);
    case channelInverseG:
      return uint8_t(255 - p.g);
    case channelInverseB:
      return uint8_t(255 - p.b);
    case channelZero:
      return 0;
    case channelFull:
      return 255;
    case channelGrey:
      return uint8_t((p.r + p.g + p.b) / 3);
    case channelInverseGrey:
      return uint8_t(255 - (p.r + p.g + p.b) / 3);
    default:
      return own;
  }
}

}  // namespace

void FilterHSV(CImage32* image, double hue, double saturation, double value) {
  ApplyRowOp(image, HsvOp(hue, saturation, value));
}
void FilterHSV(CImage32* image, const CImage8* mask, double hue, double saturation, double value) {
  ApplyRowOp(image, mask, HsvOp(hue, saturation, value));
}
void FilterHSV(const CFilterInfo* info, CImageTile32* image, double hue, double saturation, double value) {
  ApplyRowOp(info, image, HsvOp(hue, saturation, value));
}

void FilterHLS(CImage32* image, double hue, double lightness, double saturation) {
  ApplyPixelOp(image, HlsOp(hue, lightness, saturation));
}
void FilterHLS(CImage32* image, const CImage8* mask, double hue, double lightness, double saturation) {
  ApplyPixelOp(image, mask, HlsOp(hue, lightness, saturation));
}
void FilterHLS(const CFilterInfo* info, CImageTile32* image, double hue, double lightness, double saturation) {
  ApplyPixelOp(info, image, HlsOp(hue, lightness, saturation));
}

void ColorBalance(TBpp32& pixel, const TColorBalance& balance) {
  const int l = ARGB2L(pixel);
  if (l < 2 || l > 253) return;
  ColorBalanceAt(pixel, balance, l);
}

namespace {

// Applies the six pushes in list order, each working on the result of the one before. They all use
// the lightness passed in, never a fresh one; the tables of BalanceOp depend on that.
void ColorBalanceAt(TBpp32& pixel, const TColorBalance& balance, int l) {
  // Strongest at mid lightness and fading to both ends: 128 at l = 128, 64 at l = 64, 3 at l =
  // 253. The 64-bit type keeps the product with a large amount from overflowing.
  const int64_t weight = 128 - std::abs(l - 128);
  const struct {
    int32_t amount;
    TBpp32 target;
  } pushes[] = {
      {balance.red, TBpp32{0, 0, 255, 255}},   {balance.yellow, TBpp32{0, 255, 255, 255}},
      {balance.green, TBpp32{0, 255, 0, 255}}, {balance.cyan, TBpp32{255, 255, 0, 255}},
      {balance.blue, TBpp32{255, 0, 0, 255}},  {balance.magenta, TBpp32{255, 0, 255, 255}},
  };
  for (const auto& push : pushes) {
    // Amounts of 0 or less are skipped, so a colour is reduced by pushing its opposite and not by
    // a negative amount.
    if (push.amount <= 0) continue;
    // An amount of 100 gives 12800 >> 9 = 25 at lightness 128 and 12 at lightness 64. The limit of
    // 255 is needed before the cast, which would otherwise wrap.
    const uint8_t strength = uint8_t(std::min<int64_t>(255, (push.amount * weight) >> 9));
    switch (balance.mode) {
      case 0:
        PixelSet(&pixel, &push.target, strength);
        break;
      case 1:
        PixelSetAdd(&pixel, &push.target, strength);
        break;
      case 2:
        PixelSetSub(&pixel, &push.target, strength);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// Building the op fills 256 KiB of tables on every call, however small the image is.
void FilterBalance(CImage32* image, TColorBalance balance) { ApplyRowOp(image, BalanceOp(balance)); }
void FilterBalance(CImage32* image, const CImage8* mask, TColorBalance balance) {
  ApplyRowOp(image, mask, BalanceOp(balance));
}
void FilterBalance(const CFilterInfo* info, CImageTile32* image, TColorBalance balance) {
  ApplyRowOp(info, image, BalanceOp(balance));
}

void FilterMonoY(CImage32* image) { ApplyPixelOp(image, MonoYOp{}); }
void FilterMonoY(CImage32* image, const CImage8* mask) { ApplyPixelOp(image, mask, MonoYOp{}); }
void FilterMonoY(const CFilterInfo* info, CImageTile32* image) { ApplyPixelOp(info, image, MonoYOp{}); }
void FilterMonoRGB(CImage32* image) { ApplyPixelOp(image, MonoRgbOp{}); }
void FilterMonoRGB(CImage32* image, const CImage8* mask) { ApplyPixelOp(image, mask, MonoRgbOp{}); }
void FilterMonoRGB(const CFilterInfo* info, CImageTile32* image) { ApplyPixelOp(info, image, MonoRgbOp{}); }

// Turns opaque pixels into black whose alpha grows with the darkness of the level-mapped colour.
// Missing tiles are passed over and none is created.
void FilterExtractingLines(const CFilterInfo* info, const TLevelTableInfo* level, CImageTile32* image) {
  if (!info || !level || !image) return;
  uint8_t table[256];
  MakeLevelTable(table, level);
  const FilterTileRange range(&info->rect);
  uint8_t mask[128];
  range.ForEach(*image, [&](int column, int row, int) {
    CImage32* tile = image->TileGet(column, row);
    if (!tile) return;
    for (int ly = 0; ly < 128; ++ly) {
      FilterMaskSpan(info, column * 128, row * 128 + ly, 128, mask);
      TBpp32* p = tile->PixelAddressNC(0, ly);
      for (int lx = 0; lx < 128; ++lx) {
        // The mask acts as a switch at 128, not as a strength, and pixels that are not fully
        // opaque stay as they are.
        if (p[lx].a != 255 || mask[lx] < 128) continue;
        const TBpp32 mapped{table[p[lx].b], table[p[lx].g], table[p[lx].r], 255};
        // A mapped luminance of 200 becomes black with alpha 55.
        p[lx] = TBpp32{0, 0, 0, uint8_t(255 - ARGB2Y(mapped))};
      }
    }
  });
}

namespace {

// A channel mapping without the grey sources as bit operations on the
// 0xAARRGGBB value: output channel k is ((v >> shift) & mask) ^ flip, so a
// row runs without a branch per pixel and the compiler can vectorise it.
struct ChannelPlan {
  bool grey = false;  // some output needs the mean: the general path
  uint32_t shift[4] = {}, mask[4] = {}, flip[4] = {};

  // Selectors in output order blue, green, red, alpha.
  explicit ChannelPlan(const int (&selectors)[4]) {
    static const uint32_t kShiftOf[4] = {24, 16, 8, 0};  // A, R, G, B
    for (int k = 0; k < 4; ++k) {
      const int s = selectors[k];
      mask[k] = 255;
      // This relies on the selector numbering: A, R, G, B and then their inverses in the same
      // order, with channelA at a multiple of 4, so that s & 3 names the source. An inverted green
      // takes shift 8 and flip 255; a green of 64 then gives 64 ^ 255 = 191, the same as 255 − 64.
      if (s >= channelA && s <= channelInverseB) {
        shift[k] = kShiftOf[s & 3];
        flip[k] = s >= channelInverseA ? 255 : 0;
      } else if (s == channelZero || s == channelFull) {
        // A mask of 0 drops the source, leaving flip alone as the constant 0 or 255.
        mask[k] = 0;
        flip[k] = s == channelFull ? 255 : 0;
      } else if (s == channelGrey || s == channelInverseGrey) {
        // Apply has no way to form a mean, so a single grey output sends the whole mapping through
        // Select.
        grey = true;
      } else {
        shift[k] = uint32_t(8 * k);  // an unknown selector keeps the channel
      }
    }
  }
  uint32_t Apply(uint32_t v) const {
    return (((v >> shift[0]) & mask[0]) ^ flip[0]) | ((((v >> shift[1]) & mask[1]) ^ flip[1]) << 8) |
           ((((v >> shift[2]) & mask[2]) ^ flip[2]) << 16) | ((((v >> shift[3]) & mask[3]) ^ flip[3]) << 24);
  }
};

}  // namespace

// Rebuilds each channel from a chosen source channel or constant, inside the rectangle clipped to
// the image. Mappings without grey use the bit plan, the others use remap; both give the same
// result where both apply.
void FilterARGB(const CFilterInfo* info, CImageTile32* image, int alpha, int red, int green, int blue) {
  if (!info || !image) return;
  // Takes the pixel by value, so all four selections read the old channels and swapping red and
  // blue works.
  auto remap = [&](TBpp32 p) {
    return TBpp32{Select(blue, p, p.b), Select(green, p, p.g), Select(red, p, p.r), Select(alpha, p, p.a)};
  };
  const int selectors[4] = {blue, green, red, alpha};
  const ChannelPlan plan(selectors);
  // What a fully zero pixel turns into; it decides below whether missing tiles matter.
  const TBpp32 fromEmpty = remap(TBpp32{});
  // Only the pixels of the rectangle: the undo record of the caller covers
  // exactly that, so nothing outside it may change or gain a tile.
  const long long x0 = std::max(info->rect.x, 0), y0 = std::max(info->rect.y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(info->rect.x) + info->rect.w, image->Width());
  const long long y1 = std::min<long long>(static_cast<long long>(info->rect.y) + info->rect.h, image->Height());
  if (x0 >= x1 || y0 >= y1) return;
  // The end is exclusive, hence x1 − 1: columns 100..299 touch tiles 0 to 2, and in tile 2 only
  // 256..299 are changed.
  const int c0 = int(x0 >> 7), c1 = int((x1 - 1) >> 7), r0 = int(y0 >> 7), r1 = int((y1 - 1) >> 7);
  const int total = (c1 - c0 + 1) * (r1 - r0 + 1);
  uint8_t mask[128];
  int index = 0;
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column) {
      // Counted before the skips below, so the progress figure includes tiles that needed no work.
      ++index;
      const int sx = std::max<int>(int(x0), column * 128), ex = std::min<int>(int(x1), column * 128 + 128);
      const int sy = std::max<int>(int(y0), row * 128), ey = std::min<int>(int(y1), row * 128 + 128);
      CImage32* tile = image->TileGet(column, row);
      if (!tile) {
        // If empty pixels stay zero, a missing tile can remain missing. A constant alpha of 255,
        // for example, makes them nonzero and the tile is needed.
        if (fromEmpty.Value() == 0) continue;
        // A missing tile gains pixels only where the mask lets some through.
        bool reached = !info->mask;
        for (int y = sy; y < ey && !reached; ++y) {
          FilterMaskSpan(info, sx, y, ex - sx, mask);
          reached = std::any_of(mask, mask + (ex - sx), [](uint8_t m) { return m != 0; });
        }
        // A tile that cannot be allocated is skipped; a new one goes through the same loops as an
        // existing one.
        if (!reached || !(tile = image->TileAlloc(column, row))) continue;
      }
      CallbackPercent(info->callback, index, total);
      for (int y = sy; y < ey; ++y) {
        TBpp32* p = tile->PixelAddressNC(sx & 127, y & 127);
        const int n = ex - sx;
        // The mask and grey tests stay outside the unmasked pixel loops, which leaves the plan
        // loop free of branches.
        if (!info->mask) {
          if (plan.grey)
            for (int i = 0; i < n; ++i) p[i] = remap(p[i]);
          else
            for (int i = 0; i < n; ++i) p[i] = Bpp32(plan.Apply(p[i].Value()));
          continue;
        }
        FilterMaskSpan(info, sx, y, n, mask);
        for (int i = 0; i < n; ++i) {
          // Pixels of mask 0 are left exactly as stored; the others blend the remapped colour with
          // the old one at the mask's strength.
          if (!mask[i]) continue;
          const TBpp32 mixed = plan.grey ? remap(p[i]) : Bpp32(plan.Apply(p[i].Value()));
          p[i] = FilterMaskBlend(mixed, p[i], mask[i]);
        }
      }
    }
}

}  // namespace neet
