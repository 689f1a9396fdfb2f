/*
 * Checks drawing on tiled images against the same drawing on plain ones. The random tests keep a
 * plain and a tiled image of each depth in step: one request goes to both, and the pixels are
 * compared before the next request builds on them. Requests for which the two are allowed to
 * differ are drawn again. Further tests split a blit into bands on several workers and compare it
 * with a single call. The rest use small fixed images to pin down the changed area, the creation
 * of tiles, stretching and masks.
 */
#include "engine/image/tile_blit.h"

#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

#include "platform/os/workers.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::RandomInt;
using testing_tiles::RandomPixel;
using testing_tiles::SamePixels;
using testing_tiles::Scatter;
using testing_tiles::Zero;

// With tiles of 128 pixels this makes 3 × 2 tiles, where the last column is 44 pixels wide and the
// last row 72 high, so partly used tiles are drawn on too.
constexpr int kW = 300;
constexpr int kH = 200;

// The same pixels as plain images and as tiled images, per depth.
struct Canvas {
  CImage32 p32{kW, kH};
  CImage8 p8{kW, kH};
  CImage1 p1{kW, kH};
  CImageTile32 t32;
  CImageTile8 t8;
  CImageTile1 t1;

  // Both sides have to start out equal. A tiled image without tiles reads as zero, so the plain
  // ones are cleared to match.
  Canvas() {
    Zero(p32);
    Zero(p8);
    Zero(p1);
    t32.Resize(kW, kH);
    t8.Resize(kW, kH);
    t1.Resize(kW, kH);
  }
};

template <class F>
void WithDepth(Canvas& c, int depth, F f) {
  // f is compiled for all three pairs whatever the depth is, so a generic lambda passed here must
  // be valid for each pixel type. 0, 1 and 2 stand for 32, 8 and 1 bit; another number calls
  // nothing.
  if (depth == 0) f(c.p32, c.t32);
  if (depth == 1) f(c.p8, c.t8);
  if (depth == 2) f(c.p1, c.t1);
}

// RandomInt leaves out its upper bound, so size() is the right limit for an index.
int RandomOf(std::initializer_list<int> values) { return values.begin()[RandomInt(0, int(values.size()))]; }
// Half of the draws are fully opaque; the others spread over 0 to 255.
uint8_t RandomAlpha() { return uint8_t(RandomInt(0, 2) ? 255 : RandomInt(0, 256)); }

// A span fill on the tiled image and the same span fill on every row of the
// plain image.
template <class Plain, class Tiled>
void RandomFill(Plain& plain, Tiled& tiled) {
  using P = typename Tiled::PixelType;
  CFillInfo<P> info;
  if constexpr (std::is_same_v<P, TBpp32>) info.kind = RandomOf({0, 1, 2});
  if constexpr (std::is_same_v<P, TBpp8>) info.kind = RandomOf({0, 1, 2, 6});
  if constexpr (std::is_same_v<P, TBpp1>) info.kind = RandomOf({0, 2, 3, 4, 5});
  info.alpha = RandomAlpha();
  info.colour = RandomPixel(P{});
  // The ranges reach past the image on each side, so clipping is part of the test: x = -60 with w
  // = 100 leaves columns 0 to 39. Width and height can also be 0.
  const int x = RandomInt(-60, kW), y = RandomInt(-60, kH), w = RandomInt(0, 200), h = RandomInt(0, 120);
  tiled.Fill(&info, x, y, w, h);
  TClipSize size{kW, kH};
  TClipFillInfo r{x, y, w, h};
  // When nothing is left after clipping, the plain image stays as it is. The tiled fill has
  // already run by then, and the caller's comparison shows whether it left its image alone as
  // well.
  if (!ClipFillInfo(&size, &r)) return;
  for (int row = r.y; row < r.y + r.h; ++row) neet::Fill(&info, plain.PixelAddress(0, row), r.x, r.w);
}

// True when the request leaves a destination row unchanged under an all-zero
// source row. Tile blits pass over rows without source tiles whenever
// SkipableOp allows; plain blits never do, so the two agree only where this
// holds or the code is not skippable.
template <class PS, class PD>
bool ZeroSourceChangesNothing(const CBltInfo<PD>& info) {
  PS zeros[64] = {};
  PD row[64], before[64];
  for (auto& p : row) p = RandomPixel(PD{});
  std::memcpy(before, row, sizeof row);
  neet::Blt(&info, zeros, 0, row, 0, 64);
  return std::memcmp(before, row, sizeof row) == 0;
}

// A random request whose code, where skippable, changes nothing over an
// all-zero source, so that tile blits and plain blits can agree.
template <class PD, class PS>
CBltInfo<PD> RandomRequest() {
  CBltInfo<PD> info;
  // All four fields are drawn anew in each round, since whether a zero source changes anything can
  // depend on alpha, colour and key as well as on the code. Codes that are not skippable pass at
  // once.
  do {
    info.type = TBltType(RandomInt(0, kBltTypeCount));
    info.alpha = RandomAlpha();
    info.colour = RandomPixel(PD{});
    info.key = RandomPixel(PD{});
  } while (SkipableOp(info.type) && !ZeroSourceChangesNothing<PS>(info));
  return info;
}

TEST(TileBlit, RandomBlitsAndFillsMatchPlainImages) {
  Srand(7);
  Canvas c;
  int lastCode = -1, lastSrc = -1;
  for (int step = 0; step < 400; ++step) {
    const int dstDepth = RandomInt(0, 3);
    // 0 fills, 1 blits tiled to tiled and plain to plain, 2 and 3 cross between the two kinds, and
    // 4 draws a tiled source on both kinds of destination, for 32-bit destinations only.
    const int op = RandomInt(0, 5);
    if (op == 0) {
      WithDepth(c, dstDepth, [](auto& plain, auto& tiled) { RandomFill(plain, tiled); });
    } else {
      const int srcDepth = RandomInt(0, 3);
      const bool itself = dstDepth == srcDepth && op == 1 && RandomInt(0, 2);
      WithDepth(c, dstDepth, [&](auto& pd, auto& td) {
        WithDepth(c, srcDepth, [&](auto& ps, auto& ts) {
          using PD = typename std::decay_t<decltype(td)>::PixelType;
          using PS = typename std::decay_t<decltype(ts)>::PixelType;
          CBltInfo<PD> info = RandomRequest<PD, PS>();
          const int sx = RandomInt(-60, kW), sy = RandomInt(-60, kH);
          const int dx = RandomInt(-60, kW), dy = RandomInt(-60, kH);
          const int w = RandomInt(0, 320), h = RandomInt(0, 220);
          bool tiledResult = false, plainResult = false;
          // Blits between a plain and a tiled image of one depth read a
          // snapshot, so that the first blit does not change the second's source.
          std::decay_t<decltype(ts)> tsCopy;
          std::decay_t<decltype(ps)> psCopy;
          // With different depths the source is not written during the step, so it needs no copy.
          const bool snapshot = op >= 2 && dstDepth == srcDepth;
          if (snapshot) {
            ASSERT_TRUE(tsCopy.Copy(ts));
            ASSERT_TRUE(psCopy.Copy(ps));
          }
          auto& tsrc = snapshot ? tsCopy : ts;
          auto& psrc = snapshot ? psCopy : ps;
          if (op == 1) {
            bool done = false;
            // The branch compiles only where both types are the same. With equal depths source and
            // destination are one image, so the two rectangles can overlap, and the tiled and the
            // plain blit must still agree.
            if constexpr (std::is_same_v<decltype(pd), decltype(ps)>) {
              if (itself) {
                tiledResult = BltTT(&info, td, dx, dy, td, sx, sy, w, h);
                plainResult = BltPP(&info, &pd, dx, dy, &pd, sx, sy, w, h);
                done = true;
              }
            }
            if (!done) {
              tiledResult = BltTT(&info, td, dx, dy, ts, sx, sy, w, h);
              plainResult = BltPP(&info, &pd, dx, dy, &ps, sx, sy, w, h);
            }
          } else if (op == 2 || op == 3) {
            // Each side reads the other kind of source. That works as a comparison because psrc
            // and tsrc hold the same pixels, which the check at the end of each step ensures.
            tiledResult = BltT(&info, td, dx, dy, &psrc, sx, sy, w, h);
            plainResult = BltP(&info, &pd, dx, dy, tsrc, sx, sy, w, h);
          } else if constexpr (std::is_same_v<PD, TBpp32>) {
            tiledResult = BltTT(&info, td, dx, dy, tsrc, sx, sy, w, h);
            plainResult = BltAnyway(&info, pd, dx, dy, tsrc, sx, sy, w, h);
          }
          // A request that is clipped away must be reported alike by both. For op 4 with a
          // destination of 8 or 1 bit no blit runs, and both results are still false.
          EXPECT_EQ(tiledResult, plainResult);
          lastCode = info.type; lastSrc = srcDepth;
        });
      });
    }
    bool same = true;
    // Only the destination's depth was written, so only that pair is compared. The ASSERT stops at
    // the first difference, since later steps would read it as their source and spread it.
    WithDepth(c, dstDepth, [&](auto& plain, auto& tiled) { same = SamePixels(tiled, plain); });
    ASSERT_TRUE(same) << "step " << step << " op " << op << " depth " << dstDepth << " code " << lastCode << " src " << lastSrc;
  }
  // Guards against a run in which the tiled image stayed empty and the comparisons had nothing to
  // compare.
  EXPECT_GT(CountTiles(c.t32), 0);
}

// Blits whose source and destination tile grids line up run tile by tile
// without line caches: they give what plain images give for every pair of
// depths, and create a tile only where the blend leaves ink.
TEST(TileBlit, AlignedTileGridsMatchPlainImages) {
  Srand(11);
  // A sparse source: most of its tiles are missing.
  Canvas c, source;
  for (int depth = 0; depth < 3; ++depth)
    WithDepth(source, depth, [](auto& plain, auto& tiled) {
      Scatter<typename std::decay_t<decltype(tiled)>::PixelType>(kW, kH, 3, plain, tiled);
    });
  for (int step = 0; step < 300; ++step) {
    const int dstDepth = RandomInt(0, 3), srcDepth = RandomInt(0, 3);
    int lastCode = -1;
    WithDepth(c, dstDepth, [&](auto& pd, auto& td) {
      WithDepth(source, srcDepth, [&](auto& ps, auto& ts) {
        using PD = typename std::decay_t<decltype(td)>::PixelType;
        using PS = typename std::decay_t<decltype(ts)>::PixelType;
        CBltInfo<PD> info = RandomRequest<PD, PS>();
        const int sx = RandomInt(-60, kW), sy = RandomInt(-60, kH);
        // Whole tiles of 128 between source and destination keep the grids in line even for a
        // start outside the image: sx = -30 with two tiles gives dx = 226. The source canvas is
        // never drawn on, so no snapshot is needed.
        const int dx = sx + 128 * RandomInt(-2, 3), dy = sy + 128 * RandomInt(-1, 2);
        const int w = RandomInt(0, 320), h = RandomInt(0, 220);
        EXPECT_EQ(BltTT(&info, td, dx, dy, ts, sx, sy, w, h), BltPP(&info, &pd, dx, dy, &ps, sx, sy, w, h));
        lastCode = info.type;
      });
    });
    bool same = true;
    WithDepth(c, dstDepth, [&](auto& plain, auto& tiled) { same = SamePixels(tiled, plain); });
    ASSERT_TRUE(same) << "step " << step << " depth " << dstDepth << " code " << lastCode << " src " << srcDepth;
  }
  // A copy of an empty source into an empty image creates no tile.
  CImageTile32 empty, target;
  ASSERT_TRUE(empty.Resize(kW, kH));
  ASSERT_TRUE(target.Resize(kW, kH));
  CBltInfo<TBpp32> copy;
  copy.type = bltCopy;
  // Copying writes zeros as well, yet zeros onto a missing tile leave no ink, so no tile may
  // appear.
  EXPECT_TRUE(BltTT(&copy, target, 128, 0, empty, 0, 0, kW, kH));
  EXPECT_EQ(CountTiles(target), 0);
}

// Rows split into 12 bands, each blitted on its own worker with its own
// slot, give what one blit on the calling thread gives.
template <class Dst, class Src>
void ExpectSlotsMatchSingleThread(TBltType type, uint32_t seed) {
  using PD = typename Dst::PixelType;
  using PS = typename Src::PixelType;
  Srand(seed);
  Src source;
  Dst base, single, banded;
  ASSERT_TRUE(source.Resize(700, 520));
  ASSERT_TRUE(base.Resize(640, 600));
  Scatter<PS>(700, 520, 40, source);
  Scatter<PD>(640, 600, 40, base);
  CBltInfo<PD> info;
  info.type = type;
  info.alpha = 180;
  info.colour = RandomPixel(PD{});
  // The whole rectangle lies inside both images: 37 + 600 = 637 of 640 columns, and 20 + 500 = 520
  // is exactly the source's height. Nothing is clipped, so a row of a band maps to the same source
  // row as in the single blit.
  const int dx = 37, dy = 11, sx = 5, sy = 20, w = 600, h = 500;

  ASSERT_TRUE(single.Copy(base));
  ASSERT_TRUE(BltTT(&info, single, dx, dy, source, sx, sy, w, h));

  ASSERT_TRUE(banded.Copy(base));
  // Bands of about 42 rows are lower than a tile, so several workers write into the same tile. The
  // tiles are created here beforehand, so that no two workers have to create the same one at the
  // same time.
  banded.TileAllocPosRect(dx, dy, w, h);
  constexpr int kBands = 12;
  platform::RunBands(kBands, [&](int k) {
    // Each band takes its own copy, because the slot differs from band to band and a shared info
    // could hold only one.
    CBltInfo<PD> own = info;
    own.slot = k;
    // The end of band k is the start of band k + 1 by the same formula, so rounding leaves no gap
    // and no overlap: 500 rows split at 0, 41, 83, 125 and so on up to 500.
    const int r0 = h * k / kBands, r1 = h * (k + 1) / kBands;
    BltTT(&own, banded, dx, dy + r0, source, sx, sy + r0, w, r1 - r0);
  });
  EXPECT_TRUE(SamePixels(single, banded));

  // Line caches come from the calling thread: any slot number draws, none
  // passes rows over.
  Dst other;
  ASSERT_TRUE(other.Copy(base));
  info.slot = kBands + 5;
  EXPECT_TRUE(BltTT(&info, other, dx, dy, source, sx, sy, w, h));
  EXPECT_TRUE(SamePixels(other, single));
}

TEST(TileBlit, WorkerSlotsMatchSingleThread) {
  // The destination type comes first. The four calls cover equal depths, 8 bit into 32 and 8 bit
  // into 1, and each sets its own seed, so one can be run alone with the same pixels.
  ExpectSlotsMatchSingleThread<CImageTile32, CImageTile32>(bltNormalDA, 1);
  ExpectSlotsMatchSingleThread<CImageTile32, CImageTile8>(bltNormal, 2);
  ExpectSlotsMatchSingleThread<CImageTile8, CImageTile8>(bltCopy, 3);
  ExpectSlotsMatchSingleThread<CImageTile1, CImageTile8>(bltOr, 4);
}

TEST(TileBlit, WorkerSlotsIntoPlainImage) {
  Srand(5);
  CImageTile32 source;
  ASSERT_TRUE(source.Resize(500, 400));
  Scatter<TBpp32>(500, 400, 30, source);
  CImage32 single(480, 390), banded(480, 390);
  Zero(single);
  Zero(banded);
  CBltInfo<TBpp32> info;
  info.type = bltNormalDA;
  ASSERT_TRUE(BltP(&info, &single, 0, 0, source, 10, 5, 480, 390));
  // A plain image has no tiles to create, so nothing has to be prepared before the workers start.
  // The bands are 32 or 33 rows high.
  platform::RunBands(12, [&](int k) {
    CBltInfo<TBpp32> own = info;
    own.slot = k;
    const int r0 = 390 * k / 12, r1 = 390 * (k + 1) / 12;
    BltP(&own, &banded, 0, r0, source, 10, 5 + r0, 480, r1 - r0);
  });
  EXPECT_TRUE(SamePixels(single, banded));
}

TEST(TileBlit, BltPChangedArea) {
  CImageTile8 source;
  ASSERT_TRUE(source.Resize(300, 300));
  CImage32 target(100, 100);
  Zero(target);
  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  ASSERT_TRUE(BltP(&info, &target, 10, 20, source, 0, 0, 30, 5));
  // The blit succeeds, but the source has no tiles, so no row is written and the changed area
  // stays null. The two calls below fail instead: one starts just past the right edge, the other
  // has width 0.
  EXPECT_TRUE(info.changed.IsNull());
  EXPECT_FALSE(BltP(&info, &target, 100, 0, source, 0, 0, 30, 5));
  EXPECT_FALSE(BltP(&info, &target, 10, 20, source, 0, 0, 0, 5));

  source.PixelSet(3, 2, TBpp8(255));
  ASSERT_TRUE(BltP(&info, &target, 10, 20, source, 0, 0, 30, 5));
  // Each written row adds (dx, row) and (dx + width + 1, row).
  EXPECT_TRUE(info.changed.Same(NRECT(10, 20, 32, 5)));
  EXPECT_EQ(target.PixelGet(13, 22), Bpp32(0));  // black on a transparent pixel keeps alpha 0

  info.type = bltCopy;
  // Written rows extend the rectangle that is already there, so it is reset before the next case.
  info.changed.SetNull();
  CImageTile32 empty;
  ASSERT_TRUE(empty.Resize(50, 50));
  CImage32 filled(20, 20);
  std::memset(static_cast<void*>(filled.PixelAddress(0, 0)), 0xff, filled.BlockBytes());
  ASSERT_TRUE(BltP(&info, &filled, 0, 0, empty, 0, 0, 5, 5));
  // bltCopy does not pass over missing source tiles: it clears the 5 × 5 area to zero and leaves
  // the pixel just outside it. The changed width is 7, for columns 0 to 0 + 5 + 1.
  EXPECT_EQ(filled.PixelGet(4, 4), Bpp32(0));
  EXPECT_EQ(filled.PixelGet(5, 5), Bpp32(0xffffffff));
  EXPECT_TRUE(info.changed.Same(NRECT(0, 0, 7, 5)));
}

TEST(TileBlit, PlainIntoTiledCreatesTilesOnlyForInk) {
  CImage8 plain(300, 300);
  Zero(plain);
  CImageTile8 tiled;
  ASSERT_TRUE(tiled.Resize(300, 300));
  CBltInfo<TBpp8> info;
  ASSERT_TRUE(BltT(&info, tiled, 0, 0, &plain, 0, 0, 300, 300));
  EXPECT_EQ(CountTiles(tiled), 0);
  plain.PixelSet(200, 150, TBpp8(1));
  ASSERT_TRUE(BltT(&info, tiled, 0, 0, &plain, 0, 0, 300, 300));
  EXPECT_EQ(CountTiles(tiled), 1);
  // 200 / 128 and 150 / 128 are both 1. The other eight tiles under the blit get no ink and stay
  // missing.
  EXPECT_NE(tiled.TileGet(1, 1), nullptr);
}

TEST(TileBlit, StretchOffsetFlag) {
  CImageTile32 source;
  ASSERT_TRUE(source.Resize(4, 1));
  for (int x = 0; x < 4; ++x) source.PixelSet(x, 0, Bpp32(0xff000000u | uint32_t(x + 1)));
  for (bool offset : {false, true}) {
    CImage32 target(2, 1);
    Zero(target);
    CBltInfo<TBpp32> info;
    info.offset = offset;
    // The stretch is 1 to 1 and starts at 0.995. Blue holds the column plus 1, so without the
    // offset target column 0 reads source column 0 and gives 1; with it the position moves past
    // 1.0 and gives 2.
    ASSERT_TRUE(BltStrP(&info, &target, 0.0, 0.0, 2.0, 1.0, source, 0.995, 0.0, 2.0, 1.0));
    EXPECT_EQ(target.PixelGet(0, 0).b, offset ? 2 : 1);
  }
  CImage32 target(4, 4);
  CBltInfo<TBpp32> info;
  // A target width of 0 leaves no scale to work with and is refused.
  EXPECT_FALSE(BltStrP(&info, &target, 0.0, 0.0, 0.0, 4.0, source, 0.0, 0.0, 4.0, 1.0));
}

TEST(TileBlit, MagnifiedStretchWithOffsetKeepsTheLastColumnAndRow) {
  CImageTile32 source;
  ASSERT_TRUE(source.Resize(2, 2));
  for (int i = 0; i < 4; ++i) source.PixelSet(i % 2, i / 2, Bpp32(0xff000000u | uint32_t(i + 1)));
  CImage32 target(512, 512);
  Zero(target);
  CBltInfo<TBpp32> info;
  info.offset = true;
  ASSERT_TRUE(BltStrP(&info, &target, 0.0, 0.0, 512.0, 512.0, source, 0.0, 0.0, 2.0, 2.0));
  // Each source pixel covers 256 × 256 target pixels. Column 511 is at 511 / 256 = 1.996 in the
  // source, where the offset could push it past the last column; the corners have to read 1, 2, 3
  // and 4.
  for (const auto& [x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}})
    EXPECT_EQ(target.PixelGet(x, y).Value(), 0xff000000u | uint32_t((y / 256) * 2 + x / 256 + 1)) << x << "," << y;
}

TEST(TileBlit, MaskedBlit) {
  CImageTile8 source, mask, target;
  ASSERT_TRUE(source.Resize(200, 200));
  ASSERT_TRUE(mask.Resize(200, 200));
  ASSERT_TRUE(target.Resize(200, 200));
  source.PixelSet(150, 130, TBpp8(255));
  source.PixelSet(151, 130, TBpp8(255));
  mask.PixelSet(150, 130, TBpp8(255));
  CBltInfo<TBpp8> info;
  info.type = bltNormal;
  info.colour = TBpp8(77);
  // The mask is read at source positions: its one pixel at (150, 130) lets the source pixel there
  // through, which lands at 140. Source pixel 151 has ink too, but the mask is 0 there, so target
  // column 141 stays empty.
  ASSERT_TRUE(BltMask(&info, target, -10, 0, source, 0, 0, 200, 200, mask));
  EXPECT_EQ(target.PixelGet(140, 130), 77);
  EXPECT_EQ(target.PixelGet(141, 130), 0);
  EXPECT_EQ(CountTiles(target), 1);

  CImageTile8 smallMask;
  ASSERT_TRUE(smallMask.Resize(100, 200));
  // The 10 × 10 area would fit in the mask; the refusal comes from the mask being 100 wide while
  // the source is 200.
  EXPECT_FALSE(BltMask(&info, target, 0, 0, source, 0, 0, 10, 10, smallMask));

  // The mask may be the destination itself.
  ASSERT_TRUE(BltMask(&info, mask, 1, 0, source, 0, 0, 200, 200, mask));
  EXPECT_EQ(mask.PixelGet(151, 130), 77);
}

}  // namespace
}  // namespace neet
