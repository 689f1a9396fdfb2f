#pragma once
// The 32 onto 32 spans of the layer blend modes, in each vector form the
// processor may have: the plain codes 7..16 (a clipping group's layers onto
// its buffer, whose alpha they keep) and the destination-alpha codes 29..38
// (layers merged onto the canvas or a folder). Compositing runs every layer
// of a mode other than normal through them, so they are the bulk of a
// redraw.
//
// Every form gives the bytes of the per-pixel operators of blend_ops.h as
// the blits apply them (span_blit.h):
//   7..10, 12..16: the plain operator on every pixel;
//   11: inversion by the source's darkness, alpha kept (Code 11 below);
//   29..32, 34..38: sA = 0 leaves the pixel; dA = 0 takes the source word,
//     alpha Div255(a × sA); otherwise the destination-alpha operator;
//   33: PixelSetInvDA where sA is not 0.
// The vector forms compute every lane by the operator's formulas in 32-bit
// lanes: products of operands below 65536 that stay below 65536, Div255 by
// shifts, and the operators' divisions in floats, whose numerators stay below
// 2^24 so that the truncated quotient is the integer one (see blend_spans.h).
// The operators' early returns and their cases for c or es = 255 need no
// lanes of their own: the blend Div255(c × X + (255 − c) × d) already gives d
// for c = 0 and X for c = 255.
//
// Code 11 per pixel: m = ((a × (sA + 1)) >> 8) + 1, then each colour
// InvertBy(d, (m × (255 − s)) >> 8); at full opacity over an opaque source
// that is InvertBy(d, 255 − s). Transparent sources leave the pixel.
#include <cstdint>

#include "engine/image/blend_ops.h"
#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"

namespace neet {

// True for the codes above.
bool HasModeSpan32(TBltType type) noexcept;

// Lays n source pixels onto d with a code above at opacity a; does nothing
// for other codes or n <= 0. A level above BestSimdLevel() runs as
// BestSimdLevel().
void ModeSpan32(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a, TSimdLevel level);

inline void ModeSpan32(TBltType type, const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  ModeSpan32(type, s, d, n, a, BestSimdLevel());
}

// The same modes from a grey layer, whose values are the coverage of the
// colour c (the 8 onto 32 blit): the codes above but 11, which that blit
// handles itself. Per pixel, coverage v = 0 leaves the pixel; a plain code
// applies its operator with source c at opacity Div255(v × a); a
// destination-alpha code makes a transparent pixel c with alpha
// m = ((a + 1) × v) >> 8 and applies its operator at opacity m elsewhere.
bool HasGreyModeSpan(TBltType type) noexcept;
void GreyModeSpan(TBltType type, const TBpp8* s, const TBpp32& c, TBpp32* d, int n, uint8_t a, TSimdLevel level);

inline void GreyModeSpan(TBltType type, const TBpp8* s, const TBpp32& c, TBpp32* d, int n, uint8_t a) {
  GreyModeSpan(type, s, c, d, n, a, BestSimdLevel());
}

}  // namespace neet
