#pragma once
// The bucket tool: the connected region of one colour around a document
// point, found on the merged picture or the active layer, limited by the
// selection, grown by `extension` pixels (cancellable through progress),
// and filled into the active raster layer as one undo step.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/image/pixel.h"

namespace neet {

class EditHub;

void EventFillBucket(EditHub* hub, int x, int y, TBpp32 colour, uint8_t opacity, int extension,
                     ProgressCallback progress);

}  // namespace neet
