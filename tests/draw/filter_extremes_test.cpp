// The neighbourhood filters at and beyond the ends of their parameters, on
// images from one pixel to several tiles, with rectangles that reach past
// the image or start before it: a flat opaque picture stays flat (any
// overflow or stray sample would show), masks keep unselected pixels, and
// every call returns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/draw/blur_gaussian.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/mosaic.h"
#include "engine/draw/noise.h"
#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using namespace filter_fixtures;

// Every ordered comparison with NaN is false, so it slips past a range check written as "reject if
// below" or "reject if above".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Far beyond the range of a 32-bit int, so a filter has to limit it before converting it to a
// pixel count.
constexpr double kHuge = 1e12;

// One filter with its parameters already bound, in a 32-bit and an 8-bit form, so that the tests
// can run every filter through the same loop. The name goes into failure traces and is also
// searched by the second test to leave cases out.
struct BlurCase {
  std::string name;
  std::function<void(const CFilterInfo&, CImageTile32&)> run32;
  std::function<void(const CFilterInfo&, CImageTile8&)> run8;
};

// Builds 76 cases: 8 Gaussian, 35 motion, 21 radial and 12 mosaic. The lambdas capture by value
// because they are called after the loop variables are gone.
std::vector<BlurCase> BlurCases() {
  std::vector<BlurCase> cases;
  for (double sigma : {0.0, 0.2, 20.2, 86.0, 400.0, kHuge, -1.0, kNaN})
    cases.push_back({"gauss " + std::to_string(sigma),
                     [=](const CFilterInfo& i, CImageTile32& im) { GaussBlur(&i, &im, sigma); },
                     [=](const CFilterInfo& i, CImageTile8& im) { GaussBlur(&i, &im, sigma); }});
  // Every length is paired with every angle, so a bad angle is also tried with a length of 0 and a
  // huge length. The angles include several turns and one of 1e9 radians.
  for (double length : {0.0, 0.5, 128.0, 5000.0, kHuge, -3.0, kNaN})
    for (double angle : {0.0, -M_PI / 2, 7.0 * M_PI, 1e9, kNaN})
      cases.push_back({"motion " + std::to_string(length) + " at " + std::to_string(angle),
                       [=](const CFilterInfo& i, CImageTile32& im) { MotionBlur(&i, &im, length, angle); },
                       [=](const CFilterInfo& i, CImageTile8& im) { MotionBlur(&i, &im, length, angle); }});
  // The centres lie on the image's edge, far before it and far past it. At 1 << 30, doubling the
  // coordinate or squaring a distance no longer fits in an int.
  for (double strength : {0.0, 1.0, 256.0, 5000.0, kHuge, -4.0, kNaN})
    for (int centre : {0, -100000, 1 << 30})
      cases.push_back({"radial " + std::to_string(strength) + " about " + std::to_string(centre),
                       [=](const CFilterInfo& i, CImageTile32& im) { RadialBlur(&i, &im, strength, centre, 1, 0); },
                       [=](const CFilterInfo& i, CImageTile8& im) { RadialBlur(&i, &im, strength, centre, 1, 0); }});
  for (int cell : {1, 2, 255, 1000, 0, -7})
    for (int whole : {0, 1})
      cases.push_back({"mosaic " + std::to_string(cell) + " whole " + std::to_string(whole),
                       [=](const CFilterInfo& i, CImageTile32& im) {
                         // Mosaic takes its input and output as separate images, so the picture is
                         // copied first and the original is overwritten.
                         CImageTile32 source;
                         ASSERT_TRUE(source.Copy(im));
                         // The 255 case passes 1 as its second size, which covers cells that are
                         // not square; the other cases use equal sizes, including 0 and -7.
                         Mosaic(&i, &source, &im, cell, cell == 255 ? 1 : cell, whole);
                       },
                       [=](const CFilterInfo& i, CImageTile8& im) {
                         CImageTile8 source;
                         ASSERT_TRUE(source.Copy(im));
                         Mosaic(&i, &source, &im, cell, cell == 255 ? 1 : cell, whole);
                       }});
  return cases;
}

// A mask over part of the image reached through an offset: a soft column
// at the left, full inside, nothing elsewhere.
void MaskPart(CImageTile8& mask, int w, int h) {
  // The image's pixel (x, y) corresponds to mask pixel (x + 128, y + 5). Only the lower right
  // quarter is selected: for 129 x 130, image columns from 64 and rows from 65, with 90 in column
  // 64 and 255 beyond it. A 1 x 1 image has its only pixel at strength 90.
  ASSERT_TRUE(mask.Resize(w + 128, h + 5));
  for (int y = 5 + h / 2; y < h + 5; ++y)
    for (int x = 128 + w / 2; x < w + 128; ++x) mask.PixelSet(x, y, TBpp8(x == 128 + w / 2 ? 90 : 255));
}

// Averaging equal values must give the same value back, so one expectation fits every filter,
// strength and mask. It fails if weights do not add up to their divisor or if samples outside the
// picture are counted as 0.
TEST(FilterExtremes, FlatPicturesStayFlatAndMasksKeepUnselectedPixels) {
  const TBpp32 colour{40, 170, 220, 255};
  const TBpp8 grey(201);
  const struct {
    // Tiles are 128 pixels wide and high: 129 x 130 just spills into a second column and row of
    // tiles, and 300 x 3 spans three tiles while being lower than most blur reaches.
    int w, h;
  } sizes[] = {{1, 1}, {129, 130}, {300, 3}};
  // Each case runs 18 times: 3 sizes, 3 rectangles, with and without a mask. The rectangles are
  // the exact image, one overlapping it on all sides, and its last pixel alone.
  for (const BlurCase& c : BlurCases())
    for (const auto& size : sizes)
      for (const NRECT rect : {NRECT(0, 0, size.w, size.h), NRECT(-50, -50, size.w + 400, size.h + 400),
                               NRECT(size.w - 1, size.h - 1, 1, 1)})
        for (bool masked : {false, true}) {
          SCOPED_TRACE(c.name + " size " + std::to_string(size.w) + "x" + std::to_string(size.h) + " rect x " +
                       std::to_string(rect.x) + (masked ? " masked" : ""));
          CImageTile8 mask;
          CFilterInfo info = InfoFor(rect);
          if (masked) {
            MaskPart(mask, size.w, size.h);
            info.mask = &mask;
            // Must match the shift built into MaskPart; with other offsets the filter would read a
            // different part of the mask.
            info.maskOffsetX = 128;
            info.maskOffsetY = 5;
          }
          CImageTile32 image;
          ASSERT_TRUE(image.Resize(size.w, size.h));
          CImageTile8 image8;
          ASSERT_TRUE(image8.Resize(size.w, size.h));
          for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
              image.PixelSet(x, y, colour);
              image8.PixelSet(x, y, grey);
            }
          c.run32(info, image);
          c.run8(info, image8);
          // Counted rather than asserted per pixel, so a broken filter reports one number per
          // image instead of thousands of failures.
          int wrong = 0, wrong8 = 0;
          for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
              wrong += !(image.PixelGet(x, y) == colour);
              wrong8 += image8.PixelGet(x, y).v != grey.v;
            }
          EXPECT_EQ(wrong, 0);
          EXPECT_EQ(wrong8, 0);
        }
}

// The same parameters on a picture with content: pixels the mask leaves at
// 0 keep their value exactly (the whole-cells mosaic decides per cell and
// is left out).
TEST(FilterExtremes, UnselectedPixelsKeepTheirValuesAtEveryEnd) {
  for (const BlurCase& c : BlurCases()) {
    // Depends on the wording of the names built in BlurCases: if "whole" is renamed there, these
    // mosaics are no longer skipped.
    if (c.name.find("whole 1") != std::string::npos) continue;
    SCOPED_TRACE(c.name);
    CImageTile32 image, before;
    ASSERT_TRUE(image.Resize(129, 130));
    FillRandom(image, 7, [](int, int) { return true; });
    // Taken before the filter runs, since the filters change the image in place.
    ASSERT_TRUE(before.Copy(image));
    CImageTile8 image8, before8;
    ASSERT_TRUE(image8.Resize(129, 130));
    FillRandom(image8, 8, [](int, int) { return true; });
    ASSERT_TRUE(before8.Copy(image8));
    CImageTile8 mask;
    MaskPart(mask, 129, 130);
    // The rectangle covers the whole image and more, so the mask alone keeps pixels from changing.
    CFilterInfo info = InfoFor(NRECT(-50, -50, 500, 500));
    info.mask = &mask;
    info.maskOffsetX = 128;
    info.maskOffsetY = 5;
    c.run32(info, image);
    c.run8(info, image8);
    int stray = 0;
    for (int y = 0; y < 130; ++y)
      for (int x = 0; x < 129; ++x) {
        // Looks only at pixels the mask leaves at 0; those at 90 or 255 may change freely.
        if (mask.PixelGet(x + 128, y + 5).v != 0) continue;
        const TBpp32 was = before.PixelGet(x, y), now = image.PixelGet(x, y);
        // A transparent pixel's colour bytes carry nothing.
        stray += !(was == now) && !(was.a == 0 && now.a == 0);
        // An 8-bit pixel has no separate alpha, so here any difference counts.
        stray += before8.PixelGet(x, y).v != image8.PixelGet(x, y).v;
      }
    EXPECT_EQ(stray, 0);
  }
}

}  // namespace
}  // namespace neet
