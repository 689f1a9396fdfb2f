#pragma once
// The fade table of soft circles: the intensity of a circle's ink by the
// squared distance ratio from its centre.
//
// Entry i (0 .. count − 1, count = trunc((radius + 5) × 4)) belongs to
// (d / r)² = i / s with s = max(trunc(4 × radius), 1), d the distance from
// the centre and r the radius; the circle fills look it up at index
// (d / r)² × s, so entries 0 .. s cover the circle and the rest are a margin.
// Each entry is trunc(amplitude × exp(−((d / r)²)^p / 0.14609203798392983))
// clamped to 0 .. 255, with p the power clamped to 1 .. 100: a Gaussian of
// the distance for p = 1, flatter in the middle and steeper at the rim for
// larger p. At the rim the curve is 0.00106, so the entries from the rim on
// are 0 for any amplitude up to 255.
#include <vector>

namespace neet {

class CDistanceTable {
 public:
  // A new fade table; empty when the count is 0 or less.
  static std::vector<int> CreateFadeTable(double radius, int amplitude, double power);
  // The fall-off curve: exp(x'² / −0.14609203798392983) with x' = x^power
  // (x itself when power is 1).
  static double Gauss(double x, double power);
};

}  // namespace neet
