#include "engine/draw/halftone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw/circle_plain.h"
#include "engine/draw/dither.h"

namespace neet {
namespace {

int Ink(const CImage1& cell) {
  int n = 0;
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x) n += cell.PixelGet(x, y).v;
  return n;
}

TEST(Halftone, CellSizesFollowLinesAndResolution) {
  struct Case {
    THalftoneType type;
    double lines;
    int dpi;
    int side;
  };
  const Case cases[] = {
      {halftoneCircle, 60, 600, 7},  {halftoneCircle, 30, 600, 14},  {halftoneCircle, 20, 600, 21},
      {halftoneCircle, 10, 600, 42}, {halftoneXLine, 60, 600, 10},   {halftoneYLine, 45, 600, 13},
      {halftoneXLine, 0, 40, 40},    {halftoneCircle, 1000, 600, 2}, {halftoneXLine, 60, -600, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.lines);
    CHalftoneData screen;
    screen.Create(c.type, c.lines, c.dpi);
    EXPECT_EQ(screen.CellWidth(), c.side);
    EXPECT_EQ(screen.CellHeight(), c.side);
  }
  EXPECT_EQ(CDither().Halftone().CellWidth(), 7);
}

TEST(Halftone, LineCellsGrowRowByRowAndMirrorEachOther) {
  CHalftoneData rows, columns;
  rows.Create(halftoneXLine, 60, 600);
  columns.Create(halftoneYLine, 60, 600);
  EXPECT_EQ(Ink(*rows.LevelCell(1)), 1);
  const CImage1& half = *rows.LevelCell(128);
  EXPECT_EQ(Ink(half), 51);
  EXPECT_EQ(half.PixelGet(9, 4).v, 1);
  EXPECT_EQ(half.PixelGet(0, 5).v, 1);
  EXPECT_EQ(half.PixelGet(1, 5).v, 0);
  EXPECT_EQ(Ink(*rows.LevelCell(255)), 100);
  for (int level = 0; level < 256; ++level)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(rows.LevelCell(level)->PixelGet(x, y).v, columns.LevelCell(level)->PixelGet(y, x).v) << level;
}

TEST(Halftone, DotCellsAboveMiddleAreInvertedDotsBelowIt) {
  CHalftoneData dots;
  dots.Create(halftoneCircle, 20, 600);  // 21 × 21: the candidate-circle path
  for (int i = 0; i < 128; ++i) {
    const CImage1& low = *dots.LevelCell(i);
    const CImage1& high = *dots.LevelCell(255 - i);
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) ASSERT_EQ(low.PixelGet(x, y).v ^ 1, high.PixelGet(x, y).v) << i;
  }
  for (int i = 1; i < 128; ++i) EXPECT_GE(Ink(*dots.LevelCell(i)), Ink(*dots.LevelCell(i - 1))) << i;
  EXPECT_NEAR(Ink(*dots.LevelCell(64)), 441 * 64 / 127.0, 441 * 0.04);
}

TEST(Halftone, ScreensArePeriodicAndKeepTheirMeanInk) {
  struct Case {
    THalftoneType type;
    double lines;
    int cellsPerPeriod;  // the 8 × 8 mixing matrix; the 45-degree lattice doubles it
  };
  for (const Case c : {Case{halftoneCircle, 60, 16}, Case{halftoneCircle, 20, 16}, Case{halftoneXLine, 53, 8},
                       Case{halftoneYLine, 60, 8}}) {
    CHalftoneData screen;
    screen.Create(c.type, c.lines, 600);
    const int px = screen.CellWidth() * c.cellsPerPeriod, py = screen.CellHeight() * c.cellsPerPeriod;
    for (int level : {1, 37, 100, 127, 128, 200, 254}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " lines " << c.lines << " level " << level);
      int ink = 0;
      for (int y = -py; y < 0; ++y)
        for (int x = -px; x < 0; ++x) {
          const int v = screen.DitherPixel(x, y, level).v;
          ink += v;
          ASSERT_EQ(v, screen.DitherPixel(x + px, y, level).v) << x << "," << y;
          ASSERT_EQ(v, screen.DitherPixel(x, y + py, level).v) << x << "," << y;
          ASSERT_EQ(v, screen.DitherPixel(x + 3 * px, y + 2 * py, level).v) << x << "," << y;
        }
      EXPECT_NEAR(double(ink) / (px * py), level / 255.0, 0.03);
    }
  }
}

TEST(Halftone, DotScreenAtMiddleLevelIsACheckerboard) {
  CHalftoneData dots;
  dots.Create(halftoneCircle, 60, 600);
  for (int y = -14; y < 14; ++y)
    for (int x = -14; x < 14; ++x) {
      const int cell = ((x + 14) / 7 + (y + 14) / 7) % 2;
      ASSERT_EQ(dots.DitherPixel(x, y, 128).v, cell == 0 ? 1 : 0) << x << "," << y;
    }
}

TEST(Halftone, ScreensWithoutCellsGiveInkOnlyAtFullLevel) {
  CHalftoneData never;
  CHalftoneData none;
  none.Create(halftoneNone, 60, 600);
  CHalftoneData cleared;
  cleared.Create(halftoneXLine, 60, 600);
  cleared.Clear();
  for (const CHalftoneData* s : {&never, &none, &cleared})
    for (int x : {-7, 0, 13})
      for (int level : {0, 1, 128, 254, 255}) {
        EXPECT_EQ(s->DitherPixel(x, -x, level).v, level == 255 ? 1 : 0);
        EXPECT_EQ(s->Pixel(x, -x, level).v, level == 255 ? 1 : 0);
      }
}

TEST(Halftone, CopiesLookUpAlike) {
  CHalftoneData dots;
  dots.Create(halftoneCircle, 33, 600);
  const CHalftoneData copy(dots);
  CHalftoneData assigned;
  assigned = dots;
  for (int level = 0; level < 256; level += 17)
    for (int i = 0; i < 400; ++i) {
      const int x = i * 7 - 900, y = i * 13 - 2000;
      ASSERT_EQ(copy.DitherPixel(x, y, level).v, dots.DitherPixel(x, y, level).v);
      ASSERT_EQ(assigned.DitherPixel(x, y, level).v, dots.DitherPixel(x, y, level).v);
    }
}

// How the candidate dots of large cells are drawn.
CCircleInfo<TBpp1> CandidateDot() {
  CCircleInfo<TBpp1> dot;
  dot.color = TBpp1(1);
  dot.alpha = 255;
  dot.antiAlias = true;
  dot.subDiv = 20;
  return dot;
}

// Large dots as first made: every one of the 1024 candidate circles drawn
// and its ink counted, the closest to each level chosen (first on ties).
TEST(Halftone, LargeDotsAreTheClosestOfTheDrawnCandidates) {
  // The best candidates are searched, not all counted: sizes from the
  // smallest large cell up to a 1200 dpi key.
  const struct {
    double lines;
    int dpi;
  } cases[] = {{26.5, 600}, {18.0, 600}, {7.0, 600}, {3.0, 600}, {5.0, 1200}};
  for (const auto [lines, dpi] : cases) {
    CHalftoneData dots;
    dots.Create(halftoneCircle, lines, dpi);
    const int n = dots.CellWidth();
    ASSERT_GE(n * n, 256);
    const CCircleInfo<TBpp1> dot = CandidateDot();
    const double cx = n * 0.5 + 0.25, cy = n * 0.5 + 1.0 / 6.0;
    auto draw = [&](int k) {
      CImage1 cell(n, n);
      cell.Fill(TBpp1(0));
      FillCircle1(&cell, cx, cy, (k / 1023.0) * 0.5 * std::sqrt(2.0) * 1.1 * n, &dot);
      return cell;
    };
    std::vector<double> coverage(1024);
    for (int k = 0; k < 1024; ++k) coverage[size_t(k)] = Ink(draw(k)) / (double(n) * n);
    for (int j = 0; j < 128; ++j) {
      const double want = j / 127.0;
      int best = 0;
      for (int k = 1; k < 1024; ++k)
        if (std::fabs(coverage[size_t(k)] - want) < std::fabs(coverage[size_t(best)] - want)) best = k;
      const CImage1 cell = draw(best);
      ASSERT_TRUE(dots.LevelCell(j)->IsSame(cell)) << "n " << n << " level " << j;
    }
  }
}

// Dots at the largest cells, made on several threads over the cells of
// another screen of the same size: every level is the closest of the 1024
// counted candidates (first on ties), drawn as the circle fill draws it, its
// inverse above the middle, and the runs those of the cells' own counts.
TEST(Halftone, CappedDotsAreTheClosestOfTheCountedCandidates) {
  constexpr int kDpi = 10000;
  CHalftoneData dots;
  // 9.77 lines: a line screen of the largest side first, so the dots are
  // drawn over cells holding lines; then 5 lines (1024) and 7 lines (1010,
  // rows with spare bits).
  dots.Create(halftoneYLine, 9.77, kDpi);
  ASSERT_EQ(dots.CellWidth(), CHalftoneData::kMaxCellSide);
  for (const double lines : {5.0, 7.0}) {
    dots.Create(halftoneCircle, lines, kDpi);
    const int n = dots.CellWidth();
    ASSERT_EQ(n, lines == 5.0 ? 1024 : 1010);
    const CCircleInfo<TBpp1> dot = CandidateDot();
    const double cx = n * 0.5 + 0.25, cy = n * 0.5 + 1.0 / 6.0;
    auto radius = [n](int k) { return (k / 1023.0) * 0.5 * std::sqrt(2.0) * 1.1 * n; };
    const double area = double(n) * n;
    std::vector<double> coverage(1024);
    for (int k = 0; k < 1024; ++k) coverage[size_t(k)] = double(CountCircle1(n, n, cx, cy, radius(k), &dot)) / area;
    for (int j = 0; j < 128; ++j) {
      const double want = j / 127.0;
      int best = 0;
      for (int k = 1; k < 1024; ++k)
        if (std::fabs(coverage[size_t(k)] - want) < std::fabs(coverage[size_t(best)] - want)) best = k;
      CImage1 cell(n, n);
      cell.Fill(TBpp1(0));
      FillCircle1(&cell, cx, cy, radius(best), &dot);
      ASSERT_TRUE(dots.LevelCell(j)->IsSame(cell)) << "n " << n << " level " << j;
      CImage1 inverse(cell);
      for (int y = 0; y < n; ++y) {
        TBpp1* row = inverse.PixelAddressY(y);
        for (int i = 0; i < inverse.LineBytes(); ++i) row[i].v = uint8_t(~row[i].v);
      }
      ASSERT_TRUE(dots.LevelCell(255 - j)->IsSame(inverse)) << "n " << n << " level " << 255 - j;
    }
    // Spare bits stay clear (IsSame ignores them, ink counts do not).
    for (int i = 0; i < 256; ++i) {
      const CImage1& level = *dots.LevelCell(i);
      for (int y = 0; y < n; ++y)
        ASSERT_EQ(level.PixelAddressY(y)[level.LineBytes() - 1].v & ~level.LastByteMask(), 0) << i << " row " << y;
    }
    CHalftoneData counted(dots);
    counted.InterporateCells();
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(dots.LowLevel(i), counted.LowLevel(i)) << i;
      ASSERT_EQ(dots.HighLevel(i), counted.HighLevel(i)) << i;
      ASSERT_EQ(dots.Fraction(i), counted.Fraction(i)) << i;
    }
  }
}

// A screen made over another keeps nothing of it: cells, runs and sizes
// equal a fresh screen's after every change of type and size, large cells
// (which share one block) included, and a copy taken before the next change
// keeps its cells through it.
TEST(Halftone, RemadeScreensEqualFreshOnes) {
  struct Step {
    THalftoneType type;
    double lines;
    int dpi = 600;
  };
  const Step steps[] = {{halftoneXLine, 28.6}, {halftoneCircle, 20}, {halftoneXLine, 30}, {halftoneCircle, 7},  {halftoneCircle, 200},
                        {halftoneCircle, 7},  {halftoneYLine, 60}, {halftoneNone, 60}, {halftoneCircle, 33},
                        // Same side again (kept), then another kind of the same side.
                        {halftoneCircle, 33.2}, {halftoneXLine, 33.2}, {halftoneYLine, 33.2}, {halftoneCircle, 33},
                        // Large dots: sides 339, then lines of that side over them, smaller and
                        // larger dots, small ones, large ones again, none.
                        {halftoneCircle, 5, 2400}, {halftoneXLine, 7.08, 2400}, {halftoneCircle, 6, 2400},
                        {halftoneCircle, 4, 2400}, {halftoneCircle, 40, 2400}, {halftoneCircle, 5, 2400},
                        {halftoneNone, 5, 2400}, {halftoneCircle, 4, 2400}};
  CHalftoneData reused;
  CHalftoneData before;  // a copy of the last step's screen
  const Step* last = nullptr;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.type << " " << step.lines << " " << step.dpi);
    reused.Create(step.type, step.lines, step.dpi);
    CHalftoneData fresh;
    fresh.Create(step.type, step.lines, step.dpi);
    ASSERT_EQ(reused.CellWidth(), fresh.CellWidth());
    ASSERT_EQ(reused.HasCells(), fresh.HasCells());
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(reused.LevelCell(i)->Width(), fresh.LevelCell(i)->Width()) << i;
      ASSERT_EQ(reused.LevelCell(i)->Height(), fresh.LevelCell(i)->Height()) << i;
      if (fresh.LevelCell(i)->Width() > 0) {
        ASSERT_TRUE(reused.LevelCell(i)->IsSame(*fresh.LevelCell(i))) << i;
      }
      if (step.type != halftoneNone) {
        ASSERT_EQ(reused.LowLevel(i), fresh.LowLevel(i)) << i;
        ASSERT_EQ(reused.HighLevel(i), fresh.HighLevel(i)) << i;
        ASSERT_EQ(reused.Fraction(i), fresh.Fraction(i)) << i;
      }
    }
    const CHalftoneData copy(reused);
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(copy.DitherPixel(i * 7 - 500, i * 3 - 200, i % 256).v, fresh.DitherPixel(i * 7 - 500, i * 3 - 200, i % 256).v);
    if (last) {
      CHalftoneData then;
      then.Create(last->type, last->lines, last->dpi);
      for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(before.LevelCell(i) != nullptr, then.LevelCell(i) != nullptr) << i;
        if (then.LevelCell(i) && then.LevelCell(i)->Width() > 0) {
          ASSERT_TRUE(before.LevelCell(i)->IsSame(*then.LevelCell(i))) << "kept copy, level " << i;
        }
      }
    }
    before = reused;
    last = &step;
  }
}

// The row lookup gives DitherPixel's ink for every screen kind, at negative
// and positive positions, across cell and matrix boundaries.
TEST(Halftone, RowLookupEqualsPixelLookups) {
  struct Case {
    THalftoneType type;
    double lines;
  };
  const Case cases[] = {{halftoneCircle, 60}, {halftoneCircle, 18}, {halftoneCircle, 300}, {halftoneXLine, 53},
                        {halftoneYLine, 20},  {halftoneNone, 60}};
  uint32_t seed = 1;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 8); };
  for (const Case& c : cases) {
    CHalftoneData screen;
    screen.Create(c.type, c.lines, 600);
    for (int round = 0; round < 200; ++round) {
      const int x = next() % 4000 - 2000, y = next() % 4000 - 2000, n = 1 + next() % 300;
      std::vector<TBpp8> levels(static_cast<size_t>(n));
      for (TBpp8& v : levels) v = TBpp8(uint8_t(round % 3 == 0 ? (next() % 2) * 255 : next()));
      // Runs of empty, full and other levels, as layers have them.
      if (round % 3 == 1)
        for (int i = 0; i < n;) {
          const int pick = next() % 3, len = 1 + next() % 24;
          const uint8_t v = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : next());
          for (int k = 0; k < len && i < n; ++k, ++i) levels[size_t(i)] = TBpp8(v);
        }
      std::vector<uint8_t> ink(static_cast<size_t>(n));
      screen.DitherRow(x, y, levels.data(), n, ink.data());
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(ink[size_t(i)], screen.DitherPixel(x + i, y, levels[size_t(i)].v).v)
            << "type " << c.type << " at " << x + i << "," << y << " level " << int(levels[size_t(i)].v);
    }
  }
}

TEST(Dither, MatrixStyles) {
  CDither d;
  EXPECT_EQ(d.Type(), ditherHalftone);
  d.SetType(ditherThreshold);
  EXPECT_TRUE(d.Exists(3, 5, 128));
  EXPECT_FALSE(d.Exists(3, 5, 127));
  struct Case {
    TDither style;
    int firstX, firstY;  // the one position inked at level 1 in each 4 × 4 cell
  };
  for (const Case c : {Case{ditherBayer, 0, 0}, Case{ditherXLine, 0, 0}, Case{ditherYLine, 0, 0}}) {
    d.SetType(c.style);
    for (int y = -4; y < 4; ++y)
      for (int x = -4; x < 4; ++x) {
        EXPECT_EQ(d.Exists(x, y, 1), ((x + 4) % 4 == c.firstX && (y + 4) % 4 == c.firstY)) << x << "," << y;
        EXPECT_TRUE(d.Exists(x, y, 241));
        EXPECT_FALSE(d.Exists(x, y, 0));
      }
  }
  // Lines: level 64 (just above 16 × 3) inks the top row of the cell only,
  // or the left column.
  d.SetType(ditherXLine);
  EXPECT_TRUE(d.Exists(3, 0, 64));
  EXPECT_FALSE(d.Exists(0, 1, 64));
  d.SetType(ditherYLine);
  EXPECT_TRUE(d.Exists(0, 3, 64));
  EXPECT_FALSE(d.Exists(1, 0, 64));
  d.SetSize(0);
  EXPECT_FALSE(d.Exists(1, 1, 200));
}

}  // namespace
}  // namespace neet
