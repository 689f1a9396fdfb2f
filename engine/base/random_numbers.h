#pragma once
// Floating-point random numbers drawn from the project generator neet::Rand()
// (platform/os/random.h), whose results are 0..32767.

namespace neet {

// Rand() / 32767.0: in [0, 1], both ends possible.
double Frand();
// low + (high - low) * Frand().
double Frand(double low, double high);
// mean + sigma * 0.5 * sum of 48 terms (Frand() - 0.5): approximately normal
// with standard deviation sigma, never further than 12 * sigma from the mean.
double Grand(double mean, double sigma);

}  // namespace neet
