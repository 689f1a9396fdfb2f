#include "engine/image/halve_row.h"

#include <cstdint>
#include <cstring>

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

namespace neet {

namespace {

inline TBpp32 HalvePixel(const TBpp32* r0, const TBpp32* r1) {
  const uint32_t a = uint32_t(r0[0].a) + r0[1].a + r1[0].a + r1[1].a;
  if (a == 0) return TBpp32{};
  auto channel = [&](uint8_t TBpp32::*c) {
    return uint8_t((uint32_t(r0[0].*c) * r0[0].a + uint32_t(r0[1].*c) * r0[1].a + uint32_t(r1[0].*c) * r1[0].a +
                    uint32_t(r1[1].*c) * r1[1].a) /
                   a);
  };
  return TBpp32{channel(&TBpp32::b), channel(&TBpp32::g), channel(&TBpp32::r), uint8_t(a >> 2)};
}

inline TBpp8 HalvePixel(const TBpp8* r0, const TBpp8* r1) {
  return TBpp8(uint8_t((uint32_t(r0[0].v) + r0[1].v + r1[0].v + r1[1].v) >> 2));
}

#if defined(NEET_X86_VECTORS)
// Eight destination pixels at a time. Sums stay below 2^24 (at most 260100)
// and Σ alpha at most 1020, so the sums are exact floats. The quotient, at
// most 255, comes from one product with the reciprocal of Σ alpha (the
// approximate reciprocal refined by one Newton step: relative error below
// 2^-21, so the product is off by less than 2^-12) plus 2^-11: a whole
// quotient n then lands in (n, n + 2^-10), and a quotient that is not whole
// lies at least 1 / 1020 below the next integer, so it stays below it.
// Truncation gives the integer quotient with no division.
NEET_AVX2 inline __m256i Load256(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
// Channel (shift / 8) of each pixel times its alpha, in 32-bit lanes.
NEET_AVX2 inline __m256i Weighted(__m256i v, __m256i alpha, __m128i shift) {
  return _mm256_mullo_epi16(_mm256_and_si256(_mm256_srl_epi32(v, shift), _mm256_set1_epi32(255)), alpha);
}

NEET_AVX2 int HalveRowAvx2(const TBpp32* r0, const TBpp32* r1, TBpp32* out, int n) {
  const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                         13, 2, 6, 10, 14, 3, 7, 11, 15);
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256i p0 = Load256(r0 + 2 * j), q0 = Load256(r0 + 2 * j + 8);
    const __m256i p1 = Load256(r1 + 2 * j), q1 = Load256(r1 + 2 * j + 8);
    const __m256i ap0 = _mm256_srli_epi32(p0, 24), aq0 = _mm256_srli_epi32(q0, 24);
    const __m256i ap1 = _mm256_srli_epi32(p1, 24), aq1 = _mm256_srli_epi32(q1, 24);
    // Pairs summed across: destination pixels in the order 0 1 4 5 | 2 3 6 7.
    const __m256i alpha = _mm256_hadd_epi32(_mm256_add_epi32(ap0, ap1), _mm256_add_epi32(aq0, aq1));
    const __m256i none = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
    if (_mm256_movemask_epi8(none) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_setzero_si256());
      continue;
    }
    const __m256 alphaF = _mm256_cvtepi32_ps(alpha);
    // Lanes with Σ alpha = 0 give infinities that the mask below drops.
    const __m256 approx = _mm256_rcp_ps(alphaF);
    const __m256 reciprocal = _mm256_mul_ps(approx, _mm256_fnmadd_ps(alphaF, approx, _mm256_set1_ps(2.0f)));
    const __m256 bias = _mm256_set1_ps(1.0f / 2048);
    __m256i q[3];
    for (int k = 0; k < 3; ++k) {
      const __m128i shift = _mm_cvtsi32_si128(8 * k);
      const __m256i sum = _mm256_hadd_epi32(
          _mm256_add_epi32(Weighted(p0, ap0, shift), Weighted(p1, ap1, shift)),
          _mm256_add_epi32(Weighted(q0, aq0, shift), Weighted(q1, aq1, shift)));
      q[k] = _mm256_cvttps_epi32(_mm256_fmadd_ps(_mm256_cvtepi32_ps(sum), reciprocal, bias));
    }
    __m256i packed = _mm256_shuffle_epi8(
        _mm256_packus_epi16(_mm256_packus_epi32(q[0], q[1]), _mm256_packus_epi32(q[2], _mm256_srli_epi32(alpha, 2))),
        order);
    packed = _mm256_andnot_si256(none, packed);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
  }
  return j;
}

// Four destination pixels at a time with the baseline's instructions: the
// same reciprocal and bias as above, without fused products (each of the two
// extra roundings adds under 2^-15 to the quotient, well inside the margins).
int HalveRowSse2(const TBpp32* r0, const TBpp32* r1, TBpp32* out, int n) {
  auto load = [](const TBpp32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  // Even and odd pixels of eight: the left and right pixel of four blocks.
  auto split = [](__m128i lo, __m128i hi, __m128i& left, __m128i& right) {
    const __m128 a = _mm_castsi128_ps(lo), b = _mm_castsi128_ps(hi);
    left = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  };
  const __m128i low = _mm_set1_epi32(255);
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    __m128i px[4];
    split(load(r0 + 2 * j), load(r0 + 2 * j + 4), px[0], px[1]);
    split(load(r1 + 2 * j), load(r1 + 2 * j + 4), px[2], px[3]);
    __m128i alphas[4], alpha = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
      alphas[i] = _mm_srli_epi32(px[i], 24);
      alpha = _mm_add_epi32(alpha, alphas[i]);
    }
    const __m128i none = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    if (_mm_movemask_epi8(none) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_setzero_si128());
      continue;
    }
    const __m128 alphaF = _mm_cvtepi32_ps(alpha);
    const __m128 approx = _mm_rcp_ps(alphaF);
    const __m128 reciprocal = _mm_mul_ps(approx, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(alphaF, approx)));
    const __m128 bias = _mm_set1_ps(1.0f / 2048);
    __m128i packed = _mm_slli_epi32(_mm_srli_epi32(alpha, 2), 24);
    for (int k = 0; k < 3; ++k) {
      __m128i sum = _mm_setzero_si128();
      for (int i = 0; i < 4; ++i)
        sum = _mm_add_epi32(sum, _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(px[i], 8 * k), low), alphas[i]));
      const __m128i q = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sum), reciprocal), bias));
      packed = _mm_or_si128(packed, _mm_slli_epi32(q, 8 * k));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_andnot_si128(none, packed));
  }
  return j;
}

// Sixteen grey destination pixels at a time: pair sums in 16-bit lanes.
inline __m128i PairSums(__m128i v) {
  return _mm_add_epi16(_mm_and_si128(v, _mm_set1_epi16(255)), _mm_srli_epi16(v, 8));
}

int HalveRowSse2(const TBpp8* r0, const TBpp8* r1, TBpp8* out, int n) {
  static_assert(sizeof(TBpp8) == 1);
  auto load = [](const TBpp8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  int j = 0;
  for (; j + 16 <= n; j += 16) {
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(PairSums(load(r0 + 2 * j)), PairSums(load(r1 + 2 * j))), 2);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(PairSums(load(r0 + 2 * j + 16)), PairSums(load(r1 + 2 * j + 16))), 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(lo, hi));
  }
  return j;
}
#endif

}  // namespace

void HalveRow(const TBpp32* r0, const TBpp32* r1, TBpp32* out, int n, TSimdLevel level) {
  int j = 0;
#if defined(NEET_X86_VECTORS)
  if (UsableSimdLevel(level) >= TSimdLevel::avx2) {
    j = HalveRowAvx2(r0, r1, out, n);
    if (j < n) {
      // The last blocks through zero-padded copies: padding blocks reduce to
      // zero and are not copied out.
      TBpp32 in0[16] = {}, in1[16] = {}, last[8];
      const int rest = n - j;
      std::memcpy(static_cast<void*>(in0), r0 + 2 * j, sizeof(TBpp32) * size_t(2 * rest));
      std::memcpy(static_cast<void*>(in1), r1 + 2 * j, sizeof(TBpp32) * size_t(2 * rest));
      HalveRowAvx2(in0, in1, last, 8);
      std::memcpy(static_cast<void*>(out + j), last, sizeof(TBpp32) * size_t(rest));
      return;
    }
  } else if (UsableSimdLevel(level) >= TSimdLevel::sse2) {
    j = HalveRowSse2(r0, r1, out, n);
  }
#else
  (void)level;
#endif
  for (; j < n; ++j) out[j] = HalvePixel(r0 + 2 * j, r1 + 2 * j);
}

void HalveRow(const TBpp8* r0, const TBpp8* r1, TBpp8* out, int n, TSimdLevel level) {
  int j = 0;
#if defined(NEET_X86_VECTORS)
  if (UsableSimdLevel(level) >= TSimdLevel::sse2) j = HalveRowSse2(r0, r1, out, n);
#else
  (void)level;
#endif
  for (; j < n; ++j) out[j] = HalvePixel(r0 + 2 * j, r1 + 2 * j);
}

}  // namespace neet
