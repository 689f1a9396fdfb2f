#pragma once
// Every pixel of a tiled colour image, row by row, for comparing whole
// pictures in one assertion.
#include <cstdint>
#include <vector>

#include "engine/image/tiled_image.h"

namespace test_support {

inline std::vector<uint32_t> Pixels(const neet::CImageTile32& image) {
  std::vector<uint32_t> out;
  out.reserve(size_t(image.Width()) * size_t(image.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.PixelGet(x, y).Value());
  return out;
}

}  // namespace test_support
