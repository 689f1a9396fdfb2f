/*
 * Checks that tiles packed into a byte stream come back exactly, for colour, grey and 1-bit
 * images. The names run against intuition: Inflate packs the tiles a rectangle touches, and
 * Deflate writes them back into an image. The round-trip test edits the image in between and
 * compares it with a result built tile by tile without the packer. The other tests read the
 * stream's fields directly, check its reported size, or overwrite fields to see how much a damaged
 * stream may still restore.
 */
#include "engine/edit/tile_packer.h"

#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/files/tile_test_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::ByteTile;
using testing_tiles::CountTiles;
using testing_tiles::NoiseTile;
using testing_tiles::SameTiles;
using testing_tiles::TileBytesOf;

// Reads a little-endian field byte by byte, so neither alignment nor the host's byte order
// matters. Nothing checks the range: at + 3 must lie inside the stream.
uint32_t U32At(const uint8_t* p, size_t at) {
  return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
}
void SetU32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = uint8_t(v >> (8 * i));
}

// ASSERT_TRUE needs a function returning void. On failure it leaves this helper only, and the
// calling test runs on.
template <class Tile>
void CopyImage(const Tile& from, Tile& to) {
  ASSERT_TRUE(to.Copy(from));
}

template <class Tile>
class TilePackerTest : public ::testing::Test {};
using TileKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(TilePackerTest, TileKinds);

// 3 × 2 tiles.
constexpr int kPackerWidth = 300;
// The last column covers only 44 pixels (300 - 256) and the last row 72 (200 - 128), so tiles that
// stick out of the image are packed too.
constexpr int kPackerHeight = 200;

enum TContent { kNoTiles, kFlatTile, kNoiseTile };

// The flat tile uses 0xff because a 1-bit tile has a single value only when all its bits agree.
template <class Tile>
void Content(Tile& image, TContent content) {
  ASSERT_TRUE(image.Resize(kPackerWidth, kPackerHeight));
  if (content == kFlatTile) ByteTile(image, 1, 0, 0xff);
  if (content == kNoiseTile) {
    NoiseTile(image, 1, 0, 5);
    ByteTile(image, 0, 0, 0);  // allocated and empty: it must come back
    NoiseTile(image, 2, 1, 6);
  }
}

// True when tile (c, r) shares a pixel with the rectangle (null: all).
bool Touches(const NRECT* rect, int c, int r) {
  if (!rect) return true;
  // Worked out in long long, since x + w can pass the int range. Edges are half-open: {120, 0, 20,
  // 1} covers x 120 to 139 and so touches columns 0 and 1. A width or height of zero or less
  // touches nothing.
  const long long x0 = c * 128LL, y0 = r * 128LL;
  return rect->w > 0 && rect->h > 0 && rect->x < x0 + 128 && x0 < (long long)rect->x + rect->w &&
         rect->y < y0 + 128 && y0 < (long long)rect->y + rect->h;
}

// The image after restoring: tiles the rectangle touches as packed, the
// others as edited since.
template <class Tile>
void Expected(const Tile& packed, const Tile& edited, const NRECT* rect, Tile& out) {
  ASSERT_TRUE(out.Copy(edited));
  for (int r = 0; r < out.TilesDown(); ++r)
    for (int c = 0; c < out.TilesAcross(); ++c) {
      if (!Touches(rect, c, r)) continue;
      // Freed first, so that a tile missing at packing time ends up missing again and not merely
      // empty.
      out.TileFree(c, r);
      if (const uint8_t* p = TileBytesOf(packed, c, r)) {
        ASSERT_NE(out.TileAlloc(c, r), nullptr);
        std::memcpy(TileBytesOf(out, c, r), p, Tile::kTileBytes);
      }
    }
}

TYPED_TEST(TilePackerTest, RestoresTileForTile) {
  // In order: inside tile (1, 0); across tiles (0, 0) and (1, 0); over the top left corner; wholly
  // outside; and past the bottom right, touching (1, 1) and (2, 1).
  const NRECT rects[] = {{130, 5, 10, 10},
                         {120, 0, 20, 1},
                         {-50, -60, 200, 100},
                         {-400, -300, 100, 100},
                         {250, 150, 1000, 1000}};
  for (int32_t method : {CTilePacker<TypeParam>::kMethodSnappy, CTilePacker<TypeParam>::kMethodRaw})
    for (TContent content : {kNoTiles, kFlatTile, kNoiseTile})
      for (int k = -1; k < int(std::size(rects)); ++k)
        for (bool paintAll : {true, false}) {
          // k = -1 stands for no rectangle, which packs the whole image.
          const NRECT* rect = k < 0 ? nullptr : &rects[k];
          SCOPED_TRACE(::testing::Message() << "method " << method << " content " << content << " rect " << k
                                            << (paintAll ? " painted" : " cleared"));
          TypeParam image;
          Content(image, content);
          TypeParam original;
          CopyImage(image, original);
          CTilePacker<TypeParam> packer(method);
          ASSERT_TRUE(packer.Inflate(image, rect));
          ASSERT_TRUE(packer.IsPacked());
          // Edit: every tile painted anew (new tiles appear), or all cleared.
          if (paintAll) {
            for (int r = 0; r < image.TilesDown(); ++r)
              for (int c = 0; c < image.TilesAcross(); ++c) NoiseTile(image, c, r, uint32_t(40 + c + 3 * r));
          } else {
            image.Clear();
          }
          // Has to be built before Deflate, while the image still holds the edits that untouched
          // tiles must keep.
          TypeParam expected;
          Expected(original, image, rect, expected);
          EXPECT_TRUE(packer.Deflate(image));
          EXPECT_TRUE(SameTiles(expected, image));
        }
}

TYPED_TEST(TilePackerTest, StreamLayout) {
  using Packer = CTilePacker<TypeParam>;
  const size_t valueBytes = sizeof(typename TypeParam::PixelType);
  // A 1-bit tile is flat only with every bit alike.
  const bool oneBit = std::is_same_v<TypeParam, CImageTile1>;
  // For colour the value is four bytes of 0x81, for grey one. For 1-bit the tile bytes are 0xff
  // but the stored value is the pixel, 1.
  const uint8_t flatByte = oneBit ? 0xff : 0x81, flatValue = oneBit ? 1 : 0x81;
  TypeParam image;
  ASSERT_TRUE(image.Resize(kPackerWidth, kPackerHeight));
  ByteTile(image, 0, 0, flatByte);
  NoiseTile(image, 1, 0, 9);
  Packer packer;
  ASSERT_TRUE(packer.Inflate(image, nullptr));
  const uint8_t* s = packer.Data();
  // The count covers all 3 × 2 grid places, missing tiles included.
  ASSERT_EQ(U32At(s, 0), 6u);
  // Flat: x, y, 255, the value, padded to 16 bytes.
  EXPECT_EQ(U32At(s, 4), 0u);
  EXPECT_EQ(U32At(s, 8), 0u);
  EXPECT_EQ(U32At(s, 12), 255u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s[16 + i], i < valueBytes ? flatValue : 0) << i;
  // Snappy: x, y, 2, C, C bytes, pad.
  EXPECT_EQ(U32At(s, 20), 1u);
  EXPECT_EQ(U32At(s, 24), 0u);
  EXPECT_EQ(U32At(s, 28), 2u);
  const size_t c = U32At(s, 32);
  // Rounds the end of the entry up to a multiple of 4: with c = 5 the data ends at 41 and the next
  // entry starts at 44.
  size_t at = (36 + c + 3) & ~size_t(3);
  // Then the missing tiles (2, 0), (0, 1), (1, 1), (2, 1): 12 bytes each.
  const int missing[][2] = {{2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (const auto& m : missing) {
    EXPECT_EQ(U32At(s, at), uint32_t(m[0]));
    EXPECT_EQ(U32At(s, at + 4), uint32_t(m[1]));
    // 128 in the third field marks a missing tile; nothing follows it.
    EXPECT_EQ(U32At(s, at + 8), 128u);
    at += 12;
  }
  EXPECT_EQ(packer.Length(), at);

  // Rectangles pack the tiles they touch, clipped to the grid.
  const struct {
    NRECT rect;
    uint32_t count;
  } rects[] = {
      {{130, 5, 10, 10}, 1},
      {{120, 0, 20, 1}, 2},
      {{-50, -50, 100, 100}, 1},
      {{-500, 0, 100, 10}, 0},
      {{0, 0, 0, 0}, 0},
      {{0, 0, -20, 50}, 0},
      {{INT_MAX - 10, 0, 100, 100}, 0},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
      {{-INT_MAX, -INT_MAX, INT_MAX, INT_MAX}, 0},
      {{INT_MIN, 0, INT_MAX, 10}, 0},
      {{-1000000, -1000000, 2000000, 2000000}, 6},
  };
  // The extreme rectangles guard the edge arithmetic. INT_MAX - 10 + 100 doesn't fit an int,
  // INT_MIN + INT_MAX ends at -1, and -INT_MAX + INT_MAX ends at 0, which is still outside because
  // the end is exclusive.
  for (const auto& r : rects) {
    Packer p;
    ASSERT_TRUE(p.Inflate(image, &r.rect));
    EXPECT_EQ(U32At(p.Data(), 0), r.count)
        << r.rect.x << "," << r.rect.y << "," << r.rect.w << "," << r.rect.h;
  }
  Packer tile10;
  const NRECT r10(130, 5, 10, 10);
  ASSERT_TRUE(tile10.Inflate(image, &r10));
  // Entries keep the tile's place in the image's grid, not one relative to the rectangle.
  EXPECT_EQ(U32At(tile10.Data(), 4), 1u);
  EXPECT_EQ(U32At(tile10.Data(), 8), 0u);
}

TEST(TilePacker, SizeIsCapacityRoundedStrictlyUp) {
  // Growing numbers of noisy 1-bit tiles give packed lengths on both sides
  // of multiples of 1024.
  CImageTile1 image;
  ASSERT_TRUE(image.Resize(128 * 8, 128));
  for (int c = 0; c < 8; ++c) {
    NoiseTile(image, c, 0, uint32_t(c));
    CTilePacker<CImageTile1> packer;
    EXPECT_EQ(packer.Size(), 0u);
    ASSERT_TRUE(packer.Inflate(image, nullptr));
    // Strictly up: a length of 1000 gives 1024, but 1024 gives 2048.
    EXPECT_EQ(packer.Size(), (packer.Length() / 1024 + 1) * 1024) << packer.Length();
  }
  CTilePacker<CImageTile1> small;
  ASSERT_TRUE(small.Inflate(image, nullptr));
  ASSERT_TRUE(small.Inflate(image, nullptr));  // packing again replaces the stream
  EXPECT_EQ(small.Size(), (small.Length() / 1024 + 1) * 1024);
  // A packed length of exactly 1024: 85 missing-tile entries and the count.
  CImageTile8 wide;
  ASSERT_TRUE(wide.Resize(128 * 85, 1));
  CTilePacker<CImageTile8> exact;
  ASSERT_TRUE(exact.Inflate(wide, nullptr));
  EXPECT_EQ(exact.Length(), 4u + 85 * 12);
  EXPECT_EQ(exact.Size(), 2048u);
}

TEST(TilePacker, NothingPackedRestoresNothing) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(200, 200));
  NoiseTile(image, 1, 1, 3);
  const CTilePacker<CImageTile8> packer;
  // With no stream Deflate reports failure and must leave the one stored tile alone.
  EXPECT_FALSE(packer.Deflate(image));
  EXPECT_EQ(CountTiles(image), 1);
}

// Forged streams, changed in place from a real one of six entries: flat
// (0, 0), snappy (1, 0), missing (2, 0), snappy (0, 1), missing (1, 1),
// flat (2, 1).
TEST(TilePacker, ForgedStreamsRestoreNothingPastTheBadEntry) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(kPackerWidth, kPackerHeight));
  ByteTile(image, 0, 0, 0x10);
  NoiseTile(image, 1, 0, 1);
  NoiseTile(image, 0, 1, 2);
  ByteTile(image, 2, 1, 0x20);
  CTilePacker<CImageTile32> reference;
  ASSERT_TRUE(reference.Inflate(image, nullptr));
  // Entry offsets.
  const uint8_t* s = reference.Data();
  // The first entry starts after the 4-byte count and, being flat, takes 16 bytes, hence 20. A
  // snappy entry has its length 12 bytes in and its data 16 bytes in.
  const size_t e1 = 20, c1 = U32At(s, e1 + 12);
  const size_t e2 = (e1 + 16 + c1 + 3) & ~size_t(3);
  const size_t e3 = e2 + 12, c3 = U32At(s, e3 + 12);
  const size_t e4 = (e3 + 16 + c3 + 3) & ~size_t(3);
  const size_t e5 = e4 + 12;
  // Confirms the offsets worked out above: the last entry is flat and ends the stream.
  ASSERT_EQ(reference.Length(), e5 + 16);

  // Bad counts, lengths and sizes must be found before anything is written. A broken body or a
  // tile outside the grid shows only when its entry is restored; that is the fourth, so the three
  // before it are already in place.
  enum TOutcome { kUntouched, kFirstThree };  // what the restore changed
  const struct {
    const char* name;
    size_t at;  // 32-bit field to replace, or the byte for kByte
    uint32_t value;
    TOutcome outcome;
  } cases[] = {
      {"count past the entries", 0, 7, kUntouched},
      {"snappy length negative", e1 + 12, uint32_t(-4), kUntouched},
      {"snappy length past the end", e1 + 12, uint32_t(reference.Length()), kUntouched},
      {"snappy length beyond the scratch", e3 + 12, 2 * 65536 + 4, kUntouched},
      {"snappy as raw", e1 + 8, 0, kUntouched},
      {"raw length of a tile, stream too short", e3 + 8, 0, kUntouched},
      {"snappy claims another size", e3 + 16, 0x00ffff80, kUntouched},
      {"snappy body broken", e3 + 16 + 3, 0xffffffff, kFirstThree},
      {"tile outside the grid", e3, 3, kFirstThree},
      {"tile at -1", e3 + 4, uint32_t(-1), kFirstThree},
  };
  // The size case puts bytes 80 ff ff 00 at the start of the Snappy data, which read as a length
  // of 2097024 instead of 65536. The broken-body case starts 3 bytes in, past that length, so the
  // size stays right and only the body fails.
  for (const auto& c : cases) {
    CTilePacker<CImageTile32> forged;
    ASSERT_TRUE(forged.Inflate(image, nullptr));
    SetU32(forged.Data(), c.at, c.value);
    // This case needs two fields changed: once the method says raw, the length must be that of a
    // whole colour tile, 128 × 128 × 4 = 65536.
    if (c.at == e3 + 8) SetU32(forged.Data(), e3 + 12, 65536);  // a raw tile's length, data too short
    CImageTile32 edited;
    ASSERT_TRUE(edited.Resize(kPackerWidth, kPackerHeight));
    // Every tile is stored with noise of its own, so a tile wrongly freed or overwritten shows up.
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col) NoiseTile(edited, col, r, uint32_t(70 + col + 3 * r));
    CImageTile32 before;
    ASSERT_TRUE(before.Copy(edited));
    EXPECT_FALSE(forged.Deflate(edited)) << c.name;
    if (c.outcome == kUntouched) {
      EXPECT_TRUE(SameTiles(before, edited)) << c.name;
    } else {
      CImageTile32 expected;
      // One pixel high, it touches just the top row, whose three tiles are the first three
      // entries. Of these, (2, 0) was packed as missing and so must be freed.
      const NRECT firstThree(0, 0, kPackerWidth, 1);
      Expected(image, before, &firstThree, expected);
      EXPECT_TRUE(SameTiles(expected, edited)) << c.name;
    }
  }
}

}  // namespace
}  // namespace neet
