#pragma once
// CBltInfo: the request of every blending blit, templated on the pixel kind
// of the destination (TBpp32, TBpp8 or TBpp1).
//
// Callers start from the default request (copy at full opacity, no key, no
// colour, own line cache, nothing changed, no palette) and set the type and
// the fields that type reads. The span functions only read the request; the
// tile blits extend its changed area, so one request is not shared between
// threads that use those blits.
#include <cstdint>

#include "engine/image/blend_ops.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"

namespace neet {

template <class Pixel>
struct CBltInfo {
  // Blend kind.
  TBltType type = bltCopy;
  // Opacity, 255 full.
  uint8_t alpha = 255;
  // The source value bltColourKey leaves out, compared as a whole pixel.
  Pixel key{};
  // What 8-bit and 1-bit sources paint into a 32-bit destination, the value
  // painted by bltPaint and the fill value of masked spans. In the 32-bit
  // from 8-bit span an all-zero colour stands for opaque black.
  Pixel colour{};
  // Zero in every request; no blit reads it.
  Pixel reserved{};
  // Stretched tile blits start sampling 512/65536 of a pixel further along
  // both axes when set.
  bool offset = false;
  // Line-cache slot of a tiled source or destination; −1 is the image's own
  // line cache, valid only on the calling thread.
  int32_t slot = -1;
  // Rows written by the tile blits, accumulated until the caller resets it.
  NRECT changed;
  // 256 colours read by bltPalette, or null.
  const TBpp32* palette = nullptr;
};

}  // namespace neet
