#pragma once
// The commit of the floating selection's pending transform (offset,
// rotation and scale, or four free corners) into the active raster layer,
// or into the raster layers of the active folder, as one undo step.
// Returns kUpdateLayerMove when committed, 0 for an identity transform or
// a hidden or locked layer.
#include <cstdint>

namespace neet {

class EditHub;

// sampling: 0 nearest, 1 bilinear, 2 bicubic (1-bit layers: nearest).
int32_t EventLayerTransform(EditHub* hub, int sampling);

// The reduced level a shrinking transform samples: 0 above half size,
// else the smallest k in 1..6 with zoom > 0.5^(k+1); -1 for the full
// image when the zoom is smaller still.
int TransformSourceLevel(double zoom);

}  // namespace neet
