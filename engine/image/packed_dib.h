#pragma once
// Where the parts of a packed DIB lie: a block of `length` bytes holding an
// information header (dib_header.h, the same check as the BMP decoder's),
// any colour masks stored after it, the colour table and the pixel rows,
// with no gap between them.
#include <cstddef>
#include <cstdint>

namespace neet {

// Entries of the colour table: the used-colour count when the header gives
// one, else 2^bitCount for 1 to 8 bits, else 0 (at most 256). 0 as well for
// a header that the check refuses.
int DibNumPals(const uint8_t* dib, size_t length);

// The first byte of the pixel rows: after the header, stored masks and
// DibNumPals entries of 4 bytes (3 after a 12-byte header). Null for a
// refused header and when the rows do not lie wholly inside the block
// (uncompressed: stride × height bytes, rows padded to 4 bytes; RLE: at
// least one byte). For 16-bit bit fields *is565 (when not null) tells whether
// the masks are exactly 0xF800, 0x07E0 and 0x001F; otherwise it is untouched.
const uint8_t* DibBits(const uint8_t* dib, size_t length, bool* is565);

}  // namespace neet
