/*
 * Checks how a document answers questions about its pixels: single points, whole rows, the layers
 * showing at a point, and totals such as colour depth and size. Points and rows are flattened from
 * the layers on demand and then kept, so an edit to a layer shows in an area already read after
 * ClearCache. Rows come from a band cache or, where no row can be kept, from one shared fallback
 * row, and the flood fill is run over both. The backup copies of the layer and the selection are
 * refreshed before a stroke and written back to cancel it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/document/document_row_source.h"
#include "engine/document/manga_engine.h"
#include "engine/draw/flood_fill.h"
#include "tests/document/flatten_support.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;
using testing_flatten::Paint;

TEST(DocumentPixels, PixelGetFlattensAndKeepsTilesUntilClearCache) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 200, 150);
  EXPECT_EQ(doc.PixelGet(-1, 0).Value(), 0u);
  EXPECT_EQ(doc.PixelGet(200, 0).Value(), 0u);
  EXPECT_EQ(doc.PixelGet(0, 150).Value(), 0u);
  EXPECT_EQ(doc.PixelGet(10, 10).Value(), 0u) << "an empty document is transparent";
  CMangaLayer* layer = Append(doc, layerType32, 1);
  // This point lies in a tile that has not been asked for yet, so it is flattened now and shows
  // the new pixel, while the tile around (10, 10) was kept when the document was still empty.
  layer->Image32().PixelSet(150, 140, Bpp32(0xffff0000u));
  EXPECT_EQ(doc.PixelGet(150, 140).Value(), 0xffff0000u);
  EXPECT_EQ(doc.PixelGet(10, 10).Value(), 0u) << "an empty tile flattened before stays";
  layer->Image32().PixelSet(10, 10, Bpp32(0xff00ff00u));
  EXPECT_EQ(doc.PixelGet(10, 10).Value(), 0u) << "served from the cache";
  doc.ClearCache();
  EXPECT_EQ(doc.PixelGet(10, 10).Value(), 0xff00ff00u);
}

TEST(DocumentPixels, PointBlendsOverWhite) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 8, 8);
  doc.SetCheckerBG(false);
  doc.SetBGColor(Bpp32(0x80ff0000u));
  // Alpha 0x80 of red over white leaves green and blue at 255 - 128 = 127, or 0x7f, and the result
  // is opaque. A point outside the canvas gets the background colour back unblended.
  EXPECT_EQ(doc.PixelGetB(3, 3).Value(), 0xffff7f7fu);
  EXPECT_EQ(doc.PixelGetB(-1, 3).Value(), 0x80ff0000u) << "outside: the start value";
  doc.SetCheckerBG(true);
  EXPECT_EQ(doc.PixelGetB(3, 3).Value(), 0xffffffffu);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(3, 3, Bpp32(0x800000ffu));
  layer->Image32().PixelSet(4, 3, Bpp32(0xff0000ffu));
  // A half-transparent pixel shows as far as over the flattening.
  EXPECT_EQ(doc.PixelGetB(3, 3).Value(), doc.PixelGetDetail(3, 3, false, false).Value());
  EXPECT_EQ(doc.PixelGetB(4, 3).Value(), 0xff0000ffu);
  EXPECT_EQ(doc.PixelGetDetail(4, 3, true, false).Value(), 0xff0000ffu) << "black ink only recolours 1/8-bit";
  EXPECT_EQ(doc.PixelGetBucketProtect(5, 3).Value(), 0xffffffffu);

  // The flag starts false, so the call itself must set it for a 32-bit layer, and must reset it
  // once the 8-bit layer is active. An empty pixel reads as opaque white from the 32-bit layer but
  // as 0 from the 8-bit one.
  bool is32 = false;
  EXPECT_EQ(doc.PixelGetFromLayer(4, 3, is32).Value(), 0xff0000ffu);
  EXPECT_TRUE(is32);
  EXPECT_EQ(doc.PixelGetFromLayer(5, 3, is32).Value(), 0xffffffffu);
  Append(doc, layerType8, 2);
  doc.SetActive(1);
  EXPECT_EQ(doc.PixelGetFromLayer(4, 3, is32).Value(), 0u);
  EXPECT_FALSE(is32);
}

TEST(DocumentPixels, ExistListsShowingLayersTopFirstAndNeedsAVisibleBase) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 16, 16);
  CMangaLayer* base = Append(doc, layerType32, 1);
  CMangaLayer* clipped = Append(doc, layerType32, 2);
  CMangaLayer* grey = Append(doc, layerType8, 3);
  CMangaLayer* hidden = Append(doc, layerType1, 4);
  clipped->SetClipping(true);
  // The clipped layer is painted everywhere, so whether it is listed at a point depends on the
  // layer below it alone.
  Paint(clipped, 16, 16, 0xff00ff00u);
  base->Image32().PixelSet(5, 5, Bpp32(0xff000000u));
  grey->Image8().PixelSet(7, 7, TBpp8(1));
  hidden->Image1().PixelSet(3, 3, TBpp1(1));
  hidden->SetVisible(false);

  std::vector<int> layers;
  EXPECT_FALSE(doc.PixelGetExist(3, 3, false, layers)) << "only a clipped layer over a transparent base";
  EXPECT_TRUE(layers.empty());
  EXPECT_TRUE(doc.PixelGetExist(5, 5, false, layers));
  // Indices run from the bottom layer, 0, upwards; the clipped layer 1 comes before its base 0
  // because the list starts at the top.
  EXPECT_EQ(layers, (std::vector<int>{1, 0}));
  layers.clear();
  EXPECT_TRUE(doc.PixelGetExist(7, 7, false, layers));
  // The base is transparent at (7, 7), so the clipped layer drops out although it has a pixel
  // there.
  EXPECT_EQ(layers, (std::vector<int>{2}));
  layers.clear();
  // The third argument leaves draft layers out, and the grey layer was the one showing at this
  // point.
  grey->SetDraft(true);
  EXPECT_FALSE(doc.PixelGetExist(7, 7, true, layers));
  // Hiding the base takes the clipped layer with it, so nothing is left at (5, 5).
  base->SetVisible(false);
  EXPECT_FALSE(doc.PixelGetExist(5, 5, false, layers));
  EXPECT_FALSE(doc.PixelGetExist(16, 5, false, layers));
}

TEST(DocumentPixels, CacheLineRowsAndTheFallbackRow) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 20, 150);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  // Every row has one pixel at column y % 20 with y in its low byte, so a row's content tells
  // which row it is: row 70 has the value 70 at column 10.
  for (int y = 0; y < 150; ++y) layer->Image32().PixelSet(y % 20, y, Bpp32(0xff000000u | uint32_t(y)));
  EXPECT_EQ(doc.CacheLine(-1, false), nullptr);
  EXPECT_EQ(doc.CacheLine(150, false), nullptr);
  const TBpp32* row = doc.CacheLine(70, false);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[10].Value(), 0xff000000u | 70u);
  EXPECT_EQ(doc.CacheLine(70, false), row) << "kept";
  // Bands are 64 rows high, so asking for row 70 fills the band starting at 64 and leaves row 63
  // empty.
  EXPECT_NE(doc.RowCache()[64], nullptr) << "the whole band is kept";
  EXPECT_EQ(doc.RowCache()[63], nullptr);
  doc.ClearCache();
  EXPECT_EQ(doc.RowCache()[70], nullptr);

  // No row can be kept: every answer is the fallback row holding its row.
  doc.RowCache().clear();
  // The three rows lie in different bands and share one buffer, so each call overwrites the row
  // before it. A caller must be done with a row before asking for the next.
  for (int y : {3, 140, 71}) {
    const TBpp32* fallback = doc.CacheLine(y, false);
    ASSERT_EQ(fallback, doc.RowFallback());
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(fallback[x].Value(), x == y % 20 ? (0xff000000u | uint32_t(y)) : 0u) << x << "," << y;
  }
}

TEST(DocumentPixels, CacheLinePullsTheSelectionTowardGrey) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 8, 8);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  Paint(layer, 8, 8, 0xffff0000u);
  doc.ActiveSelect()->Mask().PixelSet(2, 1, TBpp8(255));
  const TBpp32* row = doc.CacheLine(1, true);
  ASSERT_NE(row, nullptr);
  // A mask value of 255 moves the pixel about half way: alpha and red fall from 0xff to 0x80,
  // green and blue rise from 0 to 0x7f. The unselected neighbour keeps its colour.
  EXPECT_EQ(row[2].Value(), 0x80807f7fu);
  EXPECT_EQ(row[3].Value(), 0xffff0000u);
  // Without a selection object, a row with the selection applied cannot be made and the answer is
  // null. The cache is emptied too, so that the row kept above cannot be returned.
  doc.Selects().clear();
  doc.ClearCache();
  EXPECT_EQ(doc.CacheLine(1, true), nullptr);
}

// Over 150 rows (three bands): two walls at x = 5 and 15 open at the bottom,
// so that the fill comes back up along rows it has read, and a dot in every
// row so that each row differs from the others.
TEST(DocumentPixels, FloodFillReadsTheDocumentRowsAlsoWithoutRowMemory) {
  for (const bool noRowMemory : {false, true}) {
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, 20, 150);
    CMangaLayer* layer = Append(doc, layerType32, 1);
    for (int y = 0; y < 150; ++y) {
      if (y < 140) {
        layer->Image32().PixelSet(5, y, Bpp32(0xff000000u));
        layer->Image32().PixelSet(15, y, Bpp32(0xff000000u));
      }
      // 7 and 20 share no factor, so the dot visits all 20 columns before it repeats, and y below
      // 150 fits in the blue byte. It is set after the walls and may replace a wall pixel with a
      // nearly black one.
      layer->Image32().PixelSet((y * 7) % 20, y, Bpp32(0xff000000u | uint32_t(y)));
    }
    // The same fill straight on the layer, which is what the document shows.
    CImageTile8 expected;
    ASSERT_TRUE(expected.Resize(20, 150));
    ASSERT_TRUE(FillBucket(layer->Image32(), expected, 10, 3, 255, nullptr));

    // Without slots in the row cache the rows come from the fallback buffer, so a row read on the
    // way down has been overwritten when the fill comes back up.
    if (noRowMemory) doc.RowCache().clear();
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(20, 150));
    CDocumentRowSource rows(doc);
    ASSERT_TRUE(FillBucketFast(rows, mask, 10, 3, 255, false, nullptr));
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(mask.PixelGet(x, y).v, expected.PixelGet(x, y).v) << x << "," << y << " fallback " << noRowMemory;
  }
}

TEST(DocumentPixels, BackupCopyFollowsAMovedLayerAndCancelsAStroke) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 300, 200);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(10, 10, Bpp32(0xff00ff00u));
  doc.SetActive(0);
  ASSERT_TRUE(layer->Move(-20, 0));
  ASSERT_NE(layer->Image32().Width(), doc.LayerCopy32().Width());
  // The edit commits the move within a small rectangle.
  doc.UpdateCopy(0, 0, 16, 16);
  ASSERT_EQ(doc.LayerCopy32().Width(), layer->Image32().Width());
  // The pixel's canvas position is now 10 - 20 = -10, and subtracting the layer's offset turns
  // that into a position in the image. The copy had another width before the update, so finding
  // the pixel here shows that the whole copy was renewed and not just the 16 by 16 rectangle.
  const int mx = 10 - 20 - layer->OffsetX();
  EXPECT_EQ(doc.LayerCopy32().PixelGet(mx, 10).Value(), 0xff00ff00u);

  // A stroke, cancelled over its rectangle.
  layer->Image32().PixelSet(200, 100, Bpp32(0xff0000ffu));
  layer->Image32().PixelSet(mx, 10, Bpp32(0xff0000ffu));
  const NRECT stroke(0, 0, 260, 120);
  // Writes the backup over the layer within the rectangle, which covers both stroke pixels: one
  // goes back to transparent, the other to the green it had before.
  doc.UnsyncCopy(&stroke);
  EXPECT_EQ(layer->Image32().PixelGet(200, 100).Value(), 0u);
  EXPECT_EQ(layer->Image32().PixelGet(mx, 10).Value(), 0xff00ff00u);

  // The selection copy likewise.
  CMangaSelect* select = doc.ActiveSelect();
  select->Mask().PixelSet(4, 4, TBpp8(200));
  // The copy is taken while the mask holds 200, so the 0 written next is what gets undone. Without
  // a rectangle the call reports false.
  doc.UpdateCopySelect(0, 0, 8, 8);
  select->Mask().PixelSet(4, 4, TBpp8(0));
  const NRECT area(0, 0, 8, 8);
  EXPECT_TRUE(doc.UnsyncCopySelect(&area));
  EXPECT_EQ(select->Mask().PixelGet(4, 4).v, 200);
  EXPECT_FALSE(doc.UnsyncCopySelect(nullptr));
}

TEST(DocumentPixels, ResizePreviewChoosesAPowerOfTwoScale) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 4000, 40);
  // The preview is halved as long as it stays at least as wide as the navigator. For 100, 4000 /
  // 32 = 125 still fits and 4000 / 64 = 62.5 does not; for 300, 4000 / 8 = 500 fits and 250 does
  // not.
  for (const auto& [w, previewW, scale] : {std::tuple{100, 125, 1.0 / 32}, std::tuple{300, 500, 1.0 / 8},
                                           std::tuple{4000, 4000, 1.0}}) {
    doc.ResizePreview(w, 30);
    EXPECT_EQ(doc.NaviPreview().Width(), w);
    EXPECT_EQ(doc.CanvasPreview().Width(), previewW) << w;
    EXPECT_EQ(doc.PreviewScale(), scale) << w;
  }
}

TEST(DocumentPixels, UsedColorAndSize) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 1, 1);
  EXPECT_EQ(doc.UsedColor(), 8);
  const uint64_t empty = doc.Size();
  // On a 1 by 1 canvas each of the two previews has one pixel of 4 bytes.
  EXPECT_GE(empty, 8u) << "both previews at least";
  CMangaLayer* colour = Append(doc, layerType32, 1);
  EXPECT_EQ(doc.Size(), empty + colour->Size());
  colour->SetVisible(false);
  CMangaLayer* grey = Append(doc, layerType8, 2);
  EXPECT_EQ(doc.UsedColor(), 8) << "the only colour layer is hidden";
  // An 8-bit layer counts as colour once its own display colour is not a grey.
  grey->SetColor(Bpp32(0xff123456u));
  EXPECT_EQ(doc.UsedColor(), 32);
  std::vector<std::wstring> fonts{L"A"};
  // The caller's list is added to, not replaced, so the font already in it remains.
  doc.UsedFonts(fonts);
  EXPECT_EQ(fonts, std::vector<std::wstring>{L"A"});
}

}  // namespace
}  // namespace neet
