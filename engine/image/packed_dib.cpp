/*
 * Finds the colour table size and the pixel rows of a packed bitmap in memory. Both entry points
 * parse the header afresh, and the pointer returned points into the caller's block, so it lives no
 * longer than that block.
 */
#include "engine/image/packed_dib.h"

#include "engine/image/dib_header.h"

namespace neet {
namespace {

int PaletteEntries(const TDibHeader& h) {
  if (h.colourCount != 0) return int(h.colourCount);
  return h.Indexed() ? 1 << h.bitCount : 0;
}

}  // namespace

int DibNumPals(const uint8_t* dib, size_t length) {
  TDibHeader h;
  return ReadDibHeader(dib, length, length, h) ? PaletteEntries(h) : 0;
}

const uint8_t* DibBits(const uint8_t* dib, size_t length, bool* is565) {
  TDibHeader h;
  if (!ReadDibHeader(dib, length, length, h)) return nullptr;
  const uint64_t offset = h.PaletteStart() + uint64_t(PaletteEntries(h)) * h.paletteEntryBytes;
  uint64_t needed = 1;
  if (!h.Rle()) {
    // Rounds each row up to whole 32-bit words: 3 pixels of 24 bits give (72 + 31) / 32 × 4 = 12
    // bytes.
    const uint64_t stride = (uint64_t(h.width) * uint64_t(h.bitCount) + 31) / 32 * 4;
    needed = stride * uint64_t(h.height);
  }
  // Testing offset first keeps the unsigned subtraction from wrapping.
  if (offset > length || needed > length - offset) return nullptr;
  const bool masked = h.compression == kDibBitFields || h.compression == kDibAlphaBitFields;
  if (is565 && h.bitCount == 16 && masked)
    *is565 = h.masks[0] == 0xf800 && h.masks[1] == 0x07e0 && h.masks[2] == 0x001f;
  return dib + offset;
}

}  // namespace neet
