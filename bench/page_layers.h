#pragma once
// Painting large benchmark pages: layers appended on top of the stack and
// sized to the canvas, grey ramps and 1-bit line art over rectangles.
#include <cstdint>

#include "engine/document/manga_engine.h"

namespace bench_page {

inline neet::CMangaLayer* Append(neet::CMangaEngine& doc, neet::TLayerType type, int id, int parent) {
  neet::CMangaLayer proto;
  proto.SetType(type);
  proto.SetID(id);
  proto.SetParentID(parent);
  neet::CMangaLayer* layer = doc.AddLayer(doc.LayerNum() - 1, &proto);
  layer->Initialize(doc.Width(), doc.Height());
  return layer;
}

inline void PaintGrey(neet::CMangaLayer* layer, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) layer->Image8().PixelSet(x, y, neet::TBpp8(uint8_t(20 + (x / 96 * 37 + y / 3) % 220)));
}

// Slanted dotted lines every `step` columns over the whole layer.
inline void PaintLines(neet::CMangaLayer* layer, int step) {
  for (int y = 0; y < layer->Height(); ++y)
    for (int x = (y / 3) % step; x < layer->Width(); x += step) layer->Image1().PixelSet(x, y, neet::TBpp1(1));
}

}  // namespace bench_page
