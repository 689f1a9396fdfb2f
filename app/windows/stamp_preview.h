#pragma once
// The stamp tool's two 50 × 50 previews in the tool-options window, drawn
// without Qt so that they can be measured and checked pixel by pixel.
// Preview 1 shows the pattern (pattern mode) or the area around the copy
// source (copy mode); preview 2, in copy mode once the first stroke after
// the pick has begun, the area the stamp copies from at this moment.
#include <cstdint>

namespace neet {
class CImage1;
class CImage8;
class CImage32;
class CMangaLayer;
}  // namespace neet

namespace stamp_preview {

// The pattern of the pattern stamp: at most one of the three is used, the
// 32-bit one first.
struct Pattern {
  const neet::CImage32* image32 = nullptr;
  const neet::CImage8* image8 = nullptr;
  const neet::CImage1* image1 = nullptr;
};

// What the copy stamp has picked: the source point in canvas pixels and,
// once a stroke has begun (second), the distance from the stroke's start to
// the pointer.
struct CopySource {
  const neet::CMangaLayer* layer = nullptr;
  int32_t sourceX = 0, sourceY = 0;
  bool second = false;
  int32_t dx = 0, dy = 0;
};

// Checkerboard of 8-pixel squares, opaque white and light grey (208).
void Checker(neet::CImage32* preview);
// The pattern repeated over the preview: a 1-bit pattern in black and
// white, an 8-bit one as grey 255 − v, a 32-bit one blended by its own
// alpha. No pattern (or an empty one) leaves the preview as it is.
void DrawPattern(neet::CImage32* preview, const Pattern& pattern);
// The layer blended onto the preview with canvas point (cx, cy) at the
// preview's centre (w / 2, h / 2 rounded down), the layer's offset taken
// into account. Only the preview's own pixels are read from the layer, so
// the cost does not grow with the layer. Beyond the layer a 32-bit layer
// shows white; an 8-bit or 1-bit one, drawn in its colour, nothing.
void DrawLayerAround(neet::CImage32* preview, const neet::CMangaLayer& layer, int64_t cx, int64_t cy);

// Both previews in full: checkerboard, the mode's content and the frame.
// stampMode 1 is the pattern, 0 the copy; copy may be null (no document or
// no source picked yet).
void Draw(neet::CImage32* preview1, neet::CImage32* preview2, int64_t stampMode, const Pattern& pattern,
          const CopySource* copy);

}  // namespace stamp_preview
