#include "engine/image/mipmap.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::Ink;
using testing_tiles::RandomInt;
using testing_tiles::RandomPixel;
using testing_tiles::SamePixels;
using testing_tiles::Scatter;

using Mip32 = CMipmapTile<CImageTile32, 7>;
using Mip8 = CMipmapTile<CImageTile8, 7>;
using Mip1 = CMipmapTile2<CImageTile1, CImageTile8, 7>;

TEST(Mipmap, LevelSizes) {
  CImageTile32 wide;
  ASSERT_TRUE(wide.Resize(1001, 1));
  Mip32 up;
  CMipmapTileLoop<CImageTile32, 7> down;
  up.SetSource(&wide);
  down.SetSource(&wide);
  ASSERT_TRUE(up.Resize());
  ASSERT_TRUE(down.Resize());
  const int upWidths[] = {500, 250, 126, 62, 32, 16, 8};
  const int downWidths[] = {500, 250, 124, 62, 30, 14, 6};
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(up.Level(k)->Width(), upWidths[k - 1]);
    EXPECT_EQ(down.Level(k)->Width(), downWidths[k - 1]);
    EXPECT_EQ(up.Level(k)->Height(), 1);
    EXPECT_EQ(down.Level(k)->Height(), 1);
  }
  EXPECT_EQ(up.Level(0), &wide);
  EXPECT_EQ(up.Level(8), nullptr);

  CImage8 picture(1001, 3);
  CMipmap<CImage8, 7, TBpp8> plain;
  plain.SetSource(&picture);
  ASSERT_TRUE(plain.Resize());
  EXPECT_EQ(plain.Level(3)->Width(), 126);
  EXPECT_EQ(plain.Level(3)->Height(), 1);
}

TEST(Mipmap, BlockReductions) {
  struct Case {
    TBpp32 p[4];
    TBpp32 expected;
  };
  const Case cases[] = {
      {{Bpp32(0xff00000a), Bpp32(0xff000014), Bpp32(0xff00001e), Bpp32(0xff000029)}, Bpp32(0xff000019)},
      {{Bpp32(0xffc80000), Bpp32(0), Bpp32(0), Bpp32(0)}, Bpp32(0x3fc80000)},
      {{Bpp32(0x00ffffff), Bpp32(0x00123456), Bpp32(0), Bpp32(0)}, Bpp32(0)},
      {{Bpp32(0x80ff0000), Bpp32(0x80000000), Bpp32(0x80000000), Bpp32(0x80000000)}, Bpp32(0x803f0000)},
      {{Bpp32(0xff112233), Bpp32(0xff112233), Bpp32(0xff112233), Bpp32(0xff112233)}, Bpp32(0xff112233)},
  };
  for (const Case& c : cases) {
    // The tile function and the per-block reduction of CreateMipmap agree.
    std::vector<TBpp32> tile(128 * 128), quarter(128 * 64);
    tile[0] = c.p[0];
    tile[1] = c.p[1];
    tile[128] = c.p[2];
    tile[129] = c.p[3];
    BltMipmap32(tile.data(), quarter.data());
    EXPECT_EQ(quarter[0], c.expected);

    CImageTile32 source;
    ASSERT_TRUE(source.Resize(2, 2));
    for (int i = 0; i < 4; ++i) source.PixelSet(i & 1, i >> 1, c.p[i]);
    Mip32 mip;
    mip.SetSource(&source);
    ASSERT_TRUE(mip.Resize());
    mip.CreateMipmap(mip.Level(1), &source);
    EXPECT_EQ(mip.Level(1)->PixelGet(0, 0), c.expected);
  }

  // 1-bit blocks reduce to 64 per set pixel, 255 for four.
  const int coverage[] = {0, 64, 128, 192, 255};
  for (int set = 0; set <= 4; ++set) {
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(130, 2));
    for (int i = 0; i < set; ++i) bits.PixelSet(128 + (i & 1), i >> 1, TBpp1(1));
    Mip1 mip;
    mip.SetSource(&bits);
    ASSERT_TRUE(mip.Resize());
    ASSERT_TRUE(mip.Update());
    EXPECT_EQ(mip.Level(1)->PixelGet(64, 0), coverage[set]);
  }
}

// The tile form of the 1-bit reduction works on whole bytes of two rows:
// every pair of an upper and a lower byte, each block by the count rule.
TEST(Mipmap, OneBitTileReductionOfEveryBytePair) {
  CImage1 tile(128, 128);
  std::vector<TBpp8> quarter(128 * 64);
  for (int part = 0; part < 64; ++part) {
    for (int j = 0; j < 64; ++j)
      for (int i = 0; i < 16; ++i) {
        const int pair = part * 1024 + j * 16 + i;
        tile.PixelAddressY(2 * j)[i] = TBpp1(uint8_t(pair >> 8));
        tile.PixelAddressY(2 * j + 1)[i] = TBpp1(uint8_t(pair));
      }
    BltMipmap1(tile.PixelAddress(0, 0), quarter.data());
    for (int j = 0; j < 64; ++j)
      for (int x = 0; x < 64; ++x) {
        const int set = tile.PixelGet(2 * x, 2 * j).v + tile.PixelGet(2 * x + 1, 2 * j).v +
                        tile.PixelGet(2 * x, 2 * j + 1).v + tile.PixelGet(2 * x + 1, 2 * j + 1).v;
        ASSERT_EQ(quarter[size_t(j * 128 + x)].v, set == 4 ? 255 : 64 * set) << part << " " << j << " " << x;
      }
  }
}

TEST(Mipmap, ZeroTilesAndFlatTiles) {
  CImageTile8 source;
  ASSERT_TRUE(source.Resize(512, 512));
  source.TileAlloc(0, 0);  // all zero
  CFillInfo<TBpp8> fill;
  fill.colour = TBpp8(33);
  source.Fill(&fill, 128, 0, 128, 128);  // one flat tile
  Mip8 mip;
  mip.SetSource(&source);
  ASSERT_TRUE(mip.Resize());
  mip.CreateMipmap(mip.Level(1), &source);
  EXPECT_EQ(CountTiles(*mip.Level(1)), 1);
  EXPECT_EQ(mip.Level(1)->PixelGet(64, 0), 33);
  EXPECT_EQ(mip.Level(1)->PixelGet(127, 63), 33);
  EXPECT_EQ(mip.Level(1)->PixelGet(63, 0), 0);

  // The fast rectangle form takes whole source tiles: a zero tile gives a
  // zero quarter in a target tile it creates.
  mip.Level(1)->Clear();
  UpdateMipmapFast(mip, 300, 300, 1, 1);
  EXPECT_EQ(CountTiles(*mip.Level(1)), 0);  // no source tile there, no target tile
  UpdateMipmapFast(mip, 5, 5, 1, 1);
  EXPECT_EQ(CountTiles(*mip.Level(1)), 1);
  EXPECT_EQ(mip.Level(1)->PixelGet(0, 0), 0);

  EXPECT_FALSE(mip.Update(-100, -100, 50, 50, 7));
  EXPECT_FALSE(mip.Update(512, 0, 5, 5, 7));
  Mip8 noSource;
  EXPECT_FALSE(noSource.Update(0, 0, 5, 5, 7));
  UpdateMipmapFast(noSource);
}

TEST(Mipmap, TransparentFlatTileReducesToZero) {
  CImageTile32 source;
  ASSERT_TRUE(source.Resize(256, 256));
  CFillInfo<TBpp32> fill;
  fill.colour = Bpp32(0x00ffffff);
  source.Fill(&fill, 0, 0, 128, 128);
  Mip32 mip;
  mip.SetSource(&source);
  ASSERT_TRUE(mip.Resize());
  mip.CreateMipmap(mip.Level(1), &source);
  EXPECT_EQ(CountTiles(*mip.Level(1)), 0);
  UpdateMipmapFast(mip, 0, 0, 1, 1);
  EXPECT_EQ(mip.Level(1)->PixelGet(0, 0), Bpp32(0));
}

// Kinds of tiled mipmap and how each is rebuilt completely.
struct ColourKind {
  using Source = CImageTile32;
  using Mip = Mip32;
  static void Rebuild(Mip& m) {
    m.Resize();
    for (int k = 1; k <= 7; ++k) m.CreateMipmap(m.Level(k), m.Level(k - 1));
  }
};
struct GreyKind {
  using Source = CImageTile8;
  using Mip = Mip8;
  static void Rebuild(Mip& m) { UpdateMipmapFast(m); }
};
struct MonoKind {
  using Source = CImageTile1;
  using Mip = Mip1;
  static void Rebuild(Mip& m) {
    m.Resize();
    m.Update();
  }
};

template <class Kind>
class MipmapUpdateTest : public ::testing::Test {};
using Kinds = ::testing::Types<ColourKind, GreyKind, MonoKind>;
TYPED_TEST_SUITE(MipmapUpdateTest, Kinds);

template <class Mip>
::testing::AssertionResult SameLevels(const Mip& a, const Mip& b) {
  for (int k = 1; k <= 7; ++k) {
    auto result = SamePixels(*a.Level(k), *b.Level(k));
    if (!result) return result << " on level " << k;
  }
  return ::testing::AssertionSuccess();
}

// After edits of every size, a partial update of the edited rectangle gives
// the levels that a complete rebuild gives.
TYPED_TEST(MipmapUpdateTest, PartialUpdateEqualsFullRebuild) {
  using Source = typename TypeParam::Source;
  using Mip = typename TypeParam::Mip;
  using P = typename Source::PixelType;
  Srand(3);
  Source source;
  ASSERT_TRUE(source.Resize(1001, 701));
  Scatter<P>(1001, 701, 30, source);
  Mip partial, fast, full;
  for (Mip* m : {&partial, &fast, &full}) {
    m->SetSource(&source);
    TypeParam::Rebuild(*m);
  }
  ASSERT_TRUE(SameLevels(partial, full));

  for (int step = 0; step < 40; ++step) {
    int x = RandomInt(-50, 1001), y = RandomInt(-50, 701);
    int w = RandomInt(1, step % 3 == 0 ? 400 : 40), h = RandomInt(1, step % 3 == 0 ? 300 : 40);
    switch (step % 4) {
      case 0: {  // a flat rectangle, often whole tiles
        CFillInfo<P> fill;
        fill.colour = step % 8 ? RandomPixel(P{}) : P{};
        if (step % 8 == 4) x = x / 128 * 128, y = y / 128 * 128, w = 256, h = 128;
        source.Fill(&fill, x, y, w, h);
        break;
      }
      case 1:
        for (int i = 0; i < 30; ++i) source.PixelSet(x + RandomInt(0, w), y + RandomInt(0, h), RandomPixel(P{}));
        break;
      case 2:
        for (int r = y; r < y + h; ++r)
          for (int c = x; c < x + w; ++c) source.PixelSet(c, r, RandomPixel(P{}));
        break;
      default: {  // delete a tile
        const int c = RandomInt(0, source.TilesAcross()), r = RandomInt(0, source.TilesDown());
        source.TileFree(c, r);
        x = c * 128, y = r * 128, w = h = 128;
      }
    }
    ASSERT_TRUE(partial.Update(x, y, w, h, 7) || !NRECT(x, y, w, h).HitTest(1001, 701));
    UpdateMipmapFast(fast, x, y, w, h);
    TypeParam::Rebuild(full);
    ASSERT_TRUE(SameLevels(partial, full)) << "step " << step;
    ASSERT_TRUE(SameLevels(fast, full)) << "fast, step " << step;
  }

  // A rectangle on odd pixels is widened to whole 2 × 2 blocks.
  source.PixelSet(129, 3, Ink(P{}));
  partial.CreateMipmap(partial.Level(2), partial.Level(1), 0, 0, 1000, 700);
  if constexpr (std::is_same_v<Mip, Mip1>)
    partial.CreateMipmapFirst(partial.Level(1), &source, 127, 3, 3, 1);
  else
    partial.CreateMipmap(partial.Level(1), &source, 127, 3, 3, 1);
  TypeParam::Rebuild(full);
  EXPECT_EQ(partial.Level(1)->PixelGet(64, 1), full.Level(1)->PixelGet(64, 1));
}

// Rectangle updates leave the levels stale until read. After any sequence of
// edits, updates and reads of single levels (a read brings only the levels
// up to it up to date), at every vector level, each level equals a complete
// rebuild by the scalar rule; readers on several threads at once see the
// same.
TYPED_TEST(MipmapUpdateTest, StaleLevelsEqualFullRebuildWhenRead) {
  using Source = typename TypeParam::Source;
  using Mip = typename TypeParam::Mip;
  using P = typename Source::PixelType;
  {
    for (TSimdLevel simd : {TSimdLevel::scalar, TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512}) {
      Srand(41);
      Source source;
      ASSERT_TRUE(source.Resize(1001, 701));
      Scatter<P>(1001, 701, 30, source);
      Mip lazy, full;
      lazy.SetSource(&source);
      full.SetSource(&source);
      SetMipmapSimdLevel(simd);
      UpdateMipmapFast(lazy);
      auto expectRebuilt = [&](int step) {
        SetMipmapSimdLevel(TSimdLevel::scalar);
        TypeParam::Rebuild(full);
        SetMipmapSimdLevel(simd);
        return SameLevels(lazy, full) << ", vector level " << int(simd) << ", step " << step;
      };
      for (int step = 0; step < 120; ++step) {
        // Mostly dabs along a path, some far apart (more rectangles than a
        // level keeps apart), some large fills and deleted tiles.
        int x = step % 5 == 0 ? RandomInt(-60, 1001) : 100 + 7 * step % 900;
        int y = step % 5 == 0 ? RandomInt(-60, 701) : 50 + 5 * step % 650;
        int w = RandomInt(1, 50), h = RandomInt(1, 50);
        if (step % 11 == 0) {
          const int c = RandomInt(0, source.TilesAcross()), r = RandomInt(0, source.TilesDown());
          source.TileFree(c, r);
          x = c * 128, y = r * 128, w = h = 128;
        } else if (step % 7 == 0) {
          CFillInfo<P> fill;
          fill.colour = step % 2 ? RandomPixel(P{}) : P{};
          w = RandomInt(100, 400), h = RandomInt(100, 300);
          source.Fill(&fill, x, y, w, h);
        } else {
          for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c)
              if (RandomInt(0, 3)) source.PixelSet(c, r, RandomPixel(P{}));
        }
        UpdateMipmapFast(lazy, x, y, w, h);
        if (step % 3 == 0) lazy.Level(RandomInt(1, 8));
        if (step % 40 == 39) {
          ASSERT_TRUE(expectRebuilt(step));
        }
      }
      for (int step = 0; step < 30; ++step) {
        const int x = RandomInt(0, 990), y = RandomInt(0, 690);
        source.PixelSet(x, y, RandomPixel(P{}));
        UpdateMipmapFast(lazy, x, y, 1, 1);
      }
      ASSERT_TRUE(lazy.HasStale());
      std::vector<std::thread> readers;
      for (int t = 0; t < 4; ++t) readers.emplace_back([&lazy, t] { lazy.Level(t % 2 ? 7 : 3); });
      for (auto& reader : readers) reader.join();
      ASSERT_TRUE(expectRebuilt(-1));
      EXPECT_FALSE(lazy.HasStale());
    }
    SetMipmapSimdLevel(TSimdLevel::avx512);
  }
}

// Level 1 made source tile by source tile as a decoder hands the tiles over
// (several threads, any order), then the levels below it, equals a whole
// build, tile for tile, at every vector level: sources of no multiple of a
// tile, with missing tiles, onto a level holding tiles of another image. A
// source too small for the tile-by-tile build is declined.
TYPED_TEST(MipmapUpdateTest, LevelOneMadeAsTilesComeEqualsAWholeBuild) {
  using Source = typename TypeParam::Source;
  using Mip = typename TypeParam::Mip;
  using P = typename Source::PixelType;
  struct TCase {
    int width, height;
    bool accepted;
  };
  const bool mono = std::is_same_v<Mip, Mip1>;
  const TCase cases[] = {{1001, 701, true}, {700, 500, true}, {256, 130, true}, {100, 300, mono}};
  for (const TCase& c : cases)
    for (TSimdLevel simd : {TSimdLevel::scalar, TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512}) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", vector level " +
                   std::to_string(int(simd)));
      SetMipmapSimdLevel(simd);
      Srand(uint32_t(c.width + int(simd)));
      Source other, source;
      ASSERT_TRUE(other.Resize(c.width, c.height));
      ASSERT_TRUE(source.Resize(c.width, c.height));
      CFillInfo<P> everywhere;
      everywhere.colour = Ink(P{});
      other.Fill(&everywhere, 0, 0, c.width, c.height);
      Scatter<P>(c.width, c.height, 40, source);
      for (int y = 0; y < c.height; y += 2) source.PixelSet((y * 13) % c.width, y, RandomPixel(P{}));
      source.TileFree(1, 0);
      Mip streamed, whole;
      streamed.SetSource(&other);
      UpdateMipmapFast(streamed);  // level tiles the new source must replace
      streamed.SetSource(&source);
      whole.SetSource(&source);
      UpdateMipmapFast(whole);

      std::vector<std::pair<int32_t, int32_t>> places;
      for (int r = 0; r < source.TilesDown(); ++r)
        for (int col = 0; col < source.TilesAcross(); ++col)
          if (source.TileGet(col, r)) places.emplace_back(col, r);
      for (size_t i = places.size(); i > 1; --i) std::swap(places[i - 1], places[size_t(RandomInt(0, int(i)))]);
      auto& level = *streamed.LevelAsIs(1);
      ASSERT_EQ(mipmap_detail::BeginLevelQuarters(level, source, places), c.accepted);
      if (!c.accepted) continue;
      std::vector<std::thread> decoders;
      for (size_t t = 0; t < 4; ++t)
        decoders.emplace_back([&, t] {
          for (size_t i = t; i < places.size(); i += 4) {
            const auto [col, r] = places[i];
            mipmap_detail::AddLevelQuarter<std::remove_reference_t<decltype(level)>, Source>(
                level, *source.TileGet(col, r), col, r);
          }
        });
      for (auto& decoder : decoders) decoder.join();
      UpdateMipmapFastFrom(streamed, 2);
      for (int r = 0; r < level.TilesDown(); ++r)
        for (int col = 0; col < level.TilesAcross(); ++col)
          ASSERT_EQ(level.TileGet(col, r) != nullptr, whole.Level(1)->TileGet(col, r) != nullptr)
              << "level tile " << col << "," << r;
      ASSERT_TRUE(SameLevels(streamed, whole));
    }
  SetMipmapSimdLevel(TSimdLevel::avx512);
}

// Large levels are built tile by tile on worker threads: the same pixels as
// a level-by-level build, on a source whose size is no multiple of a tile.
TEST(Mipmap, BandedTileBuildEqualsLevelByLevel) {
  Srand(23);
  CImageTile32 source;
  ASSERT_TRUE(source.Resize(3001, 2050));
  Scatter<TBpp32>(3001, 2050, 400, source);
  for (int y = 0; y < 2050; y += 3)
    for (int x = (y * 7) % 5; x < 3001; x += 5) source.PixelSet(x, y, RandomPixel(TBpp32{}));
  Mip32 banded, reference;
  for (Mip32* m : {&banded, &reference}) m->SetSource(&source);
  UpdateMipmapFast(banded);
  ColourKind::Rebuild(reference);
  EXPECT_TRUE(SameLevels(banded, reference));
}

// Levels of every kind equal the 2 × 2 block rule applied pixel by pixel
// (ReduceBlock on the level above, zero where its tile is missing), on a
// source whose size is no multiple of a tile.
template <class Mip, class Source>
void ExpectLevelsByBlockRule(const Mip& mip, const Source& source) {
  for (int k = 1; k <= 3; ++k) {
    const auto& level = *mip.Level(k);
    for (int y = 0; y < level.Height(); ++y)
      for (int x = 0; x < level.Width(); ++x) {
        typename std::remove_reference_t<decltype(level)>::PixelType want{};
        auto blockOf = [&](const auto& above) {
          if (const auto* tile = above.TileGet(2 * x / 128, 2 * y / 128))
            want = mipmap_detail::ReduceBlock(*tile, (2 * x) & 127, (2 * y) & 127);
        };
        if (k == 1)
          blockOf(source);
        else
          blockOf(*mip.Level(k - 1));
        ASSERT_EQ(level.PixelGet(x, y), want) << "level " << k << " at " << x << "," << y;
      }
  }
}

TEST(Mipmap, LevelsFollowTheBlockRule) {
  Srand(29);
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(777, 519));
  Scatter<TBpp1>(777, 519, 60, mono);
  for (int y = 0; y < 300; y += 2)
    for (int x = (y * 3) % 7; x < 777; x += 3) mono.PixelSet(x, y, TBpp1(1));
  Mip1 mip1;
  mip1.SetSource(&mono);
  ASSERT_TRUE(mip1.Resize());
  ASSERT_TRUE(mip1.Update(0, 0, 777, 519, 7));
  ExpectLevelsByBlockRule(mip1, mono);

  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(777, 519));
  Scatter<TBpp32>(777, 519, 60, colour);
  for (int y = 0; y < 519; y += 5)
    for (int x = 0; x < 400; x += 2) colour.PixelSet(x, y, RandomPixel(TBpp32{}));
  Mip32 mip32;
  mip32.SetSource(&colour);
  ColourKind::Rebuild(mip32);
  ExpectLevelsByBlockRule(mip32, colour);
}

TEST(Mipmap, CopyAndFill) {
  CImageTile8 source;
  ASSERT_TRUE(source.Resize(300, 300));
  Mip8 mip, copy;
  mip.SetSource(&source);
  ASSERT_TRUE(mip.Resize());
  mip.Fill(TBpp8(9));
  EXPECT_EQ(CountTiles(*mip.Level(1)), 4);
  EXPECT_EQ(mip.Level(7)->PixelGet(0, 0), 9);
  copy.Copy(mip);
  EXPECT_EQ(copy.Level(1)->PixelGet(149, 149), 9);
  EXPECT_EQ(copy.Source(), nullptr);
  mip.Clear();
  EXPECT_EQ(CountTiles(*mip.Level(1)), 0);
  mip.FreeMipmap();
  EXPECT_EQ(mip.Level(1), nullptr);
  mip.Clear();
  mip.CreateMipmap(mip.Level(1), &source);
}

TEST(Mipmap, PlainImages) {
  CImage32 picture(5, 3);
  testing_tiles::Zero(picture);
  picture.PixelSet(0, 0, Bpp32(0xff0000ff));
  picture.PixelSet(4, 2, Bpp32(0xffffffff));  // in no whole block
  CMipmap<CImage32, 7, TBpp32> mip;
  mip.SetSource(&picture);
  ASSERT_TRUE(mip.Resize());
  EXPECT_EQ(mip.Level(1)->Width(), 2);
  EXPECT_EQ(mip.Level(1)->Height(), 2);
  mip.CreateMipmap(mip.Level(1), &picture);
  EXPECT_EQ(mip.Level(1)->PixelGet(0, 0), Bpp32(0x3f0000ff));
  EXPECT_EQ(mip.Level(1)->PixelGet(1, 1), Bpp32(0));
  mip.CreateMipmap(mip.Level(2), mip.Level(1));
  EXPECT_EQ(mip.Level(2)->PixelGet(0, 0), Bpp32(0x0f0000ff));
}

}  // namespace
}  // namespace neet
