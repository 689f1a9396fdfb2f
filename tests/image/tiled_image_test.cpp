/*
 * Exercises tiled images through pixel writes, line caches, drawing, fills, copies and blits,
 * checking both the pixels and which 128 × 128 tiles are stored. A position without a tile reads
 * as zero, so storage shows only in tile lookups, bounds and byte totals. Row work follows one
 * path: a LineCache lends a buffer, CachePush loads a row into it, the caller edits it and
 * CachePop writes it back. Typed tests run for all three depths, the plain ones for a chosen
 * depth.
 */
#include "engine/image/tiled_image.h"

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/image/tiled_test_support.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::Ink;

template <class Tile>
class TiledImageTest : public ::testing::Test {};
using TileKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(TiledImageTest, TileKinds);

TYPED_TEST(TiledImageTest, WritingZerosCreatesNoTiles) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  ASSERT_TRUE(image.Resize(300, 200));
  image.PixelSet(5, 5, P{});
  image.AllocateSerialSlots(1);
  image.PixelSetSerial(0, 130, 7, P{});
  const typename TypeParam::LineCache line(image);
  P* row = image.CachePush(line.Row(), 0, 10, 300);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(image.CachePop(row, 0, 10, 300));
  CFillInfo<P> fill;
  fill.colour = P{};
  // True does not mean that a tile was written: Fill and both line calls succeed with zeros, yet
  // the count below stays 0. The rectangle also overhangs the image on all four sides.
  EXPECT_TRUE(image.Fill(&fill, -20, -20, 400, 300));
  EXPECT_TRUE(image.DrawXLine(0, 299, 3, P{}, 255));
  EXPECT_TRUE(image.DrawXLineAA(0.5, 250.5, 4, P{}, 255));
  EXPECT_EQ(CountTiles(image), 0);

  // Zeros do go into a tile that exists.
  image.PixelSet(1, 1, Ink(P{}));
  EXPECT_EQ(CountTiles(image), 1);
  row = image.CachePush(line.Row(), 0, 1, 128);
  // Zeros one kRowBytes segment for each tile column. The pop then overwrites the ink in tile (0,
  // 0) and returns true, while the columns without a tile get none. The emptied tile stays,
  // because CachePop does not delete tiles.
  std::memset(static_cast<void*>(row), 0, size_t(image.TilesAcross()) * TypeParam::kRowBytes);
  EXPECT_TRUE(image.CachePop(row, 0, 1, 128));
  EXPECT_EQ(image.PixelGet(1, 1), P{});
  EXPECT_EQ(CountTiles(image), 1);
}

TYPED_TEST(TiledImageTest, PixelsAndSerialWritesMatch) {
  using P = typename TypeParam::PixelType;
  TypeParam a, b;
  ASSERT_TRUE(a.Resize(260, 140));
  ASSERT_TRUE(b.Resize(260, 140));
  ASSERT_TRUE(b.AllocateSerialSlots(2));
  for (int y = 0; y < 140; y += 3)
    for (int x = 0; x < 260; x += (y % 7) + 1) {
      const P v = ((x + y) % 5) ? Ink(P{}) : P{};
      a.PixelSet(x, y, v);
      b.PixelSetSerial(y & 1, x, y, v);
    }
  a.PixelSet(-1, 0, Ink(P{}));
  // Column 260 is outside the image but inside the last tile column, 256 to 383, so a check
  // against the grid alone would let it through.
  b.PixelSetSerial(0, 260, 0, Ink(P{}));
  // The loop above writes rows 0, 3, 6 and so on, never row 1, so a write that got through would
  // show as a difference at (1, 1).
  b.PixelSetSerial(5, 1, 1, Ink(P{}));  // no such slot
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 260; ++x) ASSERT_EQ(a.PixelGet(x, y), b.PixelGet(x, y)) << x << "," << y;
  EXPECT_EQ(a.PixelGet(-1, 0), P{});
  EXPECT_EQ(a.PixelGet(0, 140), P{});
}

TYPED_TEST(TiledImageTest, SerialSlotsSurviveTileDeletion) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  ASSERT_TRUE(image.Resize(256, 256));
  ASSERT_TRUE(image.AllocateSerialSlots(1));
  // The slot keeps the row of tile (1, 0); each step deletes that tile.
  const std::vector<void (*)(TypeParam&)> deleters = {
      [](TypeParam& t) { t.Clear(); },
      [](TypeParam& t) {
        t.PixelSet(130, 3, P{});  // the tile is empty again
        t.Optimize();
      },
      [](TypeParam& t) {
        t.PixelSet(130, 3, P{});
        NRECT r(130, 3, 1, 1);
        t.Optimize(&r);
      },
      [](TypeParam& t) { t.TileFree(1, 0); },
  };
  for (auto deleteTile : deleters) {
    image.PixelSetSerial(0, 130, 3, Ink(P{}));
    ASSERT_NE(image.TileGet(1, 0), nullptr);
    deleteTile(image);
    ASSERT_EQ(image.TileGet(1, 0), nullptr);
    // This is the row the slot used before, so a slot still pointing at the deleted tile would
    // write into released memory. Column 130 must then read zero, because the new tile starts
    // blank.
    image.PixelSetSerial(0, 131, 3, Ink(P{}));
    EXPECT_EQ(image.PixelGet(131, 3), Ink(P{}));
    EXPECT_EQ(image.PixelGet(130, 3), P{});
    image.Clear();
  }
}

TYPED_TEST(TiledImageTest, ResizeFreeAndFailure) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(typename TypeParam::LineCache(image).Row(), nullptr);
  ASSERT_TRUE(image.Resize(129, 1));
  EXPECT_EQ(image.TilesAcross(), 2);
  EXPECT_EQ(image.TilesDown(), 1);
  EXPECT_EQ(image.TileAlloc(-1, 0), nullptr);
  EXPECT_EQ(image.TileAlloc(2, 0), nullptr);

  image.PixelSet(128, 0, Ink(P{}));
  ASSERT_TRUE(image.Resize(129, 1));  // same size: still every tile deleted
  EXPECT_EQ(CountTiles(image), 0);

  // One size is too large, the other negative. A failed Resize does not keep the former image: it
  // leaves 0 × 0, where writes are ignored and a LineCache has no buffer, until a later Resize
  // succeeds.
  for (auto size : {std::pair{INT_MAX, INT_MAX}, std::pair{-1, 10}}) {
    image.PixelSet(3, 0, Ink(P{}));
    EXPECT_FALSE(image.Resize(size.first, size.second));
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.TileCount(), 0);
    EXPECT_EQ(image.PixelGet(3, 0), P{});
    image.PixelSet(3, 0, Ink(P{}));
    EXPECT_EQ(typename TypeParam::LineCache(image).Row(), nullptr);
    ASSERT_TRUE(image.Resize(129, 1));
  }

  // Unlike the sizes above this one is accepted, but it has no tile column, so there is no row to
  // cache and no tile to look up.
  ASSERT_TRUE(image.Resize(0, 300));  // rows without columns
  EXPECT_EQ(typename TypeParam::LineCache(image).Row(), nullptr);
  EXPECT_FALSE(image.IsLineAllocated(0, 5, 10));
  ASSERT_TRUE(image.Resize(129, 1));

  image.PixelSet(3, 0, Ink(P{}));
  image.Free();
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.PixelGet(3, 0), P{});
  EXPECT_EQ(image.StorageBytes(), 0u);
}

TYPED_TEST(TiledImageTest, StorageGrowsWithContentOnly) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  // The largest canvas holds nothing until its first tile.
  ASSERT_TRUE(image.Resize(32760, 32760));
  // 32760 / 128 rounds up to 256 tiles each way, or 65536 positions. Zero bytes means that not
  // even the grid for them is allocated yet.
  EXPECT_EQ(image.StorageBytes(), 0u);
  EXPECT_TRUE(image.AllocatedRect().IsNull());
  EXPECT_TRUE(image.AllocatedRectDetail().IsNull());
  EXPECT_FALSE(image.IsLineAllocated(0, 0, 32760));
  // The result tells whether a tile was deleted: false here, where there is none, and true below,
  // once the only tile has been emptied.
  EXPECT_FALSE(image.Optimize());
  image.PixelSet(32759, 32759, Ink(P{}));
  EXPECT_GT(image.StorageBytes(), 0u);
  EXPECT_EQ(image.PixelGet(32759, 32759), Ink(P{}));
  // Emptied by Optimize or Clear, the grid goes too; the size stays.
  image.PixelSet(32759, 32759, P{});
  EXPECT_TRUE(image.Optimize());
  EXPECT_EQ(image.StorageBytes(), 0u);
  image.PixelSet(5, 5, Ink(P{}));
  image.Clear();
  EXPECT_EQ(image.StorageBytes(), 0u);
  EXPECT_EQ(image.Width(), 32760);
  EXPECT_EQ(image.PixelGet(5, 5), P{});
  // Copies of an empty image stay empty.
  TypeParam copy;
  ASSERT_TRUE(copy.Copy(image));
  EXPECT_EQ(copy.StorageBytes(), 0u);
  EXPECT_TRUE(copy.Copy(0, 128, image));
  EXPECT_TRUE(image.Copy(128, 0, image));
  EXPECT_EQ(image.StorageBytes(), 0u);
}

TYPED_TEST(TiledImageTest, LineCachesHeldTogetherAreDistinctWithAZeroSpare) {
  using Line = typename TypeParam::LineCache;
  TypeParam wide, narrow;
  ASSERT_TRUE(wide.Resize(1000, 4));
  ASSERT_TRUE(narrow.Resize(300, 4));
  {
    // Leave garbage in this thread's buffers.
    const Line a(wide);
    const Line b(wide);
    // 1000 pixels take 8 row segments and 300 take 3, so the spare segment of the narrow image,
    // the fourth, falls inside the bytes set to 0xff here. A reused buffer passes only if that
    // segment is cleared again.
    std::memset(static_cast<void*>(a.Row()), 0xff, wide.LineCacheBytes());
    std::memset(static_cast<void*>(b.Row()), 0xff, wide.LineCacheBytes());
  }
  std::vector<std::unique_ptr<Line>> held;  // more than the thread keeps
  // Each cache needs a buffer of its own while the others are alive, or rows worked on together
  // would overwrite each other.
  for (int i = 0; i < 6; ++i) held.push_back(std::make_unique<Line>(narrow));
  for (size_t i = 0; i < held.size(); ++i) {
    ASSERT_NE(held[i]->Row(), nullptr);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(held[i]->Row(), held[j]->Row());
    const auto* spare =
        reinterpret_cast<const uint8_t*>(held[i]->Row()) + size_t(narrow.TilesAcross()) * TypeParam::kRowBytes;
    for (int k = 0; k < TypeParam::kRowBytes; ++k) ASSERT_EQ(spare[k], 0) << i;
  }
}

TYPED_TEST(TiledImageTest, CacheSpanColumns) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  ASSERT_TRUE(image.Resize(400, 200));
  image.PixelSet(300, 2, Ink(P{}));
  const typename TypeParam::LineCache line(image);
  P* cache = line.Row();
  // x = −10, w = 20 pushes from 0 with width 10; w = 10 touches nothing.
  EXPECT_EQ(image.CachePush(cache, -10, 2, 20), cache);
  EXPECT_EQ(image.CachePush(cache, -10, 2, 10), nullptr);
  EXPECT_EQ(image.CachePush(nullptr, 0, 2, 10), nullptr);
  EXPECT_EQ(image.CachePush(cache, 0, 200, 10), nullptr);

  // A span ending on a tile boundary includes the column that starts there.
  EXPECT_FALSE(image.IsLineAllocated(0, 2, 128));
  // Columns 0 to 127 still have no tile, so the next query turns true only through tile (1, 0),
  // which starts at x = 128.
  image.PixelSet(128, 2, Ink(P{}));
  EXPECT_TRUE(image.IsLineAllocated(0, 2, 128));
  EXPECT_FALSE(image.IsLineAllocated(-10, 2, 5));
  EXPECT_FALSE(image.IsLineAllocated(0, 130, 400));
  // Popping such a span back unchanged creates nothing.
  ASSERT_NE(image.CachePush(cache, 0, 150, 128), nullptr);
  EXPECT_FALSE(image.CachePop(cache, 0, 150, 128));
  EXPECT_FALSE(image.CachePop(cache, -20, 5, 20));
  EXPECT_EQ(CountTiles(image), 2);
}

TYPED_TEST(TiledImageTest, WholeTileCopies) {
  using P = typename TypeParam::PixelType;
  TypeParam source, image;
  ASSERT_TRUE(source.Resize(300, 300));
  source.PixelSet(5, 6, Ink(P{}));
  source.PixelSet(260, 140, Ink(P{}));
  ASSERT_TRUE(image.Copy(source));
  EXPECT_EQ(image.Width(), 300);
  EXPECT_EQ(CountTiles(image), 2);
  EXPECT_EQ(image.PixelGet(260, 140), Ink(P{}));
  // Source and target are one object here, so a copy that emptied its target first would lose the
  // pixels.
  EXPECT_TRUE(image.Copy(image));
  EXPECT_EQ(image.PixelGet(5, 6), Ink(P{}));

  // Offsets must be whole tiles: others are refused and change nothing.
  for (auto offset : {std::pair{200, 0}, std::pair{0, -100}, std::pair{1, 128}}) {
    EXPECT_FALSE(image.Copy(offset.first, offset.second, source));
    EXPECT_EQ(image.PixelGet(5, 6), Ink(P{}));
    EXPECT_EQ(CountTiles(image), 2);
  }
  ASSERT_TRUE(image.Copy(128, 0, source));
  EXPECT_EQ(image.PixelGet(133, 6), Ink(P{}));
  EXPECT_EQ(image.PixelGet(5, 6), P{});
  EXPECT_EQ(CountTiles(image), 1);  // tile (2, 1) moved out of the grid
  // Moves tile (1, 0) to (0, 1) within the same image: 133 − 128 = 5 and 6 + 128 = 134.
  ASSERT_TRUE(image.Copy(-128, 128, image));
  EXPECT_EQ(image.PixelGet(5, 134), Ink(P{}));
  EXPECT_EQ(CountTiles(image), 1);

  // From a plain image: tiles only where a row segment is non-zero.
  typename TypeParam::ImageType plain(300, 130);
  std::memset(static_cast<void*>(plain.PixelAddress(0, 0)), 0, plain.BlockBytes());
  plain.PixelSet(299, 129, Ink(P{}));
  ASSERT_TRUE(image.Copy(&plain));
  EXPECT_EQ(image.Height(), 130);
  EXPECT_EQ(CountTiles(image), 1);
  EXPECT_EQ(image.PixelGet(299, 129), Ink(P{}));
}

// A copy over an image of the same size ends equal to the source, tile for
// tile, and writes into the tiles it already has instead of allocating the
// whole image again.
TYPED_TEST(TiledImageTest, CopyOverTheSameSizeKeepsItsTiles) {
  using P = typename TypeParam::PixelType;
  TypeParam source, image;
  ASSERT_TRUE(source.Resize(300, 300));
  ASSERT_TRUE(image.Resize(300, 300));
  source.PixelSet(5, 6, Ink(P{}));       // tile (0, 0): both have it
  source.PixelSet(260, 140, Ink(P{}));   // tile (2, 1): only the source
  image.PixelSet(7, 8, Ink(P{}));        // tile (0, 0), other pixels
  image.PixelSet(140, 260, Ink(P{}));    // tile (1, 2): only the copy
  ASSERT_TRUE(image.Copy(source));
  // Zeroing this tile would make the pixels match, but the tiles would still differ from the
  // source, so it has to be deleted.
  EXPECT_EQ(image.TileGet(1, 2), nullptr);
  EXPECT_EQ(CountTiles(image), 2);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(image.PixelGet(x, y), source.PixelGet(x, y)) << x << "," << y;
  // The same tiles again: not one block is allocated (the smallest tile,
  // 1-bit, takes 2048 bytes).
  source.PixelSet(6, 6, Ink(P{}));
  {
    testing_support::AllocationProbe probe;
    ASSERT_TRUE(image.Copy(source));
    EXPECT_LT(probe.Largest(), size_t(2048));
  }
  EXPECT_EQ(image.PixelGet(6, 6), Ink(P{}));
  // An empty source empties the copy; another size starts afresh.
  TypeParam empty;
  ASSERT_TRUE(empty.Resize(300, 300));
  ASSERT_TRUE(image.Copy(empty));
  EXPECT_EQ(CountTiles(image), 0);
  ASSERT_TRUE(image.Copy(source));
  TypeParam larger;
  ASSERT_TRUE(larger.Resize(400, 300));
  larger.PixelSet(399, 0, Ink(P{}));
  ASSERT_TRUE(image.Copy(larger));
  EXPECT_EQ(image.Width(), 400);
  EXPECT_EQ(CountTiles(image), 1);
  EXPECT_EQ(image.PixelGet(5, 6), P{});
  EXPECT_EQ(image.PixelGet(399, 0), Ink(P{}));
}

TYPED_TEST(TiledImageTest, BoundsOfContent) {
  using P = typename TypeParam::PixelType;
  TypeParam image;
  ASSERT_TRUE(image.Resize(300, 200));
  EXPECT_TRUE(image.AllocatedRect().IsNull());
  EXPECT_TRUE(image.AllocatedRectDetail().IsNull());
  // AllocatedRect goes by stored tiles, whatever they hold, and so can reach past the image, as 3
  // × 128 = 384 does below. AllocatedRectDetail goes by non-zero pixels.
  image.TileAlloc(0, 0);
  EXPECT_TRUE(image.AllocatedRect().Same(NRECT(0, 0, 128, 128)));
  EXPECT_TRUE(image.AllocatedRectDetail().IsNull());  // a tile of zeros

  image.PixelSet(300 - 1, 5, Ink(P{}));
  image.PixelSet(40, 150, Ink(P{}));
  EXPECT_TRUE(image.AllocatedRect().Same(NRECT(0, 0, 384, 256)));
  // Ink lies in columns 40 to 299 and rows 5 to 150: 299 − 40 + 1 = 260 and 150 − 5 + 1 = 146.
  EXPECT_TRUE(image.AllocatedRectDetail().Same(NRECT(40, 5, 260, 146)));
  // Pixels of edge tiles beyond the image do not count.
  image.TileAlloc(2, 1)->PixelSetNC(127, 127, Ink(P{}));
  EXPECT_TRUE(image.AllocatedRectDetail().Same(NRECT(40, 5, 260, 146)));

  image.Clear();
  image.PixelSet(300 - 1, 5, Ink(P{}));
  EXPECT_TRUE(image.AllocatedRectDetail().Same(NRECT(299, 5, 1, 1)));
}

TEST(TiledImage, OptimizeUsesAlphaForColour) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(300, 300));
  image.PixelSet(1, 1, Bpp32(0x00ffffff));  // colour without alpha makes a tile
  image.PixelSet(200, 200, Bpp32(0x01000000));
  EXPECT_EQ(CountTiles(image), 2);
  // Rows 280 to 289 belong to the third tile row, which is empty, so tile (0, 0) stays for now
  // although it has no alpha.
  NRECT away(0, 280, 10, 10);
  EXPECT_FALSE(image.Optimize(&away));
  EXPECT_EQ(CountTiles(image), 2);
  NRECT corner(100, 100, 20, 20);  // also tests the column and row after it
  // Tile (0, 0) goes because its pixel has alpha 0. Tile (1, 1) stays, since alpha 1 counts even
  // when the colour is zero.
  EXPECT_TRUE(image.Optimize(&corner));
  EXPECT_EQ(CountTiles(image), 1);
  EXPECT_NE(image.TileGet(1, 1), nullptr);
  EXPECT_FALSE(image.Optimize());
}

TEST(TiledImage, DrawXLineSpans) {
  struct Case {
    int x1, x2;
    bool drawn;
    int first, last;
  };
  // Both ends are drawn and may come in either order. Ends outside are cut to 0 or 299, and a span
  // wholly outside returns false; its first 0 and last −1 form an empty range, so zeros are
  // expected throughout.
  const Case cases[] = {{10, 3, true, 3, 10}, {-5, -1, false, 0, -1}, {-5, 2, true, 0, 2}, {125, 500, true, 125, 299},
                        {300, 310, false, 0, -1}};
  for (const Case& c : cases) {
    CImageTile8 image;
    ASSERT_TRUE(image.Resize(300, 4));
    EXPECT_EQ(image.DrawXLine(c.x1, c.x2, 1, TBpp8(90), 255), c.drawn);
    for (int x = 0; x < 300; ++x)
      EXPECT_EQ(image.PixelGet(x, 1), (x >= c.first && x <= c.last) ? 90 : 0) << c.x1 << " " << x;
  }
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(300, 4));
  EXPECT_FALSE(image.DrawXLine(0, 5, 4, TBpp8(90), 255));
  EXPECT_TRUE(image.DrawXLineAbove(0, 9, 0, TBpp8(100), 255));
  // The larger value wins: where the lines overlap, at 5 to 9, 100 stays, while 10 to 14 were zero
  // and take 50.
  EXPECT_TRUE(image.DrawXLineAbove(5, 14, 0, TBpp8(50), 255));
  EXPECT_EQ(image.PixelGet(7, 0), 100);
  EXPECT_EQ(image.PixelGet(12, 0), 50);
  CImageTile8 empty;
  ASSERT_TRUE(empty.Resize(300, 4));
  // Unlike DrawXLine, DrawXLineAA returns true for a span outside the columns, though it stores
  // nothing. A row outside the image does give false, as the call with −1 shows.
  for (auto ends : {std::pair{-9.0, -2.5}, std::pair{300.0, 400.0}}) {
    EXPECT_TRUE(empty.DrawXLineAA(ends.first, ends.second, 2, TBpp8(255), 255));
    EXPECT_FALSE(empty.IsLineAllocated(0, 2, 300));
  }
  EXPECT_FALSE(image.DrawXLineAA(1.0, 2.0, -1, TBpp8(255), 255));
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(300, 4));
  // 1e12 does not fit in an int, so the end must be limited while it is still a double; converting
  // it first would be undefined behaviour.
  EXPECT_TRUE(bits.DrawXLineAA(-3.0, 1e12, 0, TBpp1(1), 255));
  EXPECT_EQ(bits.PixelGet(0, 0), 1);
  EXPECT_EQ(bits.PixelGet(299, 0), 1);
}

TEST(TiledImage, FillGreyCreatesEveryTile) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(300, 130));
  // Unlike the Fill that takes a CFillInfo, this one stores tiles even for zero: 3 × 2 of them for
  // 300 × 130.
  EXPECT_TRUE(image.Fill(TBpp8(0)));
  EXPECT_EQ(CountTiles(image), 6);
  EXPECT_TRUE(image.Fill(TBpp8(7)));
  EXPECT_EQ(image.PixelGet(299, 129), 7);
}

// A blit of an image onto itself gives what a blit from a copy gives, for
// overlaps in every direction.
TEST(TiledImage, BltOntoItself) {
  // Which pixels must be read before they are overwritten depends on the sign of the shift, so
  // both signs occur on both axes. 130 and −129 move by more than a tile, and (0, 0) blends the
  // area with itself.
  const std::pair<int, int> shifts[] = {{3, 2}, {-3, -2}, {130, -1}, {-129, 5}, {0, 0}};
  for (auto [sx, sy] : shifts) {
    CImageTile8 image, copy, expected;
    ASSERT_TRUE(image.Resize(300, 200));
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; x += 1 + (y & 3)) image.PixelSet(x, y, TBpp8(uint8_t(x * 7 + y)));
    ASSERT_TRUE(copy.Copy(image));
    ASSERT_TRUE(expected.Copy(image));
    CBltInfo<TBpp8> info;
    info.type = bltNormal;
    // With partial alpha the result mixes the source with what the target held, so pixels read
    // after being overwritten, or blended twice, can show up.
    info.alpha = 200;
    ASSERT_TRUE(expected.Blt(&info, 20 + sx, 30 + sy, copy, 20, 30, 250, 150));
    ASSERT_TRUE(image.Blt(&info, 20 + sx, 30 + sy, image, 20, 30, 250, 150));
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        ASSERT_EQ(image.PixelGet(x, y), expected.PixelGet(x, y)) << sx << "," << sy << " at " << x << "," << y;
  }
}

TEST(TiledImage, BltSkipsEmptySourceRowsOnlyWhereTheyChangeNothing) {
  CImageTile8 source, image;
  ASSERT_TRUE(source.Resize(200, 200));
  ASSERT_TRUE(image.Resize(200, 200));
  image.PixelSet(10, 10, TBpp8(99));
  CBltInfo<TBpp8> info;
  info.type = bltNormal;
  // The source has no tiles. Under bltNormal its zeros leave the target alone, so the 99 stays;
  // under bltCopy they must be written, and skipping the empty rows would wrongly keep it.
  ASSERT_TRUE(image.Blt(&info, 0, 0, source, 0, 0, 200, 200));
  EXPECT_EQ(image.PixelGet(10, 10), 99);
  EXPECT_EQ(CountTiles(image), 1);
  info.type = bltCopy;
  ASSERT_TRUE(image.Blt(&info, 0, 0, source, 0, 0, 200, 200));
  EXPECT_EQ(image.PixelGet(10, 10), 0);
  EXPECT_FALSE(image.Blt(&info, 200, 0, source, 0, 0, 10, 10));
}

}  // namespace
}  // namespace neet
