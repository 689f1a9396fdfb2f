/*
 * Tests two ways of storing a tiled image as bytes. The tile stream holds a tile count, the tile
 * edge 128 and one record per tile, with zlib as codec 0 and Snappy as codec 1; the row stream
 * holds one record per pixel row. Writer tests compare the bytes with offsets worked out by hand
 * or with a stream rebuilt by OneTileAtATime. Reader tests feed in written, cut and forged
 * streams, the latter put together with Forge. Damage to the record structure must leave no new
 * tiles, whereas damage found while decompressing keeps the tiles of the records before it.
 */
#include "engine/files/packed_tile.h"

#include <snappy.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/compression.h"
#include "tests/files/tile_test_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::ByteTile;
using testing_tiles::CountTiles;
using testing_tiles::Ink;
using testing_tiles::NoiseTile;
using testing_tiles::SamePixels;
using testing_tiles::SameTiles;
using testing_tiles::TileBytesOf;
using ByteVector = std::vector<uint8_t>;

// Position is the number of bytes written so far, so anything in the buffer beyond it is left out.
ByteVector Written(const CBitStream& s) { return ByteVector(s.Buffer(), s.Buffer() + s.Position()); }

// Reads a little-endian word without relying on the host's byte order or on alignment. The caller
// must make sure that four bytes are there.
uint32_t U32At(const ByteVector& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Builds streams byte by byte, for expected and forged input.
struct Forge {
  ByteVector b;
  Forge& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Forge& Data(const ByteVector& d) {
    b.insert(b.end(), d.begin(), d.end());
    return *this;
  }
  Forge& Pad() {
    while (b.size() % 4) b.push_back(0);
    return *this;
  }
  // The length field holds the size of the data without its padding. Five bytes of data make a
  // record of 16 + 5 + 3 = 24 bytes. Negative coordinates pass through the casts unchanged in
  // their bits, which lets tests forge them.
  Forge& Record(int32_t column, int32_t row, int32_t codec, const ByteVector& d) {
    return U32(uint32_t(column))
        .U32(uint32_t(row))
        .U32(uint32_t(codec))
        .U32(uint32_t(d.size()))
        .Data(d)
        .Pad();
  }
};

// The doubled size plus 64 leaves room for data that does not shrink and for very short input.
ByteVector Zlib(const uint8_t* p, size_t n) {
  ByteVector out(n * 2 + 64);
  int32_t len = 0;
  EXPECT_TRUE(ZlibEncode(p, int32_t(n), out.data(), len, int32_t(out.size())));
  out.resize(size_t(len));
  return out;
}
// RawCompress does not check the size of its output, so the buffer must have the worst-case length
// before it is cut to the real one.
ByteVector Snappy(const uint8_t* p, size_t n) {
  ByteVector out(snappy::MaxCompressedLength(n));
  size_t len = 0;
  snappy::RawCompress(reinterpret_cast<const char*>(p), n, reinterpret_cast<char*>(out.data()), &len);
  out.resize(len);
  return out;
}
// The data must expand to exactly n bytes; a shorter result is reported as a failure here.
ByteVector Unzlib(const ByteVector& d, size_t n) {
  ByteVector out(n);
  int32_t len = 0;
  EXPECT_TRUE(ZlibDecode(d.data(), int32_t(d.size()), out.data(), len, int32_t(n)));
  EXPECT_EQ(size_t(len), n);
  return out;
}

template <class Tile>
ByteVector Pack(const Tile& image, bool zlib) {
  CBitStream s(1 << 20);
  EXPECT_TRUE(GetPackedTile2(image, &s, zlib));
  return Written(s);
}

// The tile stream written the plain way: one tile after the other.
template <class Tile>
ByteVector OneTileAtATime(const Tile& image, bool zlib) {
  Forge f;
  f.U32(uint32_t(CountTiles(image)));
  // An image without tiles is stored as the count alone; the edge word follows only when there are
  // records.
  if (CountTiles(image) == 0) return f.b;
  f.U32(128);
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (const uint8_t* p = TileBytesOf(image, c, r))
        f.Record(c, r, zlib ? 0 : 1, zlib ? Zlib(p, Tile::kTileBytes) : Snappy(p, Tile::kTileBytes));
  return f.b;
}

struct TRecord {
  int32_t column, row, codec;
  ByteVector data;
};
// The records of a stream written by GetPackedTile2.
std::vector<TRecord> Records(const ByteVector& s) {
  std::vector<TRecord> out;
  // Skips the count and the edge word. With a count of 0 the loop does not run, so the missing
  // edge word is not read.
  size_t at = 8;
  for (uint32_t i = 0; i < U32At(s, 0); ++i) {
    TRecord r{int32_t(U32At(s, at)), int32_t(U32At(s, at + 4)), int32_t(U32At(s, at + 8)), {}};
    const size_t len = U32At(s, at + 12);
    r.data.assign(s.begin() + ptrdiff_t(at + 16), s.begin() + ptrdiff_t(at + 16 + len));
    // Moves to the next multiple of 4 after the data. A record at 8 with 5 bytes of data ends at
    // 29, and the next one starts at 32.
    at = (at + 16 + len + 3) & ~size_t(3);
    out.push_back(r);
  }
  return out;
}

// ---- Tile stream: bytes ------------------------------------------------------

TEST(TileStream, ImageWithoutTilesIsFourZeroBytes) {
  // Resizing sets up the grid but allocates no tile, so these images have a size and still nothing
  // to store.
  CImageTile32 a;
  CImageTile8 b;
  CImageTile1 c;
  CImageTile32 none;  // 0 × 0, no grid at all
  ASSERT_TRUE(a.Resize(300, 200) && b.Resize(300, 200) && c.Resize(300, 200));
  for (bool zlib : {true, false}) {
    EXPECT_EQ(Pack(a, zlib), ByteVector(4, 0));
    EXPECT_EQ(Pack(b, zlib), ByteVector(4, 0));
    EXPECT_EQ(Pack(c, zlib), ByteVector(4, 0));
    EXPECT_EQ(Pack(none, zlib), ByteVector(4, 0));
  }
}

TEST(TileStream, OneTileRecordLayout) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(400, 300));
  NoiseTile(image, 2, 1, 7);
  const uint8_t* tile = TileBytesOf(image, 2, 1);
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "snappy");
    const ByteVector s = Pack(image, zlib);
    ASSERT_GE(s.size(), 24u);
    EXPECT_EQ(U32At(s, 0), 1u);
    EXPECT_EQ(U32At(s, 4), 128u);
    EXPECT_EQ(U32At(s, 8), 2u);
    EXPECT_EQ(U32At(s, 12), 1u);
    EXPECT_EQ(U32At(s, 16), zlib ? 0u : 1u);
    const size_t len = U32At(s, 20);
    // The stream header takes 8 bytes and the record header 16, so the data starts at byte 24 and
    // the total is rounded up to a whole word.
    EXPECT_EQ(s.size(), (24 + len + 3) & ~size_t(3));
    for (size_t i = 24 + len; i < s.size(); ++i) EXPECT_EQ(s[i], 0) << "padding at " << i;
    const ByteVector data(s.begin() + 24, s.begin() + 24 + ptrdiff_t(len));
    ByteVector raw(CImageTile32::kTileBytes);
    if (zlib) {
      raw = Unzlib(data, raw.size());
    } else {
      ASSERT_TRUE(snappy::RawUncompress(reinterpret_cast<const char*>(data.data()), len,
                                        reinterpret_cast<char*>(raw.data())));
    }
    EXPECT_EQ(0, std::memcmp(raw.data(), tile, raw.size()));
  }
}

TEST(TileStream, RecordsFollowRowMajorOrder) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(800, 300));
  // The pixels are set in a different order from the one expected in the stream, so records in
  // order of creation would fail.
  image.PixelSet(0, 130, TBpp8(1));  // tile (0, 1)
  image.PixelSet(650, 0, TBpp8(1));  // tile (5, 0)
  image.PixelSet(130, 0, TBpp8(1));  // tile (1, 0)
  const std::vector<TRecord> records = Records(Pack(image, false));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].column, 1);
  EXPECT_EQ(records[0].row, 0);
  EXPECT_EQ(records[1].column, 5);
  EXPECT_EQ(records[1].row, 0);
  EXPECT_EQ(records[2].column, 0);
  EXPECT_EQ(records[2].row, 1);
}

TEST(TileStream, OneBitPixelLayout) {
  CImageTile1 image;
  ASSERT_TRUE(image.Resize(200, 200));
  image.PixelSet(9, 0, TBpp1(1));
  // A 1-bit tile is 128 * 128 / 8 = 2048 bytes. Pixel 9 falls into byte 9 / 8 = 1 and, counting
  // from the lowest bit, is bit 1, hence the value 0x02.
  ByteVector expected(2048, 0);
  expected[1] = 0x02;
  for (bool zlib : {true, false}) {
    const std::vector<TRecord> records = Records(Pack(image, zlib));
    ASSERT_EQ(records.size(), 1u);
    ByteVector raw(2048);
    if (zlib) {
      raw = Unzlib(records[0].data, 2048);
    } else {
      ASSERT_TRUE(snappy::RawUncompress(reinterpret_cast<const char*>(records[0].data.data()),
                                        records[0].data.size(), reinterpret_cast<char*>(raw.data())));
    }
    EXPECT_EQ(raw, expected);
  }
}

TEST(TileStream, NoPaddingAfterDataOfWholeWords) {
  // Tiles of growing noise until one compresses to a multiple of 4.
  for (bool zlib : {true, false}) {
    bool found = false;
    for (int n = 1; n < 64 && !found; ++n) {
      CImageTile8 image;
      ASSERT_TRUE(image.Resize(128, 128));
      // The first step sets pixel (0, 0) to 1, so there is a tile, and with it a record, even for
      // n = 1.
      for (int i = 0; i < n; ++i) image.PixelSet((i * 37) % 128, (i * 11) % 128, TBpp8(uint8_t(i * 29 + 1)));
      const ByteVector s = Pack(image, zlib);
      // The image has a single tile, so the length of its only record is at byte 20.
      const size_t len = U32At(s, 20);
      if (len % 4) continue;
      found = true;
      EXPECT_EQ(s.size(), 24 + len);
    }
    EXPECT_TRUE(found);
  }
}

TEST(TileStream, ThreadedWriteMatchesOneTileAtATime) {
  // Enough tiles for several batches on any machine: noisy, flat and sparse
  // tiles, some left out.
  CImageTile8 image;
  // The height of 1102 pixels still gives nine tile rows, the last of them cut by the image edge,
  // for a grid of 24 × 9.
  ASSERT_TRUE(image.Resize(128 * 24, 128 * 9 - 50));
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) {
      // Remainders 3 and 4 leave the tile out. In column 0, rows 2 and 7 get remainder 1 with
      // value 0, so allocated tiles of zeros are covered too.
      switch ((c * 7 + r * 3) % 5) {
        case 0:
          NoiseTile(image, c, r, uint32_t(c + 100 * r));
          break;
        case 1:
          ByteTile(image, c, r, uint8_t(c));
          break;
        case 2:
          image.PixelSet(c * 128 + r, r * 128 + c, TBpp8(uint8_t(r + 1)));
          break;
        default:
          break;
      }
    }
  // The comparison is byte for byte, so neither the order of records nor the compressed data may
  // depend on how the work was divided among threads.
  for (bool zlib : {true, false}) EXPECT_EQ(Pack(image, zlib), OneTileAtATime(image, zlib)) << zlib;
}

TEST(TileStream, WriterReportsAMissingStream) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(10, 10));
  EXPECT_FALSE(GetPackedTile2(image, nullptr, true));
  EXPECT_FALSE(GetPackedTile(image, nullptr));
}

// ---- Tile stream: round trips and reading ------------------------------------

template <class Tile>
class TileStreamDepth : public ::testing::Test {};
using TileKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(TileStreamDepth, TileKinds);

// A 3 × 3 tile image: a noisy tile, a flat one, an all-zero allocated one,
// scattered pixels and empty tiles.
template <class Tile>
void Sample(Tile& image) {
  using P = typename Tile::PixelType;
  // 300 × 270 pixels need three tiles each way, with the last column and row only partly inside
  // the image.
  ASSERT_TRUE(image.Resize(300, 270));
  NoiseTile(image, 1, 0, 3);
  ByteTile(image, 2, 2, 0x5a);
  // RowStreamRoundTrip relies on tile (0, 2) being allocated and all zero, so the scattered pixels
  // must not reach it.
  ByteTile(image, 0, 2, 0);
  Rand();
  testing_tiles::Scatter<P>(300, 128, 4, image);
}

TYPED_TEST(TileStreamDepth, RoundTripKeepsEveryTile) {
  TypeParam image;
  Sample(image);
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "snappy");
    const ByteVector s = Pack(image, zlib);
    TypeParam back;
    // The tile stream does not carry the image size, and the reader refuses tiles outside the
    // grid, so the target needs its size beforehand.
    ASSERT_TRUE(back.Resize(300, 270));
    ASSERT_TRUE(ExtractPackedTile2(back, s.data(), s.size()));
    EXPECT_TRUE(SameTiles(image, back));
  }
}

TYPED_TEST(TileStreamDepth, ReadingOverwritesNamedTilesOnly) {
  TypeParam image;
  Sample(image);
  const ByteVector s = Pack(image, true);
  TypeParam target;
  ASSERT_TRUE(target.Resize(300, 270));
  NoiseTile(target, 1, 0, 99);  // named by the stream: overwritten
  NoiseTile(target, 2, 1, 98);  // not named: kept
  // Copied before the read, as the tile's own memory is what the read might change.
  const ByteVector kept(TileBytesOf(target, 2, 1), TileBytesOf(target, 2, 1) + TypeParam::kTileBytes);
  ASSERT_TRUE(ExtractPackedTile2(target, s.data(), s.size()));
  EXPECT_EQ(0, std::memcmp(TileBytesOf(target, 1, 0), TileBytesOf(image, 1, 0), TypeParam::kTileBytes));
  ASSERT_NE(TileBytesOf(target, 2, 1), nullptr);
  EXPECT_EQ(0, std::memcmp(TileBytesOf(target, 2, 1), kept.data(), kept.size()));
}

TYPED_TEST(TileStreamDepth, EveryTruncationOfATwoTileStream) {
  // Tiles with a small noisy patch keep the streams short.
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "snappy");
    TypeParam image;
    ASSERT_TRUE(image.Resize(256, 256));
    // The first patch lies in tile (0, 0) and the second in tile (1, 1), which gives the two
    // records asserted below.
    for (int i = 0; i < 40; ++i) {
      image.PixelSet(3 + i % 7, 5 + i / 7, Ink(typename TypeParam::PixelType{}));
      image.PixelSet(140 + i % 9, 200 + i / 5, testing_tiles::RandomPixel(typename TypeParam::PixelType{}));
    }
    image.PixelSet(255, 255, Ink(typename TypeParam::PixelType{}));
    const ByteVector s = Pack(image, zlib);
    const std::vector<TRecord> records = Records(s);
    ASSERT_EQ(records.size(), 2u);
    // Cutting the last record's padding loses no data.
    const size_t dataEnd = s.size() - ((4 - records[1].data.size() % 4) % 4);
    // Starts at 1 because an empty stream is valid and is checked separately after the loop.
    for (size_t cut = 1; cut < s.size(); ++cut) {
      const ByteVector part(s.begin(), s.begin() + ptrdiff_t(cut));  // exactly cut bytes: overreads trip ASan
      TypeParam target;
      ASSERT_TRUE(target.Resize(256, 256));
      const bool ok = ExtractPackedTile2(target, part.data(), part.size());
      // The last record has 0 to 3 bytes of padding. With 10 bytes of data there are 2, so a cut
      // that takes only those must still read completely.
      if (cut >= dataEnd) {
        EXPECT_TRUE(ok) << cut;
        EXPECT_TRUE(SameTiles(image, target)) << cut;
      } else {
        EXPECT_FALSE(ok) << cut;
        // Even when the first record is whole, no tile may appear. The reader therefore has to
        // check the extent of all records before it creates a tile.
        EXPECT_EQ(CountTiles(target), 0) << cut;
      }
    }
    TypeParam target;
    ASSERT_TRUE(target.Resize(256, 256));
    EXPECT_TRUE(ExtractPackedTile2(target, s.data(), 0));
    EXPECT_EQ(CountTiles(target), 0);
  }
}

TEST(TileStreamReader, UnknownCodecCreatesItsTileAndReadingGoesOn) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(300, 300));
  // 16384 bytes is a full 8-bit tile. The unknown record holds three bytes and is padded to four,
  // so the reader must skip the padding as well to find the next record.
  ByteVector tile(16384, 7);
  const ByteVector s = Forge()
                      .U32(2)
                      .U32(128)
                      .Record(1, 1, 2, ByteVector{1, 2, 3})
                      .Record(2, 0, 1, Snappy(tile.data(), tile.size()))
                      .b;
  ASSERT_TRUE(ExtractPackedTile2(image, s.data(), s.size()));
  ASSERT_NE(TileBytesOf(image, 1, 1), nullptr);
  // Pixel (130, 130) is in the tile with the unknown codec, which must exist and read as zero;
  // (256, 0) is in the Snappy tile after it.
  EXPECT_EQ(image.PixelGet(130, 130), TBpp8(0));
  EXPECT_EQ(image.PixelGet(256, 0), TBpp8(7));
}

TEST(TileStreamReader, NewTilesHoldOnlyTheirRecordsWhateverTheMemoryHeld) {
  // Tiles made for decoding are not cleared first: memory just freed by
  // tiles full of another value must not show through, neither in decoded
  // tiles nor in those of an unknown codec (which stay zero). Enough tiles
  // to be decoded on several workers.
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(128 * 12, 128 * 8));
  // Half fives and half zeros: leftover memory would show in the zero half if a decoder did not
  // write all of the tile.
  const ByteVector half = [] {
    ByteVector b(16384, 0);
    std::fill(b.begin(), b.begin() + 8192, uint8_t(5));
    return b;
  }();
  Forge f;
  // 12 × 8 tiles make 96 records, split evenly between an unknown codec, Snappy and zlib.
  f.U32(96).U32(128);
  for (int i = 0; i < 96; ++i) {
    const int c = i % 12, r = i / 12;
    if (i % 3 == 0) f.Record(c, r, 7, ByteVector{1, 2, 3});
    else if (i % 3 == 1) f.Record(c, r, 1, Snappy(half.data(), half.size()));
    else f.Record(c, r, 0, Zlib(half.data(), half.size()));
  }
  // The second round repeats the check with memory that has already been through one decode.
  for (int round = 0; round < 2; ++round) {
    for (int r = 0; r < image.TilesDown(); ++r)
      for (int c = 0; c < image.TilesAcross(); ++c) ByteTile(image, c, r, 0xab);
    // Clearing right after filling the tiles with 0xab hands that memory back, so the tiles
    // created next are likely to receive it.
    image.Clear();
    ASSERT_TRUE(ExtractPackedTile2(image, f.b.data(), f.b.size()));
    for (int i = 0; i < 96; ++i) {
      const uint8_t* got = TileBytesOf(image, i % 12, i / 12);
      ASSERT_NE(got, nullptr) << i;
      const ByteVector want = i % 3 == 0 ? ByteVector(16384, 0) : half;
      EXPECT_EQ(0, std::memcmp(got, want.data(), want.size())) << round << " " << i;
    }
  }
}

TEST(TileStreamReader, HostileStreamsFailWithoutTouchingTheImage) {
  // 1-bit tiles of 2048 bytes: the smallest target to overflow.
  const ByteVector ones(2048, 0xff);
  const ByteVector zOnes = Zlib(ones.data(), ones.size());
  const ByteVector sOnes = Snappy(ones.data(), ones.size());
  const ByteVector big(1 << 20, 0x33);
  // 4096 bytes are twice a 1-bit tile; the stream made from 2047 bytes just below is one byte
  // short of a tile.
  const ByteVector zBig = Zlib(big.data(), 4096);  // expands to twice a tile
  const ByteVector zShort = Zlib(big.data(), 2047);
  const ByteVector sBig = Snappy(big.data(), big.size());
  // Claims 2048 bytes (varint 80 10), then copies from 64 bytes before the start.
  const ByteVector sCorrupt{0x80, 0x10, 0x01, 0x40};
  struct Case {
    const char* name;
    ByteVector stream;
    // False for faults in the record structure, even after a valid record, as in "second record
    // outside": all positions and lengths are checked before a tile is made. Bad compressed data
    // shows up only on decoding, when the earlier tile is already in place.
    bool touchesEarlierTile;  // a valid record comes first and stays
  };
  // Starts a stream with the given count and a valid edge, so each case has to forge only its
  // records.
  auto head = [](uint32_t n) { return Forge().U32(n).U32(128); };
  const Case cases[] = {
      {"count only", Forge().U32(1).b, false},
      {"count and half an edge", Forge().U32(1).U32(128).b, false},
      {"edge 64", Forge().U32(1).U32(64).Record(0, 0, 0, zOnes).b, false},
      {"edge 0", Forge().U32(1).U32(0).Record(0, 0, 0, zOnes).b, false},
      {"negative length", head(1).U32(0).U32(0).U32(0).U32(uint32_t(-16)).Data(zOnes).b, false},
      {"length past the end", head(1).U32(0).U32(0).U32(0).U32(uint32_t(zOnes.size() + 1)).Data(zOnes).b,
       false},
      {"length far past the end", head(1).U32(0).U32(0).U32(1).U32(0x7fffffff).Data(sOnes).b, false},
      {"column -1", head(1).Record(-1, 0, 0, zOnes).b, false},
      {"row -1", head(1).Record(0, -1, 0, zOnes).b, false},
      {"column = grid", head(1).Record(3, 0, 0, zOnes).b, false},
      {"row = grid", head(1).Record(0, 2, 1, sOnes).b, false},
      {"second record outside", head(2).Record(0, 0, 0, zOnes).Record(0, 9, 0, zOnes).b, false},
      {"more records announced", head(3).Record(0, 0, 0, zOnes).Record(1, 0, 0, zOnes).b, false},
      {"snappy claims 1 MiB", head(1).Record(1, 1, 1, sBig).b, false},
      {"snappy of no bytes", head(1).Record(1, 1, 1, ByteVector{}).b, false},
      {"zlib of two tiles", head(2).Record(0, 0, 0, zOnes).Record(1, 1, 0, zBig).b, true},
      {"zlib one byte short", head(2).Record(0, 0, 0, zOnes).Record(1, 1, 0, zShort).b, true},
      {"zlib of no bytes", head(2).Record(0, 0, 0, zOnes).Record(1, 1, 0, ByteVector{}).b, true},
      {"snappy corrupt", head(2).Record(0, 0, 1, sOnes).Record(1, 1, 1, sCorrupt).b, true},
  };
  for (const Case& c : cases) {
    CImageTile1 image;
    ASSERT_TRUE(image.Resize(300, 200));  // 3 × 2 tiles
    EXPECT_FALSE(ExtractPackedTile2(image, c.stream.data(), c.stream.size())) << c.name;
    EXPECT_EQ(CountTiles(image), c.touchesEarlierTile ? 1 : 0) << c.name;
    // In the cases with bad compressed data the damaged record names tile (1, 1), so a
    // half-decoded tile must not remain there.
    EXPECT_EQ(image.TileGet(1, 1), nullptr) << c.name;
  }
}

TEST(TileStreamReader, DamageInALargeStreamKeepsExactlyTheTilesBeforeIt) {
  // Many tiles, decoded side by side: a bad record in the middle leaves the
  // tiles of the records before it whole and none from it on.
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(128 * 12, 128 * 8));
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) NoiseTile(image, c, r, uint32_t(c + 31 * r));
  const ByteVector good = Pack(image, false);
  const std::vector<TRecord> records = Records(good);
  ASSERT_EQ(records.size(), 96u);
  // The first, a middle and the last record, so that the number of tiles expected to survive is 0,
  // 37 and 95.
  for (size_t bad : {size_t(0), size_t(37), size_t(95)}) {
    Forge f;
    f.U32(uint32_t(records.size())).U32(128);
    for (size_t i = 0; i < records.size(); ++i) {
      ByteVector data = records[i].data;
      // Snappy stores the uncompressed size at the start, so the halved data still announces a
      // full tile. Record writes the halved length, which keeps the following records in their
      // places; only decoding can find the damage.
      if (i == bad) data.resize(data.size() / 2);  // claims a whole tile, holds half
      f.Record(records[i].column, records[i].row, records[i].codec, data);
    }
    CImageTile8 back;
    ASSERT_TRUE(back.Resize(image.Width(), image.Height()));
    EXPECT_FALSE(ExtractPackedTile2(back, f.b.data(), f.b.size())) << bad;
    // Records are in order and each names a different tile, so the number of tiles left equals the
    // index of the bad record.
    EXPECT_EQ(CountTiles(back), int(bad)) << bad;
    for (size_t i = 0; i < records.size(); ++i) {
      const uint8_t* got = TileBytesOf(back, records[i].column, records[i].row);
      if (i >= bad) {
        EXPECT_EQ(got, nullptr) << bad << " " << i;
      } else {
        ASSERT_NE(got, nullptr) << bad << " " << i;
        EXPECT_EQ(0, std::memcmp(got, TileBytesOf(image, records[i].column, records[i].row), CImageTile8::kTileBytes));
      }
    }
  }
}

TEST(TileStreamReader, ARepeatedTileTakesItsLastRecord) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(300, 300));
  const ByteVector a(16384, 3), b(16384, 9);
  // Tile (1, 1) is named first by a Snappy record of threes and last by a zlib record of nines.
  // Decoding on several threads must not let the earlier record win.
  const ByteVector s = Forge().U32(3).U32(128).Record(1, 1, 1, Snappy(a.data(), a.size())).Record(0, 0, 0, Zlib(a.data(), a.size())).Record(1, 1, 0, Zlib(b.data(), b.size())).b;
  ASSERT_TRUE(ExtractPackedTile2(image, s.data(), s.size()));
  EXPECT_EQ(image.PixelGet(0, 0), TBpp8(3));
  EXPECT_EQ(image.PixelGet(200, 200), TBpp8(9));
}

// ---- Row stream ------------------------------------------------------------

template <class Tile>
void ExpectRowRecords(int width, int height, int column, int row, size_t records, size_t recordBytes) {
  Tile image;
  ASSERT_TRUE(image.Resize(width, height));
  ASSERT_NE(image.TileAlloc(column, row), nullptr);
  CBitStream s(1 << 20);
  ASSERT_TRUE(GetPackedTile(image, &s));
  const ByteVector b = Written(s);
  ASSERT_EQ(b.size(), records * recordBytes) << width << "x" << height;
  // The row number counts from the top of the image: records of tile row 1 start at 128.
  for (size_t i = 0; i < records; ++i) EXPECT_EQ(U32At(b, i * recordBytes), uint32_t(row * 128 + int(i)));
}

TEST(RowStream, RecordSizesAndRows) {
  // A record is a 4-byte row number and one image row, its width rounded up to a multiple of 64
  // pixels: 200 becomes 256, or 1024 bytes at 32 bits. By the same rule 130 one-bit pixels become
  // 192, or 24 bytes, and 129 grey pixels become 192 bytes.
  ExpectRowRecords<CImageTile32>(200, 300, 1, 0, 128, 4 + 1024);
  ExpectRowRecords<CImageTile32>(200, 150, 0, 1, 22, 4 + 1024);  // last tile row cut by the height
  ExpectRowRecords<CImageTile1>(130, 130, 0, 0, 128, 4 + 24);
  ExpectRowRecords<CImageTile8>(64, 64, 0, 0, 64, 4 + 64);
  ExpectRowRecords<CImageTile8>(129, 10, 1, 0, 10, 4 + 192);
}

TEST(RowStream, ImageWithoutTilesIsEmpty) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(500, 500));
  CBitStream s(1024);
  ASSERT_TRUE(GetPackedTile(image, &s));
  EXPECT_EQ(s.Position(), 0u);
}

TEST(RowStream, RowBytesAreThePixels) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(200, 10));
  image.PixelSet(0, 3, Bpp32(0x11223344));
  image.PixelSet(199, 3, Bpp32(0x55667788));
  CBitStream s(1024);
  ASSERT_TRUE(GetPackedTile(image, &s));
  const ByteVector b = Written(s);
  // All ten rows are written although only row 3 holds ink, as a tile row is stored whole. Each
  // record takes 4 + 256 * 4 = 1028 bytes.
  ASSERT_EQ(b.size(), 10 * 1028u);
  const size_t at = 3 * 1028;
  EXPECT_EQ(U32At(b, at), 3u);
  EXPECT_EQ(U32At(b, at + 4), 0x11223344u);
  // Pixel 199 is in the second tile, so this shows that a record joins the tiles of its row; pixel
  // 150, which was not set, reads as zero.
  EXPECT_EQ(U32At(b, at + 4 + 199 * 4), 0x55667788u);
  EXPECT_EQ(U32At(b, at + 4 + 150 * 4), 0u);
}

TYPED_TEST(TileStreamDepth, RowStreamRoundTrip) {
  TypeParam image;
  Sample(image);
  CBitStream s(1 << 20);
  ASSERT_TRUE(GetPackedTile(image, &s));
  TypeParam back;
  // The wrong size and the noise are deliberate: unlike the tile stream reader, this one takes the
  // image size as arguments and replaces what the image held.
  ASSERT_TRUE(back.Resize(40, 40));
  NoiseTile(back, 0, 0, 1);  // whatever was there goes
  ASSERT_TRUE(ExtractRowStream(back, 300, 270, s.Buffer(), s.Position()));
  EXPECT_TRUE(SamePixels(image, back));
  // No all-zero tile is created: the allocated zero tile at (0, 2) is not.
  EXPECT_EQ(back.TileGet(0, 2), nullptr);
  EXPECT_EQ(CountTiles(back), CountTiles(image) - 1);
}

TEST(RowStreamReader, ShortRecordsAndStrayRows) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(70, 20));
  // Marks a diagonal in which row y holds y + 1 at column y, so each row can be recognised by one
  // pixel.
  for (int y = 0; y < 20; ++y) image.PixelSet(y, y, TBpp8(uint8_t(y + 1)));
  CBitStream s(1024);
  ASSERT_TRUE(GetPackedTile(image, &s));
  const ByteVector b = Written(s);
  // A width of 70 rounds up to 128 bytes of grey pixels, after the 4-byte row number.
  const size_t record = 4 + 128;
  ASSERT_EQ(b.size(), 20 * record);
  for (size_t cut = 0; cut <= b.size(); ++cut) {
    const ByteVector part(b.begin(), b.begin() + ptrdiff_t(cut));
    CImageTile8 back;
    // A cut between records, including one at 0, is a valid shorter stream; a cut inside a record
    // must be reported.
    const bool whole = cut % record == 0;
    EXPECT_EQ(ExtractRowStream(back, 70, 20, part.data(), part.size()), whole) << cut;
    // A cut at 300 leaves 300 / 132 = 2 whole records, so rows 0 and 1 keep their pixels and the
    // others read as zero.
    for (int y = 0; y < 20; ++y)  // the whole records before the cut stay
      EXPECT_EQ(back.PixelGet(y, y), TBpp8(size_t(y) < cut / record ? uint8_t(y + 1) : 0)) << cut << " " << y;
  }
  // Rows outside the image are skipped; sizes beyond reason are refused.
  const ByteVector stray =
      Forge().U32(uint32_t(-1)).Data(ByteVector(128, 9)).U32(20).Data(ByteVector(128, 9)).U32(5).Data(ByteVector(128, 4)).b;
  CImageTile8 back;
  ASSERT_TRUE(ExtractRowStream(back, 70, 20, stray.data(), stray.size()));
  // Rows -1 and 20 lie just outside a height of 20 and create nothing. Row 5 is still applied
  // after them, so the reader goes on past a stray row.
  EXPECT_EQ(CountTiles(back), 1);
  EXPECT_EQ(back.PixelGet(69, 5), TBpp8(4));
  EXPECT_EQ(back.PixelGet(0, 0), TBpp8(0));
  // The stream itself is acceptable, so these two calls can fail only because of the size: a
  // negative width, and a height one above the limit.
  EXPECT_FALSE(ExtractRowStream(back, -1, 20, stray.data(), stray.size()));
  EXPECT_FALSE(ExtractRowStream(back, 70, kRowStreamMaxSide + 1, stray.data(), stray.size()));
}

}  // namespace
}  // namespace neet
