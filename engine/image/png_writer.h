#pragma once
// Writing images as PNG files through libpng.
//
// The file holds exactly the signature, IHDR (the image's width and height,
// bit depth 8, the colour type below, no interlacing), sBIT, the image data
// and IEND; zlib level, strategy and row filters are libpng's defaults and
// no resolution is stored.
//
//   writer     source                     colour type  sBIT       bytes per pixel
//   SavePng32  CImage32 or 32-bit tiles   6 RGBA       R G B A 8  R, G, B, A (straight alpha)
//   SavePng24  CImage32 or 32-bit tiles   2 RGB        R G B 8    R, G, B (alpha dropped, not composited)
//   SavePng8   8-bit tiles                0 grey       grey 8     255 − value
//   SavePng1   1-bit tiles                0 grey       grey 8     0 where set, 255 where clear
//
// A missing tile reads as zero pixels: transparent black, or white in the
// grey files. The file is written to a temporary file beside the target and
// renamed over it only when everything was written (file_access.h), so a
// failure leaves the target as it was. Result: true only when the file was
// written; false for a null or empty image, a file that cannot be created,
// a libpng error, a failed write or a cancel. Progress is reported after
// each row; a callback that answers false cancels the write, which then
// leaves the target as it was, like any failure.
#include <string>

#include "engine/base/progress.h"
#include "engine/image/image32.h"
#include "engine/image/tiled_image.h"

namespace neet {

bool SavePng32(const std::wstring& path, const CImage32* image, ProgressCallback callback);
// The same files as SavePng32, SavePng8 and SavePng1 into memory; false,
// with out empty, for a null or empty image or a libpng error.
bool EncodePng32(CImageTile32* image, std::string& out);
bool EncodePng8(CImageTile8* image, std::string& out);
bool EncodePng1(CImageTile1* image, std::string& out);
bool SavePng32(const std::wstring& path, CImageTile32* image, ProgressCallback callback);
bool SavePng24(const std::wstring& path, const CImage32* image, ProgressCallback callback);
bool SavePng24(const std::wstring& path, CImageTile32* image, ProgressCallback callback);
bool SavePng8(const std::wstring& path, CImageTile8* image, ProgressCallback callback);
bool SavePng1(const std::wstring& path, CImageTile1* image, ProgressCallback callback);

}  // namespace neet
