#pragma once
// TMangaLayerProp: a layer's display properties as one record, which the
// layer holds and copies whole (CMangaLayer::Prop / SetProp): a new property
// is added here once. The layer panel's property dialogs and the undo history
// keep the properties as they were before a change in it. Kind, IDs, folder
// membership, geometry (offsets, size, the pending drag) and pixels are not
// part of it: putting a record back never moves a layer.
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
