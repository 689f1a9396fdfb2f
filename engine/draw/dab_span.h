#pragma once
// The pen's colour composited onto a run of 32-bit pixels with alpha at one
// strength: the write of the anti-aliased circle fills (circle_fill.h) for
// the whole pixels inside a dab, where nearly all of a large dab's pixels
// are. Every vector form gives the bytes of DabPixel32 pixel for pixel.
//
// DabPixel32 at strength m (1..255) with A = colour.a × m, v = Div255(A):
// - transparent pixel: the colour with alpha colour.a × m / 255 (truncated);
// - opaque colour at m = 255: the colour;
// - opaque pixel: each channel Div255(c × v + p × (255 − v)), alpha 255;
// - else with keep = (255 − v) × pixel alpha and W = A + keep (below 65280):
//   channels (p × keep + c × A) / W, alpha min(Div255(W), 255).
// The vector forms divide in floats: numerators stay below 2^24, so they are
// exact, and the truncated quotient of a correctly rounded division is the
// integer quotient.
#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"

namespace neet {

void DabPixel32(TBpp32* p, const TBpp32& c, int m) noexcept;

// DabPixel32 on each of the n pixels from d. A level above BestSimdLevel()
// runs as BestSimdLevel().
void DabSpan32(TBpp32* d, int n, const TBpp32& c, int m, TSimdLevel level) noexcept;
inline void DabSpan32(TBpp32* d, int n, const TBpp32& c, int m) noexcept { DabSpan32(d, n, c, m, BestSimdLevel()); }

}  // namespace neet
