/*
 * Records touched areas as flags on a coarse grid and turns them back into pixel rectangles.
 * Resize fixes the cell size and grid that the other methods index by, and reading the rectangles
 * leaves the flags as they are, so the caller starts a new round with SetNull.
 */
#include "engine/image/dirty_rect.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace neet {

void CDirtyRect::Resize(int w, int h, int cell) {
  if (cell <= 0) return;
  m_cell = cell;
  m_width = w;
  m_height = h;
  // Rounds up in 64 bits, so a width near the int limit does not overflow: 300 with cells of 128
  // gives 427 / 128 = 3 columns.
  m_columns = w > 0 ? int((int64_t(w) + cell - 1) / cell) : 0;
  m_rows = h > 0 ? int((int64_t(h) + cell - 1) / cell) : 0;
  try {
    m_flags.assign(size_t(m_columns) * size_t(m_rows), 0);
  } catch (const std::exception&) {
    m_width = m_height = m_cell = 128;
    m_columns = m_rows = 1;
    m_flags.assign(1, 0);
  }
}

void CDirtyRect::SetNull() { std::fill(m_flags.begin(), m_flags.end(), 0); }

void CDirtyRect::Set(int cx, int cy, bool dirty) {
  if (cx < 0 || cy < 0 || cx >= m_columns || cy >= m_rows) return;
  m_flags[size_t(cy) * size_t(m_columns) + size_t(cx)] = dirty ? 1 : 0;
}

void CDirtyRect::Add(const NRECT& r) {
  NRECT cells = r;
  cells.Align(m_cell);
  if (cells.IsNull()) return;
  cells.Div(m_cell);
  // Cutting the range to the grid keeps each index inside m_flags; a rectangle wholly outside
  // leaves an empty range and the loops do not run.
  const int x0 = std::max(cells.x, 0), x1 = std::min(cells.x + cells.w, m_columns);
  const int y0 = std::max(cells.y, 0), y1 = std::min(cells.y + cells.h, m_rows);
  for (int cy = y0; cy < y1; ++cy)
    for (int cx = x0; cx < x1; ++cx) m_flags[size_t(cy) * size_t(m_columns) + size_t(cx)] = 1;
}

void CDirtyRect::GetRect(NRECT& out) const {
  out.SetNull();
  for (int cy = 0; cy < m_rows; ++cy)
    for (int cx = 0; cx < m_columns; ++cx)
      if (m_flags[size_t(cy) * size_t(m_columns) + size_t(cx)])
        out.Add(NRECT(cx * m_cell, cy * m_cell, m_cell, m_cell));
}

void CDirtyRect::GetRects(std::vector<NRECT>& list) const {
  list.clear();
  for (int cy = 0; cy < m_rows; ++cy)
    for (int cx = 0; cx < m_columns; ++cx)
      if (m_flags[size_t(cy) * size_t(m_columns) + size_t(cx)])
        list.emplace_back(cx * m_cell, cy * m_cell, m_cell, m_cell);
}

bool CDirtyRect::IsNull() const {
  return std::none_of(m_flags.begin(), m_flags.end(), [](uint8_t f) { return f != 0; });
}

void CDirtyRect::Free() {
  m_flags.clear();
  m_flags.shrink_to_fit();
  // With no columns or rows, Set and Add change nothing and IsNull is true.
  m_columns = m_rows = 0;
}

}  // namespace neet
