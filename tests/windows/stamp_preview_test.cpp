/*
 * Draws the two 50 x 50 stamp previews into memory and compares single pixels with expected
 * colours. An 8-bit pattern is tiled over the first preview; a copy source is drawn from a layer
 * with its source point at the centre, pixel (25, 25). In the copy cases the second preview shows
 * the source moved by an offset once a stroke exists, and the checkerboard until then.
 */
#include "app/windows/stamp_preview.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace {

constexpr uint32_t kWhite = 0xffffffff, kGrey = 0xffd0d0d0;

struct Previews {
  neet::CImage32 one{50, 50}, two{50, 50};
  uint32_t At(int i, int x, int y) const { return (i == 0 ? one : two).PixelGet(x, y).Value(); }
};

TEST(StampPreview, EightBitPatternTilesThePreviewAsInvertedGrey) {
  neet::CImage8 pattern(3, 2);
  // The six pixels get the distinct values 10 to 60, so a swapped axis or a wrong tile period
  // shows up as a wrong grey.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) pattern.PixelSet(x, y, neet::TBpp8{uint8_t(10 * (1 + x + 3 * y))});
  Previews p;
  stamp_preview::Draw(&p.one, &p.two, 1, {nullptr, &pattern, nullptr}, nullptr);
  for (auto [x, y] : {std::pair{1, 1}, {5, 3}, {24, 25}, {47, 40}}) {
    // At (5, 3) the pattern pixel is (2, 1) with value 60, so the grey is 195; multiplying by
    // 0x010101 puts it in all three colour channels.
    const uint8_t grey = uint8_t(255 - 10 * (1 + x % 3 + 3 * (y % 2)));
    EXPECT_EQ(p.At(0, x, y), 0xff000000u | grey * 0x010101u) << x << "," << y;
  }
  EXPECT_EQ(p.At(1, 3, 3), kWhite);  // the second preview is a checkerboard
  EXPECT_EQ(p.At(1, 11, 3), kGrey);
}

TEST(StampPreview, CopySourceNearTheCornerShowsWhiteOrNothingBeyondTheLayer) {
  for (neet::TLayerType type : {neet::layerType32, neet::layerType8}) {
    neet::CMangaEngine engine(nullptr, nullptr);
    ASSERT_TRUE(engine.Initialize(64, 64, type));
    neet::CMangaLayer* layer = engine.ActiveLayer();
    ASSERT_NE(layer, nullptr);
    if (type == neet::layerType32)
      layer->Image32().PixelSet(0, 0, neet::Bpp32(0xff00ff00));
    else
      layer->Image8().PixelSet(0, 0, neet::TBpp8{255});
    Previews p;
    stamp_preview::CopySource copy{layer, 0, 0, false, 0, 0};
    stamp_preview::Draw(&p.one, &p.two, 0, {}, &copy);
    if (type == neet::layerType32) {
      EXPECT_EQ(p.At(0, 25, 25), 0xff00ff00u);
      // With source (0, 0) at the centre, preview pixel (11, 3) is layer pixel (-14, -22).
      EXPECT_EQ(p.At(0, 11, 3), kWhite);  // beyond the layer, on a grey square
    } else {
      EXPECT_EQ(p.At(0, 25, 25) | 0xff000000u, layer->Color().Value() | 0xff000000u);
      EXPECT_EQ(p.At(0, 11, 3), kGrey);
    }
    EXPECT_EQ(p.At(1, 11, 3), kGrey);  // no stroke yet
  }
}

TEST(StampPreview, OffsetLayerShowsTheSourcePixelAtTheCentre) {
  neet::CMangaEngine engine(nullptr, nullptr);
  ASSERT_TRUE(engine.Initialize(256, 64, neet::layerType32));
  neet::CMangaLayer* layer = engine.ActiveLayer();
  ASSERT_NE(layer, nullptr);
  layer->SetOffset(-128, 0);
  // Canvas point (20, 10) is layer pixel (148, 10).
  layer->Image32().PixelSet(148, 10, neet::Bpp32(0xffff0000));
  // The offset (3, 0) moves canvas point (20, 10) to (23, 10), which is layer pixel (151, 10).
  layer->Image32().PixelSet(151, 10, neet::Bpp32(0xff0000ff));
  Previews p;
  stamp_preview::CopySource copy{layer, 20, 10, true, 3, 0};
  stamp_preview::Draw(&p.one, &p.two, 0, {}, &copy);
  EXPECT_EQ(p.At(0, 25, 25), 0xffff0000u);
  EXPECT_EQ(p.At(1, 25, 25), 0xff0000ffu);
  // Points at the ends of the integer range neither wrap nor crash.
  copy = {layer, INT_MAX, INT_MIN, true, INT_MAX, INT_MIN};
  stamp_preview::Draw(&p.one, &p.two, 0, {}, &copy);
  EXPECT_EQ(p.At(0, 25, 25), kWhite);
  EXPECT_EQ(p.At(1, 25, 25), kWhite);
}

}  // namespace
