/*
 * Scales Rand() to floating point and sums draws into bell-shaped noise.
 */
#include "engine/base/random_numbers.h"

#include "platform/os/random.h"

namespace neet {

double Frand() { return Rand() / static_cast<double>(kRandMax); }

double Frand(double low, double high) { return low + (high - low) * Frand(); }

double Grand(double mean, double sigma) {
  double sum = 0.0;
  for (int i = 0; i < 48; ++i) sum += Frand() - 0.5;
  // The 48 terms have deviation 2; 0.5 makes it 1.
  return mean + sigma * 0.5 * sum;
}

}  // namespace neet
