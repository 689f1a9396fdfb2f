/*
 * Checks two small pictures made from a view: the reduced page that GetViewCache writes into the
 * caller's image, and the layer picture that DisplayLayerPreview draws over a copy of the view's
 * own picture. The tests set up a ViewFixture, call the function and compare single pixels whose
 * place follows from the scale, the mirror or the centring.
 */
#include "engine/view/view_preview.h"

#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "tests/view/view_fixture.h"

namespace neet {
namespace {

TEST(GetViewCache, LargestPowerOfTwoThatFitsTheBox) {
  struct Case {
    int docW, docH, bw, bh;
    double scale;
    int w, h;  // 0: target left alone
  };
  // For 1000 wide in 300, 500 is too much and 250 fits, so the scale is 0.25. A small page is not
  // enlarged past 1. For 3 in 1, 1.5 is too much and 0.75 fits but holds no whole pixel.
  const Case cases[] = {
      {1000, 800, 300, 300, 0.25, 250, 200},
      {100, 80, 300, 300, 1.0, 100, 80},
      {3, 3, 1, 1, 0.25, 0, 0},
      {100, 80, -5, 300, 1.0, 0, 0},   // a collapsed navigator
      {100, 80, 300, 0, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    ViewFixture<> f(c.docW, c.docH, 50, 50);
    CImage32 target(7, 7);
    target.Fill(Bpp32(0xff00ff00));
    // The scale is written even when the target is left alone, so -1 must not survive any case.
    double scale = -1;
    GetViewCache(&f.view, &target, c.bw, c.bh, &scale);
    EXPECT_EQ(scale, c.scale) << c.docW << " in " << c.bw;
    if (c.w == 0) {
      EXPECT_EQ(target.Width(), 7);
      EXPECT_EQ(target.PixelGet(3, 3).Value(), 0xff00ff00u);
      continue;
    }
    EXPECT_EQ(target.Width(), c.w);
    EXPECT_EQ(target.Height(), c.h);
    EXPECT_EQ(target.PixelGet(c.w / 2, c.h / 2).Value(), 0xffffffffu);  // the empty page on white
  }
}

TEST(GetViewCache, FollowsTheViewMirror) {
  ViewFixture<> f(100, 80, 50, 50);
  f.document->LayerAt(0)->Image32().PixelSet(3, 5, Bpp32(0xffff0000));
  f.view.info->mirrorX = -1;
  CImage32 target;
  double scale = 0;
  GetViewCache(&f.view, &target, 200, 200, &scale);
  ASSERT_EQ(target.Width(), 100);
  // The page fits at scale 1, so column 3 lands on 100 - 1 - 3 = 96.
  EXPECT_EQ(target.PixelGet(96, 5).Value(), 0xffff0000u);
  EXPECT_EQ(target.PixelGet(3, 5).Value(), 0xffffffffu);
}

TEST(DisplayLayerPreview, FirstFittingLevelCentredAndFramed) {
  ViewFixture<> f(400, 300, 160, 120);
  CMangaLayer* layer = f.document->LayerAt(0);
  for (int y = 0; y < 300; ++y) layer->Image32().DrawXLine(0, 399, y, Bpp32(0xff0000ff), 255);
  // The lines went into the full-size image only; the preview draws a reduced level, which has to
  // be brought up to date first.
  layer->Mip32().Update(0, 0, 400, 300, CMangaLayer::kMipLevels);
  // This fills viewImage, the backdrop compared below. The areas it showed are then dropped, so
  // the one counted is the preview's.
  f.view.UpdateView(&f.display);
  f.display.areas.clear();

  DisplayLayerPreview(&f.display, &f.view, 0);
  ASSERT_EQ(f.display.areas.size(), 1u);
  // Level 2 (100 × 75) is the first below 160 × 120, centred at (30, 23).
  const CImageViewWin32& cache = *f.view.viewCache;
  EXPECT_EQ(cache.PixelGet(60, 60).Value(), 0xff0000ffu);
  EXPECT_EQ(cache.PixelGet(29, 60).Value(), f.At(29, 60));      // outside: the backdrop
  EXPECT_NE(cache.PixelGet(30, 60).Value(), 0xff0000ffu);       // the dark frame
  EXPECT_GT(cache.PixelGet(31, 60).r, cache.PixelGet(60, 60).r);  // red inset frames of the active layer
  EXPECT_EQ(cache.PixelGet(33, 60).Value(), 0xff0000ffu);
  EXPECT_NE(cache.PixelGet(129, 60).Value(), 0xff0000ffu);
  EXPECT_EQ(cache.PixelGet(130, 60).Value(), f.At(130, 60));

  // A layer index that does not exist shows nothing and leaves the backdrop.
  f.display.areas.clear();
  DisplayLayerPreview(&f.display, &f.view, 7);
  EXPECT_TRUE(f.display.areas.empty());
  EXPECT_TRUE(f.view.viewCache->IsSame(*f.view.viewImage));
}

}  // namespace
}  // namespace neet
