#include "engine/draw/line_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/image/image32.h"
#include "engine/image/tiled_image.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_support::kBlack;

std::vector<int> InkedColumns(const CImage32& img, int y) {
  std::vector<int> xs;
  for (int x = 0; x < img.Width(); ++x)
    if (img.PixelGet(x, y).a != 0) xs.push_back(x);
  return xs;
}

TEST(DrawLine, RunFromTruncatedEndsStartsAtRoundedStart) {
  CImage32 img(10, 10);
  img.Fill(TBpp32{});
  EXPECT_TRUE(DrawLine(&img, 0.6, 4.0, 2.4, 4.0, kBlack, 255));
  EXPECT_EQ(InkedColumns(img, 4), (std::vector<int>{1, 2, 3}));

  // A degenerate line is y-major and draws one pixel.
  img.Fill(TBpp32{});
  EXPECT_TRUE(DrawLine(&img, 5.6, 2.2, 5.6, 2.2, kBlack, 255));
  EXPECT_EQ(InkedColumns(img, 2), (std::vector<int>{6}));
}

TEST(DrawLine, ClipsTheMajorAxisOnly) {
  struct Case {
    double x0, y0, x1, y1;
    bool result;
    int firstX, firstY;  // the first inked pixel in scan order, -1 for none
  };
  const Case cases[] = {
      {-50, 0, 50, 50, true, 0, 25},    // x-major, clipped to start at (0, 25)
      {-50, 0, 50, 100, true, 0, 50},   // y-major: pixels left of x = 0 dropped
      {-50, 0, -1, 50, false, -1, -1},  // both ends left of the image
      {0, -0.7, 60, 0.2, true, 14, 0},  // rows round to nearest: -0.6 is row -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    CImage32 img(64, 64);
    img.Fill(TBpp32{});
    EXPECT_EQ(DrawLine(&img, c.x0, c.y0, c.x1, c.y1, kBlack, 255), c.result);
    int fx = -1, fy = -1;
    for (int y = 0; y < 64 && fx < 0; ++y)
      for (int x = 0; x < 64; ++x)
        if (img.PixelGet(x, y).a) {
          fx = x;
          fy = y;
          break;
        }
    EXPECT_EQ(fx, c.firstX);
    EXPECT_EQ(fy, c.firstY);
  }
}

TEST(DrawLineAA, OpacityRampStaysWithTheCallersEnds) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 20));
  // Drawn right to left, reordered internally: 0 at x = 0 rising by one.
  EXPECT_TRUE(DrawLineAA(&img, 255, 5, 255, 0, 5, 0, TBpp8(255)));
  for (int x : {0, 1, 100, 254, 255}) EXPECT_EQ(img.PixelGet(x, 5).v, x) << x;
  // Over 100 pixels the truncated step ends the ramp at 254.
  img.Clear();
  EXPECT_TRUE(DrawLineAA(&img, 0, 8, 0, 100, 8, 255, TBpp8(255)));
  EXPECT_EQ(img.PixelGet(100, 8).v, 254);
}

TEST(DrawLineAA, SlopeSpreadsInkOverTwoRows) {
  CImage32 img(40, 40);
  img.Fill(TBpp32{});
  // The fractional start row is dropped: a horizontal line stays on row 10.
  EXPECT_TRUE(DrawLineAA(&img, 2, 10.7, 200, 30, 10.7, 200, kBlack));
  EXPECT_EQ(img.PixelGet(15, 10).a, 200);
  EXPECT_EQ(img.PixelGet(15, 11).a, 0);
  // Half-way along a one-row rise the ink is shared by two rows.
  img.Fill(TBpp32{});
  EXPECT_TRUE(DrawLineAA(&img, 0, 10, 255, 32, 11, 255, kBlack));
  const int upper = img.PixelGet(16, 10).a, lower = img.PixelGet(16, 11).a;
  EXPECT_NEAR(upper, 128, 2);
  EXPECT_NEAR(upper + lower, 255, 2);
}

TEST(DrawLine, OneBitTilesThresholdAndZeroColour) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(300, 300));
  EXPECT_TRUE(DrawLine(&img, 0, 5, 50, 5, TBpp1(1), 127));
  EXPECT_TRUE(img.AllocatedRect().IsNull());
  EXPECT_TRUE(DrawLine(&img, 0, 5, 50, 5, TBpp1(1), 128));
  EXPECT_EQ(img.PixelGet(20, 5).v, 1);
  // Clearing with bit 0 writes into existing tiles only.
  EXPECT_TRUE(DrawLine(&img, 0, 5, 299, 5, TBpp1(0), 255));
  EXPECT_EQ(img.PixelGet(20, 5).v, 0);
  EXPECT_EQ(img.AllocatedRect().w, 128);
}

}  // namespace
}  // namespace neet
