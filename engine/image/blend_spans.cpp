#include "engine/image/blend_spans.h"

#include <cstring>

#include "engine/image/blend_ops.h"

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

namespace neet {

void NormalDAPixel(TBpp32& dp, const TBpp32& sp, uint8_t a) noexcept {
  if (sp.a == 0) return;
  if (dp.a == 0) {
    dp = sp;
    if (a != 255) dp.a = uint8_t(Div255(uint32_t(a) * sp.a));
  } else if (sp.a == 255 && a == 255) {
    dp = sp;
  } else if (dp.a == 255) {
    const uint32_t l = Div255(uint32_t(sp.a) * a), il = 255 - l;
    dp.b = uint8_t(Div255(sp.b * l + dp.b * il));
    dp.g = uint8_t(Div255(sp.g * l + dp.g * il));
    dp.r = uint8_t(Div255(sp.r * l + dp.r * il));
  } else {
    PixelSetDA(&dp, &sp, a);
  }
}

namespace {

#if defined(NEET_X86_VECTORS)
namespace sse2 {

// x / 255 rounded down in 16-bit lanes (or in 32-bit lanes below 65536):
// (x × 32897) >> 23, exact for every x < 65536.
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(32897))), 7); }
inline __m128i Div255In32(__m128i x) {
  return _mm_srli_epi32(_mm_mulhi_epu16(x, _mm_set1_epi32(32897)), 7);
}

// Div255(c × s + (255 − c) × d) in 16-bit lanes (operands 0..255).
inline __m128i Mix(__m128i s, __m128i d, __m128i c) {
  const __m128i ic = _mm_sub_epi16(_mm_set1_epi16(255), c);
  return Div255(_mm_add_epi16(_mm_mullo_epi16(c, s), _mm_mullo_epi16(ic, d)));
}

// Each pixel's alpha lane copied to its four lanes (two pixels of 16-bit lanes).
inline __m128i AlphaLanes(__m128i p) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
// Code 28's arithmetic is long enough that the rows' memory would otherwise
// wait on it: both rows are fetched 1 KiB ahead (a prefetch never faults,
// also past the end of a row).
inline void Prefetch(const TBpp32* s, const TBpp32* d) {
  constexpr uintptr_t kAhead = 1024;
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(s) + kAhead), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(d) + kAhead), _MM_HINT_T0);
}
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline bool All32(__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xffff; }
inline __m128i AlphaMask() { return _mm_set1_epi32(int(0xff000000u)); }

// The colour of four pixels blended by PixelSet with opacity a (kFull: a is
// 255, so the coverage is sA itself, and four opaque sources give their own
// colour); alpha bytes undefined. salpha: the source words' alpha bytes.
template <bool kFull>
inline __m128i NormalColour(__m128i sv, __m128i salpha, __m128i dv, __m128i a16) {
  if (kFull && All32(salpha, AlphaMask())) return sv;
  const __m128i zero = _mm_setzero_si128();
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i c = AlphaLanes(s16);
    if (!kFull) c = Div255(_mm_mullo_epi16(c, a16));
    return Mix(s16, d16, c);
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                          half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
}

template <bool kFull>
int NormalSpan(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  const __m128i kAlphaMask = AlphaMask();
  const __m128i zero = _mm_setzero_si128(), a16 = _mm_set1_epi16(short(a));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = Load(s + i), salpha = _mm_and_si128(sv, kAlphaMask);
    if (All32(salpha, zero)) continue;
    const __m128i dv = Load(d + i);
    const __m128i colour = NormalColour<kFull>(sv, salpha, dv, a16);
    Store(d + i, _mm_or_si128(_mm_andnot_si128(kAlphaMask, colour), _mm_and_si128(dv, kAlphaMask)));
  }
  return i;
}

// ⌊(d × wd + W × s) / T⌋ of the channel kMask picks out. The channel's bytes
// stay where they are (worth 2^8 or 2^16 times their value) and the divisor t
// is T times the same power of two, which keeps every product exact and the
// quotient the same: a mask costs less than the shift that would move the
// bytes down.
template <int kMask>
inline __m128i OverChannel(__m128i sv, __m128i dv, __m128 Wf, __m128 wdf, __m128 t) {
  const __m128i mask = _mm_set1_epi32(kMask);
  const __m128 nf = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(dv, mask)), wdf),
                               _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(sv, mask)), Wf));
  return _mm_cvttps_epi32(_mm_div_ps(nf, t));
}

// Code 28 of four pixels of any alphas, one pixel per 32-bit lane (a > 0).
// T is below 65280 and every numerator n = d × wd + W × s below 2^24, so the
// float products and sums are exact, and the correctly rounded quotient
// n / T, truncated, is ⌊n / T⌋: a quotient that is not a whole number lies
// at least 1 / T below the next one, more than the rounding can move it.
// The three divisions stay: the vector forms are bound by their number of
// operations, not by the divider. One approximate reciprocal per pixel,
// q0 = trunc(n × rcp(T) − 1/4), one more where n − q0 × T ≥ T, gives the
// same quotients (checked for every T and every n ≤ 255 × T) but costs four
// operations per channel in place of each division, and ran a third slower
// with AVX2 and three quarters slower with SSE2.
// Every lane takes one formula: a lane over an opaque destination takes
// W = 255 × es (see avx512::NormalDAGeneral), so no lane needs the plain
// blend beside it.
// opaque: the lanes whose destination alpha is 255 (all ones), needed only
// below full opacity and when kAnyOpaque. Lanes of transparent sources are
// left to the caller (T may be 0 there).
template <bool kFull, bool kAnyOpaque>
inline __m128i NormalDAGeneral(__m128i sv, __m128i dv, __m128i a32, __m128i opaque) {
  const __m128i byte = _mm_set1_epi32(255);
  const __m128i sa = _mm_srli_epi32(sv, 24), da = _mm_srli_epi32(dv, 24);
  __m128i W, ies;
  if constexpr (kFull) {
    W = _mm_mullo_epi16(sa, byte);
    ies = _mm_sub_epi32(byte, sa);
  } else {
    const __m128i alpha = _mm_mullo_epi16(sa, a32);  // at most 65025: fits the low 16 bits
    const __m128i es = Div255In32(alpha);
    ies = _mm_sub_epi32(byte, es);
    W = alpha;
    if constexpr (kAnyOpaque)
      W = _mm_or_si128(_mm_andnot_si128(opaque, alpha), _mm_and_si128(opaque, _mm_mullo_epi16(es, byte)));
  }
  const __m128i wd = _mm_mullo_epi16(da, ies);
  const __m128i T = _mm_add_epi32(W, wd);
  const __m128 Wf = _mm_cvtepi32_ps(W), wdf = _mm_cvtepi32_ps(wd), Tf = _mm_cvtepi32_ps(T);
  const __m128i b = OverChannel<0xff>(sv, dv, Wf, wdf, Tf);
  const __m128i g = OverChannel<0xff00>(sv, dv, Wf, wdf, _mm_mul_ps(Tf, _mm_set1_ps(256.0f)));
  const __m128i r = OverChannel<0xff0000>(sv, dv, Wf, wdf, _mm_mul_ps(Tf, _mm_set1_ps(65536.0f)));
  // Div255(T) << 24 is (T × 32897) >> 23 << 24: the high product word moved
  // up by 17 with the bits below the alpha byte cleared.
  const __m128i alphaHigh = _mm_and_si128(_mm_slli_epi32(_mm_mulhi_epu16(T, _mm_set1_epi32(32897)), 17), AlphaMask());
  return _mm_or_si128(_mm_or_si128(b, alphaHigh), _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(r, 16)));
}

// Code 28: groups whose destinations are all opaque blend like code 6 and
// stay opaque; groups whose destinations are all transparent take the source
// words (alpha Div255(a × sA)) where sA is not 0; other groups are computed
// lane by lane (a > 0). The lane masks of the dispatch spare the general
// path its selections where no lane needs them (no opaque destination, no
// transparent source): on translucent layers most groups are such.
template <bool kFull>
int NormalDASpan(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  const __m128i kAlphaMask = AlphaMask();
  const __m128i zero = _mm_setzero_si128(), a16 = _mm_set1_epi16(short(a)), a32 = _mm_set1_epi32(a);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Prefetch(s + i, d + i);
    const __m128i sv = Load(s + i), salpha = _mm_and_si128(sv, kAlphaMask);
    const __m128i empty = _mm_cmpeq_epi32(salpha, zero);
    const int emptyLanes = _mm_movemask_epi8(empty);
    if (emptyLanes == 0xffff) continue;
    const __m128i dv = Load(d + i), dalpha = _mm_and_si128(dv, kAlphaMask);
    const __m128i opaque = _mm_cmpeq_epi32(dalpha, kAlphaMask);
    const int opaqueLanes = _mm_movemask_epi8(opaque);
    if (opaqueLanes == 0xffff) {
      const __m128i colour = NormalColour<kFull>(sv, salpha, dv, a16);
      Store(d + i, _mm_or_si128(colour, kAlphaMask));
    } else if (All32(dalpha, zero)) {
      __m128i word = sv;
      if (!kFull) {
        const __m128i alpha = Div255(_mm_mullo_epi16(_mm_srli_epi32(sv, 24), a16));
        word = _mm_or_si128(_mm_andnot_si128(kAlphaMask, sv), _mm_slli_epi32(alpha, 24));
      }
      Store(d + i, _mm_or_si128(_mm_and_si128(empty, dv), _mm_andnot_si128(empty, word)));
    } else {
      const __m128i out = opaqueLanes != 0 ? NormalDAGeneral<kFull, true>(sv, dv, a32, opaque)
                                           : NormalDAGeneral<kFull, false>(sv, dv, a32, opaque);
      // Lanes of transparent sources keep d (where the destination is
      // transparent too, T = 0 and the quotients are undefined).
      Store(d + i, emptyLanes == 0 ? out : _mm_or_si128(_mm_and_si128(empty, dv), _mm_andnot_si128(empty, out)));
    }
  }
  return i;
}

}  // namespace sse2

namespace avx2 {

NEET_AVX2 inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
NEET_AVX2 inline void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
NEET_AVX2 inline bool All32(__m256i a, __m256i b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }

// As in sse2: exact x / 255 for x < 65536 in 16-bit lanes, or in 32-bit lanes.
NEET_AVX2 inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(32897))), 7);
}
NEET_AVX2 inline __m256i Div255In32(__m256i x) {
  return _mm256_srli_epi32(_mm256_mulhi_epu16(x, _mm256_set1_epi32(32897)), 7);
}

// PixelSet's colour of two halves of four pixels in 16-bit lanes: coverage
// c = sA (kFull) or Div255(sA × a), then Div255(c × s + (255 − c) × d).
template <bool kFull>
NEET_AVX2 inline __m256i NormalHalf(__m256i s16, __m256i d16, __m256i a16) {
  __m256i c = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  if (!kFull) c = Div255(_mm256_mullo_epi16(c, a16));
  const __m256i ic = _mm256_sub_epi16(_mm256_set1_epi16(255), c);
  return Div255(_mm256_add_epi16(_mm256_mullo_epi16(c, s16), _mm256_mullo_epi16(ic, d16)));
}

// The colour of eight pixels blended by PixelSet; alpha bytes undefined.
// Transparent and opaque sources need no shortcut: coverage 0 gives d and
// coverage 255 gives s.
template <bool kFull>
NEET_AVX2 inline __m256i NormalColour(__m256i sv, __m256i dv, __m256i a16) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(NormalHalf<kFull>(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), a16),
                             NormalHalf<kFull>(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), a16));
}

// Every group is computed and stored: on layers, whose runs of transparent,
// opaque and translucent pixels change every few groups, the arithmetic
// costs less than the branches that would pass groups over.
template <bool kFull>
NEET_AVX2 int NormalSpan(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  const __m256i kAlphaMask = _mm256_set1_epi32(int(0xff000000u));
  const __m256i a16 = _mm256_set1_epi16(short(a));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i), dv = Load(d + i);
    Store(d + i, _mm256_blendv_epi8(NormalColour<kFull>(sv, dv, a16), dv, kAlphaMask));
  }
  return i;
}

// Byte kByte of every pixel, in 32-bit lanes.
template <int kByte>
NEET_AVX2 inline __m256i ChannelOf(__m256i v) {
  const char z = char(0x80);
  return _mm256_shuffle_epi8(v, _mm256_setr_epi8(kByte, z, z, z, 4 + kByte, z, z, z, 8 + kByte, z, z, z, 12 + kByte,
                                                 z, z, z, kByte, z, z, z, 4 + kByte, z, z, z, 8 + kByte, z, z, z,
                                                 12 + kByte, z, z, z));
}

// ⌊(d × wd + W × s) / T⌋ of one channel (exact: see sse2::NormalDAGeneral).
template <int kByte>
NEET_AVX2 inline __m256i OverChannel(__m256i sv, __m256i dv, __m256 Wf, __m256 wdf, __m256 Tf) {
  const __m256 nf = _mm256_fmadd_ps(_mm256_cvtepi32_ps(ChannelOf<kByte>(dv)), wdf,
                                    _mm256_mul_ps(_mm256_cvtepi32_ps(ChannelOf<kByte>(sv)), Wf));
  return _mm256_cvttps_epi32(_mm256_div_ps(nf, Tf));
}

// Code 28 of eight pixels of any alphas, as sse2::NormalDAGeneral with a
// fused multiply-add, every lane by one formula: a lane over an opaque
// destination takes W = 255 × es, so that the quotient is the opaque blend
// (see avx512::NormalDAGeneral).
template <bool kFull>
NEET_AVX2 inline __m256i NormalDAGeneral(__m256i sv, __m256i dv, __m256i a32) {
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i da = _mm256_srli_epi32(dv, 24), sa = _mm256_srli_epi32(sv, 24);
  __m256i W, ies;
  if constexpr (kFull) {
    W = _mm256_mullo_epi16(sa, byte);
    ies = _mm256_sub_epi32(byte, sa);
  } else {
    const __m256i alpha = _mm256_mullo_epi16(sa, a32);  // at most 65025
    const __m256i es = Div255In32(alpha);
    ies = _mm256_sub_epi32(byte, es);
    W = _mm256_blendv_epi8(alpha, _mm256_mullo_epi16(es, byte), _mm256_cmpeq_epi32(da, byte));
  }
  const __m256i wd = _mm256_mullo_epi16(da, ies);
  const __m256i T = _mm256_add_epi32(W, wd);
  const __m256 Wf = _mm256_cvtepi32_ps(W), wdf = _mm256_cvtepi32_ps(wd), Tf = _mm256_cvtepi32_ps(T);
  const __m256i b = OverChannel<0>(sv, dv, Wf, wdf, Tf);
  const __m256i g = OverChannel<1>(sv, dv, Wf, wdf, Tf);
  const __m256i r = OverChannel<2>(sv, dv, Wf, wdf, Tf);
  // Lanes to bytes: per 128-bit half b0..b3 g0..g3 r0..r3 a0..a3, then
  // interleaved into pixels.
  const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(b, g), _mm256_packus_epi32(r, Div255In32(T)));
  const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13,
                                         2, 6, 10, 14, 3, 7, 11, 15);
  const __m256i out = _mm256_shuffle_epi8(packed, order);
  // T = 0 (a transparent source over a transparent destination) keeps d.
  return _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(T, _mm256_setzero_si256()));
}

template <bool kFull>
NEET_AVX2 int NormalDASpan(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  const __m256i kAlphaMask = _mm256_set1_epi32(int(0xff000000u));
  const __m256i zero = _mm256_setzero_si256(), a16 = _mm256_set1_epi16(short(a)), a32 = _mm256_set1_epi32(a);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    sse2::Prefetch(s + i, d + i);
    const __m256i sv = Load(s + i);
    if (_mm256_testz_si256(sv, kAlphaMask)) continue;
    const __m256i dv = Load(d + i);
    if (_mm256_testc_si256(dv, kAlphaMask)) {
      Store(d + i, _mm256_or_si256(NormalColour<kFull>(sv, dv, a16), kAlphaMask));
    } else if (_mm256_testz_si256(dv, kAlphaMask)) {
      __m256i word = sv;
      if (!kFull) {
        const __m256i alpha = Div255(_mm256_mullo_epi16(_mm256_srli_epi32(sv, 24), a16));
        word = _mm256_blendv_epi8(sv, _mm256_slli_epi32(alpha, 24), kAlphaMask);
      }
      Store(d + i, _mm256_blendv_epi8(word, dv, _mm256_cmpeq_epi32(_mm256_and_si256(sv, kAlphaMask), zero)));
    } else {
      Store(d + i, NormalDAGeneral<kFull>(sv, dv, a32));
    }
  }
  return i;
}

}  // namespace avx2

// GCC 12 takes the intrinsics' deliberately undefined start values for
// uninitialised reads.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace avx512 {

// As in sse2: exact x / 255 for x < 65536, in 32-bit lanes.
NEET_AVX512 inline __m512i Div255In32(__m512i x) {
  return _mm512_srli_epi32(_mm512_mulhi_epu16(x, _mm512_set1_epi32(32897)), 7);
}

// Byte kByte of every pixel, in 32-bit lanes.
template <int kByte>
NEET_AVX512 inline __m512i ChannelOf(__m512i v) {
  if constexpr (kByte == 0) {
    return _mm512_and_si512(v, _mm512_set1_epi32(255));
  } else {
    const char z = char(0x80);
    const __m128i pick = _mm_setr_epi8(kByte, z, z, z, 4 + kByte, z, z, z, 8 + kByte, z, z, z, 12 + kByte, z, z, z);
    return _mm512_shuffle_epi8(v, _mm512_broadcast_i32x4(pick));
  }
}

// ⌊(d × wd + W × s) / T⌋ of one channel (exact: see sse2::NormalDAGeneral).
template <int kByte>
NEET_AVX512 inline __m512i OverChannel(__m512i sv, __m512i dv, __m512 Wf, __m512 wdf, __m512 Tf) {
  const __m512 nf = _mm512_fmadd_ps(_mm512_cvtepi32_ps(ChannelOf<kByte>(dv)), wdf,
                                    _mm512_mul_ps(_mm512_cvtepi32_ps(ChannelOf<kByte>(sv)), Wf));
  return _mm512_cvttps_epi32(_mm512_div_ps(nf, Tf));
}

// Code 28 of sixteen pixels of any alphas (a > 0), every lane by one
// formula. A lane over an opaque destination takes W = 255 × es, which makes
// wd = 255 × (255 − es) and T = 65025: the quotient is then the same number as
// the opaque blend Div255(s × es + d × (255 − es)), so its rounding and
// truncation give the same byte, and its alpha, Div255(T), is 255. At full
// opacity W is 255 × sA = 255 × es already, so those lanes need nothing.
// A transparent destination gives T = W and the source colour exactly; an
// opaque source at full opacity gives T = W = 65025 and the source word.
// Lanes of transparent sources are left to the caller (T may be 0 there).
template <bool kFull>
NEET_AVX512 inline __m512i NormalDAGeneral(__m512i sv, __m512i dv, __m512i a32) {
  const __m512i byte = _mm512_set1_epi32(255);
  const __m512i da = _mm512_srli_epi32(dv, 24), sa = _mm512_srli_epi32(sv, 24);
  __m512i W, ies;
  if constexpr (kFull) {
    W = _mm512_mullo_epi16(sa, byte);
    ies = _mm512_sub_epi32(byte, sa);
  } else {
    const __m512i alpha = _mm512_mullo_epi16(sa, a32);  // at most 65025
    const __m512i es = Div255In32(alpha);
    ies = _mm512_sub_epi32(byte, es);
    W = _mm512_mask_mov_epi32(alpha, _mm512_cmpeq_epi32_mask(da, byte), _mm512_mullo_epi16(es, byte));
  }
  const __m512i wd = _mm512_mullo_epi16(da, ies);
  const __m512i T = _mm512_add_epi32(W, wd);
  const __m512 Wf = _mm512_cvtepi32_ps(W), wdf = _mm512_cvtepi32_ps(wd), Tf = _mm512_cvtepi32_ps(T);
  const __m512i b = OverChannel<0>(sv, dv, Wf, wdf, Tf);
  const __m512i g = OverChannel<1>(sv, dv, Wf, wdf, Tf);
  const __m512i r = OverChannel<2>(sv, dv, Wf, wdf, Tf);
  // Div255(T) << 24 is (T × 32897) >> 23 << 24: the high product word moved
  // up by 17 with the bits below the alpha byte cleared.
  const __m512i alphaHigh = _mm512_slli_epi32(_mm512_mulhi_epu16(T, _mm512_set1_epi32(32897)), 17);
  const __m512i colour = _mm512_ternarylogic_epi32(b, _mm512_slli_epi32(g, 8), _mm512_slli_epi32(r, 16), 0xfe);
  return _mm512_ternarylogic_epi32(colour, alphaHigh, _mm512_set1_epi32(int(0xff000000u)),
                                   0xf8);  // colour | (alphaHigh & mask)
}

// Code 28 over the whole span, the last pixels through masked loads and
// stores (a masked-out lane is neither read nor written). Pixels whose
// source is transparent keep their destination, so they are not stored, and
// groups of them only are passed over; every other group is computed whole,
// which on layers (runs of every kind of pixel) costs less than branching on
// the destination alphas. The rows are
// fetched ahead: the arithmetic is long enough that the memory would
// otherwise wait on it.
template <bool kFull>
NEET_AVX512 int NormalDASpan(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  const __m512i kAlphaMask = _mm512_set1_epi32(int(0xff000000u));
  const __m512i a32 = _mm512_set1_epi32(a);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    sse2::Prefetch(s + i, d + i);
    const __m512i sv = _mm512_loadu_si512(s + i);
    const __mmask16 drawn = _mm512_test_epi32_mask(sv, kAlphaMask);
    if (!drawn) continue;
    _mm512_mask_storeu_epi32(d + i, drawn, NormalDAGeneral<kFull>(sv, _mm512_loadu_si512(d + i), a32));
  }
  if (i < n) {
    const __mmask16 lanes = __mmask16((1u << (n - i)) - 1);
    const __m512i sv = _mm512_maskz_loadu_epi32(lanes, s + i);
    const __mmask16 drawn = _mm512_test_epi32_mask(sv, kAlphaMask);
    _mm512_mask_storeu_epi32(d + i, drawn, NormalDAGeneral<kFull>(sv, _mm512_maskz_loadu_epi32(lanes, d + i), a32));
  }
  return n;
}

}  // namespace avx512
#pragma GCC diagnostic pop
#endif

}  // namespace

void NormalSpan32(const TBpp32* s, TBpp32* d, int n, uint8_t a, TSimdLevel level) {
  if (a == 0 || n <= 0) return;
  int i = 0;
#if defined(NEET_X86_VECTORS)
  switch (UsableSimdLevel(level)) {
    case TSimdLevel::avx512:  // code 6 is memory-bound at AVX2 already
    case TSimdLevel::avx2: i = a == 255 ? avx2::NormalSpan<true>(s, d, n, a) : avx2::NormalSpan<false>(s, d, n, a); break;
    case TSimdLevel::sse2: i = a == 255 ? sse2::NormalSpan<true>(s, d, n, a) : sse2::NormalSpan<false>(s, d, n, a); break;
    case TSimdLevel::scalar: break;
  }
#else
  (void)level;
#endif
  for (; i < n; ++i) PixelSet(&d[i], &s[i], a);
}

void NormalDASpan32(const TBpp32* s, TBpp32* d, int n, uint8_t a, TSimdLevel level) {
  if (n <= 0) return;
  int i = 0;
#if defined(NEET_X86_VECTORS)
  // At opacity 0 only transparent destinations change (they take the source
  // colour at alpha 0): left to the per-pixel form.
  if (a != 0) {
    switch (UsableSimdLevel(level)) {
      case TSimdLevel::avx512:
        i = a == 255 ? avx512::NormalDASpan<true>(s, d, n, a) : avx512::NormalDASpan<false>(s, d, n, a);
        break;
      case TSimdLevel::avx2:
        i = a == 255 ? avx2::NormalDASpan<true>(s, d, n, a) : avx2::NormalDASpan<false>(s, d, n, a);
        break;
      case TSimdLevel::sse2:
        i = a == 255 ? sse2::NormalDASpan<true>(s, d, n, a) : sse2::NormalDASpan<false>(s, d, n, a);
        break;
      case TSimdLevel::scalar: break;
    }
  }
#else
  (void)level;
#endif
  for (; i < n; ++i) NormalDAPixel(d[i], s[i], a);
}

}  // namespace neet
