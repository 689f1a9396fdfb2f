#pragma once
// Runs one job per band on worker threads and waits for all of them.
// A worker that cannot be started runs its band on the calling thread, so the
// work is always done. Jobs must write disjoint memory; tiles they touch must
// exist before the call (tile creation is not thread-safe).
#include <functional>

namespace platform {

void RunBands(int bandCount, const std::function<void(int band)>& job);

// Logical processors, at least 1.
int ProcessorCount();

}  // namespace platform
