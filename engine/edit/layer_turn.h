#pragma once
// Quarter and half turns of one bitmap layer's pixels, in place: the layer
// image turns about its own top-left corner (right: (x, y) → (H − 1 − y, x)
// in an H × W image; left: (x, y) → (y, W − 1 − x); half: (x, y) →
// (W − 1 − x, H − 1 − y)), is then re-extended to cover the canvas and all
// content (content outside the canvas stays), and its reduced levels,
// thumbnails and an 8-bit layer's screen tone are rebuilt for the new
// size and orientation. No undo record: the caller pushes one.
#include "engine/base/progress.h"

namespace neet {

class CMangaLayer;

enum TLayerTurn : int {
  layerTurnRight = 0,
  layerTurnLeft = 1,
  layerTurn180 = 2,
};

// False, with the layer unchanged, for a layer that is not a 1-, 8- or
// 32-bit layer, an unknown kind, or when the turned image cannot be made.
bool TurnLayer(CMangaLayer& layer, int kind, ProgressCallback callback);

}  // namespace neet
