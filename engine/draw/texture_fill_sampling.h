#pragma once
// Bilinear samples of textures held in tiled images, at 16.16 fixed-point
// positions (u, v): the four texels (x0, y0) .. (x0 + 1, y0 + 1) with
// x0 = u >> 16 and y0 = v >> 16 (arithmetic shifts), weighted with
// fx = (u >> 8) & 255 and fy = (v >> 8) & 255 as
//   w00 = (255 − fy)(256 − fx) >> 8   w10 = (255 − fy)(fx + 1) >> 8
//   w01 = (256 − fx) fy >> 8          w11 = 255 − w00 − w10 − w01
// (the four sum to 255). 8-bit: Σ w·value / 255. 32-bit, weighted by alpha
// so that transparent texels do not darken: S = Σ w·alpha; the word 0 when S
// is 0, else alpha S / 255 and each colour channel Σ w·alpha·channel / S.
// 1-bit: the coverage Σ w over the set texels.
//
// The Loop forms wrap every texel position into the texture (the texture
// repeats endlessly); texels in missing tiles read 0. The clipped 32- and
// 8-bit samplers are PixelGetAA of engine/image/rotate.h.
#include <cstdint>

#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

// False (out 0) only for a null or empty texture.
bool PixelGetAALoop(const CImageTile32* image, int64_t u, int64_t v, TBpp32& out);
bool PixelGetAALoop(const CImageTile8* image, int64_t u, int64_t v, TBpp8& out);
bool PixelGetAALoop1(const CImageTile1* image, int64_t u, int64_t v, TBpp8& out);
// Clipped 1-bit coverage: false (out 0) when u < 0, v < 0, x0 >= width or
// y0 >= height; right and lower neighbours outside the texture read 0.
bool PixelGetAA1(const CImageTile1* image, int64_t u, int64_t v, TBpp8& out);

}  // namespace neet
