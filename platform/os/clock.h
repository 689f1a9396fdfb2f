#pragma once
// The millisecond clock. Ticks come from a monotonic clock as 32-bit unsigned
// values that wrap after about 49.7 days: compare them by unsigned difference.
#include <cstdint>

namespace platform {

uint32_t TickMs();

// Tests replace the clock with their own; nullptr restores the real one.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);

}  // namespace platform
