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

}  // namespace neet
