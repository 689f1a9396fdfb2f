#pragma once
// Conversions of computed doubles to the integers that size vertex lists and
// pixel cells. Geometry can come from user files, so a length may be huge,
// infinite or NaN; these keep the conversion defined and the lists bounded.
#include <cstdint>
#include <limits>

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

// Truncation toward zero into int32, saturating at the int32 range; NaN gives 0.
inline int32_t TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace neet
