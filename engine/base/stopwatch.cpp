/*
 * Times work by subtracting two NTick readings taken at a begin and an end call. CAverageTick
 * keeps a window of recent runs and averages it on demand, while CMangaBench adds each run to a
 * slot's total until that slot's group is cleared.
 */
#include "engine/base/stopwatch.h"

#include <cstddef>
#include <numeric>

#include "engine/base/system_services.h"

namespace neet {

namespace {
constexpr size_t kAverageRuns = 10;
}

void CAverageTick::begin() { startTick_ = NTick(); }

void CAverageTick::end() {
  // Subtracting in 32 bits keeps the result right when the clock wraps between the calls: start
  // 0xFFFFFFF0 and end 0x10 give 32 ms.
  samples_.push_back(static_cast<uint32_t>(NTick() - static_cast<uint32_t>(startTick_)));
  if (samples_.size() > kAverageRuns) samples_.erase(samples_.begin());
}

uint64_t CAverageTick::ms() const {
  if (samples_.empty()) return 0;
  return std::accumulate(samples_.begin(), samples_.end(), uint64_t{0}) / samples_.size();
}

CMangaBench g_mangaBench;

CMangaBench* MangaBench() { return &g_mangaBench; }

CMangaBench::CMangaBench() = default;

void CMangaBench::Begin(int i) {
  if (i >= 0 && i < kCount) startTicks_[i] = NTick();
}

void CMangaBench::End(int i) {
  if (i >= 0 && i < kCount) totals_[i] += static_cast<uint32_t>(NTick() - static_cast<uint32_t>(startTicks_[i]));
}

uint32_t CMangaBench::Ms(int i) const {
  return (i >= 0 && i < kCount) ? static_cast<uint32_t>(totals_[i]) : 0;
}

// Both ends are inclusive and unchecked, so callers must stay within 0..kCount-1.
void CMangaBench::Clear(int first, int last) {
  for (int i = first; i <= last; ++i) totals_[i] = 0;
}

void CMangaBench::ClearBrush() { Clear(0, 3); }
void CMangaBench::ClearUV() { Clear(4, 10); }
void CMangaBench::ClearMB() { Clear(11, 12); }
void CMangaBench::ClearWCE() { Clear(13, 17); }

}  // namespace neet
