#pragma once
// The two calls around an image filter run on the active layer, making the
// run one undo step and leaving the document consistent afterwards. Both
// work over the filter rectangle: the whole layer image, or with a
// selection holding tiles the selection's tile area in layer coordinates.
// Layers without pixels (vector, text, folder) are left alone by both.
#include <functional>
#include <string>

#include "engine/image/rect.h"

namespace neet {

class EditHub;

// Records the pixels of the filter rectangle as one undo step; false, with
// no step and the out-of-memory message shown, when they cannot be packed
// (the filter must then not run).
bool EventFilterBefore(EditHub* hub, const std::string& name);
// Releases emptied tiles and refreshes the layer, the document's copy, the
// view's dirty area and the edit stamps over the filter rectangle.
void EventFilterAfter(EditHub* hub);
// The same two over rect (layer pixels) instead, for a filter that also
// writes next to the filter rectangle (whole mosaic blocks at its edge).
bool EventFilterBefore(EditHub* hub, const std::string& name, const NRECT& rect);
void EventFilterAfter(EditHub* hub, const NRECT& rect);

// The whole bracket around run (which filters the active layer's image) over
// rect: the step is recorded and the layer refreshed and marked edited only
// when run changed a pixel there. A filter that finds nothing to change (a
// blur of an empty layer, grey on grey) would otherwise leave a step that
// does nothing, drop the redo steps and make closing ask to save. run
// returns false when it ran out of memory (the image perhaps partly
// filtered): the layer is then put back and the out-of-memory message says
// why, as when the step cannot be recorded. True when a pixel changed.
bool EventFilterRun(EditHub* hub, const std::string& name, const NRECT& rect, const std::function<bool()>& run);

}  // namespace neet
