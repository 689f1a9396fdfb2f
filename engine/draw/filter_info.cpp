/*
 * Finds the tiles a filter visits and reads its mask row by row.
 */
#include "engine/draw/filter_info.h"

#include <algorithm>
#include <cstring>

namespace neet {

void GetFilterRange(const NRECT* rect, int& column, int& row, int& columns, int& rows) {
  column = rect->x / 128;
  row = rect->y / 128;
  // With x = 127 and w = 2, columns 0 and 1 are touched; this gives 3.
  columns = rect->w > 0 ? (rect->w + 127) / 128 + 2 : 0;
  rows = rect->h > 0 ? (rect->h + 127) / 128 + 2 : 0;
}

void FilterMaskSpan(const CFilterInfo* info, int x, int y, int count, uint8_t* out) {
  if (count <= 0) return;
  if (!info->mask) {
    std::memset(out, 255, size_t(count));
    return;
  }
  // The cast needs TBpp8 to be one byte.
  ReadTileSpan(*info->mask, x + info->maskOffsetX, y + info->maskOffsetY, count, reinterpret_cast<TBpp8*>(out));
}

}  // namespace neet
