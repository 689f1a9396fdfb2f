#include "engine/draw/halftone_thresholds.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/os/random.h"

namespace neet {
namespace {

const TSimdLevel kSimdLevels[] = {TSimdLevel::scalar, TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512};

// lo .. hi, both included.
int RandomRange(int lo, int hi) { return lo + (Rand() * (kRandMax + 1) + Rand()) % (hi - lo + 1); }

// Bytes near the compare's edges as often as random ones.
uint8_t Byte() {
  static const uint8_t kEdges[] = {0, 1, 127, 128, 129, 254, 255};
  const int r = Rand();
  return (r & 1) == 0 ? kEdges[(r >> 1) % 7] : uint8_t(Rand() & 255);
}

// Every level against the plain compare, at every length around the vector
// widths and at unaligned starts; bytes past the last one stay untouched.
TEST(HalftoneThresholds, CompareGivesTheSameBitsAtEveryLevel) {
  Srand(5);
  constexpr int kMax = 200;
  for (int round = 0; round < 12; ++round) {
    std::vector<uint8_t> levels(kMax + 64), thresholds(kMax + 64);
    for (size_t i = 0; i < levels.size(); ++i) {
      levels[i] = Byte();
      // Equal bytes often: the step itself is where a compare goes wrong.
      thresholds[i] = Rand() % 3 == 0 ? levels[i] : Byte();
    }
    const int offset = round * 5 % 64;
    for (int n = 0; n <= kMax; ++n) {
      std::vector<uint8_t> want((kMax + 7) / 8 + 1, 0xA5);
      for (int i = 0; i < n; i += 8) {
        uint8_t byte = 0;
        for (int k = 0; k < 8 && i + k < n; ++k)
          if (levels[size_t(offset + i + k)] >= thresholds[size_t(offset + i + k)]) byte = uint8_t(byte | 1 << k);
        want[size_t(i / 8)] = byte;
      }
      for (TSimdLevel simd : kSimdLevels) {
        std::vector<uint8_t> got(want.size(), 0xA5);
        ThresholdBits(levels.data() + offset, thresholds.data() + offset, n, got.data(), simd);
        ASSERT_EQ(got, want) << "n " << n << " offset " << offset << " level " << int(simd);
      }
    }
  }
}

// Blocks of rows of random levels and of runs of empty, full and other
// levels, as layers have them, at positions on both sides of 0 and at every
// length around the chunks, against DitherPixel: row by row and as a block.
void ExpectRowsMatchPixelLookups(const CHalftoneData& screen, const CHalftoneThresholds& thresholds, int rounds) {
  constexpr int kRows = 3;
  for (int round = 0; round < rounds; ++round) {
    const int x = RandomRange(-3000, 3000), y = RandomRange(-3000, 3000);
    // Lengths around the vector widths and the chunks half of the time.
    static const int kLengths[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 511, 512, 513};
    const int n = round % 2 == 0 ? kLengths[size_t(round / 2) % std::size(kLengths)] : RandomRange(1, 600);
    const int stride = n + 5, bitStride = (n + 7) / 8 + 1;
    std::vector<TBpp8> levels(size_t(stride) * kRows);
    for (int i = 0; i < int(levels.size());) {
      const int pick = Rand() % 4, len = round % 2 ? 1 : RandomRange(1, 40);
      const uint8_t v = pick == 0 ? 0 : pick == 1 ? 255 : Byte();
      for (int k = 0; k < len && i < int(levels.size()); ++k, ++i) levels[size_t(i)] = TBpp8(pick == 3 ? Byte() : v);
    }
    // Each row's bytes and one more, which nothing may touch.
    std::vector<uint8_t> want(size_t(bitStride) * kRows, 0);
    for (int j = 0; j < kRows; ++j) {
      for (int i = 0; i < n; ++i)
        if (screen.DitherPixel(x + i, y + j, levels[size_t(j * stride + i)].v).v)
          want[size_t(j * bitStride + i / 8)] |= uint8_t(1 << (i % 8));
      want[size_t(j * bitStride + bitStride - 1)] = 0x5A;
    }
    for (TSimdLevel simd : kSimdLevels) {
      std::vector<TBpp1> rows(want.size(), TBpp1(0x5A)), block(want.size(), TBpp1(0x5A));
      for (int j = 0; j < kRows; ++j)
        thresholds.DitherBits(x, y + j, &levels[size_t(j * stride)], n, &rows[size_t(j * bitStride)], simd);
      thresholds.DitherBlock(x, y, n, kRows, levels.data(), stride, block.data(), bitStride, simd);
      for (size_t b = 0; b < want.size(); ++b) {
        ASSERT_EQ(rows[b].v, want[b]) << "row " << y << " from " << x << " n " << n << " byte " << b << " level "
                                      << int(simd);
        ASSERT_EQ(block[b].v, want[b]) << "block " << y << " from " << x << " n " << n << " byte " << b
                                       << " level " << int(simd);
      }
    }
  }
}

TEST(HalftoneThresholds, RowsEqualPixelLookupsForEveryScreen) {
  Srand(7);
  struct Case {
    THalftoneType type;
    double lines;
    int dpi;
  };
  // Small dots grown pixel by pixel (down to the smallest cell), large
  // drawn dots (cells of 24 and 85 pixels), and line screens up to cells of
  // 600 pixels.
  const Case cases[] = {{halftoneCircle, 60, 600},  {halftoneCircle, 85, 350}, {halftoneCircle, 18, 600},
                        {halftoneCircle, 10, 1200}, {halftoneCircle, 300, 600}, {halftoneXLine, 53, 600},
                        {halftoneYLine, 20, 600},   {halftoneXLine, 7, 600},    {halftoneYLine, 300, 600},
                        {halftoneXLine, 1, 600}};
  for (const Case& c : cases) {
    CHalftoneData screen;
    screen.Create(c.type, c.lines, c.dpi);
    for (size_t mapLimit : {CHalftoneThresholds::kMapLimit, size_t(0)}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " lines " << c.lines << " map " << mapLimit);
      CHalftoneThresholds thresholds;
      ASSERT_TRUE(thresholds.Build(screen, mapLimit));
      const bool bigMap = size_t(screen.CellWidth()) * screen.CellHeight() * 256 > mapLimit;
      EXPECT_EQ(thresholds.HasMap(), !bigMap);
      ExpectRowsMatchPixelLookups(screen, thresholds, 88);
    }
  }
}

// Dot cells read as one chain of line cells: the big dot of level 127 is
// not inside the corners of level 128, so no threshold fits, and a screen
// without cells has nothing to build from.
TEST(HalftoneThresholds, ScreensThatAreNotStepsBuildNothing) {
  CHalftoneData mixed;
  mixed.Create(halftoneXLine, 60, 600);
  ASSERT_EQ(mixed.CellWidth(), 10);
  mixed.CreateCircle(10);
  CHalftoneThresholds thresholds;
  EXPECT_FALSE(thresholds.Build(mixed));
  EXPECT_TRUE(thresholds.Empty());

  CHalftoneData none;
  EXPECT_FALSE(thresholds.Build(none));
  none.Create(halftoneCircle, 60, 600);
  none.Clear();
  EXPECT_FALSE(thresholds.Build(none));
  EXPECT_TRUE(thresholds.Empty());
}

}  // namespace
}  // namespace neet
