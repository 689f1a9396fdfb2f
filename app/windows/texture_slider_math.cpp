/*
 * Converts between slider positions and zoom or angle values, and turns a screen drag into a
 * pattern offset. Both slider mappings pivot on the half width, and since they truncate, a round
 * trip can lose a unit.
 */
#include "app/windows/texture_slider_math.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"

namespace pattern_texture {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Half a slider; a slider without width counts 2 pixels.
int Half(int w) { return std::max(w / 2, 1); }
}  // namespace

int ZoomPos(int percent, int w) {
  const int h2 = Half(w);
  // At w = 200, 250 % lands on 100 + 100 × 150 / 300 = 150.
  if (percent >= 100) return h2 + neet::TruncToInt32(double(h2) * (percent - 100.0) / 300.0);
  return neet::TruncToInt32(double(h2) * percent / 100.0);
}

int ZoomFromPos(int x, int w) {
  const int h2 = Half(w);
  const int z = x < h2 ? neet::TruncToInt32(double(x) / h2 * 100.0)
                       : neet::TruncToInt32(double(x - h2) / h2 * 300.0) + 100;
  // The far left would read 0 %, so it is raised to 5.
  return std::clamp(z, 5, 400);
}

int AnglePos(int degrees, int w) {
  const int h2 = Half(w);
  return h2 + neet::TruncToInt32(double(h2) * degrees / 180.0);
}

int AngleFromPos(int x, int w) {
  const int h2 = Half(w);
  return std::clamp(neet::TruncToInt32(double(x - h2) / h2 * 180.0), -180, 180);
}

double ZoomFactor(int percent) { return std::clamp(percent / 100.0, 0.05, 100.0); }

int Alpha(double density) { return int(std::round(density * 255.0 / 100.0)); }

Offset DragOffset(Offset offset, int dx, int dy, int degrees, double viewScale, double zoom) {
  const double theta = -degrees * kPi / 180.0;
  // The drag is turned back by the pattern's angle into its own axes. At 90 degrees, dx = 10 gives
  // u = 0 and v = -10, so offset.y grows by 10 at scale and zoom 1.
  double u = dx * std::cos(theta) - dy * std::sin(theta);
  double v = dx * std::sin(theta) + dy * std::cos(theta);
  const double scale = viewScale > 0 && std::isfinite(viewScale) ? viewScale : 1.0;
  const double z = std::clamp(std::isfinite(zoom) ? zoom : 1.0, 0.05, 100.0);
  u /= scale * z;
  v /= scale * z;
  return Offset{offset.x - u, offset.y - v};
}

}  // namespace pattern_texture
