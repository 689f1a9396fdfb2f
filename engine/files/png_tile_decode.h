#pragma once
// Decoding an opened PNG (engine/image/png_decoder.h) into tiled images, as
// a PNG opened as a new document is read: colour and alpha files
// (Bpp() != 8) and palette files into a colour layer through DecodePng32,
// grey files (Bpp() 8, colour type 0) into an 8-bit layer through DecodePng8.
//
// Pixels are those of the plain-image decoders (engine/image/png_decode.h):
// DecodePng32 stores the decoded colour with straight alpha, DecodePng8 the
// ink density. The image is resized first (every tile freed); a tile is
// created only where its part of a row holds a non-zero pixel, so
// transparent black and white (no ink) areas cost no memory.
//
// Both return false, leaving the image unchanged, for a null decoder or
// image or a decoder that is not open, and DecodePng8 for a decoder whose
// Bpp() is not 8. A failure while decoding (damaged data, a tile or buffer
// that cannot be allocated) returns false with the image partly written.
// Progress is reported after each row; the callback cannot stop the work.
#include "engine/base/progress.h"
#include "engine/image/png_decoder.h"
#include "engine/image/tiled_image.h"

namespace neet {

bool DecodePng32(CPngDecoder* decoder, CImageTile32* image, ProgressCallback progress);
bool DecodePng8(CPngDecoder* decoder, CImageTile8* image, ProgressCallback progress);

}  // namespace neet
