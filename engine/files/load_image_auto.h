#pragma once
// One picture from a file as a plain 32-bit image, the reader chosen by the
// file's extension; used wherever a picture is loaded (brush tips and
// textures, pictures placed into vector objects or imported into a
// document, files no document reader took).
#include <string>

#include "engine/image/image32.h"

namespace neet {

// Loads the file into the image by its extension, compared exactly (the
// callers pass it lower-cased, with its dot):
//   ".bmp"            any valid BMP, opaque
//   ".jpg", ".jpeg"   JPEG, opaque
//   ".png"            PNG, colour with alpha as stored, others opaque
//   ".psd"            the merged picture of a PSD file
//   ".tif", ".tiff"   uncompressed TIFF: colour opaque; 8-bit grey as
//                     grey 255 − ink and 1-bit with set pixels black and the
//                     others white, both opaque
// *dpi (may be null) is 600, or the TIFF's resolution when it gives one.
// False for any other extension and for a file its reader refuses; the
// image is then as that reader leaves a refused file (untouched when the
// file is refused before decoding starts).
bool LoadImageAuto(CImage32* image, const std::wstring& path, const std::wstring& extension, int* dpi);

}  // namespace neet
