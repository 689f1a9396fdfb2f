/*
 * Parses the little-endian header at the front of a bitmap block and hands it over only when every
 * check has passed. The header size is settled first, because it decides how wide the fields are
 * and which of them exist. Dimensions, compression and limits follow, and the colour masks come
 * last since they depend on both depth and compression.
 */
#include "engine/image/dib_header.h"

#include <bit>

#include "engine/image/bmp_tiff_rows.h"

namespace neet {
namespace {

uint16_t U16(const uint8_t* p) { return file_rows::Load16(p, false); }
uint32_t U32(const uint8_t* p) { return file_rows::Load32(p, false); }

bool KnownHeaderSize(uint32_t size) {
  switch (size) {
    case 12:   // OS/2 1.x
    case 16:   // OS/2 2.x, shortest form
    case 40:   // Windows
    case 52:   // with colour masks
    case 56:   // with colour and alpha masks
    case 64:   // OS/2 2.x, full form
    case 108:  // V4
    case 124:  // V5
      return true;
    default:
      return false;
  }
}

bool KnownBitCount(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A mask of one set run of bits.
bool Contiguous(uint32_t mask) {
  // Shifting out the low zeros leaves 2^n − 1 for a single run: 0x7c00 becomes 0x1f, and 0x1f &
  // 0x20 is 0, while 0x5 & 0x6 leaves 4. The mask must not be 0, as a shift by 32 is undefined;
  // SoundMasks tests that first.
  const uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

// The alpha mask may be 0 and need not be one run; it only has to fit the pixel and share no bit
// with the colours.
bool SoundMasks(const uint32_t (&m)[4], int bitCount) {
  const uint32_t pixelBits = bitCount == 32 ? 0xffffffffu : 0xffffu;
  for (int i = 0; i < 3; ++i) {
    if (m[i] == 0 || (m[i] & ~pixelBits) || !Contiguous(m[i])) return false;
  }
  if ((m[0] & m[1]) || (m[0] & m[2]) || (m[1] & m[2])) return false;
  return !(m[3] & ~pixelBits) && !(m[3] & (m[0] | m[1] | m[2]));
}

}  // namespace

bool ReadDibHeader(const uint8_t* bytes, size_t length, uint64_t blockSize, TDibHeader& out) {
  if (!bytes || length < 4 || blockSize < length) return false;
  TDibHeader h;
  h.size = U32(bytes);
  // Past this test the whole header lies inside the given bytes, so the fixed offsets below need
  // no length checks.
  if (!KnownHeaderSize(h.size) || h.size > length) return false;
  int64_t width, height;
  int planes;
  if (h.size == 12) {
    width = U16(bytes + 4);
    height = U16(bytes + 6);
    planes = U16(bytes + 8);
    h.bitCount = U16(bytes + 10);
    h.paletteEntryBytes = 3;
  } else {
    width = int32_t(U32(bytes + 4));
    height = int32_t(U32(bytes + 8));
    planes = U16(bytes + 12);
    h.bitCount = U16(bytes + 14);
    // A 16-byte header ends here and keeps the defaults, so it counts as uncompressed.
    if (h.size >= 40) {
      h.compression = U32(bytes + 16);
      h.imageSize = U32(bytes + 20);
      h.xPelsPerMeter = int32_t(U32(bytes + 24));
      h.yPelsPerMeter = int32_t(U32(bytes + 28));
      h.colourCount = U32(bytes + 32);
    }
  }
  if (planes != 1 || !KnownBitCount(h.bitCount)) return false;
  if (height < 0) {
    h.topDown = true;
    // The height is held in 64 bits, so negating −2147483648 cannot overflow; the size limit then
    // refuses it.
    height = -height;
  }
  if (width < 1 || width > kDibMaxSide || height < 1 || height > kDibMaxSide) return false;
  h.width = int32_t(width);
  h.height = int32_t(height);

  const bool masked = h.compression == kDibBitFields || h.compression == kDibAlphaBitFields;
  switch (h.compression) {
    case kDibRGB:
      break;
    case kDibRLE8:
    case kDibRLE4:
      // Rows of an RLE stream always run bottom-up.
      if (h.bitCount != (h.compression == kDibRLE8 ? 8 : 4) || h.topDown) return false;
      break;
    case kDibBitFields:
    case kDibAlphaBitFields:
      // In an OS/2 2.x header code 3 means Huffman coding instead.
      if ((h.bitCount != 16 && h.bitCount != 32) || h.size == 64) return false;
      break;
    default:
      return false;
  }
  if (h.xPelsPerMeter < 0 || h.xPelsPerMeter > kDibMaxPelsPerMeter || h.yPelsPerMeter < 0 ||
      h.yPelsPerMeter > kDibMaxPelsPerMeter)
    return false;
  if (h.imageSize > blockSize || h.colourCount > kDibMaxColours) return false;

  if (h.bitCount == 16 || h.bitCount == 32) {
    if (!masked) {
      h.masks[0] = h.bitCount == 16 ? 0x7c00 : 0xff0000;
      h.masks[1] = h.bitCount == 16 ? 0x03e0 : 0x00ff00;
      h.masks[2] = h.bitCount == 16 ? 0x001f : 0x0000ff;
    } else if (h.size >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = U32(bytes + 40 + 4 * i);
      if (h.size >= 56) h.masks[3] = U32(bytes + 52);
    } else {
      // Only a 40-byte header gets here, since shorter ones carry no compression field. Its masks
      // end at byte 52 or 56, and maskBytes moves PaletteStart past them.
      const uint32_t n = h.compression == kDibAlphaBitFields ? 4 : 3;
      if (uint64_t(h.size) + 4 * n > length) return false;
      for (uint32_t i = 0; i < n; ++i) h.masks[i] = U32(bytes + h.size + 4 * i);
      h.maskBytes = 4 * n;
    }
    if (!SoundMasks(h.masks, h.bitCount)) return false;
  }
  // On failure the caller's struct keeps its old contents.
  out = h;
  return true;
}

}  // namespace neet
