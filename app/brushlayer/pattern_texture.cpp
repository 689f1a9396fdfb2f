/*
 * Each result comes from the arguments alone, with no shared state, so the functions may be called
 * in any order.
 */
#include "app/brushlayer/pattern_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"

namespace pattern_texture {

namespace {
constexpr int64_t kAskArea = 0x400000;
}  // namespace

bool SizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

int TileRepeat(int w, int h) {
  if (w >= 128 && h >= 128) return 1;
  int n = 4;
  if (w < 64 && h < 64) n *= 2;
  if (w < 32 && h < 32) n *= 2;
  return n;
}

int Level1Side(int side, int k) {
  // For side 100, level 2 gives 25, rounded up to 26.
  int t = neet::TruncToInt32(side * std::pow(0.5, k));
  t += t % 2;
  return std::max(t, 1);
}

Level PasteLevel(double z) {
  // The negation sends a NaN zoom to level 0 too; 0.3 gives level 1 with zoom 0.6.
  if (!(z <= 0.5)) return Level{0, 1.0, z};
  for (int k = 1; k <= 6; ++k) {
    const double g = std::pow(0.5, k);
    if (z > g * 0.5 || k == 6) return Level{k, g, z / g};
  }
  return Level{};
}

bool AskBeforePaste(int64_t width, int64_t height) { return width * height >= kAskArea; }

}  // namespace pattern_texture
