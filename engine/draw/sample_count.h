#pragma once
// Conversions of computed doubles to the integers that size vertex lists and
// pixel cells. Geometry can come from user files, so a length may be huge,
// infinite or NaN; these keep the conversion defined and the lists bounded.
#include <cstdint>

#include "engine/base/arith.h"

namespace neet {

// Upper bound of the samples taken on one curve segment. At the coarsest
// spacing (10 pixels) this covers segments far longer than the largest canvas.
inline constexpr int kMaxSegmentSamples = 1 << 16;

// (int)v for a sample count: 0 for v <= 0 or NaN, kMaxSegmentSamples at most.
inline int SampleCount(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= kMaxSegmentSamples) return kMaxSegmentSamples;
  return static_cast<int>(v);
}

}  // namespace neet
