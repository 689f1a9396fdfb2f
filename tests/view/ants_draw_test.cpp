#include "engine/view/ants_draw.h"
#include "engine/base/geometry.h"
#include "tests/support/colours.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace neet {
namespace {

const TBpp32 kBackground = Bpp32(0xff336699);
using testing_support::kWhite;
using testing_support::kBlack;

using Ants = CAnts<CImageTile8>;

// The outline of a fully selected w × h mask.
Ants MaskOutline(int w, int h) {
  CImageTile8 mask;
  EXPECT_TRUE(mask.Resize(w, h));
  mask.Fill(TBpp8{255});
  Ants ants;
  EXPECT_TRUE(ants.GetRegion(mask));
  return ants;
}

CImage32 Canvas(int w, int h) {
  CImage32 image(w, h);
  image.Fill(kBackground);
  return image;
}

// '#' where the ants wrote, '.' elsewhere, one string per row.
std::vector<std::string> Written(const CImage32& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height(); ++y) {
    std::string row;
    for (int x = 0; x < image.Width(); ++x) row += image.PixelGet(x, y) == kBackground ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

int CountWritten(const CImage32& image) {
  int written = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) written += image.PixelGet(x, y) != kBackground;
  return written;
}

void Draw(Ants& ants, CImage32& image, int phase, int ox, int oy) {
  ants.clipX = 0;
  ants.clipY = 0;
  ants.clipW = image.Width();
  ants.clipH = image.Height();
  PutRegionFast(ants, image, phase, kWhite, kBlack, ox, oy);
}

TEST(AntsDrawTest, EdgesBecomeRunsAtTheScaledPlace) {
  // A fully selected 3 × 2 mask at zoom 2: the outline covers exactly the
  // 6 × 4 client pixels of the mask, the far borders one pixel inside.
  Ants ants = MaskOutline(3, 2);
  ants.zoom = 2;
  CImage32 image = Canvas(10, 7);
  Draw(ants, image, 0, 1, 1);
  EXPECT_EQ(Written(image), (std::vector<std::string>{
                                "..........",
                                ".######...",
                                ".#....#...",
                                ".#....#...",
                                ".######...",
                                "..........",
                                "..........",
                            }));

  // Mirrored about the origin: the same box to the left of it, its far
  // border again one pixel inside.
  ants.mirrored = true;
  image = Canvas(10, 7);
  Draw(ants, image, 0, 8, 1);
  EXPECT_EQ(Written(image), (std::vector<std::string>{
                                "..........",
                                "...######.",
                                "...#....#.",
                                "...#....#.",
                                "...######.",
                                "..........",
                                "..........",
                            }));
}

TEST(AntsDrawTest, BelowZoomOneEachEdgeIsOnePixel) {
  // Zoom 0.5: edge x lands at (x·32768) >> 16, so x = 0, 1 share a pixel.
  Ants ants = MaskOutline(8, 6);
  ants.zoom = 0.5;
  CImage32 image = Canvas(6, 5);
  Draw(ants, image, 0, 1, 1);
  EXPECT_EQ(Written(image), (std::vector<std::string>{
                                "......",
                                ".####.",
                                ".#..#.",
                                ".####.",
                                "......",
                            }));
}

TEST(AntsDrawTest, DashesAreFourAndFourAlongTheScreenDirection) {
  // One long horizontal image edge; upright it runs along x, a quarter turn
  // stands it upright on screen, and the dashes must follow it there.
  Ants ants;
  ants.maskW = ants.maskH = 100;
  for (int x = 0; x < 16; ++x) ants.edges.push_back({x, 5, false});
  const struct {
    double angle;
    bool alongX;
  } cases[] = {{0, true}, {-kPi / 2, false}, {-kPi, true}, {-kPi / 6, true}, {-kPi / 3, false}};
  for (const auto& c : cases) {
    for (int phase : {0, 3}) {
      ants.angle = c.angle;
      ants.zoom = 1;
      CImage32 image = Canvas(64, 64);
      Draw(ants, image, phase, 30, 30);
      int written = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const TBpp32 p = image.PixelGet(x, y);
          if (p == kBackground) continue;
          ++written;
          const int along = c.alongX ? x : y;
          EXPECT_EQ(p, ((phase + along) & 4) ? kBlack : kWhite) << c.angle << " " << x << "," << y;
        }
      }
      EXPECT_GE(written, 14) << c.angle;
    }
  }
}

TEST(AntsDrawTest, QuarterTurnFollowsTheViewRotation) {
  // The view turned by 90°: the image's x axis points up on screen and its
  // y axis right; a vertical edge's run goes along screen x.
  Ants ants;
  ants.maskW = ants.maskH = 100;
  ants.edges.push_back({5, 0, true});
  ants.angle = -kPi / 2;
  ants.zoom = 2;
  CImage32 image = Canvas(40, 40);
  Draw(ants, image, 0, 20, 20);
  EXPECT_NE(image.PixelGet(20, 10), kBackground);
  EXPECT_NE(image.PixelGet(21, 10), kBackground);
  EXPECT_EQ(CountWritten(image), 2);
  EXPECT_NEAR(ants.angle, 1.5 * kPi, 1e-12);  // wrapped and stored back
}

// Ants over a dithered patch: many edges, all kinds, near the client corner.
Ants DitheredPatch(int w, int h) {
  Ants ants;
  ants.maskW = w;
  ants.maskH = h;
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x) {
      if ((x + y) % 3 == 0) ants.edges.push_back({x, y, true});
      if ((x * 7 + y) % 4 == 0) ants.edges.push_back({x, y, false});
    }
  return ants;
}

TEST(AntsDrawTest, PhaseEightRepeatsAndPhaseFourSwapsTheColours) {
  for (double angle : {0.0, -0.5, -kPi / 2, -2.6}) {
    for (double zoom : {0.5, 1.0, 3.0}) {
      for (bool mirrored : {false, true}) {
        Ants ants = DitheredPatch(12, 9);
        ants.angle = angle;
        ants.zoom = zoom;
        ants.mirrored = mirrored;
        CImage32 p0 = Canvas(80, 80), p4 = Canvas(80, 80), p8 = Canvas(80, 80);
        Draw(ants, p0, 0, 40, 40);
        Draw(ants, p4, 4, 40, 40);
        Draw(ants, p8, 8, 40, 40);
        int written = 0;
        for (int y = 0; y < 80; ++y) {
          for (int x = 0; x < 80; ++x) {
            const TBpp32 a = p0.PixelGet(x, y);
            ASSERT_EQ(p8.PixelGet(x, y), a) << angle << " " << zoom << " " << x << "," << y;
            const TBpp32 swapped = a == kWhite ? kBlack : a == kBlack ? kWhite : a;
            ASSERT_EQ(p4.PixelGet(x, y), swapped) << angle << " " << zoom << " " << x << "," << y;
            written += a != kBackground;
          }
        }
        EXPECT_GT(written, 20);
      }
    }
  }
}

TEST(AntsDrawTest, RulerBandsAreNeverWritten) {
  // Rulers take the top and left 20 pixels: the clip starts at (20, 20).
  // Outlines straddle the band at every rotation, mirrored or not, at zooms
  // whose runs reach back across the clip edge.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> turn(-2 * kPi, 0);
  for (int i = 0; i < 60; ++i) {
    Ants ants = DitheredPatch(20, 20);
    ants.angle = i % 4 == 0 ? 0 : turn(rng);
    ants.zoom = (i % 3 == 0) ? 0.5 : (i % 3 == 1) ? 3 : 6;
    ants.mirrored = i % 2;
    CImage32 image = Canvas(120, 100);
    ants.clipX = ants.clipY = 20;
    ants.clipW = 100;
    ants.clipH = 80;
    // The patch's centre placed near the clip's corner, wherever the
    // rotation turns it.
    const double c = std::cos(ants.angle), s = std::sin(ants.angle);
    const double cx = ants.zoom * 10 * (c - s), cy = ants.zoom * 10 * (s + c);
    const int ox = static_cast<int>(24 - (ants.mirrored ? -cx : cx)), oy = static_cast<int>(24 - cy);
    PutRegionFast(ants, image, i, kWhite, kBlack, ox, oy);
    int written = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 120; ++x) {
        const bool drawn = image.PixelGet(x, y) != kBackground;
        if (x < 20 || y < 20) {
          ASSERT_FALSE(drawn) << i << ": " << x << "," << y;
        }
        written += drawn;
      }
    }
    EXPECT_GT(written, 0) << i;
  }
}

TEST(AntsDrawTest, NothingOutsideTheImageOrForABadZoom) {
  Ants ants = DitheredPatch(50, 50);
  ants.zoom = 4;
  CImage32 image = Canvas(30, 20);
  // A clip larger than the image and an outline far beyond its edges.
  ants.clipX = -100;
  ants.clipY = -100;
  ants.clipW = 1000;
  ants.clipH = 1000;
  PutRegionFast(ants, image, 0, kWhite, kBlack, -90, -90);
  PutRegionFast(ants, image, 0, kWhite, kBlack, 2147483000, 2147483000);
  EXPECT_GT(CountWritten(image), 0);

  CImage32 untouched = Canvas(30, 20);
  for (double zoom : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    ants.zoom = zoom;
    PutRegionFast(ants, untouched, 0, kWhite, kBlack, 0, 0);
  }
  EXPECT_EQ(CountWritten(untouched), 0);
}

}  // namespace
}  // namespace neet
