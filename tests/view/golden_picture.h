#pragma once
// Small golden pictures of overlay drawings, written in the tests as text:
// one character per pixel, the characters standing for the distinct pixel
// values in order of first appearance ('.' for the first, normally the
// background, then 'a', 'b', …), with the values themselves listed as a
// legend of 0xAARRGGBB words. Both are compared, so a golden pins every
// pixel exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/image32.h"

namespace neet::view_test {

struct Picture {
  std::vector<std::string> rows;
  std::vector<uint32_t> legend;
};

inline uint32_t Argb(TBpp32 p) {
  return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b);
}

inline Picture Snapshot(const CImage32& image) {
  Picture out;
  for (int y = 0; y < image.Height(); ++y) {
    std::string row;
    for (int x = 0; x < image.Width(); ++x) {
      const uint32_t v = Argb(image.PixelGet(x, y));
      size_t k = 0;
      while (k < out.legend.size() && out.legend[k] != v) ++k;
      if (k == out.legend.size()) out.legend.push_back(v);
      row += k == 0 ? '.' : char('a' + (k - 1) % 26);
    }
    out.rows.push_back(row);
  }
  return out;
}

}  // namespace neet::view_test
