#include "engine/draw/circle_fade.h"

#include <algorithm>
#include <cmath>

namespace neet {

namespace {

// The width of the fall-off: exp(−x² / kFadeWidth) drops to 0.00106 at x = 1.
constexpr double kFadeWidth = 0.14609203798392983;

}  // namespace

double CDistanceTable::Gauss(double x, double power) {
  if (power != 1.0) x = std::pow(x, power);
  return std::exp(x * x / -kFadeWidth);
}

std::vector<int> CDistanceTable::CreateFadeTable(double radius, int amplitude, double power) {
  const double countValue = (radius + 5.0) * 4.0;
  // A radius that is not a number or beyond the fills' range gives no table.
  if (!(countValue > 0.0) || countValue > 1e7) return {};
  const int count = int(countValue);
  std::vector<int> table(size_t(count > 0 ? count : 0));
  const int scaled = int(4.0 * radius);
  const double s = scaled > 1 ? scaled : 1;
  const double p = std::isnan(power) ? 1.0 : std::clamp(power, 1.0, 100.0);
  for (int i = 0; i < count; ++i) {
    const double u = i / s;
    const double v = Gauss(std::sqrt(u), p) * amplitude / 255.0 * 255.0;
    table[size_t(i)] = std::clamp(int(v), 0, 255);
  }
  return table;
}

}  // namespace neet
