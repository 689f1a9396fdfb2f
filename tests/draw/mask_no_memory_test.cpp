#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/blur_gaussian.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/mask_grow.h"
#include "engine/draw/mask_grow_antialias.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace mask_no_memory_test {

template <class Image>
std::vector<uint8_t> Bytes(const Image& image) {
  std::vector<uint8_t> out;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.PixelGet(x, y).v);
  return out;
}

// A soft-edged disc (8-bit), or its hard core (1-bit), inside one tile:
// every filter here needs tiles around it.
template <class Image>
Image Disc() {
  Image image;
  EXPECT_TRUE(image.Resize(300, 280));
  for (int y = 0; y < 280; ++y)
    for (int x = 0; x < 300; ++x) {
      const int d2 = (x - 192) * (x - 192) + (y - 192) * (y - 192);
      if (d2 >= 60 * 60) continue;
      if constexpr (std::is_same_v<Image, CImageTile1>)
        image.PixelSet(x, y, TBpp1(1));
      else
        image.PixelSet(x, y, TBpp8(uint8_t(d2 < 50 * 50 ? 255 : 120)));
    }
  return image;
}

// Runs the filter on a copy of start, refused memory at each of its
// allocations in turn: it either gives the whole result, or says it failed,
// leaving the image as it was where keepsOnFailure (the grow and shrink
// build their result aside). Never a result with a hole taken for whole.
template <class Image, class Filter>
void EachRefusal(const Image& start, Filter filter, bool keepsOnFailure) {
  Image full;
  ASSERT_TRUE(full.Copy(start));
  ASSERT_TRUE(filter(full));
  const std::vector<uint8_t> before = Bytes(start), want = Bytes(full);
  ASSERT_NE(want, before) << "the filter changes the picture";
  bool refused = true;
  for (int spared = 0; refused; ++spared) {
    ASSERT_LT(spared, 300);
    SCOPED_TRACE("blocks granted " + std::to_string(spared));
    Image image;
    ASSERT_TRUE(image.Copy(start));
    bool done = false;
    {
      // A tile takes 16 KiB (1-bit: 2 KiB, so every block is refusable).
      testing_support::AllocationProbe probe(std::is_same_v<Image, CImageTile1> ? 1024 : 8 << 10, spared);
      done = filter(image);
      refused = probe.Refused();
    }
    if (done) {
      EXPECT_TRUE(Bytes(image) == want) << "reported done with part of the result";
    } else if (keepsOnFailure) {
      EXPECT_TRUE(Bytes(image) == before) << "changed though it failed";
    }
  }
}

TEST(MaskFiltersWithoutMemory, EachAllocationRefusedGivesTheWholeResultOrFails) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  {
    SCOPED_TRACE("grow, 8-bit");
    EachRefusal(Disc<CImageTile8>(), [](CImageTile8& m) { return Extend(&m, 40, nullptr); }, true);
  }
  {
    SCOPED_TRACE("shrink, 8-bit");
    EachRefusal(Disc<CImageTile8>(), [](CImageTile8& m) { return Shrink(&m, 7, nullptr); }, true);
  }
  {
    SCOPED_TRACE("grow, 1-bit");
    EachRefusal(Disc<CImageTile1>(), [](CImageTile1& m) { return Extend(&m, 40, nullptr); }, true);
  }
  {
    SCOPED_TRACE("shrink, 1-bit");
    EachRefusal(Disc<CImageTile1>(), [](CImageTile1& m) { return Shrink(&m, 7, nullptr); }, true);
  }
  {
    SCOPED_TRACE("edge anti-aliasing");
    CImageTile8 hard = Disc<CImageTile8>();
    for (int y = 0; y < hard.Height(); ++y)
      for (int x = 0; x < hard.Width(); ++x)
        if (hard.PixelGet(x, y).v) hard.PixelSet(x, y, TBpp8(255));
    EachRefusal(
        hard,
        [](CImageTile8& m) {
          const NRECT area = m.AllocatedRect();
          return FilterAA(&m, &area);
        },
        false);
  }
  {
    SCOPED_TRACE("Gauss blur, 8-bit");
    EachRefusal(
        Disc<CImageTile8>(),
        [](CImageTile8& m) {
          CFilterInfo info;
          info.rect = NRECT(0, 0, m.Width(), m.Height());
          return GaussBlur(&info, &m, 8.0);
        },
        false);
  }
  {
    SCOPED_TRACE("motion blur, 8-bit");
    EachRefusal(
        Disc<CImageTile8>(),
        [](CImageTile8& m) {
          CFilterInfo info;
          info.rect = NRECT(0, 0, m.Width(), m.Height());
          return MotionBlur(&info, &m, 30.0, 0.3);
        },
        false);
  }
  {
    SCOPED_TRACE("radial blur, 8-bit");
    EachRefusal(
        Disc<CImageTile8>(),
        [](CImageTile8& m) {
          CFilterInfo info;
          info.rect = NRECT(0, 0, m.Width(), m.Height());
          return RadialBlur(&info, &m, 40.0, 20, 20, 0);
        },
        false);
  }
}

}  // namespace mask_no_memory_test
}  // namespace neet
