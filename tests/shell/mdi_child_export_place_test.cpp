// A single raster layer exported without flattening lands on the canvas at
// its offset, whatever its depth, wherever it lies.
#include "engine/files/load_image_auto.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

#include "tests/shell/save_fixture.h"

namespace {

using ExportPlaceTest = SaveFixture;

// Runs one save-and-reload round trip per case: ink two pixels on a fresh document's layer, shift
// the layer, save a bitmap, then look for the ink at layer position plus offset. With offset (-50,
// -30), ink at (160, 100) is looked for at (110, 70).
TEST_F(ExportPlaceTest, LayerOfEveryDepthLandsAtItsOffset) {
  struct Case {
    neet::TLayerType type;
    int x, y;
  };
  const Case cases[] = {
      {neet::layerType32, -128, 0}, {neet::layerType32, -50, -30}, {neet::layerType32, 50, 20},
      {neet::layerType8, -128, -64}, {neet::layerType8, -50, 7},  {neet::layerType8, 130, 60},
      {neet::layerType1, -128, 0},  {neet::layerType1, -53, -9},   {neet::layerType1, 77, 13},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.x << "," << c.y);
    TMDIChild* child = NewDocument(300, 200, c.type);
    neet::CMangaLayer* layer = child->Core()->ActiveLayer();
    // Ink at layer pixel (160, 100) and (170, 105): inside the canvas for
    // every offset above.
    for (auto [px, py] : {std::pair{160, 100}, std::pair{170, 105}}) {
      // Each depth keeps its ink in its own image, so just the branch matching the case's type may
      // draw.
      if (c.type == neet::layerType32) layer->Image32().PixelSet(px, py, neet::Bpp32(0xff000000u));
      if (c.type == neet::layerType8) layer->Image8().PixelSet(px, py, 255);
      if (c.type == neet::layerType1) layer->Image1().PixelSet(px, py, 1);
    }
    layer->SetOffset(c.x, c.y);
    layer->OnUpdate();
    // A new name per case keeps an earlier case's file from being read back in place of this one.
    const std::wstring path = Temp("placed" + std::to_string(n++) + ".bmp");
    ASSERT_TRUE(child->SaveProject(path.c_str(), true));
    neet::CImage32 read;
    int dpi = 0;
    ASSERT_TRUE(neet::LoadImageAuto(&read, path, L".bmp", &dpi));
    EXPECT_EQ(read.Width(), 300);
    EXPECT_EQ(read.Height(), 200);
    // The mask drops the top byte, so alpha has no say: black gives 0 and counts as dark, white
    // gives 0xffffff and does not.
    auto dark = [&read](int x, int y) { return (read.PixelGet(x, y).Value() & 0xffffff) < 0x808080; };
    EXPECT_TRUE(dark(160 + c.x, 100 + c.y));
    EXPECT_TRUE(dark(170 + c.x, 105 + c.y));
    // An image dark all over would pass the two checks above; the blank neighbour and the corner
    // rule that out.
    EXPECT_FALSE(dark(161 + c.x, 100 + c.y));
    EXPECT_FALSE(dark(0, 0));
  }
}

}  // namespace
