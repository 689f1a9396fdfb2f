#pragma once
// The 32 onto 32 spans of the two blends every composite runs through, in
// each vector form the processor may have: code 6 (PixelSet, the destination
// counts as opaque) and code 28 (the over-composite onto a destination with
// alpha). Every form gives the same bytes as the per-pixel definition; the
// blits call them with the best level this processor has, tests call each
// level against the scalar one.
//
// Code 28 per pixel, with W = a × sA and es = Div255(W):
//   sA = 0: unchanged;
//   dA = 0: the source word, alpha Div255(W) (also for a = 0);
//   dA = 255: each colour Div255(s × es + d × (255 − es)), alpha 255;
//   else PixelSetDA.
// The vector forms divide by the output weight T (below 65280) in floats:
// numerators stay below 2^24, so they are exact floats, and the truncated
// quotient of a correctly rounded division is the integer quotient.
#include <cstdint>

#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"

namespace neet {

// The spans over n pixels at opacity a. A level above BestSimdLevel() runs as
// BestSimdLevel().
void NormalSpan32(const TBpp32* s, TBpp32* d, int n, uint8_t a, TSimdLevel level);
void NormalDASpan32(const TBpp32* s, TBpp32* d, int n, uint8_t a, TSimdLevel level);

inline void NormalSpan32(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  NormalSpan32(s, d, n, a, BestSimdLevel());
}
inline void NormalDASpan32(const TBpp32* s, TBpp32* d, int n, uint8_t a) {
  NormalDASpan32(s, d, n, a, BestSimdLevel());
}

// Code 28 of one pixel, the definition above.
void NormalDAPixel(TBpp32& d, const TBpp32& s, uint8_t a) noexcept;

}  // namespace neet
