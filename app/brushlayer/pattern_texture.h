#pragma once
// The arithmetic of a pattern paste, without a display: the paste dialog's
// slider mappings and values, the offset drag, the size of the tiled
// texture and of its 1-bit levels, the level a paste or preview samples and
// the limits that protect memory. Sizes are pixels; zoom is a factor.
#include <cstdint>

namespace pattern_texture {

// Pattern pictures larger than this are refused before decoding.
constexpr int64_t kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t(1) << 26;
bool SizeAllowed(int64_t width, int64_t height);

// ---- The dialog's sliders (w: the slider's width) ----
// Zoom percent → slider position: the left half 0..100 %, the right half
// 100..400 %.
int ZoomPos(int percent, int w);
// Slider x → zoom percent, 5..400.
int ZoomFromPos(int x, int w);
// Angle in degrees (−180..180) ↔ slider position.
int AnglePos(int degrees, int w);
int AngleFromPos(int x, int w);
// The zoom factor of a percent: percent / 100 within 0.05..100.
double ZoomFactor(int percent);
// The paste opacity of a density 0..100: density × 255 / 100, rounded half
// away from zero.
int Alpha(double density);

// The offset change of a drag by (dx, dy) screen pixels on a pattern turned
// by `degrees`, on a view at `viewScale`, at zoom factor `zoom` (clamped to
// 0.05..100): the offsets move by −u and −v. A scale of 0 or less counts 1.
struct Offset {
  double x = 0, y = 0;
};
Offset DragOffset(Offset offset, int dx, int dy, int degrees, double viewScale, double zoom);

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
