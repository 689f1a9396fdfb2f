#pragma once
// The project's one random generator, the same on every platform so that
// strokes, noise and previews repeat exactly for a seed.
//
// A 32-bit linear congruential generator with a state per thread:
// each draw sets state = state * 22695477 + 1 (mod 2^32) and returns bits 16..30
// of the new state (0..kRandMax). Seeding stores the seed and advances the
// state once. A thread that never seeded starts as if seeded with 1.
#include <cstdint>

namespace neet {

constexpr int kRandMax = 32767;

void Srand(uint32_t seed);
int Rand();

}  // namespace neet
