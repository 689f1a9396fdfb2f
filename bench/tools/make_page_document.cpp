// Writes the large page the measurements of the running program open:
// 4096 × 4096 with 20 colour layers, each painted over part of the page with
// smooth colour, soft edges and a little grain, in several blend modes, so
// drawing and redrawing meet layer-like content rather than empty tiles.
//
// usage: make_page_document OUT.zri
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_writer.h"

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 20;

void Paint(neet::CMangaLayer* layer, int index) {
  // Each layer covers a band of the page that overlaps its neighbours'.
  const int x0 = (index * 173) % (kSide / 2), y0 = (index * 311) % (kSide / 2);
  const int w = kSide / 2 + (index % 3) * 512, h = kSide / 2 + (index % 4) * 384;
  uint32_t seed = uint32_t(index) * 2654435761u + 1;
  for (int y = y0; y < std::min(kSide, y0 + h); ++y)
    for (int x = x0; x < std::min(kSide, x0 + w); ++x) {
      seed = seed * 1103515245u + 12345u;
      const int edge = std::min({x - x0, y - y0, x0 + w - 1 - x, y0 + h - 1 - y});
      const int alpha = std::min(255, 40 + edge);
      neet::TBpp32 c;
      c.r = uint8_t((x / 16 + index * 40) & 255);
      c.g = uint8_t((y / 16 + index * 17) & 255);
      c.b = uint8_t(((x + y) / 32 + ((seed >> 29) & 3)) & 255);
      c.a = uint8_t(alpha);
      layer->Image32().PixelSet(x, y, c);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.zri\n", argv[0]);
    return 2;
  }
  neet::CMangaEngine doc(nullptr, nullptr);
  doc.Initialize(kSide, kSide);
  const neet::TLayerMode modes[] = {neet::layerModeNormal, neet::layerModeNormal, neet::layerModeMul,
                                    neet::layerModeNormal, neet::layerModeAdd, neet::layerModeNormal};
  for (int i = doc.LayerNum(); i < kLayers; ++i) {
    int at = -1;
    doc.AddLayer32(&at, false);
  }
  for (int i = 0; i < doc.LayerNum(); ++i) {
    neet::CMangaLayer* layer = doc.LayerAt(i);
    if (layer->Type() != neet::layerType32) continue;
    if (i > 0) layer->SetMode(modes[i % 6]);
    Paint(layer, i);
    layer->OnUpdate();
  }
  if (!neet::SaveZRIProject(&doc, neet::utf8_to_unicode(argv[1]), false, nullptr)) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
