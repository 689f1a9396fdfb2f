#pragma once
// Turning the canvas and the active layer: the Edit menu's image rotation
// and the layer window's turn items. Each works on the active document
// window and does nothing without one, while the edit lock is held or a
// free transform is pending, or for a layer it cannot turn (no undo record
// then).

// Canvas: 0 right, 1 left, 2 mirror, 3 upside down, 4 half turn.
void Rotate(int kind);
// Active bitmap layer: 0 right, 1 left, 2 half turn ("Layer (Rotate)").
void RotateLayer(int kind);
// The rotation dialog over the active layer's thumbnail; OK with an angle
// other than 0 turns the layer by it.
void RotateLayerRad();
// Turns the active bitmap layer by radians (no smoothing, no dialog); a
// non-finite angle does nothing.
void RotateLayerRad(double angle);
