/*
 * Checks how points snap to grids and rulers and how the ruler object is edited and stored.
 * MangaSnap rounds one coordinate to a multiple of a step; MangaSnapImage picks the step for each
 * axis from the ruler's shape, the grid and the resolution, and writes the snapped point.
 * CMangaAlign holds the ruler's shape, brush and geometry, with curveCopy kept equal to the curve
 * after a flip or a new ellipse. CSnapData carries the geometry of one brush kind from one
 * CMangaAlign to another through Get and Set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_grid.h"
#include "engine/document/manga_snap.h"

namespace neet {
namespace {

using V = CVector2<double>;

TEST(MangaSnap, RoundsToTheNearestStepInThousandths) {
  // At 350 dpi the lines lie at 0, 137.795 and 275.59, so 200 belongs to the first one after 0,
  // being below the midpoint of 206.69.
  const double cmAt350 = 350 / 2.54;  // 137.795… px, 137795 thousandths
  const struct {
    double v, step, expected;
  } cases[] = {
      {14.9, 10, 10},   {15.0, 10, 10},    // exactly half-way goes down
      {15.001, 10, 20}, {0, 10, 0},        {9.999, 10, 10},
      {200, cmAt350, 138},                 // 137.795 rounded to a pixel
      {-14.9, 10, -10}, {-15.0, 10, -20},  // the same grid below zero
      {-4.9, 10, 0},    {-5.001, 10, -10}, {-137.0, cmAt350, -138},
  };
  for (const auto& c : cases) EXPECT_EQ(MangaSnap(c.v, c.step), c.expected) << c.v << " step " << c.step;
}

TEST(MangaSnap, AStepBelowAThousandthOnlyRounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zero, a step below one thousandth, a negative step and NaN all mean that there is no grid, so
  // the value is just rounded to a whole pixel.
  for (double step : {0.0, 0.0009, -10.0, nan}) {
    EXPECT_EQ(MangaSnap(14.6, step), 15) << step;
    EXPECT_EQ(MangaSnap(-14.6, step), -15) << step;
    EXPECT_EQ(MangaSnap(-0.4, step), 0) << step;
  }
  // Values too large for thousandths in 64 bits are already whole pixels.
  EXPECT_EQ(MangaSnap(1e300, 10), 1e300);
  EXPECT_EQ(MangaSnap(-1e300, 10), -1e300);
  // With a huge step the nearest line to 14.9 is the one at 0, and the step must not overflow on
  // the way.
  EXPECT_EQ(MangaSnap(14.9, 1e300), 0);
}

TEST(MangaSnapImage, SnapsByShapeGridVisibilityAndUnit) {
  CMangaGrid pixels;
  pixels.unit = 0;
  pixels.pixelX = 10;
  pixels.pixelY = 4;
  CMangaGrid hidden = pixels;
  hidden.visible = false;
  CMangaGrid cm;
  cm.unit = 1;
  cm.cmX = 1.0;
  cm.cmY = 0.5;
  const struct {
    TMangaAlignShape shape;
    const CMangaGrid* grid;
    double ox, oy;
  } cases[] = {
      {alignShapeNone, &pixels, 15, 7},  // rounds only
      {alignShapeGrid, &pixels, 10, 8},
      {alignShapeGrid, &hidden, 15, 7},
      {alignShapeGrid, &cm, 0, 0},       // 137.795 × 68.898 px at 350 dpi
      {alignShapeCm, &hidden, 0, 0},     // rulers ignore the grid's visibility
      {alignShapeMm, &hidden, 14, 14},   // 13.7795 px steps
  };
  for (const auto& c : cases) {
    CMangaAlign align;
    align.SetShape(c.shape);
    double ox = -1, oy = -1;
    // The point is (14.6, 6.9). On the pixel grid, 14.6 is nearer to 10 than to 20, and 6.9 is
    // nearer to 8 than to 4. In the last case 6.9 is just above half of 13.7795, which is 6.88975,
    // so it goes up to the first line and rounds to 14.
    MangaSnapImage(&align, c.grid, 350, 14.6, 6.9, &ox, &oy);
    EXPECT_EQ(ox, c.ox) << c.shape;
    EXPECT_EQ(oy, c.oy) << c.shape;
  }
  CMangaAlign align;
  align.SetShape(alignShapeCm);
  double ox = 0, oy = 0;
  // A centimetre ruler steps by one centimetre on both axes, whatever spacing the grid has: 70 is
  // above the midpoint of 68.9 and goes up to 137.795. The grid's own 0.5 cm in y would have given
  // 69.
  MangaSnapImage(&align, &cm, 350, 200, 70, &ox, &oy);
  EXPECT_EQ(ox, 138);
  EXPECT_EQ(oy, 138);
}

// The view draws line k of a centimetre grid or ruler at k times the exact
// step; a snapped point must be the nearest pixel to one of those lines
// however far from the origin, not drift off them line by line.
TEST(MangaSnapImage, FineCentimetreStepsStayOnTheirLinesAcrossTheCanvas) {
  CMangaGrid tenthCm;
  tenthCm.unit = 1;
  tenthCm.cmX = tenthCm.cmY = 0.1;
  const struct {
    TMangaAlignShape shape;
    int dpi;
    double cm;
  } cases[] = {
      {alignShapeGrid, 72, 0.1},   // 2.8346… px
      {alignShapeGrid, 150, 0.1},  // 5.9055… px
      {alignShapeMm, 350, 0.1},    // 13.7795… px
      {alignShapeMm, 72, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " shape " << c.shape);
    CMangaAlign align;
    align.SetShape(c.shape);
    // The exact step, as drawn. At 72 dpi it is 2.83465 px; cut to 2.834 it would be more than 2
    // px off after the roughly 3500 lines that fit into 10000 px.
    const double step = c.cm * c.dpi / 2.54;
    int off = 0;
    for (int x = 0; x <= 10000; ++x) {
      double ox = 0, oy = 0;
      MangaSnapImage(&align, &tenthCm, c.dpi, x, -x, &ox, &oy);
      // Below zero the same lines, mirrored.
      for (const auto& [from, to] : {std::pair{double(x), ox}, std::pair{-double(x), oy}}) {
        const double line = std::round(to / step) * step;
        // Rounding to a whole pixel may cost up to 0.5, so a larger distance from a line means the
        // point missed it. The second test catches a point that sits on a line but not on the
        // nearest one, which is at most half a step plus that rounding away.
        if (std::fabs(to - line) > 0.5 || std::fabs(from - to) > step / 2 + 0.5) ++off;
      }
    }
    EXPECT_EQ(off, 0) << "points snapped off the drawn lines";
  }
}

TEST(MangaSnapImage, NullArgumentsLeaveTheOutputs) {
  CMangaAlign align;
  CMangaGrid grid;
  double ox = 7, oy = 8;
  MangaSnapImage(nullptr, &grid, 350, 1, 1, &ox, &oy);
  MangaSnapImage(&align, nullptr, 350, 1, 1, &ox, &oy);
  EXPECT_EQ(ox, 7);
  EXPECT_EQ(oy, 8);
  // One missing output pointer stops the other from being written as well: oy stays 8, where
  // rounding the input would give 1.
  MangaSnapImage(&align, &grid, 350, 1, 1, nullptr, &oy);
  EXPECT_EQ(oy, 8);
}

TEST(MangaAlign, CurveFlipsWithinItsOwnRange) {
  CMangaAlign align;
  align.curve = {V(0, 0), V(5, 10), V(10, 4)};
  // Each y becomes lowest plus highest minus y, here 0 + 10 - y, so 4 turns into 6 and the curve
  // stays within its own bounds. CurveMirror does the same with x: in the range 2..12, 3 becomes
  // 11.
  align.CurveUpdown();
  EXPECT_EQ(align.curve, (std::vector<V>{V(0, 10), V(5, 0), V(10, 6)}));
  EXPECT_EQ(align.curveCopy, align.curve);
  align.curve = {V(2, 1), V(3, 1), V(12, 9)};
  align.CurveMirror();
  EXPECT_EQ(align.curve, (std::vector<V>{V(12, 1), V(11, 1), V(2, 9)}));
  EXPECT_EQ(align.curveCopy, align.curve);

  // A single point has nothing to flip. The copy staying empty shows that both calls leave before
  // they refresh it.
  align.curve = {V(3, 4)};
  align.curveCopy.clear();
  align.CurveUpdown();
  align.CurveMirror();
  EXPECT_EQ(align.curve, std::vector<V>{V(3, 4)});
  EXPECT_TRUE(align.curveCopy.empty());
}

TEST(MangaAlign, EllipseIsAClosedCircleOf33Points) {
  CMangaAlign align;
  align.SetEllipse(100, 50, 20);
  // 32 steps around the circle plus a last point that repeats the first. Point i lies at x + r
  // sin(a), y + r cos(a) with a = 2 pi i / 32, so it starts at (100, 70). The first point is
  // exact, while the last carries the rounding of a full turn and is compared with a tolerance.
  ASSERT_EQ(align.curve.size(), 33u);
  EXPECT_TRUE(align.ellipse);
  EXPECT_EQ(align.curveCopy, align.curve);
  EXPECT_EQ(align.curve[0], V(100, 70));
  EXPECT_NEAR(align.curve[32].x, 100, 1e-9);
  EXPECT_NEAR(align.curve[32].y, 70, 1e-9);
  EXPECT_NEAR(align.curve[8].x, 120, 1e-9);  // a quarter turn: sin = 1
  EXPECT_NEAR(align.curve[16].y, 30, 1e-9);
  for (const V& p : align.curve) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 50), 20, 1e-9);
}

TEST(MangaAlign, StartsWithoutSnapOrMark) {
  CMangaAlign align;
  EXPECT_EQ(align.Shape(), alignShapeNone);
  EXPECT_EQ(align.Brush(), alignBrushNone);
  EXPECT_EQ(align.mark[0], V(-1, -1));
  EXPECT_EQ(align.mark[1], V(-1, -1));
  EXPECT_EQ(align.centerX, 10);
  // A quarter of pi, 45 degrees in radians.
  EXPECT_DOUBLE_EQ(align.angle, 0.7853981633974483);
  for (const CImage32& icon : align.icons) {
    ASSERT_EQ(icon.Width(), 20);
    ASSERT_EQ(icon.Height(), 20);
    EXPECT_TRUE(icon.IsFlat(TBpp32{255, 255, 255, 255}));
  }
}

TEST(SnapData, StoresAndRestoresTheRulerOfEachKind) {
  CMangaAlign source;
  // The source has values for all kinds at once, so that a value carried over for the wrong kind
  // shows up in the target.
  source.angle = 1.25;
  source.centerX = 30;
  source.centerY = 40;
  source.curve = {V(1, 2), V(3, 4)};
  source.ellipse = true;
  source.vanish[3] = V(7, 8);
  source.vanishCount = 4;
  const struct {
    TMangaAlignBrush brush;
    int32_t kind;
  } cases[] = {{alignBrushParallel, CSnapData::kindParallel},
               {alignBrushRadial, CSnapData::kindRadial},
               {alignBrushCircle, CSnapData::kindCircle},
               {alignBrushCurve, CSnapData::kindCurve},
               {alignBrushVanish, CSnapData::kindVanish}};
  for (const auto& c : cases) {
    source.SetBrush(c.brush);
    CSnapData stored;
    stored.Get(&source);
    EXPECT_EQ(stored.kind, c.kind);

    CMangaAlign target;
    // The target has a shape and a drag of its own: restoring a ruler keeps the shape but ends the
    // drag.
    target.SetShape(alignShapeMm);
    target.dragging = true;
    stored.Set(&target);
    EXPECT_EQ(target.Brush(), c.brush);
    EXPECT_EQ(target.Shape(), alignShapeMm);
    EXPECT_FALSE(target.dragging);
    // Only the kind's own values travel.
    const bool centre = c.brush == alignBrushRadial || c.brush == alignBrushCircle;
    // Where the kind does not own a value, the target must still have what a new CMangaAlign
    // starts with: angle pi / 4, centre (10, 10), an empty curve and no vanishing points.
    EXPECT_EQ(target.angle, c.brush == alignBrushParallel ? 1.25 : CMangaAlign().angle);
    EXPECT_EQ(target.centerX, centre ? 30 : 10);
    EXPECT_EQ(target.centerY, centre ? 40 : 10);
    EXPECT_EQ(target.curve.size(), c.brush == alignBrushCurve ? 2u : 0u);
    EXPECT_EQ(target.curveCopy, target.curve);
    EXPECT_EQ(target.ellipse, c.brush == alignBrushCurve);
    EXPECT_EQ(target.vanish[3], c.brush == alignBrushVanish ? V(7, 8) : V());
    EXPECT_EQ(target.vanishCount, c.brush == alignBrushVanish ? 4 : 0);
  }
}

TEST(SnapData, OtherBrushesAndBadStoredValuesChangeNothingHarmful) {
  CMangaAlign align;
  align.SetBrush(alignBrushParallel);
  align.angle = 2.0;
  CSnapData stored;
  stored.Get(&align);
  for (TMangaAlignBrush brush : {alignBrushNone, alignBrushCrisscross, alignBrush3D}) {
    align.SetBrush(brush);
    align.angle = 3.0;
    // These brushes have no stored form, so Get leaves the earlier parallel ruler in place: the
    // angle remains 2.0 although the ruler now says 3.0.
    stored.Get(&align);
    EXPECT_EQ(stored.kind, CSnapData::kindParallel);
    EXPECT_EQ(stored.angle, 2.0);
  }
  // Values read from a file.
  stored.kind = CSnapData::kindVanish;
  // Set limits the count to 0..4 before it reaches the ruler, so 1000 gives 4 and -3 gives 0.
  stored.vanishCount = 1000;
  stored.Set(&align);
  EXPECT_EQ(align.vanishCount, 4);
  stored.vanishCount = -3;
  stored.Set(&align);
  EXPECT_EQ(align.vanishCount, 0);
  // A kind that is not known leaves the brush as it was.
  stored.kind = 99;
  align.SetBrush(alignBrushCurve);
  stored.Set(&align);
  EXPECT_EQ(align.Brush(), alignBrushCurve);
  // Null is accepted in both directions; nothing is compared afterwards, the calls just have to
  // return.
  stored.Get(nullptr);
  stored.Set(nullptr);
}

}  // namespace
}  // namespace neet
