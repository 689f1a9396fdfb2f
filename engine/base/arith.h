#pragma once
// Integer arithmetic that rounds toward minus infinity, and the conversion of
// computed doubles to int32 without undefined behaviour.
#include <cstdint>
#include <limits>

namespace neet {

// Remainder of value / n in 0..n-1, also for negative values (IMod(-1, 5) is 4).
// n == 0 gives 0; so does a remainder that does not fit in int32_t, which is
// possible only for n above 2^31 with a negative value.
int32_t IMod(int32_t value, uint32_t n);

// value / n rounded toward minus infinity (IDiv(-1, 4) is -1, IDiv(-5, 4) is
// -2). n == 0 gives 0; INT32_MIN / -1 gives INT32_MAX.
int32_t IDiv(int32_t value, int32_t n);

// True when at most one of bits 0..30 is set, so 0 counts as a power of two
// and bit 31 is not examined.
bool IsPower2(int32_t value);

// value truncated toward zero, saturating at the int32_t range; NaN gives 0.
// Sizes and positions computed from file data may be huge, infinite or NaN,
// where a plain cast is undefined. Inline: pixel and dab loops call it.
inline int32_t TruncToInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace neet
