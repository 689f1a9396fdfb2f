#include "engine/draw/effect_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/random.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

bool SameInside(const CImageTile8& a, const CImageTile8& b, const NRECT& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (a.PixelGet(x, y).v != b.PixelGet(x, y).v) return false;
  return true;
}

int InkedPixels(const CImageTile8& img) {
  int n = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) n += img.PixelGet(x, y).v != 0;
  return n;
}

// Draws focus lines, a burst or speed lines with jitter everywhere after
// seeding the generator; clip is passed as clipRect.
CImageTile8 Draw(int kind, uint32_t seed, NRECT clip, bool fast, double width = 4) {
  CImageTile8 img;
  img.Resize(300, 200);
  NRECT area(0, 0, 300, 200);
  Srand(seed);
  auto setUp = [&](CFilterLineBase& f) {
    f.clipRect = clip;
    f.fastPreview = fast;
    f.lineWidth = width;
    f.widthJitter = 0.3;
    f.waveCount = 5;
  };
  if (kind == 0) {
    CFilterLine f;
    setUp(f);
    f.aspect = 0.4;
    f.Rasterlize(&img, &area, 1.0, 140, 90, TBpp8(255));
  } else if (kind == 1) {
    CFilterUni f;
    setUp(f);
    f.positionJitter = 0.2;
    f.Rasterlize(&img, &area, 1.0, 150, 100, TBpp8(255));
  } else {
    CFilterRyusen f;
    setUp(f);
    f.flowAngle = 0.3;
    f.Rasterlize(&img, &area, 1.0, TBpp8(255));
  }
  return img;
}

TEST(EffectLines, ReproducibleForASeedAndUnchangedByClipping) {
  const NRECT visible(20, 30, 100, 80);
  for (int kind = 0; kind < 3; ++kind)
    for (bool fast : {false, true}) {
      const CImageTile8 a = Draw(kind, 77, NRECT(), fast);
      const CImageTile8 b = Draw(kind, 77, NRECT(), fast);
      const CImageTile8 other = Draw(kind, 78, NRECT(), fast);
      const CImageTile8 clipped = Draw(kind, 77, visible, fast);
      const NRECT all(0, 0, 300, 200);
      EXPECT_GT(InkedPixels(a), 1000) << kind;
      EXPECT_TRUE(SameInside(a, b, all)) << kind;
      EXPECT_FALSE(SameInside(a, other, all)) << kind;
      EXPECT_TRUE(SameInside(a, clipped, visible)) << kind;
      EXPECT_LT(InkedPixels(clipped), InkedPixels(a)) << kind;
    }
}

// Wide lines whose centre line misses a small clip still reach into it with
// their width: the clipped run must draw them there all the same (a preview
// zoomed into a small part of the page).
TEST(EffectLines, WideLinesAreNotLostAtTheClipEdge) {
  for (int kind = 0; kind < 3; ++kind) {
    const CImageTile8 a = Draw(kind, 5, NRECT(), false, 25);
    for (int y = 0; y < 200; y += 20)
      for (int x = 0; x < 300; x += 20) {
        const NRECT visible(x, y, 6, 6);
        const CImageTile8 clipped = Draw(kind, 5, visible, false, 25);
        EXPECT_TRUE(SameInside(a, clipped, visible)) << kind << " " << x << "," << y;
      }
  }
}

testing_support::FakeClock* g_clock = nullptr;
int g_lastStep = -1, g_stepCount = -1;

bool RecordStep(CProgressCallbackInfo info) {
  g_clock->Advance(200);
  g_lastStep = info.step;
  g_stepCount = info.stepCount;
  return true;
}

TEST(EffectLines, FocusLineCountFollowsRadiusWidthAndDensity) {
  testing_support::FakeClock clock;
  g_clock = &clock;
  clock.Advance(1000);
  CFilterLine f;  // no target: lines are computed, nothing drawn
  f.progress = RecordStep;
  NRECT area(0, 0, 1000, 1000);
  f.Rasterlize(&area, 1.0, 500, 500);
  EXPECT_EQ(g_stepCount, 222);  // N = 2π · 707.1 / 10 · 0.5 = 222.1
  EXPECT_EQ(g_lastStep, 222);   // lines 0 .. 222
  g_clock = nullptr;
  // A line width of 0 would mean endless lines: nothing is drawn.
  CImageTile8 img;
  img.Resize(100, 100);
  CFilterLine zero;
  zero.lineWidth = 0;
  NRECT small(0, 0, 100, 100);
  zero.Rasterlize(&img, &small, 1.0, 50, 50, TBpp8(255));
  EXPECT_EQ(InkedPixels(img), 0);
}

TEST(EffectLines, FocusLinesReachTheCentreAtFullLength) {
  for (double length : {1.0, 0.5}) {
    CImageTile8 img;
    img.Resize(101, 101);
    CFilterLine f;
    f.fastPreview = true;
    f.lineLength = length;
    f.lengthJitter = 0;
    f.spacingJitter = 0;
    NRECT area(0, 0, 101, 101);
    f.Rasterlize(&img, &area, 1.0, 50, 50, TBpp8(255));
    EXPECT_EQ(img.PixelGet(50, 50).v != 0, length == 1.0) << length;
    EXPECT_NE(img.PixelGet(50, 1).v, 0) << length;
  }
}

TEST(EffectLines, SpeedLinesRunAlongTheFlowFromBeyondTheArea) {
  // Angle π/2 on 100 × 100: lines start 70.7 above the centre and, at
  // length 0.75 without jitter, end 35.4 below it.
  CImageTile8 img;
  img.Resize(100, 100);
  CFilterRyusen f;
  f.flowAngle = std::acos(-1.0) / 2;
  f.lineLength = 0.75;
  f.lengthJitter = 0;
  f.spacingJitter = 0;
  f.lineWidth = 2;
  f.taper = false;
  NRECT area(0, 0, 100, 100);
  f.Rasterlize(&img, &area, 1.0, TBpp8(255));
  int lowest = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (img.PixelGet(x, y).v) lowest = y;
  EXPECT_EQ(lowest, 85);
  EXPECT_NE(img.PixelGet(50, 0).v + img.PixelGet(51, 0).v + img.PixelGet(49, 0).v, 0);
}

TEST(EffectLines, BurstTapersShapeTheStrokes) {
  // Both tapers off: bands of constant width, more ink than tapered ones.
  auto ink = [](bool outer, bool inner) {
    CImageTile8 img;
    img.Resize(200, 200);
    CFilterUni f;
    f.outerTaper = outer;
    f.innerTaper = inner;
    f.lengthJitter = 0;
    f.spacingJitter = 0;
    NRECT area(0, 0, 200, 200);
    f.Rasterlize(&img, &area, 1.0, 100, 100, TBpp8(255));
    return InkedPixels(img);
  };
  const int bands = ink(false, false), wedges = ink(true, false), diamonds = ink(true, true);
  EXPECT_GT(bands, wedges);
  EXPECT_GT(bands, diamonds);
}

}  // namespace
}  // namespace neet
