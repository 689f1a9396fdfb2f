/*
 * Thins out progress reports: the report functions share one time gate, and a report that passes
 * it returns the callback's own answer. Dropped reports return true, so the caller carries on.
 */
#include "engine/base/progress.h"

#include "engine/base/system_services.h"

namespace neet {

uint64_t g_lastCallbacked = 0;

bool ShouldCallback(uint64_t* tick) {
  uint64_t t = NTick();
  if (tick) *tick = t;
  if (t - g_lastCallbacked < 100) return false;
  g_lastCallbacked = t;
  return true;
}

bool CallbackPercent(ProgressCallback callback, int32_t index, int32_t count) {
  // The null test comes first, so work without a callback never uses up the shared spacing; a zero
  // count returns before the division.
  if (!callback || !ShouldCallback(nullptr) || count == 0) return true;
  CProgressCallbackInfo info;
  info.type = 0;
  info.percent = static_cast<double>(index) / static_cast<double>(count) * 100.0;
  return callback(info);
}

bool CallbackPercent(ProgressCallback callback, double percent) {
  if (!callback || !ShouldCallback(nullptr)) return true;
  CProgressCallbackInfo info;
  info.type = 0;
  info.percent = percent;
  return callback(info);
}

bool CallbackStep(ProgressCallback callback, int32_t step, int32_t stepCount) {
  if (!callback || !ShouldCallback(nullptr)) return true;
  CProgressCallbackInfo info;
  info.type = 1;
  info.step = step;
  info.stepCount = stepCount;
  return callback(info);
}

}  // namespace neet
