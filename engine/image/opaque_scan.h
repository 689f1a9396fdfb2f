#pragma once
// Whether a tiled colour image covers its whole area with opaque pixels:
// every tile allocated and every pixel inside the image's width and height
// at alpha 255. Exporting such an image needs no transparency, so the
// question whether to keep it is not asked.
//
// The scan stops at the first missing tile or the first pixel with alpha
// below 255; pixels of edge tiles that lie outside the image are not read.
#include "engine/image/tiled_image.h"

namespace neet {

bool IsFullyOpaque(const CImageTile32& image);

}  // namespace neet
