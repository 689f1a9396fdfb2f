#pragma once
// The pixel size a picture file declares, read from its header alone, so
// that a caller can refuse a huge picture before decoding costs gigabytes.
// The kind comes from the extension, as LoadImageAuto chooses its reader
// (lower case, with the dot): ".png", ".bmp", ".jpg"/".jpeg", ".psd",
// ".tif"/".tiff".
//
// Every field is checked against the file: a short, damaged or foreign file
// gives false. JPEG segments and TIFF directories are walked with bounded
// steps, so no input makes the reader loop or allocate beyond a few bytes.
#include <cstdint>
#include <string>

namespace neet {

class CFileSeek;

// False when the file cannot be opened, its kind is not one of the above or
// its header is not valid; otherwise *width and *height (both ≥ 1) are the
// declared size.
bool ReadImageFileSize(const std::wstring& path, const std::wstring& extension, int64_t* width, int64_t* height);
// The same over an open reader (a file or a block of memory).
bool ReadImageFileSize(CFileSeek& file, const std::wstring& extension, int64_t* width, int64_t* height);

}  // namespace neet
