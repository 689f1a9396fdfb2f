#pragma once
// Whether one flat 32-bit image can be a single block of this process: at
// most PTRDIFF_MAX bytes, the largest block the allocator hands out. A
// 32-bit process cannot hold an image of the largest canvas sides (32760 ×
// 32760 is 4 GiB) in one block; a 64-bit one can. Windows refuse a canvas
// or picture over it before making anything, instead of failing later with
// work in it.
#include <cstddef>
#include <cstdint>

namespace neet {

// For a process whose largest block is largestBlock bytes. Sides below 1
// count as 1; any 64-bit side is accepted without overflow.
constexpr bool ImageAddressable(int64_t width, int64_t height, uint64_t largestBlock) noexcept {
  const uint64_t w = uint64_t(width < 1 ? 1 : width);
  const uint64_t h = uint64_t(height < 1 ? 1 : height);
  const uint64_t pixels = largestBlock / 4;
  return w <= pixels && h <= pixels / w;
}

constexpr bool ImageAddressable(int64_t width, int64_t height) noexcept {
  return ImageAddressable(width, height, uint64_t(PTRDIFF_MAX));
}

}  // namespace neet
