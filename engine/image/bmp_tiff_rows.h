#pragma once
// Code shared by the BMP and TIFF readers and writers: the number fields of
// their headers, whole-row access to plain and tiled images, and the
// conversion between this system's 1-bit rows and the rows of those files.
//
// Number fields: the files store 16- and 32-bit numbers in a declared byte
// order (BMP always little-endian, TIFF "II" little- or "MM" big-endian);
// Load16/Load32 read one at any address.
//
// Rows: readers fill a freshly sized image one row at a time. Row(y) gives a
// buffer for row y from x = 0 (1-bit rows packed eight pixels to a byte,
// least significant bit first); Commit(y) stores it. For a tiled image the
// buffer is the image's own line cache (indexed by absolute x, the part past
// the width kept zero) and Commit writes it back, creating a tile only for a
// segment that holds a non-zero byte; a tile that cannot be created makes
// Commit return false, so memory shortage fails the read instead of leaving
// a hole. WriteRowFile writes a header and rows made from a tiled image.
//
// File 1-bit rows hold the leftmost pixel in the most significant bit; rows
// of this system hold it in the least significant bit.
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "engine/base/byte_buffer.h"
#include "engine/base/byte_order.h"
#include "engine/base/file_access.h"
#include "engine/base/progress.h"
#include "engine/image/bit_flags.h"
#include "engine/image/blend_ops.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {
namespace file_rows {

inline uint16_t Load16(const uint8_t* p, bool bigEndian) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  ESWAP(&v, bigEndian != (std::endian::native == std::endian::big));
  return v;
}
inline uint32_t Load32(const uint8_t* p, bool bigEndian) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  ESWAP(&v, bigEndian != (std::endian::native == std::endian::big));
  return v;
}

// Bytes of a packed 1-bit row of w pixels.
inline size_t Bytes1(int w) { return (size_t(w) + 7) / 8; }
// The bits of the last byte of a w-pixel 1-bit row (this system's order)
// that hold pixels.
inline uint8_t LastByteMask1(int w) { return (w & 7) ? uint8_t((1u << (w & 7)) - 1) : uint8_t(0xff); }

// A w-pixel row of this system's order into file order (leftmost pixel in
// the most significant bit), every byte inverted when invert is set; the bits
// past the width come out 0, or 1 when inverted.
inline void PackFileBits(const uint8_t* row, int w, bool invert, uint8_t* out) {
  const size_t n = Bytes1(w);
  const uint8_t flip = invert ? 0xff : 0x00;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = row[i];
    if (i + 1 == n) b &= LastByteMask1(w);
    BitUpsideDown8(&b);
    out[i] = uint8_t(b ^ flip);
  }
}

// A file row of w pixels into this system's order: each byte inverted when
// invert is set, its bits reversed unless lsbFirst (the file already stores
// the leftmost pixel in the least significant bit); spare bits cleared.
inline void UnpackFileBits(const uint8_t* in, int w, bool invert, bool lsbFirst, uint8_t* row) {
  const size_t n = Bytes1(w);
  const uint8_t flip = invert ? 0xff : 0x00;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = uint8_t(in[i] ^ flip);
    if (!lsbFirst) BitUpsideDown8(&b);
    row[i] = b;
  }
  row[n - 1] &= LastByteMask1(w);
}

// Receives the rows of an image that the caller has just sized.
template <class TImage>
class CRowWriter {
 public:
  using Pixel = typename TImage::Pixel;

  explicit CRowWriter(TImage& image) : image_(image), line_(image) {
    if constexpr (TiledImage<TImage>) {
      buffer_ = line_.Row();
      if (buffer_) std::memset(static_cast<void*>(buffer_), 0, size_t(image.TilesAcross()) * TImage::kRowBytes);
    }
  }

  // False when the image has no row storage to write through.
  bool Ready() const {
    if constexpr (TiledImage<TImage>)
      return buffer_ != nullptr;
    else
      return image_.Width() > 0 && image_.Height() > 0;
  }
  // Row y's buffer, to be filled from x = 0 to the width.
  Pixel* Row(int y) {
    if constexpr (TiledImage<TImage>)
      return buffer_;
    else
      return image_.PixelAddress(0, y);
  }
  // Stores row y (1-bit rows with their spare bits cleared); false when a
  // tile could not be created.
  bool Commit(int y) {
    const int w = image_.Width();
    if constexpr (std::is_same_v<Pixel, TBpp1>) {
      uint8_t* bytes = reinterpret_cast<uint8_t*>(Row(y));
      bytes[Bytes1(w) - 1] &= LastByteMask1(w);
    }
    if constexpr (TiledImage<TImage>) {
      image_.CachePop(buffer_, 0, y, w);
      const int tileRow = y / TImage::kTileSize;
      const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_);
      for (int c = 0; c < image_.TilesAcross(); ++c) {
        if (!image_.TileGet(c, tileRow) &&
            tile_detail::AnyNonZero(bytes + size_t(c) * TImage::kRowBytes, TImage::kRowBytes))
          return false;
      }
    }
    return true;
  }

 private:
  TImage& image_;
  tile_detail::RowLineFor<TImage> line_;
  Pixel* buffer_ = nullptr;
};

// The colour of a pixel laid over opaque white with the normal blend: how
// the writers flatten transparency.
inline TBpp32 OverWhite(TBpp32 pixel) {
  TBpp32 white{255, 255, 255, 255};
  PixelSet(&white, &pixel, 255);
  return white;
}

// Writes head, then every row of the tiled image (from the top, or from the
// bottom when bottomUp) as rowBytes bytes made by convert(row, out) from the
// image row (missing tiles read as zero); bytes that convert leaves alone
// are zero. The file goes through CFileSeek's temporary file: false, with
// the target untouched, when any write fails. Progress goes to
// CallbackPercent after every row.
template <class TImage, class Convert>
bool WriteRowFile(TImage& image, const std::wstring& path, const CStringMerge& head, size_t rowBytes, bool bottomUp,
                  ProgressCallback callback, Convert convert) {
  using Pixel = typename TImage::Pixel;
  if (rowBytes > size_t(INT32_MAX) || head.Length() > uint64_t(INT32_MAX)) return false;
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]());
  std::unique_ptr<uint8_t[]> cache(new (std::nothrow) uint8_t[size_t(image.TilesAcross() + 1) * TImage::kRowBytes]);
  if (!row || !cache) return false;
  CFileSeek file;
  if (!file.OpenWrite(path)) return false;
  bool ok = file.Write(head.Buffer(), int32_t(head.Length()));
  const int h = image.Height();
  for (int i = 0; ok && i < h; ++i) {
    const Pixel* in = image.CachePush(reinterpret_cast<Pixel*>(cache.get()), 0, bottomUp ? h - 1 - i : i, image.Width());
    ok = in != nullptr;
    if (ok) {
      convert(in, row.get());
      ok = file.Write(row.get(), int32_t(rowBytes));
    }
    CallbackPercent(callback, i, h);
  }
  if (!ok) {
    file.Discard();
    return false;
  }
  file.Close();
  return !file.WriteError();
}

}  // namespace file_rows
}  // namespace neet
