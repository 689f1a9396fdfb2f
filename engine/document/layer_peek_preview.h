#pragma once
// The peek of the motion blur and noise dialogs: a full-size 150 × 150
// window onto the active layer that the user drags about, with the filter
// applied to just the piece it shows.
//
// Drawing: a checkerboard of opaque white and 0xffe8e8e8 in 5-pixel cells;
// the layer with its pixel (0, 0) at the pan offset (ox, oy), blended
// normally (8- and 1-bit layers as black coverage); with an effect, the
// piece first goes into a small tiled image of the layer's kind (only the
// part that the window shows is read, so a 16k layer pans as fast as a small
// one), and the filter runs over that whole image (0, 0, side, side) without
// mask or callback; finally a 1-pixel black border at opacity 128.
#include "engine/image/image32.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

inline constexpr int kPeekSide = 150;

// What the peek applies to its piece of the layer.
struct PeekEffect {
  enum Kind { kPlain, kMotionBlur, kNoise };
  Kind kind = kPlain;
  double length = 0.0;    // motion blur: pixels
  double angle = 0.0;     // motion blur: radians, y downwards
  double strength = 0.0;  // noise
  int mode = 0;           // noise on colour layers: 0 per channel, 1 grey
};

// The pan of a peek: where the layer's pixel (0, 0) lies in it, and the
// last pointer position seen over it.
struct PeekPan {
  int offsetX = 10;
  int offsetY = 10;
  int lastX = 0;
  int lastY = 0;
  // A pointer move to (x, y): while the button is held the offset follows
  // the move since the last position; every move records the position.
  // True when the offset moved.
  bool Move(bool held, int x, int y) {
    const bool moved = held && (x != lastX || y != lastY);
    if (held) {
      offsetX += x - lastX;
      offsetY += y - lastY;
    }
    lastX = x;
    lastY = y;
    return moved;
  }
};

// The pan offset that centres the peek on the centre of the selection's
// exact pixel bounds (integer halves, in layer coordinates) when the
// selection holds a tile, else on the layer's first allocated tile
// (GetTopLeftPos): (75 − x, 75 − y).
void PeekInitialOffset(const CMangaEngine* document, const CMangaLayer* layer, int* ox, int* oy);

// Draws the peek over the whole surface (the caller sizes it, normally
// kPeekSide square). Layers of other kinds, or an effect that the layer's
// kind does not take (motion blur of 1-bit), leave only the checkerboard
// and the border.
void DrawLayerPeek(CImage32* surface, const CMangaLayer* layer, int ox, int oy, const PeekEffect& effect);

// The 1-pixel black border at opacity 128 of the filter previews, each
// pixel blended once.
void DrawPreviewBorder(CImage32* surface);

}  // namespace neet
