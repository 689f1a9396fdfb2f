#pragma once
// The arithmetic of a pattern paste, without a display: the size of the
// tiled texture and of its 1-bit levels, the level a paste or preview
// samples and the limits that protect memory. Sizes are pixels; zoom is a
// factor. The paste dialog's own arithmetic is texture_slider_math.h.
#include <cstdint>

namespace pattern_texture {

// Pattern pictures larger than this are refused before decoding.
constexpr int64_t kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t(1) << 26;
bool SizeAllowed(int64_t width, int64_t height);

// ---- The tiled texture ----
// How many times the plain picture repeats across and down in the tiled
// texture: 1 when both sides are at least 128, else 4, 8 for pictures below
// 64 × 64, 16 below 32 × 32.
int TileRepeat(int w, int h);
// Side of 1-bit level k (1..7) of a texture side: trunc(side × 0.5^k)
// rounded up to even, at least 1.
int Level1Side(int side, int k);

// The level a paste samples at zoom z: level 0 (factor 1) above 0.5, else
// level k with 0.5^(k+1) < z ≤ 0.5^k (k ≤ 6), factor G = 0.5^k; the zoom
// applied to that level is z / G.
struct Level {
  int level = 0;
  double factor = 1.0;
  double zoom = 1.0;
};
Level PasteLevel(double z);

// The paste asks first from 2048 × 2048 up; computed in 64 bits.
bool AskBeforePaste(int64_t width, int64_t height);

}  // namespace pattern_texture
