/*
 * Trims a copy rectangle to its source and target; when nothing remains, the caller's area is left
 * unchanged.
 */
#include "platform/os/image_display.h"

#include <algorithm>
#include <cstdint>

namespace platform {

bool ClipCopyArea(CopyArea& a, int sourceW, int sourceH, int targetW, int targetH) {
  // In 64 bits: corners far outside must not overflow while being moved.
  int64_t x = a.x, y = a.y, sx = a.sx, sy = a.sy, w = a.w, h = a.h;
  auto clipStart = [](int64_t& pos, int64_t& other, int64_t& size) {
    if (pos < 0) {
      size += pos;
      other -= pos;
      pos = 0;
    }
  };
  // With x = -3, sx = 0, w = 10 this gives x = 0, sx = 3, w = 7, so the remaining pixels stay
  // aligned.
  clipStart(x, sx, w);
  clipStart(y, sy, h);
  clipStart(sx, x, w);
  clipStart(sy, y, h);
  w = std::min({w, int64_t(targetW) - x, int64_t(sourceW) - sx});
  h = std::min({h, int64_t(targetH) - y, int64_t(sourceH) - sy});
  if (w <= 0 || h <= 0) return false;
  a = CopyArea{int(x), int(y), int(sx), int(sy), int(w), int(h)};
  return true;
}

}  // namespace platform
