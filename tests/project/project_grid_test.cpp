// The page grid: where pages stand, what marks them, and picking and
// dragging them with the mouse. Pages are blank, so their thumbnails are
// 64 × 64 checkerboards (row height 70, page setup 1024 × 1024), and each
// is tagged with its original index in nombreAdjustX to follow reorderings.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/project/manga_project_view.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"
#include "platform/os/image_display.h"
#include "tests/support/fake_scroll_bar.h"

namespace neet {
namespace project_grid_test {

constexpr int kThumb = 64;  // trunc(70 × 0.92)

class CountingDisplay : public platform::ImageDisplay {
 public:
  void Show(const platform::PixelSource&, const platform::CopyArea& area) override { areas.push_back(area); }
  void Read(uint8_t*, int, int) override {}
  std::vector<platform::CopyArea> areas;
};

// A project of `pages` blank pages in a grid of width × height, drawn.
void MakeGrid(CMangaProjectView& p, int pages, int begin, int dir, int width, int height) {
  ASSERT_TRUE(p.SetPageNum(pages));
  p.SetPageBegin(begin);
  p.SetPageDir(dir);
  for (int i = 0; i < pages; ++i) p.Page(i)->nombreAdjustX = i;
  p.OnResize(width, height);
  p.UpdateView(nullptr);
}

std::string Order(const CMangaProjectView& p) {
  std::string s;
  for (int i = 0; i < p.PageNum(); ++i) s += std::to_string(p.Page(i)->nombreAdjustX);
  return s;
}

// The centre of page i's thumbnail as last drawn.
int CentreX(const CMangaProjectView& p, int i) { return p.Page(i)->rect.x + p.Page(i)->rect.w / 2; }
int CentreY(const CMangaProjectView& p, int i) { return p.Page(i)->rect.y + p.Page(i)->rect.h / 2; }

bool IsChecker(TBpp32 c) { return c.a == 255 && c.r == c.g && c.g == c.b && (c.r == 255 || c.r == 232); }

TEST(ProjectGrid, PagesStandOnTheirSideOfTheirRow) {
  // 4 pages in a grid 200 wide: spine at 100, left thumbnails at
  // 100 − 3 − 64, right ones at 104; row r spans 70r .. 70r + 69. A page
  // with an odd number ends its row with marks on the spine.
  struct Case {
    int begin;
    int dir;
    int row[4];
    bool left[4];
    bool paired[4];
    bool marked[3];  // rows 0-2
  };
  const Case cases[] = {
      {1, 0, {0, 1, 1, 2}, {true, false, true, false}, {false, true, true, false}, {true, true, false}},
      {1, 1, {0, 1, 1, 2}, {false, true, false, true}, {false, true, true, false}, {true, true, false}},
      {2, 0, {0, 0, 1, 1}, {false, true, false, true}, {true, true, true, true}, {true, true, false}},
      {2, 1, {0, 0, 1, 1}, {true, false, true, false}, {true, true, true, true}, {true, true, false}},
  };
  for (const Case& c : cases) {
    CMangaProjectView p;
    MakeGrid(p, 4, c.begin, c.dir, 200, 300);
    const CImage32& grid = p.GridImage();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "begin " << c.begin << " dir " << c.dir << " page " << i);
      const int tx = c.left[i] ? 100 - 3 - kThumb : 104, ty = 70 * c.row[i] + 35 - kThumb / 2;
      EXPECT_TRUE(p.Page(i)->rect.Same(NRECT(tx, ty, kThumb, kThumb)));
      EXPECT_EQ(grid.PixelGet(tx, ty + 20).r, 0) << "the thumbnail's frame";
      EXPECT_TRUE(IsChecker(grid.PixelGet(tx + 20, ty + 20)));
      // The other side of the row shows the partner or the row band.
      const int otherX = c.left[i] ? 104 + 20 : 100 - 3 - kThumb + 20;
      EXPECT_EQ(IsChecker(grid.PixelGet(otherX, ty + 20)), c.paired[i]);
    }
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid.PixelGet(100, 70 * r + 35).r < 128, c.marked[r]) << "row " << r;
    // Below the last row: the grey background.
    EXPECT_EQ(grid.PixelGet(50, 250).r, 128);
  }
}

TEST(ProjectGrid, EmptyProjectAndNoWidthDrawOnlyWhatTheyShould) {
  CMangaProjectView p;
  CountingDisplay display;
  p.OnResize(50, 40);
  p.UpdateView(&display);
  EXPECT_TRUE(p.GridImage().IsFlat(TBpp32{128, 128, 128, 255}));
  ASSERT_EQ(display.areas.size(), 1u);

  // A panel narrower than its scroll bar: no image, nothing shown.
  ASSERT_TRUE(p.SetPageNum(3));
  p.OnResize(-12, 40);
  p.UpdateView(&display);
  EXPECT_EQ(p.GridImage().Width(), 0);
  EXPECT_EQ(display.areas.size(), 1u);
  EXPECT_TRUE(p.Page(0)->rect.IsNull());
}

// Renders text as the grid's captions are rendered, on the row band at (0, 0).
CImage32 Caption(const std::wstring& s, NRECT* extent) {
  CImage32 image(40, 14);
  image.Fill(TBpp32{224, 224, 224, 255});
  CTextSurface32 surface(&image);
  CTextRender text;
  text.DrawString(&surface, s, 0, 0, extent, true);
  return image;
}

// The grid's pixels at (x, y) equal the rendering of s, in the 10 rows
// that stand beside the thumbnail.
bool CaptionIs(const CImage32& grid, int x, int y, const std::wstring& s) {
  NRECT extent;
  const CImage32 expected = Caption(s, &extent);
  int ink = 0;
  for (int j = 0; j < std::min(extent.h, 10); ++j) {
    for (int i = 0; i < extent.w; ++i) {
      const TBpp32 a = grid.PixelGet(x + i, y + j), b = expected.PixelGet(i, j);
      if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
      ink += b.r < 128;
    }
  }
  return ink > 0;
}

TEST(ProjectGrid, SpreadCaptionReadsLeftToRightAndPartnerIsCrossedOut) {
  // The page with number 2 carries the spread over number 3 (index 1 with
  // begin 1, index 0 with begin 2).
  struct Case {
    int begin;
    int dir;
    bool left;  // the spread page stands on the left
    const wchar_t* caption;
    const wchar_t* reversed;
  };
  const Case cases[] = {
      {1, 0, false, L"3/2", L"2/3"},
      {1, 1, true, L"2/3", L"3/2"},
      {2, 0, false, L"3/2", L"2/3"},
      {2, 1, true, L"2/3", L"3/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "begin " << c.begin << " dir " << c.dir);
    CMangaProjectView p;
    MakeGrid(p, 4, c.begin, c.dir, 260, 300);
    const int own = 2 - c.begin, partner = own + 1;
    p.Page(own)->spread = true;
    p.UpdateView(nullptr);
    const CImage32& grid = p.GridImage();
    const NRECT spread = p.Page(own)->rect;
    const bool left = c.left;
    EXPECT_EQ(spread.x < 130, left);
    // Left of a left-hand page by twice 10 pixels; right of a right-hand one by 5.
    const int x = left ? spread.x - 20 : spread.x + spread.w + 5, y = spread.y + spread.h - 10;
    EXPECT_TRUE(CaptionIs(grid, x, y, c.caption));
    EXPECT_FALSE(CaptionIs(grid, x, y, c.reversed));

    // The partner is darkened and crossed by a red X through its centre.
    const NRECT covered = p.Page(partner)->rect;
    const TBpp32 centre = grid.PixelGet(covered.x + covered.w / 2, covered.y + covered.h / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    const TBpp32 shaded = grid.PixelGet(covered.x + 20, covered.y + 5);
    EXPECT_TRUE(shaded.r < 232 && shaded.r > 190) << int(shaded.r);
  }
}

TEST(ProjectGrid, CaptionColourTellsWhetherTheNumberIsPrinted) {
  // A page with a document but no template, while numbers are on, is red;
  // a hidden number is red; a disabled number grey, which wins.
  struct Case {
    bool document;
    bool nombre;
    int pos;
    bool disabled;
    TBpp32 ink;
  };
  const TBpp32 black{0, 0, 0, 255}, red{0, 0, 255, 255}, grey{160, 160, 160, 255};
  const Case cases[] = {
      {false, true, -1, false, black}, {true, true, -1, false, red}, {true, false, -1, false, black},
      {false, true, 3, false, red},    {true, true, 3, true, grey},
  };
  for (const Case& c : cases) {
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(1));
    p.SetNombre(c.nombre);
    p.SetPath(L"/tmp/book.zrps");
    if (c.document) {
      p.Page(0)->filename = L"0001.zrp";
      // A document's thumbnail stands in for the placeholder.
      CImage32 square(kThumb, kThumb);
      square.Fill(TBpp32{255, 255, 255, 255});
      p.SetThumbnail(*p.Page(0), square);
    }
    p.Page(0)->nombrePos = c.pos;
    p.Page(0)->nombreDisabled = c.disabled;
    p.OnResize(200, 80);
    p.UpdateView(nullptr);
    const NRECT cell = p.Page(0)->rect;
    const CImage32& grid = p.GridImage();
    // The darkest pixel of the caption "1" left of the page is its ink.
    TBpp32 ink{255, 255, 255, 255};
    for (int y = cell.y + cell.h - 10; y < cell.y + cell.h; ++y)
      for (int x = cell.x - 10; x < cell.x - 1; ++x) {
        const TBpp32 px = grid.PixelGet(x, y);
        if (px.r + px.g + px.b < ink.r + ink.g + ink.b) ink = px;
      }
    EXPECT_TRUE(ink.r == c.ink.r && ink.g == c.ink.g && ink.b == c.ink.b)
        << c.document << c.nombre << c.pos << c.disabled << " got " << int(ink.r) << "," << int(ink.g) << ","
        << int(ink.b);
  }
}

TEST(ProjectGrid, CurrentPageFramedAndHoverTinted) {
  CMangaProjectView p;
  MakeGrid(p, 3, 1, 0, 200, 300);
  p.SetCurrent(1);
  p.UpdateView(nullptr);
  const CImage32& grid = p.GridImage();
  const NRECT current = p.Page(1)->rect;
  for (int k = 1; k <= 2; ++k) {
    const TBpp32 frame = grid.PixelGet(current.x - k, current.y - k);
    EXPECT_GT(frame.r, 224);
    EXPECT_LT(frame.g, 100);
  }
  EXPECT_EQ(grid.PixelGet(current.x - 3, current.y + 10).r, 224);

  const int x = CentreX(p, 2), y = CentreY(p, 2);
  const TBpp32 before = grid.PixelGet(x, y);
  p.OnMouseMove(x, y);
  p.UpdateView(nullptr);
  const TBpp32 tinted = grid.PixelGet(x, y);
  EXPECT_GE(tinted.r, before.r);
  EXPECT_LT(tinted.g, before.g);
  EXPECT_GT(tinted.g, before.g - 30);
}

TEST(ProjectGrid, PressDragAndDropReorderPages) {
  // 5 pages, begin 1: rows {0}, {1, 2}, {3, 4}. A step is a move to the
  // centre of the page at that index (-1: the empty row band), a press
  // ('d'), a release ('u') or a double click ('2').
  struct Step {
    char kind;
    int page;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* order;
    int current;
    bool moved;
  };
  const Case cases[] = {
      {"drop page 0 on page 3", {{'m', 0}, {'d', 0}, {'m', 3}, {'u', 0}}, "12304", 3, true},
      {"drop page 4 on page 1", {{'m', 4}, {'d', 0}, {'m', 1}, {'u', 0}}, "04123", 1, true},
      {"press and release only selects", {{'m', 2}, {'d', 0}, {'u', 0}}, "01234", 2, false},
      {"drop beside the pages", {{'m', 1}, {'d', 0}, {'m', -1}, {'u', 0}}, "01234", 1, false},
      {"double click, then move", {{'m', 0}, {'d', 0}, {'u', 0}, {'2', 0}, {'d', 0}, {'m', 3}, {'u', 0}},
       "01234", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaProjectView p;
    MakeGrid(p, 5, 1, 0, 200, 400);
    bool moved = false;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case 'm':
          if (s.page >= 0)
            p.OnMouseMove(CentreX(p, s.page), CentreY(p, s.page));
          else
            p.OnMouseMove(5, 35);
          p.UpdateView(nullptr);
          break;
        case 'd': p.OnMouseDown(nullptr, p.GridMouse().x, p.GridMouse().y); break;
        case 'u':
          p.OnMouseUp(&moved);
          p.UpdateView(nullptr);
          break;
        case '2': EXPECT_EQ(p.OnDoubleClick(), 0); break;
      }
    }
    EXPECT_EQ(Order(p), c.order);
    EXPECT_EQ(p.Current(), c.current);
    EXPECT_EQ(moved, c.moved);
    EXPECT_FALSE(p.GridMouse().dragging);
    EXPECT_EQ(p.GridMouse().dragSource, -1);
  }
}

TEST(ProjectGrid, DraggedPageFollowsTheMouse) {
  CMangaProjectView p;
  MakeGrid(p, 3, 1, 0, 200, 300);
  p.OnMouseMove(CentreX(p, 0), CentreY(p, 0));
  p.OnMouseDown(nullptr, p.GridMouse().x, p.GridMouse().y);
  // Over the empty band of row 0, right of the spine: half transparent.
  p.OnMouseMove(150, 20);
  p.UpdateView(nullptr);
  EXPECT_TRUE(p.GridMouse().dragging);
  const CImage32& grid = p.GridImage();
  const TBpp32 loose = grid.PixelGet(150 + 10, 20);
  EXPECT_TRUE(loose.r > 224 && loose.r < 255) << int(loose.r);
  // The source in its place is drawn at half opacity over the band.
  const NRECT source = p.Page(0)->rect;
  const TBpp32 faded = grid.PixelGet(source.x + 4, source.y + 20);
  EXPECT_NE(faded.r, 255);
  EXPECT_NE(faded.r, 232);
}

TEST(ProjectGrid, GridShownBelowATopOffsetIsHitWhereItIsShown) {
  CMangaProjectView p;
  CountingDisplay display;
  p.Initialize(nullptr, 20);
  MakeGrid(p, 3, 1, 0, 200, 300);
  p.UpdateView(&display);
  ASSERT_EQ(display.areas.size(), 1u);
  EXPECT_EQ(display.areas[0].y, 20);
  p.OnMouseMove(CentreX(p, 1), p.Page(1)->rect.y + 20);
  EXPECT_EQ(p.GridMouse().hover, 1);
  p.OnMouseMove(CentreX(p, 1), p.Page(1)->rect.y + 19);
  EXPECT_EQ(p.GridMouse().hover, -1);
}

TEST(ProjectGrid, ScrolledOutRowsAreNotDrawnNorHit) {
  // 5 pages in three rows of 70, 70 pixels visible: the bar's range is
  // 0..210 with a page of 71, so it stops at 139.
  CMangaProjectView p;
  FakeScrollBar bar;
  p.Initialize(&bar, 0);
  MakeGrid(p, 5, 1, 0, 200, 70);
  EXPECT_TRUE(bar.Enabled());
  EXPECT_EQ(bar.Max(), 210);
  EXPECT_EQ(bar.LargeStep(), 70);
  bar.SetPosition(500);
  p.OnResize(200, 70);
  EXPECT_EQ(bar.Position(), 139);
  p.UpdateView(nullptr);
  // Row 0 (page 0) lies wholly above the image; row 2 starts at 140 − 139.
  EXPECT_TRUE(p.Page(0)->rect.IsNull());
  EXPECT_EQ(p.Page(3)->rect.y, 1 + 35 - kThumb / 2);
  for (int y = 0; y < 70; y += 4) {
    p.OnMouseMove(100 - 3 - kThumb / 2, y);
    EXPECT_NE(p.GridMouse().hover, 0);
  }
  // Everything fits again: the bar is disabled at 0.
  p.OnResize(200, 400);
  EXPECT_FALSE(bar.Enabled());
  EXPECT_EQ(bar.Position(), 0);
}

TEST(ProjectGrid, PressAndDropAfterAScrollActOnThePageNowUnderTheMouse) {
  // 5 pages, one row of 70 visible. The mouse rests on page 0's place; the
  // wheel then brings row 1 there with no move in between: the page shown
  // under the pointer is page 2, and that is the one a press or a drop
  // must take.
  CMangaProjectView p;
  FakeScrollBar bar;
  p.Initialize(&bar, 0);
  MakeGrid(p, 5, 1, 0, 200, 70);
  const int x = CentreX(p, 0), y = CentreY(p, 0);
  p.OnMouseMove(x, y);
  ASSERT_EQ(p.GridMouse().hover, 0);
  bar.SetPosition(70);
  p.UpdateView(nullptr);
  ASSERT_TRUE(p.Page(2)->rect.Inside(x, y));
  p.OnMouseDown(nullptr, x, y);
  EXPECT_EQ(p.Current(), 2);
  bool moved = true;
  p.OnMouseUp(&moved);
  EXPECT_FALSE(moved);
  EXPECT_EQ(Order(p), "01234");

  // Page 4 (row 2, left) dragged just above its thumbnail, onto the row
  // band; the wheel back up then brings page 0 under the pointer, and the
  // drop lands there.
  bar.SetPosition(139);
  p.UpdateView(nullptr);
  p.OnMouseMove(CentreX(p, 4), CentreY(p, 4));
  p.OnMouseDown(nullptr, CentreX(p, 4), CentreY(p, 4));
  const int above = p.Page(4)->rect.y - 1;
  p.OnMouseMove(x, above);
  ASSERT_EQ(p.GridMouse().hover, -1);
  bar.SetPosition(0);
  p.UpdateView(nullptr);
  ASSERT_TRUE(p.Page(0)->rect.Inside(x, above));
  p.OnMouseUp(&moved);
  EXPECT_TRUE(moved);
  EXPECT_EQ(Order(p), "40123");
  EXPECT_EQ(p.Current(), 0);
}

}  // namespace
}  // namespace neet
