#pragma once
// Commits of what the user dragged on the canvas, each one undo step: a
// move of whole layers (a folder or link group moving together), a move
// or copy of the selected part of a raster layer, and the rotation and
// centring of selected vector objects. Each returns kUpdateLayerMove when
// it committed or handled the event, 0 when it did nothing.
#include <cstdint>

namespace neet {

class EditHub;

constexpr int32_t kUpdateLayerMove = 0x123;

// Clears every layer's pending drag offset.
void EventLayerMoveReset(EditHub* hub);
// Moves by the rounded pending offsets; snap places moved vector objects
// on the rulers and grid.
int32_t EventLayerMoveMove(EditHub* hub, bool snap);
// EventLayerMoveMove, then every pending offset cleared.
int32_t EventLayerMove(EditHub* hub, bool snap);
int32_t EventLayerMovePart(EditHub* hub);
// (cx, cy): the rotation centre in document coordinates.
int32_t EventLayerRotate(EditHub* hub, double cx, double cy);
int32_t EventLayerCenter(EditHub* hub);

}  // namespace neet
