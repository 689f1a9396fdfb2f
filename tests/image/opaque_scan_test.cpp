// The opaque scan against a plain pixel-by-pixel check over random images.
#include "engine/image/opaque_scan.h"

#include <gtest/gtest.h>

#include <random>

namespace {

bool SlowOpaque(const neet::CImageTile32& image) {
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (!image.TileGet(c, r)) return false;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.PixelGet(x, y).a != 255) return false;
  return true;
}

TEST(OpaqueScan, AgreesWithAPixelByPixelCheck) {
  std::mt19937 rng(7);
  int opaque = 0;
  for (int round = 0; round < 60; ++round) {
    // Sizes off the tile grid too, so edge tiles have pixels outside.
    const int w = 1 + int(rng() % 300);
    const int h = 1 + int(rng() % 300);
    neet::CImageTile32 image;
    ASSERT_TRUE(image.Resize(w, h));
    for (int r = 0; r < image.TilesDown(); ++r)
      for (int c = 0; c < image.TilesAcross(); ++c) {
        neet::CImage32* tile = image.TileAlloc(c, r);
        ASSERT_NE(tile, nullptr);
        // Opaque pixels of random colour; what lies outside the image is
        // left transparent on purpose.
        for (int y = 0; y < 128; ++y)
          for (int x = 0; x < 128; ++x)
            tile->PixelSetNC(x, y, c * 128 + x < w && r * 128 + y < h ? neet::Bpp32(0xff000000u | (rng() & 0xffffff))
                                                                       : neet::TBpp32{});
      }
    switch (rng() % 3) {
      case 0:
        break;  // stays opaque
      case 1: {  // one pixel below 255, anywhere
        const int x = int(rng() % unsigned(w));
        const int y = int(rng() % unsigned(h));
        neet::TBpp32 p = image.PixelGet(x, y);
        p.a = uint8_t(rng() % 255);
        image.PixelSet(x, y, p);
        break;
      }
      default:  // one tile missing
        image.TileFree(int(rng() % unsigned(image.TilesAcross())), int(rng() % unsigned(image.TilesDown())));
        break;
    }
    SCOPED_TRACE(round);
    const bool expected = SlowOpaque(image);
    opaque += expected;
    EXPECT_EQ(neet::IsFullyOpaque(image), expected);
  }
  EXPECT_GT(opaque, 5);
  EXPECT_LT(opaque, 55);
}

TEST(OpaqueScan, EmptyImageIsNotOpaque) {
  neet::CImageTile32 image;
  EXPECT_FALSE(neet::IsFullyOpaque(image));
  ASSERT_TRUE(image.Resize(10, 10));
  EXPECT_FALSE(neet::IsFullyOpaque(image));
}

}  // namespace
