/*
 * Resets the coverage counters and tests per axis whether their sum has reached the threshold.
 */
#include "engine/image/draw_line_buffer.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace neet {

void CDrawLineBuffer::Initialize() {
  ClearCoverageX();
  ClearCoverageY();
  x1 = y1 = x2 = y2 = kNoPosition;
}

void CDrawLineBuffer::ClearCoverageX() { std::fill(std::begin(coverageX), std::end(coverageX), 0); }

void CDrawLineBuffer::ClearCoverageY() { std::fill(std::begin(coverageY), std::end(coverageY), 0); }

bool CDrawLineBuffer::IsCoveredX() const {
  // The int start value makes the sum an int, so 20 counters of 255 reach 5100 without wrapping.
  return std::accumulate(std::begin(coverageX), std::end(coverageX), 0) >= threshold;
}

bool CDrawLineBuffer::IsCoveredY() const {
  return std::accumulate(std::begin(coverageY), std::end(coverageY), 0) >= threshold;
}

}  // namespace neet
