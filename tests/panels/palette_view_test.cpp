// The palette grid: line ends, hit tests, picking, right clicks and drags,
// the locked grid, marking by colour, erasing, and indexes kept inside the
// set shown.
#include "engine/panels/palette_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_scroll_bar.h"

namespace neet {
namespace {

constexpr int S = 14;  // cell size at magnification 1

// n entries whose red channel and name are their index.
std::vector<CMangaPalette> Set(int n) {
  std::vector<CMangaPalette> v(n);
  for (int i = 0; i < n; ++i) {
    v[i].color = Bpp32(0xff000000u | uint32_t(i) << 16);
    v[i].name = std::to_wstring(i);
  }
  return v;
}

std::wstring Names(const std::vector<CMangaPalette>& v) {
  std::wstring s;
  for (const CMangaPalette& e : v) s += e.name + L",";
  return s;
}

// A grid of width × 60 below a toolbar of `top` pixels, drawn once.
void Lay(CMangaPaletteView& grid, std::vector<CMangaPalette>* set, int width, int top = 0) {
  grid.Initialize(top, set);
  grid.OnResize(width, 60);
  grid.Draw();
}

// The same bound to a bar, which is fitted to the lines drawn.
void Lay(CMangaPaletteView& grid, FakeScrollBar& bar, std::vector<CMangaPalette>* set, int width, int top = 0) {
  grid.Initialize(&bar, top, set);
  Lay(grid, set, width, top);
  grid.OnResize(width, 60);
}

// The centre of cell i in window pixels.
int CX(const CMangaPaletteView& g, int i) { return i % g.Columns() * S + S / 2; }
int CY(const CMangaPaletteView& g, int i) { return g.Top() + i / g.Columns() * S + S / 2; }

CPaletteUpdate Click(CMangaPaletteView& g, int from, int to, TButtonType b, CPaletteUpdate* press = nullptr) {
  g.OnMouseMove(CX(g, from), CY(g, from), b);
  const CPaletteUpdate p = g.OnMouseDown(CX(g, from), CY(g, from), b);
  if (press) *press = p;
  g.OnMouseMove(CX(g, to), CY(g, to), b);
  return g.OnMouseUp(CX(g, to), CY(g, to), b);
}

TEST(PaletteGrid, LineEndsFixColumnsAndRows) {
  struct Case {
    int width, entries, columns, rows;
  } cases[] = {
      {100, 20, 7, 3},  // 7 × 14 = 98: the 8th cell would reach 100
      {98, 20, 6, 4},   // the 7th cell would touch the edge
      {99, 20, 7, 3},
      {28, 3, 1, 3},
      {29, 3, 2, 2},
      {100, 14, 7, 2},  // a line end after the last entry adds no row
      {100, 5, 5, 1},   // no line end: every entry on one line
      {100, 0, 0, 1},
      {5, 2, 1, 2},     // narrower than a cell
  };
  for (const Case& c : cases) {
    std::vector<CMangaPalette> set = Set(c.entries);
    CMangaPaletteView grid;
    Lay(grid, &set, c.width);
    EXPECT_EQ(grid.Columns(), c.columns) << c.width << " px, " << c.entries << " entries";
    EXPECT_EQ(grid.Rows(), c.rows) << c.width << " px, " << c.entries << " entries";
  }
}

TEST(PaletteGrid, HitTest) {
  std::vector<CMangaPalette> set = Set(10);
  FakeScrollBar bar;
  bar.SetRange(0, 100);
  CMangaPaletteView grid;
  grid.Initialize(&bar, 20, &set);
  grid.OnResize(100, 60);
  grid.Draw();
  struct Case {
    int x, y, index;
  } cases[] = {
      {0, 20, 0},   {13, 33, 0},  {14, 20, 1},  {97, 20, 6},
      {98, 20, -1},             // the gap right of the last column
      {20, 34, 8},  {41, 34, 9},  {43, 34, -1},  // past the last entry
      {5, 48, -1},              // below the last row
      {5, 19, -1},  {-1, 25, -1}, {-1, -1, -1},  // above or left of the grid
  };
  for (const Case& c : cases) EXPECT_EQ(grid.OnIndex(c.x, c.y), c.index) << c.x << ", " << c.y;
  bar.SetPosition(14);  // one line scrolled away
  EXPECT_EQ(grid.BarPos(), 14);
  EXPECT_EQ(grid.OnIndex(5, 20), 7);
  EXPECT_EQ(grid.OnIndex(5, 34), -1);

  std::vector<CMangaPalette> none;
  CMangaPaletteView empty;
  Lay(empty, &none, 100);
  EXPECT_EQ(empty.OnIndex(5, 5), -1);
  EXPECT_FALSE(empty.DeleteEnabled());
  EXPECT_EQ(empty.ActivePalette(), nullptr);
  empty.SetColor(Bpp32(0xff000000));
  EXPECT_EQ(empty.ActiveIndex(), -1);
}

// A pointer dragged out of the grid is over no entry, not over one that is
// scrolled out of sight above or below the cells shown: a swatch dropped
// there stays where it was.
TEST(PaletteGrid, OnlyTheCellsShownAreHit) {
  std::vector<CMangaPalette> set = Set(70);  // 10 lines of 7 at 100 px
  FakeScrollBar bar;
  CMangaPaletteView grid;
  Lay(grid, bar, &set, 100, 20);
  bar.SetPosition(2 * S);  // two lines scrolled away above
  grid.Draw();
  struct Case {
    int x, y, index;
  } cases[] = {
      {5, 20, 14}, {5, 79, 42},             // the first and last pixel rows shown
      {5, 19, -1}, {5, 20 - S, -1},         // above: lines scrolled away
      {5, 80, -1}, {5, 80 + 3 * S, -1},     // below: lines not yet shown
  };
  for (const Case& c : cases) EXPECT_EQ(grid.OnIndex(c.x, c.y), c.index) << c.x << ", " << c.y;

  for (const int y : {5, 100}) {
    grid.OnMouseMove(5, 27, btnLeft);
    EXPECT_EQ(grid.OnMouseDown(5, 27, btnLeft).index, 14);
    grid.OnMouseMove(5, y, btnLeft);
    EXPECT_EQ(grid.PointedIndex(), -1) << y;
    EXPECT_EQ(grid.OnMouseUp(5, y, btnLeft).kind, 0) << y;
    EXPECT_EQ(Names(set), Names(Set(70))) << y;
  }
}

// A resize fits the bound bar to the rows of the last redraw and pulls a
// position that no longer exists back into range.
TEST(PaletteGrid, ResizeFitsTheScrollBar) {
  std::vector<CMangaPalette> set = Set(70);  // 10 rows of 7 at 100 px
  FakeScrollBar bar;
  CMangaPaletteView grid;
  Lay(grid, bar, &set, 100);
  EXPECT_TRUE(bar.Enabled());
  EXPECT_EQ(bar.Max(), 10 * S);
  EXPECT_EQ(bar.Page(), 61);
  bar.SetPosition(bar.Max());
  const int last = bar.Position();
  EXPECT_GT(last, 0);
  grid.OnResize(100, 120);  // taller: less to scroll
  EXPECT_EQ(bar.Page(), 121);
  EXPECT_LE(bar.Position(), bar.Max() - bar.Page());
  EXPECT_LT(bar.Position(), last);
  grid.OnResize(100, 400);  // everything visible
  EXPECT_FALSE(bar.Enabled());
}

TEST(PaletteGrid, ClicksAndDrags) {
  struct Case {
    const char* what;
    bool locked;
    int from, to;
    TButtonType button;
    int pressKind, kind, index, colourIndex;
    std::wstring order;
  } cases[] = {
      {"left click", false, 2, 2, btnLeft, 1, 1, 2, 0, L"0,1,2,3,4,"},
      {"right click", false, 2, 2, btnRight, 0, 2, 0, 2, L"0,1,2,3,4,"},
      {"left drag to the end", false, 0, 4, btnLeft, 1, 1, 4, 0, L"1,2,3,4,0,"},
      {"left drag back", false, 3, 1, btnLeft, 1, 1, 1, 0, L"0,3,1,2,4,"},
      {"right drag", false, 4, 0, btnRight, 0, 1, 0, 0, L"4,0,1,2,3,"},
      {"middle button", false, 1, 3, btnMiddle, 0, 0, 0, 0, L"0,1,2,3,4,"},
      {"locked left click", true, 2, 2, btnLeft, 1, 0, 0, 0, L"0,1,2,3,4,"},
      {"locked drag", true, 0, 4, btnLeft, 1, 0, 0, 0, L"0,1,2,3,4,"},
      {"locked right click", true, 2, 2, btnRight, 0, 2, 0, 2, L"0,1,2,3,4,"},
  };
  for (const Case& c : cases) {
    std::vector<CMangaPalette> set = Set(5);
    CMangaPaletteView grid;
    grid.SetLocked(c.locked);
    Lay(grid, &set, 100);
    CPaletteUpdate press;
    const CPaletteUpdate up = Click(grid, c.from, c.to, c.button, &press);
    EXPECT_EQ(press.kind, c.pressKind) << c.what;
    if (c.pressKind == 1) {
      EXPECT_EQ(press.index, c.from) << c.what;
    }
    EXPECT_EQ(up.kind, c.kind) << c.what;
    EXPECT_EQ(up.index, c.index) << c.what;
    EXPECT_EQ(up.colourIndex, c.colourIndex) << c.what;
    EXPECT_EQ(Names(set), c.order) << c.what;
    EXPECT_FALSE(grid.Pressed()) << c.what;
    EXPECT_EQ(grid.PressIndex(), -1) << c.what;
  }
}

TEST(PaletteGrid, ReleaseOutsideAndDoubleClick) {
  std::vector<CMangaPalette> set = Set(5);
  CMangaPaletteView grid;
  Lay(grid, &set, 100);
  grid.OnMouseDown(CX(grid, 1), CY(grid, 1), btnLeft);
  grid.OnMouseMove(99, 50, btnLeft);  // nothing under the pointer
  EXPECT_EQ(grid.OnMouseUp(99, 50, btnLeft).kind, 0);
  EXPECT_EQ(Names(set), L"0,1,2,3,4,");

  grid.OnDoubleClick();
  EXPECT_EQ(grid.OnMouseDown(CX(grid, 1), CY(grid, 1), btnLeft).kind, 0);  // swallowed
  EXPECT_FALSE(grid.Pressed());
  EXPECT_EQ(grid.OnMouseDown(CX(grid, 1), CY(grid, 1), btnLeft).kind, 1);  // the next one counts
}

TEST(PaletteGrid, MarkingAndErasing) {
  std::vector<CMangaPalette> set = Set(5);
  set[3].color = set[1].color;
  CMangaPaletteView grid;
  Lay(grid, &set, 100);
  grid.SetColor(set[1].color);
  EXPECT_EQ(grid.ActiveIndex(), 1);  // the first of two equal entries
  grid.SetColor(Bpp32(0x00000000));  // alpha differs from every entry
  EXPECT_EQ(grid.ActiveIndex(), 1);
  grid.SetActiveIndex(5);
  grid.SetActiveIndex(-2);
  EXPECT_EQ(grid.ActiveIndex(), 1);
  grid.SetOnIndex(9);
  EXPECT_EQ(grid.PointedIndex(), -1);
  grid.SetOnIndex(4);
  EXPECT_EQ(grid.PointedIndex(), 4);

  ASSERT_TRUE(grid.DeleteEnabled());
  EXPECT_EQ(grid.ActivePalette()->name, L"1");
  grid.EraseActive();
  EXPECT_EQ(Names(set), L"0,2,3,4,");
  EXPECT_EQ(grid.ActiveIndex(), -1);
  EXPECT_EQ(grid.PointedIndex(), -1);
  EXPECT_FALSE(grid.DeleteEnabled());
  grid.EraseActive();  // nothing active: nothing erased
  EXPECT_EQ(set.size(), 4u);
}

// A press held while the window shows another set, or while the active entry
// is erased, must not move entries of the set shown afterwards.
TEST(PaletteGrid, HeldPressDoesNotOutliveTheSet) {
  std::vector<CMangaPalette> first = Set(10), shorter = Set(3);
  CMangaPaletteView grid;
  Lay(grid, &first, 100);
  grid.OnMouseDown(CX(grid, 8), CY(grid, 8), btnLeft);
  grid.OnMouseMove(CX(grid, 9), CY(grid, 9), btnLeft);
  grid.SetActiveIndex(8);
  grid.Initialize(0, &shorter);
  EXPECT_EQ(grid.ActiveIndex(), -1);
  EXPECT_EQ(grid.PointedIndex(), -1);
  grid.Draw();
  EXPECT_EQ(grid.OnMouseUp(0, 0, btnLeft).kind, 0);
  EXPECT_EQ(Names(shorter), L"0,1,2,");
  EXPECT_EQ(Names(first), L"0,1,2,3,4,5,6,7,8,9,");

  std::vector<CMangaPalette> set = Set(5);
  grid.Initialize(0, &set);
  grid.Draw();
  grid.OnMouseDown(CX(grid, 3), CY(grid, 3), btnLeft);
  grid.SetActiveIndex(0);
  grid.EraseActive();  // entry 3 is now "4"
  grid.OnMouseMove(CX(grid, 1), CY(grid, 1), btnLeft);
  EXPECT_EQ(grid.OnMouseUp(0, 0, btnLeft).kind, 0);
  EXPECT_EQ(Names(set), L"1,2,3,4,");
}

TEST(PaletteGrid, DrawingCellsMarksAndDragFeedback) {
  std::vector<CMangaPalette> set = Set(3);
  set[0].color = Bpp32(0xff336699);
  for (bool locked : {false, true}) {
    CMangaPaletteView grid;
    grid.SetLocked(locked);
    Lay(grid, &set, 100);
    const CImageViewWin32& img = grid.Image();
    EXPECT_EQ(img.PixelGet(7, 7).Value(), 0xff336699u);       // cell colour
    EXPECT_EQ(img.PixelGet(1, 0).Value(), 0xffe7e7e7u);       // faint cell edge: 255 − 24
    EXPECT_EQ(img.PixelGet(60, 2).Value(), 0xffffffffu);      // checker, white cell
    EXPECT_EQ(img.PixelGet(60 + 5, 2).Value(), 0xffe8e8e8u);  // checker, grey cell

    grid.SetActiveIndex(1);
    grid.OnMouseMove(CX(grid, 2), CY(grid, 2), btnLeft);
    grid.Draw();
    EXPECT_EQ(img.PixelGet(S + 1, 7).Value(), 0xffc40000u);  // active: inner red edge at 196
    EXPECT_GT(img.PixelGet(2 * S, 7).r, img.PixelGet(2 * S, 7).g);  // pointed: red edge

    // Dragging entry 0 over entry 2: the grid is veiled and entry 0's colour
    // shows in cell 2 in a blue frame; a locked grid shows nothing of it.
    grid.OnMouseMove(CX(grid, 0), CY(grid, 0), btnLeft);
    grid.OnMouseDown(CX(grid, 0), CY(grid, 0), btnLeft);
    grid.OnMouseMove(CX(grid, 2), CY(grid, 2), btnLeft);
    grid.Draw();
    if (locked) {
      EXPECT_EQ(img.PixelGet(65, 2).Value(), 0xffe8e8e8u);
      EXPECT_EQ(img.PixelGet(2 * S + 7, 7), set[2].color);
    } else {
      EXPECT_GT(img.PixelGet(65, 2).r, 0xe8);
      EXPECT_EQ(img.PixelGet(2 * S + 7, 7).Value(), 0xff336699u);
      EXPECT_EQ(img.PixelGet(2 * S, 7).Value(), 0xff0000ffu);
      EXPECT_EQ(img.PixelGet(2 * S + 1, 7).Value(), 0xff0000ffu);
    }
  }
}

}  // namespace
}  // namespace neet
