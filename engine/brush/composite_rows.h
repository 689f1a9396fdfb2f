#pragma once
// Row helpers of the stroke compositing.
//
// RestoreAndPaint: the inner loop of every update of the circular kinds. For
// each row of R (clipped to the layer) and each tile segment of that row it
// copies the backup's pixels into the layer's tile and lays each pass over
// them with the pass's blit request, the pass's source read at
// (x + ox, y + oy). This is the restore blit followed by the paint blits of
// the same rectangle, done in one sweep straight on the tiles: no line
// caches, each pixel read and written once. Tiles follow the on-demand
// rule: a missing layer tile is created only for a segment that comes out
// non-zero; a missing source or backup tile reads 0.
//
// TTileCursor: the layer tile of a pixel, looked up once per tile along a row
// and created on demand.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/draw/filter_info.h"
#include "engine/image/blt_info.h"
#include "engine/image/rect.h"
#include "engine/image/span_blit.h"
#include "engine/image/tiled_image.h"

namespace neet {

template <class Source, class LayerPixel>
struct TPaintPass {
  Source* source = nullptr;  // null: the pass does nothing
  CBltInfo<LayerPixel> request;
};

template <class Layer, class Source>
void RestoreAndPaint(Layer* layer, Layer* backup, NRECT r,
                     const TPaintPass<Source, typename Layer::PixelType>* passes, int count, int ox, int oy) {
  using P = typename Layer::PixelType;
  using S = typename Source::PixelType;
  constexpr int kTile = Layer::kTileSize;
  static_assert(Layer::kTileSize == Source::kTileSize);
  if (!layer) return;
  r.Clip(layer->Width(), layer->Height());
  if (r.w <= 0 || r.h <= 0) return;
  count = passes ? count : 0;

  // Source spans of the current row, one per pass, indexed from r.x.
  std::vector<S> spans(size_t(std::max(count, 0)) * size_t(r.w));
  std::vector<bool> active(size_t(std::max(count, 0)));
  P temp[kTile];

  for (int y = r.y; y < r.y + r.h; ++y) {
    bool anyPass = false;
    for (int p = 0; p < count; ++p) {
      const Source* src = passes[p].source;
      const bool on = src && src->IsLineAllocated(r.x + ox, y + oy, r.w);
      active[size_t(p)] = on;
      if (on) ReadTileSpan(*src, r.x + ox, y + oy, r.w, spans.data() + size_t(p) * size_t(r.w));
      anyPass |= on;
    }
    const int tileRow = y / kTile, rowInTile = y % kTile;
    for (int x = r.x; x < r.x + r.w;) {
      const int end = std::min(r.x + r.w, (x / kTile + 1) * kTile);
      const int n = end - x;
      const int column = x / kTile;
      auto* tile = layer->TileGet(column, tileRow);
      const auto* saved = backup ? backup->TileGet(column, tileRow) : nullptr;
      if (!tile && !saved && !anyPass) {
        x = end;
        continue;
      }
      P* out = tile ? tile->PixelAddressNC(x % kTile, rowInTile) : temp;
      const size_t bytes = sizeof(P) * size_t(n);
      if (saved)
        std::memcpy(static_cast<void*>(out), saved->PixelAddressNC(x % kTile, rowInTile), bytes);
      else if (backup || !tile)
        std::memset(static_cast<void*>(out), 0, bytes);
      for (int p = 0; p < count; ++p)
        if (active[size_t(p)])
          neet::Blt(&passes[p].request, spans.data() + size_t(p) * size_t(r.w), x - r.x, out, 0, n);
      if (!tile && tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(temp), bytes)) {
        if (auto* created = layer->TileAllocNC(column, tileRow))
          std::memcpy(static_cast<void*>(created->PixelAddressNC(x % kTile, rowInTile)), temp, bytes);
      }
      x = end;
    }
  }
}

template <class Tile>
class TTileCursor {
 public:
  explicit TTileCursor(Tile* image) : m_image(image) {}

  // The tile of pixel (x, y), which the caller keeps inside the image;
  // created when missing and create is set, else null when missing.
  typename Tile::ImageType* Get(int x, int y, bool create) {
    const int column = x / Tile::kTileSize, row = y / Tile::kTileSize;
    if (column != m_column || row != m_row) {
      m_column = column;
      m_row = row;
      m_tile = m_image->TileGet(column, row);
    }
    if (!m_tile && create) m_tile = m_image->TileAllocNC(column, row);
    return m_tile;
  }

 private:
  Tile* m_image;
  int m_column = INT_MIN;
  int m_row = INT_MIN;
  typename Tile::ImageType* m_tile = nullptr;
};

}  // namespace neet
