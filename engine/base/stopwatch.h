#pragma once
// Developer stopwatches: timings of brush drawing, view updates, brush updates
// and water-colour edges that the developer windows read and clear.
#include <cstdint>
#include <vector>

namespace neet {

// Averages the durations of its last 10 runs, in milliseconds.
class CAverageTick {
 public:
  void begin();
  void end();
  uint64_t ms() const;

 private:
  std::vector<uint64_t> samples_;  // oldest first, at most 10
  uint64_t startTick_ = 0;
};

// Eighteen stopwatches in four groups: 0-3 brush drawing, 4-10 view update,
// 11-12 brush update, 13-17 water-colour edge.
class CMangaBench {
 public:
  static constexpr int kCount = 18;

  CMangaBench();

  void Begin(int i);
  void End(int i);
  uint32_t Ms(int i) const;

  void ClearBrush();
  void ClearUV();
  void ClearMB();
  void ClearWCE();

 private:
  void Clear(int first, int last);

  uint64_t startTicks_[kCount] = {};
  uint64_t totals_[kCount] = {};
};

extern CMangaBench g_mangaBench;
CMangaBench* MangaBench();

}  // namespace neet
