/*
 * The time is one file-wide atomic because FakeTick takes no object. Destroying any FakeClock
 * removes the tick source, so two must not overlap in life.
 */
#include "tests/support/fake_clock.h"

#include <atomic>

#include "platform/os/clock.h"

namespace testing_support {
namespace {
std::atomic<uint32_t> g_now{0};
uint32_t FakeTick() { return g_now.load(); }
}  // namespace

FakeClock::FakeClock(uint32_t start) {
  g_now = start;
  platform::SetTickSource(&FakeTick);
}

FakeClock::~FakeClock() { platform::SetTickSource(nullptr); }

void FakeClock::Set(uint32_t ms) { g_now = ms; }
void FakeClock::Advance(uint32_t ms) { g_now += ms; }
uint32_t FakeClock::Now() const { return g_now.load(); }

}  // namespace testing_support
