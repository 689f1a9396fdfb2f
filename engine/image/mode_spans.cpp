/*
 * Blends a run of source pixels, or of coverage values in one colour, onto destination pixels with
 * a chosen blend mode. The public functions test the code, then hand the run to the span of the
 * usable vector level. That span returns how many leading pixels it has done, and the per-pixel
 * forms carry on from there, or do the whole run when it stays 0. The lanes file is included once
 * per level inside its own namespace, so the lane types, LANES_FN, Mul16 and NoAlpha must be
 * defined before each include.
 */
#include "engine/image/mode_spans.h"

#include <cstring>

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

// The lane helpers pass whole vectors by value between functions that are
// always inlined into one level's code, so the note that such passing
// depends on the vector extension concerns no caller.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace neet {

namespace {

// ---------------------------------------------------------------------------
// The per-pixel forms: the definition, and the tail of every vector span.

using Op32 = void (*)(TBpp32*, const TBpp32*, uint8_t);

// The operator is a template argument, so each instantiation calls one fixed function that the
// compiler can inline into the loop.
template <Op32 kOp>
void PlainPixels(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  for (int i = 0; i < n; ++i)
    if (s[i].a != 0) kOp(&d[i], &s[i], a);
}

template <Op32 kOp>
void DAPixels(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  for (int i = 0; i < n; ++i) {
    const TBpp32& sp = s[i];
    TBpp32& dp = d[i];
    if (sp.a == 0) continue;
    // A transparent destination has no colour worth mixing, so the source word replaces it whole.
    if (dp.a == 0) {
      dp = sp;
      // The copied alpha is already right at a = 255. Otherwise it is scaled: a = 128 over sp.a =
      // 200 gives 25600 / 255, stored as 100.
      if (a != 255) dp.a = uint8_t(Div255(uint32_t(a) * sp.a));
    } else {
      kOp(&dp, &sp, a);
    }
  }
}

void InversePixels(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  for (int i = 0; i < n; ++i) {
    const TBpp32& sp = s[i];
    if (sp.a == 0) continue;
    TBpp32& dp = d[i];
    // A shortcut with the same result as the general branch: there m = ((255 × 256) >> 8) + 1 =
    // 256, and (256 × (255 - s)) >> 8 is 255 - s again.
    if (sp.a == 255 && a == 255) {
      dp.b = uint8_t(InvertBy(dp.b, 255 - sp.b));
      dp.g = uint8_t(InvertBy(dp.g, 255 - sp.g));
      dp.r = uint8_t(InvertBy(dp.r, 255 - sp.r));
    } else {
      // m runs from 1 to 256, so the amount handed to InvertBy never exceeds 255 - s, and is 0
      // when a = 0. With a = 128 and sp.a = 127, m = 65; a source value of 55 then gives (65 ×
      // 200) >> 8 = 50.
      const int m = ((a * (sp.a + 1)) >> 8) + 1;
      dp.b = uint8_t(InvertBy(dp.b, (m * (255 - sp.b)) >> 8));
      dp.g = uint8_t(InvertBy(dp.g, (m * (255 - sp.g)) >> 8));
      dp.r = uint8_t(InvertBy(dp.r, (m * (255 - sp.r)) >> 8));
    }
  }
}

// Chooses the operator once per run, so the loops hold no switch per pixel.
void Pixels(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  switch (type) {
    case bltAdd: PlainPixels<&PixelSetAdd>(s, d, n, a); return;
    case bltMul: PlainPixels<&PixelSetMul>(s, d, n, a); return;
    case bltOverlay: PlainPixels<&PixelSetOverlay>(s, d, n, a); return;
    case bltScreen: PlainPixels<&PixelSetScreen>(s, d, n, a); return;
    case bltInverse: InversePixels(s, d, n, a); return;
    case bltLight: PlainPixels<&PixelSetLight>(s, d, n, a); return;
    case bltDark: PlainPixels<&PixelSetDark>(s, d, n, a); return;
    case bltDiff: PlainPixels<&PixelSetDiff>(s, d, n, a); return;
    case bltDodge: PlainPixels<&PixelSetDodge>(s, d, n, a); return;
    case bltBurn: PlainPixels<&PixelSetBurn>(s, d, n, a); return;
    case bltMulDA: DAPixels<&PixelSetMulDA>(s, d, n, a); return;
    case bltAddDA: DAPixels<&PixelSetAddDA>(s, d, n, a); return;
    case bltOverlayDA: DAPixels<&PixelSetOverlayDA>(s, d, n, a); return;
    case bltScreenDA: DAPixels<&PixelSetScreenDA>(s, d, n, a); return;
    // Goes through the plain loop although it is a destination-alpha code: pixels with dp.a = 0
    // must reach the operator too, not be replaced by the source.
    case bltInverseDA: PlainPixels<&PixelSetInvDA>(s, d, n, a); return;
    case bltLightDA: DAPixels<&PixelSetLightDA>(s, d, n, a); return;
    case bltDarkDA: DAPixels<&PixelSetDarkDA>(s, d, n, a); return;
    case bltDiffDA: DAPixels<&PixelSetDiffDA>(s, d, n, a); return;
    case bltDodgeDA: DAPixels<&PixelSetDodgeDA>(s, d, n, a); return;
    case bltBurnDA: DAPixels<&PixelSetBurnDA>(s, d, n, a); return;
    default: return;
  }
}

// The grey layer's per-pixel form (see GreyModeSpan).
template <Op32 kOp, bool kDA>
void GreyPixels(const TBpp8* s, const TBpp32& c, TBpp32* d, int n, uint8_t a) {
  for (int i = 0; i < n; ++i) {
    const int v = s[i].v;
    if (v == 0) continue;
    TBpp32& dp = d[i];
    if (!kDA) {
      // This rounding and the shift used for the destination-alpha codes are not interchangeable:
      // v = 236 with a = 10 gives 9 here and (11 × 236) >> 8 = 10 there.
      kOp(&dp, &c, uint8_t(Div255(uint32_t(v) * a)));
    } else if (dp.a == 0) {
      dp = c;
      // The coverage opacity overwrites the alpha copied from c. At a = 255 it is v exactly, since
      // (256 × v) >> 8 = v.
      dp.a = uint8_t(((a + 1) * v) >> 8);
    } else {
      kOp(&dp, &c, uint8_t(((a + 1) * v) >> 8));
    }
  }
}

void GreyPixels(TBltType type, const TBpp8* s, const TBpp32& c, TBpp32* d, int n, uint8_t a) {
  switch (type) {
    case bltAdd: GreyPixels<&PixelSetAdd, false>(s, c, d, n, a); return;
    case bltMul: GreyPixels<&PixelSetMul, false>(s, c, d, n, a); return;
    case bltOverlay: GreyPixels<&PixelSetOverlay, false>(s, c, d, n, a); return;
    case bltScreen: GreyPixels<&PixelSetScreen, false>(s, c, d, n, a); return;
    case bltLight: GreyPixels<&PixelSetLight, false>(s, c, d, n, a); return;
    case bltDark: GreyPixels<&PixelSetDark, false>(s, c, d, n, a); return;
    case bltDiff: GreyPixels<&PixelSetDiff, false>(s, c, d, n, a); return;
    case bltDodge: GreyPixels<&PixelSetDodge, false>(s, c, d, n, a); return;
    case bltBurn: GreyPixels<&PixelSetBurn, false>(s, c, d, n, a); return;
    case bltMulDA: GreyPixels<&PixelSetMulDA, true>(s, c, d, n, a); return;
    case bltAddDA: GreyPixels<&PixelSetAddDA, true>(s, c, d, n, a); return;
    case bltOverlayDA: GreyPixels<&PixelSetOverlayDA, true>(s, c, d, n, a); return;
    case bltScreenDA: GreyPixels<&PixelSetScreenDA, true>(s, c, d, n, a); return;
    // Unlike in Pixels, the destination-alpha form applies here, so a transparent pixel becomes c
    // without the operator being called.
    case bltInverseDA: GreyPixels<&PixelSetInvDA, true>(s, c, d, n, a); return;
    case bltLightDA: GreyPixels<&PixelSetLightDA, true>(s, c, d, n, a); return;
    case bltDarkDA: GreyPixels<&PixelSetDarkDA, true>(s, c, d, n, a); return;
    case bltDiffDA: GreyPixels<&PixelSetDiffDA, true>(s, c, d, n, a); return;
    case bltDodgeDA: GreyPixels<&PixelSetDodgeDA, true>(s, c, d, n, a); return;
    case bltBurnDA: GreyPixels<&PixelSetBurnDA, true>(s, c, d, n, a); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// The vector forms (mode_spans_lanes.inc), one per level.

#if defined(NEET_X86_VECTORS)
namespace sse2 {
constexpr int kLanes = 4;
// The vector extension gives these types lane-wise arithmetic operators, so the same included
// source can work at every width. VI and VF must both hold kLanes lanes.
typedef int32_t VI __attribute__((vector_size(16)));
typedef float VF __attribute__((vector_size(16)));
#define LANES_FN __attribute__((always_inline)) inline
// On 32-bit lanes whose operands are below 65536 the 16-bit product leaves
// the upper halves 0.
LANES_FN VI Mul16(VI x, VI y) { return VI(_mm_mullo_epi16(__m128i(x), __m128i(y))); }
// True when every pixel in the vector has alpha 0. SSE2 has no single test for an all-zero
// register, so each masked lane is compared with 0, and all 16 byte flags must be set.
LANES_FN bool NoAlpha(VI v) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(__m128i(v), _mm_set1_epi32(int(0xff000000u))),
                                           _mm_setzero_si128())) == 0xffff;
}
#include "engine/image/mode_spans_lanes.inc"
#undef LANES_FN
}  // namespace sse2

namespace avx2 {
constexpr int kLanes = 8;
typedef int32_t VI __attribute__((vector_size(32)));
typedef float VF __attribute__((vector_size(32)));
#define LANES_FN NEET_AVX2 __attribute__((always_inline)) inline
LANES_FN VI Mul16(VI x, VI y) { return VI(_mm256_mullo_epi16(__m256i(x), __m256i(y))); }
// testz ands its operands itself and yields 1 when nothing remains, so no separate masking is
// needed.
LANES_FN bool NoAlpha(VI v) { return _mm256_testz_si256(__m256i(v), _mm256_set1_epi32(int(0xff000000u))); }
#include "engine/image/mode_spans_lanes.inc"
#undef LANES_FN
}  // namespace avx2

// GCC 12 takes the intrinsics' deliberately undefined start values for
// uninitialised reads.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace avx512 {
constexpr int kLanes = 16;
typedef int32_t VI __attribute__((vector_size(64)));
typedef float VF __attribute__((vector_size(64)));
#define LANES_FN NEET_AVX512 __attribute__((always_inline)) inline
LANES_FN VI Mul16(VI x, VI y) { return VI(_mm512_mullo_epi16(__m512i(x), __m512i(y))); }
// Sets one mask bit for each lane with a non-zero alpha, so a mask of 0 means that all 16 pixels
// are transparent.
LANES_FN bool NoAlpha(VI v) { return _mm512_test_epi32_mask(__m512i(v), _mm512_set1_epi32(int(0xff000000u))) == 0; }
#include "engine/image/mode_spans_lanes.inc"
#undef LANES_FN
}  // namespace avx512
#pragma GCC diagnostic pop

// Entry points of each level, compiled for its target.
int SpanSse2(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a) { return sse2::Span(type, s, d, n, a); }
// The target has to be repeated on the entry point: always-inline functions can only be inlined
// into a caller that has their instruction set.
NEET_AVX2 int SpanAvx2(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  return avx2::Span(type, s, d, n, a);
}
NEET_AVX512 int SpanAvx512(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  return avx512::Span(type, s, d, n, a);
}
int GreySpanSse2(TBltType type, const TBpp8* s, TBpp32 c, TBpp32* d, int n, uint8_t a) {
  return sse2::GreySpan(type, s, c, d, n, a);
}
NEET_AVX2 int GreySpanAvx2(TBltType type, const TBpp8* s, TBpp32 c, TBpp32* d, int n, uint8_t a) {
  return avx2::GreySpan(type, s, c, d, n, a);
}
NEET_AVX512 int GreySpanAvx512(TBltType type, const TBpp8* s, TBpp32 c, TBpp32* d, int n, uint8_t a) {
  return avx512::GreySpan(type, s, c, d, n, a);
}
#endif

}  // namespace

// Relies on each group of codes staying consecutive in TBltType. A mode inserted inside either
// range would pass this test and then fall to the default case of Pixels, leaving the run
// unchanged.
bool HasModeSpan32(TBltType type) noexcept {
  return (type >= bltAdd && type <= bltBurn) || (type >= bltMulDA && type <= bltBurnDA);
}

void ModeSpan32(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a, TSimdLevel level) {
  if (n <= 0 || !HasModeSpan32(type)) return;
  int i = 0;
#if defined(NEET_X86_VECTORS)
  // The requested level is reduced to a usable one before any call, because running a span whose
  // instructions the processor lacks would fault.
  switch (UsableSimdLevel(level)) {
    case TSimdLevel::avx512: i = SpanAvx512(type, s, d, n, a); break;
    case TSimdLevel::avx2: i = SpanAvx2(type, s, d, n, a); break;
    case TSimdLevel::sse2: i = SpanSse2(type, s, d, n, a); break;
    case TSimdLevel::scalar: break;
  }
#else
  (void)level;
#endif
  // Finishes what the vector span left: if it returns 16 of 19 pixels, the last 3 are done here.
  // Both forms must therefore agree byte for byte, or a seam would show where they meet.
  Pixels(type, s + i, d + i, n - i, a);
}

bool HasGreyModeSpan(TBltType type) noexcept { return HasModeSpan32(type) && type != bltInverse; }

void GreyModeSpan(TBltType type, const TBpp8* s, const TBpp32& c, TBpp32* d, int n, uint8_t a, TSimdLevel level) {
  if (n <= 0 || !HasGreyModeSpan(type)) return;
  int i = 0;
#if defined(NEET_X86_VECTORS)
  // The lanes' destination-alpha formulas hold for sources with alpha; a
  // colour without it is left to the per-pixel form.
  switch (c.a == 0 ? TSimdLevel::scalar : UsableSimdLevel(level)) {
    case TSimdLevel::avx512: i = GreySpanAvx512(type, s, c, d, n, a); break;
    case TSimdLevel::avx2: i = GreySpanAvx2(type, s, c, d, n, a); break;
    case TSimdLevel::sse2: i = GreySpanSse2(type, s, c, d, n, a); break;
    case TSimdLevel::scalar: break;
  }
#else
  (void)level;
#endif
  // Coverage and destination advance together while c stays the same for the whole run. With c.a =
  // 0 this call does all n pixels.
  GreyPixels(type, s + i, c, d + i, n - i, a);
}

}  // namespace neet
