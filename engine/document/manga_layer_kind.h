#pragma once
// The kinds, blend modes, anti-aliasing modes and effects of a layer, as they
// are stored in documents (32-bit values), and the blit kinds each blend mode
// composites with.
#include <cstdint>

#include "engine/image/blend_ops.h"

namespace neet {

// Where a layer keeps its pixels.
enum TLayerType : int32_t {
  layerType1 = 0,       // 1-bit tiled image, drawn in the layer colour
  layerType8 = 1,       // 8-bit tiled image: coverage of the layer colour; may carry a screen tone
  layerType32 = 2,      // 32-bit tiled image
  layerTypeVector = 3,  // vector objects, no own pixels
  layerTypeText = 4,    // one text balloon rendered into the 32-bit image
  layerTypeFolder = 5,  // groups other layers, no pixels
};

enum TLayerMode : int32_t {
  layerModeThrough = 0,  // folders only: members blend straight into what lies below
  layerModeNormal = 1,
  layerModeMul = 2,
  layerModeAdd = 3,
  layerModeInverse = 4,
  layerModeOverlay = 5,
  layerModeScreen = 6,
  layerModeLight = 7,
  layerModeDark = 8,
  layerModeDiff = 9,
  layerModeDodge = 10,
  layerModeBurn = 11,
};

// Anti-aliasing of a vector layer's objects.
enum TLayerAA : int32_t {
  layerAAEach = 0,  // every object by its own flag
  layerAAOn = 1,
  layerAAOff = 2,
};

// Effects; only 32-bit layers show them.
enum TLayerEffect : int32_t {
  layerEffectNone = 0,
  layerEffectWcEdge = 1,   // water-colour edge, darkening lightly
  layerEffectWcEdge2 = 2,  // water-colour edge, darkening strongly
};

// The kind a layer of this mode is composited with onto what lies below it:
// the family that weighs in the destination's own alpha (28..38). Through,
// normal and every value outside 2..11 give bltNormalDA.
TBltType MergeOp(int32_t mode);
// The kind a clipped layer of this mode is drawn with onto its base layer's
// clip buffer: the plain family (6..16). Note that the two families order
// multiply and add differently (merge 29 multiply, 30 add; clip 7 add,
// 8 multiply). Through, normal and every value outside 2..11 give bltNormal.
TBltType ClipOp(int32_t mode);

}  // namespace neet
