#pragma once
// The circle request of one dab of the circular kinds: the colour, an
// opacity (clamped to 0..255) and a coverage sample grid, with the update's
// anti-aliasing and dither, blending into the alpha, fade power 1.
#include <algorithm>

#include "engine/brush/manga_brush.h"
#include "engine/draw/circle_fill.h"

namespace neet {

template <class Pixel>
CCircleInfo<Pixel> DabRequest(const CMangaBrushParam* param, Pixel colour, int opacity, int subDiv, int stepX,
                              int stepY) {
  CCircleInfo<Pixel> req;
  req.color = colour;
  req.alpha = uint8_t(std::clamp(opacity, 0, 255));
  req.antiAlias = param->info->antiAlias;
  req.subDiv = subDiv;
  req.stepX = stepX;
  req.stepY = stepY;
  req.blendAlpha = true;
  req.fadePower = 1.0;
  req.dither = param->info->dither;
  return req;
}

// The same at the dab's opacity and sample grid.
template <class Pixel>
CCircleInfo<Pixel> DabRequest(const CMangaBrushParam* param, Pixel colour) {
  return DabRequest(param, colour, param->opacity, param->subDiv, param->stepX, param->stepY);
}

}  // namespace neet
