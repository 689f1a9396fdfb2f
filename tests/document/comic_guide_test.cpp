#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/document/comic_guide.h"

namespace neet {
namespace {

// 254 dpi is 100 pixels per centimetre.
constexpr int kDpi = 254;

// An axis-parallel mark from (x0, y0) to (x1, y1), drawn 2 pixels wide: a
// vertical one also at x + 1, a horizontal one also at y + 1.
struct Mark {
  int x0, y0, x1, y1;
  bool Vertical() const { return x0 == x1; }
  // Pixel (x, y) belongs to the mark, its ends allowed one pixel either way.
  bool Covers(int x, int y) const {
    const int lo = Vertical() ? std::min(y0, y1) : std::min(x0, x1);
    const int hi = Vertical() ? std::max(y0, y1) : std::max(x0, x1);
    const int along = Vertical() ? y : x, across = Vertical() ? x - x0 : y - y0;
    return (across == 0 || across == 1) && along >= lo - 1 && along <= hi + 1;
  }
};

// The four lines of a corner mark at bleed-box corner (x, y): 200 px long,
// pointing away from the page, the second line of each pair 30 px (the
// bleed) toward the page.
void Corner(std::vector<Mark>& marks, int x, int y, int inX, int inY) {
  marks.push_back({x, y, x, y - 200 * inY});
  marks.push_back({x + 30 * inX, y, x + 30 * inX, y - 200 * inY});
  marks.push_back({x, y, x - 200 * inX, y});
  marks.push_back({x, y + 30 * inY, x - 200 * inX, y + 30 * inY});
}

bool Black(const CImageTile32& image, int x, int y) { return image.PixelGet(x, y).Value() == 0xff000000u; }

// Every mark is drawn along its length on both of its pixel lines, and
// nothing else is drawn.
void ExpectExactly(const CImageTile32& image, const std::vector<Mark>& marks) {
  for (const Mark& m : marks) {
    const int lo = m.Vertical() ? std::min(m.y0, m.y1) : std::min(m.x0, m.x1);
    const int hi = m.Vertical() ? std::max(m.y0, m.y1) : std::max(m.x0, m.x1);
    for (int t = lo + 1; t < hi; ++t)
      for (int across = 0; across < 2; ++across) {
        const int x = m.Vertical() ? m.x0 + across : t, y = m.Vertical() ? t : m.y0 + across;
        ASSERT_TRUE(Black(image, x, y)) << "mark " << m.x0 << "," << m.y0 << " missing at " << x << "," << y;
      }
  }
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) {
      if (!image.TileGet(c, r)) continue;
      for (int y = r * 128; y < (r + 1) * 128; ++y)
        for (int x = c * 128; x < (c + 1) * 128; ++x) {
          if (!Black(image, x, y)) continue;
          ASSERT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const Mark& m) { return m.Covers(x, y); }))
              << "stray pixel at " << x << "," << y;
        }
    }
}

// A 18.2 × 25.7 cm page with 0.3 cm bleed on a 100 × 140 cm canvas: the
// bleed box is 1880 × 2630 px, from y = 5685 to 8315.
CMangaComicGuide Booklet() {
  CMangaComicGuide guide;
  guide.outerWidth = 18.2;
  guide.outerHeight = 25.7;
  guide.nuritashi = 0.3;
  return guide;
}

TEST(ComicGuide, SinglePageMarksTheCornersAndSideMiddles) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(10000, 14000));
  Booklet().DrawTombo(image, kDpi);
  std::vector<Mark> marks;
  Corner(marks, 4060, 5685, 1, 1);
  Corner(marks, 5940, 5685, -1, 1);
  Corner(marks, 4060, 8315, 1, -1);
  Corner(marks, 5940, 8315, -1, -1);
  marks.push_back({5000, 5685, 5000, 5485});
  marks.push_back({5000, 8315, 5000, 8515});
  marks.push_back({4060, 7000, 3860, 7000});
  marks.push_back({5940, 7000, 6140, 7000});
  ExpectExactly(image, marks);
}

TEST(ComicGuide, SpreadMarksOuterCornersPageMiddlesAndSpine) {
  const struct {
    double spineCm;
    int left, right, leftMiddle, rightMiddle;
    std::vector<int> spine;
  } cases[] = {
      {0.0, 3150, 6850, 4090, 5910, {5000}},
      {1.0, 3100, 6900, 4040, 5960, {4950, 5000, 5050}},
  };
  for (const auto& c : cases) {
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(10000, 14000));
    CMangaComicGuide guide = Booklet();
    guide.spread = true;
    guide.spineWidth = c.spineCm;
    guide.DrawTombo(image, kDpi);
    std::vector<Mark> marks;
    for (int x : c.spine) {
      marks.push_back({x, 5685, x, 5485});
      marks.push_back({x, 8315, x, 8515});
    }
    Corner(marks, c.left, 5685, 1, 1);
    Corner(marks, c.left, 8315, 1, -1);
    Corner(marks, c.right, 5685, -1, 1);
    Corner(marks, c.right, 8315, -1, -1);
    for (int x : {c.leftMiddle, c.rightMiddle}) {
      marks.push_back({x, 5685, x, 5485});
      marks.push_back({x, 8315, x, 8515});
    }
    marks.push_back({c.left, 7000, c.left - 200, 7000});
    marks.push_back({c.right, 7000, c.right + 200, 7000});
    SCOPED_TRACE(c.spineCm);
    ExpectExactly(image, marks);
  }
}

TEST(ComicGuide, InitTakesTheDocumentSizeAsTrimSize) {
  const struct {
    int w, h;
    double outerW, outerH, innerW, innerH;
  } cases[] = {
      {200, 200, 2.0, 2.0, 0.1, 0.1},  // inner frame at least 0.1 cm
      {3000, 4000, 30.0, 40.0, 27.0, 37.0},
      {310, 200, 3.1, 2.0, 0.1, 0.1},
  };
  for (const auto& c : cases) {
    CMangaComicGuide guide;
    guide.spread = true;
    guide.nuritashi = 0.5;
    guide.Init(c.w, c.h, kDpi);
    EXPECT_DOUBLE_EQ(guide.outerWidth, c.outerW);
    EXPECT_DOUBLE_EQ(guide.outerHeight, c.outerH);
    EXPECT_NEAR(guide.innerWidth, c.innerW, 1e-9);
    EXPECT_NEAR(guide.innerHeight, c.innerH, 1e-9);
    EXPECT_TRUE(guide.spread);
    EXPECT_EQ(guide.nuritashi, 0.5);
  }
}

}  // namespace
}  // namespace neet
