/*
 * Lays one colour at one strength over a run of 32-bit pixels. DabSpan32 settles the trivial
 * cases, then lets a vector kernel do as much of the run as it can; the kernel returns how many
 * pixels it finished and DabPixel32 does the rest. TDabConstants holds what depends on colour and
 * strength alone, so it is worked out once a span. The scalar rule and both kernels must give
 * equal bytes, so a change to one formula belongs in all three.
 */
#include "engine/draw/dab_span.h"

#include <algorithm>
#include <cstdint>

#include "engine/image/blend_ops.h"

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

namespace neet {

void DabPixel32(TBpp32* p, const TBpp32& c, int m) noexcept {
  if (p->a == 0) {
    *p = c;
    // At m = 255 the product gives c.a back, so the test just saves a division. Otherwise 200 ×
    // 100 / 255 truncates to 78.
    if (m != 255) p->a = uint8_t(c.a * m / 255);
    return;
  }
  if (c.a == 255 && m == 255) {
    *p = c;
    return;
  }
  const int A = c.a * m;
  const int v = int(Div255(uint32_t(A)));
  // The weights v and 255 − v add up to 255, so no division by W is needed and alpha stays as it
  // is. With v = 64, colour 200 over 100 gives 31900 / 255 = 125.
  if (p->a == 255) {
    p->b = uint8_t(Div255(uint32_t(c.b * v + p->b * (255 - v))));
    p->g = uint8_t(Div255(uint32_t(c.g * v + p->g * (255 - v))));
    p->r = uint8_t(Div255(uint32_t(c.r * v + p->r * (255 - v))));
    return;
  }
  const int D = 255 * p->a;
  const int d = int(Div255(uint32_t(D)));
  // Equals A + (255 − v) × alpha. For colour alpha 128, m = 128 and pixel alpha 100: A = 16384, v
  // = 64, W = 16384 + 25500 − 6400 = 35484, and the new alpha is 139.
  const int W = A + D - v * d;
  // Guards the division in mix. For m in 0..255 W is above 0 here, since the pixel's alpha is.
  if (W <= 0) return;
  const int keep = (255 - v) * d;
  auto mix = [&](uint8_t& ch, uint8_t cc) {
    if (ch != cc) ch = uint8_t((ch * keep + cc * A) / W);
  };
  mix(p->b, c.b);
  mix(p->g, c.g);
  mix(p->r, c.r);
  p->a = uint8_t(std::min<uint32_t>(Div255(uint32_t(W)), 255));
}

namespace {

// The constants of one span: the colour's channels times A and times v, the
// weight 255 − v, and the word a transparent pixel becomes.
struct TDabConstants {
  int A, v, keepPerAlpha;
  int cA[3], cv[3];
  uint32_t onTransparent;

  TDabConstants(const TBpp32& c, int m) {
    A = c.a * m;
    v = int(Div255(uint32_t(A)));
    keepPerAlpha = 255 - v;
    // Blue, green, red, so index k is the byte at bit 8 × k of the pixel word; the kernels shift
    // by 8 × c on that basis.
    const int ch[3] = {c.b, c.g, c.r};
    for (int k = 0; k < 3; ++k) cA[k] = ch[k] * A, cv[k] = ch[k] * v;
    TBpp32 t = c;
    t.a = uint8_t(c.a * m / 255);
    onTransparent = t.Value();
  }
};

#if defined(NEET_X86_VECTORS)

// With D = 255 × a, Div255(D) is a, so W = A + (255 − v) × a = A + keep,
// and a channel equal to the colour's stays: (c × keep + c × A) / W = c.

namespace sse2 {

// Floor of x / 255 by shifts, exact over the range used here, 0..65279: 35484 gives 35484 + 138 +
// 1 = 35623, shifted right by 8 to 139.
inline __m128i Div255In32(__m128i x) {
  const __m128i one = _mm_set1_epi32(1);
  return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_srli_epi32(_mm_add_epi32(x, one), 8)), one), 8);
}

// The constants of TDabConstants, one per lane.
struct TLanes {
  // Floats, because SSE2 has neither a 32-bit low multiply nor an integer division.
  __m128 A, keepPerAlpha, cA[3], cv[3];
  __m128i onTransparent;
};

inline TLanes Constant(const TDabConstants& k) {
  TLanes l;
  l.A = _mm_set1_ps(float(k.A));
  l.keepPerAlpha = _mm_set1_ps(float(k.keepPerAlpha));
  for (int c = 0; c < 3; ++c) l.cA[c] = _mm_set1_ps(float(k.cA[c])), l.cv[c] = _mm_set1_ps(float(k.cv[c]));
  l.onTransparent = _mm_set1_epi32(int(k.onTransparent));
  return l;
}

// Four pixels.
inline __m128i Dab4(__m128i px, const TLanes& k) {
  const __m128i byte = _mm_set1_epi32(0xff);
  const __m128i alpha = _mm_srli_epi32(px, 24);
  const __m128i isZero = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
  const __m128i isOpaque = _mm_cmpeq_epi32(alpha, byte);
  const int zeroBits = _mm_movemask_ps(_mm_castsi128_ps(isZero));
  const int opaqueBits = _mm_movemask_ps(_mm_castsi128_ps(isOpaque));
  __m128 ch[3];
  for (int c = 0; c < 3; ++c) ch[c] = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, 8 * c), byte));
  __m128i out = _mm_setzero_si128();
  if ((zeroBits | opaqueBits) != 0xf) {
    const __m128 keep = _mm_mul_ps(_mm_cvtepi32_ps(alpha), k.keepPerAlpha);
    // A transparent lane has keep 0, so with A = 0 it divides 0 by 0 below; the andnot after the
    // loop drops whatever that lane holds.
    const __m128 W = _mm_add_ps(keep, k.A);
    // SSE2 lacks a signed 32-bit minimum; the 16-bit one serves because the upper halves of both
    // operands are 0.
    __m128i general = _mm_slli_epi32(_mm_min_epi16(Div255In32(_mm_cvttps_epi32(W)), byte), 24);
    for (int c = 0; c < 3; ++c) {
      // At most 255 × W, so below 255 × 65280 = 16646400, which is under 2^24 = 16777216.
      const __m128 n = _mm_add_ps(_mm_mul_ps(ch[c], keep), k.cA[c]);
      general = _mm_or_si128(general, _mm_slli_epi32(_mm_cvttps_epi32(_mm_div_ps(n, W)), 8 * c));
    }
    out = _mm_andnot_si128(_mm_or_si128(isZero, isOpaque), general);
  }
  if (opaqueBits) {
    __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (int c = 0; c < 3; ++c) {
      const __m128 n = _mm_add_ps(_mm_mul_ps(ch[c], k.keepPerAlpha), k.cv[c]);
      opaque = _mm_or_si128(opaque, _mm_slli_epi32(Div255In32(_mm_cvttps_epi32(n)), 8 * c));
    }
    out = _mm_or_si128(out, _mm_and_si128(isOpaque, opaque));
  }
  return _mm_or_si128(out, _mm_and_si128(isZero, k.onTransparent));
}

// Returns the number of pixels done, a multiple of 4: for n = 10 it is 8, and the caller does the
// last 2.
int DabSpan(TBpp32* d, int n, const TDabConstants& k) {
  const TLanes lanes = Constant(k);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    auto* p = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(p, Dab4(_mm_loadu_si128(p), lanes));
  }
  return i;
}

}  // namespace sse2

namespace avx2 {

NEET_AVX2 inline __m256i Div255In32(__m256i x) {
  const __m256i one = _mm256_set1_epi32(1);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_add_epi32(x, one), 8)), one),
                           8);
}

struct TLanes {
  __m256 A, keepPerAlpha, cA[3], cv[3];
  __m256i onTransparent;
};

NEET_AVX2 inline TLanes Constant(const TDabConstants& k) {
  TLanes l;
  l.A = _mm256_set1_ps(float(k.A));
  l.keepPerAlpha = _mm256_set1_ps(float(k.keepPerAlpha));
  for (int c = 0; c < 3; ++c) l.cA[c] = _mm256_set1_ps(float(k.cA[c])), l.cv[c] = _mm256_set1_ps(float(k.cv[c]));
  l.onTransparent = _mm256_set1_epi32(int(k.onTransparent));
  return l;
}

// Eight pixels.
NEET_AVX2 inline __m256i Dab8(__m256i px, const TLanes& k) {
  const __m256i byte = _mm256_set1_epi32(0xff);
  const __m256i alpha = _mm256_srli_epi32(px, 24);
  const __m256i isZero = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
  const __m256i isOpaque = _mm256_cmpeq_epi32(alpha, byte);
  const int zeroBits = _mm256_movemask_ps(_mm256_castsi256_ps(isZero));
  const int opaqueBits = _mm256_movemask_ps(_mm256_castsi256_ps(isOpaque));
  __m256 ch[3];
  for (int c = 0; c < 3; ++c) ch[c] = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 8 * c), byte));
  __m256i out = _mm256_setzero_si256();
  if ((zeroBits | opaqueBits) != 0xff) {
    const __m256 keep = _mm256_mul_ps(_mm256_cvtepi32_ps(alpha), k.keepPerAlpha);
    const __m256 W = _mm256_add_ps(keep, k.A);
    __m256i general = _mm256_slli_epi32(_mm256_min_epi32(Div255In32(_mm256_cvttps_epi32(W)), byte), 24);
    for (int c = 0; c < 3; ++c) {
      // The fused form rounds once, but the exact value fits a float, so it equals the separate
      // multiply and add of the SSE2 kernel.
      const __m256 n = _mm256_fmadd_ps(ch[c], keep, k.cA[c]);
      general = _mm256_or_si256(general, _mm256_slli_epi32(_mm256_cvttps_epi32(_mm256_div_ps(n, W)), 8 * c));
    }
    out = _mm256_andnot_si256(_mm256_or_si256(isZero, isOpaque), general);
  }
  if (opaqueBits) {
    __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    for (int c = 0; c < 3; ++c) {
      const __m256 n = _mm256_fmadd_ps(ch[c], k.keepPerAlpha, k.cv[c]);
      opaque = _mm256_or_si256(opaque, _mm256_slli_epi32(Div255In32(_mm256_cvttps_epi32(n)), 8 * c));
    }
    out = _mm256_or_si256(out, _mm256_and_si256(isOpaque, opaque));
  }
  return _mm256_or_si256(out, _mm256_and_si256(isZero, k.onTransparent));
}

NEET_AVX2 int DabSpan(TBpp32* d, int n, const TDabConstants& k) {
  const TLanes lanes = Constant(k);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* p = reinterpret_cast<__m256i*>(d + i);
    _mm256_storeu_si256(p, Dab8(_mm256_loadu_si256(p), lanes));
  }
  // The last few pixels under a lane mask.
  if (i < n) {
    // Lane j is on when j < n − i: 3 pixels left turn on lanes 0 to 2. Masked-off lanes load as 0
    // and are not stored, so memory past d + n stays untouched.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* p = reinterpret_cast<int*>(d + i);
    _mm256_maskstore_epi32(p, mask, Dab8(_mm256_maskload_epi32(p, mask), lanes));
  }
  return n;
}

}  // namespace avx2

#endif

}  // namespace

void DabSpan32(TBpp32* d, int n, const TBpp32& c, int m, TSimdLevel level) noexcept {
  // DabPixel32 at m = 0 would still write the colour's channels into a transparent pixel, so
  // strength 0 must stop here.
  if (n <= 0 || m <= 0) return;
  // An opaque colour at full strength replaces every pixel.
  if (c.a == 255 && m == 255) {
    std::fill(d, d + n, c);
    return;
  }
  int i = 0;
#if defined(NEET_X86_VECTORS)
  switch (UsableSimdLevel(level)) {
    case TSimdLevel::avx512:
    case TSimdLevel::avx2: i = avx2::DabSpan(d, n, TDabConstants(c, m)); break;
    case TSimdLevel::sse2: i = sse2::DabSpan(d, n, TDabConstants(c, m)); break;
    case TSimdLevel::scalar: break;
  }
#else
  (void)level;
#endif
  // Picks up where the kernel stopped: up to 3 pixels after SSE2, none after AVX2, the whole span
  // at scalar level.
  for (; i < n; ++i) DabPixel32(d + i, c, m);
}

}  // namespace neet
