// The filter dialogs' peek at a layer: where the layer lands, how grey
// layers show, the border, and that panning off the layer leaves only the
// checkerboard whatever the effect.
#include "engine/document/layer_peek_preview.h"

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"

namespace {

using neet::Bpp32;
using neet::CImage32;
using neet::CMangaLayer;
using neet::PeekEffect;

// The two opaque greys handed to FillChecker for the reference board; the light one is 232 in each
// channel.
constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kLight = 0xffe8e8e8u;

// Layer pixel (5, 5) drawn at offset (10, 20) must land at (15, 25), and its transparent neighbour
// must show the board.
TEST(LayerPeek, ColourAndGreyLayersLandAtTheOffsetInsideAHalfBlackBorder) {
  CMangaLayer colour;
  ASSERT_TRUE(colour.Initialize(300, 300));
  colour.Image32().PixelSet(5, 5, Bpp32(0xffff0000u));
  CMangaLayer grey;
  grey.SetType(neet::layerType8);
  ASSERT_TRUE(grey.Initialize(300, 300));
  grey.Image8().PixelSet(5, 5, neet::TBpp8(255));
  CImage32 checker(neet::kPeekSide, neet::kPeekSide);
  checker.FillChecker(Bpp32(kWhite), Bpp32(kLight), 5);
  CImage32 surface(neet::kPeekSide, neet::kPeekSide);
  neet::DrawLayerPeek(&surface, &colour, 10, 20, PeekEffect());
  EXPECT_EQ(surface.PixelGet(15, 25).Value(), 0xffff0000u);
  EXPECT_EQ(surface.PixelGet(16, 25).Value(), checker.PixelGet(16, 25).Value());
  // With 5-pixel cells, (7, 7) and (2, 7) lie in neighbouring cells, so this proves the reference
  // alternates and is not one flat colour.
  EXPECT_NE(checker.PixelGet(7, 7).Value(), checker.PixelGet(2, 7).Value());
  // The border: the checkerboard at half black, each pixel once (corners too).
  for (auto [x, y] : {std::pair{0, 0}, {149, 0}, {0, 149}, {149, 149}, {70, 0}, {0, 70}, {149, 77}})
    EXPECT_NEAR(surface.PixelGet(x, y).r, checker.PixelGet(x, y).r * 127 / 255, 1) << x << "," << y;
  // Offset −4 moves pixel (5, 5) to (1, 1), the first pixel inside the border.
  neet::DrawLayerPeek(&surface, &grey, -4, -4, PeekEffect());
  EXPECT_EQ(surface.PixelGet(1, 1).Value(), 0xff000000u) << "grey coverage is drawn in black";
}

TEST(LayerPeek, OffTheLayerOnlyTheCheckerboardShows) {
  CMangaLayer layer;
  ASSERT_TRUE(layer.Initialize(200, 200));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) layer.Image32().PixelSet(x, y, Bpp32(0xff336699u));
  CImage32 plain(neet::kPeekSide, neet::kPeekSide);
  // A null layer draws the board and border alone, which makes it the reference for every effect
  // below.
  neet::DrawLayerPeek(&plain, nullptr, 0, 0, PeekEffect());
  PeekEffect blur;
  blur.kind = PeekEffect::kMotionBlur;
  blur.length = 40;
  PeekEffect noise;
  noise.kind = PeekEffect::kNoise;
  noise.strength = 300;
  for (const PeekEffect& effect : {PeekEffect(), blur, noise}) {
    CImage32 surface(neet::kPeekSide, neet::kPeekSide);
    // The 200-pixel layer ends up thousands of pixels outside the view, far beyond the blur's
    // length of 40, so any difference comes from an effect touching bare board.
    neet::DrawLayerPeek(&surface, &layer, 5000, -9000, effect);
    for (int y = 0; y < neet::kPeekSide; ++y)
      for (int x = 0; x < neet::kPeekSide; ++x)
        ASSERT_EQ(surface.PixelGet(x, y).Value(), plain.PixelGet(x, y).Value()) << x << "," << y;
  }
}

// An unheld move still records the pointer. The first drag adds (+10, −5) to a starting offset of
// (10, 10), giving (20, 5). The second is measured from (90, 90), so it adds (−10, +10) and gives
// (10, 15).
TEST(LayerPeek, PanFollowsTheHeldPointerOnly) {
  neet::PeekPan pan;
  pan.Move(false, 40, 40);
  EXPECT_TRUE(pan.Move(true, 50, 35));
  EXPECT_EQ(pan.offsetX, 20);
  EXPECT_EQ(pan.offsetY, 5);
  EXPECT_FALSE(pan.Move(false, 90, 90));
  EXPECT_TRUE(pan.Move(true, 80, 100));
  EXPECT_EQ(pan.offsetX, 10);
  EXPECT_EQ(pan.offsetY, 15);
}

}  // namespace
