#pragma once
// The arithmetic of the pattern paste dialog, without a display: its slider
// mappings, the zoom factor and opacity it hands over, and the offset drag
// on a turned and zoomed pattern.
namespace pattern_texture {

// Sliders of width w.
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

}  // namespace pattern_texture
