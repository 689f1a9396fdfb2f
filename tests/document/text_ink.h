#pragma once
// Ink measures shared by the text tests: what a rendering covers.
#include <algorithm>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"

namespace neet::test {

inline bool Inked(const CImage32& image, int x, int y) { return image.PixelGet(x, y).a != 0; }
inline bool Inked(const CImage8& image, int x, int y) { return image.PixelGet(x, y) != 0; }
inline bool Inked(const CImage1& image, int x, int y) { return image.PixelGet(x, y).v != 0; }

// Bounding box of the inked pixels; null when there are none.
template <class Image>
NRECT InkBox(const Image& image) {
  NRECT box;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (Inked(image, x, y)) box.Add(x, y);
  return box;
}

template <class Image>
int InkCount(const Image& image) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) n += Inked(image, x, y) ? 1 : 0;
  return n;
}

}  // namespace neet::test
