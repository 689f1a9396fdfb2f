#pragma once
// BMP files opened as documents or loaded as pictures.
//
// A BMP opened as a new document is first classified by CheckBitmapHeader;
// the document opener then reads it with the tiled reader of its kind
// (bmp_file.h): 24 bits → OpenBitmap24 into a colour layer, 8 bits with a
// colour palette → OpenBitmap8Color into a colour layer, 8 bits with a grey
// palette → OpenBitmap8 into a grey layer, 1 bit → OpenBitmap1 into a 1-bit
// layer. Any other BMP (4, 16 or 32 bits, RLE or bit-field compression) is
// loaded whole as a picture by OpenBitmapDIB. Every path decodes through
// CBmpDecoder (bmp_decoder.h) and so refuses the same damaged files.
#include <string>

#include "engine/base/progress.h"
#include "engine/image/bmp_file.h"
#include "engine/image/image32.h"
#include "engine/image/tiled_image.h"

namespace neet {

// True for a valid uncompressed BMP of 1, 8 or 24 bits per pixel. Whenever
// the headers are valid, *bitCount and *compressed (compression code not 0)
// are set, also when the file is then refused for its depth or compression.
// *colourPalette is set for accepted files: true for an 8-bit file whose
// palette holds an entry with green ≠ red or green ≠ blue, else false.
bool CheckBitmapHeader(const std::wstring& path, int* bitCount, bool* compressed, bool* colourPalette);

// Loads any valid BMP into the image as opaque colours, resizing it. False
// for a file that is missing or refused, or when memory runs out; the image
// is resized only after the headers passed every check.
bool OpenBitmapDIB(CImage32& image, const std::wstring& path);

extern template bool OpenBitmap24<CImageTile32>(CImageTile32&, const std::wstring&, int*, ProgressCallback);
extern template bool OpenBitmap8Color<CImageTile32>(CImageTile32&, const std::wstring&, int*, ProgressCallback);
extern template bool OpenBitmap8<CImageTile8>(CImageTile8&, const std::wstring&, int*, ProgressCallback);
extern template bool OpenBitmap1<CImageTile1>(CImageTile1&, const std::wstring&, int*, ProgressCallback);

}  // namespace neet
