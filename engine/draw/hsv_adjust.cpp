/*
 * Moves pixels through hue, saturation and value and back with integer arithmetic only. The
 * constructor does the floating-point work once, reducing the three settings to a hue offset and
 * two lookup tables that are only read afterwards. Row hands whole groups of eight pixels to
 * RowAvx2 when that level is usable and gives the remainder to Changed. Both routes read the same
 * tables and must round alike at each step, since one row can mix their results. A change to one
 * formula therefore needs the same change in the other.
 */
#include "engine/draw/hsv_adjust.h"

#include <algorithm>
#include <cmath>

#include "engine/image/colour_convert.h"

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

namespace neet {

namespace {

// floor(factor × 1000) for a factor of 0 or more (results are clamped, so
// factors above 10^6 act alike); 0 for negative factors and NaN.
int64_t Thousandths(double factor) {
  // The cap keeps the cast defined for huge or infinite factors and the later product i × 10^9
  // within 64 bits.
  const double v = factor * 1000.0;
  return v >= 0.0 ? int64_t(std::min(v, 1e9)) : 0;
}

#if defined(NEET_X86_VECTORS)
// Truncated quotient of two non-negative (or, for the numerator, small
// signed) integers below 2^24 in 32-bit lanes: exact (see the header).
NEET_AVX2 inline __m256i Quotient(__m256i numerator, __m256 divisor) {
  // Conversion truncates toward zero as C++ integer division does, which matters for the negative
  // hue differences.
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(numerator), divisor));
}
NEET_AVX2 inline __m256i Quotient(__m256i numerator, __m256i divisor) {
  return Quotient(numerator, _mm256_cvtepi32_ps(divisor));
}
// Takes `then` where the mask is set. The blend works by bytes, so a lane's mask must be all ones
// or all zeros.
NEET_AVX2 inline __m256i Select(__m256i otherwise, __m256i then, __m256i mask) {
  return _mm256_blendv_epi8(otherwise, then, mask);
}

// Eight pixels at a time; returns how many pixels it did (a multiple of 8).
NEET_AVX2 int RowAvx2(const TBpp32* in, TBpp32* out, int n, int hueShift, const int32_t* saturationTable,
                      const int32_t* valueTable) {
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i full = _mm256_set1_epi32(3600);
  const __m256 thousand = _mm256_set1_ps(1000.0f);
  const __m256i thousandI = _mm256_set1_epi32(1000);
  const __m256i shift = _mm256_set1_epi32(hueShift);
  int i = 0;
  // Each group is loaded whole before its result is stored, so in and out may be the same row. The
  // last n % 8 pixels are left to the caller.
  for (; i + 8 <= n; i += 8) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i b = _mm256_and_si256(px, byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(px, 8), byte);
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(px, 16), byte);
    const __m256i alpha = _mm256_andnot_si256(_mm256_set1_epi32(0x00FFFFFF), px);
    const __m256i hi = _mm256_max_epi32(_mm256_max_epi32(r, g), b);
    const __m256i lo = _mm256_min_epi32(_mm256_min_epi32(r, g), b);
    const __m256i delta = _mm256_sub_epi32(hi, lo);
    // RGB2HSV_INT. A grey pixel (delta 0) has saturation 0, which the
    // saturation table keeps at 0, so its hue is never used.
    const __m256i s = Quotient(_mm256_mullo_epi32(delta, thousandI), _mm256_max_epi32(hi, one));
    // Red wins ties for the largest channel, then green, and blue takes what is left, so exactly
    // one case applies to each lane.
    const __m256i isR = _mm256_cmpeq_epi32(r, hi);
    const __m256i isG = _mm256_andnot_si256(isR, _mm256_cmpeq_epi32(g, hi));
    const __m256i difference =
        Select(Select(_mm256_sub_epi32(r, g), _mm256_sub_epi32(b, r), isG), _mm256_sub_epi32(g, b), isR);
    const __m256i base = Select(Select(_mm256_set1_epi32(400), _mm256_set1_epi32(200), isG), _mm256_setzero_si256(), isR);
    const __m256i part = Quotient(_mm256_mullo_epi32(difference, _mm256_set1_epi32(100)), _mm256_max_epi32(delta, one));
    // part lies in −100..100 and a third of the circle is 200, so times 6 gives tenths of a
    // degree. For R 255, G 0, B 128: −128 × 100 / 255 truncates to −50, giving −300, which the
    // next step wraps to 3300.
    __m256i h = _mm256_mullo_epi32(_mm256_add_epi32(part, base), _mm256_set1_epi32(6));
    h = _mm256_add_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), h), full));
    h = _mm256_add_epi32(h, shift);
    // Both the hue and the shift are below 3600, so their sum needs at most one turn taken off.
    h = _mm256_sub_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(h, _mm256_set1_epi32(3599)), full));
    // The gathers do no bounds check: s stays within 0..1000 and hi within 0..255, matching the
    // table sizes.
    const __m256i sat = _mm256_i32gather_epi32(saturationTable, s, 4);
    const __m256i val = _mm256_i32gather_epi32(valueTable, hi, 4);
    // HSV2RGB_INT; every term is non-negative.
    const __m256i sector = Quotient(h, _mm256_set1_ps(600.0f));
    // f is the position inside the sector in thousandths, in steps of 10. Hue 3300 is in sector 5
    // and gives 550 × 10 − 5000 = 500.
    const __m256i f = _mm256_sub_epi32(_mm256_mullo_epi32(Quotient(h, _mm256_set1_ps(6.0f)), _mm256_set1_epi32(10)),
                                       _mm256_mullo_epi32(sector, thousandI));
    const __m256i p = Quotient(_mm256_mullo_epi32(_mm256_sub_epi32(thousandI, sat), val), thousand);
    const __m256i qs = Quotient(_mm256_mullo_epi32(f, sat), thousand);
    const __m256i q = Quotient(_mm256_mullo_epi32(_mm256_sub_epi32(thousandI, qs), val), thousand);
    const __m256i ts = Quotient(_mm256_mullo_epi32(_mm256_sub_epi32(thousandI, f), sat), thousand);
    const __m256i t = Quotient(_mm256_mullo_epi32(_mm256_sub_epi32(thousandI, ts), val), thousand);
    const __m256i m0 = _mm256_cmpeq_epi32(sector, _mm256_setzero_si256());
    const __m256i m1 = _mm256_cmpeq_epi32(sector, one);
    const __m256i m2 = _mm256_cmpeq_epi32(sector, _mm256_set1_epi32(2));
    const __m256i m3 = _mm256_cmpeq_epi32(sector, _mm256_set1_epi32(3));
    const __m256i m4 = _mm256_cmpeq_epi32(sector, _mm256_set1_epi32(4));
    const __m256i m5 = _mm256_cmpeq_epi32(sector, _mm256_set1_epi32(5));
    // Sectors 0..5: red v q p p t v, green t v v q p p, blue p p t v v q.
    __m256i outR = Select(Select(Select(val, q, m1), p, _mm256_or_si256(m2, m3)), t, m4);
    // Exactly one sector mask is set per lane, because h is within 0..3599. Each Select therefore
    // overrides the innermost default only for its own sectors.
    __m256i outG = Select(Select(Select(p, t, m0), val, _mm256_or_si256(m1, m2)), q, m3);
    __m256i outB = Select(Select(Select(val, p, _mm256_or_si256(m0, m1)), t, m2), q, m5);
    const __m256i grey = _mm256_cmpeq_epi32(sat, _mm256_setzero_si256());
    outR = Select(outR, val, grey);
    outG = Select(outG, val, grey);
    outB = Select(outB, val, grey);
    // The channels never exceed val, which the table caps at 255, so the shifted parts cannot
    // overlap each other or the kept alpha.
    const __m256i result = _mm256_or_si256(
        _mm256_or_si256(alpha, _mm256_slli_epi32(outR, 16)), _mm256_or_si256(_mm256_slli_epi32(outG, 8), outB));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
  }
  return i;
}
#endif

}  // namespace

// fmod comes before the cast so that a very large angle still fits the integer.
CHsvAdjust::CHsvAdjust(double hue, double saturation, double value) {
  // floor(hue × 10) brought into 0 .. 3599.
  const int64_t tenths = std::isfinite(hue) ? int64_t(std::fmod(hue, 360.0) * 10.0) : 0;
  // The added turn makes negative remainders positive: −30 degrees gives −300, then 3300.
  m_hueShift = int(((tenths % 3600) + 3600) % 3600);
  const int64_t s = Thousandths(saturation), v = Thousandths(value);
  // Entry 0 stays 0 for any factor, so grey stays grey. With factor 1.5, saturation 800 would
  // become 1200 and is held at 1000.
  for (int i = 0; i <= 1000; ++i) m_saturation[i] = int32_t(std::clamp<int64_t>(i * s / 1000, 0, 1000));
  for (int i = 0; i < 256; ++i) m_value[i] = int32_t(std::clamp<int64_t>(i * v / 1000, 0, 255));
}

TBpp32 CHsvAdjust::Changed(TBpp32 p) const {
  int h, s, v;
  RGB2HSV_INT(p, &h, &s, &v);
  // A hue of −1 marks a grey pixel. Adding the shift would turn the marker into a real hue, so it
  // is passed on unchanged.
  if (h != -1) {
    h += m_hueShift;
    if (h >= 3600) h -= 3600;
  }
  HSV2RGB_INT(h, m_saturation[s], m_value[v], &p);
  return p;
}

void CHsvAdjust::Row(const TBpp32* in, TBpp32* out, int n, TSimdLevel level) const {
  int i = 0;
#if defined(NEET_X86_VECTORS)
  if (UsableSimdLevel(level) >= TSimdLevel::avx2) i = RowAvx2(in, out, n, m_hueShift, m_saturation, m_value);
#else
  (void)level;
#endif
  // Finishes what the vector loop left, or does the whole row when it did not run: of 21 pixels,
  // 16 go by vector and 5 here.
  for (; i < n; ++i) out[i] = Changed(in[i]);
}

}  // namespace neet
