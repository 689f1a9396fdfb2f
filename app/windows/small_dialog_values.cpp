/*
 * Turns texts typed in dialogs into usable numbers, and lengths and angles back into display
 * texts. A reader parses the text first; an unreadable one either yields a default or makes the
 * function return false with its output untouched. Most readable values are then clamped to a
 * range. NaN is dealt with before or by the comparison itself, since it fails every ordered
 * comparison and would slip through a plain clamp.
 */
#include "engine/base/geometry.h"
#include "engine/base/number_strings.h"
#include "engine/base/units.h"
#include "engine/panels/unit_size.h"

#include "app/windows/small_dialog_values.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdint>

namespace dialog_values {
namespace {
// Fixed notation in the "C" locale whatever the user's locale is.
std::string Fixed(double value, int decimals) {
  // The largest double has 309 digits before the point, so 400 characters leave room for a sign,
  // the point and the few decimals asked for here. to_chars writes no terminating zero, hence the
  // string is built from the range up to r.ptr.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}
}  // namespace

bool ParseWholeSaturated(const std::string& text, int32_t& value) {
  if (neet::ParseTypedInt32(text, value)) return true;
  // Refused by the parser but still a sign and digits: out of range.
  const size_t digits = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  // An empty text or a lone sign has no digits, so it is refused rather than saturated.
  if (text.size() == digits) return false;
  for (size_t i = digits; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  value = text[0] == '-' ? INT32_MIN : INT32_MAX;
  return true;
}

int HomoValue(const std::string& text) {
  int32_t v = 0;
  if (!neet::ParseTypedInt32(text, v)) return 255;
  return std::clamp(v, 0, 255);
}

int HomoPer(const std::string& text) {
  int32_t v = 0;
  if (!neet::ParseTypedInt32(text, v)) return 100;
  if (v < 0) return 0;
  // The range checks above also keep v * 100 from overflowing. The division drops the fraction:
  // 128 gives 12800 / 255 = 50.
  if (v <= 255) return v * 100 / 255;
  return 100;
}

FrameGaps ReadFrameGaps(const std::string& horizontal, const std::string& vertical) {
  FrameGaps gaps;
  int32_t value = 0;
  if (!neet::ParseTypedInt32(horizontal, value)) return gaps;
  gaps.horizontal = std::clamp<int32_t>(value, 0, kFrameGapMax);
  value = 0;
  if (neet::ParseTypedInt32(vertical, value)) gaps.vertical = std::clamp<int32_t>(value, 0, kFrameGapMax);
  return gaps;
}

double SaturateMove(double pixels) {
  if (std::isnan(pixels)) return 0;
  return std::clamp(pixels, -kMoveLimit, kMoveLimit);
}

bool ParseMoveOffset(const std::string& text, int dpi, int unit, double& pixels) {
  double value = 0;
  if (!neet::ParseTypedDouble(text, value)) return false;
  // Infinite products (1e300 cm at 600 dpi) saturate like any other too
  // large offset.
  pixels = SaturateMove(neet::UnitToPixels(value, dpi, unit, 0));
  return true;
}

bool ParseZoomPercent(const std::string& text, double& percent) {
  double v = 0;
  if (!neet::ParseTypedDouble(text, v) || !std::isfinite(v) || v <= 0) return false;
  percent = std::min(v, kZoomMaxPercent);
  return true;
}

std::string MillimetreText(int pixels, int dpi) {
  return "( " + Fixed(neet::Pixel2Cm(pixels, dpi) * 10, 2) + " mm )";
}

bool ParseRotation(const std::string& text, bool clockwise, double& radians) {
  double degrees = 0;
  if (!neet::ParseTypedDouble(text, degrees)) return false;
  const double r = degrees / 360 * 2 * neet::kPi;
  radians = clockwise ? -r : r;
  return true;
}

std::string RotationText(double radians, bool clockwise) {
  const double degrees = (clockwise ? -radians : radians) / neet::kPi * 180;
  // No turn (a drag straight out from the centre, or one back to where it
  // began) reads 0.0 in either direction, never "-0.0".
  std::string text = Fixed(degrees, 1);
  // The comparison is made on the rounded text, so a tiny turn such as -0.04 degrees is caught
  // along with a true negative zero.
  return text == "-0.0" ? std::string("0.0") : text;
}

int ResolutionDpi(const std::string& text) {
  int32_t v = 0;
  if (!neet::ParseTypedInt32(text, v) || v <= 0) return kDefaultDpi;
  return std::min(v, neet::kMaxDpi);
}

double SaturatedSide(double pixels) {
  if (std::isnan(pixels)) return 1;
  return std::clamp(pixels, 1.0, 32760.0);
}

int CanvasSide(double pixels) { return static_cast<int>(std::round(SaturatedSide(pixels))); }

// Written as a negation so that NaN counts as too small. 0.5 rounds to 1 and passes, 0.49 rounds
// to 0 and does not.
bool SideTooSmall(double pixels) { return !(std::round(pixels) >= 1); }

bool AreaGrows(int w, int h, int w0, int h0) { return int64_t(w) * h > int64_t(w0) * h0; }

bool AspectSide(double other, double side, double otherSide, double& out) {
  if (!(side >= 1) || !(otherSide >= 1) || std::isnan(other)) return false;
  // With a source of 1000 × 500 and other = 300 for the 500 side, the result is 300 × (1000 / 500)
  // = 600.
  out = std::clamp(other * (side / otherSide), 0.0, 2147483647.0);
  return true;
}

}  // namespace dialog_values
