/*
 * Fills 256-entry tables from a formula evaluated once per input value, with Entry turning each
 * result into a byte.
 */
#include "engine/draw/tone_table.h"

#include <cmath>

namespace neet {

namespace {

// A computed entry truncated toward zero and kept within 0..255 (NaN gives 0).
uint8_t Entry(double v) {
  // The negated test also catches NaN, and it must precede the cast, which is undefined for values
  // a byte cannot hold.
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return uint8_t(v);
}

}  // namespace

void MakeLevelTable(uint8_t* table, const TLevelTableInfo* info) {
  const double low = info->inLow, high = info->inHigh;
  const double exponent = info->gamma > 0.0 ? 1.0 / info->gamma : 1.0;
  for (int v = 0; v < 256; ++v) {
    // Tested first because equal bounds would divide by zero below.
    if (high <= low) {
      table[v] = Entry(v <= low ? info->outLow : info->outHigh);
      continue;
    }
    // Clamping keeps the base of pow within 0..1; a negative base with a fractional exponent would
    // give NaN.
    const double x = std::fmin(high, std::fmax(low, double(v)));
    table[v] = Entry((info->outHigh - info->outLow) * std::pow((x - low) / (high - low), exponent) + info->outLow);
  }
}

void MakeGammaTable(uint8_t* table, double gamma) {
  if (gamma == 0.0) return;
  for (int v = 0; v < 256; ++v) table[v] = Entry(std::pow(v * 0.00390625, 1.0 / gamma) * 256.0);
}

void MakePosterTable(uint8_t* table, int levels) {
  if (levels < 2) levels = 2;
  for (int v = 0; v < 256; ++v) {
    // With 4 levels a band is 63.75 wide: v = 100 falls in band 1 and gives 85. v = 255 reaches
    // band 4, which computes 340 and is cut to 255 by Entry.
    const double step = std::floor(v / (255.0 / levels));
    table[v] = Entry(255.0 / (levels - 1) * step);
  }
}

void MakeMulTable(uint8_t* table, int percent) {
  for (int v = 0; v < 256; ++v) table[v] = Entry(v * double(percent) / 100.0);
}

void MakeCurveTable(uint8_t* table, const double* curve) {
  for (int v = 0; v < 256; ++v) table[v] = Entry(curve[v]);
}

}  // namespace neet
