/*
 * Fills a rectangle of up to three tiled targets (32-, 8- and 1-bit) with a texture that repeats
 * or is laid once. Place turns the zoom, rotation and offsets into a fixed-point start and step,
 * and FillWith picks a sampler type for the texture. FillRows then walks each target, skips pixels
 * that the mask or sampler rules out, and hands the rest to the Paint overload for that pair of
 * target and sample kind. A hue shift is applied to a small texture once, in a cached copy, and to
 * a large one at every sample.
 */
#include "engine/draw/texture_fill.h"

#include <cmath>
#include <type_traits>

#include "engine/draw/texture_fill_sampling.h"
#include "engine/image/blend_ops.h"
#include "engine/image/colour_convert.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/rotate.h"

namespace neet {

namespace {

constexpr int kTileShift = 7;
constexpr int kTileMask = 127;
constexpr int64_t kMaxCachedTexels = 65535;

// a·b / 255 rounded down (a, b in 0..255).
inline uint8_t Mul(int a, int b) { return uint8_t(Div255(uint32_t(a * b))); }

// trunc(d) when it is finite and below 2^40 in size, so that positions
// across any image stay far inside 64 bits.
inline bool ToFixed(double d, int64_t& out) {
  // NaN and infinity must be refused before the cast, which is undefined for values that do not
  // fit.
  if (!std::isfinite(d) || std::fabs(d) >= 1099511627776.0) return false;
  out = int64_t(d);
  return true;
}

// u = u0 + x·ux + y·uy, v likewise, exact in 64 bits.
struct CPlacement {
  // Positions and steps carry 16 fractional bits: 65536 is one texel, and u >> 16 is the whole
  // texel.
  int64_t u0 = 0, ux = 0, uy = 0;
  int64_t v0 = 0, vx = 0, vy = 0;
};

// Fills p with the mapping from target pixels to texels, or returns false when a size, zoom or
// position is unusable, in which case the callers draw nothing. At zoom 2, with the period equal
// to the texture width, ux is 65536 / 2 = 32768, so each texel spans two target pixels.
bool Place(const NRECT& rect, int texW, int texH, double periodW, double periodH, const CFilterTextureInfo& info,
           bool rotated, CPlacement& p) {
  const double z = info.zoom;
  // Writing the test as !(z > 0) also catches NaN, which z <= 0 would let through.
  if (!(z > 0) || !std::isfinite(z) || texW < 1 || texH < 1) return false;
  if (!(periodW > 0) || !(periodH > 0)) return false;
  // Texels of this texture per target pixel at zoom 1: a reduced copy
  // loses the odd pixel of each halving, and its period keeps the repeat at
  // the pattern's own size on both paths.
  const double kx = texW / periodW, ky = texH / periodH;
  // The target's origin on the page, in target pixels. It is placed like
  // any target pixel, so a moved layer shows the pattern where the page has
  // it at every zoom and angle.
  const double ox = info.offsetX * info.pixelScale, oy = info.offsetY * info.pixelScale;
  // Whole texels of the texture drawn.
  const int64_t patU = int64_t(info.patternX) * 65536, patV = int64_t(info.patternY) * 65536;
  // Turns the page position back by the rotation, then divides by the zoom. The steps are the same
  // expression for one pixel in x (ux, vx) and one in y (uy, vy).
  if (rotated) {
    const double c = std::cos(info.rotation), s = std::sin(info.rotation);
    const double x0 = rect.x + ox, y0 = rect.y + oy;
    int64_t atU, atV;
    if (!ToFixed((x0 * c + y0 * s) / z * kx * 65536.0, atU) ||
        !ToFixed((-x0 * s + y0 * c) / z * ky * 65536.0, atV) || !ToFixed(65536.0 * c / z * kx, p.ux) ||
        !ToFixed(-65536.0 * s / z * ky, p.vx) || !ToFixed(65536.0 * s / z * kx, p.uy) ||
        !ToFixed(65536.0 * c / z * ky, p.vy))
      return false;
    // The start was computed at the rectangle's corner; taking its steps off again gives the value
    // at pixel (0, 0), which FillRows expects. The truncation error of the steps therefore grows
    // from the rectangle's corner and not from the target's origin.
    p.u0 = atU + patU - rect.x * p.ux - rect.y * p.uy;
    p.v0 = atV + patV - rect.x * p.vx - rect.y * p.vy;
    return true;
  }
  int64_t offU, offV;
  // Without rotation u depends on x alone and v on y alone, so uy and vx keep their initial 0.
  if (!ToFixed(65536.0 / z * texW / periodW, p.ux) || !ToFixed(texH / periodH * 65536.0 / z, p.vy) ||
      !ToFixed(ox * (65536.0 / z * kx), offU) || !ToFixed(oy * (65536.0 / z * ky), offV))
    return false;
  p.u0 = offU + patU;
  p.v0 = offV + patV;
  return true;
}

inline int WrapTexel(int64_t t, int n) {
  // The remainder takes the sign of t: with n = 4, t = -1 gives -1, which becomes 3.
  const int64_t m = t % n;
  return int(m < 0 ? m + n : m);
}

// ---- Samplers: the texture value at (u, v), or false to skip the pixel -----------

// The whole texel at (u, v): wrapped into the texture with kTile, otherwise
// false outside it.
template <bool kTile>
inline bool TexelAt(int64_t u, int64_t v, int width, int height, int& tx, int& ty) {
  // The shift rounds down, so a position just left of the texture lands in texel -1. Division
  // would round it to 0 and make the first texel twice as wide.
  int64_t x = u >> 16, y = v >> 16;
  if (kTile) {
    x = WrapTexel(x, width);
    y = WrapTexel(y, height);
  } else if (x < 0 || y < 0 || x >= width || y >= height) {
    return false;
  }
  tx = int(x);
  ty = int(y);
  return true;
}

// Whole texels of a 32- or 8-bit texture.
template <class Tiled, bool kTile>
struct CTexelSampler {
  // Held by reference, so the texture must outlive the sampler.
  const Tiled& tex;
  using Value = typename Tiled::PixelType;
  bool operator()(int64_t u, int64_t v, Value& out) const {
    int tx, ty;
    if (!TexelAt<kTile>(u, v, tex.Width(), tex.Height(), tx, ty)) return false;
    out = tex.PixelGet(tx, ty);
    return true;
  }
};

template <class Tiled, bool kTile>
struct CBilinearSampler {
  const Tiled& tex;
  using Value = typename Tiled::PixelType;
  bool operator()(int64_t u, int64_t v, Value& out) const {
    return kTile ? PixelGetAALoop(&tex, u, v, out) : PixelGetAA(&tex, u, v, out);
  }
};

// 1-bit textures give the coverage of set texels; 0 skips the pixel.
template <bool kTile>
struct CTexelSampler1 {
  const CImageTile1& tex;
  using Value = TBpp8;
  bool operator()(int64_t u, int64_t v, Value& out) const {
    int tx, ty;
    if (!TexelAt<kTile>(u, v, tex.Width(), tex.Height(), tx, ty) || !(tex.PixelGet(tx, ty).v & 1)) return false;
    out = TBpp8(255);
    return true;
  }
};

template <bool kTile>
struct CBilinearSampler1 {
  const CImageTile1& tex;
  using Value = TBpp8;
  bool operator()(int64_t u, int64_t v, Value& out) const {
    if (!(kTile ? PixelGetAALoop1(&tex, u, v, out) : PixelGetAA1(&tex, u, v, out))) return false;
    // Zero coverage counts as a skip here too, matching the nearest sampler, so no Cover sample
    // reaching Paint is 0.
    return out.v != 0;
  }
};

// Adds the hue shift to every sample of a 32-bit sampler.
void ShiftHue(TBpp32& c, double shift) {
  double h, l, s;
  RGB2HLS(c, &h, &l, &s);
  // A hue of -1 leaves the colour as it is; adding the shift would turn the marker into an
  // ordinary angle.
  if (h == -1) return;
  // fmod keeps the sign, so hue 10 shifted by -30 gives -20, which the next line brings to 340.
  h = std::fmod(h + shift, 360.0);
  if (h < 0) h += 360.0;
  HLS2RGB(h, l, s, &c);
}

// Shifts after sampling, so with a bilinear inner sampler the blended colour is turned, whereas
// the cached copy is turned texel by texel before blending.
template <class Sampler>
struct CHueShiftSampler {
  Sampler inner;
  double shift;
  using Value = TBpp32;
  bool operator()(int64_t u, int64_t v, Value& out) const {
    if (!inner(u, v, out)) return false;
    ShiftHue(out, shift);
    return true;
  }
};

// ---- Targets --------------------------------------------------------------------

template <class Tiled>
typename Tiled::ImageType* TileAt(Tiled& img, int x, int y, bool create) {
  return create ? img.TileAllocNC(x >> kTileShift, y >> kTileShift) : img.TileGet(x >> kTileShift, y >> kTileShift);
}

struct CTarget32 {
  CImageTile32& img;
  bool protectAlpha;
  void Write(int x, int y, TBpp32 colour, uint8_t m) {
    if (m == 0) return;
    // With protectAlpha set, or for a colour of 0, only a tile that already exists is painted; a
    // missing one is not created.
    CImage32* tile = TileAt(img, x, y, !protectAlpha && colour.Value() != 0);
    if (!tile) return;
    if (protectAlpha)
      tile->PixelSet(x & kTileMask, y & kTileMask, colour, m);
    else
      tile->PixelSetDA(x & kTileMask, y & kTileMask, colour, m);
  }
};

struct CTarget8 {
  CImageTile8& img;
  void Write(int x, int y, uint8_t value, uint8_t m) {
    if (m == 0) return;
    // A value of 0 is still written where a tile exists, but does not create one.
    if (CImage8* tile = TileAt(img, x, y, value != 0)) tile->PixelSet(x & kTileMask, y & kTileMask, value, m);
  }
};

struct CTarget1 {
  CImageTile1& img;
  const CDither* dither;  // null for 1-bit textures, which need no screen
  // Writes clear bits as well as set ones; the Paint overloads decide whether a clear bit is ever
  // sent.
  void Write(int x, int y, bool bit) { img.PixelSet(x, y, TBpp1(bit ? 1 : 0)); }
};

constexpr TBpp32 kBlack{0, 0, 0, 255};

// Kinds of texture sample, so one target can paint each by its own rule.
struct Grey {
  uint8_t t;
};
struct Cover {
  uint8_t a;
};

// In the Paint overloads c is the mask coverage and o the clamped opacity, both 0 to 255. The
// colour keeps its own alpha here, so that is not multiplied into the strength.
inline void Paint(CTarget32& d, int x, int y, uint8_t c, int o, TBpp32 s) { d.Write(x, y, s, Mul(c, o)); }
// An 8-bit pixel holds ink, hence the inverted brightness: dark texels give high values. It has no
// alpha of its own, so the sample's alpha joins the strength: c = 255, s.a = 128 and o = 128 give
// 128, then 64.
inline void Paint(CTarget8& d, int x, int y, uint8_t c, int o, TBpp32 s) {
  d.Write(x, y, uint8_t(255 - ARGB2Y(s)), Mul(Mul(c, s.a), o));
}
// The combined strength only decides, at half, whether the pixel is touched; the screen then picks
// the bit from the brightness, so light texels can clear pixels.
inline void Paint(CTarget1& d, int x, int y, uint8_t c, int o, TBpp32 s) {
  if (Mul(Mul(c, s.a), o) >= 128) d.Write(x, y, d.dither->Exists(x, y, uint8_t(255 - ARGB2Y(s))));
}

inline void Paint(CTarget32& d, int x, int y, uint8_t c, int o, Grey s) { d.Write(x, y, kBlack, Mul(Mul(c, o), s.t)); }
inline void Paint(CTarget8& d, int x, int y, uint8_t c, int o, Grey s) { d.Write(x, y, 255, Mul(Mul(c, s.t), o)); }
// Here the strength itself goes through the screen, and pixels it rejects stay as they were.
inline void Paint(CTarget1& d, int x, int y, uint8_t c, int o, Grey s) {
  if (d.dither->Exists(x, y, Mul(Mul(c, s.t), o))) d.Write(x, y, true);
}

inline void Paint(CTarget32& d, int x, int y, uint8_t c, int o, Cover s) { d.Write(x, y, kBlack, Mul(Mul(c, o), s.a)); }
inline void Paint(CTarget8& d, int x, int y, uint8_t c, int o, Cover s) { d.Write(x, y, 255, Mul(Mul(c, o), s.a)); }
// Must not use d.dither, which is null for 1-bit textures. Opacity and sample strength are
// ignored: the sampler has already dropped clear texels, so only the mask counts.
inline void Paint(CTarget1& d, int x, int y, uint8_t c, int, Cover) {
  if (c >= 128) d.Write(x, y, true);
}

// The sample as the kind Paint expects.
inline TBpp32 AsSample(TBpp32 s, const CImageTile32*) { return s; }
// The unused pointer is a tag. 8-bit and 1-bit samplers both yield TBpp8, so only the texture's
// type can tell a grey value from coverage.
inline Grey AsSample(TBpp8 s, const CImageTile8*) { return Grey{s.v}; }
inline Cover AsSample(TBpp8 s, const CImageTile1*) { return Cover{s.v}; }

// Every pixel of the rectangle cut to the target, rows from the top.
template <class Texture, class Sampler, class Target>
void FillRows(Target& target, int targetW, int targetH, const NRECT& rect, const CImageTile8* mask,
              const CFilterTextureInfo& info, const CPlacement& p, const Sampler& sample) {
  NRECT r;
  r.GetAnd(rect, NRECT(0, 0, targetW, targetH));
  const Texture* kind = nullptr;
  // Mul expects factors in 0 to 255, so an opacity outside that range is clamped first.
  const int opacity = info.opacity < 0 ? 0 : info.opacity > 255 ? 255 : info.opacity;
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Recomputed for each row from the cut rectangle's left edge, so cutting does not move the
    // pattern and no error carries from row to row.
    int64_t u = p.u0 + r.x * p.ux + y * p.uy, v = p.v0 + r.x * p.vx + y * p.vy;
    for (int x = r.x; x < r.x + r.w; ++x, u += p.ux, v += p.vx) {
      const uint8_t c = mask ? mask->PixelGet(x + info.maskOffsetX, y + info.maskOffsetY).v : 255;
      if (c == 0) continue;
      typename Sampler::Value s;
      if (!sample(u, v, s)) continue;
      Paint(target, x, y, c, opacity, AsSample(s, kind));
    }
    // Progress is measured on the uncut rectangle: with rect.y = -50 and rect.h = 200, the first
    // report is 50 of 200.
    CallbackPercent(info.callback, y - rect.y, rect.h);
  }
}

// Runs the fill on every target that is given.
template <class Texture, class Sampler>
void FillTargets(CImageTile32* t32, CImageTile8* t8, CImageTile1* t1, const NRECT& rect, const CImageTile8* mask,
                 const CFilterTextureInfo& info, const CPlacement& p, const Sampler& sample, const CDither* dither) {
  // Each target is cut to its own size and sampled in a separate pass, so the progress reports
  // start over for each one.
  if (t32) {
    CTarget32 target{*t32, info.protectAlpha};
    FillRows<Texture>(target, t32->Width(), t32->Height(), rect, mask, info, p, sample);
  }
  if (t8) {
    CTarget8 target{*t8};
    FillRows<Texture>(target, t8->Width(), t8->Height(), rect, mask, info, p, sample);
  }
  if (t1) {
    CTarget1 target{*t1, dither};
    FillRows<Texture>(target, t1->Width(), t1->Height(), rect, mask, info, p, sample);
  }
}

// Chooses the sampler outside the pixel loops.
template <class Texture, class Wrap>
void FillWith(const Texture& texture, bool aa, bool tile, Wrap run) {
  // The branch must be resolved at compile time, because the samplers below it would otherwise be
  // instantiated for texture types they are not written for.
  if constexpr (std::is_same_v<Texture, CImageTile1>) {
    if (aa)
      tile ? run(CBilinearSampler1<true>{texture}) : run(CBilinearSampler1<false>{texture});
    else
      tile ? run(CTexelSampler1<true>{texture}) : run(CTexelSampler1<false>{texture});
  } else {
    if (aa)
      tile ? run(CBilinearSampler<Texture, true>{texture}) : run(CBilinearSampler<Texture, false>{texture});
    else
      tile ? run(CTexelSampler<Texture, true>{texture}) : run(CTexelSampler<Texture, false>{texture});
  }
}

}  // namespace

// Uses the size limit of CreateFilterTextureCache, so it is true when a hue shift has to be
// computed at every sample because of size. A 256 x 256 texture has 65536 texels, one too many;
// 255 x 257 just fits.
bool IsFillTextureSlow(const CImageTile32* texture, const CFilterTextureInfo* info) {
  return texture && info && info->hueShift != 0 &&
         int64_t(texture->Width()) * texture->Height() > kMaxCachedTexels;
}

// False means the cache must not be used, whether no shift is wanted, the texture is too large or
// the copy failed. FilterTexture32 then shifts per sample if there is a shift.
bool CreateFilterTextureCache(CImageTile32& cache, const CImageTile32* texture, const CFilterTextureInfo* info) {
  if (!texture || !info || info->hueShift == 0) return false;
  if (int64_t(texture->Width()) * texture->Height() > kMaxCachedTexels) return false;
  if (!cache.Copy(*texture)) return false;
  for (int r = 0; r < cache.TilesDown(); ++r)
    for (int c = 0; c < cache.TilesAcross(); ++c) {
      CImage32* tile = cache.TileGet(c, r);
      if (!tile) continue;
      for (int y = 0; y < 128; ++y) {
        TBpp32* row = tile->PixelAddressNC(0, y);
        for (int x = 0; x < 128; ++x) ShiftHue(row[x], info->hueShift);
      }
    }
  return true;
}

void FilterTexture32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32* texture, double periodWidth, double periodHeight,
                     const CFilterTextureInfo* info, const CDither& dither) {
  if (!texture || !info || rect.h < 1) return;
  // Anti-aliasing takes the rotated path even at angle 0, so its placement starts from the
  // rectangle's corner.
  const bool rotated = info->rotation != 0 || info->antiAlias;
  CPlacement p;
  if (!Place(rect, texture->Width(), texture->Height(), periodWidth, periodHeight, *info, rotated, p)) return;
  CImageTile32 cache;
  const bool cached = CreateFilterTextureCache(cache, texture, info);
  const bool shiftEach = !cached && info->hueShift != 0;
  // Both choices are lvalues, so nothing is copied and the sampler refers to the texture itself or
  // to the local cache, which lives until the fill ends.
  FillWith(cached ? cache : *texture, rotated && info->antiAlias, info->tile, [&](auto sampler) {
    if (shiftEach)
      FillTargets<CImageTile32>(target32, target8, target1, rect, mask, *info, p,
                                CHueShiftSampler<decltype(sampler)>{sampler, info->hueShift}, &dither);
    else
      FillTargets<CImageTile32>(target32, target8, target1, rect, mask, *info, p, sampler, &dither);
  });
}

void FilterTexture8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8* texture, double periodWidth, double periodHeight,
                    const CFilterTextureInfo* info, const CDither& dither) {
  if (!texture || !info || rect.h < 1) return;
  const bool rotated = info->rotation != 0 || info->antiAlias;
  CPlacement p;
  if (!Place(rect, texture->Width(), texture->Height(), periodWidth, periodHeight, *info, rotated, p)) return;
  // Grey texels carry no hue, so hueShift is not consulted.
  FillWith(*texture, rotated && info->antiAlias, info->tile, [&](auto sampler) {
    FillTargets<CImageTile8>(target32, target8, target1, rect, mask, *info, p, sampler, &dither);
  });
}

void FilterTexture1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1* texture, double periodWidth, double periodHeight,
                    CFilterTextureInfo* info) {
  if (!texture || !info) return;
  // A 1-bit target sets a bit for any nonzero sample, so blended edges would grow by faint
  // coverage. The switch applies to all targets of the call and stays in the caller's info
  // afterwards.
  if (target1) info->antiAlias = false;
  if (rect.h < 1) return;
  // Unlike in the other two fills, antiAlias alone does not select the rotated path, so blending
  // happens only at a nonzero angle.
  const bool rotated = info->rotation != 0;
  CPlacement p;
  if (!Place(rect, texture->Width(), texture->Height(), periodWidth, periodHeight, *info, rotated, p)) return;
  // 1-bit textures set bits without a screen.
  FillWith(*texture, rotated && info->antiAlias, info->tile, [&](auto sampler) {
    FillTargets<CImageTile1>(target32, target8, target1, rect, mask, *info, p, sampler, nullptr);
  });
}

}  // namespace neet
