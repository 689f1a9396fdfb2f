#pragma once
// Progress reports of long operations. Engine operations take a callback and
// report through CallbackPercent/CallbackStep, which share one 100 ms spacing:
// a report inside the spacing is dropped, not delayed. A null callback reports
// nothing and the work goes on. The callback returns false to ask for
// cancellation.
#include <cstdint>

namespace neet {

struct CProgressCallbackInfo {
  int32_t type = 0;       // 0 percent, 1 step of a count, 2 running count
  double percent = 0.0;   // type 0: 0..100
  int32_t step = 0;       // type 1: index of the current step
  int32_t stepCount = 0;  // type 1: number of steps
  int32_t count = 0;      // type 2: a counter that grows with the work
};

using ProgressCallback = bool (*)(CProgressCallbackInfo);

// The tick at which a report was last passed on; 0 at start.
extern uint64_t g_lastCallbacked;

// Stores now in *tick; true (and the spacing restarted) when 100 ms have
// passed since the last report.
bool ShouldCallback(uint64_t* tick);

bool CallbackPercent(ProgressCallback callback, int32_t index, int32_t count);
bool CallbackPercent(ProgressCallback callback, double percent);
bool CallbackStep(ProgressCallback callback, int32_t step, int32_t stepCount);

}  // namespace neet
