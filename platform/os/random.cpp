/*
 * Draws pseudo-random numbers from per-thread state, so one thread's draws never shift another's
 * sequence.
 */
#include "platform/os/random.h"

namespace neet {
namespace {

constexpr uint32_t Step(uint32_t s) { return s * 22695477u + 1u; }

thread_local uint32_t t_state = Step(1);

}  // namespace

void Srand(uint32_t seed) { t_state = Step(seed); }

int Rand() {
  t_state = Step(t_state);
  return static_cast<int>((t_state >> 16) & 0x7FFF);
}

}  // namespace neet
