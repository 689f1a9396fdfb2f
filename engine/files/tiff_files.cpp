/*
 * Instantiates OpenTiff for the 32-bit, 8-bit and 1-bit tile images, matching the header's extern
 * declaration.
 */
#include "engine/files/tiff_files.h"

namespace neet {

template bool OpenTiff<CImageTile32, CImageTile8, CImageTile1>(CImageTile32*, CImageTile8*, CImageTile1*, int*, int*,
                                                               const std::wstring&, ProgressCallback);

}  // namespace neet
