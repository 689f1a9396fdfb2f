#pragma once
// TMangaLayerProp: a layer's property block as one value, taken from a layer
// and put back whole (CMangaLayer::Prop / SetProp). The layer panel's
// property dialogs and the undo history keep the properties as they were
// before a change in it. Kind, IDs, folder membership and pixels are not
// part of it.
#include <cstdint>
#include <string>

#include "engine/document/manga_layer_kind.h"
#include "engine/draw/halftone.h"
#include "engine/image/pixel.h"

namespace neet {

struct TMangaLayerProp {
  TLayerMode mode = layerModeNormal;
  bool visible = true;
  uint8_t alpha = 255;
  TBpp32 color = Bpp32(0xff000000u);
  bool draft = false;
  bool locked = false;
  bool clipping = false;
  bool protectAlpha = false;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // Pending drag offset.
  double movingX = 0;
  double movingY = 0;
  bool masking = false;
  int32_t maskingType = 0;
  int32_t effectType = layerEffectNone;
  int32_t wcEdgePixel = 3;
  int32_t wcEdgeAlpha = 255;
  THalftoneType halftoneType = halftoneNone;
  int32_t halftoneLine = 60;
  TLayerAA aa = layerAAEach;
  std::wstring name;
};

}  // namespace neet
