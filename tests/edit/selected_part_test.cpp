// The document flattened for the rasterize commands: refusals produce
// nothing, and a selection below the first slice is cut from its own rows.
#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/selected_part.h"
#include "tests/document/flatten_support.h"
#include "tests/support/allocation_probe.h"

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

// A selected flatten whose tiles cannot get their memory produces nothing:
// not a picture with transparent holes reported as made.
TEST_F(FlattenSelectedTest, TilesOutOfMemoryAreNoPicture) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  for (int x = 120; x < 140; ++x)
    for (int y = 300; y < 310; ++y) doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
  bool made = true;
  CImageTile32 colour;
  {
    // A colour tile takes 64 KiB, a slice of the box 20 KiB.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    made = FlattenSelected(doc, option, colour, nullptr);
  }
  EXPECT_FALSE(made);
  // The selected part of a layer (a copy) likewise.
  CImageTile32 part;
  {
    testing_support::AllocationProbe probe(size_t(32) << 10);
    made = SelectedPart(doc.ActiveLayer()->Image32(), 0, 0, NRECT(120, 300, 20, 10), doc.ActiveSelect()->Mask(),
                        bltEraseAlphaOutside, part);
  }
  EXPECT_FALSE(made);
  EXPECT_FALSE(EventLocked());
  EXPECT_TRUE(FlattenSelected(doc, option, colour, nullptr)) << "with memory";
}

TEST_F(FlattenSelectedTest, ASelectionInALaterSliceIsCutFromItsOwnRows) {
  // Rows 300..309 lie in the second 256-row slice, columns 120..139 across
  // two tiles.
  for (int x = 120; x < 140; ++x)
    for (int y = 300; y < 310; ++y) doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
  CImageTile32 colour;
  ASSERT_TRUE(FlattenSelected(doc, option, colour, nullptr));
  EXPECT_EQ(colour.Width(), 20);
  EXPECT_EQ(colour.Height(), 10);
  EXPECT_EQ(colour.PixelGet(0, 0), (TBpp32{120, uint8_t(300), 9, 255}));
  EXPECT_EQ(colour.PixelGet(19, 9), (TBpp32{139, uint8_t(309), 9, 255}));
}

// The box-limited flatten gives the whole-canvas flatten's bytes under the
// box, at both depths, for boxes that start inside a tile and a slice:
// a painted base, a coloured multiply grey layer, offset line art and a
// folder with a half-opaque member, over an opaque background.
TEST(FlattenSelectedBytes, TheBoxMatchesTheWholeFlatten) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(400, 560, layerType32));
  CMangaLayer& base = *doc.ActiveLayer();
  for (int y = 0; y < 560; ++y)
    for (int x = 0; x < 400; ++x) base.Image32().PixelSet(x, y, Bpp32(testing_flatten::Pattern(x, y, 1)));
  testing_flatten::AppendGreyAndBits(doc, 400, 560, 2, 3);
  CMangaLayer* member = testing_flatten::Append(doc, layerType32, 4, 5);
  testing_flatten::Paint(member, 200, 300, 0x80207040u);
  testing_flatten::Append(doc, layerTypeFolder, 5)->SetAlpha(200);
  CRasterizeOption option;
  option.background = Bpp32(0xfff0e0d0u);
  CImageTile32 whole32;
  CImageTile8 whole8;
  ASSERT_TRUE(FlattenSelected(doc, option, whole32, nullptr));
  ASSERT_TRUE(FlattenSelected(doc, option, whole8, nullptr));
  const NRECT boxes[] = {{0, 0, 400, 560}, {131, 250, 90, 20}, {1, 300, 398, 259}, {383, 511, 17, 2}};
  for (const NRECT& b : boxes) {
    SCOPED_TRACE(::testing::Message() << b.x << "," << b.y << " " << b.w << "x" << b.h);
    CImageTile8& mask = doc.ActiveSelect()->Mask();
    mask.Clear();
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x) mask.PixelSet(x, y, TBpp8(255));
    CImageTile32 part32;
    CImageTile8 part8;
    ASSERT_TRUE(FlattenSelected(doc, option, part32, nullptr));
    ASSERT_TRUE(FlattenSelected(doc, option, part8, nullptr));
    ASSERT_EQ(part32.Width(), b.w);
    ASSERT_EQ(part8.Height(), b.h);
    int differ = 0;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        differ += part32.PixelGet(x, y) != whole32.PixelGet(b.x + x, b.y + y);
        differ += part8.PixelGet(x, y).v != whole8.PixelGet(b.x + x, b.y + y).v;
      }
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
}  // namespace neet
