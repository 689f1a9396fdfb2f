/*
 * Gives ticks from an installed source, or from the steady clock when there is none.
 */
#include "platform/os/clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {
std::atomic<TickSource> g_tickSource{nullptr};
}

uint32_t TickMs() {
  // Loaded once, so the pointer tested is the pointer called.
  if (TickSource source = g_tickSource.load(std::memory_order_relaxed)) return source();
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickSource(TickSource source) { g_tickSource.store(source, std::memory_order_relaxed); }

}  // namespace platform
