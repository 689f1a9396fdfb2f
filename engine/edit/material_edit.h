#pragma once
// Edits of the materials of the active raster layer: images and frame
// rectangles placed over the layer without being painted into it. Each is
// one undo step; refusals (a layer without pixels, an empty or full list,
// a move past the end) change nothing and record nothing.
#include <string>

#include "engine/image/image32.h"

namespace neet {

class EditHub;

// An image placed at (x, y); 1- and 8-bit layers keep it grey.
bool EventAddMaterial(EditHub* hub, const CImage32& image, int x, int y, const std::string& name);
// A frame rectangle (x, y, width, height) with the frame width; black, or
// the drawing colour when useColour, brought to the layer's depth.
bool EventAddMaterialKoma(EditHub* hub, int x, int y, int width, int height, int frameWidth, bool useColour,
                          const std::string& name);
void EventDeleteMaterial(EditHub* hub, const std::string& name);
void EventResetMaterial(EditHub* hub, bool resetScale, bool resetRotation, const std::string& name);
void EventUpperMaterial(EditHub* hub, const std::string& name);
void EventLowerMaterial(EditHub* hub, const std::string& name);
// Paints every material into the layer where it is shown, then empties
// the list.
void EventMergeMaterial(EditHub* hub, const std::string& name);

}  // namespace neet
