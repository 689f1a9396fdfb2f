/*
 * Finds the width and height a picture file declares by reading a few header bytes. The extension
 * alone picks the format function, which checks the format's leading bytes, fetches fields through
 * ReadAt, turns them into numbers with Be or Le and ends in Store, the one place where the outputs
 * are written. A failure at any step returns false with the outputs untouched.
 */
#include "engine/files/image_file_size.h"

#include <cstring>

#include "engine/base/file_access.h"

namespace neet {
namespace {

// JPEG markers met before the frame header; a file with more is refused.
constexpr int kMaxJpegSegments = 4096;
// TIFF directory entries looked at.
constexpr int kMaxTiffEntries = 4096;

// The first byte is the most significant: 01 02 gives 258, where Le gives 513.
uint32_t Be(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}
uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// n bytes at the absolute offset.
bool ReadAt(CFileSeek& file, uint64_t offset, void* out, int32_t n) {
  // Compares n with the bytes left instead of adding it to offset, so a huge offset cannot wrap
  // round.
  if (offset > file.FileSize() || file.FileSize() - offset < uint64_t(n)) return false;
  if (!file.SeekSet() || (offset > 0 && !file.Seek(int64_t(offset)))) return false;
  return file.Read(out, n) && !file.ReadError();
}

bool Store(int64_t w, int64_t h, int64_t* width, int64_t* height) {
  if (w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

bool PngSize(CFileSeek& file, int64_t* width, int64_t* height) {
  uint8_t head[24];
  if (!ReadAt(file, 0, head, 24)) return false;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  // Sizes above 2^31 − 1 are not valid PNG.
  const uint32_t w = Be(head + 16, 4), h = Be(head + 20, 4);
  if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
  return Store(w, h, width, height);
}

bool BmpSize(CFileSeek& file, int64_t* width, int64_t* height) {
  uint8_t head[26];
  if (!ReadAt(file, 0, head, 26) || head[0] != 'B' || head[1] != 'M') return false;
  const uint32_t infoSize = Le(head + 14, 4);
  // The 12-byte header has unsigned 16-bit sides right after its size field.
  if (infoSize == 12) return Store(Le(head + 18, 2), Le(head + 20, 2), width, height);
  // Every longer header, the shortest OS/2 2.x one (16 bytes) included,
  // starts with 32-bit sides.
  if (infoSize < 16) return false;
  const int64_t w = int32_t(Le(head + 18, 4));
  int64_t h = int32_t(Le(head + 22, 4));
  // h is 64-bit, so even -2147483648 can be negated.
  if (h < 0) h = -h;  // rows top down
  return Store(w, h, width, height);
}

bool PsdSize(CFileSeek& file, int64_t* width, int64_t* height) {
  uint8_t head[22];
  if (!ReadAt(file, 0, head, 22) || std::memcmp(head, "8BPS", 4) != 0) return false;
  // The file stores the height before the width.
  return Store(Be(head + 18, 4), Be(head + 14, 4), width, height);
}

bool JpegSize(CFileSeek& file, int64_t* width, int64_t* height) {
  uint8_t b[9];
  if (!ReadAt(file, 0, b, 2) || b[0] != 0xff || b[1] != 0xd8) return false;
  uint64_t at = 2;
  for (int i = 0; i < kMaxJpegSegments; ++i) {
    if (!ReadAt(file, at, b, 2) || b[0] != 0xff) return false;
    const uint8_t marker = b[1];
    if (marker == 0xff) {  // fill byte
      // Moves one byte only, since the second 0xff may itself start a marker: ff ff c0 is read as
      // ff c0 next.
      ++at;
      continue;
    }
    if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;  // no length
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return false;  // no frame before the data
    if (!ReadAt(file, at + 2, b, 2)) return false;
    const uint32_t length = Be(b, 2);
    if (length < 2) return false;
    // Markers c0 to cf are frame headers except c4, c8 and cc, which carry no picture size.
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // The 7 bytes are the length itself (2), sample precision (1), height (2) and width (2); b
      // starts at the precision.
      if (length < 7 || !ReadAt(file, at + 4, b, 5)) return false;
      return Store(Be(b + 3, 2), Be(b + 1, 2), width, height);
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 leads
    // to 20.
    at += 2 + length;
  }
  return false;
}

bool TiffSize(CFileSeek& file, int64_t* width, int64_t* height) {
  uint8_t b[12];
  if (!ReadAt(file, 0, b, 8)) return false;
  bool little;
  if (b[0] == 'I' && b[1] == 'I')
    little = true;
  else if (b[0] == 'M' && b[1] == 'M')
    little = false;
  else
    return false;
  auto num = [little](const uint8_t* p, int n) { return little ? Le(p, n) : Be(p, n); };
  if (num(b + 2, 2) != 42) return false;
  const uint64_t ifd = num(b + 4, 4);
  if (!ReadAt(file, ifd, b, 2)) return false;
  const uint32_t count = num(b, 2);
  if (count > uint32_t(kMaxTiffEntries)) return false;
  int64_t w = 0, h = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Entries of 12 bytes follow the 2-byte count: with ifd 8, entry 1 is at 22. The sum is
    // 64-bit, so a large ifd cannot wrap it.
    if (!ReadAt(file, ifd + 2 + uint64_t(i) * 12, b, 12)) return false;
    const uint32_t tag = num(b, 2), type = num(b + 2, 2);
    if (tag != 256 && tag != 257) continue;
    int64_t v;
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order, so
    // both types are read from b + 8.
    if (type == 3)
      v = num(b + 8, 2);  // SHORT
    else if (type == 4)
      v = num(b + 8, 4);  // LONG
    else
      return false;
    (tag == 256 ? w : h) = v;
  }
  // A side whose tag was not found is still 0, which Store refuses.
  return Store(w, h, width, height);
}

}  // namespace

bool ReadImageFileSize(CFileSeek& file, const std::wstring& extension, int64_t* width, int64_t* height) {
  if (!file.IsOpen() || !width || !height) return false;
  if (extension == L".png") return PngSize(file, width, height);
  if (extension == L".bmp") return BmpSize(file, width, height);
  if (extension == L".jpg" || extension == L".jpeg") return JpegSize(file, width, height);
  if (extension == L".psd") return PsdSize(file, width, height);
  if (extension == L".tif" || extension == L".tiff") return TiffSize(file, width, height);
  return false;
}

bool ReadImageFileSize(const std::wstring& path, const std::wstring& extension, int64_t* width, int64_t* height) {
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  return ReadImageFileSize(file, extension, width, height);
}

}  // namespace neet
