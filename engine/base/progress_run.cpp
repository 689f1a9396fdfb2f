/*
 * Folds the progress of several items into one percentage, using process-wide state that the
 * constructor sets, StartItem advances and the destructor clears.
 */
#include "engine/base/progress_run.h"

#include <algorithm>

namespace neet {

namespace {

struct TRun {
  ProgressCallback window = nullptr;
  size_t item = 0;
  size_t items = 1;
  bool cancelled = false;
};
TRun g_run;

}  // namespace

CProgressRun::CProgressRun(ProgressCallback window, size_t items) {
  // At least one item, so Report never divides by zero.
  g_run = TRun{window, 0, std::max<size_t>(items, 1), false};
}

CProgressRun::~CProgressRun() { g_run = TRun{}; }

bool CProgressRun::StartItem(size_t k) {
  g_run.item = k;
  return Report(CProgressCallbackInfo{});
}

bool CProgressRun::Cancelled() const { return g_run.cancelled; }

bool CProgressRun::Report(CProgressCallbackInfo info) {
  TRun& run = g_run;
  // Once cancelled, the window is not asked again.
  if (run.cancelled) return false;
  if (!run.window) return true;
  CProgressCallbackInfo overall;
  overall.type = 0;
  const double share = info.type == 0 ? std::clamp(info.percent, 0.0, 100.0) / 100.0 : 0.0;
  // Item 2 of 4 at 50 percent gives (2 + 0.5) * 100 / 4 = 62.5.
  overall.percent = (double(run.item) + share) * 100.0 / double(run.items);
  if (!run.window(overall)) run.cancelled = true;
  return !run.cancelled;
}

}  // namespace neet
