#pragma once
// Conversions the object dialogs share.
#include <algorithm>
#include <cmath>

#include "engine/image/pixel.h"

namespace object_dialog {

// Halves away from zero (2.5 → 3, −2.5 → −3), held to the int range; NaN
// gives 0.
inline int RoundAway(double v) {
  const double r = std::round(v);
  if (!(r == r)) return 0;
  return int(std::clamp(r, -2147483648.0, 2147483647.0));
}

// The colour chooser's 0x00BBGGRR and back (alpha made opaque).
inline unsigned long ToChooser(neet::TBpp32 c) { return c.r | unsigned(c.g) << 8 | unsigned(c.b) << 16; }
inline neet::TBpp32 FromChooser(unsigned long v) {
  return neet::Bpp32(0xff000000u | uint32_t(v & 0xff) << 16 | uint32_t(v & 0xff00) | uint32_t(v >> 16 & 0xff));
}

}  // namespace object_dialog
