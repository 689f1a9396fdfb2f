// The document flattened for the rasterize commands: refusals produce
// nothing, and a selection below the first slice is cut from its own rows.
#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/selected_part.h"

namespace neet {
namespace {

class FlattenSelectedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.Initialize(300, 600, layerType32));
    CMangaLayer& layer = *doc.ActiveLayer();
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 300; ++x) layer.Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 9, 255});
    layer.OnUpdate();
  }
  CMangaEngine doc{nullptr, nullptr};
  CRasterizeOption option;
};

TEST_F(FlattenSelectedTest, NothingProducedIsNotAPicture) {
  CImageTile32 colour;
  CImageTile8 grey;
  // A mask whose tile holds only zeros selects nothing.
  ASSERT_NE(doc.ActiveSelect()->Mask().TileAlloc(0, 0), nullptr);
  ASSERT_FALSE(doc.ActiveSelect()->Mask().AllocatedRect().IsNull());
  EXPECT_FALSE(FlattenSelected(doc, option, colour, nullptr));
  EXPECT_FALSE(FlattenSelected(doc, option, grey, nullptr));
  EXPECT_EQ(colour.Width() * colour.Height(), 0);
  // The edit lock held elsewhere: the flatten is refused, with or without
  // a selection.
  doc.ActiveSelect()->Mask().PixelSet(10, 10, TBpp8(255));
  SetEventLocked(true);
  EXPECT_FALSE(FlattenSelected(doc, option, colour, nullptr));
  doc.ActiveSelect()->Mask().Clear();
  EXPECT_FALSE(FlattenSelected(doc, option, grey, nullptr));
  SetEventLocked(false);
  EXPECT_TRUE(FlattenSelected(doc, option, colour, nullptr));
  EXPECT_EQ(colour.Width(), 300);
  EXPECT_EQ(colour.Height(), 600);
}

TEST_F(FlattenSelectedTest, ASelectionInALaterSliceIsCutFromItsOwnRows) {
  // Rows 300..309 lie in the second 256-row slice.
  for (int x = 20; x < 40; ++x)
    for (int y = 300; y < 310; ++y) doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
  CImageTile32 colour;
  ASSERT_TRUE(FlattenSelected(doc, option, colour, nullptr));
  EXPECT_EQ(colour.Width(), 20);
  EXPECT_EQ(colour.Height(), 10);
  EXPECT_EQ(colour.PixelGet(0, 0), (TBpp32{20, uint8_t(300), 9, 255}));
  EXPECT_EQ(colour.PixelGet(19, 9), (TBpp32{39, uint8_t(309), 9, 255}));
}

}  // namespace
}  // namespace neet
