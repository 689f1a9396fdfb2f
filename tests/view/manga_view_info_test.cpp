/*
 * Checks the view's zoom, rotation, scroll and mirror state apart from any drawing, and then the
 * split of a zoom into render scales. A fake owner supplies the zoom ladder through its settings,
 * and the state object built on it reads that ladder for stepping, clamping and lookups. Most
 * tests run a table of inputs through one object and write the zoom field directly where SetZoom's
 * clamping must stay out of the way. RenderScale is a free function, so its tests need no state
 * object.
 */
#include "engine/view/manga_view_info.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/view/render_scale.h"
#include "tests/view/fake_view_owner.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {


// SetRot adds or takes away one turn at most, so callers must not pass angles far out of range: -7
// becomes about -0.717. Exactly one full turn counts as past the end and becomes 0.
TEST(MangaViewInfoTest, SetRotWrapsOnce) {
  const struct {
    double in, out;
  } cases[] = {
      {-0.5, 2 * kPi - 0.5},
      {2 * kPi, 0},
      {-7, -7 + 2 * kPi},  // still negative: one wrap only
      {7, 7 - 2 * kPi},
      {1.25, 1.25},
  };
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  for (const auto& c : cases) {
    info.SetRot(c.in);
    EXPECT_DOUBLE_EQ(info.rot, c.out) << c.in;
  }
}

TEST(MangaViewInfoTest, ZoomStepsScanTheLadder) {
  const struct {
    double from, in, out;
  } cases[] = {
      {64, 64, 48},
      {1.0 / 64, 0.02078125, 1.0 / 64},
      {0.7, 1, 0.665},    // between two entries: to the neighbours
      {1, 1.5, 0.665},    // exact entry: one step each way
      {0.665, 1, 0.5},
      {5, 6, 4},
  };
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  for (const auto& c : cases) {
    info.zoom = c.from;
    info.ZoomIn();
    EXPECT_DOUBLE_EQ(info.zoom, c.in) << c.from;
    // ZoomIn has moved the zoom, so the start value is put back before the step down.
    info.zoom = c.from;
    info.ZoomOut();
    EXPECT_DOUBLE_EQ(info.zoom, c.out) << c.from;
  }
}

// Clamping does not snap: 0.7 is no ladder entry and is kept. NaN ends at the lowest entry, like
// zero and negative input.
TEST(MangaViewInfoTest, SetZoomClampsToTheLadder) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  const struct {
    double in, out;
  } cases[] = {{1000, 64}, {0, 1.0 / 64}, {-3, 1.0 / 64}, {0.7, 0.7}, {NAN, 1.0 / 64}, {INFINITY, 64}};
  for (const auto& c : cases) {
    info.SetZoom(c.in);
    EXPECT_DOUBLE_EQ(info.zoom, c.out) << c.in;
  }
}

TEST(MangaViewInfoTest, ZoomNearestAndConstantLeaveTheZoom) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  info.zoom = 3;
  const struct {
    double z, entry;
    int index;
    bool exact;
  } cases[] = {{0.7, 0.665, 11, false}, {1, 1, 12, true}, {0.001, 1.0 / 64, 0, false}, {100, 64, 24, false}};
  for (const auto& c : cases) {
    // Both outputs start with wrong values, so a lookup that forgets to write one of them fails.
    int index = -5;
    bool exact = !c.exact;
    EXPECT_DOUBLE_EQ(info.ZoomNearest(c.z, index, exact), c.entry) << c.z;
    EXPECT_EQ(index, c.index) << c.z;
    EXPECT_EQ(exact, c.exact) << c.z;
  }
  // The default ladder has indices 0 to 24, so -1 and 25 are pulled to the first and last entry.
  EXPECT_DOUBLE_EQ(info.ZoomConstant(-1), 1.0 / 64);
  EXPECT_DOUBLE_EQ(info.ZoomConstant(13), 1.5);
  EXPECT_DOUBLE_EQ(info.ZoomConstant(25), 64);
  EXPECT_DOUBLE_EQ(info.zoom, 3);
}

TEST(MangaViewInfoTest, LadderIsReadFromTheSettingsEveryTime) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  ASSERT_EQ(owner.system.ZoomLadder().size(), 25u);
  // The finer ladder puts a + 0.2 (b − a) and a + 0.5 (b − a) between
  // neighbours a, b of the default one.
  owner.system.SetZoomConstant2();
  // Upwards the neighbours are 1 and 1.5, giving 1 + 0.2 * 0.5 = 1.1; downwards 0.665 and 1 give
  // 0.665 + 0.5 * 0.335 = 0.8325.
  info.SetZoom(1);
  info.ZoomIn();
  EXPECT_DOUBLE_EQ(info.zoom, 1.1);
  info.SetZoom(1);
  info.ZoomOut();
  EXPECT_DOUBLE_EQ(info.zoom, 0.8325);
  owner.system.SetZoomConstant();
  info.ZoomIn();
  EXPECT_DOUBLE_EQ(info.zoom, 1);

  // Without a ladder nothing is clamped, but the zoom stays a usable divisor.
  const std::vector<double> none;
  owner.ladder = &none;
  info.SetZoom(100);
  EXPECT_DOUBLE_EQ(info.zoom, 100);
  // Zero is refused and both steps have nowhere to go, so the 100 set before stays.
  info.SetZoom(0);
  info.ZoomIn();
  info.ZoomOut();
  EXPECT_DOUBLE_EQ(info.zoom, 100);
  EXPECT_DOUBLE_EQ(info.ZoomConstant(3), 1);
}

TEST(MangaViewInfoTest, AlignViewTruncatesOnlyBelowZoomOne) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  info.zoom = 0.5;
  // Truncation goes towards zero, so -3.7 becomes -3 and not -4.
  info.SetView(-3.7, 2.9);
  info.AlignView();
  EXPECT_DOUBLE_EQ(info.viewX, -3);
  EXPECT_DOUBLE_EQ(info.viewY, 2);
  info.zoom = 1;
  info.SetView(-3.7, 2.9);
  info.AlignView();
  EXPECT_DOUBLE_EQ(info.viewX, -3.7);
  EXPECT_DOUBLE_EQ(info.viewY, 2.9);
}

TEST(MangaViewInfoTest, CopyTakesTheStateNotTheOwner) {
  FakeViewOwner a, b;
  CMangaViewInfo from(a), to(b);
  from.zoom = 3;
  from.SetView(4, 5);
  from.rot = 1;
  from.mirrorX = -1;
  from.mirrorY = -1;
  to.Copy(from);
  EXPECT_EQ(to.view, &b);
  EXPECT_EQ(to.zoom, 3);
  EXPECT_EQ(to.viewX, 4);
  EXPECT_EQ(to.viewY, 5);
  EXPECT_EQ(to.rot, 1);
  EXPECT_EQ(to.mirrorX, -1);
  EXPECT_EQ(to.mirrorY, -1);
  EXPECT_TRUE(to.UseRM());
  EXPECT_TRUE(to.UseMirror());
}

TEST(MangaViewInfoTest, ImageToCanvasCountsOnlyNegativeOffsets) {
  FakeViewOwner owner;
  CMangaViewInfo info(owner);
  info.zoom = 2;
  info.SetView(-30, 40);
  double px, py;
  // The x offset is negative and counts, 10 * 2 - 30 = -10; the y offset of 40 is ignored, leaving
  // 20 * 2 = 40.
  info.ImageToCanvas(10, 20, px, py);
  EXPECT_DOUBLE_EQ(px, -10);
  EXPECT_DOUBLE_EQ(py, 40);
  info.ImageToCanvas(5, -7, 10, 20, px, py);
  EXPECT_DOUBLE_EQ(px, 20);
  EXPECT_DOUBLE_EQ(py, 33);
}

// Here cz * mz gives back z, except for 1/128, which gets level -1 and scales of 1. For 3, cz is 4
// and mz 0.75.
TEST(RenderScaleTest, Decomposition) {
  const struct {
    double z;
    int level;
    double g, cz, mz;
  } cases[] = {
      {0.5, 1, 0.5, 0.5, 1},
      {0.3325, 1, 0.5, 0.5, 0.665},
      {0.665, 0, 1, 1, 0.665},
      {1, 0, 1, 1, 1},
      {1.5, 0, 1, 2, 0.75},
      {3, 0, 1, 4, 0.75},
      {64, 0, 1, 64, 1},
      {100, 0, 1, 128, 100.0 / 128},
      {1.0 / 64, 6, 1.0 / 64, 1.0 / 64, 1},
      {0.02078125, 5, 1.0 / 32, 1.0 / 32, 0.665},
      {1.0 / 128, -1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    const TRenderScale s = RenderScale(c.z);
    EXPECT_EQ(s.level, c.level) << c.z;
    EXPECT_DOUBLE_EQ(s.g, c.g) << c.z;
    EXPECT_DOUBLE_EQ(s.cz, c.cz) << c.z;
    EXPECT_DOUBLE_EQ(s.mz, c.mz) << c.z;
  }
}

TEST(RenderScaleTest, ResidualStaysInHalfToOneOverTheLadder) {
  FakeViewOwner owner;
  for (double z : owner.system.ZoomLadder()) {
    const TRenderScale s = RenderScale(z);
    EXPECT_GT(s.mz, 0.5) << z;
    EXPECT_LE(s.mz, 1.0) << z;
    EXPECT_DOUBLE_EQ(s.cz * s.mz, z) << z;
    EXPECT_GE(s.cz, z) << z;
  }
}

}  // namespace
}  // namespace neet
