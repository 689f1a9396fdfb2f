#pragma once
// Halving rows: destination pixel j reduces the 2 × 2 block of source pixels
// 2j and 2j + 1 of rows r0 and r1.
//   32-bit: alpha-weighted mean, the rule of PixelGetAverage2x2: all zero when
//     the four alphas are 0, else alpha = Σ alpha / 4 and each colour =
//     Σ (colour × alpha) / Σ alpha, truncated;
//   8-bit: Σ / 4, truncated.
// Every SIMD level gives the same bytes; a level above BestSimdLevel() runs as
// BestSimdLevel().
#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"

namespace neet {

void HalveRow(const TBpp32* r0, const TBpp32* r1, TBpp32* out, int n, TSimdLevel level);
void HalveRow(const TBpp8* r0, const TBpp8* r1, TBpp8* out, int n, TSimdLevel level);

}  // namespace neet
