#include "engine/document/manga_layer_halftone.h"

#include <gtest/gtest.h>

#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/halftone_thresholds.h"
#include "platform/os/random.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::RandomInt;

TEST(LayerHalftone, PhaseKeepsTheScreenOnDocumentCoordinates) {
  CHalftoneData dots, lines;
  dots.Create(halftoneCircle, 600 / (10 * 1.41421356), 600);
  lines.Create(halftoneXLine, 60, 600);
  ASSERT_EQ(dots.CellWidth(), 10);
  ASSERT_EQ(lines.CellWidth(), 10);
  struct Case {
    const CHalftoneData* cells;
    int offset;
    int phase;
  };
  // Dots alternate cells, so their period is twice the cell width.
  const Case cases[] = {{&dots, -128, 12}, {&dots, 0, 0}, {&dots, -140, 0}, {&dots, 64, 0},
                        {&lines, -128, 2}, {&lines, -130, 0}, {&lines, INT32_MIN, 2}};
  for (const Case& c : cases) {
    int px = -1, py = -1;
    GetHalftoneOffset(*c.cells, c.offset, c.offset, px, py);
    EXPECT_EQ(px, c.phase) << c.offset;
    EXPECT_EQ(py, c.phase) << c.offset;
  }
}

// The tone of every pixel as a plain loop over DitherPixel would give it.
::testing::AssertionResult MatchesPlainLoop(const CHalftoneData& cells, const CImageTile1& tone,
                                            const CImageTile8& grey, int offsetX, int offsetY) {
  int px = 0, py = 0;
  GetHalftoneOffset(cells, offsetX, offsetY, px, py);
  for (int y = 0; y < grey.Height(); ++y)
    for (int x = 0; x < grey.Width(); ++x) {
      const int v = grey.PixelGet(x, y).v;
      const int expected = grey.TileGet(x / 128, y / 128) ? cells.DitherPixel(px + x, py + y, v).v : 0;
      if (tone.PixelGet(x, y).v != expected)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " grey " << v;
    }
  return ::testing::AssertionSuccess();
}

TEST(LayerHalftone, WorkersGiveThePlainLoopsResult) {
  Srand(21);
  // 6 × 5 tiles with content: groups of 12, 12 and 6.
  CImageTile8 grey;
  grey.Resize(6 * 128 - 30, 5 * 128 - 7);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c)
      for (int i = 0; i < 2000; ++i)
        grey.PixelSet(c * 128 + RandomInt(0, 128), r * 128 + RandomInt(0, 128), TBpp8(uint8_t(RandomInt(0, 256))));
  // Flat areas as well: a ramp across a band of rows.
  for (int y = 200; y < 260; ++y)
    for (int x = 0; x < grey.Width(); ++x) grey.PixelSet(x, y, TBpp8(uint8_t(x * 255 / grey.Width())));
  ASSERT_EQ(CountTiles(grey), 30);
  for (THalftoneType type : {halftoneCircle, halftoneXLine, halftoneYLine})
    for (int offset : {0, -128}) {
      SCOPED_TRACE(testing::Message() << type << " " << offset);
      CHalftoneData cells;
      cells.Create(type, 45, 600);
      CImageTile1 tone;
      tone.Resize(grey.Width(), grey.Height());
      ASSERT_TRUE(UpdateHalftone(cells, tone, grey, 0, 0, grey.Width(), grey.Height(), offset, offset));
      EXPECT_EQ(CountTiles(tone), 30);
      EXPECT_TRUE(MatchesPlainLoop(cells, tone, grey, offset, offset));
    }
  // Dot cells read as one chain of line cells cannot be written as
  // thresholds: such a screen keeps to its own lookups.
  CHalftoneData mixed;
  mixed.Create(halftoneXLine, 60, 600);
  mixed.CreateCircle(mixed.CellWidth());
  ASSERT_FALSE(CHalftoneThresholds().Build(mixed));
  CImageTile1 tone;
  tone.Resize(grey.Width(), grey.Height());
  ASSERT_TRUE(UpdateHalftone(mixed, tone, grey, 0, 0, grey.Width(), grey.Height(), -128, 0));
  EXPECT_TRUE(MatchesPlainLoop(mixed, tone, grey, -128, 0));
}

TEST(LayerHalftone, ToneTilesOnlyWhereTheGreyHasContent) {
  CImageTile8 grey;
  grey.Resize(512, 512);
  grey.PixelSet(5, 5, TBpp8(100));
  grey.PixelSet(300, 400, TBpp8(255));
  CHalftoneData cells;
  cells.Create(halftoneXLine, 60, 600);
  CImageTile1 tone;
  tone.Resize(512, 512);
  tone.PixelSet(200, 200, TBpp1(1));  // stale tone where the grey is empty
  ASSERT_TRUE(UpdateHalftone(cells, tone, grey, 0, 0, 512, 512, 0, 0));
  EXPECT_EQ(CountTiles(tone), 2);
  EXPECT_EQ(tone.TileGet(1, 1), nullptr);
  EXPECT_EQ(tone.PixelGet(300, 400).v, 1);
  EXPECT_FALSE(UpdateHalftone(cells, tone, grey, 600, 0, 10, 10, 0, 0));

  // A tone image smaller than the grey one: tiles it cannot hold are left
  // out instead of handed to a worker as null.
  CImageTile1 small;
  small.Resize(128, 128);
  ASSERT_TRUE(UpdateHalftone(cells, small, grey, 0, 0, 512, 512, 0, 0));
  EXPECT_EQ(CountTiles(small), 1);
}

TEST(LayerHalftone, LayerToneSettings) {
  CMangaDocumentBase document;
  document.SetDpi(300);
  CMangaLayer layer;
  layer.SetOwner(&document);
  layer.SetType(layerType8);
  layer.Initialize(300, 200);
  layer.SetHalftone(halftoneXLine, 3, true);
  EXPECT_EQ(layer.HalftoneLine(), 5);
  EXPECT_EQ(layer.Halftone().CellWidth(), 60);  // 300 dpi / 5 lines
  EXPECT_EQ(layer.Image1().Width(), 300);
  layer.Image8().PixelSet(10, 10, TBpp8(255));
  layer.UpdateHalftone();
  EXPECT_EQ(layer.Image1().PixelGet(10, 10).v, 1);

  layer.SetHalftone(halftoneNone, 60, true);
  EXPECT_FALSE(layer.Halftone().HasCells());
  layer.UpdateHalftone();
  EXPECT_EQ(CountTiles(layer.Image1()), 0);

  layer.SetHalftone(THalftoneType(9), 60, true);  // an unknown type from a file
  EXPECT_EQ(layer.HalftoneType(), halftoneNone);

  CMangaLayer colour;
  colour.SetHalftone(halftoneCircle, 30, true);
  EXPECT_EQ(colour.HalftoneType(), halftoneNone);
  EXPECT_EQ(colour.HalftoneLine(), 60);
}

TEST(LayerHalftone, MoveAndBackRendersTheSameTone) {
  CMangaDocumentBase document;
  document.SetCanvasSize(400, 300);
  CMangaLayer layer;
  layer.SetOwner(&document);
  layer.SetType(layerType8);
  layer.Initialize(400, 300);
  layer.SetHalftone(halftoneXLine, 45, true);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) layer.Image8().PixelSet(x, y, TBpp8(uint8_t(90 + (x + y) % 7)));
  layer.OnUpdate();
  CImageTile1 before;
  before.Copy(layer.Image1());
  ASSERT_TRUE(layer.Move(-128, 0));
  ASSERT_TRUE(layer.Move(128, 0));
  ASSERT_EQ(layer.OffsetX(), 0);
  EXPECT_TRUE(testing_tiles::SamePixels(layer.Image1(), before));
}

// A whole refresh rebuilds the tone's levels whole: sizes, tiles and pixels
// as the rectangle rebuild over the content leaves them, for sizes that are
// not whole tiles and a layer moved off the origin.
TEST(LayerHalftone, WholeRefreshLevelsEqualTheRectangleRebuild) {
  CMangaDocumentBase document;
  document.SetCanvasSize(1000, 700);
  for (int offset : {0, -96}) {
    SCOPED_TRACE(offset);
    CMangaLayer whole, rect;
    for (CMangaLayer* layer : {&whole, &rect}) {
      layer->SetOwner(&document);
      layer->SetType(layerType8);
      layer->Initialize(1000, 700);
      layer->SetHalftone(halftoneCircle, 45, true);
      // Content in a band and a corner, empty tiles between.
      for (int y = 130; y < 420; ++y)
        for (int x = 40; x < 900; x += 1 + y % 3) layer->Image8().PixelSet(x, y, TBpp8(uint8_t(x * 255 / 900)));
      for (int y = 600; y < 700; ++y)
        for (int x = 950; x < 1000; ++x) layer->Image8().PixelSet(x, y, TBpp8(255));
      if (offset) {
        ASSERT_TRUE(layer->Move(offset, 0));
      }
    }
    // Twice: the second refresh finds the tone and its levels of the first
    // and must leave no stale tile where the grey lost one.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass);
      if (pass == 1) {
        whole.Image8().TileFree(1, 2);
        whole.Image8().TileFree(7, 5);
        for (int y = 0; y < 20; ++y) whole.Image8().PixelSet(500 + y, 20 + y, TBpp8(uint8_t(30 + y)));
        rect.Image8().Copy(whole.Image8());
      }
      whole.UpdateHalftone();
      rect.Image1().Clear();
      rect.Mip1().Clear();
      const NRECT r = rect.Image8().AllocatedRect();
      rect.UpdateHalftone(r.x, r.y, r.w, r.h);
      ASSERT_TRUE(testing_tiles::SamePixels(whole.Image1(), rect.Image1()));
      EXPECT_EQ(CountTiles(whole.Image1()), CountTiles(rect.Image1()));
      for (int k = 1; k <= 7; ++k) {
        const CImageTile8* a = whole.Mip1().Level(k);
        const CImageTile8* b = rect.Mip1().Level(k);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(testing_tiles::SamePixels(*a, *b)) << "level " << k;
        EXPECT_EQ(CountTiles(*a), CountTiles(*b)) << "level " << k;
      }
    }
  }
}

}  // namespace
}  // namespace neet
