#pragma once
// JPEG files and memory blocks through libjpeg (libjpeg-turbo).
//
// Reading accepts 8-bit greyscale, colour (YCbCr or RGB) and CMYK/YCCK
// files, baseline, progressive or arithmetic-coded, and stores them in a
// CImage32 with every alpha 255. CMYK is converted to RGB by
// R = (255 − C) × (255 − K) / 255 (and so on), taking the samples of files
// with an Adobe marker as stored inverted, as Adobe applications write them.
// A read returns false, with the image unchanged, for a missing or empty
// file, data that is not a JPEG image, samples of other precision or kind,
// a width or height above kJpegMaxSide, more pixels than the data could
// hold (beyond 4096 a byte, plausible_size.h) or progressive data of more
// than kJpegMaxScans scans. Data that ends early (also a scan cut short by
// a marker other than a restart marker), or an error the decoder cannot
// pass over, also returns false; the image has then been resized and partly
// written. A single-scan file whose data is whole but lacks the final
// end-of-image marker reads, as other viewers show it. Damage the decoder recovers from (a corrupt marker or entropy
// segment it resynchronises after) still reads, as other viewers show it.
// Memory running out is a failed read; nothing is shown to the user.
//
// Writing encodes 8-bit YCbCr with libjpeg's defaults (4:2:0 subsampling),
// the accurate integer DCT and optimised Huffman tables at quality 1..100
// (values outside are clamped); alpha is ignored, so a half-transparent
// pixel is written with its colour as if opaque. A file is written to a
// temporary file and renamed over the target only when complete
// (engine/base/file_access.h). Errors (an empty or oversized image, a
// failed write, memory) return false and leave the target as it was.
#include <string>

#include "engine/image/image32.h"

namespace neet {

inline constexpr int kJpegMaxSide = 32760;
inline constexpr int kJpegMaxScans = 500;

// Decodes the file into image.
bool LoadJpeg(CImage32* image, const std::wstring& path);
// The same reduced by 1/2, 1/4 or 1/8, as far as the longer side stays at
// least longSide pixels (a picture shorter than that is read whole).
bool LoadJpegReduced(CImage32* image, const std::wstring& path, int longSide);
// Encodes image into the file at quality 1..100.
bool SaveJpeg(const CImage32* image, const std::wstring& path, int quality);
// Decodes size bytes at data into image.
bool LoadJpegStream(CImage32* image, const unsigned char* data, int size);
// Encodes image into a new block allocated with malloc, which the caller
// releases with free; *data and *size are written only on success.
bool SaveJpegStream(const CImage32* image, int quality, unsigned char** data, int* size);
// The same from width × height pixels of 3 bytes R, G, B, rows top-down
// without padding.
bool SaveJpegStream(const unsigned char* pixels, int width, int height, int quality, unsigned char** data,
                    int* size);
// The JPEG thumbnail stored inside a PSD file (quality 90), in the shape of
// the PSD writer's thumbnail encoder.
bool EncodePsdThumbnail(CImage32* image, void** data, int* size);

}  // namespace neet
