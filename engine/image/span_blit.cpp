#include "engine/image/span_blit.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/image/bit_flags.h"
#include "engine/image/blend_spans.h"
#include "engine/image/mode_spans.h"
#include "engine/image/pixel_helpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace neet {

namespace {

// The four bytes of a pixel as one word, for bytewise logic and comparison.
inline uint32_t Word(const TBpp32& p) {
  uint32_t v;
  std::memcpy(&v, &p, 4);
  return v;
}
inline void SetWord(TBpp32& p, uint32_t v) { std::memcpy(&p, &v, 4); }

inline void SetColour(TBpp32& d, const TBpp32& c) {
  d.b = c.b;
  d.g = c.g;
  d.r = c.r;
}

inline uint8_t SubClamp(int a, int b) { return uint8_t(a > b ? a - b : 0); }

// (d × (256 − h) + c × h) >> 8 per colour channel (h 0..255), alpha kept.
inline void MixBy256(TBpp32& d, const TBpp32& c, int h) {
  d.b = uint8_t((d.b * (256 - h) + c.b * h) >> 8);
  d.g = uint8_t((d.g * (256 - h) + c.g * h) >> 8);
  d.r = uint8_t((d.r * (256 - h) + c.r * h) >> 8);
}

using Op32 = void (*)(TBpp32*, const TBpp32*, uint8_t);

// Calls dispatch.operator()<op, kDA>() with the operator of a code that
// names one: the plain operators of codes 7..16 but 11 (kDA false) and the
// destination-alpha operators of codes 29..38 (kDA true). False for any other
// code.
template <class Dispatch>
bool WithOperator(TBltType type, Dispatch&& dispatch) {
  switch (type) {
    case bltAdd: dispatch.template operator()<&PixelSetAdd, false>(); return true;
    case bltMul: dispatch.template operator()<&PixelSetMul, false>(); return true;
    case bltOverlay: dispatch.template operator()<&PixelSetOverlay, false>(); return true;
    case bltScreen: dispatch.template operator()<&PixelSetScreen, false>(); return true;
    case bltLight: dispatch.template operator()<&PixelSetLight, false>(); return true;
    case bltDark: dispatch.template operator()<&PixelSetDark, false>(); return true;
    case bltDiff: dispatch.template operator()<&PixelSetDiff, false>(); return true;
    case bltDodge: dispatch.template operator()<&PixelSetDodge, false>(); return true;
    case bltBurn: dispatch.template operator()<&PixelSetBurn, false>(); return true;
    case bltMulDA: dispatch.template operator()<&PixelSetMulDA, true>(); return true;
    case bltAddDA: dispatch.template operator()<&PixelSetAddDA, true>(); return true;
    case bltOverlayDA: dispatch.template operator()<&PixelSetOverlayDA, true>(); return true;
    case bltScreenDA: dispatch.template operator()<&PixelSetScreenDA, true>(); return true;
    case bltInverseDA: dispatch.template operator()<&PixelSetInvDA, true>(); return true;
    case bltLightDA: dispatch.template operator()<&PixelSetLightDA, true>(); return true;
    case bltDarkDA: dispatch.template operator()<&PixelSetDarkDA, true>(); return true;
    case bltDiffDA: dispatch.template operator()<&PixelSetDiffDA, true>(); return true;
    case bltDodgeDA: dispatch.template operator()<&PixelSetDodgeDA, true>(); return true;
    case bltBurnDA: dispatch.template operator()<&PixelSetBurnDA, true>(); return true;
    default: return false;
  }
}

// Runs op(d[i], s[i]) over the span.
template <class D, class S, class Op>
inline void Each(D* d, const S* s, int n, Op op) {
  for (int i = 0; i < n; ++i) op(d[i], s[i]);
}

// Calls op(i) for each set bit i (0..n − 1) of the run of n bits from bit
// start; bytes without a set bit in the run are passed over whole.
template <class Op>
void ForEachSetBit(const uint8_t* bits, int start, int n, Op op) {
  int i = 0;
  while (i < n) {
    const int pos = start + i;
    const int shift = pos & 7;
    const int take = std::min(8 - shift, n - i);
    unsigned byte = (unsigned(bits[pos >> 3]) >> shift) & ((1u << take) - 1);
    while (byte) {
      const int k = std::countr_zero(byte);
      op(i + k);
      byte &= byte - 1;
    }
    i += take;
  }
}

// Calls op(i, set) for each bit i (0..n − 1) of the run of n bits from bit start.
template <class Op>
void ForEachBit(const uint8_t* bits, int start, int n, Op op) {
  for (int i = 0; i < n; ++i) {
    const int pos = start + i;
    op(i, ((bits[pos >> 3] >> (pos & 7)) & 1) != 0);
  }
}

inline const uint8_t* Bytes(const TBpp1* p) { return &p->v; }
inline uint8_t* Bytes(TBpp1* p) { return &p->v; }

// ---------------------------------------------------------------------------
// Kernels of the most used codes but 6 and 28 of 32 onto 32 (blend_spans.h).
// Each has a per-pixel form, the definition,
// and on SSE2 (the x86-64 baseline) a vector form that handles four pixels at
// a time and gives the same bytes: every vector formula below is the scalar
// one with the same operands, and Div255 of 16-bit lanes is exact.
//
// The blends of colour channels all have the form
//   d' = Div255(c × s + (255 − c) × d)
// which leaves d for c = 0 and gives s for c = 255, so the early returns of
// the operators need no separate path.

// Code 6 from an 8-bit source: coverage k = Div255(v × a) of the colour c;
// k = 255 writes c's colour, otherwise PixelSet of c with k.
inline void PaintPixel(TBpp32& dp, uint8_t v, const TBpp32& c, uint8_t a) {
  if (v == 0) return;
  const uint32_t k = Div255(uint32_t(v) * a);
  if (k == 255)
    SetColour(dp, c);
  else
    PixelSet(&dp, &c, uint8_t(k));
}

// Code 6 between 8-bit rows for 0 < a < 255.
inline void Normal8Pixel(TBpp8& dp, TBpp8 v, uint8_t a) {
  dp.v = uint8_t(Div255(uint32_t(a) * v.v + uint32_t(255 - a) * dp.v));
}

#if defined(__SSE2__)
namespace sse2 {

// x / 255 rounded down in 16-bit lanes: (x × 32897) >> 23, exact for every
// x < 65536.
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(32897))), 7); }

// Div255(c × s + (255 − c) × d) in 16-bit lanes (operands 0..255).
inline __m128i Mix(__m128i s, __m128i d, __m128i c) {
  const __m128i ic = _mm_sub_epi16(_mm_set1_epi16(255), c);
  return Div255(_mm_add_epi16(_mm_mullo_epi16(c, s), _mm_mullo_epi16(ic, d)));
}

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

inline __m128i AlphaMask() { return _mm_set1_epi32(int(0xff000000u)); }

// Code 6 from an 8-bit source: per pixel coverage k = Div255(v × a) and
// colour weight 255 when k is 255, else Div255(k × cA).
int PaintSpan(const TBpp8* s, TBpp32* d, int n, TBpp32 c, uint8_t a) {
  const __m128i kAlphaMask = AlphaMask();
  const __m128i zero = _mm_setzero_si128(), a16 = _mm_set1_epi16(short(a));
  const __m128i full = _mm_set1_epi16(255), cA = _mm_set1_epi16(short(c.a));
  const __m128i solidWord = _mm_set1_epi32(int(c.Value()));
  const __m128i colour = _mm_unpacklo_epi8(solidWord, zero);
  const bool solid = a == 255;
  auto half = [&](__m128i v16, __m128i d16) {
    const __m128i k = a == 255 ? v16 : Div255(_mm_mullo_epi16(v16, a16));
    // Lanes of full coverage become 255 (255 | anything up to 255 is 255).
    const __m128i w = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi16(k, full), full), Div255(_mm_mullo_epi16(k, cA)));
    return Mix(colour, d16, w);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t v4;
    std::memcpy(&v4, s + i, 4);
    if (v4 == 0) continue;
    const __m128i dv = Load(d + i);
    if (v4 == 0xffffffffu && solid) {  // full coverage at full opacity: c's colour
      Store(d + i, _mm_or_si128(_mm_andnot_si128(kAlphaMask, solidWord), _mm_and_si128(dv, kAlphaMask)));
      continue;
    }
    __m128i v = _mm_cvtsi32_si128(int(v4));
    v = _mm_unpacklo_epi8(v, v);
    v = _mm_unpacklo_epi16(v, v);  // each value in its pixel's four bytes
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(dv, zero)),
                                           half(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(dv, zero)));
    Store(d + i, _mm_or_si128(_mm_andnot_si128(kAlphaMask, mixed), _mm_and_si128(dv, kAlphaMask)));
  }
  return i;
}

// Code 6 between 8-bit rows, sixteen values at a time.
int Normal8Span(const TBpp8* s, TBpp8* d, int n, uint8_t a) {
  const __m128i zero = _mm_setzero_si128(), a16 = _mm_set1_epi16(short(a));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i sv = Load(s + i), dv = Load(d + i);
    const __m128i lo = Mix(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), a16);
    const __m128i hi = Mix(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), a16);
    Store(d + i, _mm_packus_epi16(lo, hi));
  }
  return i;
}

// Bits pos .. pos + 3 of a 1-bit row in the low four bits; the byte after
// the one holding pos is read only when the nibble reaches into it.
inline unsigned Nibble(const uint8_t* bits, int pos) {
  const uint8_t* p = bits + (pos >> 3);
  const int shift = pos & 7;
  unsigned v = unsigned(p[0]) >> shift;
  if (shift > 4) v |= unsigned(p[1]) << (8 - shift);
  return v & 15;
}

// Word masks of four pixels: pixel k all ones when bit k of the nibble is set.
inline __m128i NibbleMask(unsigned nibble) {
  const __m128i lanes = _mm_setr_epi32(1, 2, 4, 8);
  return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int(nibble)), lanes), lanes);
}

// Code 0 from a 1-bit source: set bits opaque black, clear bits opaque white.
int OneBitCopySpan(const uint8_t* bits, int start, TBpp32* d, int n) {
  const __m128i white = _mm_set1_epi32(-1), colourMask = _mm_set1_epi32(0x00ffffff);
  int i = 0;
  for (; i + 4 <= n; i += 4) Store(d + i, _mm_xor_si128(white, _mm_and_si128(NibbleMask(Nibble(bits, start + i)), colourMask)));
  return i;
}

// Code 6 from a 1-bit source: set bits over destinations with alpha take c's
// colour (c opaque at full opacity) or (d × (256 − h) + c × h) >> 8; alpha kept.
int OneBitNormalSpan(const uint8_t* bits, int start, TBpp32* d, int n, TBpp32 c, uint8_t a) {
  const __m128i kAlphaMask = AlphaMask(), zero = _mm_setzero_si128();
  const bool solid = c.a == 255 && a == 255;
  const int h = ((a + 1) * c.a) >> 8;
  const __m128i word = _mm_set1_epi32(int(c.Value()));
  const __m128i ch = _mm_mullo_epi16(_mm_unpacklo_epi8(word, zero), _mm_set1_epi16(short(h)));
  const __m128i ih = _mm_set1_epi16(short(256 - h));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const unsigned nibble = Nibble(bits, start + i);
    if (nibble == 0) continue;
    const __m128i dv = Load(d + i);
    const __m128i live = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(dv, kAlphaMask), zero), NibbleMask(nibble));
    __m128i colour = word;
    if (!solid) {
      auto half = [&](__m128i d16) { return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, ih), ch), 8); };
      colour = _mm_packus_epi16(half(_mm_unpacklo_epi8(dv, zero)), half(_mm_unpackhi_epi8(dv, zero)));
    }
    const __m128i painted = _mm_or_si128(_mm_andnot_si128(kAlphaMask, colour), _mm_and_si128(dv, kAlphaMask));
    Store(d + i, _mm_or_si128(_mm_and_si128(live, painted), _mm_andnot_si128(live, dv)));
  }
  return i;
}

}  // namespace sse2
#endif

// The spans of these kernels: the vector part, then the rest pixel by pixel.
void PaintSpan(const TBpp8* s, TBpp32* d, int n, const TBpp32& c, uint8_t a) {
  int i = 0;
#if defined(__SSE2__)
  i = sse2::PaintSpan(s, d, n, c, a);
#endif
  for (; i < n; ++i) PaintPixel(d[i], s[i].v, c, a);
}

void Normal8Span(const TBpp8* s, TBpp8* d, int n, uint8_t a) {
  if (a == 0) return;
  if (a == 255) {
    std::memmove(d, s, size_t(n));
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  i = sse2::Normal8Span(s, d, n, a);
#endif
  for (; i < n; ++i) Normal8Pixel(d[i], s[i], a);
}

// Codes 0 and 6 from a 1-bit source; h as in OneBitNormalSpan.
void OneBitCopySpan(const uint8_t* bits, int start, TBpp32* d, int n) {
  int i = 0;
#if defined(__SSE2__)
  i = sse2::OneBitCopySpan(bits, start, d, n);
#endif
  ForEachBit(bits, start + i, n - i, [&](int k, bool set) { d[i + k] = Bpp32(set ? 0xff000000u : 0xffffffffu); });
}

void OneBitNormalSpan(const uint8_t* bits, int start, TBpp32* d, int n, const TBpp32& c, uint8_t a) {
  int i = 0;
#if defined(__SSE2__)
  i = sse2::OneBitNormalSpan(bits, start, d, n, c, a);
#endif
  const int h = ((a + 1) * c.a) >> 8;
  ForEachSetBit(bits, start + i, n - i, [&](int k) {
    TBpp32& dp = d[i + k];
    if (dp.a == 0) return;
    if (c.a == 255 && a == 255)
      SetColour(dp, c);
    else
      MixBy256(dp, c, h);
  });
}

// Codes 22 and 23: lower the destination alpha by an amount, colours untouched.
inline void EraseAlpha(TBpp32& d, uint32_t amount) { d.a = SubClamp(d.a, int(amount)); }

}  // namespace

// ---------------------------------------------------------------------------
// 32 ← 32

void Blt(const CBltInfo<TBpp32>* info, const TBpp32* src, int srcIndex, TBpp32* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const TBpp32* s = src + srcIndex;
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  const TBltType type = info->type;
  switch (type) {
    case bltCopy: std::memmove(d, s, size_t(count) * sizeof(TBpp32)); return;
    case bltAnd: Each(d, s, count, [](TBpp32& dp, const TBpp32& sp) { SetWord(dp, Word(dp) & Word(sp)); }); return;
    case bltOr: Each(d, s, count, [](TBpp32& dp, const TBpp32& sp) { SetWord(dp, Word(dp) | Word(sp)); }); return;
    case bltNormal: NormalSpan32(s, d, count, a); return;
    case bltColourKey: {
      const uint32_t key = Word(info->key);
      Each(d, s, count, [key, a](TBpp32& dp, const TBpp32& sp) {
        if (Word(sp) != key) PixelSet(&dp, &sp, a);
      });
      return;
    }
    case bltNormalDA: NormalDASpan32(s, d, count, a); return;
    case bltEraseAlpha:
      Each(d, s, count, [a](TBpp32& dp, const TBpp32& sp) {
        if (sp.a != 0) EraseAlpha(dp, Div255(uint32_t(sp.a) * a));
      });
      return;
    case bltEraseAlphaOutside:
      Each(d, s, count, [a](TBpp32& dp, const TBpp32& sp) {
        if (sp.a != 255) EraseAlpha(dp, Div255(uint32_t(255 - sp.a) * a));
      });
      return;
    default: break;
  }
  // Codes 7..16 and 29..38: the blend modes' own spans.
  ModeSpan32(type, s, d, count, a);
}

// ---------------------------------------------------------------------------
// 32 ← 1: set bits paint the request's colour c.

void Blt(const CBltInfo<TBpp32>* info, const TBpp1* src, int srcIndex, TBpp32* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const uint8_t* bits = Bytes(src);
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  const TBpp32 c = info->colour;
  const TBltType type = info->type;
  const TBpp32 black = Bpp32(0xff000000u);
  // Code 6 and the opaque case of 28 mix by h = ((a + 1) × cA) >> 8.
  const int h = ((a + 1) * c.a) >> 8;
  switch (type) {
    case bltCopy: OneBitCopySpan(bits, srcIndex, d, count); return;
    case bltOr: ForEachSetBit(bits, srcIndex, count, [&](int i) { d[i] = black; }); return;
    case bltXor:
      ForEachSetBit(bits, srcIndex, count, [&](int i) {
        const TBpp32 inverted = Bpp32(~Word(d[i]));
        if (a == 255)
          d[i] = inverted;
        else
          PixelSet(&d[i], &inverted, a);
      });
      return;
    case bltNormal: OneBitNormalSpan(bits, srcIndex, d, count, c, a); return;
    case bltInverse: {
      const int qb = (255 - c.b) * a / 255, qg = (255 - c.g) * a / 255, qr = (255 - c.r) * a / 255;
      ForEachSetBit(bits, srcIndex, count, [&](int i) {
        d[i].b = uint8_t(InvertBy(d[i].b, qb));
        d[i].g = uint8_t(InvertBy(d[i].g, qg));
        d[i].r = uint8_t(InvertBy(d[i].r, qr));
      });
      return;
    }
    case bltNormalDA:
      ForEachSetBit(bits, srcIndex, count, [&](int i) {
        TBpp32& dp = d[i];
        if (dp.a == 0) {
          dp = c;
          if (a != 255) dp.a = uint8_t(h);
        } else if (c.a == 255 && a == 255) {
          dp = c;
        } else if (dp.a == 255) {
          MixBy256(dp, c, h);
        } else {
          PixelSetDA(&dp, &c, a);
        }
      });
      return;
    case bltEraseAlpha: ForEachSetBit(bits, srcIndex, count, [&](int i) { EraseAlpha(d[i], a); }); return;
    case bltEraseAlphaOutside:
      ForEachBit(bits, srcIndex, count, [&](int i, bool set) {
        if (!set) EraseAlpha(d[i], a);
      });
      return;
    default: break;
  }
  WithOperator(type, [&]<Op32 op, bool>() { ForEachSetBit(bits, srcIndex, count, [&](int i) { op(&d[i], &c, a); }); });
}

// ---------------------------------------------------------------------------
// 32 ← 8: the value is the coverage of the colour c.

void Blt(const CBltInfo<TBpp32>* info, const TBpp8* src, int srcIndex, TBpp32* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const TBpp8* s = src + srcIndex;
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  const TBpp32 c = Word(info->colour) == 0 ? Bpp32(0xff000000u) : info->colour;
  const TBltType type = info->type;
  // Transparent destination under codes 28..38: the colour with alpha v at
  // full opacity, else ((a + 1) × v) >> 8.
  auto onTransparent = [&](TBpp32& dp, int v) {
    dp = c;
    dp.a = uint8_t(a == 255 ? v : ((a + 1) * v) >> 8);
  };
  switch (type) {
    case bltPalette: {
      const TBpp32* palette = info->palette;
      if (!palette) return;
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) { PixelSet(&dp, &palette[v.v], a); });
      return;
    }
    case bltNormal: PaintSpan(s, d, count, c, a); return;
    case bltInverse: {
      const int qb = (255 - c.b) * a / 255, qg = (255 - c.g) * a / 255, qr = (255 - c.r) * a / 255;
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) {
        if (v.v == 0) return;
        if (v.v == 255 && a == 255) {
          dp.b = uint8_t(InvertBy(dp.b, qb));
          dp.g = uint8_t(InvertBy(dp.g, qg));
          dp.r = uint8_t(InvertBy(dp.r, qr));
        } else {
          const int m = a * v.v / 255 + 1;
          dp.b = uint8_t(InvertBy(dp.b, (qb * m) >> 8));
          dp.g = uint8_t(InvertBy(dp.g, (qg * m) >> 8));
          dp.r = uint8_t(InvertBy(dp.r, (qr * m) >> 8));
        }
      });
      return;
    }
    case bltNormalDA:
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) {
        if (v.v == 0) return;
        if (dp.a == 0) {
          onTransparent(dp, v.v);
        } else if (c.a == 255 && a == 255 && v.v == 255) {
          dp = c;
        } else {
          const int m = ((a + 1) * v.v) >> 8;
          if (dp.a == 255)
            MixBy256(dp, c, m);
          else
            PixelSetDA(&dp, &c, uint8_t(m));
        }
      });
      return;
    case bltPaintOutside:
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) {
        if (v.v == 255) return;
        const int o = a * (255 - v.v);
        if (o == 65025)
          dp = c;
        else
          PixelSet(&dp, &c, uint8_t(o / 255));
      });
      return;
    case bltEraseAlpha:
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) {
        if (v.v != 0) EraseAlpha(dp, Div255(uint32_t(v.v) * a));
      });
      return;
    case bltEraseAlphaOutside:
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) {
        if (v.v != 255) EraseAlpha(dp, Div255(uint32_t(255 - v.v) * a));
      });
      return;
    case bltTowardGrey:
      Each(d, s, count, [&](TBpp32& dp, TBpp8 v) {
        if (v.v == 0) return;
        const int t = int(Div255(Div255(uint32_t(v.v) * a) * 127));
        auto toward = [t](uint8_t& b) { b = uint8_t(b >= 128 ? b - t : b + t); };
        toward(dp.b);
        toward(dp.g);
        toward(dp.r);
        toward(dp.a);
      });
      return;
    default: break;
  }
  // Plain operators take the coverage; destination-alpha operators
  // ((a + 1) × v) >> 8, or paint a transparent destination as code 28.
  GreyModeSpan(type, s, c, d, count, a);
}

// ---------------------------------------------------------------------------
// 8 ← 32: the ink of a colour pixel is its darkness 255 − Y.

void Blt(const CBltInfo<TBpp8>* info, const TBpp32* src, int srcIndex, TBpp8* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const TBpp32* s = src + srcIndex;
  TBpp8* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  switch (info->type) {
    case bltCopy:
    case bltInk:
      Each(d, s, count, [](TBpp8& dp, const TBpp32& sp) {
        dp.v = uint8_t(Div255(uint32_t(sp.a) * uint32_t(255 - ARGB2Y(sp))));
      });
      return;
    case bltNormal:
    case bltNormalDA:
      Each(d, s, count, [a](TBpp8& dp, const TBpp32& sp) {
        const TBpp8 ink(uint8_t(255 - ARGB2Y(sp)));
        PixelSet(&dp, &ink, uint8_t(Div255(uint32_t(sp.a) * a)));
      });
      return;
    case bltErase:
      Each(d, s, count, [a](TBpp8& dp, const TBpp32& sp) {
        const TBpp8 ink(uint8_t(255 - ARGB2Y(sp)));
        PixelSetSub(&dp, &ink, uint8_t(Div255(uint32_t(sp.a) * a)));
      });
      return;
    case bltAlpha: Each(d, s, count, [](TBpp8& dp, const TBpp32& sp) { dp.v = sp.a; }); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// 8 ← 8

void Blt(const CBltInfo<TBpp8>* info, const TBpp8* src, int srcIndex, TBpp8* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const TBpp8* s = src + srcIndex;
  TBpp8* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  switch (info->type) {
    case bltCopy: std::memmove(d, s, size_t(count)); return;
    case bltAnd: Each(d, s, count, [](TBpp8& dp, TBpp8 v) { dp.v &= v.v; }); return;
    case bltOr: Each(d, s, count, [](TBpp8& dp, TBpp8 v) { dp.v |= v.v; }); return;
    case bltNormal: Normal8Span(s, d, count, a); return;
    case bltAdd: Each(d, s, count, [a](TBpp8& dp, const TBpp8& v) { PixelSetAdd(&dp, &v, a); }); return;
    case bltErase: Each(d, s, count, [a](TBpp8& dp, const TBpp8& v) { PixelSetSub(&dp, &v, a); }); return;
    case bltEraseOutside:
      Each(d, s, count, [a](TBpp8& dp, TBpp8 v) {
        const TBpp8 inverted(uint8_t(255 - v.v));
        PixelSetSub(&dp, &inverted, a);
      });
      return;
    case bltPaint: {
      const uint32_t c = info->colour.v;
      Each(d, s, count, [a, c](TBpp8& dp, TBpp8 v) {
        if (v.v == 0) return;
        const uint32_t h = Div255(uint32_t(v.v) * a);
        dp.v = uint8_t(Div255(h * c + dp.v * (255 - h)));
      });
      return;
    }
    case bltColourKey: {
      const uint8_t key = info->key.v;
      Each(d, s, count, [a, key](TBpp8& dp, const TBpp8& v) {
        if (v.v != key) PixelSet(&dp, &v, a);
      });
      return;
    }
    case bltMax:
      Each(d, s, count, [a](TBpp8& dp, const TBpp8& v) {
        TBpp8 blended = dp;
        PixelSet(&blended, &v, a);
        if (blended.v > dp.v) dp = blended;
      });
      return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// 8 ← 1

void Blt(const CBltInfo<TBpp8>* info, const TBpp1* src, int srcIndex, TBpp8* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const uint8_t* bits = Bytes(src);
  TBpp8* d = dst + dstIndex;
  switch (info->type) {
    case bltCopy: ForEachBit(bits, srcIndex, count, [d](int i, bool set) { d[i].v = set ? 255 : 0; }); return;
    case bltOr: ForEachSetBit(bits, srcIndex, count, [d](int i) { d[i].v = 255; }); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// 1-bit destinations

namespace {

// Sets or clears bit dstIndex + i of the row where decide(i) is 1 or 0; −1
// leaves the bit.
template <class Decide>
void DecideBits(TBpp1* dst, int dstIndex, int count, Decide decide) {
  uint8_t* bits = Bytes(dst);
  for (int i = 0; i < count; ++i) {
    const int v = decide(i);
    if (v >= 0) BitPut(bits, dstIndex + i, v != 0);
  }
}

}  // namespace

void Blt(const CBltInfo<TBpp1>* info, const TBpp32* src, int srcIndex, TBpp1* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const TBpp32* s = src + srcIndex;
  auto light = [s](int i) { return s[i].r + s[i].g + s[i].b >= 384; };
  switch (info->type) {
    case bltNormal:  // dark ink sets, light clears
      DecideBits(dst, dstIndex, count, [&](int i) { return s[i].a < 128 ? -1 : light(i) ? 0 : 1; });
      return;
    case bltErase:
      DecideBits(dst, dstIndex, count, [&](int i) { return s[i].a >= 128 && !light(i) ? 0 : -1; });
      return;
    default: return;
  }
}

void Blt(const CBltInfo<TBpp1>* info, const TBpp8* src, int srcIndex, TBpp1* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  const TBpp8* s = src + srcIndex;
  switch (info->type) {
    case bltOr: DecideBits(dst, dstIndex, count, [s](int i) { return s[i].v >= 128 ? 1 : -1; }); return;
    case bltErase: DecideBits(dst, dstIndex, count, [s](int i) { return s[i].v >= 128 ? 0 : -1; }); return;
    case bltEraseOutside: DecideBits(dst, dstIndex, count, [s](int i) { return s[i].v < 128 ? 0 : -1; }); return;
    default: return;
  }
}

void Blt(const CBltInfo<TBpp1>* info, const TBpp1* src, int srcIndex, TBpp1* dst, int dstIndex, int count) {
  if (!info || !src || !dst || count <= 0) return;
  int rop;
  switch (info->type) {
    case bltCopy: rop = ropCopy; break;
    case bltAnd: rop = ropAnd; break;
    case bltOr: rop = ropOr; break;
    case bltXor: rop = ropXor; break;
    case bltErase: rop = ropErase; break;
    default: return;
  }
  BitCopy(Bytes(src), srcIndex, count, Bytes(dst), dstIndex, rop);
}

// ---------------------------------------------------------------------------
// Stretched spans: destination pixel i reads source pixel (srcStart + i × step) >> 16.

namespace {

// Calls op(d[i], source position) for each destination pixel.
template <class Op>
inline void EachStretched(TBpp32* d, int n, int srcStart, int step, Op op) {
  int64_t f = srcStart;
  for (int i = 0; i < n; ++i, f += step) op(d[i], f);
}

}  // namespace

void BltStr(const CBltInfo<TBpp32>* info, const TBpp32* src, TBpp32* dst, int dstIndex, int count, int srcStart,
            int /*srcWidth*/, int step) {
  if (!info || !src || !dst || count <= 0) return;
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  switch (info->type) {
    case bltCopy: EachStretched(d, count, srcStart, step, [src](TBpp32& dp, int64_t f) { dp = src[f >> 16]; }); return;
    case bltNormal:
      EachStretched(d, count, srcStart, step, [src, a](TBpp32& dp, int64_t f) { PixelSet(&dp, &src[f >> 16], a); });
      return;
    case bltNormalDA:
      EachStretched(d, count, srcStart, step, [src, a](TBpp32& dp, int64_t f) {
        const TBpp32& sp = src[f >> 16];
        if (sp.a == 0) return;
        if (dp.a == 0) {
          dp = sp;
          if (a != 255) dp.a = uint8_t(((a + 1) * sp.a) >> 8);
        } else if (sp.a == 255 && a == 255) {
          dp = sp;
        } else if (dp.a == 255) {
          PixelSet(&dp, &sp, a);
        } else {
          PixelSetDA(&dp, &sp, a);
        }
      });
      return;
    default: return;
  }
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp8* src, TBpp32* dst, int dstIndex, int count, int srcStart,
            int /*srcWidth*/, int step) {
  if (!info || !src || !dst || count <= 0) return;
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  const TBpp32 c = info->colour;
  switch (info->type) {
    case bltCopy:
      EachStretched(d, count, srcStart, step, [src, c](TBpp32& dp, int64_t f) {
        dp = c;
        dp.a = src[f >> 16].v;
      });
      return;
    case bltNormal:
      EachStretched(d, count, srcStart, step, [src, a, c](TBpp32& dp, int64_t f) {
        const uint8_t v = src[f >> 16].v;
        if (v == 0) return;
        const uint32_t l = Div255(uint32_t(v) * a);
        if (l == 255)
          dp = c;
        else
          PixelSet(&dp, &c, uint8_t(l));
      });
      return;
    case bltNormalDA:
      EachStretched(d, count, srcStart, step, [src, a, c](TBpp32& dp, int64_t f) {
        const uint8_t v = src[f >> 16].v;
        if (v != 0) PixelSetDA(&dp, &c, uint8_t(Div255(uint32_t(v) * a)));
      });
      return;
    default: return;
  }
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp1* src, TBpp32* dst, int dstIndex, int count, int srcStart,
            int /*srcWidth*/, int step) {
  if (!info || !src || !dst || count <= 0) return;
  const uint8_t* bits = Bytes(src);
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  const TBpp32 c = info->colour;
  auto isSet = [bits](int64_t f) { return ((bits[f >> 19] >> ((f >> 16) & 7)) & 1) != 0; };
  switch (info->type) {
    case bltCopy:
      EachStretched(d, count, srcStart, step, [&](TBpp32& dp, int64_t f) {
        dp = isSet(f) ? Bpp32(0xff000000u) : Bpp32(0xffffffffu);
      });
      return;
    case bltNormal:
      EachStretched(d, count, srcStart, step, [&](TBpp32& dp, int64_t f) {
        if (isSet(f)) PixelSet(&dp, &c, a);
      });
      return;
    case bltNormalDA:
      EachStretched(d, count, srcStart, step, [&](TBpp32& dp, int64_t f) {
        if (isSet(f)) PixelSetDA(&dp, &c, a);
      });
      return;
    default: return;
  }
}

bool CBltStrWalk::Setup(const TClipBltStrInfo& clip, bool offset, int srcWidth, int srcHeight) {
  constexpr double kOne = 65536.0;
  const int64_t extra = offset ? 512 : 0;
  const int64_t xs = int64_t(clip.sx * kOne) + extra;
  const int64_t stepX = int64_t(clip.stepX * kOne);
  m_ys = int64_t(clip.sy * kOne) + extra;
  m_stepY = int64_t(clip.stepY * kOne);
  m_firstRow = int(clip.dy);
  m_endRow = int(clip.dy + clip.dh);
  m_column = int(clip.dx);
  m_count = int(clip.dw);
  m_srcWidth = srcWidth;
  m_srcHeight = srcHeight;
  if (srcWidth <= 0 || srcHeight <= 0 || xs + int64_t(m_count) * stepX > INT32_MAX) return false;
  // Pixels i < inside have xs + i × stepX below the source's right edge.
  const int64_t edge = int64_t(srcWidth) << 16;
  int64_t inside = m_count;
  if (xs >= edge)
    inside = 0;
  else if (stepX > 0)
    inside = std::min<int64_t>(m_count, (edge - xs + stepX - 1) / stepX);
  m_inside = int(inside);
  m_xs = int(xs);
  m_stepX = int(stepX);
  // Used only when a position reaches the edge, so it fits as those do.
  m_lastColumn = m_inside < m_count ? int((int64_t(srcWidth) - 1) << 16) : 0;
  return true;
}

// ---------------------------------------------------------------------------
// Masked spans: g = Div255(v × alpha), then Div255(m × g).

namespace {

template <class D, class Op>
inline void EachMasked(D* d, const TBpp8* s, const TBpp8* m, int n, uint8_t a, Op op) {
  for (int i = 0; i < n; ++i) {
    const uint32_t v = s[i].v, mv = m[i].v;
    if (v == 0 || mv == 0) continue;
    op(d[i], v, Div255(mv * Div255(v * a)));
  }
}

}  // namespace

void BltMask(const CBltInfo<TBpp32>* info, const TBpp8* src, int srcIndex, TBpp32* dst, int dstIndex, int count,
             const TBpp8* mask) {
  if (!info || !src || !dst || !mask || count <= 0) return;
  const TBpp8* s = src + srcIndex;
  const TBpp8* m = mask + srcIndex;
  TBpp32* d = dst + dstIndex;
  const uint8_t a = info->alpha;
  const TBpp32 c = info->colour;
  switch (info->type) {
    case bltNormal:
      EachMasked(d, s, m, count, a, [c](TBpp32& dp, uint32_t, uint32_t g) {
        if (g == 255) {
          SetColour(dp, c);
          return;
        }
        const uint32_t h = Div255(g * c.a), ih = 255 - h;
        dp.b = uint8_t(Div255(h * c.b + dp.b * ih));
        dp.g = uint8_t(Div255(h * c.g + dp.g * ih));
        dp.r = uint8_t(Div255(h * c.r + dp.r * ih));
      });
      return;
    case bltNormalDA:
      EachMasked(d, s, m, count, a, [c](TBpp32& dp, uint32_t, uint32_t g) {
        if (c.a == 255 && g == 255) {
          dp = c;
        } else if (dp.a == 0) {
          dp = c;
          if (g != 255) dp.a = uint8_t(Div255(g * c.a));
        } else if (dp.a == 255) {
          PixelSet(&dp, &c, uint8_t(g));
        } else {
          PixelSetDA(&dp, &c, uint8_t(g));
        }
      });
      return;
    case bltEraseAlpha:
      EachMasked(d, s, m, count, a, [](TBpp32& dp, uint32_t, uint32_t g) { EraseAlpha(dp, g); });
      return;
    default: return;
  }
}

void BltMask(const CBltInfo<TBpp8>* info, const TBpp8* src, int srcIndex, TBpp8* dst, int dstIndex, int count,
             const TBpp8* mask) {
  if (!info || !src || !dst || !mask || count <= 0) return;
  switch (info->type) {
    case bltNormal:
    case bltPaint: {
      const uint32_t c = info->colour.v;
      EachMasked(dst + dstIndex, src + srcIndex, mask + srcIndex, count, info->alpha,
                 [c](TBpp8& dp, uint32_t, uint32_t g) { dp.v = uint8_t(Div255(c * g + dp.v * (255 - g))); });
      return;
    }
    default: return;
  }
}

void BltMask(const CBltInfo<TBpp1>* info, const TBpp8* src, int srcIndex, TBpp1* dst, int dstIndex, int count,
             const TBpp8* mask) {
  if (!info || !src || !dst || !mask || count <= 0) return;
  const TBpp8* s = src + srcIndex;
  const TBpp8* m = mask + srcIndex;
  int value;
  switch (info->type) {
    case bltOr: value = 1; break;
    case bltErase: value = 0; break;
    default: return;
  }
  DecideBits(dst, dstIndex, count, [&](int i) { return s[i].v >= 128 && m[i].v >= 128 ? value : -1; });
}

}  // namespace neet
