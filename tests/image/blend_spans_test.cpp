#include "engine/image/blend_spans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/image/blend_ops.h"
#include "platform/os/random.h"
#include "tests/image/span_test_pixels.h"

namespace neet {
namespace {

using span_test::Byte;
using span_test::FirstDifference;
using span_test::LayerRuns;
using span_test::Pixel;

using Span32 = void (*)(const TBpp32*, TBpp32*, int, uint8_t, TSimdLevel);

const TSimdLevel kVectorLevels[] = {TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512};

// Runs the span at every vector level over copies of dst and compares each
// with the scalar level.
void ExpectLevelsAgree(Span32 span, const std::vector<TBpp32>& src, const std::vector<TBpp32>& dst, int from,
                       int count, uint8_t a, const char* what) {
  std::vector<TBpp32> want = dst;
  span(src.data() + from, want.data() + from, count, a, TSimdLevel::scalar);
  for (TSimdLevel level : kVectorLevels) {
    std::vector<TBpp32> got = dst;
    span(src.data() + from, got.data() + from, count, a, level);
    ASSERT_TRUE(got == want) << what << " level " << int(level) << " alpha " << int(a) << " from " << from
                             << " count " << count << ": " << FirstDifference(got, want, src, dst);
  }
}

// Every pair of source and destination alpha (so every output weight the
// vector division meets) with random colours, at edge and random opacities.
TEST(BlendSpans, EveryAlphaPairMatchesScalar) {
  Srand(47);
  std::vector<TBpp32> src(256 * 256), dst(256 * 256);
  std::vector<int> opacities = {0, 1, 2, 127, 128, 254, 255};
  for (int k = 0; k < 6; ++k) opacities.push_back(1 + Rand() % 254);
  for (int a : opacities) {
    for (int sa = 0; sa < 256; ++sa)
      for (int da = 0; da < 256; ++da) {
        src[sa * 256 + da] = Pixel(uint8_t(sa));
        dst[sa * 256 + da] = Pixel(uint8_t(da));
      }
    ExpectLevelsAgree(NormalDASpan32, src, dst, 0, int(src.size()), uint8_t(a), "over");
    ExpectLevelsAgree(NormalSpan32, src, dst, 0, int(src.size()), uint8_t(a), "normal");
  }
}

// Every mix of lane kinds inside a group of four (source alpha 0, partial or
// 255 against destination alpha 0, partial or 255: 9^4 patterns, which
// also make up every wider group), so each branch of the vector dispatch
// meets groups where only some lanes are transparent sources or opaque
// destinations.
TEST(BlendSpans, MixedLaneKindsMatchScalar) {
  Srand(49);
  auto alpha = [](int kind) { return kind == 0 ? uint8_t(0) : kind == 2 ? uint8_t(255) : uint8_t(1 + Rand() % 254); };
  std::vector<TBpp32> src, dst;
  for (int pattern = 0; pattern < 9 * 9 * 9 * 9; ++pattern)
    for (int lane = 0, p = pattern; lane < 4; ++lane, p /= 9) {
      src.push_back(Pixel(alpha(p % 9 / 3)));
      dst.push_back(Pixel(alpha(p % 3)));
    }
  for (int a : {255, 128, 1, int(1 + Rand() % 254)})
    ExpectLevelsAgree(NormalDASpan32, src, dst, 0, int(src.size()), uint8_t(a), "over");
}

// The scalar level is the per-pixel definition: code 28 through PixelSetDA
// where both alphas are partial, the source word onto transparency and the
// plain blend onto opaque pixels.
TEST(BlendSpans, ScalarOverFollowsTheDefinition) {
  struct Case {
    uint32_t src, dst;
    int a;
    uint32_t want;
  };
  const Case cases[] = {
      {0x00102030u, 0x80405060u, 255, 0x80405060u},  // transparent source: unchanged
      {0x40102030u, 0x00405060u, 255, 0x40102030u},  // onto transparency: the source word
      {0x40102030u, 0x00405060u, 0, 0x00102030u},    // ... also at opacity 0, alpha 0
      {0x80ff0000u, 0xff0000ffu, 255, 0xff80007fu},  // onto opaque: Div255 mix, alpha 255
      {0xffffffffu, 0x80000000u, 255, 0xffffffffu},  // opaque source at full opacity
  };
  for (const Case& c : cases) {
    TBpp32 d = Bpp32(c.dst);
    NormalDAPixel(d, Bpp32(c.src), uint8_t(c.a));
    EXPECT_EQ(d.Value(), c.want) << std::hex << c.src << " over " << c.dst;
  }
  // Both partial: PixelSetDA.
  for (int n = 0; n < 1000; ++n) {
    const TBpp32 s = Pixel(uint8_t(1 + Rand() % 254)), d0 = Pixel(uint8_t(1 + Rand() % 254));
    const uint8_t a = Byte();
    TBpp32 got = d0, want = d0;
    NormalDAPixel(got, s, a);
    PixelSetDA(&want, &s, a);
    ASSERT_EQ(got, want);
  }
}

// Layer-like rows (runs of transparent, opaque and translucent pixels) at
// every start alignment and span length, so every vector group shape and
// every scalar tail is met.
TEST(BlendSpans, LayerRunsMatchScalarAtEveryAlignment) {
  Srand(48);
  for (int from = 0; from < 16; ++from)
    for (int count = 0; count < 80; count += 1 + count / 8) {
      const std::vector<TBpp32> src = LayerRuns(from + count + 8), dst = LayerRuns(from + count + 8);
      for (int a : {255, 128, int(Byte())}) {
        ExpectLevelsAgree(NormalDASpan32, src, dst, from, count, uint8_t(a), "over");
        ExpectLevelsAgree(NormalSpan32, src, dst, from, count, uint8_t(a), "normal");
      }
    }
}

}  // namespace
}  // namespace neet
