#include "app/objects/text_editor_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/geometry.h"
#include "engine/base/number_strings.h"

#include "app/objects/shown_whole.h"

namespace neet {

bool TextNumber(const std::wstring& text, double& value) { return ParseTypedDouble(std::wstring_view(text), value); }

double TextSizePixels(const std::wstring& size, int unit, int dpi) {
  double v = 10;
  if (!TextNumber(size, v)) v = 10;
  if (unit == 1) return v;
  return v / 72.0 * (dpi > 0 ? dpi : kTextDefaultDpi);
}

bool TextSizeTooLarge(const std::wstring& size, int unit, int dpi) {
  return TextSizePixels(size, unit, dpi) > kTextMaxPixels;
}

bool StepTextSize(std::wstring& text, bool up) {
  double v = 0;
  if (!TextNumber(text, v)) return false;
  v = std::max(0.5, v + (up ? 0.5 : -0.5));
  // Not printf: the toolkit puts the C library into the system's locale,
  // whose decimal comma the box would then not read back. Room for the
  // largest double written out whole.
  char buffer[400];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
  if (r.ec != std::errc()) return false;
  text.assign(buffer, r.ptr);
  return true;
}

bool StepTextSpacing(std::wstring& text, bool up) {
  double v = 0;
  if (!TextNumber(text, v)) return false;
  const std::string s = DoubleToString(v + (up ? 0.5 : -0.5), 2);
  text.assign(s.begin(), s.end());
  return true;
}

int RotationDegrees(double radians) {
  const double d = Deg(radians);
  if (!std::isfinite(d)) return 0;
  // The editor writes whole degrees: they must read back as themselves, or
  // every opening and OK would turn the text a degree further. A text
  // turned past half a turn comes in by whole turns, which draw the same;
  // clamping to the box's range would turn it. fmod is exact here and
  // keeps the sign, so a half turn stays on its own side.
  double whole = std::fmod(TruncShown(d), 360.0);
  if (whole > 180) whole -= 360;
  if (whole < -180) whole += 360;
  return int(whole);
}

double RotationRadians(int degrees) { return Rad(degrees); }

}  // namespace neet
