#pragma once
// A document shown in a view, for the tests of the view's member objects:
// engine-wide settings, a snap state, the document and a view bound to it.
#include <cstdint>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

namespace neet::view_test {

struct ViewDocument {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc{&align, &system};
  CMangaView view;

  // A w × h document with one layer of the kind (none for layerTypeNone).
  ViewDocument(int w, int h, TLayerType type, bool withLayer = true) {
    if (withLayer)
      doc.Initialize(w, h, type);
    else
      doc.Initialize(w, h);
    view.Initialize(&doc);
    SetClient(200, 150);
  }
  void SetClient(int w, int h) {
    view.clientW = w;
    view.clientH = h;
    view.viewImage->Resize(w, h);
  }
  CMangaLayer& Layer() { return *doc.ActiveLayer(); }
  CImageTile8& Mask() { return doc.ActiveSelect()->Mask(); }
};

// Every pixel of a tiled image, row by row, as bytes of its value.
template <class Tile>
std::vector<uint32_t> Pixels(const Tile& image) {
  std::vector<uint32_t> out;
  out.reserve(size_t(image.Width()) * size_t(image.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const auto p = image.PixelGet(x, y);
      if constexpr (sizeof(p) == 4)
        out.push_back(p.Value());
      else
        out.push_back(uint32_t(p.v));
    }
  return out;
}

}  // namespace neet::view_test
