#include "engine/image/mode_spans.h"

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

const TSimdLevel kVectorLevels[] = {TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512};

std::vector<TBltType> ModeCodes() {
  std::vector<TBltType> codes;
  for (int t = 0; t < kBltTypeCount; ++t)
    if (HasModeSpan32(TBltType(t))) codes.push_back(TBltType(t));
  return codes;
}

// Runs the span at every vector level over copies of dst and compares each
// with the scalar level.
void ExpectLevelsAgree(TBltType type, const std::vector<TBpp32>& src, const std::vector<TBpp32>& dst, int from,
                       int count, uint8_t a) {
  std::vector<TBpp32> want = dst;
  ModeSpan32(type, src.data() + from, want.data() + from, count, a, TSimdLevel::scalar);
  for (TSimdLevel level : kVectorLevels) {
    std::vector<TBpp32> got = dst;
    ModeSpan32(type, src.data() + from, got.data() + from, count, a, level);
    ASSERT_TRUE(got == want) << "code " << int(type) << " level " << int(level) << " alpha " << int(a) << " from "
                             << from << " count " << count << ": " << FirstDifference(got, want, src, dst);
  }
}

// Every mode at every pair of source and destination alpha (so every output
// weight the vector divisions meet) with random and edge colours, at edge and
// random opacities.
TEST(ModeSpans, EveryModeAndAlphaPairMatchesScalar) {
  Srand(67);
  std::vector<TBpp32> src(256 * 256), dst(256 * 256);
  std::vector<int> opacities = {0, 1, 127, 128, 254, 255};
  for (int k = 0; k < 3; ++k) opacities.push_back(1 + Rand() % 254);
  for (TBltType type : ModeCodes())
    for (int a : opacities) {
      for (int sa = 0; sa < 256; ++sa)
        for (int da = 0; da < 256; ++da) {
          src[sa * 256 + da] = Pixel(uint8_t(sa));
          dst[sa * 256 + da] = Pixel(uint8_t(da));
        }
      ExpectLevelsAgree(type, src, dst, 0, int(src.size()), uint8_t(a));
    }
}

// Every colour pair of one channel at a few alpha pairs: the blend values'
// own cases (overlay's halves, dodge and burn reaching their limits) meet
// every operand.
TEST(ModeSpans, EveryColourPairMatchesScalar) {
  std::vector<TBpp32> src(256 * 256), dst(256 * 256);
  const int alphas[][2] = {{255, 255}, {255, 128}, {128, 255}, {77, 200}};
  for (TBltType type : ModeCodes())
    for (const auto& pair : alphas) {
      for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d) {
          src[s * 256 + d] = TBpp32{uint8_t(s), uint8_t(255 - s), uint8_t(s ^ 0x55), uint8_t(pair[0])};
          dst[s * 256 + d] = TBpp32{uint8_t(d), uint8_t(d ^ 0xaa), uint8_t(255 - d), uint8_t(pair[1])};
        }
      for (int a : {255, 200}) ExpectLevelsAgree(type, src, dst, 0, int(src.size()), uint8_t(a));
    }
}

// Every start alignment and span length, so every vector group shape and
// every per-pixel tail is met, with runs of transparent, opaque and
// translucent pixels as on layers.
TEST(ModeSpans, LayerRunsMatchScalarAtEveryAlignment) {
  Srand(68);
  for (TBltType type : ModeCodes())
    for (int from = 0; from < 16; ++from)
      for (int count = 0; count < 70; count += 1 + count / 8) {
        const std::vector<TBpp32> src = LayerRuns(from + count + 8), dst = LayerRuns(from + count + 8);
        for (int a : {255, int(Byte())}) ExpectLevelsAgree(type, src, dst, from, count, uint8_t(a));
      }
}

std::vector<TBltType> GreyCodes() {
  std::vector<TBltType> codes;
  for (int t = 0; t < kBltTypeCount; ++t)
    if (HasGreyModeSpan(TBltType(t))) codes.push_back(TBltType(t));
  return codes;
}

void ExpectGreyLevelsAgree(TBltType type, const std::vector<TBpp8>& src, const TBpp32& c,
                           const std::vector<TBpp32>& dst, int from, int count, uint8_t a) {
  std::vector<TBpp32> want = dst;
  GreyModeSpan(type, src.data() + from, c, want.data() + from, count, a, TSimdLevel::scalar);
  for (TSimdLevel level : kVectorLevels) {
    std::vector<TBpp32> got = dst;
    GreyModeSpan(type, src.data() + from, c, got.data() + from, count, a, level);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << "code " << int(type) << " level " << int(level) << " alpha " << int(a)
                                 << " colour " << std::hex << c.Value() << " from " << std::dec << from << " count "
                                 << count << " pixel " << i << " coverage " << int(src[i].v) << " dst " << std::hex
                                 << dst[i].Value();
  }
}

// A grey layer's modes at every pair of coverage and destination alpha, with
// edge and random destination colours, for opaque, translucent and
// alpha-free ink colours at edge and random opacities.
TEST(ModeSpans, GreyEveryCoverageAndAlphaPairMatchesScalar) {
  Srand(69);
  std::vector<TBpp8> src(256 * 256);
  std::vector<TBpp32> dst(256 * 256);
  for (int v = 0; v < 256; ++v)
    for (int da = 0; da < 256; ++da) {
      src[v * 256 + da] = TBpp8(uint8_t(v));
      dst[v * 256 + da] = Pixel(uint8_t(da));
    }
  const TBpp32 colours[] = {Bpp32(0xff000000u), Bpp32(0xffff8001u), Pixel(128), Pixel(1), Bpp32(0x00406080u)};
  for (TBltType type : GreyCodes())
    for (const TBpp32& c : colours)
      for (int a : {0, 1, 128, 254, 255, 1 + Rand() % 254})
        ExpectGreyLevelsAgree(type, src, c, dst, 0, int(src.size()), uint8_t(a));
}

// Every start offset and length over runs of empty, full and partial
// coverage, so every vector group shape, the passed-over empty groups and
// every per-pixel tail are met; the blit lays a grey layer this way.
TEST(ModeSpans, GreyRunsMatchScalarAtEveryAlignment) {
  Srand(70);
  for (TBltType type : GreyCodes())
    for (int from = 0; from < 16; ++from)
      for (int count = 0; count < 70; count += 1 + count / 8) {
        const int n = from + count + 8;
        std::vector<TBpp8> src(static_cast<size_t>(n));
        std::vector<TBpp32> dst(static_cast<size_t>(n));
        for (int i = 0; i < n;) {
          const int style = Rand() % 3, run = 1 + Rand() % 20;
          for (int k = 0; k < run && i < n; ++k, ++i) {
            src[size_t(i)] = TBpp8(style == 0 ? uint8_t(0) : style == 1 ? uint8_t(255) : Byte());
            dst[size_t(i)] = Pixel(Rand() % 3 == 0 ? uint8_t(0) : Byte());
          }
        }
        ExpectGreyLevelsAgree(type, src, Pixel(255), dst, from, count, uint8_t(Rand() % 2 ? 255 : Byte()));
      }
}

}  // namespace
}  // namespace neet
