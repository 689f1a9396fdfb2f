/*
 * Covers the surface that an image view draws from and the way it is handed to a display. A fake
 * display stands in for the screen: it records each source and area it is asked to show, and
 * answers reads with a computable pattern. The tests can thus compare the exact requests and
 * pixels without a window.
 */
#include "engine/image/image_view.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace neet {
namespace {

// Records what it is asked to show and answers reads with a fixed pattern.
class FakeDisplay : public platform::ImageDisplay {
 public:
  void Show(const platform::PixelSource& source, const platform::CopyArea& area) override {
    // Both lists grow together, so one index in sources and areas belongs to the same call. The
    // recorded source refers to the view's own pixels by address.
    sources.push_back(source);
    areas.push_back(area);
  }
  void Read(uint8_t* pixels, int width, int height) override {
    for (int i = 0; i < width * height; ++i) {
      const uint8_t px[4] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), 0xFF};
      std::memcpy(pixels + size_t(i) * 4, px, 4);
    }
  }
  std::vector<platform::PixelSource> sources;
  std::vector<platform::CopyArea> areas;
};

bool SameArea(const platform::CopyArea& a, const platform::CopyArea& b) {
  return a.x == b.x && a.y == b.y && a.sx == b.sx && a.sy == b.sy && a.w == b.w && a.h == b.h;
}

TEST(ImageView, SurfaceSizesAndKeepsPixelsTopDownAsBGRA) {
  CImageViewWin32 view;
  EXPECT_EQ(view.Width(), 8);
  EXPECT_EQ(view.Height(), 8);
  ASSERT_NE(view.PixelAddress(0, 0), nullptr);

  ASSERT_TRUE(view.Resize(0, 0));
  EXPECT_EQ(view.Width(), 1);
  EXPECT_EQ(view.Height(), 1);

  ASSERT_TRUE(view.Resize(3, 2));
  // The value 0x80112233 lies in memory as blue, green, red, alpha. Pixel (1, 1) of a surface
  // three wide starts at byte (3 + 1) × 4 = 16.
  view.PixelSet(1, 1, Bpp32(0x80112233));
  ASSERT_TRUE(view.Resize(3, 2));  // the same size keeps the pixels
  const auto* bytes = reinterpret_cast<const uint8_t*>(view.PixelAddress(0, 0));
  const uint8_t expected[4] = {0x33, 0x22, 0x11, 0x80};  // row 1 follows row 0
  EXPECT_EQ(std::memcmp(bytes + (1 * 3 + 1) * 4, expected, 4), 0);
}

TEST(ImageView, FailedResizeLeavesAnEmptySurfaceThatShowsNothing) {
  CImageViewWin32 view(4, 4);
  EXPECT_FALSE(view.Resize(INT_MAX, INT_MAX));
  EXPECT_EQ(view.Width(), 0);
  EXPECT_EQ(view.Height(), 0);
  EXPECT_EQ(view.PixelAddress(0, 0), nullptr);
  view.PixelSet(0, 0, Bpp32(0xFFFFFFFF));
  FakeDisplay display;
  view.Display(&display);
  view.Display(&display, NRECT(0, 0, 4, 4));
  EXPECT_TRUE(display.areas.empty());

  // A failed resize is not final: a later one that succeeds makes the view showable again.
  ASSERT_TRUE(view.Resize(4, 4));
  view.Display(&display);
  EXPECT_EQ(display.areas.size(), 1u);
}

TEST(ImageView, DisplayFormsNameTheirPart) {
  CImageViewWin32 view(10, 6);
  FakeDisplay display;
  view.Display(&display);
  view.Display(&display, 5, -2);
  view.Display(&display, 1, 2, 3, 4, 5, 6);
  // A rectangle gives one position for both sides, so target and source start at (2, 3).
  view.Display(&display, NRECT(2, 3, 4, 1));
  // A null display is ignored, which is why five calls leave four records.
  view.Display(nullptr, 0, 0);
  const platform::CopyArea expected[] = {
      {0, 0, 0, 0, 10, 6}, {5, -2, 0, 0, 10, 6}, {1, 2, 3, 4, 5, 6}, {2, 3, 2, 3, 4, 1}};
  ASSERT_EQ(display.areas.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(SameArea(display.areas[i], expected[i])) << i;
    EXPECT_EQ(display.sources[i].pixels, reinterpret_cast<const uint8_t*>(view.PixelAddress(0, 0)));
    EXPECT_EQ(display.sources[i].width, 10);
    EXPECT_EQ(display.sources[i].height, 6);
  }
}

TEST(ImageView, GetDCImageTakesTheSourcePixels) {
  FakeDisplay source;
  CImage32 image;
  ASSERT_TRUE(GetDCImage(&image, source, 5, 3));
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.Height(), 3);
  // Position (2, 1) in rows of 5 is pixel 7. The pattern gives 7, 21 and 49, in hex 07, 15 and 31,
  // with alpha FF on top.
  EXPECT_EQ(image.PixelGet(2, 1).Value(), 0xFF311507u);  // pixel 7: b 7, g 21, r 49
  EXPECT_FALSE(GetDCImage(nullptr, source, 5, 3));
  EXPECT_FALSE(GetDCImage(&image, source, INT_MAX, INT_MAX));
}

}  // namespace
}  // namespace neet
