// The brush list panel: display order against selection order, the drag
// threshold, what a drop does to groups and to the list, a list changed
// under a drag, and what the rows and the drag feedback look like.
#include "engine/panels/brush_list_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/brush/manga_control.h"
#include "tests/support/fake_scroll_bar.h"

namespace neet {
namespace {

constexpr int R = 20;  // row height at magnification 1
int Mid(int row) { return row * R + R / 2; }

// A list of brushes named by the letters, each in the given group.
struct Scene {
  Scene(const std::wstring& names, std::vector<int> groupOf, std::vector<CBrushListGroup> g = {}) {
    for (size_t i = 0; i < names.size(); ++i) {
      auto b = std::make_shared<CBrushInfo>();
      b->name = std::wstring(1, names[i]);
      b->group = groupOf[i];
      list.push_back(b);
    }
    view.Initialize(&bar, 0, &list);
    view.groups = std::move(g);
    view.previewOn = false;
    view.OnResize(200, 300, 170, 64);
  }
  std::wstring Order() const {
    std::wstring s;
    for (const auto& b : list) s += b->name;
    return s;
  }
  // Press at row a, moves through the rows' y, release at the last.
  CMangaBrushListView::TResult Drag(std::vector<int> ys, TButtonType button = btnLeft) {
    view.OnMouseMove(5, ys[0], button);
    view.OnMouseDown(5, ys[0], button);
    for (size_t i = 1; i < ys.size(); ++i) view.OnMouseMove(5, ys[i], button);
    return view.OnMouseUp(5, ys.back(), button);
  }

  BrushList list;
  FakeScrollBar bar;
  CMangaBrushListView view;
};

CBrushListGroup Group(const wchar_t* name, bool open) {
  CBrushListGroup g;
  g.name = name;
  g.expand = open;
  return g;
}

TEST(BrushListView, DisplayOrderPutsGroupsFirstAndHidesClosedOnes) {
  // Storage: a(-1) b(1) c(0) d(-1) e(0) f(7: no such group).
  Scene s(L"abcdef", {-1, 1, 0, -1, 0, 7}, {Group(L"G0", true), Group(L"G1", false)});
  // Rows: G0, c, e, G1, a, d.
  EXPECT_EQ(s.view.ListNum(), 6);
  bool isGroup = false;
  const std::vector<std::pair<int, bool>> rows = {{0, true}, {2, false}, {4, false}, {1, true}, {0, false}, {3, false}};
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(s.view.GetIndex(Mid(int(r)), &isGroup), rows[r].first) << "row " << r;
    EXPECT_EQ(isGroup, rows[r].second) << "row " << r;
  }
  EXPECT_EQ(s.view.GetIndex(Mid(6), &isGroup), -1);
  EXPECT_EQ(s.view.IndexToOrder(4), 2);
  EXPECT_EQ(s.view.IndexToOrder(3), 5);
  EXPECT_EQ(s.view.IndexToOrder(1), -1) << "in a closed group";
  EXPECT_EQ(s.view.IndexToOrder(5), -1) << "in no listed group";
  s.view.onGroup = true;
  EXPECT_EQ(s.view.IndexToOrder(1), 3) << "header row of group 1";

  // The selection order walks closed groups too: c e b a d.
  std::vector<int> order;
  int position = 0;
  s.view.SetActiveIndex(1);
  s.view.GetIndexOrder(order, &position);
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 0, 3}));
  EXPECT_EQ(position, 2);
  EXPECT_EQ(s.view.NextIndex(), 0);
  EXPECT_EQ(s.view.PrevIndex(), 4);
  s.view.SetActiveIndex(3);
  EXPECT_EQ(s.view.NextIndex(), -1) << "stops at the end";

  // The list shown below a preview box.
  s.view.top = 70;
  EXPECT_EQ(s.view.GetIndex(70 + 5, &isGroup), 0);
  EXPECT_TRUE(isGroup);
  EXPECT_EQ(s.view.GetIndex(69, &isGroup), -1);
}

TEST(BrushListView, NextAndPreviousAtTheEdges) {
  Scene three(L"abc", {-1, -1, -1});
  EXPECT_EQ(three.view.NextIndex(), 0) << "no active brush: the first";
  EXPECT_EQ(three.view.PrevIndex(), -1);
  Scene one(L"a", {-1});
  one.view.SetActiveIndex(0);
  EXPECT_EQ(one.view.NextIndex(), -1);
  EXPECT_EQ(one.view.PrevIndex(), -1);
  one.view.SetActiveIndex(5);
  EXPECT_EQ(one.view.activeIndex, -1) << "an invalid index clears the selection";
}

TEST(BrushListView, EmptyGroupCannotBeOpenedAndDrawsAFaintTriangle) {
  Scene s(L"a", {1}, {Group(L"Empty", false), Group(L"Full", false)});
  s.view.OnMouseDown(5, Mid(0), btnLeft);
  EXPECT_FALSE(s.view.groups[0].expand);
  s.view.OnMouseDown(5, Mid(1), btnLeft);
  EXPECT_TRUE(s.view.groups[1].expand);
  s.view.OnMouseDown(5, Mid(1), btnRight);
  EXPECT_TRUE(s.view.groups[1].expand) << "only the left button opens and closes";

  s.view.UpdateViewList(nullptr, false);
  // The triangles' centres: (10, 10) and (10, 30).
  const int faint = s.view.listImage.PixelGet(10, 10).r, solid = s.view.listImage.PixelGet(10, 30).r;
  EXPECT_GT(faint, 0xb0);
  EXPECT_LT(faint, 0xdb);
  EXPECT_LT(solid, 0x20);
}

TEST(BrushListView, DragNeedsMoreThanThirteenPixelsOfTravel) {
  Scene s(L"abc", {-1, -1, -1});
  // Press on c (row 2), 13 pixels up onto b: selected, nothing moves.
  EXPECT_EQ(s.Drag({41, 35, 28}), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(s.Order(), L"abc");
  EXPECT_EQ(s.view.activeIndex, 2) << "the press selected c";
  // 6 down and 8 back up: 14 pixels, released on b.
  EXPECT_EQ(s.Drag({41, 47, 39}), (CMangaBrushListView::TResult{1, 1}));
  EXPECT_EQ(s.Order(), L"acb");
  EXPECT_EQ(s.view.activeIndex, 1);
  EXPECT_FALSE(s.view.dragging);
  EXPECT_EQ(s.view.dragIndex, -1);
}

TEST(BrushListView, DropsChangeGroups) {
  // Onto the header of a closed group: c joins it, the group opens, no move.
  Scene header(L"abc", {0, -1, -1}, {Group(L"G", false)});
  EXPECT_EQ(header.Drag({Mid(2), Mid(1), Mid(0)}), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(header.Order(), L"abc");
  EXPECT_EQ(header.list[2]->group, 0);
  EXPECT_TRUE(header.view.groups[0].expand);

  // A grouped brush onto a loose one takes the loose one's group.
  Scene loose(L"ab", {0, -1}, {Group(L"G", true)});  // rows: G, a, b
  EXPECT_EQ(loose.Drag({Mid(1), Mid(2)}), (CMangaBrushListView::TResult{1, 1}));
  EXPECT_EQ(loose.Order(), L"ba");
  EXPECT_EQ(loose.list[1]->group, -1);

  // A loose brush dropped on a grouped one moves into the group.
  Scene into(L"abc", {-1, 0, -1}, {Group(L"G", true)});  // rows: G, b, a, c
  EXPECT_EQ(into.Drag({Mid(3), Mid(1)}), (CMangaBrushListView::TResult{1, 1}));
  EXPECT_EQ(into.Order(), L"acb");
  EXPECT_EQ(into.list[1]->group, 0);
}

TEST(BrushListView, ReorderKeepsTheCurrentBrushTheSameEntry) {
  Scene s(L"abcd", {-1, -1, -1, -1});
  CMangaControl control;
  control.SetBrushNormal(s.list[3]);
  CBrushInfo* current = control.BrushNormal();
  s.Drag({Mid(3), Mid(2), Mid(0)});
  EXPECT_EQ(s.Order(), L"dabc");
  EXPECT_EQ(control.BrushNormal(), current);
  EXPECT_EQ(s.list[0].get(), current);
  current->curR = 77;
  EXPECT_EQ(s.list[0]->curR, 77);
}

TEST(BrushListView, ListChangedUnderADragMovesNothing) {
  Scene removed(L"abc", {-1, -1, -1});
  removed.view.OnMouseMove(5, Mid(2), btnLeft);
  removed.view.OnMouseDown(5, Mid(2), btnLeft);
  removed.view.OnMouseMove(5, Mid(0), btnLeft);
  removed.list.erase(removed.list.begin() + 1);  // b deleted by a shortcut
  EXPECT_EQ(removed.view.OnMouseUp(5, Mid(0), btnLeft), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(removed.Order(), L"ac");

  Scene reloaded(L"abc", {-1, -1, -1});
  reloaded.view.OnMouseMove(5, Mid(2), btnLeft);
  reloaded.view.OnMouseDown(5, Mid(2), btnLeft);
  reloaded.view.OnMouseMove(5, Mid(0), btnLeft);
  reloaded.list[2] = std::make_shared<CBrushInfo>();  // same count, other entry
  reloaded.list[2]->name = L"z";
  reloaded.view.OnMouseUp(5, Mid(0), btnLeft);
  EXPECT_EQ(reloaded.Order(), L"abz");
}

TEST(BrushListView, PressesByButtonAndAfterADoubleClick) {
  Scene s(L"abc", {-1, -1, -1});
  s.view.SetActiveIndex(0);
  EXPECT_EQ(s.view.OnMouseDown(5, Mid(1), btnRight), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(s.view.activeIndex, 0) << "a right press selects nothing";
  EXPECT_TRUE(s.view.dragging);
  EXPECT_EQ(s.view.dragIndex, 1);
  s.view.OnMouseUp(5, Mid(1), btnRight);
  s.view.OnDoubleClick();
  EXPECT_EQ(s.view.OnMouseDown(5, Mid(2), btnLeft), (CMangaBrushListView::TResult{0, 0}));
  EXPECT_EQ(s.view.activeIndex, 0) << "the press after a double click is swallowed";
  EXPECT_EQ(s.view.OnMouseDown(5, Mid(2), btnLeft), (CMangaBrushListView::TResult{1, 2}));
  EXPECT_EQ(s.view.OnMouseDown(5, Mid(9), btnLeft), (CMangaBrushListView::TResult{0, 0}));
}

TEST(BrushListView, SizeAndNameTexts) {
  const std::vector<std::pair<double, std::wstring>> sizes = {
      {100.0, L"100"}, {99.5, L"99.5"}, {10.0, L"10"}, {150.7, L"150"}, {2000.0, L"2000"}};
  for (const auto& [size, text] : sizes) EXPECT_EQ(CMangaBrushListView::SizeText(size), text) << size;

  CBrushInfo script;
  script.name = L"Marker";
  script.SetProgram();
  script.scriptFile = L"/elsewhere/marker.bs";
  EXPECT_EQ(CMangaBrushListView::NameText(script), L"Marker [marker.bs]");
  CBrushInfo bitmap;
  bitmap.name = L"Leaf";
  bitmap.SetBitmap();
  bitmap.bitmapFile = L"leaf_1.png";
  EXPECT_EQ(CMangaBrushListView::NameText(bitmap), L"Leaf [leaf_1.png]");
  EXPECT_EQ(CMangaBrushListView::ThumbColor(brushScatter).Value(), 0xff3a59f8u);
  EXPECT_EQ(CMangaBrushListView::ThumbColor(brushStamp).Value(), 0xffffffffu);
}

// True when some pixel of the rectangle is strongly red.
bool HasRed(const CImage32& image, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const TBpp32 p = image.PixelGet(x, y);
      if (p.r > 0xc0 && p.g < 0x60 && p.b < 0x60) return true;
    }
  return false;
}

TEST(BrushListView, RowsShowChipSizeAndDragFeedback) {
  Scene s(L"ab", {-1, -1});
  s.list[0]->SetAir();
  s.list[1]->curR = 12;  // differs from its saved size
  s.view.SetActiveIndex(0);
  s.view.UpdateViewList(nullptr, false);
  const CImage32& img = s.view.listImage;
  EXPECT_EQ(img.PixelGet(10, 10).Value(), 0xffd0d0d0u) << "airbrush chip";
  EXPECT_FALSE(HasRed(img, 22, 0, 30, R)) << "saved size in black";
  EXPECT_TRUE(HasRed(img, 22, R, 30, R)) << "changed size in red";
  EXPECT_EQ(img.PixelGet(150, 5).Value(), 0xffbfe1fau) << "active row: highlight at 128 over white";
  EXPECT_EQ(img.PixelGet(150, 2 * R + 6).Value(), 0xffffffffu) << "checkerboard below the rows";
  EXPECT_EQ(img.PixelGet(150, 2 * R + 2).Value(), 0xffe8e8e8u);

  s.view.OnMouseMove(5, Mid(0), btnLeft);
  s.view.OnMouseDown(5, Mid(0), btnLeft);
  s.view.OnMouseMove(5, Mid(1), btnLeft);  // 20 pixels
  s.view.UpdateViewList(nullptr, false);
  EXPECT_EQ(img.PixelGet(0, R).Value(), 0xff0000ffu) << "blue frame round the drop row";
  EXPECT_EQ(img.PixelGet(1, R + 1).Value(), 0xff0000ffu);
  s.view.OnMouseUp(5, Mid(1), btnLeft);

  s.view.UpdateViewList(nullptr, true);
  EXPECT_EQ(img.PixelGet(150, 2 * R + 2).Value(), 0xfff9f9f9u) << "washed out with white at 192";
}

}  // namespace
}  // namespace neet
