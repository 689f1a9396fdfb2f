#pragma once
// The information header of a device-independent bitmap, the part of a BMP
// file after its 14-byte file header and the start of a packed DIB (header,
// colour masks, colour table, pixel rows in one block). One check serves the
// BMP decoder and the packed-DIB helpers, so both accept the same headers.
//
// Layout (little-endian): the header's first 4 bytes give its size.
// 12 bytes (OS/2 1.x): 16-bit width and height, planes, bit count; colour
// table entries of 3 bytes. 16 and 64 (OS/2 2.x), 40 (Windows), 52 and 56
// (with colour masks inside), 108 and 124 (V4, V5): 32-bit width and height
// (negative height: rows top-down), planes, bit count, then from 40 bytes on
// compression, image size, resolutions in pixels per metre and the used
// colour count; 4-byte table entries. Bit-field masks (red, green, blue, and
// alpha for compression 6) follow a 40-byte header; longer headers hold
// them at byte 40.
//
// Refused: an unknown header size, a header or its masks beyond the bytes
// given, planes other than 1, depths other than 1, 2, 4, 8, 16, 24 and 32,
// width or height outside 1..kDibMaxSide, compression that does not fit the
// depth (RLE8 only for 8 bits, RLE4 for 4, neither top-down; bit fields for
// 16 and 32 bits and not in a 64-byte header, where code 3 means Huffman),
// resolutions outside 0..kDibMaxPelsPerMeter, an image size beyond the
// block, more than 256 used colours, and colour masks that are empty,
// not one run of bits, overlapping or wider than the pixel.
#include <cstddef>
#include <cstdint>

namespace neet {

inline constexpr int32_t kDibMaxSide = 32760;
inline constexpr int32_t kDibMaxPelsPerMeter = 1000000;
inline constexpr uint32_t kDibMaxColours = 256;
// Enough bytes for the longest header and the masks after a 40-byte one.
inline constexpr size_t kDibHeaderReadBytes = 140;

inline constexpr uint32_t kDibRGB = 0;
inline constexpr uint32_t kDibRLE8 = 1;
inline constexpr uint32_t kDibRLE4 = 2;
inline constexpr uint32_t kDibBitFields = 3;
inline constexpr uint32_t kDibAlphaBitFields = 6;

struct TDibHeader {
  uint32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;  // positive; topDown tells the row order
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = kDibRGB;
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colourCount = 0;  // 0..256; 0 means none declared
  // Red, green, blue, alpha of 16- and 32-bit pixels: the stored masks with
  // bit fields, else the standard 5-5-5 or 8-8-8 ones (alpha 0).
  uint32_t masks[4] = {};
  uint32_t maskBytes = 0;  // masks stored after the header: 0, 12 or 16
  uint32_t paletteEntryBytes = 4;

  bool Rle() const { return compression == kDibRLE8 || compression == kDibRLE4; }
  bool Indexed() const { return bitCount <= 8; }
  // Offset of the colour table from the header's start.
  uint64_t PaletteStart() const { return uint64_t(size) + maskBytes; }
};

// Checks the header at the start of bytes[0, length); blockSize is the size
// of the whole block that starts there (at least length), which bounds the
// declared image size. False for anything refused above.
bool ReadDibHeader(const uint8_t* bytes, size_t length, uint64_t blockSize, TDibHeader& header);

}  // namespace neet
