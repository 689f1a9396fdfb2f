#pragma once
// CBitStream: a growable memory buffer with a byte cursor and a bit cursor,
// for packed tiles, undo records and packed layers.
//
// The stream keeps no length of its own: a writer takes Position() after
// writing as the length of what it wrote, and reads are bounded by Size(), the
// bytes allocated. Writing at a position overwrites what is there. While
// BitPosition() is 0 the stream is in byte mode and works on whole bytes;
// otherwise byte, word and double-word operations go bit by bit. Words and
// double words are stored least significant byte first; bits are written and
// read least significant bit first (bit i is bit i & 7 of byte i >> 3), which
// gives the same bytes when the stream is byte-aligned.
//
// The buffer grows by the growth step, or by a multiple of it for larger
// requests, and never shrinks; new bytes are not cleared. A failed growth
// makes the operation return false and keeps the previous buffer and size.
// A failed read returns 0 or false and leaves the cursor where it was.
#include <cstddef>
#include <cstdint>

namespace neet {

class CBitStream {
 public:
  // An empty stream growing in steps of step bytes (at least 1).
  explicit CBitStream(int step);
  ~CBitStream();
  CBitStream(const CBitStream&) = delete;
  CBitStream& operator=(const CBitStream&) = delete;
  CBitStream(CBitStream&& other) noexcept;
  CBitStream& operator=(CBitStream&& other) noexcept;

  // Releases the buffer; size and cursor 0, growth step back to its initial value.
  void Free();

  uint8_t* Buffer() noexcept { return m_buffer; }
  const uint8_t* Buffer() const noexcept { return m_buffer; }
  // Bytes allocated.
  size_t Size() const noexcept { return m_size; }
  // The byte cursor: after writing from the start, the length written.
  size_t Position() const noexcept { return m_pos; }
  // The bit cursor 0..7 inside the byte at Position().
  int BitPosition() const noexcept { return m_bit; }

  // Makes n bytes fit from the cursor (one more while the bit cursor is not 0).
  bool Touch(size_t n);
  bool SeekSet();
  // Moves the byte cursor by n; backward stops at 0 (bit cursor 0 then);
  // forward reserves the bytes passed over.
  bool SeekByte(ptrdiff_t n);
  // Moves the cursor by n bits; as SeekByte.
  bool SeekBit(ptrdiff_t n);
  // Moves forward to the next byte boundary, then to the next multiple of n
  // bytes; n <= 0 does nothing.
  bool SeekAlign(int n);

  // Writes count bits of source (bit i of the source buffer) and advances by
  // count bits; false for count <= 0.
  bool WriteBufferBit(const void* source, ptrdiff_t count);
  // The count (1..32) lowest bits of value.
  bool WriteBit(uint32_t value, int count);
  bool WriteBYTE(uint8_t v);
  bool WriteWORD(uint16_t v);
  bool WriteDWORD(uint32_t v);
  // len <= 0 writes nothing and succeeds.
  bool WriteBufferByte(const void* source, ptrdiff_t len);
  // Completes the current byte with bits all 1 (fill) or all 0.
  bool WriteAlignBYTE(bool fill);
  // Then pads with bytes 0xFF or 0x00 to an even position.
  bool WriteAlignWORD(bool fill);
  // Then pads to a multiple of 4.
  bool WriteAlignDWORD(bool fill);

  // Reads count bits into target (target bits beyond count are untouched)
  // and advances; false for count <= 0 or bits beyond Size().
  bool ReadBufferBit(void* target, ptrdiff_t count);
  // count (1..32) bits in the low bits of the result; 0 when the read fails.
  uint32_t ReadBit(int count);
  // As ReadBit, sign-extended from bit count − 1.
  int32_t ReadBitS(int count);
  uint8_t ReadBYTE();
  uint16_t ReadWORD();
  uint32_t ReadDWORD();
  // False for len <= 0 or bytes beyond Size().
  bool ReadBufferByte(void* target, ptrdiff_t len);

 private:
  // Makes need bytes beyond the byte cursor fit, plus the partly used byte.
  bool Reserve(size_t need);
  // Advances the cursor by n >= 0 bits without reserving.
  void Advance(size_t bits);
  // True when the bytes holding the next bits from the cursor lie in the buffer.
  bool Readable(size_t bits) const;
  bool WriteBytes(const void* source, size_t len);
  bool ReadBytes(void* target, size_t len);

  int m_initialStep;
  int m_step;
  size_t m_size = 0;
  size_t m_pos = 0;
  int m_bit = 0;
  uint8_t* m_buffer = nullptr;
};

}  // namespace neet
