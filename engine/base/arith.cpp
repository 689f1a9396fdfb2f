/*
 * Corrects C++ integer division, which truncates toward zero, into floor-style results, and tests
 * for a single set bit; no state is shared.
 */
#include "engine/base/arith.h"

#include <cstdint>
#include <limits>

namespace neet {

int32_t IMod(int32_t value, uint32_t n) {
  if (n == 0) return 0;
  // 64-bit so that -INT32_MIN and n above INT32_MAX are exact.
  const int64_t m = n;
  int64_t r = static_cast<int64_t>(value) % m;
  if (r < 0) r += m;
  if (r > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(r);
}

int32_t IDiv(int32_t value, int32_t n) {
  if (n == 0) return 0;
  if (n == -1 && value == std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::max();
  }
  int32_t q = value / n;
  // Truncation already equals the floor unless a remainder is left and the signs differ: -5 / 4
  // truncates to -1, so it drops to -2.
  if (value % n != 0 && ((value < 0) != (n < 0))) --q;
  return q;
}

bool IsPower2(int32_t value) {
  const uint32_t low = static_cast<uint32_t>(value) & 0x7fffffffu;
  return (low & (low - 1)) == 0;
}

}  // namespace neet
