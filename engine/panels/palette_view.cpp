/*
 * Turns a borrowed list of palette entries into a scrolled picture of square cells, and pointer
 * positions back into entry indexes. Draw works out the column and row counts that CellX, CellY
 * and OnIndex read, so a drawing has to come before hit testing, and again after the list or the
 * width changes. A press stores pressIndex_, moves store pointedIndex_, and the release compares
 * the two to report a right click or to reorder the list in place. The pointer handlers do not
 * redraw; that is left to the caller.
 */
#include "engine/panels/palette_view.h"

#include <algorithm>

#include "engine/base/ui_style.h"
#include "engine/panels/panel_frame.h"
#include "engine/panels/scroll_bar_fit.h"

namespace neet {

namespace {

constexpr TBpp32 kWhite = Bpp32(0xffffffff);
constexpr TBpp32 kBlack = Bpp32(0xff000000);
constexpr TBpp32 kRed = Bpp32(0xffff0000);
constexpr TBpp32 kBlue = Bpp32(0xff0000ff);
constexpr TBpp32 kCheckerGrey = Bpp32(0xffe8e8e8);
constexpr int kCheckerCell = 5;

// Outline opacities: every cell, the pointed cell, the active cell (drawn
// twice, one pixel apart) and the veil over the grid during a drag.
constexpr uint8_t kCellEdge = 24;
constexpr uint8_t kPointedEdge = 128;
constexpr uint8_t kActiveEdge = 196;
constexpr uint8_t kDragVeil = 96;

}  // namespace

void CMangaPaletteView::Initialize(platform::ScrollBar* bar, int top, std::vector<CMangaPalette>* entries) {
  bar_ = bar;
  Initialize(top, entries);
}

// The column and row counts stay those of the last drawing, so the grid needs a redraw before hit
// tests fit the new set.
void CMangaPaletteView::Initialize(int top, std::vector<CMangaPalette>* entries) {
  top_ = top;
  entries_ = entries;
  EndPress();
  pointedIndex_ = -1;
  activeIndex_ = -1;
}

int CMangaPaletteView::BarPos() const { return bar_ ? bar_->Position() : 0; }

void CMangaPaletteView::ClearIndex() {
  pointedIndex_ = -1;
  activeIndex_ = -1;
}

void CMangaPaletteView::SetActiveIndex(int i) {
  if (Valid(i)) activeIndex_ = i;
}

void CMangaPaletteView::SetOnIndex(int i) {
  if (i == -1 || Valid(i)) pointedIndex_ = i;
}

void CMangaPaletteView::SetColor(TBpp32 c) {
  for (int i = 0; i < Count(); ++i) {
    if ((*entries_)[i].color == c) {
      activeIndex_ = i;
      return;
    }
  }
}

// The entries behind the erased one move down by one, so an index kept across the erase could name
// another colour or lie past the end.
void CMangaPaletteView::EraseActive() {
  if (!Valid(activeIndex_)) return;
  entries_->erase(entries_->begin() + activeIndex_);
  pointedIndex_ = -1;
  activeIndex_ = -1;
  EndPress();
}

bool CMangaPaletteView::DeleteEnabled() const { return Count() > 0 && Valid(activeIndex_); }

CMangaPalette* CMangaPaletteView::ActivePalette() {
  return DeleteEnabled() ? &(*entries_)[activeIndex_] : nullptr;
}

// At a magnification of 1.5 a cell is 21 pixels. The lower bound of 1 keeps the divisions in
// OnIndex from dividing by zero.
int CMangaPaletteView::W() const { return std::max(1, int(14 * UIMag())); }

// Zero columns means that nothing has been laid out yet. With 7 columns of 14 pixels, entry 9 lies
// at x = 28, y = 14.
int CMangaPaletteView::CellX(int i) const { return columns_ > 0 ? i % columns_ * W() : 0; }

int CMangaPaletteView::CellY(int i) const { return columns_ > 0 ? i / columns_ * W() : 0; }

int CMangaPaletteView::OnIndex(int x, int y) const {
  const int S = W();
  // Only the cells shown count: a swatch dragged out of the grid must not
  // land on one scrolled out of sight above or below it.
  const int shownY = y - top_;
  if (x < 0 || shownY < 0 || x >= image_.Width() || shownY >= image_.Height()) return -1;
  const int gridY = shownY + BarPos();
  const int column = x / S, row = gridY / S;
  // Without the column test, the gap on the right would hit the next line: in a 100-pixel grid
  // with 7 columns of 14, x = 99 gives column 7, which would count as the first cell one row down.
  if (column >= columns_ || row >= rows_) return -1;
  const int index = row * columns_ + column;
  return Valid(index) ? index : -1;
}

void CMangaPaletteView::DrawCell(int i, TBpp32 colour) {
  const int S = W();
  const int x = CellX(i), y = CellY(i) - BarPos();
  image_.Fill(x, y, S, S, kWhite);
  image_.Fill(x + 1, y + 1, S - 2, S - 2, colour);
}

void CMangaPaletteView::Draw() {
  const int S = W(), width = image_.Width(), height = image_.Height();
  FillPanelChecker(&image_, 0, 0, width, height, kCheckerCell, kWhite, kCheckerGrey);

  // Line ends: a cell whose right edge would reach the image's right edge
  // starts the next line. The first line end fixes the columns; a line end
  // after the last entry adds no row.
  const int n = Count();
  columns_ = 0;
  int lineEnds = 0;
  for (int i = 0, x = 0; i < n; ++i) {
    x += S;
    // With 7 columns, 14 entries end a line at entries 6 and 13, but the last end is not counted,
    // which makes 2 rows. A grid narrower than two cells ends a line at each entry and gets one
    // column.
    if (x + S < width) continue;
    x = 0;
    if (columns_ == 0) columns_ = i + 1;
    if (i != n - 1) ++lineEnds;
  }
  // No line end was met, so the entries share one line. An empty set keeps 0 columns, which CellX
  // and CellY allow for.
  if (columns_ == 0) columns_ = n;
  rows_ = 1 + lineEnds;

  const int scroll = BarPos();
  auto visible = [&](int i) {
    const int y = CellY(i) - scroll;
    return y + S > 0 && y < height;
  };
  for (int i = 0; i < n; ++i) {
    if (!visible(i)) continue;
    DrawCell(i, (*entries_)[i].color);
    DrawPanelFrame(&image_, CellX(i), CellY(i) - scroll, S - 1, S - 1, kBlack, kCellEdge);
  }
  if (Valid(pointedIndex_))
    DrawPanelFrame(&image_, CellX(pointedIndex_), CellY(pointedIndex_) - scroll, S - 1, S - 1, kRed, kPointedEdge);
  // Drawn after the pointed mark, so the active mark covers it when both are on the same cell. The
  // inner frame is S − 3 because it starts one pixel in and ends one pixel short of the outer one.
  if (Valid(activeIndex_)) {
    const int x = CellX(activeIndex_), y = CellY(activeIndex_) - scroll;
    DrawPanelFrame(&image_, x, y, S - 1, S - 1, kRed, kActiveEdge);
    DrawPanelFrame(&image_, x + 1, y + 1, S - 3, S - 3, kRed, kActiveEdge);
  }

  // Previews the drop: the veil pales the whole grid, then the target cell is painted over it in
  // the pressed entry's colour. Over the pressed cell itself there is no veil, only the blue
  // frame.
  if (pressed_ && !locked_ && Valid(pointedIndex_) && Valid(pressIndex_)) {
    if (pointedIndex_ != pressIndex_) image_.Fill(kWhite, kDragVeil);
    const int x = CellX(pointedIndex_), y = CellY(pointedIndex_) - scroll;
    DrawCell(pointedIndex_, (*entries_)[pressIndex_].color);
    DrawPanelFrame(&image_, x, y, S - 1, S - 1, kBlue, 255);
    DrawPanelFrame(&image_, x + 1, y + 1, S - 3, S - 3, kBlue, 255);
  }
}

void CMangaPaletteView::UpdateView(platform::ImageDisplay* window) {
  Draw();
  image_.Display(window, 0, top_);
}

CPaletteUpdate CMangaPaletteView::OnMouseDown(int x, int y, TButtonType button) {
  pressButton_ = button;
  CPaletteUpdate result;
  // A swallowed press starts nothing, so the release after it finds no press and reports nothing.
  if (swallowPress_) {
    swallowPress_ = false;
    return result;
  }
  const int index = OnIndex(x, y);
  if (index < 0) return result;
  // The left button reports its entry at the press, the right one only at the release.
  // activeIndex_ is not changed here; the window does that from the result.
  if (button == btnLeft) {
    result.kind = 1;
    result.index = index;
  }
  if (button == btnLeft || button == btnRight) {
    pressed_ = true;
    pressIndex_ = index;
  }
  return result;
}

CPaletteUpdate CMangaPaletteView::OnMouseMove(int x, int y, TButtonType) {
  pointerX_ = x;
  pointerY_ = y;
  pointedIndex_ = OnIndex(x, y);
  return {};
}

CPaletteUpdate CMangaPaletteView::OnMouseUp(int, int, TButtonType) {
  CPaletteUpdate result;
  const int s = pressIndex_, t = pointedIndex_;
  // Both indexes are checked again because the list may have shrunk since they were stored. A
  // release away from the cells moves nothing.
  if (pressed_ && Valid(s) && Valid(t)) {
    if (t == s && pressButton_ == btnRight) {
      result.kind = 2;
      result.colourIndex = s;
    } else if (!locked_) {
      // Entry s goes to place t; the entries between shift towards s.
      auto first = entries_->begin();
      // From A B C D E, moving entry 1 to place 3 gives A C D B E, and moving entry 3 to place 1
      // gives A D B C E. Equal places leave the order alone but still report the entry.
      if (s < t)
        std::rotate(first + s, first + s + 1, first + t + 1);
      else if (s > t)
        std::rotate(first + t, first + s, first + s + 1);
      result.kind = 1;
      result.index = t;
    }
  }
  EndPress();
  return result;
}

void CMangaPaletteView::EndPress() {
  pressed_ = false;
  pressIndex_ = -1;
}

void CMangaPaletteView::ScrollToEntry(int i) {
  if (!bar_ || !Valid(i)) return;
  ScrollIntoView(bar_, CellY(i), W(), image_.Height());
}

CPaletteUpdate CMangaPaletteView::OnResize(int width, int height) {
  image_.Resize(width, height);
  // Rows as the last redraw laid them out; the window redraws next.
  if (bar_) {
    FitScrollBar(bar_, rows_, W(), height);
    ForceScrollBar(bar_);
  }
  return {};
}

}  // namespace neet
