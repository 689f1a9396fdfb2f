/*
 * Checks, pixel by pixel, what ImageDisplayWidget shows after images are copied to it and feedback
 * points are plotted on it. Each test fills an image with a computed pattern, displays it on a
 * small widget, and reads the widget back with a grab, with GetDCImage or with Read. The expected
 * pixels are worked out again from the same pattern, so no picture files are needed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <climits>
#include <functional>

#include "engine/image/image_view.h"
#include "platform/qt/image_display_widget.h"

namespace {

using neet::CImageViewWin32;
using platform::ImageDisplayWidget;

// One row of sizes fits none of the others: the 12 by 7 pattern loses its two right columns on
// this widget and leaves the two bottom rows uncovered, so one copy tests both clipping and
// background.
constexpr int kWidgetW = 10, kWidgetH = 9;
constexpr uint32_t kBackground = 0x102030;

// Distinct colours and every kind of alpha, transparent included.
uint32_t PatternPixel(int x, int y) {
  // Red gives x and green gives y, so a misplaced pixel cannot pass for another. Pixel (1, 2) is
  // 0x3B143C03: alpha 37 + 22 = 59, red 20, green 60, blue 3. The largest x and y used are 11 and
  // 8, giving 220 and 240, so neither colour byte overflows into the next.
  return uint32_t((x * 37 + y * 11) & 0xFF) << 24 | uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | uint32_t(x + y);
}

void Fill(CImageViewWin32& image, const std::function<uint32_t(int, int)>& colour) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.PixelSet(x, y, neet::Bpp32(colour(x, y)));
}

// The widget's pixels as 0xRRGGBB.
QImage Shown(ImageDisplayWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(ImageDisplay, ShownPixelsArriveUnchangedAndClipped) {
  CImageViewWin32 pattern(12, 7);
  Fill(pattern, PatternPixel);
  CImageViewWin32 background(kWidgetW, kWidgetH);
  Fill(background, [](int, int) { return kBackground; });  // alpha 0 shows as well

  struct Case {
    const char* name;
    std::function<void(ImageDisplayWidget*)> display;
    platform::CopyArea area;  // what that call copies, before clipping
  };
  const Case cases[] = {
      {"whole", [&](ImageDisplayWidget* w) { pattern.Display(w); }, {0, 0, 0, 0, 12, 7}},
      {"at 3,4", [&](ImageDisplayWidget* w) { pattern.Display(w, 3, 4); }, {3, 4, 0, 0, 12, 7}},
      {"at -2,-3", [&](ImageDisplayWidget* w) { pattern.Display(w, -2, -3); }, {-2, -3, 0, 0, 12, 7}},
      {"part", [&](ImageDisplayWidget* w) { pattern.Display(w, 1, 2, 3, 1, 4, 5); }, {1, 2, 3, 1, 4, 5}},
      {"rect", [&](ImageDisplayWidget* w) { pattern.Display(w, neet::NRECT(2, 2, 5, 3)); }, {2, 2, 2, 2, 5, 3}},
      {"source corner outside",
       [&](ImageDisplayWidget* w) { pattern.Display(w, 0, 0, -2, -1, 5, 5); }, {0, 0, -2, -1, 5, 5}},
      {"far away", [&](ImageDisplayWidget* w) { pattern.Display(w, INT_MIN, 0); }, {INT_MIN, 0, 0, 0, 12, 7}},
  };
  for (const Case& c : cases) {
    ImageDisplayWidget widget;
    widget.resize(kWidgetW, kWidgetH);
    // Gives the pixels that the copy under test leaves alone a known colour to be compared with.
    background.Display(&widget);
    c.display(&widget);
    QImage shown = Shown(widget);
    ASSERT_EQ(shown.size(), QSize(kWidgetW, kWidgetH)) << c.name;
    const platform::CopyArea& a = c.area;
    for (int py = 0; py < kWidgetH; ++py) {
      for (int px = 0; px < kWidgetW; ++px) {
        // Maps a widget pixel back to its source pixel: in "part", pixel (2, 3) comes from (2 - 1
        // + 3, 3 - 2 + 1) = (4, 2). The sums are 64-bit because subtracting INT_MIN would overflow
        // an int.
        int64_t sx = int64_t(px) - a.x + a.sx, sy = int64_t(py) - a.y + a.sy;
        // A pixel must lie both in the target area and in the source image. With the source corner
        // at (-2, -1), the first two columns and the top row keep the background.
        bool copied = px - int64_t(a.x) >= 0 && px - int64_t(a.x) < a.w && py - int64_t(a.y) >= 0 &&
                      py - int64_t(a.y) < a.h && sx >= 0 && sx < 12 && sy >= 0 && sy < 7;
        uint32_t expected = copied ? PatternPixel(int(sx), int(sy)) & 0xFFFFFF : kBackground;
        ASSERT_EQ(shown.pixel(px, py) & 0xFFFFFF, expected) << c.name << " at " << px << "," << py;
      }
    }
  }
}

TEST(ImageDisplay, GetDCImageReadsWhatTheWidgetShows) {
  ImageDisplayWidget widget;
  widget.resize(kWidgetW, kWidgetH);
  CImageViewWin32 pattern(kWidgetW, kWidgetH);
  Fill(pattern, PatternPixel);
  pattern.Display(&widget);

  neet::CImage32 taken;
  // Asks for 12 by 10 from a 10 by 9 widget; the surplus must come back opaque black, and the
  // pixels inside opaque whatever alpha the pattern had.
  ASSERT_TRUE(neet::GetDCImage(&taken, widget, kWidgetW + 2, kWidgetH + 1));
  for (int y = 0; y < taken.Height(); ++y) {
    for (int x = 0; x < taken.Width(); ++x) {
      uint32_t expected = x < kWidgetW && y < kWidgetH ? (PatternPixel(x, y) | 0xFF000000u) : 0xFF000000u;
      ASSERT_EQ(taken.PixelGet(x, y).Value(), expected) << x << "," << y;
    }
  }
}

}  // namespace

namespace {

// Feedback pixels change exactly the plotted pixels of what the widget shows,
// are read back by Read, and the next Show of that area covers them.
TEST(ImageDisplay, PlottedPixelsShowUntilCoveredAgain) {
  CImageViewWin32 picture(kWidgetW, kWidgetH);
  Fill(picture, PatternPixel);
  ImageDisplayWidget widget;
  widget.resize(kWidgetW, kWidgetH);
  picture.Display(&widget);
  const QImage before = Shown(widget);
  std::vector<uint8_t> readBefore(size_t(kWidgetW) * kWidgetH * 4);
  widget.Read(readBefore.data(), kWidgetW, kWidgetH);

  // Two points inside, one outside on each side.
  const int32_t xy[] = {1, 2, 7, 5, -1, 3, kWidgetW, 0, 4, kWidgetH};
  // The count is of points, not of numbers: five pairs in ten values. The points (-1, 3), (10, 0)
  // and (4, 9) must change nothing.
  widget.Plot(xy, 5, 0x000000);
  const int32_t white[] = {2, 2};
  widget.Plot(white, 1, 0xFFFFFF);
  const QImage plotted = Shown(widget);
  for (int y = 0; y < kWidgetH; ++y)
    for (int x = 0; x < kWidgetW; ++x) {
      QRgb want = before.pixel(x, y);
      if ((x == 1 && y == 2) || (x == 7 && y == 5)) want = qRgb(0, 0, 0);
      if (x == 2 && y == 2) want = qRgb(255, 255, 255);
      EXPECT_EQ(plotted.pixel(x, y), want) << x << "," << y;
    }

  picture.Display(&widget, neet::NRECT(0, 0, kWidgetW, kWidgetH));
  std::vector<uint8_t> readAfter(readBefore.size());
  widget.Read(readAfter.data(), kWidgetW, kWidgetH);
  EXPECT_EQ(readAfter, readBefore);
  EXPECT_EQ(Shown(widget), before);
}

}  // namespace
