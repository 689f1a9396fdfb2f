#pragma once
// Wheel notches over a tool window zoom the active document, as they would
// over its canvas; without a document they do nothing. Steps of 120 are
// accumulated in `steps` (touchpads send less per event).
namespace platform {
class WheelSteps;
}

// delta: eighths of a degree, positive away from the user (zooms out, as
// the canvas does).
void WheelToDocument(platform::WheelSteps& steps, int delta);
