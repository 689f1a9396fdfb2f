#pragma once
// Copy, cut and paste of the active layer through the system clipboard.
// Copy takes the selected part of the layer (the whole layer without a
// selection) at its own depth, or the merged picture; cut copies and then
// clears the selected pixels as one undo step; paste turns the clipboard's
// picture into a new layer (an image object on a vector layer) where the
// copy came from when it came from the same document, else at (0, 0).
#include <cstdint>
#include <string>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "platform/os/window_services.h"

namespace neet {

class EditHub;

constexpr int32_t kUpdateCut = 0x121;
constexpr int32_t kUpdatePaste = 0x9a0;

void EventCopy(EditHub* hub);
void EventCopyCombined(EditHub* hub);
int32_t EventCut(EditHub* hub);
// A colour picture from another program asks, over window, whether to keep
// its transparency.
int32_t EventPaste(EditHub* hub, platform::WindowHandle window);
// The image at the copy position (see above).
int32_t EventAddImage(EditHub* hub, const CImage32& image, const std::string& name);
int32_t EventAddImage(EditHub* hub, const CImage8& image, const std::string& name);
int32_t EventAddImage(EditHub* hub, const CImage1& image, const std::string& name);

}  // namespace neet
