#pragma once
// Small documents for the compositing tests: layers appended on top of the
// stack with a given kind, ID and parent, sized to the canvas.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"

namespace neet::testing_flatten {

// Appends a layer of the kind on top of the table.
inline CMangaLayer* Append(CMangaEngine& doc, TLayerType type, int id, int parent = -1) {
  CMangaLayer proto;
  proto.SetType(type);
  proto.SetID(id);
  proto.SetParentID(parent);
  if (type == layerTypeFolder) proto.SetMode(layerModeNormal);
  CMangaLayer* layer = doc.AddLayer(doc.LayerNum() - 1, &proto);
  if (layer != nullptr) layer->Initialize(doc.Width(), doc.Height());
  return layer;
}

// Every canvas pixel of the layer's image of its kind set to the value.
inline void Paint(CMangaLayer* layer, int w, int h, uint32_t argb) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (layer->Type32()) layer->Image32().PixelSet(x, y, Bpp32(argb));
      if (layer->Type() == layerType8) layer->Image8().PixelSet(x, y, TBpp8(uint8_t(argb)));
      if (layer->Type() == layerType1) layer->Image1().PixelSet(x, y, TBpp1(uint8_t(argb & 1)));
    }
  layer->OnUpdate();
}

// A canvas of w × h with no layer.
inline void Canvas(CMangaEngine& doc, int w, int h) { ASSERT_TRUE(doc.Initialize(w, h)); }

}  // namespace neet::testing_flatten
