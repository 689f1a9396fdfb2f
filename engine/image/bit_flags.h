#pragma once
// Bit masks, bit counts and runs of bits in packed 1-bit rows.
//
// Bit order throughout: bit i of a buffer is bit (i & 7) of byte i >> 3, bit 0
// being the least significant bit of the byte (the order of CImage1 rows).
// The helpers trust their arguments: the buffers hold the addressed bits and
// bit indices are not negative.
#include <cstdint>

namespace neet {

// The shared table of masks and bit counts (308 entries):
//   0..7      1 << n, the mask of bit n
//   8..15     (1 << n) − 1, the n lowest bits (entry 16 doubles as the 8-bit mask)
//   16..23    (255 << n) & 255: 255, 254, 252, ... 128
//   24..31    (1 << (n + 1)) − 1: 1, 3, 7, ... 255
//   32..287   the number of set bits of each byte value
//   288..303  the number of set bits of 0..15
//   304..307  the number of set bits of 0..3
struct CBITFLAGS {
  static constexpr int kCount = 308;
  uint32_t flag[kCount] = {};

  constexpr CBITFLAGS() {
    for (int n = 0; n < 8; ++n) {
      flag[n] = 1u << n;
      flag[8 + n] = (1u << n) - 1;
      flag[16 + n] = (255u << n) & 255u;
      flag[24 + n] = (1u << (n + 1)) - 1;
    }
    for (int v = 0; v < 256; ++v) {
      uint32_t bits = 0;
      for (int b = 0; b < 8; ++b) bits += (v >> b) & 1;
      flag[32 + v] = bits;
      if (v < 16) flag[288 + v] = bits;
      if (v < 4) flag[304 + v] = bits;
    }
  }
};

// Entry offsets of CBITFLAGS.
constexpr int kBitMaskOf = 0;      // + n: mask of bit n
constexpr int kBitLowMask = 8;     // + n: n lowest bits
constexpr int kBitCount8 = 32;     // + byte: set bits of a byte
constexpr int kBitCount4 = 288;    // + nibble
constexpr int kBitCount2 = 304;    // + 0..3

// The entries of the one table; valid from program start, read-only.
const uint32_t* BitFlags();

// Coverage 0..255 of a 2 × 2 block of 1-bit pixels given as the two lowest
// bits of its upper and lower row: 64 per set pixel, 255 for all four.
inline uint8_t BitPairCoverage(unsigned upper, unsigned lower) {
  const uint32_t* flags = BitFlags();
  const unsigned n = flags[kBitCount2 + (upper & 3)] + flags[kBitCount2 + (lower & 3)];
  return n == 4 ? 255 : uint8_t(64 * n);
}

// Raster operations of the bit helpers on each destination bit d with source
// bit s; other values change nothing.
enum TRop : int {
  ropCopy = 0,    // s
  ropAnd = 1,     // d AND s
  ropOr = 2,      // d OR s
  ropErase = 3,   // d AND NOT s: clears where the source is 1
  ropXor = 4,     // d XOR s
};

inline bool BitGet(const void* buffer, int i) {
  return (static_cast<const uint8_t*>(buffer)[i >> 3] >> (i & 7)) & 1;
}
inline void BitPut(void* buffer, int i, bool v) {
  uint8_t& byte = static_cast<uint8_t*>(buffer)[i >> 3];
  const uint8_t mask = uint8_t(1u << (i & 7));
  byte = v ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}
// Reverses the order of the eight bits: converts between this system's bit
// order and the most-significant-first order of BMP and TIFF rows.
inline void BitUpsideDown8(uint8_t* byte) {
  uint8_t v = *byte;
  v = uint8_t((v & 0xf0) >> 4 | (v & 0x0f) << 4);
  v = uint8_t((v & 0xcc) >> 2 | (v & 0x33) << 2);
  v = uint8_t((v & 0xaa) >> 1 | (v & 0x55) << 1);
  *byte = v;
}

// Combines count bits of src from bit srcBit into dst from bit dstBit by rop.
// Only the count destination bits change.
void BitCopy(const void* src, int srcBit, int count, void* dst, int dstBit, int rop);
// The same limited to the bits left in the source byte *src: count is cut to
// 8 − (srcBit & 7); bit offsets are taken modulo 8 within *src and *dst (the
// run may spill into the destination byte after *dst).
void BitCopyBase(const void* src, int srcBit, int count, void* dst, int dstBit, int rop);
// Combines count bits of dst from bit dstBit with the constant bit v by rop.
void BitFill(void* dst, int dstBit, int count, bool v, int rop);
// The same for at most 8 bits from bit (dstBit & 7) of *dst.
void BitFillBase(void* dst, int dstBit, int count, bool v, int rop);

}  // namespace neet
