#pragma once
// CDirtyRect: a grid of square cells over an area, one flag byte per cell,
// collecting the areas touched by scripted drawing.
//
// The rectangles it returns are whole cells and may reach past the area's
// width and height; callers clip them.
#include <cstdint>
#include <vector>

#include "engine/image/rect.h"

namespace neet {

class CDirtyRect {
 public:
  // One 128-pixel cell.
  CDirtyRect() { Resize(128, 128, 128); }

  // A grid of ceil(w / cell) × ceil(h / cell) clean cells; nothing happens
  // when cell <= 0. When the flags cannot be allocated the grid becomes one
  // 128-pixel cell.
  void Resize(int w, int h, int cell);
  // Every cell clean.
  void SetNull();
  // Sets the flag of cell (cx, cy) when it lies in the grid.
  void Set(int cx, int cy, bool dirty);
  // Marks every cell that the rectangle touches (cells outside the grid are
  // skipped; a null rectangle marks nothing).
  void Add(const NRECT& r);
  void Add(int x, int y, int w, int h) { Add(NRECT(x, y, w, h)); }
  // Union of the dirty cells; null when none is dirty.
  void GetRect(NRECT& out) const;
  // The rectangle of each dirty cell, row by row from the top, left to right.
  void GetRects(std::vector<NRECT>& list) const;
  bool IsNull() const;
  // Releases the flags; the grid has no cells until the next Resize.
  void Free();

  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  int CellSize() const { return m_cell; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_columns = 0;
  int m_rows = 0;
  int m_cell = 128;
  std::vector<uint8_t> m_flags;  // m_columns × m_rows, row-major, 1 = dirty
};

}  // namespace neet
