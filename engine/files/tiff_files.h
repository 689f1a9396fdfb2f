#pragma once
// TIFF files opened as documents: OpenTiff (tiff_file.h) into the tiled
// images of a new layer, the kind chosen by the file (1-bit, 8-bit grey or
// 24-bit colour), with the file's resolution as the document's.
#include <string>

#include "engine/base/progress.h"
#include "engine/image/tiff_file.h"
#include "engine/image/tiled_image.h"

namespace neet {

extern template bool OpenTiff<CImageTile32, CImageTile8, CImageTile1>(CImageTile32*, CImageTile8*, CImageTile1*,
                                                                      int*, int*, const std::wstring&,
                                                                      ProgressCallback);

}  // namespace neet
