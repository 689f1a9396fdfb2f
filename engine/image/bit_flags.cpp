/*
 * Combines runs of bits in packed rows with another run or with a constant, and owns the shared
 * mask table. The public functions turn the run-time rop into a template argument once, so the
 * loops below carry no switch on it. CopyRun and FillRun cut a run at destination byte borders and
 * pass a mask to Combine, which keeps the neighbouring bits.
 */
#include "engine/image/bit_flags.h"

#include <algorithm>
#include <cstring>

namespace neet {

namespace {

// Built at compile time, so code running during static initialisation can already read it.
constexpr CBITFLAGS kBitFlags;

// d combined with the source bits s under mask m.
template <int Rop>
inline uint8_t Combine(uint8_t d, uint8_t s, uint8_t m) {
  if constexpr (Rop == ropCopy) return uint8_t((d & ~m) | (s & m));
  // Ones are forced into s outside m so that AND keeps those bits of d: d 1100, s 1010, m 0110
  // gives 1000.
  if constexpr (Rop == ropAnd) return uint8_t(d & (s | ~m));
  if constexpr (Rop == ropOr) return uint8_t(d | (s & m));
  if constexpr (Rop == ropErase) return uint8_t(d & ~(s & m));
  if constexpr (Rop == ropXor) return uint8_t(d ^ (s & m));
  return d;
}

// n (1..8) bits of src from bit position pos, in the low bits of the result;
// reads only the bytes holding those bits.
inline uint8_t ReadBits(const uint8_t* src, int pos, int n) {
  const uint8_t* p = src + (pos >> 3);
  const int off = pos & 7;
  unsigned v = p[0] >> off;
  // The second byte is read only when the bits cross into it, as it may lie past the buffer. With
  // off 5 and n 6, three bits come from each byte.
  if (off + n > 8) v |= unsigned(p[1]) << (8 - off);
  return uint8_t(v & ((1u << n) - 1));
}

// Walks the destination byte by byte: the first and last bytes may be
// partial, every other takes eight source bits.
template <int Rop>
void CopyRun(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit) {
  int done = 0;
  while (done < count) {
    const int d = dstBit + done;
    const int shift = d & 7;
    // From dstBit 5, a count of 12 is taken as 3, 8 and 1 bits; after the first step shift is 0.
    const int n = std::min(8 - shift, count - done);
    const uint8_t bits = uint8_t(ReadBits(src, srcBit + done, n) << shift);
    const uint8_t mask = uint8_t(((1u << n) - 1) << shift);
    uint8_t& out = dst[d >> 3];
    out = Combine<Rop>(out, bits, mask);
    done += n;
  }
}

template <int Rop>
void FillRun(uint8_t* dst, int dstBit, int count, uint8_t bits) {
  uint8_t* p = dst + (dstBit >> 3);
  const int shift = dstBit & 7;
  // A run ending within its first byte must stop here, or the subtraction below could make count
  // negative.
  if (shift + count <= 8) {
    const uint8_t mask = uint8_t(((1u << count) - 1) << shift);
    *p = Combine<Rop>(*p, bits, mask);
    return;
  }
  *p = Combine<Rop>(*p, bits, uint8_t(0xffu << shift));
  ++p;
  // From dstBit 5, a count of 20 leaves 17 here: two whole bytes and a rest of 1.
  count -= 8 - shift;
  const int whole = count >> 3;
  if constexpr (Rop == ropCopy) {
    std::memset(p, bits, size_t(whole));
    p += whole;
  } else {
    for (int i = 0; i < whole; ++i, ++p) *p = Combine<Rop>(*p, bits, 0xff);
  }
  const int rest = count & 7;
  // Without a rest, p is already past the run and must not be touched.
  if (rest) *p = Combine<Rop>(*p, bits, uint8_t((1u << rest) - 1));
}

}  // namespace

const uint32_t* BitFlags() { return kBitFlags.flag; }

void BitCopy(const void* src, int srcBit, int count, void* dst, int dstBit, int rop) {
  if (count < 1) return;
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  switch (rop) {
    case ropCopy: CopyRun<ropCopy>(s, srcBit, count, d, dstBit); break;
    case ropAnd: CopyRun<ropAnd>(s, srcBit, count, d, dstBit); break;
    case ropOr: CopyRun<ropOr>(s, srcBit, count, d, dstBit); break;
    case ropErase: CopyRun<ropErase>(s, srcBit, count, d, dstBit); break;
    case ropXor: CopyRun<ropXor>(s, srcBit, count, d, dstBit); break;
    default: break;
  }
}

void BitCopyBase(const void* src, int srcBit, int count, void* dst, int dstBit, int rop) {
  // With srcBit 6 and count 5, only two bits are copied.
  BitCopy(src, srcBit & 7, std::min(count, 8 - (srcBit & 7)), dst, dstBit & 7, rop);
}

void BitFill(void* dst, int dstBit, int count, bool v, int rop) {
  // FillRun shifts by count, so a negative one must not reach it.
  if (count < 1) return;
  auto* d = static_cast<uint8_t*>(dst);
  const uint8_t bits = v ? 0xff : 0x00;
  switch (rop) {
    case ropCopy: FillRun<ropCopy>(d, dstBit, count, bits); break;
    case ropAnd: FillRun<ropAnd>(d, dstBit, count, bits); break;
    case ropOr: FillRun<ropOr>(d, dstBit, count, bits); break;
    case ropErase: FillRun<ropErase>(d, dstBit, count, bits); break;
    case ropXor: FillRun<ropXor>(d, dstBit, count, bits); break;
    default: break;
  }
}

void BitFillBase(void* dst, int dstBit, int count, bool v, int rop) {
  // From dstBit 13, eight bits fill bits 5 to 7 of *dst and five bits of the next byte.
  BitFill(dst, dstBit & 7, std::min(count, 8), v, rop);
}

}  // namespace neet
