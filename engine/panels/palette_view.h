#pragma once
// CMangaPaletteView: the grid of colour cells in the palette window, and the
// record CPaletteUpdate that its handlers return to the window.
//
// Cells are S × S pixels, S = W() = trunc(14 × UIMag()), laid out in list
// order from the top-left, S apart. A line ends when the next cell would
// reach the grid image's right edge (x + S ≥ width), so a 100-pixel grid
// holds 7 cells per line and a 98-pixel grid 6. Columns() and Rows() come
// from the latest redraw (UpdateView or Draw) and drive the hit test.
//
// Pointer positions are window pixels: the grid starts `top` pixels down
// (below the window's toolbar) and scrolls by the bar's position. The grid
// never loads, saves or creates entries and never touches the drawing
// colour: a press, release or move returns what the window should do.
//
// The set shown is owned by the window; the grid keeps a pointer to it and
// indexes into it. Initialize, EraseActive and the handlers keep every
// index they hold inside that set or at −1. UI thread only.
#include <cstdint>
#include <vector>

#include "engine/3d/pointer_button.h"
#include "engine/files/palette_file.h"
#include "engine/image/image_view.h"
#include "platform/os/image_display.h"
#include "platform/os/scroll_bar.h"

namespace neet {

// What the window should do after a grid handler; all 0 for nothing.
struct CPaletteUpdate {
  // 0 nothing; 1 make entry `index` the active entry and its colour the
  // drawing colour; 2 entry `colourIndex` was right-clicked (its colour
  // becomes the background colour).
  int kind = 0;
  int index = 0;
  int colourIndex = 0;
};

class CMangaPaletteView {
 public:
  // Binds the grid to a set (null shows an empty grid) below a toolbar of
  // `top` pixels. Clears the press, the pointed and the active entry: the
  // indexes of another set mean nothing here.
  void Initialize(platform::ScrollBar* bar, int top, std::vector<CMangaPalette>* entries);
  // The same, keeping the bound scroll bar.
  void Initialize(int top, std::vector<CMangaPalette>* entries);
  // The scroll bar's position; 0 without a bar.
  int BarPos() const;

  void ClearIndex();
  // Ignored unless i names an entry.
  void SetActiveIndex(int i);
  // −1 clears the pointed entry; other values are ignored unless they name
  // an entry.
  void SetOnIndex(int i);
  // Marks the first entry equal to c in all four channels; unchanged when
  // none is.
  void SetColor(TBpp32 c);
  // Removes the active entry (later ones move up) and clears the pointed
  // and active entry and any held press; nothing unless an entry is active.
  void EraseActive();
  // Scrolls the bar just far enough that entry i shows, as whole as the
  // bar's last position allows, laid out as the last drawing did; an index
  // that names no entry scrolls nothing.
  void ScrollToEntry(int i);
  // The set is not empty and an entry is active.
  bool DeleteEnabled() const;
  // The active entry, or null.
  CMangaPalette* ActivePalette();

  // Redraws the grid image and shows it at (0, top) of the window (nothing
  // is shown for a null window).
  void UpdateView(platform::ImageDisplay* window);
  // Redraws the grid image: a white and light-grey checker, the cells, the
  // pointed and active marks and, while an entry is dragged, the drop
  // feedback.
  void Draw();
  const CImageViewWin32& Image() const { return image_; }

  int W() const;
  // The entry under a window point, −1 for none: also outside the grid
  // image (over entries scrolled out of sight) and in the gap right of the
  // last column.
  int OnIndex(int x, int y) const;

  // Left (1) selects at once and starts a press; right (2) starts a press.
  CPaletteUpdate OnMouseDown(int x, int y, TButtonType button);
  // Updates the pointed entry; always empty.
  CPaletteUpdate OnMouseMove(int x, int y, TButtonType button);
  // Ends a press over the pointed entry: a right click reports kind 2; any
  // other release moves the pressed entry to the pointed place (unless
  // locked) and reports kind 1 for it. Position and button are not read.
  CPaletteUpdate OnMouseUp(int x, int y, TButtonType button);
  // The next press is swallowed (the second press of a double click).
  void OnDoubleClick() { swallowPress_ = true; }
  // Resizes the grid image; always empty.
  CPaletteUpdate OnResize(int width, int height);

  // Entries cannot be dragged to another place.
  void SetLocked(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }
  int Top() const { return top_; }
  TButtonType PressButton() const { return pressButton_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }
  bool Pressed() const { return pressed_; }
  int PressIndex() const { return pressIndex_; }
  int PointedIndex() const { return pointedIndex_; }
  int ActiveIndex() const { return activeIndex_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  int Count() const { return entries_ ? int(entries_->size()) : 0; }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  void EndPress();
  // Top-left of cell i in the grid image.
  int CellX(int i) const;
  int CellY(int i) const;
  void DrawCell(int i, TBpp32 colour);

  platform::ScrollBar* bar_ = nullptr;
  int top_ = 0;
  bool locked_ = false;
  std::vector<CMangaPalette>* entries_ = nullptr;
  CImageViewWin32 image_;
  TButtonType pressButton_ = btnLeft;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool pressed_ = false;
  int pressIndex_ = -1;
  bool swallowPress_ = false;
  int pointedIndex_ = -1;
  int activeIndex_ = -1;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace neet
