#include "engine/draw/bicubic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace neet {
namespace {

TEST(Bicubic, FlatValuesAndWholePixelsComeBackExactly) {
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    EXPECT_EQ(CBicubicFloat::Get4(TBpp8(77), TBpp8(77), TBpp8(77), TBpp8(77), t).v, 77);
    const TBpp32 c{10, 20, 30, 40};
    EXPECT_EQ(CBicubicFloat::Get4(c, c, c, c, t), c);
  }
  // t = 0 gives p1 and t = 1 gives p2.
  EXPECT_EQ(CBicubicFloat::Get4(TBpp8(0), TBpp8(90), TBpp8(200), TBpp8(3), 0.0f).v, 90);
  EXPECT_EQ(CBicubicFloat::Get4(TBpp8(0), TBpp8(90), TBpp8(200), TBpp8(3), 1.0f).v, 200);
}

TEST(Bicubic, NeverOvershootsItsNeighbours) {
  // A hard edge: the cubic alone would ring below 0 and above 255.
  for (int f = 0; f <= 255; f += 15) {
    const float t = f / 255.0f;
    const int v = CBicubicFloat::Get4(TBpp8(0), TBpp8(0), TBpp8(255), TBpp8(255), t).v;
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 255);
    const int w = CBicubicFloat::Get4(TBpp8(10), TBpp8(200), TBpp8(60), TBpp8(250), t).v;
    EXPECT_GE(w, 60) << f;
    EXPECT_LE(w, 250) << f;
    const TBpp32 c = CBicubicFloat::Get4(TBpp32{0, 0, 0, 255}, TBpp32{0, 0, 0, 255}, TBpp32{255, 255, 255, 255},
                                         TBpp32{255, 255, 255, 255}, t);
    EXPECT_EQ(c.a, 255);
  }
}

TEST(Bicubic, BorderBlendsWithTransparentBlack) {
  // An opaque blue image: half a pixel outside its left edge the alpha falls
  // while the colour stays blue.
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(20, 20));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.PixelSet(x, y, TBpp32{200, 0, 0, 255});
  TBpp32 inside, edge;
  EXPECT_TRUE(PixelGetBC(&image, 5 << 16, 5 << 16, inside, false));
  EXPECT_EQ(inside, (TBpp32{200, 0, 0, 255}));
  EXPECT_TRUE(PixelGetBC(&image, -(1 << 15), 5 << 16, edge, false));
  EXPECT_LT(edge.a, 255);
  EXPECT_GT(edge.a, 0);
  EXPECT_EQ(edge.b, 200);
  EXPECT_EQ(edge.r, 0);
  // With wrap the left neighbour is the right edge: still all blue.
  EXPECT_TRUE(PixelGetBC(&image, -(1 << 15), 5 << 16, edge, true));
  EXPECT_EQ(edge, (TBpp32{200, 0, 0, 255}));
}

}  // namespace
}  // namespace neet
