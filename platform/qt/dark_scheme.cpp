#include "platform/qt/dark_scheme.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace platform {
namespace {

// Channel spread up to which a pixel counts as grey: the pictures' lines are
// near-black with a slight blue tint (spread about 15); their marks in
// colour (green, blue, yellow) lie far above.
constexpr int kNeutralSpread = 40;

}  // namespace

uint32_t WindowGround(const QWidget& widget) { return widget.palette().color(QPalette::Window).rgb(); }

bool IsDarkScheme(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool IsDarkScheme() { return IsDarkScheme(QApplication::palette()); }

uint32_t LineArtOnDark(uint32_t argb) {
  const int r = int((argb >> 16) & 0xff), g = int((argb >> 8) & 0xff), b = int(argb & 0xff);
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high - low > kNeutralSpread) return argb;
  // Shifting every channel by the same amount turns the lightness
  // (high + low) / 2 into 255 minus it and keeps the tint.
  const int shift = 255 - high - low;
  return (argb & 0xff000000u) | uint32_t(r + shift) << 16 | uint32_t(g + shift) << 8 | uint32_t(b + shift);
}

QImage LineArtOnDark(const QImage& picture) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) row[x] = LineArtOnDark(row[x]);
  }
  return out;
}

}  // namespace platform
