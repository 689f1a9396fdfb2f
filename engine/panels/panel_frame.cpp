#include "engine/panels/panel_frame.h"

#include <algorithm>

#include "engine/draw/line_draw.h"

namespace neet {

void DrawPanelFrame(CImage32* image, int x, int y, int ex, int ey, TBpp32 colour, uint8_t opacity) {
  ex = std::max(ex, 1);
  ey = std::max(ey, 1);
  DrawLine(image, x, y, x + ex, y, colour, opacity);
  DrawLine(image, x, y + ey, x + ex, y + ey, colour, opacity);
  if (ey < 2) return;  // no rows between top and bottom
  DrawLine(image, x, y + 1, x, y + ey - 1, colour, opacity);
  DrawLine(image, x + ex, y + 1, x + ex, y + ey - 1, colour, opacity);
}

void FillPanelChecker(CImage32* image, int x, int y, int w, int h, int cell, TBpp32 first, TBpp32 second) {
  cell = std::max(cell, 1);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min<int64_t>(int64_t(x) + w, image->Width());
  const int y1 = std::min<int64_t>(int64_t(y) + h, image->Height());
  if (x0 >= x1) return;
  // Rows of one band of cells are alike: the first is built square by
  // square, the others copy the row above.
  int builtBand = -1;
  for (int py = y0; py < y1; ++py) {
    TBpp32* row = image->PixelAddressNC(0, py);
    const int band = (py - y) / cell;
    if (band == builtBand) {
      std::copy(row - image->Width() + x0, row - image->Width() + x1, row + x0);
      continue;
    }
    builtBand = band;
    int column = (x0 - x) / cell;
    int left = cell - (x0 - x) % cell;  // pixels left in the current square
    for (int px = x0; px < x1; ++px) {
      row[px] = (column + band) & 1 ? second : first;
      if (--left == 0) {
        ++column;
        left = cell;
      }
    }
  }
}

}  // namespace neet
