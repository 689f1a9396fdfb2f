#pragma once
// CDrawLineBuffer: the line coverage counters that the stamping brush
// carries: 20 byte counters per axis, two recorded positions and a threshold.
// A position of (−99999, −99999) means that nothing has been recorded yet.
#include <cstdint>

namespace neet {

class CDrawLineBuffer {
 public:
  static constexpr int kCounters = 20;
  static constexpr int kNoPosition = -99999;

  uint8_t coverageX[kCounters] = {};
  uint8_t coverageY[kCounters] = {};
  int x1 = kNoPosition;
  int y1 = kNoPosition;
  int threshold = 1;
  int x2 = kNoPosition;
  int y2 = kNoPosition;

  // Both positions unrecorded and all counters 0; the threshold is kept.
  void Initialize();
  void ClearCoverageX();
  void ClearCoverageY();
  // True when the counters of the axis add up to at least the threshold.
  bool IsCoveredX() const;
  bool IsCoveredY() const;
};

}  // namespace neet
