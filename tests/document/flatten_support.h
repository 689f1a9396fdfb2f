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

// A deterministic pixel pattern: (x, y, seed) → 0xAARRGGBB. Alpha is never
// 0 where colour is not, so a tile freed as transparent holds only zeros.
inline uint32_t Pattern(int x, int y, uint32_t seed) {
  uint32_t v = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  return (v & 0xff) < 40 ? 0 : (v | 0x20000000u);
}

// An 8-bit multiply layer graded on every third row, then a 1-bit layer of
// slanted dots at offset (−9, 13), each in its own colour, on a w × h canvas.
inline void AppendGreyAndBits(CMangaEngine& doc, int w, int h, int greyId, int bitsId) {
  CMangaLayer* grey = Append(doc, layerType8, greyId);
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; ++x) grey->Image8().PixelSet(x, y, TBpp8(uint8_t(x + y)));
  grey->SetMode(layerModeMul);
  grey->SetColor(Bpp32(0xff3080c0u));
  CMangaLayer* bits = Append(doc, layerType1, bitsId);
  for (int y = 0; y < h; ++y)
    for (int x = (y % 5); x < w; x += 7) bits->Image1().PixelSet(x, y, TBpp1(1));
  bits->SetOffset(-9, 13);
  bits->SetColor(Bpp32(0xffd02020u));
}

// A canvas of w × h with no layer.
inline void Canvas(CMangaEngine& doc, int w, int h) { ASSERT_TRUE(doc.Initialize(w, h)); }

}  // namespace neet::testing_flatten
