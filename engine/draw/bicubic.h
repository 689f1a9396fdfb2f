#pragma once
// Bicubic sampling: the cubic convolution kernel of parameter −0.75 and the
// 4 × 4 samplers of tiled images and plain 8-bit images.
//
// Positions are 16.16 fixed point: pixel x >> 16 (arithmetic shift), fraction
// ((x >> 8) & 255) / 255, so fraction 255 reaches the next pixel exactly.
// A sample interpolates between pixels px and px + 1 (and rows py and
// py + 1) from the pixels px − 1 .. px + 2; pixels outside the image and in
// missing tiles read 0, or, with wrap, a coordinate outside is brought in by
// adding or subtracting the size once. Samples never overshoot: each result
// stays within the smallest and largest of the four values it mixes.
#include <cstdint>

#include "engine/image/image8.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CBicubicFloat {
 public:
  // Cubic interpolation between p1 and p2 at t in [0, 1] (single precision;
  // equal inputs return p0 unchanged):
  //   8-bit: floor(sum of w_i p_i + 0.45) kept within min .. max of the inputs;
  //   32-bit: each channel likewise when all four are opaque; otherwise the
  //   channels are weighted by alpha (C / A, A the interpolated alpha) and
  //   every channel, alpha included, kept within its inputs' range.
  // Weights: w0 = k(1 + t), w1 = k(t), w2 = k(1 − t), w3 = k(2 − t) with
  // k(s) = 1.25|s|³ − 2.25|s|² + 1 for |s| <= 1, −0.75|s|³ + 3.75|s|² − 6|s| + 3
  // for 1 < |s| <= 2, 0 beyond.
  static TBpp8 Get4(TBpp8 p0, TBpp8 p1, TBpp8 p2, TBpp8 p3, float t);
  static TBpp32 Get4(TBpp32 p0, TBpp32 p1, TBpp32 p2, TBpp32 p3, float t);
};

// Bicubic sample at the 16.16 position (x, y); always true.
// Coordinate c of an axis of `size` pixels for the samplers: wrapped once
// into [0, size) when wrap is set, and -1 when it lies outside.
inline int WrapAxisOnce(int c, int size, bool wrap) {
  if (wrap) {
    if (c < 0)
      c += size;
    else if (c >= size)
      c -= size;
  }
  return unsigned(c) < unsigned(size) ? c : -1;
}

bool PixelGetBC(const CImageTile32* image, int64_t x, int64_t y, TBpp32& out, bool wrap);
bool PixelGetBC(const CImageTile8* image, int64_t x, int64_t y, TBpp8& out, bool wrap);
bool PixelGetBC(const CImage8* image, int64_t x, int64_t y, TBpp8& out, bool wrap);

}  // namespace neet
