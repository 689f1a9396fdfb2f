#pragma once
// The three pixel kinds of the engine.
//
// TBpp32: one colour pixel with straight (not premultiplied) alpha, four bytes
//   in memory order B, G, R, A. Read as a little-endian 32-bit number it is
//   0xAARRGGBB (Value(), Bpp32()). Alpha 0 is fully transparent, 255 opaque.
// TBpp8: one grey, coverage or mask value 0..255; high values are ink.
// TBpp1: one monochrome pixel passed as a byte holding 0 or 1 (only bit 0
//   counts). Inside 1-bit images and rows the pixels are packed eight to a
//   byte, least significant bit first: pixel x is bit (x & 7) of byte x >> 3,
//   and such rows are addressed as arrays of TBpp1 bytes.
//
// TBpp8 and TBpp1 are distinct one-byte types so that overloads and templates
// can tell the depths apart; both convert to and from uint8_t implicitly.
// All three are trivial types: `TBpp32 p;` is uninitialised, `TBpp32{}` and
// `TBpp8()` are zero.
#include <bit>
#include <cstdint>
#include <type_traits>

namespace neet {

struct alignas(4) TBpp32 {
  uint8_t b;
  uint8_t g;
  uint8_t r;
  uint8_t a;

  // 0xAARRGGBB.
  constexpr uint32_t Value() const noexcept {
    if constexpr (std::endian::native == std::endian::little) {
      return std::bit_cast<uint32_t>(*this);
    } else {
      return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
    }
  }
  friend constexpr bool operator==(const TBpp32&, const TBpp32&) = default;
};
static_assert(sizeof(TBpp32) == 4 && std::is_trivial_v<TBpp32>);

struct TBpp8 {
  uint8_t v;
  constexpr TBpp8() = default;
  constexpr TBpp8(uint8_t value) noexcept : v(value) {}
  constexpr operator uint8_t() const noexcept { return v; }
};
static_assert(sizeof(TBpp8) == 1 && std::is_trivial_v<TBpp8>);

struct TBpp1 {
  uint8_t v;
  constexpr TBpp1() = default;
  constexpr TBpp1(uint8_t value) noexcept : v(value) {}
  constexpr operator uint8_t() const noexcept { return v; }
};
static_assert(sizeof(TBpp1) == 1 && std::is_trivial_v<TBpp1>);

// The pixel whose bytes are those of v: B = bits 0..7, G = 8..15, R = 16..23,
// A = 24..31.
constexpr TBpp32 Bpp32(uint32_t v) noexcept {
  return TBpp32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
constexpr TBpp8 Bpp8(uint8_t v) noexcept { return TBpp8(v); }
// The byte unchanged; callers pass 0 or 1.
constexpr TBpp1 Bpp1(uint8_t v) noexcept { return TBpp1(v); }

}  // namespace neet
