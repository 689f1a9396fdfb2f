/*
 * Finds a point near a layer's first content by scanning its tile grid; a tile counts once it is
 * allocated, whatever its pixels hold.
 */
#include "engine/document/layer_top_left.h"

#include "engine/document/manga_layer.h"

namespace neet {

namespace {

template <class Tile>
void FirstTileCentre(const Tile& image, int* x, int* y) {
  // A first tile at column 2, row 1 gives (320, 192). Without any tile the outputs keep the zeros
  // set by the caller.
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (image.TileGet(c, r)) {
        *x = c * 128 + 64;
        *y = r * 128 + 64;
        return;
      }
}

}  // namespace

void GetTopLeftPos(const CMangaLayer* layer, int* x, int* y) {
  if (!x || !y) return;
  *x = 0;
  *y = 0;
  if (!layer) return;
  switch (layer->Type()) {
    case layerType32: FirstTileCentre(layer->Image32(), x, y); break;
    case layerType8: FirstTileCentre(layer->Image8(), x, y); break;
    case layerType1: FirstTileCentre(layer->Image1(), x, y); break;
    default: break;
  }
}

}  // namespace neet
