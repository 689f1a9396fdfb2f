#pragma once
// Comparing what a window shows on a light and on a dark desktop scheme: a
// dark palette as desktops hand it out, a scope that sets the application
// palette, and the contrast rule for lines that must stay readable.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace scheme_test {

// A dark scheme as desktops hand it out: dark grounds, light text.
inline QPalette DarkScheme() {
  QPalette p;
  const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::Link, QColor(0x1d, 0x99, 0xf3));
  }
  p.setColor(QPalette::Disabled, QPalette::Window, window);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
  p.setColor(QPalette::Disabled, QPalette::Button, window);
  return p;
}

// The application palette for a test's lifetime.
class SchemeScope {
 public:
  explicit SchemeScope(const QPalette& palette) : saved_(QApplication::palette()) { QApplication::setPalette(palette); }
  ~SchemeScope() { QApplication::setPalette(saved_); }
  SchemeScope(const SchemeScope&) = delete;
  SchemeScope& operator=(const SchemeScope&) = delete;

 private:
  QPalette saved_;
};

// Window services whose window colour is the application palette's, as the
// program's own are.
// Relative luminance and the contrast ratio of two colours, as the usual
// readability rules count them (1 none … 21 black on white).
inline double Luminance(QRgb c) {
  auto linear = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
inline double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A picture's ground: its most common colour.
inline QRgb GroundOf(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The lines of a surface are the pixels that stand out clearly from its
// ground on the light scheme (6:1 or more, about what body text asks). On the dark
// scheme the same pixels must still stand out from the dark ground, either
// way round (the contrast asked of marks and large text); black lines on a
// dark grey ground stay below it, light lines reach it.
constexpr double kLine = 6.0;
constexpr double kReadable = 3.0;
struct Lines {
  int count = 0;     // lines on the light scheme
  int readable = 0;  // of them, those that stand out on the dark scheme
};

inline Lines LinesOf(const QImage& lightShot, const QImage& darkShot) {
  const QImage light = lightShot.convertToFormat(QImage::Format_RGB32);
  const QImage dark = darkShot.convertToFormat(QImage::Format_RGB32);
  Lines out;
  if (light.size() != dark.size() || light.isNull()) return out;
  const QRgb lightGround = GroundOf(light), darkGround = GroundOf(dark);
  for (int y = 0; y < light.height(); ++y)
    for (int x = 0; x < light.width(); ++x) {
      if (Contrast(light.pixel(x, y), lightGround) < kLine) continue;
      ++out.count;
      out.readable += Contrast(dark.pixel(x, y), darkGround) >= kReadable;
    }
  return out;
}

// What shoot() returns under the light scheme the tests start with, then
// under the dark one.
template <typename Shoot>
auto InBothSchemes(const Shoot& shoot) {
  auto light = shoot();
  SchemeScope scope(DarkScheme());
  return std::pair{std::move(light), shoot()};
}

}  // namespace scheme_test
