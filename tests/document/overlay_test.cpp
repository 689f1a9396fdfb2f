// Overlay pictures over the canvas.
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"

namespace neet {
namespace {

TEST(Overlay, LevelsAreSizedFromThePictureSize) {
  CImage32 picture(300, 200);
  picture.Fill(Bpp32(0xff102030u));
  COverlayImage overlay;
  overlay.SetOfs(7, 9);
  ASSERT_TRUE(overlay.Set(&picture));
  // Each side is the picture's side divided by 2^k, cut to a whole number and raised to an even
  // one: 300 / 8 = 37 gives 38, 300 / 16 = 18 stays 18. Halving the previous level instead would
  // turn 38 into 19 and then 20.
  const int expected[7][2] = {{150, 100}, {76, 50}, {38, 26}, {18, 12}, {10, 6}, {4, 4}, {2, 2}};
  for (int k = 1; k <= 7; ++k) {
    ASSERT_NE(overlay.Level(k), nullptr);
    EXPECT_EQ(overlay.Level(k)->Width(), expected[k - 1][0]) << k;
    EXPECT_EQ(overlay.Level(k)->Height(), expected[k - 1][1]) << k;
  }
  EXPECT_EQ(overlay.Level(3)->PixelGet(5, 5).Value(), 0xff102030u);
  EXPECT_EQ(overlay.X(), 7);  // Set keeps the position

  CImage32 dot(1, 1);
  COverlayImage tiny;
  tiny.Set(&dot);
  // Halving a single pixel would give 0, so the levels stay 1 wide.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(tiny.Level(k)->Width(), 1);

  COverlayImage copy;
  copy.Copy(&overlay);
  EXPECT_EQ(copy.X(), 7);
  EXPECT_EQ(copy.Y(), 9);
  EXPECT_EQ(copy.Level(1)->PixelGet(0, 0).Value(), 0xff102030u);
}

TEST(Overlay, ListHoldsEightAndClears) {
  CMangaEngine doc(nullptr, nullptr);
  CMangaEngineOverlay& list = doc.Overlay();
  CImage32 picture(3, 3);
  // Odd turns add an empty overlay and even turns one with a picture; both forms share the limit
  // of eight and return null beyond it.
  for (int i = 0; i < 8; ++i) ASSERT_NE(i % 2 ? list.AddOverlay() : list.AddOverlay(&picture), nullptr);
  EXPECT_EQ(list.AddOverlay(), nullptr);
  EXPECT_EQ(list.AddOverlay(&picture), nullptr);
  EXPECT_EQ(list.OverlayNum(), 8);
  EXPECT_EQ(list.Overlay(8), nullptr);
  EXPECT_EQ(list.Overlay(-1), nullptr);
  EXPECT_EQ(list.ClearOverlay(), 8);
  EXPECT_EQ(list.OverlayNum(), 0);
  EXPECT_EQ(list.Overlay(0), nullptr);
}

}  // namespace
}  // namespace neet
