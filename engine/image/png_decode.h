#pragma once
// Decoding an opened PNG (png_decoder.h) into plain images.
//
// DecodePng32 stores the decoder's pixels unchanged: colour with straight
// alpha, opaque where the file has no transparency, tRNS and palette
// transparency applied.
//
// DecodePng8 stores ink density, 0 for white and 255 for black, as the
// 8-bit layers hold it: ink = (255 − ⌊(R + G + B) / 3⌋) × A / 255, rounded,
// so a grey value g of an opaque pixel gives 255 − g, a palette colour the
// inverse of its mean, and transparent pixels (tRNS) no ink at all, as if
// laid over white paper.
//
// Both return false, leaving the image unchanged, for a null decoder or
// image or a decoder that is not open, and DecodePng8 for a decoder whose
// Bpp() is not 8 (colour and alpha files). A failure while decoding (damaged
// data, memory) returns false with the image resized and partly written.
// Progress is reported after each row; the callback cannot stop the work.
#include "engine/base/progress.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/pixel.h"
#include "engine/image/png_decoder.h"

namespace neet {

bool DecodePng32(CPngDecoder* decoder, CImage32* image, ProgressCallback progress);
bool DecodePng8(CPngDecoder* decoder, CImage8* image, ProgressCallback progress);

// The ink values (formula above) of n decoded pixels.
void PngRowToInk(const TBpp32* row, TBpp8* out, int n) noexcept;

}  // namespace neet
