#pragma once
// Small pixel measures and conversions used by every image module: luminance
// and lightness, colour distances, channel order, file magic numbers and the
// platform predicates. The byte-order swaps of file formats (BSWAP, ESWAP)
// live in engine/base/byte_order.h and are included here for the users of
// these helpers. All of these are leaf functions without allocation.
#include <cstdint>
#include <cstdlib>

#include "engine/base/byte_order.h"
#include "engine/image/pixel.h"

namespace neet {

// Luminance 0..255: (19595 R + 38469 G + 7471 B) / 65535, the BT.601 luma
// weights 0.299, 0.587, 0.114 scaled to sum to 65535 (white 255, black 0).
constexpr int ARGB2Y(const TBpp32& c) noexcept {
  return int((19595u * c.r + 38469u * c.g + 7471u * c.b) / 65535u);
}
constexpr int ARGB2Y(const TBpp32* c) noexcept { return ARGB2Y(*c); }
// (R + G + B) / 3.
constexpr int ARGB2Y2(const TBpp32& c) noexcept { return (c.r + c.g + c.b) / 3; }
constexpr int ARGB2Y2(const TBpp32* c) noexcept { return ARGB2Y2(*c); }
// HLS lightness: (min + max) / 2 of R, G, B.
constexpr int ARGB2L(const TBpp32& c) noexcept {
  int lo = c.r < c.g ? c.r : c.g;
  int hi = c.r < c.g ? c.g : c.r;
  lo = c.b < lo ? c.b : lo;
  hi = c.b > hi ? c.b : hi;
  return (lo + hi) / 2;
}
constexpr int ARGB2L(const TBpp32* c) noexcept { return ARGB2L(*c); }

// Squared RGB distance; alpha ignored.
constexpr int Distance(const TBpp32& a, const TBpp32& b) noexcept {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}
constexpr int Distance(const TBpp8& a, const TBpp8& b) noexcept { return a.v > b.v ? a.v - b.v : b.v - a.v; }
// 255 when the pixels differ, else 0.
constexpr int Distance(const TBpp1& a, const TBpp1& b) noexcept { return ((a.v ^ b.v) & 1) ? 255 : 0; }
// Colour and grey do not compare.
constexpr int Distance(const TBpp32&, const TBpp8&) noexcept { return 0; }

// Mean absolute difference of all four channels: 0 for equal pixels, else
// min(255, max(1, (|dA| + |dR| + |dG| + |dB|) / 3)).
constexpr int DistanceM(const TBpp32& a, const TBpp32& b) noexcept {
  const int s = (a.a > b.a ? a.a - b.a : b.a - a.a) + (a.r > b.r ? a.r - b.r : b.r - a.r) +
                (a.g > b.g ? a.g - b.g : b.g - a.g) + (a.b > b.b ? a.b - b.b : b.b - a.b);
  if (s == 0) return 0;
  const int m = s / 3;
  return m < 1 ? 1 : (m > 255 ? 255 : m);
}
constexpr int DistanceM(const TBpp8& a, const TBpp8& b) noexcept { return Distance(a, b); }
constexpr int DistanceM(const TBpp1& a, const TBpp1& b) noexcept { return Distance(a, b); }
// The same over R, G, B only (at most 255).
constexpr int DistanceM3(const TBpp32& a, const TBpp32& b) noexcept {
  const int s = (a.r > b.r ? a.r - b.r : b.r - a.r) + (a.g > b.g ? a.g - b.g : b.g - a.g) +
                (a.b > b.b ? a.b - b.b : b.b - a.b);
  if (s == 0) return 0;
  const int m = s / 3;
  return m < 1 ? 1 : m;
}

// Exchanges blue and red, keeping green and alpha: converts between this
// system's pixels and the R, G, B byte order of colour references.
constexpr void RGB2BGR(TBpp32& c) noexcept {
  const uint8_t t = c.b;
  c.b = c.r;
  c.r = t;
}
constexpr void RGB2BGR(TBpp32* c) noexcept { RGB2BGR(*c); }
constexpr void RGB2BGR(uint32_t* v) noexcept {
  *v = (*v & 0xff00ff00u) | (*v & 0xffu) << 16 | (*v >> 16 & 0xffu);
}

// The 16-bit value whose bytes in memory (little endian) are a, b:
// Char2WORD('B', 'M') is the BMP magic.
constexpr uint16_t Char2WORD(char a, char b) noexcept {
  return uint16_t(uint8_t(a) | uint8_t(b) << 8);
}
// The 32-bit value whose bytes in memory are a, b, c, d.
constexpr uint32_t Char2DWORD(char a, char b, char c, char d) noexcept {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}

// Platform predicates of the engine: the desktop build.
constexpr bool IsWin32() noexcept { return true; }
constexpr bool IsQt() noexcept { return false; }
constexpr bool IsAndroid() noexcept { return false; }
bool UseOpenMP();
// Stored only; the engine runs its threaded operations on workers of its own.
void SetUseOpenMP(bool use);

}  // namespace neet
