/*
 * Checks gradient drawing by reading chosen pixels and comparing them with positions worked out by
 * hand. Drawing from 0 to 255 on an 8-bit layer makes the pixel value show the position itself,
 * which serves the tests of shape, wrap and very long gradients. Colour and 1-bit layers then
 * cover mixing, fading, locked alpha, the offset mask and the dither. Points that give no usable
 * gradient must be refused without touching the layer.
 */
#include "engine/draw/gradient.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

// One row of an 8-bit layer drawn from black (0) to full ink (255) between
// the two points, so each pixel holds its position t.
CImageTile8 GreyRow(int width, int x0, int x1, TGradationType type, TGradationWrap wrap) {
  CImageTile8 img;
  img.Resize(width, 1);
  // EXPECT instead of ASSERT, because ASSERT returns without a value and can't be used in a
  // function that returns an image.
  EXPECT_TRUE(DrawGrad(img, nullptr, nullptr, x0, 0, TBpp8(0), 0, x1, 0, TBpp8(255), 0, 0, 0, type, wrap,
                       gradationForeBack, false, nullptr));
  return img;
}

TEST(Gradient, PositionsByShapeAndWrap) {
  // The points at 10 and 266 are 256 pixels apart, so t moves by one per pixel: x = 110 gives 100.
  // Repeat takes the offset modulo 256, so x = 270 gives 260 - 256 = 4 and x = 9 gives 255. Mirror
  // turns back past the end, so offset 256 gives 255 and 257 gives 254; before the start, offset
  // -2 gives 2.
  struct Case {
    const char* name;
    TGradationType type;
    TGradationWrap wrap;
    int x, t;
  } cases[] = {
      {"linear clamp before the start", gradationLinear, gradationClamp, 3, 0},
      {"linear clamp at the start", gradationLinear, gradationClamp, 10, 0},
      {"linear clamp inside", gradationLinear, gradationClamp, 110, 100},
      {"linear clamp midpoint", gradationLinear, gradationClamp, 138, 128},
      {"linear clamp at the end", gradationLinear, gradationClamp, 266, 255},
      {"linear clamp beyond", gradationLinear, gradationClamp, 290, 255},
      {"linear repeat at the end", gradationLinear, gradationRepeat, 266, 0},
      {"linear repeat beyond", gradationLinear, gradationRepeat, 270, 4},
      {"linear repeat before the start", gradationLinear, gradationRepeat, 9, 255},
      {"linear mirror at the end", gradationLinear, gradationMirror, 266, 255},
      {"linear mirror beyond", gradationLinear, gradationMirror, 267, 254},
      {"linear mirror before the start", gradationLinear, gradationMirror, 8, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GreyRow(300, 10, 266, c.type, c.wrap).PixelGet(c.x, 0).v, c.t) << c.name;
}

TEST(Gradient, CircleFollowsTheSquaredDistance) {
  // With clamp the position follows the square of the distance: halfway gives a quarter of 255, so
  // 63, and gradationCircle2 is its complement, 192. Repeat and mirror follow the plain distance:
  // x = 50 gives 127, and x = 120 gives 306, which repeats as 306 - 256 = 50 and mirrors as 511 -
  // 306 = 205.
  struct Case {
    TGradationType type;
    TGradationWrap wrap;
    int x, t;
  } cases[] = {
      {gradationCircle, gradationClamp, 0, 0},      {gradationCircle, gradationClamp, 50, 63},
      {gradationCircle, gradationClamp, 100, 255},  {gradationCircle, gradationClamp, 150, 255},
      {gradationCircle2, gradationClamp, 50, 192},  {gradationCircle2, gradationClamp, 100, 0},
      {gradationCircle, gradationRepeat, 50, 127},  {gradationCircle, gradationRepeat, 120, 50},
      {gradationCircle, gradationMirror, 120, 205},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GreyRow(200, 0, 100, c.type, c.wrap).PixelGet(c.x, 0).v, c.t)
        << "type " << c.type << " wrap " << c.wrap << " x " << c.x;
}

TEST(Gradient, LongGradientsKeepTheirEndsAndMiddle) {
  // Lengths far past what 32-bit products hold: start (100, 100), end
  // (8100, 6100); only a few pixels are drawn.
  CImageTile8 img;
  // The offsets 8000 and 6000 have squares that add up to 100,000,000; times 255 this is over 25
  // billion, while a signed 32-bit value ends near 2.1 billion. At the middle point the linear
  // position is a half, 128, and the circle's is a quarter, 63.
  img.Resize(8200, 6200);
  struct Probe {
    TGradationType type;
    int x, y, t;
  } probes[] = {
      {gradationLinear, 100, 100, 0},   {gradationLinear, 4100, 3100, 128}, {gradationLinear, 8100, 6100, 255},
      {gradationCircle, 4100, 3100, 63}, {gradationCircle, 8100, 6100, 255}, {gradationCircle, 100, 100, 0},
  };
  for (const Probe& p : probes) {
    // Limiting each call to one pixel avoids drawing the whole layer six times. The probes share
    // that layer, so at (4100,3100) the circle's 63 must replace the 128 left by the linear probe.
    const NRECT one(p.x, p.y, 1, 1);
    ASSERT_TRUE(DrawGrad(img, nullptr, &one, 100, 100, TBpp8(0), 0, 8100, 6100, TBpp8(255), 0, 0, 0, p.type,
                         gradationClamp, gradationForeBack, false, nullptr));
    EXPECT_EQ(img.PixelGet(p.x, p.y).v, p.t) << "type " << p.type << " at " << p.x;
  }
}

TEST(Gradient, ColourLayerRunsBetweenTheColoursAndForeColourFades) {
  CImageTile32 img;
  img.Resize(300, 2);
  const TBpp32 black = Bpp32(0xff000000), white = Bpp32(0xffffffff);
  // Each gradient is limited to its own row, so both modes can be checked on one layer without
  // drawing over each other.
  const NRECT row0(0, 0, 300, 1), row1(0, 1, 300, 1);
  ASSERT_TRUE(DrawGrad(img, nullptr, &row0, 0, 0, black, 0, 256, 0, white, 0, 0, 0, gradationLinear, gradationClamp,
                       gradationForeBack, false, nullptr));
  ASSERT_TRUE(DrawGrad(img, nullptr, &row1, 0, 0, black, 0, 256, 0, white, 0, 0, 0, gradationLinear, gradationClamp,
                       gradationFore, false, nullptr));
  EXPECT_EQ(img.PixelGet(0, 0), black);
  // Position 100 on the way from black to white puts 100, or 0x64, in each colour channel while
  // alpha stays full.
  EXPECT_EQ(img.PixelGet(100, 0), Bpp32(0xff646464));
  EXPECT_EQ(img.PixelGet(280, 0), white);
  EXPECT_EQ(img.PixelGet(0, 1), black);
  // At t = 128 the remaining strength is 127, so this is 128 * 255 >> 8 = 127. The multiplication
  // comes before the shift.
  EXPECT_EQ(img.PixelGet(128, 1).a, (255 * 127 / 255 + 1) * 255 >> 8);
  EXPECT_EQ(img.PixelGet(280, 1).Value(), 0u);  // t = 255: nothing drawn
}

TEST(Gradient, MaskAndLockedAlphaLimitTheDrawing) {
  const TBpp32 red = Bpp32(0xffff0000), blue = Bpp32(0xff0000ff);
  // protectAlpha on a layer without tiles draws nothing.
  CImageTile32 empty;
  empty.Resize(200, 200);
  EXPECT_TRUE(DrawGrad(empty, nullptr, nullptr, 0, 0, red, 0, 100, 0, blue, 0, 0, 0, gradationLinear,
                       gradationClamp, gradationForeBack, true, nullptr));
  EXPECT_TRUE(empty.AllocatedRect().IsNull());
  // protectAlpha keeps alpha-0 pixels transparent and recolours the others.
  CImageTile32 layer;
  layer.Resize(200, 200);
  layer.PixelSet(5, 5, Bpp32(0xff00ff00));
  // Transparent but with green in its colour bytes, so the lock has to go by alpha and not by
  // whether the word is zero.
  layer.PixelSet(6, 5, Bpp32(0x0000ff00));
  ASSERT_TRUE(DrawGrad(layer, nullptr, nullptr, 0, 0, red, 0, 100, 0, blue, 0, 0, 0, gradationLinear,
                       gradationClamp, gradationForeBack, true, nullptr));
  EXPECT_EQ(layer.PixelGet(6, 5).a, 0);
  EXPECT_EQ(layer.PixelGet(5, 5).a, 255);
  // Pixel 5 lies a twentieth of the way from red to blue, so red must still dominate.
  EXPECT_GT(layer.PixelGet(5, 5).r, 200);
  // A mask pixel of 0 leaves the pixel alone; the mask is read at the offset.
  CImageTile8 mask;
  mask.Resize(200, 200);
  mask.PixelSet(13, 12, 255);
  CImageTile8 grey;
  grey.Resize(100, 100);
  // Both ends are 200, so the outcome depends on the mask alone. With the offset of 10, layer
  // pixel (3,2) reads the mask at (13,12), the one pixel set. Layer pixel (13,12) reads (23,22)
  // and must stay 0; it would be drawn if the offset were ignored.
  ASSERT_TRUE(DrawGrad(grey, &mask, nullptr, 0, 0, TBpp8(200), 0, 50, 0, TBpp8(200), 0, 10, 10, gradationLinear,
                       gradationClamp, gradationForeBack, false, nullptr));
  EXPECT_EQ(grey.PixelGet(3, 2).v, 200);
  EXPECT_EQ(grey.PixelGet(4, 2).v, 0);
  EXPECT_EQ(grey.PixelGet(13, 12).v, 0);
}

TEST(Gradient, MonochromeDotsFollowTheLevelWhereTheMaskIsHalfOn) {
  CDither dither;
  dither.SetType(ditherThreshold);
  CImageTile1 img;
  img.Resize(300, 1);
  CImageTile8 mask;
  mask.Resize(300, 1);
  ASSERT_TRUE(mask.Fill(TBpp8(200)));
  // The level at x = 200 is 200, enough for a dot, so a missing dot there can come only from the
  // mask. Elsewhere the mask holds 200, which counts as on.
  mask.PixelSet(200, 0, 127);
  ASSERT_TRUE(DrawGrad1(img, &mask, nullptr, 0, 0, 0, 256, 0, 255, 0, 0, gradationLinear, gradationClamp,
                        gradationForeBack, &dither, nullptr));
  EXPECT_EQ(img.PixelGet(100, 0).v, 0);
  EXPECT_EQ(img.PixelGet(150, 0).v, 1);
  EXPECT_EQ(img.PixelGet(200, 0).v, 0);  // mask below 128
  // A 1-bit layer can't hold levels in between, so the call is refused when no dither is given.
  EXPECT_FALSE(DrawGrad1(img, &mask, nullptr, 0, 0, 0, 256, 0, 255, 0, 0, gradationLinear, gradationClamp,
                         gradationForeBack, nullptr, nullptr));
}

TEST(Gradient, DegeneratePointsDrawNothing) {
  CImageTile8 img;
  img.Resize(10, 10);
  // Coinciding points have no length or direction, so no position along them is defined.
  EXPECT_FALSE(DrawGrad(img, nullptr, nullptr, 4, 4, TBpp8(255), 0, 4, 4, TBpp8(255), 0, 0, 0, gradationLinear,
                        gradationClamp, gradationForeBack, false, nullptr));
  // So far out that the products would leave 64 bits.
  EXPECT_FALSE(DrawGrad(img, nullptr, nullptr, -2000000000, 0, TBpp8(255), 0, 2000000000, 0, TBpp8(255), 0, 0, 0,
                        gradationLinear, gradationClamp, gradationForeBack, false, nullptr));
  // Both refused calls used 255 at each end, so any pixel they had drawn would have left a tile
  // behind.
  EXPECT_TRUE(img.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace neet
