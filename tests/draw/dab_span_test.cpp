#include "engine/draw/dab_span.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/image/blend_ops.h"

namespace neet {
namespace {

const TSimdLevel kVectorLevels[] = {TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512};

TBpp32 Word(uint32_t v) { return TBpp32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Every colour alpha at every strength onto pixels of every alpha (random
// colours, some equal to the pen's): each vector level gives the scalar
// level's bytes, and the scalar level is the per-pixel definition.
TEST(DabSpan, EveryAlphaAndStrengthMatchesThePixelDefinition) {
  std::mt19937 random(67);
  std::vector<TBpp32> start(256), want(256), got(256);
  for (int ca = 0; ca < 256; ++ca)
    for (int m = 1; m < 256; ++m) {
      TBpp32 colour = Word(random());
      colour.a = uint8_t(ca);
      for (int a = 0; a < 256; ++a) {
        start[a] = Word(random());
        start[a].a = uint8_t(a);
        if (a % 7 == 0) start[a].g = colour.g;
      }
      want = start;
      for (TBpp32& p : want) DabPixel32(&p, colour, m);
      got = start;
      DabSpan32(got.data(), 256, colour, m, TSimdLevel::scalar);
      ASSERT_TRUE(got == want) << "scalar, colour alpha " << ca << " strength " << m;
      for (TSimdLevel level : kVectorLevels) {
        got = start;
        DabSpan32(got.data(), 256, colour, m, level);
        for (int a = 0; a < 256; ++a)
          ASSERT_EQ(got[a].Value(), want[a].Value())
              << "level " << int(level) << ", colour " << std::hex << colour.Value() << " strength " << std::dec << m
              << " onto " << std::hex << start[a].Value();
      }
    }
}

// Spans of every length up to a few vector groups from every start offset
// write exactly their pixels.
TEST(DabSpan, EveryLengthAndOffsetWritesOnlyItsPixels) {
  std::mt19937 random(5);
  std::vector<TBpp32> start(80);
  for (TBpp32& p : start) p = Word(random() | (random() & 1 ? 0xff000000u : 0u));
  const TBpp32 colour{30, 60, 90, 255};
  for (int from = 0; from < 8; ++from)
    for (int n = 0; n <= 70; ++n)
      for (TSimdLevel level : kVectorLevels) {
        std::vector<TBpp32> want = start, got = start;
        for (int i = from; i < from + n; ++i) DabPixel32(&want[size_t(i)], colour, 200);
        DabSpan32(got.data() + from, n, colour, 200, level);
        ASSERT_TRUE(got == want) << "level " << int(level) << " from " << from << " count " << n;
      }
}

// The definition on hand-worked pixels.
TEST(DabSpan, PixelFollowsTheDefinition) {
  struct Case {
    uint32_t colour;
    int m;
    uint32_t pixel, want;
  };
  const Case cases[] = {
      {0xff5a3c1eu, 200, 0x00102030u, 0xc85a3c1eu},  // onto transparency: alpha 255 × 200 / 255
      {0x805a3c1eu, 3, 0x00102030u, 0x015a3c1eu},    // ... truncated
      {0xff5a3c1eu, 255, 0x40102030u, 0xff5a3c1eu},  // opaque colour at full strength: replaced
      {0xffff0000u, 255, 0xff0000ffu, 0xffff0000u},  // ... onto opaque too
      {0x80ff0000u, 255, 0xff0000ffu, 0xff80007fu},  // onto opaque: Div255 mix, alpha kept
      // Both partial: v = 128, keep = 127 × 128, W = 32640 + 16256:
      // red (0 × 16256 + 255 × 32640) / 48896 = 170, blue 255 × 16256 / 48896 = 84.
      {0x80ff0000u, 255, 0x800000ffu, 0xbfaa0054u},
  };
  for (const Case& c : cases) {
    TBpp32 p = Word(c.pixel);
    DabPixel32(&p, Word(c.colour), c.m);
    EXPECT_EQ(p.Value(), c.want) << std::hex << c.colour << " at " << std::dec << c.m << " onto " << std::hex
                                 << c.pixel;
  }
}

}  // namespace
}  // namespace neet
