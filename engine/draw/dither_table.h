#pragma once
// The random dither table: one program-wide table of 512 × 512 random bytes
// with which the circle fills decide, pixel by pixel, whether a dithered or
// 1-bit pixel is inked (inked where the table value is at most the pixel's
// strength). It is all 0 until the first refresh.
//
// Threads: DitherTableGet only reads and may run on worker threads;
// DitherTableUpdate runs on the user-interface thread while no worker runs.
#include <cstdint>

namespace neet {

// Side of the table; coordinates are taken modulo this.
inline constexpr int kDitherTableSide = 512;

// Reseeds the project generator from the tick count (Srand(NTick())) and
// refills the table row by row with the low 8 bits of successive Rand().
void DitherTableUpdate();
// The value at (x mod 512, y mod 512) for any x and y, negative ones
// included (the low 9 bits of each are used).
inline int DitherTableGet(int x, int y) noexcept;

namespace dither_detail {
// The table, rows of 512 bytes.
extern uint8_t g_ditherTable[kDitherTableSide * kDitherTableSide];
}  // namespace dither_detail

inline int DitherTableGet(int x, int y) noexcept {
  return dither_detail::g_ditherTable[((unsigned(y) & 511u) << 9) | (unsigned(x) & 511u)];
}

}  // namespace neet
