#pragma once
// CBmpDecoder: the one BMP decoder behind every BMP reader of the system.
//
// File layout (all numbers little-endian): a 14-byte file header ("BM", file
// size, two reserved words, offset of the pixel data), an information header
// whose first 4 bytes give its size, optional colour masks, a palette, and
// the pixel rows at the pixel-data offset.
//
// The information header is checked by ReadDibHeader (dib_header.h), which
// the packed-DIB helpers share. Accepted information headers: 12 bytes (OS/2 1.x: 16-bit width and height,
// 3-byte palette entries), 16 and 64 bytes (OS/2 2.x), 40 (Windows), 52 and
// 56 (with colour masks), 108 and 124 (V4, V5). Accepted depths 1, 2, 4, 8
// (palette indices), 16, 24 and 32 bits; compression none, RLE8 (8-bit),
// RLE4 (4-bit) or bit-field masks (16- and 32-bit). Rows are stored
// bottom-up, or top-down when the height is negative (not with RLE); each
// uncompressed row is padded to a multiple of 4 bytes.
//
// Everything read from the file is checked before it is used: width and
// height 1..32760, one plane, a known header size, compression that fits the
// depth, colour masks non-empty, contiguous, disjoint and within the pixel,
// resolutions 0..1000000 pixels per metre, at most 256 palette entries that
// lie before the pixel data, no declared file or image size beyond the file,
// pixel data wholly inside the file (uncompressed) or plausible for the
// image size (RLE: at most kMaxRlePixelsPerByte pixels per data byte beyond
// 4 Mpixels, plausible_size.h), every
// palette index below the palette's length and every RLE run, copy and jump
// inside the image (a run may spill into the padding of an uncompressed row,
// as some encoders write it; those pixels are dropped). A file that breaks a rule is refused by Open (false):
// RLE streams, and images whose palette is shorter than the depth can index,
// are decoded once in Open to find their faults, so a caller sizes no image
// for a file that is then refused. Memory is bounded by a few rows.
//
// Reading: Open checks the headers and reads the palette; NextRow then
// decodes the rows in file order, giving each row's image row (0 = top).
// Pixels that an RLE stream leaves out (jumps, an early end) take palette
// index 0. Colours come out opaque; masks for alpha are checked but their
// values are not used.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/file_access.h"
#include "engine/image/dib_header.h"
#include "engine/image/pixel.h"

namespace neet {

class CBmpDecoder {
 public:
  static constexpr int32_t kMaxSide = kDibMaxSide;
  static constexpr int32_t kMaxPelsPerMeter = kDibMaxPelsPerMeter;
  static constexpr int kMaxPalette = 256;
  // A run covers at most 255 pixels with 2 bytes; jumps and line ends
  // cover more, but encoders use them for gaps, not whole images.
  static constexpr uint64_t kMaxRlePixelsPerByte = 256;


  CBmpDecoder();
  ~CBmpDecoder();
  CBmpDecoder(const CBmpDecoder&) = delete;
  CBmpDecoder& operator=(const CBmpDecoder&) = delete;

  // Opens the file, checks its headers and reads the palette; the decoder is
  // then positioned at the first row. False for anything refused above.
  bool Open(const std::wstring& path);
  // The same for a whole file held in memory, which must outlive the
  // decoder's reading.
  bool OpenMemory(const void* data, uint64_t size);

  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  int BitCount() const noexcept { return bitCount_; }
  // kDibRGB, kDibRLE8, kDibRLE4, kDibBitFields or kDibAlphaBitFields.
  uint32_t Compression() const noexcept { return compression_; }
  bool TopDown() const noexcept { return topDown_; }
  // 0 when the header has no such field.
  int32_t XPelsPerMeter() const noexcept { return xPelsPerMeter_; }
  // Palette images (1, 2, 4 and 8 bits per pixel).
  bool Indexed() const noexcept { return bitCount_ <= 8; }
  // Entries read from the file (0 for images without a palette in use).
  int PaletteCount() const noexcept { return paletteCount_; }
  // 256 opaque colours: the file's entries, black past PaletteCount().
  const TBpp32* Palette() const noexcept { return palette_; }

  // Decodes the next row in file order; *y receives its image row. False
  // after the last row and at damaged or missing data.
  bool NextRow(int32_t* y);
  // After NextRow, for palette images: one index per pixel, each below
  // PaletteCount().
  const uint8_t* IndexRow() const noexcept { return index_.get(); }
  // After NextRow, for every image: the row's Width() opaque colours.
  void ColourRow(TBpp32* out) const noexcept;

 private:
  // One colour channel of a masked 16- or 32-bit pixel.
  struct TChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;      // mask >> shift
    uint8_t scale[256]{};  // value → 0..255 when max < 256
    uint8_t Get(uint32_t pixel) const noexcept {
      const uint32_t v = (pixel & mask) >> shift;
      return max < 256 ? scale[v] : uint8_t((uint64_t(v) * 255 + max / 2) / max);
    }
  };

  bool ReadHeaders();
  // Decodes every row once, then rewinds to the first.
  bool Prescan();
  // Channels of masks that the header check found sound.
  void SetMasks(uint32_t red, uint32_t green, uint32_t blue);
  bool NextRawRow();
  bool UnpackIndices(const uint8_t* raw) noexcept;
  bool NextRleRow();
  // Decodes RLE commands into index_ until the row ends.
  bool DecodeRleRow();
  bool RleByte(uint8_t* b);
  // The column a run may reach: the pixels of an uncompressed row's 4-byte
  // padded length.
  int32_t RleRowEnd() const noexcept { return int32_t((int64_t(width_) * bitCount_ + 31) / 32 * 32 / bitCount_); }
  // How many of n pixels from the current column lie inside the width.
  int32_t RleKept(int n) const noexcept;
  bool RleRun(int n, uint8_t value);
  bool RleCopy(int n);

  CFileSeek file_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int bitCount_ = 0;
  uint32_t compression_ = 0;
  bool topDown_ = false;
  int32_t xPelsPerMeter_ = 0;
  int paletteCount_ = 0;
  TBpp32 palette_[kMaxPalette]{};
  TChannel red_, green_, blue_;
  bool standardMasks32_ = false;

  uint32_t dataOffset_ = 0;
  size_t stride_ = 0;  // bytes of one stored uncompressed row
  int32_t fileRow_ = 0;
  std::unique_ptr<uint8_t[]> raw_;    // one stored row
  std::unique_ptr<uint8_t[]> index_;  // one index per pixel

  // RLE state: the stream's unread bytes, a buffer of them, the column of
  // the next pixel, rows left blank by a jump, and whether the end mark came.
  uint64_t rleLeft_ = 0;
  std::unique_ptr<uint8_t[]> rleBuffer_;
  size_t rlePos_ = 0;
  size_t rleLen_ = 0;
  int32_t rleX_ = 0;
  int32_t rleBlankRows_ = 0;
  bool rleEnded_ = false;
};

}  // namespace neet
