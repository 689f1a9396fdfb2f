/*
 * Parses two typed texts into gaps clamped to 0..kFrameGapMax, leaving 0 where parsing fails.
 */
#include "app/shell/frame_division_margins.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/number_strings.h"

FrameDivisionGaps FrameDivisionMargins(std::string_view horizontal, std::string_view vertical) {
  FrameDivisionGaps gaps;
  int32_t value = 0;
  if (!neet::ParseTypedInt32(horizontal, value)) return gaps;
  gaps.horizontal = std::clamp<int32_t>(value, 0, kFrameGapMax);
  value = 0;
  // A failure here keeps the horizontal gap: "5" and "x" give 5 and 0.
  if (neet::ParseTypedInt32(vertical, value)) gaps.vertical = std::clamp<int32_t>(value, 0, kFrameGapMax);
  return gaps;
}
