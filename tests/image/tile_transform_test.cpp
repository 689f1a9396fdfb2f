/*
 * Checks the two flips and Sync by comparing tiled images with untouched copies and by counting
 * stored tiles. The flip tests run for 32-bit, 8-bit and 1-bit images, the Sync test for 8-bit
 * alone. Counts matter as much as pixels, since a position without a tile reads as zero and
 * PixelGet cannot tell it from a stored tile of zeros.
 */
#include "engine/image/tile_transform.h"

#include <gtest/gtest.h>

#include "engine/image/tiled_image.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::Ink;
using testing_tiles::SamePixels;
using testing_tiles::Scatter;

template <class Tile>
class TileTransformTest : public ::testing::Test {};
using TileKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(TileTransformTest, TileKinds);

TYPED_TEST(TileTransformTest, FlipsMapEveryPixel) {
  using P = typename TypeParam::PixelType;
  // Fixes the sequence Scatter draws from, so a failure repeats with the same patches.
  Srand(11);
  TypeParam image, original;
  ASSERT_TRUE(image.Resize(200, 300));
  Scatter<P>(200, 300, 12, image);
  // A pixel beyond the image in an edge tile is not carried over.
  image.TileAlloc(1, 2)->PixelSetNC(127, 127, Ink(P{}));
  ASSERT_TRUE(original.Copy(image));

  ASSERT_TRUE(MirrorTile(image, nullptr));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(image.PixelGet(199 - x, y), original.PixelGet(x, y)) << x << "," << y;
  // Tile column 1 starts at x = 128, so its own columns 72 to 127 lie past the width of 200 and
  // must hold zeros after the flip.
  for (int r = 0; r < image.TilesDown(); ++r) {
    if (auto* tile = image.TileGet(1, r)) {
      for (int x = 200 - 128; x < 128; ++x) EXPECT_EQ(tile->PixelGetNC(x, 0), P{});
    }
  }
  ASSERT_TRUE(MirrorTile(image, nullptr));
  EXPECT_TRUE(SamePixels(image, original));

  ASSERT_TRUE(UpsideDownTile(image, nullptr));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(image.PixelGet(x, 299 - y), original.PixelGet(x, y));
}

TYPED_TEST(TileTransformTest, FlipsCreateNoTilesForZeros) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  ASSERT_TRUE(image.Resize(300, 300));
  ASSERT_TRUE(MirrorTile(image, nullptr));
  EXPECT_EQ(CountTiles(image), 0);
  image.TileAlloc(0, 0);  // all zero
  image.PixelSet(299, 299, Ink(P{}));
  // The ink moves from tile (2, 2) to tile (2, 0). A count of 1 means that neither the vacated
  // tile nor the stored tile of zeros remains.
  ASSERT_TRUE(UpsideDownTile(image, nullptr));
  EXPECT_EQ(CountTiles(image), 1);
  EXPECT_EQ(image.PixelGet(299, 0), Ink(P{}));
}

TEST(TileTransform, SyncCopiesWholeTiles) {
  CImageTile8 source, image;
  ASSERT_TRUE(source.Resize(300, 300));
  ASSERT_TRUE(image.Resize(300, 300));
  for (int c = 0; c < 3; ++c) source.PixelSet(c * 128 + 1, 1, TBpp8(uint8_t(10 + c)));
  struct Case {
    NRECT rect;
    int tiles;  // tiles of row 0 taken over, from the left
  };
  // Sync takes whole tiles: columns 120 to 135 touch tiles 0 and 1, so the pixel at x = 129
  // arrives although row 1 is outside that rectangle.
  const Case cases[] = {{NRECT(10, 10, 5, 5), 1}, {NRECT(120, 0, 16, 1), 2}, {NRECT(0, 0, 0, 0), 0}};
  for (const Case& c : cases) {
    image.Clear();
    image.Sync(source, &c.rect);
    EXPECT_EQ(CountTiles(image), c.tiles);
    for (int t = 0; t < c.tiles; ++t) EXPECT_EQ(image.PixelGet(t * 128 + 1, 1), 10 + t);
  }
  image.Sync(source, nullptr);

  // Tiles missing in the source are deleted here.
  CImageTile8 empty;
  ASSERT_TRUE(empty.Resize(300, 300));
  ASSERT_TRUE(image.Copy(source));
  NRECT all(0, 0, 300, 300);
  image.Sync(empty, &all);
  EXPECT_EQ(CountTiles(image), 0);

  // A source of another size changes nothing.
  CImageTile8 other;
  // Widths 300 and 301 both need three tile columns, so comparing the grids alone would not tell
  // these images apart.
  ASSERT_TRUE(other.Resize(301, 300));
  ASSERT_TRUE(image.Copy(source));
  image.Sync(other, &all);
  EXPECT_EQ(CountTiles(image), 3);
}

}  // namespace
}  // namespace neet
