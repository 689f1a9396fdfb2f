/*
 * Compares HalveRow at each SIMD level with a block-by-block reference, for colour and grey
 * pixels. Each round fills fresh random rows, builds the expected output with PixelGetAverage2x2,
 * then demands exact equality, so a level may not differ even by rounding.
 */
#include "engine/image/halve_row.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/image/blend_ops.h"
#include "platform/os/random.h"

namespace neet {
namespace {

const TSimdLevel kLevels[] = {TSimdLevel::scalar, TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512};

// About a quarter of the draws come from the edge values: the low two bits of r decide, the higher
// bits pick the entry.
uint8_t Byte() {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 254, 255};
  const int r = Rand();
  return (r & 3) == 0 ? kEdges[(r >> 2) % 7] : uint8_t(Rand() & 255);
}

// Each level against the definition (PixelGetAverage2x2 and Σ / 4) over rows
// whose blocks mix transparent, equal, opaque and random alphas, at every
// length around the vector widths and at unaligned starts.
TEST(HalveRow, EveryLevelMatchesTheDefinition) {
  Srand(11);
  constexpr int kMax = 70;
  for (int round = 0; round < 40; ++round) {
    // The furthest read ends at 2 + 141 + 140 = 283, within the 284 elements.
    std::vector<TBpp32> rows(4 * kMax + 4);
    std::vector<TBpp8> grey(4 * kMax + 4);
    const int mode = round % 4;
    for (auto& p : rows) {
      const uint8_t a = mode == 0 ? uint8_t(Rand() % 2 ? 0 : Byte()) : mode == 1 ? 255 : mode == 2 ? 37 : Byte();
      p = TBpp32{Byte(), Byte(), Byte(), a};
    }
    for (auto& g : grey) g = TBpp8(Byte());
    // Offsets repeat every 3 rounds and alpha modes every 4, so 12 rounds cover each pairing.
    const int offset = round % 3;
    const TBpp32* r0 = rows.data() + offset;
    // The odd gap of 141 pixels gives the two rows different alignments.
    const TBpp32* r1 = r0 + 2 * kMax + 1;
    const TBpp8* g0 = grey.data() + offset;
    const TBpp8* g1 = g0 + 2 * kMax + 1;
    for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 64, kMax}) {
      // The spare last element keeps its initial value, so a write just past n fails the
      // comparison.
      std::vector<TBpp32> want(size_t(n) + 1);
      std::vector<TBpp8> wantGrey(size_t(n) + 1);
      for (int j = 0; j < n; ++j) {
        const TBpp32 block[4] = {r0[2 * j], r0[2 * j + 1], r1[2 * j], r1[2 * j + 1]};
        want[size_t(j)] = PixelGetAverage2x2(block, 2);
        const TBpp8 greyBlock[4] = {g0[2 * j], g0[2 * j + 1], g1[2 * j], g1[2 * j + 1]};
        wantGrey[size_t(j)] = PixelGetAverage2x2(greyBlock, 2);
      }
      for (TSimdLevel level : kLevels) {
        std::vector<TBpp32> got(size_t(n) + 1);
        std::vector<TBpp8> gotGrey(size_t(n) + 1);
        HalveRow(r0, r1, got.data(), n, level);
        HalveRow(g0, g1, gotGrey.data(), n, level);
        ASSERT_TRUE(got == want) << "colour, level " << int(level) << ", n " << n << ", round " << round;
        ASSERT_TRUE(gotGrey == wantGrey) << "grey, level " << int(level) << ", n " << n << ", round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace neet
