#pragma once
// A growable byte buffer always followed by at least one zero byte, so that
// its content can also be read as NUL-terminated text. Multi-byte values are
// appended little-endian; callers that need big-endian swap first
// (neet::ESWAP in engine/base/byte_order.h).
//
// Invariants: length < capacity, and every byte from length to capacity is 0.
// The capacity starts at 16 and doubles as needed.
#include <cstdint>
#include <memory>

namespace neet {

class CStringMerge {
 public:
  CStringMerge();
  CStringMerge(const CStringMerge&) = delete;
  CStringMerge& operator=(const CStringMerge&) = delete;

  // Back to an empty buffer of 16 zero bytes.
  void Clear();
  void Add(const void* data, uint64_t count);
  // A NUL-terminated text without its NUL.
  void Add(const char* text);
  void AddCRLF();
  void AddDWORD(uint32_t value);
  void AddWORD(uint16_t value);
  void AddBYTE(uint8_t value);
  // For n = 2 or 4, zero bytes up to a multiple of n; other n do nothing.
  void Align(int n);
  // Doubles the capacity without adding content.
  void Extend();

  uint64_t Length() const { return length_; }
  uint64_t Capacity() const { return capacity_; }
  // The block's address; it changes when the buffer grows.
  const uint8_t* Buffer() const { return buffer_.get(); }
  const char* c_str() const { return reinterpret_cast<const char*>(buffer_.get()); }

 private:
  void Grow(uint64_t newCapacity);

  std::unique_ptr<uint8_t[]> buffer_;
  uint64_t capacity_ = 0;
  uint64_t length_ = 0;
};

}  // namespace neet
