/*
 * Converts sizes between pixels and the unit a dialog shows. Typed text is trimmed, parsed, scaled
 * to pixels and range checked before the caller's value changes. Because cm, inch and percent
 * texts are cut to two decimals, a round trip is inexact: 512 px at 350 dpi reads 3.72 cm, which
 * parses to about 512.6.
 */
#include "engine/panels/unit_size.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "engine/base/number_strings.h"
#include "engine/base/text_encoding.h"

namespace neet {
namespace {

// Casting a double outside the int range is undefined behaviour, hence the tests first; NaN needs
// its own because it fails both comparisons.
int SaturatedInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

std::string Decimals(double v) { return std::isfinite(v) ? DoubleToString(v, 2) : std::string("0"); }

}  // namespace

// Testing the fraction avoids adding 0.5 to v, which can round up a value just under a half. An
// infinity has a NaN fraction, fails both tests and saturates.
int RoundedPixels(double v) {
  const double whole = std::trunc(v);
  const double frac = v - whole;
  if (frac >= 0.5) return SaturatedInt(whole + 1);
  if (frac <= -0.5) return SaturatedInt(whole - 1);
  return SaturatedInt(whole);
}

double UnitToPixels(double value, int dpi, int unit, double reference) {
  switch (unit) {
    case kUnitPercent: return value / 100 * reference;
    case kUnitInch: return value * dpi;
    case kUnitCm: return value * dpi / 2.54;
    default: return value;
  }
}

std::string UnitSizeText(double pixels, int dpi, int unit, double reference, bool truncate) {
  switch (unit) {
    case kUnitPixel: return IntToString(truncate ? SaturatedInt(pixels) : RoundedPixels(pixels));
    case kUnitCm: return Decimals(dpi == 0 ? 0.0 : pixels * 2.54 / dpi);
    case kUnitInch: return Decimals(dpi == 0 ? 0.0 : pixels / dpi);
    case kUnitPercent: return Decimals(reference == 0 ? 0.0 : pixels / reference * 100);
    default: return {};
  }
}

bool ParseUnitSize(const std::string& text, int dpi, int unit, double reference, double& pixels) {
  // Blanks typed or pasted around the number are not part of it; the
  // digits may be full-width, as an input method types them.
  const std::wstring typed = utf8_to_unicode(text);
  const size_t first = typed.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return false;
  const size_t last = typed.find_last_not_of(L" \t");
  double value = 0;
  if (!ParseTypedDouble(std::wstring_view(typed).substr(first, last - first + 1), value)) return false;
  const double result = UnitToPixels(value, dpi, unit, reference);
  // Negative sizes within the range pass, so a caller that needs a positive size must check for
  // it.
  if (!std::isfinite(result) || std::fabs(result) > double(INT_MAX)) return false;
  pixels = result;
  return true;
}

}  // namespace neet
