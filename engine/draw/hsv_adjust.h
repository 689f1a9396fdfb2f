#pragma once
// The hue/saturation/value adjustment of FilterHSV as a row kernel.
//
// One pixel goes through RGB2HSV_INT, its hue turned by hueShift (grey
// pixels keep no hue), saturation × saturation / 1000 kept within 0..1000,
// value × value / 1000 kept within 0..255, and back through HSV2RGB_INT;
// alpha is kept. Factors are in thousandths (floor(factor × 1000)).
//
// The vector forms give the same bytes as the scalar one at every level:
// every division they do has a numerator below 2^24 and a divisor below
// 2^11, so the truncated, correctly rounded float quotient is the integer
// quotient (a quotient that is not whole lies at least 1 / divisor below
// the next whole number, far more than half a float step).
#include <cstdint>

#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"

namespace neet {

class CHsvAdjust {
 public:
  // hue in degrees (any finite value; NaN and infinities count as 0);
  // saturation and value as factors (1 keeps; negative counts as 0).
  CHsvAdjust(double hue, double saturation, double value);

  // The adjusted pixel, one at a time.
  TBpp32 Changed(TBpp32 p) const;
  // Adjusts n pixels in place (in may equal out).
  void Row(const TBpp32* in, TBpp32* out, int n, TSimdLevel level) const;
  void Row(const TBpp32* in, TBpp32* out, int n) const { Row(in, out, n, BestSimdLevel()); }

 private:
  int m_hueShift;  // tenths of a degree, 0 .. 3599
  // The new saturation of each saturation 0..1000 and the new value of each
  // value 0..255, worked out once for the factors.
  int32_t m_saturation[1001];
  int32_t m_value[256];
};

}  // namespace neet
