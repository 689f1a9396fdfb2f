#pragma once
// Clouds and sand: multi-octave value noise over info->rect mapped onto a
// ramp between two colours (or two 8-bit values).
//
// The generator (neet::Srand / neet::Rand) is seeded with the low 32 bits of
// the settings' seed. With P the smallest power of two not below the
// rectangle's larger side, octave k uses a lattice of 2h × 2h random bytes
// (0..254) with h = max(1, P / GetTileSize(P)) × 2^k, spread over the
// rectangle with wrap-around; the noise is the sum over octaves of
// persistence^k × (sample − 128), sampled with the eased bilinear sampler
// (or bicubically). The lowest noise value of the rectangle takes the second
// colour, the highest the first (32-bit: alpha 255). Pixels outside the
// image are skipped; with a mask M the colour is laid over the pixel at
// strength M (32-bit: by PixelSetDA, compositing with the pixel's alpha),
// and pixels of mask 0 stay.
#include <cstdint>

#include "engine/draw/filter_info.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

struct CValueNoiseInfo {
  uint64_t seed = 0;         // low 32 bits seed the generator
  bool bicubic = false;      // bicubic lattice samples instead of eased bilinear
  float persistence = 0.5f;  // amplitude factor from one octave to the next
  int32_t octaves = 6;       // largest number of octaves

  // Clouds: persistence 0.5, 6 octaves. Sand: persistence 1, 8 octaves.
  void SetCloud() {
    persistence = 0.5f;
    octaves = 6;
  }
  void SetSand() {
    persistence = 1.0f;
    octaves = 8;
  }
  // The lattice tile size for a noise extent n: 128 below 256, 256 below
  // 512, else 512.
  static int GetTileSize(int n) { return n < 256 ? 128 : n < 512 ? 256 : 512; }
};

// Interpolation weights 0..255 by 8-bit fraction. Constructed linear
// (weight j for fraction j); SetCosine makes the cosine ease
// floor((1 − cos(π j / 255)) / 2 × 255 + 0.5), with 0, 128 and 255 at 0,
// 128 and 255.
struct CEaseFunction {
  int32_t weight[256];
  CEaseFunction() {
    for (int j = 0; j < 256; ++j) weight[j] = j;
  }
  void SetCosine();
};

// Eased bilinear sample of a plain 8-bit image at the 16.16 position (x, y)
// between the pixels (x >> 16) − 1 and x >> 16 (and likewise rows): position
// (i, j) with zero fraction returns pixel (i − 1, j − 1). Coordinates
// outside read 0, or with wrap are brought in once. A null ease table uses
// the fractions themselves. Always true.
bool PixelGetBL(const CImage8* image, int x, int y, TBpp8& out, const CEaseFunction* ease, bool wrap);

// False, with nothing changed, when the working buffers cannot be allocated
// (and, should memory run out while writing, possibly partly drawn).
bool ValueNoise32(const CFilterInfo* info, CImageTile32* image, TBpp32 first, TBpp32 second,
                  const CValueNoiseInfo* settings);
bool ValueNoise8(const CFilterInfo* info, CImageTile8* image, TBpp8 first, TBpp8 second,
                 const CValueNoiseInfo* settings);

}  // namespace neet
