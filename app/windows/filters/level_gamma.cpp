/*
 * Computes the levels dialog's gamma, grey thumb position and histogram level from plain numbers.
 */
#include "app/windows/filters/level_gamma.h"

#include <cmath>

#include "engine/panels/track_bar.h"

namespace level_gamma {

double Gamma(double black, double grey, double white) {
  const double b = black, w = white + 1, g = grey;
  if (std::fabs(std::trunc((b + w) * 0.5) - std::trunc(g)) < 2) return 1.0;
  // Keeps the division below from a zero or negative range.
  if (!(w > b)) return 1.0;
  const double t = (g - b) / (w - b);
  return t < 0.5 ? 2 * t : 1 + 8 * (t - 0.5);
}

void CorrectGamma(neet::CMultiTrackBar& input) {
  if (input.dragging && input.dragIndex != 1) input.SetMiddle(1);
}

int HistogramLevel(int width, int height) {
  for (int i = 0; i <= 6; ++i) {
    const double f = std::ldexp(1.0, i + 1);
    if (width / f <= 768 && height / f <= 768) return i;
  }
  // Reached when a side exceeds 98304 pixels, which is 768 × 128.
  return -1;
}

}  // namespace level_gamma
