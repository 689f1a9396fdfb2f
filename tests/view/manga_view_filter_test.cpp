/*
 * Checks how the filter preview prepares its working copy for the current zoom. LevelOfZoom picks
 * a reduced level, WorkUpdate copies that level of the active layer into the work image for its
 * depth and points levelMask at the matching level of the selection, and FilterRect limits the
 * area to process. WorkClear ends the preview and releases the tiles. The mask is borrowed from
 * the document, so its lifetime matters as much as the pixels.
 */
#include "engine/view/manga_view_filter.h"

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/view/view_mapping.h"
#include "tests/view/view_document_fixture.h"

namespace neet {
namespace {

using view_test::ViewDocument;

// The level chosen is the smallest one whose scale is not below the zoom: 0.6 still needs the full
// image, 0.5 takes level 1, and 0.26 stays on level 1 because 0.25 would be too coarse. Below 1/64
// there is no level, and the result is -1 with scale 1.
TEST(FilterLevelTest, ZoomPicksTheShownLevel) {
  const struct {
    double zoom;
    int level;
    double scale;
  } cases[] = {{1.0, 0, 1.0},   {0.6, 0, 1.0},        {0.5, 1, 0.5},          {0.26, 1, 0.5},
               {0.25, 2, 0.25}, {1.0 / 64, 6, 1.0 / 64}, {1.0 / 128, -1, 1.0}, {0.001, -1, 1.0}};
  for (const auto& c : cases) {
    // Starting from 0 shows that the scale is also written when no level is found.
    double scale = 0;
    EXPECT_EQ(CMangaViewFilter::LevelOfZoom(c.zoom, &scale), c.level) << c.zoom;
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.zoom;
  }
}

TEST(FilterTest, MaskOfsTruncatesTowardZero) {
  ViewDocument d(400, 300, layerType32);
  d.Layer().SetOffset(-7, 9);
  d.view.info->zoom = 0.5;
  int x = 0, y = 0;
  EXPECT_DOUBLE_EQ(d.view.filter->MaskOfs(&x, &y), 0.5);
  // -7 * 0.5 is -3.5, which becomes -3 where rounding down would give -4; 9 * 0.5 is 4.5 and
  // becomes 4.
  EXPECT_EQ(x, -3);
  EXPECT_EQ(y, 4);
}

TEST(FilterTest, WorkUpdateCopiesTheShownLevelWithAMargin) {
  ViewDocument d(400, 300, layerType32);
  d.Layer().Image32().PixelSet(200, 150, Bpp32(0xff336699u));
  d.Layer().Image32().PixelSet(2, 2, Bpp32(0xff000000u));
  // Brings the reduced levels up to date with the pixels just written, before level 1 is read
  // below.
  d.Layer().OnUpdate();
  d.view.info->zoom = 0.6;
  auto& f = *d.view.filter;
  f.WorkUpdate();
  EXPECT_TRUE(f.active);
  EXPECT_DOUBLE_EQ(f.levelScale, 1.0);
  EXPECT_EQ(f.levelMask, &d.Mask());
  EXPECT_EQ(f.work32.Width(), 400);
  EXPECT_EQ(f.work32.PixelGet(200, 150), Bpp32(0xff336699u));

  d.view.info->zoom = 0.5;
  // No WorkClear in between: a second update must replace the size, pixels and mask of the first.
  // The pixel (200, 150) now lies at (100, 75).
  f.WorkUpdate();
  EXPECT_EQ(f.work32.Width(), d.Layer().Mip32().Level(1)->Width());
  EXPECT_EQ(f.levelMask, d.doc.ActiveSelect()->Mip().Level(1));
  EXPECT_EQ(f.work32.PixelGet(100, 75), d.Layer().Mip32().Level(1)->PixelGet(100, 75));

  f.WorkClear();
  EXPECT_FALSE(f.active);
  EXPECT_TRUE(f.work32.AllocatedRect().IsNull());
  EXPECT_EQ(f.work32.Width(), d.Layer().Mip32().Level(1)->Width()) << "sizes are kept";
}

// The preview's mask pointer belongs to the document's selection: a command
// that replaces the document (Combine Layers) frees it, while the status
// timer keeps asking the view for its memory.
TEST(FilterTest, WorkBytesOutliveTheSelectionsThePreviewSawAndEndWithIt) {
  ViewDocument d(400, 300, layerType32);
  // One set pixel allocates a whole tile of 128 by 128 bytes, the 16384 that the byte counts below
  // turn on.
  d.Mask().PixelSet(10, 10, Bpp8(255));
  d.view.info->zoom = 1.0;
  auto& f = *d.view.filter;
  f.WorkUpdate();
  ASSERT_EQ(f.levelMask, &d.Mask());
  const uint64_t during = f.WorkBytes();
  EXPECT_GE(during, 16384u) << "the mask's tile counts while the preview runs";

  d.doc.Initialize(400, 300, layerType32);  // every selection made anew
  EXPECT_EQ(f.WorkBytes(), during - 16384) << "the freed mask is neither read nor counted";
  // Ending the preview must work even though the mask it pointed to is already gone.
  f.WorkClear();
  EXPECT_EQ(f.levelMask, nullptr);
  EXPECT_EQ(f.WorkBytes(), 0u);
}

TEST(FilterTest, OneBitLayerAtReducedZoomUsesTheGreyWorkImage) {
  ViewDocument d(400, 300, layerType1);
  // The block is 8 by 8 and aligned to 4, so at level 2 it fills the pixels from (48, 36) to (49,
  // 37) completely and gives full grey, 255.
  for (int y = 144; y < 152; ++y)
    for (int x = 192; x < 200; ++x) d.Layer().Image1().PixelSet(x, y, Bpp1(1));
  d.Layer().OnUpdate();
  d.view.info->zoom = 0.25;
  auto& f = *d.view.filter;
  f.WorkUpdate();
  EXPECT_EQ(f.work8.Width(), d.Layer().Mip1().Level(2)->Width());
  EXPECT_EQ(f.work8.PixelGet(48, 36).v, 255);
  EXPECT_TRUE(f.work1.AllocatedRect().IsNull());

  // At zoom 1 nothing is averaged, so the same layer goes back to the one-bit work image.
  f.WorkClear();
  d.view.info->zoom = 1.0;
  f.WorkUpdate();
  EXPECT_EQ(f.work1.PixelGet(196, 148).v, 1);
}

// The rectangle is the shown area cut to the selection's allocated tiles, then made 128 wider and
// higher. Without selection tiles the shown area counts alone; if the two do not meet, the result
// is null and gets no margin.
TEST(FilterTest, FilterRectKeepsToTheSelectionTiles) {
  ViewDocument d(1000, 800, layerType32);
  d.view.info->zoom = 1.0;
  const NRECT shown = ShownClient(*d.view.info);
  NRECT r;
  d.view.filter->FilterRect(&r);
  EXPECT_TRUE(r.Same(NRECT(shown.x, shown.y, shown.w + 128, shown.h + 128))) << "empty selection: the shown area";

  d.Mask().PixelSet(shown.x + 5, shown.y + 5, Bpp8(255));
  const NRECT tiles = d.Mask().AllocatedRect();
  NRECT both;
  both.GetAnd(shown, tiles);
  d.view.filter->FilterRect(&r);
  EXPECT_TRUE(r.Same(NRECT(both.x, both.y, both.w + 128, both.h + 128)));

  d.Mask().Clear();
  d.Mask().PixelSet(5, 5, Bpp8(255));
  // The pixel (5, 5) allocates the tile from 0 to 127. The shown area must start beyond it, or the
  // two would overlap.
  ASSERT_TRUE(shown.x > 128);
  d.view.filter->FilterRect(&r);
  EXPECT_TRUE(r.IsNull()) << "nothing selected on screen: nothing to filter";
}

TEST(FilterTest, NoActiveLayerHasNoEffect) {
  ViewDocument d(400, 300, layerType32, false);
  auto& f = *d.view.filter;
  // Filled with values so that a null result proves the call wrote it.
  NRECT r(1, 2, 3, 4);
  f.ShownClientFilter(&r);
  EXPECT_TRUE(r.IsNull());
  f.WorkUpdate();
  EXPECT_FALSE(f.active);
  f.FilterRect(&r);
  EXPECT_TRUE(r.IsNull());
}

}  // namespace
}  // namespace neet
