/*
 * Computes a scroll bar's last position in 64 bits, so extreme ranges do not overflow.
 */
#include "platform/os/scroll_bar.h"

#include <algorithm>
#include <cstdint>

namespace platform {

int LastScrollPosition(int min, int max, int page) {
  const int64_t last = page > 0 ? int64_t(max) - page + 1 : int64_t(max);
  return static_cast<int>(std::max<int64_t>(last, min));
}

}  // namespace platform
