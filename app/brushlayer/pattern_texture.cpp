#include "app/brushlayer/pattern_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"

namespace pattern_texture {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kAskArea = 0x400000;
int Half(int w) { return std::max(w / 2, 1); }
}  // namespace

bool SizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

int ZoomPos(int percent, int w) {
  const int h2 = Half(w);
  if (percent >= 100) return h2 + neet::TruncToInt32(double(h2) * (percent - 100.0) / 300.0);
  return neet::TruncToInt32(double(h2) * percent / 100.0);
}

int ZoomFromPos(int x, int w) {
  const int h2 = Half(w);
  const int z = x < h2 ? neet::TruncToInt32(double(x) / h2 * 100.0)
                       : neet::TruncToInt32(double(x - h2) / h2 * 300.0) + 100;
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
  double u = dx * std::cos(theta) - dy * std::sin(theta);
  double v = dx * std::sin(theta) + dy * std::cos(theta);
  const double scale = viewScale > 0 && std::isfinite(viewScale) ? viewScale : 1.0;
  const double z = std::clamp(std::isfinite(zoom) ? zoom : 1.0, 0.05, 100.0);
  u /= scale * z;
  v /= scale * z;
  return Offset{offset.x - u, offset.y - v};
}

int TileRepeat(int w, int h) {
  if (w >= 128 && h >= 128) return 1;
  int n = 4;
  if (w < 64 && h < 64) n *= 2;
  if (w < 32 && h < 32) n *= 2;
  return n;
}

int Level1Side(int side, int k) {
  int t = neet::TruncToInt32(side * std::pow(0.5, k));
  t += t % 2;
  return std::max(t, 1);
}

Level PasteLevel(double z) {
  if (!(z <= 0.5)) return Level{0, 1.0, z};
  for (int k = 1; k <= 6; ++k) {
    const double g = std::pow(0.5, k);
    if (z > g * 0.5 || k == 6) return Level{k, g, z / g};
  }
  return Level{};
}

bool AskBeforePaste(int64_t width, int64_t height) { return width * height >= kAskArea; }

}  // namespace pattern_texture
