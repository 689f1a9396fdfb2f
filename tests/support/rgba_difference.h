#pragma once
// Comparing what our readers made with an outside program's reading of the
// same file, given as 8-bit RGBA bytes, row by row from the top.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image/pixel.h"

namespace testing_support {

// "" when pixel(x, y) gives the w × h RGBA bytes within the tolerance
// (pixels transparent in both are equal whatever their colour), else the
// first difference.
template <class Pixel>
std::string RgbaDifference(Pixel pixel, const std::vector<uint8_t>& rgba, int w, int h, int tolerance) {
  if (rgba.size() != size_t(w) * size_t(h) * 4) return "size";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* e = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      const neet::TBpp32 p = pixel(x, y);
      if (p.a == 0 && e[3] == 0) continue;
      const int got[4] = {p.r, p.g, p.b, p.a};
      for (int k = 0; k < 4; ++k)
        if (std::abs(got[k] - e[k]) > tolerance)
          return std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(k) + ": " +
                 std::to_string(got[k]) + " vs " + std::to_string(e[k]);
    }
  return "";
}

}  // namespace testing_support
