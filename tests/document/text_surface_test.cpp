/*
 * Checks the pixel stores that text is drawn into: CImageWin sections of 1, 8 and 24 bits, and
 * CTextSurface32 over a 32-bit image. Masks of coverage from 0 to 255 are blended in through
 * DrawCoverage, then read back from the raw section bytes, through Paste, or straight from the
 * image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/document/text/image_win.h"
#include "engine/document/text/text_surface.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace neet {
namespace {

const uint8_t kFull[4] = {255, 255, 255, 255};

TEST(ImageWin, SectionsArePaddedZeroedAndRefuseBadSizes) {
  struct Case {
    int depth, width, height;
    bool ok;
    size_t lineBytes;
  };
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and become 12,
  // and 33 single bits take 5 and become 8. Empty, negative and 32761-pixel sides are refused.
  const Case cases[] = {
      {24, 3, 2, true, 12}, {8, 5, 3, true, 8},     {1, 33, 2, true, 8},   {1, 1, 1, true, 4},
      {8, 0, 5, false, 0},  {24, 4, -1, false, 0},  {1, 32761, 1, false, 0}, {8, 1, 32761, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bits " << c.width << " x " << c.height);
    CImageWin win;
    const bool ok = c.depth == 24 ? win.Create24(c.width, c.height)
                    : c.depth == 8 ? win.Create8(c.width, c.height)
                                   : win.Create1(c.width, c.height);
    ASSERT_EQ(ok, c.ok);
    if (!ok) {
      EXPECT_EQ(win.hDC(), nullptr);
      EXPECT_EQ(win.hBitmap(), nullptr);
      continue;
    }
    EXPECT_EQ(win.LineBytes(), c.lineBytes);
    EXPECT_NE(win.hDC(), nullptr);
    const uint8_t* bits = win.hBitmap();
    // Runs over the padding as well as the pixels.
    for (size_t i = 0; i < c.lineBytes * size_t(c.height); ++i) ASSERT_EQ(bits[i], 0u);
  }
}

TEST(ImageWin, MonochromeRowsAreBottomUpHighBitFirstAndPasteTurnsThemBack) {
  CImageWin win;
  ASSERT_TRUE(win.Create1(20, 3));
  ASSERT_TRUE(win.hDC()->Monochrome());
  // White ink at (0, 0), (9, 0) and (19, 2); black ink writes entry 0.
  win.hDC()->DrawCoverage(0, 0, 1, 1, kFull, 1, Bpp32(0xFFFFFFFFu));
  win.hDC()->DrawCoverage(9, 0, 1, 1, kFull, 1, Bpp32(0xFFFFFFFFu));
  win.hDC()->DrawCoverage(19, 2, 1, 1, kFull, 1, Bpp32(0xFFFFFFFFu));
  win.hDC()->DrawCoverage(9, 0, 1, 1, kFull, 1, Bpp32(0xFF000000u));
  // Pixel x sits in byte x / 8 under the mask 0x80 >> (x % 8). For x = 19 that is byte 2 and 0x10,
  // and image row 2 comes first in memory.
  const uint8_t* bits = win.hBitmap();
  EXPECT_EQ(bits[2 * win.LineBytes()], 0x80);      // image row 0 is the last row in memory
  EXPECT_EQ(bits[2 * win.LineBytes() + 1], 0x00);  // pixel 9 cleared again
  EXPECT_EQ(bits[2], 0x10);                         // pixel 19 of image row 2

  // Starts at the wrong size on purpose: Paste must resize it to 20 × 3.
  CImage1 image(1, 1);
  win.Paste(&image);
  ASSERT_EQ(image.Width(), 20);
  ASSERT_EQ(image.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(image.PixelGet(x, y).v, (x == 0 && y == 0) || (x == 19 && y == 2) ? 1 : 0) << x << "," << y;
}

TEST(ImageWin, PasteOnlyFromItsOwnDepth) {
  CImageWin win;
  ASSERT_TRUE(win.Create8(4, 4));
  CImage1 one(2, 2);
  // Set pixels and a different size show that a refused Paste changes neither.
  one.Fill(TBpp1(1));
  win.Paste(&one);
  EXPECT_EQ(one.Width(), 2);
  EXPECT_EQ(one.PixelGet(1, 1).v, 1);
  CImage32 colour(4, 4);
  colour.Fill(Bpp32(0x12345678u));
  win.Paste(&colour);
  EXPECT_EQ(colour.PixelGet(3, 3).Value(), 0x12345678u);

  ASSERT_TRUE(win.Create1(4, 4));
  CImage8 grey(4, 4);
  grey.Fill(TBpp8(7));
  win.Paste(&grey);
  EXPECT_EQ(grey.PixelGet(0, 0), 7);
}

TEST(ImageWin, GreyAndColourSectionsBlendCoverage) {
  const uint8_t half = 128;
  CImageWin grey;
  ASSERT_TRUE(grey.Create8(3, 2));
  // Two routes to the same grey: white at half coverage over black, and 0x80 at full coverage,
  // both end at 128.
  grey.hDC()->DrawCoverage(1, 1, 1, 1, &half, 1, Bpp32(0xFFFFFFFFu));
  grey.hDC()->DrawCoverage(2, 0, 1, 1, kFull, 1, Bpp32(0xFF808080u));
  CImage8 g(3, 2);
  // The 9s must be overwritten, so the 0 expected at (0, 0) really comes from the section.
  g.Fill(TBpp8(9));
  grey.Paste(&g);
  EXPECT_EQ(g.PixelGet(1, 1), 128);
  EXPECT_EQ(g.PixelGet(2, 0), 128);
  EXPECT_EQ(g.PixelGet(0, 0), 0);

  CImageWin colour;
  ASSERT_TRUE(colour.Create24(2, 2));
  colour.hDC()->DrawCoverage(1, 0, 1, 1, kFull, 1, Bpp32(0xFF102030u));
  CImage32 c(2, 2);
  colour.Paste(&c);
  // The 24-bit section carries no alpha, so pasted pixels come out opaque, untouched black ones
  // included.
  EXPECT_EQ(c.PixelGet(1, 0).Value(), 0xFF102030u);
  EXPECT_EQ(c.PixelGet(0, 1).Value(), 0xFF000000u);
}

TEST(TextSurface32, BlendsInsideOnlyAndKeepsAlpha) {
  CImage32 image(4, 4);
  image.Fill(Bpp32(0x80000000u));
  CTextSurface32 surface(&image);
  // A 3 × 3 mask hanging over the top-left corner; the middle value is half.
  const std::vector<uint8_t> mask = {255, 255, 255, 255, 128, 255, 255, 255, 255};
  // Shifted by (-1, -1), image pixel (0, 0) takes the mask's centre, 128, and (1, 1) its last
  // corner, 255; (2, 2) is beyond the mask. White at 128 over black gives 0x80 per channel, while
  // the image's own alpha of 0x80 stays.
  surface.DrawCoverage(-1, -1, 3, 3, mask.data(), 3, Bpp32(0xFFFFFFFFu));
  EXPECT_EQ(image.PixelGet(0, 0).Value(), 0x80808080u);
  EXPECT_EQ(image.PixelGet(1, 1).Value(), 0x80FFFFFFu);
  EXPECT_EQ(image.PixelGet(2, 2).Value(), 0x80000000u);
  // Wholly outside or absurdly far: nothing, and no overflow.
  surface.DrawCoverage(2147483600, 0, 3, 3, mask.data(), 3, Bpp32(0xFFFFFFFFu));
  surface.DrawCoverage(-2147483600, -5, 3, 3, mask.data(), 3, Bpp32(0xFFFFFFFFu));
  EXPECT_EQ(image.PixelGet(3, 3).Value(), 0x80000000u);
}

}  // namespace
}  // namespace neet
