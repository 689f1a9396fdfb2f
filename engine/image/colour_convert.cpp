/*
 * Converts 8-bit colours to and from HSV and HLS, and tests pixels for grey. The double versions
 * use hue in degrees and the other parts as 0..1; the integer HSV pair uses tenths of a degree,
 * thousandths for saturation and 0..255 for value. Greys have no hue, which the forward
 * conversions report as -1 with saturation 0. Alpha is neither read nor written.
 */
#include "engine/image/colour_convert.h"

#include <algorithm>
#include <cmath>

namespace neet {

namespace {

// Truncates instead of rounding, so 0.5 gives 127. The negated test also sends NaN to 0.
uint8_t ChannelOf(double unit) {
  const double v = unit * 255.0;
  if (!(v > 0)) return 0;
  return v >= 255.0 ? 255 : uint8_t(v);
}

uint8_t ClampByte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

void SetRGB(TBpp32* colour, double r, double g, double b) {
  colour->r = ChannelOf(r);
  colour->g = ChannelOf(g);
  colour->b = ChannelOf(b);
}

// Hue in degrees of r, g, b (0..1) with largest hi and spread delta > 0.
double HueOf(double r, double g, double b, double hi, double delta) {
  // The largest channel picks the 120-degree span around its own hue. Red's span reaches below
  // zero and wraps: magenta gives -1, then -60, then 300.
  double h;
  if (r == hi)
    h = (g - b) / delta;
  else if (g == hi)
    h = (b - r) / delta + 2;
  else
    h = (r - g) / delta + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

}  // namespace

bool RGB2HSV(TBpp32 colour, double* hue, double* saturation, double* value) {
  const double r = colour.r / 255.0, g = colour.g / 255.0, b = colour.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  *value = hi;
  // Black leaves early because saturation divides by hi.
  if (hi == 0) {
    *saturation = 0;
    *hue = -1;
    return true;
  }
  const double delta = hi - lo;
  *saturation = delta / hi;
  *hue = *saturation == 0 ? -1 : HueOf(r, g, b, hi, delta);
  return true;
}

bool HSV2RGB(double hue, double saturation, double value, TBpp32* colour) {
  // A grey must come with hue -1; with another hue the call fails and leaves the colour untouched.
  if (saturation == 0) {
    if (hue != -1) return false;
    SetRGB(colour, value, value, value);
    return true;
  }
  // Hue 90 at full saturation and value gives h 1.5, sector 1, f 0.5 and q 0.5, hence (127, 255,
  // 0).
  const double h = (hue == 360 ? 0 : hue) / 60;
  const double sector = std::floor(h);
  const double f = h - sector;
  const double p = value * (1 - saturation);
  const double q = value * (1 - f * saturation);
  const double t = value * (1 - (1 - f) * saturation);
  // The range test comes before the cast, since converting an out-of-range double to int is
  // undefined. Hues outside 0..360 end as black.
  switch (sector >= 0 && sector <= 5 ? int(sector) : -1) {
    case 0: SetRGB(colour, value, t, p); break;
    case 1: SetRGB(colour, q, value, p); break;
    case 2: SetRGB(colour, p, value, t); break;
    case 3: SetRGB(colour, p, q, value); break;
    case 4: SetRGB(colour, t, p, value); break;
    case 5: SetRGB(colour, value, p, q); break;
    default: SetRGB(colour, 0, 0, 0); break;
  }
  return true;
}

bool RGB2HSV_INT(TBpp32 colour, int* hue, int* saturation, int* value) {
  const int r = colour.r, g = colour.g, b = colour.b;
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  *value = hi;
  if (hi == 0) {
    *saturation = 0;
    *hue = -1;
    return true;
  }
  const int delta = hi - lo;
  *saturation = delta * 1000 / hi;
  // Zero here means delta is 0: even delta 1 with hi 255 gives 3. The divisions below therefore
  // have a non-zero divisor.
  if (*saturation == 0) {
    *hue = -1;
    return true;
  }
  int h;
  if (r == hi)
    h = (g - b) * 100 / delta;
  else if (g == hi)
    h = (b - r) * 100 / delta + 200;
  else
    h = (r - g) * 100 / delta + 400;
  // h counts hundredths of a 60-degree sector, so 6 makes it tenths of a degree: (255, 128, 0)
  // gives 50, then 300.
  h *= 6;
  *hue = h < 0 ? h + 3600 : h;
  return true;
}

bool HSV2RGB_INT(int hue, int saturation, int value, TBpp32* colour) {
  // Unlike HSV2RGB, the hue is ignored for greys.
  if (saturation == 0) {
    colour->r = colour->g = colour->b = ClampByte(value);
    return true;
  }
  if (hue == 3600) hue = 0;
  // Thousandths of the way through the sector, in steps of 10: hue 900 gives 1500 - 1000 = 500.
  const int f = (hue / 6) * 10 - (hue / 600) * 1000;
  const int p = (1000 - saturation) * value / 1000;
  const int q = (1000 - f * saturation / 1000) * value / 1000;
  const int t = (1000 - (1000 - f) * saturation / 1000) * value / 1000;
  int r = 0, g = 0, b = 0;
  switch (hue / 600) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    case 5: r = value, g = p, b = q; break;
    default: break;
  }
  colour->r = ClampByte(r);
  colour->g = ClampByte(g);
  colour->b = ClampByte(b);
  return true;
}

bool RGB2HLS(TBpp32 colour, double* hue, double* lightness, double* saturation) {
  const double r = colour.r / 255.0, g = colour.g / 255.0, b = colour.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  *lightness = (hi + lo) * 0.5;
  // Also keeps white from dividing by 2 - hi - lo = 0 below.
  if (hi == lo) {
    *saturation = 0;
    *hue = -1;
    return true;
  }
  const double delta = hi - lo;
  *saturation = *lightness <= 0.5 ? delta / (hi + lo) : delta / (2 - hi - lo);
  *hue = HueOf(r, g, b, hi, delta);
  return true;
}

// One channel's level around the hue circle: rising to 60, high to 180, falling to 240, then low.
// It wraps only once, enough for the shifts of 120 that HLS2RGB applies to hues in 0..360.
double HLSValue(double low, double high, double hue) {
  if (hue > 360)
    hue -= 360;
  else if (hue < 0)
    hue += 360;
  if (hue < 60) return low + (high - low) * hue / 60;
  if (hue < 180) return high;
  if (hue < 240) return low + (high - low) * (240 - hue) / 60;
  return low;
}

bool HLS2RGB(double hue, double lightness, double saturation, TBpp32* colour) {
  // Inverts RGB2HLS's saturation formulas: lightness 0.75 with saturation 0.5 gives high 0.875 and
  // low 0.625.
  const double high = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
  const double low = 2 * lightness - high;
  if (saturation == 0) {
    if (hue != -1) return false;
    SetRGB(colour, lightness, lightness, lightness);
    return true;
  }
  SetRGB(colour, HLSValue(low, high, hue + 120), HLSValue(low, high, hue), HLSValue(low, high, hue - 120));
  return true;
}

// Stops at the first coloured pixel; a count of 0 yields true.
bool IsGrayscale(const TBpp32* pixels, int count) {
  for (int i = 0; i < count; ++i)
    if (pixels[i].r != pixels[i].g || pixels[i].g != pixels[i].b) return false;
  return true;
}

}  // namespace neet
