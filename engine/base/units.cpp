#include "engine/base/units.h"

#include <cmath>

#include "engine/base/arith.h"

namespace neet {

double Inch2Pixel(double inch, int32_t dpi) { return inch * dpi; }

int32_t Inch2PixelI(double inch, int32_t dpi) { return TruncToInt32(inch * dpi); }

double Cm2Pixel(double cm, int32_t dpi) { return dpi * cm / 2.54; }

int32_t Cm2PixelI(double cm, int32_t dpi) { return TruncToInt32(dpi * cm / 2.54); }

double Pixel2Inch(double pixels, int32_t dpi) { return dpi == 0 ? 0.0 : pixels / dpi; }

double Pixel2Cm(double pixels, int32_t dpi) { return dpi == 0 ? 0.0 : pixels * 2.54 / dpi; }

double Inch2Cm(double inch) { return inch * 2.54; }

double Cm2Inch(double cm) { return cm / 2.54; }

// std::round takes halves away from zero; a dpi above about 845 million has
// no pixels-per-metre value in 32 bits and saturates.
int32_t PPM2dpi(int32_t ppm) { return TruncToInt32(std::round(ppm * 2.54 / 100.0)); }

int32_t dpi2PPM(int32_t dpi) { return TruncToInt32(std::round(dpi * 100.0 / 2.54)); }

namespace {

// Pads a row of `bits` bits to a multiple of `unitBits` (16 or 32). Computed
// in 64 bits so that rows near INT32_MAX bits do not wrap.
void AlignLine(int32_t bits, int64_t unitBits, int32_t& bytes, int32_t& padBits) {
  const int64_t b = bits < 0 ? 0 : bits;
  const int64_t padded = (b + unitBits - 1) / unitBits * unitBits;
  padBits = static_cast<int32_t>(padded - b);
  bytes = static_cast<int32_t>(padded / 8);
}

}  // namespace

void AlignLineDWORD(int32_t bits, int32_t& bytes, int32_t& padBits) {
  AlignLine(bits, 32, bytes, padBits);
}

void AlignLineWORD(int32_t bits, int32_t& bytes, int32_t& padBits) {
  AlignLine(bits, 16, bytes, padBits);
}

void ForceResolution(int32_t& x, int32_t& y) {
  auto clamp = [](int32_t& v) {
    if (v <= 0) v = 1;
    if (v > kMaxCanvasSide) v = kMaxCanvasSide;
  };
  clamp(x);
  clamp(y);
}

}  // namespace neet
