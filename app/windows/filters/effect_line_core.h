#pragma once
// What the three comic effect-line dialogs (radial, parallel and sea urchin
// lines) share, without Qt: the snapshot of their controls and the timer
// rule, the quick-drawing rule, the width caption, the centre of the lines,
// the direction of parallel lines, the thumbnail fit and the preset tables.
//
// Timer rule: while the dialog is shown, a full preview runs on the first
// tick more than 800 ms after the last change, once the controls differ
// from the snapshot taken at the last full preview (or the centre or
// direction was dragged). Quick previews run at once while dragging; they
// draw plain lines instead of wedges when the last full preview took more
// than 150 ms. Ticks are 32-bit milliseconds compared by unsigned
// difference, so a wrap never stalls a preview.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/rect.h"

namespace neet {
class CMangaEngine;
}

namespace effect_lines {

inline constexpr uint32_t kFullPreviewSettleMs = 800;
inline constexpr uint32_t kSlowPreviewMs = 150;
// Resolution of the width caption without a document.
inline constexpr int kDefaultDpi = 600;

// The control values at the last full preview, and whether the centre (or
// direction) was dragged since.
class Snapshot {
 public:
  void Take(const std::vector<int>& values) {
    values_ = values;
    moved_ = false;
  }
  void SetMoved() { moved_ = true; }
  bool Changed(const std::vector<int>& values) const { return moved_ || values != values_; }

 private:
  std::vector<int> values_;
  bool moved_ = false;
};

// A full preview is due on this tick.
inline bool FullPreviewDue(uint32_t now, uint32_t lastChange, bool visible, bool changed) {
  return visible && changed && uint32_t(now - lastChange) > kFullPreviewSettleMs;
}
// A quick preview draws plain lines.
inline bool QuickDrawing(bool quick, uint32_t lastFullMs) { return quick && lastFullMs > kSlowPreviewMs; }
// The wave amplitude and phase controls are enabled.
inline bool WaveControlsEnabled(int waveCount) { return waveCount != 0; }

// The width caption of a width slider position: the drawn width w =
// position × 0.5 px with two decimals, then its millimetres at dpi:
// "16.50 px / 0.70 mm" for 33 at 600 dpi.
std::wstring WidthLabel(int position, int dpi);

// The centre of radial lines and bursts at an opening: the document's
// halves (integer division), or the middle of the selection's non-zero
// pixels when the selection holds a tile.
void OpeningCentre(const neet::CMangaEngine& document, double* x, double* y);

// The angle box's text in whole degrees; 0 when it is not an integer.
int AngleDegrees(const std::string& text);
// The direction from the middle of a w × h box (integer halves) to the
// pointer, in whole degrees truncated toward zero: right 0, down 90, up −90,
// left 180.
int DirectionDegrees(int x, int y, int w, int h);

// A document's thumbnail in the preview box: its size (each side at least 1
// pixel, however thin the document), where it lies in the box, and the
// document-to-thumbnail scale (the smaller of the two axes' ratios).
struct ThumbFit {
  int width = 1;
  int height = 1;
  int offsetX = 0;
  int offsetY = 0;
  double scale = 1.0;
};
ThumbFit FitThumb(int boxW, int boxH, int docW, int docH);
// The document point under a preview-box point, saturated to ±2^30 so that
// no scale turns it into an infinity or a value no int holds.
double ThumbToDocument(int boxCoordinate, int offset, double scale);

// The reset values of the radial lines' ten controls, in snapshot order:
// length, width, density, length random, width random, density random,
// wave count, wave power, wave phase, aspect.
extern const std::vector<int> kConcentReset;
// The parallel lines' presets: the six sliders (length, width, density,
// length random, density random, width random), the angle and fade-out.
struct RyusenPreset {
  std::vector<int> sliders;
  const char* angle;
  bool fadeOut;
};
extern const RyusenPreset kRyusenPresets[2];
// The sea urchin lines' reset values of the eleven values, in snapshot
// order: length, width, density, length random, width random, density
// random, offset random, wave count, wave power, wave phase, taper centre.
extern const std::vector<int> kUniReset;

}  // namespace effect_lines
