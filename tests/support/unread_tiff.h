#pragma once
// A sound TIFF of a kind the reader does not read: a small grey picture
// written by the program's own writer, then marked LZW-compressed.
#include <string>

#include "engine/base/text_encoding.h"
#include "engine/image/tiff_file.h"
#include "engine/image/tiled_image.h"
#include "tests/support/file_bytes.h"

namespace testing_support {

inline bool WriteCompressedTiff(const std::wstring& path) {
  neet::CImageTile8 grey;
  if (!grey.Resize(4, 4) || !neet::SaveTiff8(&grey, 72, path, nullptr)) return false;
  std::vector<uint8_t> bytes = ReadFileBytes(neet::unicode_to_utf8(path));
  // The fourth directory entry (from byte 10, 12 bytes each) is the
  // Compression; its SHORT value sits 8 bytes into it.
  constexpr size_t kCompressionValue = 10 + 3 * 12 + 8;
  if (bytes.size() <= kCompressionValue || bytes[10 + 3 * 12] != 3 || bytes[10 + 3 * 12 + 1] != 1) return false;
  bytes[kCompressionValue] = 5;
  return WriteFileBytes(neet::unicode_to_utf8(path), bytes);
}

}  // namespace testing_support
