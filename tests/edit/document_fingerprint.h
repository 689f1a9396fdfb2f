#pragma once
// A hash of everything an edit can change in a document: canvas size,
// resolution and background, every layer's properties, pixels tile by tile
// (which tiles exist included), vector objects and materials, and every
// selection with its type. Two documents with equal fingerprints look and
// behave alike as far as the undo tests can tell.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"

namespace neet::testing_fingerprint {

class Hash {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Add(const std::wstring& s) {
    Add(s.size());
    Bytes(s.data(), s.size() * sizeof(wchar_t));
  }
  uint64_t value = 1469598103934665603ull;
};

// kContent: what the user sees, the drawn pixels where they lie on the
// document: which tiles exist (saving drops empty ones) and how far an
// image reaches right and down around the same content (moves grow and
// trim it) do not count. kFile: kContent of what a document file keeps: no selection, and
// colours without their alpha (written as RRGGBB).
enum class Layout { kTiles, kContent, kFile };

template <class Pixel>
bool Blank(const Pixel& p) {
  if constexpr (sizeof(Pixel) == 4)
    return p.a == 0;
  else
    return p.v == 0;
}

template <class Tile>
void AddTiles(Hash& h, const Tile& image, Layout layout = Layout::kTiles, int offsetX = 0, int offsetY = 0) {
  if (layout == Layout::kTiles) {
    h.Add(image.Width());
    h.Add(image.Height());
  }
  constexpr int kSide = Tile::kTileSize;
  for (int row = 0; row < image.TilesDown(); ++row)
    for (int column = 0; column < image.TilesAcross(); ++column) {
      const auto* tile = image.TileGet(column, row);
      if (layout != Layout::kTiles) {
        // Each drawn pixel with its place on the document: what lies past
        // the image's edge in its last tiles, and blank pixels, are never
        // seen.
        if (!tile || tile->IsNULL()) continue;
        const int w = std::min(kSide, image.Width() - column * kSide);
        const int down = std::min(kSide, image.Height() - row * kSide);
        for (int y = 0; y < down; ++y)
          for (int x = 0; x < w; ++x)
            if (const auto p = tile->PixelGet(x, y); !Blank(p)) {
              h.Add(column * kSide + x + offsetX);
              h.Add(row * kSide + y + offsetY);
              h.Add(p);
            }
        continue;
      }
      h.Add(tile != nullptr);
      if (!tile) continue;
      for (int y = 0; y < kSide; ++y) h.Bytes(tile->PixelAddress(0, y), size_t(Tile::kRowBytes));
    }
}

inline void AddObject(Hash& h, const CMangaVector& o, Layout layout = Layout::kTiles) {
  h.Add(int(o.prop.type));
  h.Add(o.prop.visible);
  h.Add(o.prop.name);
  TBpp32 colour = o.prop.color;
  if (layout == Layout::kFile) colour.a = 255;
  h.Add(colour);
  h.Add(o.prop.alpha);
  h.Add(o.prop.lineWidth);
  h.Add(o.rect);
  h.Add(o.points.size());
  for (const auto& p : o.points) h.Add(p);
  h.Add(o.strokePoints.size());
  h.Add(o.bpp);
  if (o.bpp == 32) AddTiles(h, o.image32);
  if (o.bpp == 8) AddTiles(h, o.image8);
  if (o.bpp == 1) AddTiles(h, o.image1);
}

inline void AddLayer(Hash& h, const CMangaLayer& l, Layout layout = Layout::kTiles) {
  h.Add(int(l.Type()));
  h.Add(l.ID());
  h.Add(l.ParentID());
  h.Add(l.Name());
  h.Add(l.Visible());
  h.Add(l.Locked());
  h.Add(l.Alpha());
  h.Add(int(l.Mode()));
  h.Add(l.Color());
  h.Add(l.Clipping());
  h.Add(l.Group());
  const int x = l.OffsetX(), y = l.OffsetY();
  // Where the image lies counts: undo records hold layer coordinates.
  h.Add(x), h.Add(y);
  switch (l.Type()) {
    case layerType1: AddTiles(h, l.Image1(), layout, x, y); break;
    case layerType8: AddTiles(h, l.Image8(), layout, x, y); break;
    case layerType32: AddTiles(h, l.Image32(), layout, x, y); break;
    default: break;
  }
  h.Add(l.Vectors().count());
  for (int k = 0; k < l.Vectors().count(); ++k) AddObject(h, *l.Vectors()[k], layout);
  const auto& materials = l.Materials().Materials();
  h.Add(materials.count());
  for (int k = 0; k < materials.count(); ++k) {
    const CMangaLayerOverlayProp& p = *materials[k];
    h.Add(p.x), h.Add(p.y), h.Add(p.mulx), h.Add(p.muly), h.Add(p.rot);
    h.Add(p.x0), h.Add(p.y0), h.Add(p.x1), h.Add(p.y1), h.Add(p.fw), h.Add(p.color);
  }
}

inline uint64_t DocumentFingerprint(const CMangaEngine& doc, Layout layout = Layout::kTiles) {
  Hash h;
  h.Add(doc.Width());
  h.Add(doc.Height());
  h.Add(doc.Dpi());
  h.Add(doc.BGColor());
  h.Add(doc.CheckerBG());
  h.Add(doc.LayerNum());
  for (int i = 0; i < doc.LayerNum(); ++i) AddLayer(h, *doc.LayerAt(i), layout);
  if (layout == Layout::kFile) return h.value;
  h.Add(doc.SelectNum());
  for (int i = 0; i < doc.SelectNum(); ++i) {
    const CMangaSelect& s = *doc.SelectAt(i);
    h.Add(s.ShapeState());
    AddTiles(h, s.Mask(), layout);
  }
  return h.value;
}

}  // namespace neet::testing_fingerprint
