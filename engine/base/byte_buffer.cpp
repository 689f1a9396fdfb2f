/*
 * Appends bytes, text and little-endian numbers to a heap block that doubles when full. The other
 * append methods all go through Add(data, count), which checks for room, calls Grow and advances
 * the length, so the rule of a zero byte after the content is kept in one place.
 */
#include "engine/base/byte_buffer.h"

#include <cstring>
#include <limits>
#include <new>

namespace neet {

namespace {
constexpr uint64_t kInitialCapacity = 16;
}

CStringMerge::CStringMerge() { Clear(); }

void CStringMerge::Clear() {
  buffer_.reset(new uint8_t[kInitialCapacity]());
  capacity_ = kInitialCapacity;
  length_ = 0;
}

void CStringMerge::Grow(uint64_t newCapacity) {
  if (newCapacity > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
  // The empty parentheses zero the new block, so the bytes past the copied content need no
  // separate fill.
  std::unique_ptr<uint8_t[]> bigger(new uint8_t[static_cast<size_t>(newCapacity)]());
  std::memcpy(bigger.get(), buffer_.get(), static_cast<size_t>(length_));
  buffer_ = std::move(bigger);
  capacity_ = newCapacity;
}

void CStringMerge::Extend() { Grow(capacity_ * 2); }

void CStringMerge::Add(const void* data, uint64_t count) {
  if (count == 0) return;
  // One byte after the content always stays zero.
  if (count > std::numeric_limits<uint64_t>::max() / 2 - length_) throw std::bad_alloc();
  // Doubling stops once the content fits with a byte to spare: 10 bytes plus 6 more turn 16 into
  // 32. The check above keeps the doubling from wrapping.
  uint64_t capacity = capacity_;
  while (length_ + count > capacity - 1) capacity *= 2;
  if (capacity != capacity_) Grow(capacity);
  std::memcpy(buffer_.get() + length_, data, static_cast<size_t>(count));
  length_ += count;
}

void CStringMerge::Add(const char* text) {
  if (text != nullptr) Add(text, std::strlen(text));
}

void CStringMerge::AddCRLF() { Add("\r\n", 2); }

void CStringMerge::AddDWORD(uint32_t value) {
  const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Add(b, 4);
}

void CStringMerge::AddWORD(uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  Add(b, 2);
}

void CStringMerge::AddBYTE(uint8_t value) { Add(&value, 1); }

void CStringMerge::Align(int n) {
  if (n != 2 && n != 4) return;
  static const uint8_t zeros[4] = {};
  // For n = 4 and length 6, rest is 2 and two zeros follow.
  const uint64_t rest = length_ % static_cast<uint64_t>(n);
  if (rest != 0) Add(zeros, static_cast<uint64_t>(n) - rest);
}

}  // namespace neet
