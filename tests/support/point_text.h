#pragma once
// A text object sized in points, and the checks that it and its layer's
// thumbnail are drawn for the resolution of the document it is in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_text.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_text.h"

namespace point_text {

// "Hello" at 12 pt, anti-aliased, added on top of layer and drawn for the
// document's resolution.
inline neet::CMangaVector* Add(neet::CMangaEngine& document, neet::CMangaLayer* layer) {
  neet::CMangaVector* text = document.AddVector(layer, -1);
  text->SetText(L"");
  text->balloon.AddLine(L"Hello");
  text->balloon.size = 12;
  text->balloon.face = L"DejaVu Sans";
  text->prop.aa = true;
  text->SetParent(&document);
  neet::UpdateText(text, text->balloon);
  return text;
}

// A text layer reading line at size points, added to the document and drawn
// for its resolution; its layer ID (the layer itself may be replaced by an
// undo), or -1 when no layer could be added.
inline int AddLayer(neet::CMangaEngine& document, const wchar_t* line = L"Hello", double size = 12) {
  int index = -1;
  neet::CMangaLayer* layer = document.AddLayerText(&index, false);
  if (!layer) return -1;
  layer->Text().AddLine(line);
  layer->Text().size = size;
  layer->Text().face = L"DejaVu Sans";
  neet::UpdateText(layer, layer->Text());
  return layer->ID();
}

// The text is as a fresh drawing for the document would be, and its next
// edit draws it for that document.
inline void ExpectDrawnFor(const neet::CMangaVector& shown, neet::CMangaEngine& document) {
  neet::CMangaVector fresh;
  fresh.Copy(&shown, &document);
  neet::UpdateText(&fresh, fresh.balloon);
  EXPECT_EQ(shown.ContentWidth(), fresh.ContentWidth()) << "at " << document.Dpi() << " dpi";
  EXPECT_EQ(shown.ContentHeight(), fresh.ContentHeight()) << "at " << document.Dpi() << " dpi";
  EXPECT_EQ(shown.DocumentDpi(), document.Dpi()) << "its next edit draws it for this document";
}

// The layer's thumbnail is the one a fresh drawing of it gives.
inline void ExpectThumbnailCurrent(neet::CMangaLayer& layer) {
  const auto pixels = [&layer] {
    std::vector<uint32_t> out;
    for (int y = 0; y < layer.Thumb().Height(); ++y)
      for (int x = 0; x < layer.Thumb().Width(); ++x) out.push_back(layer.Thumb().PixelGet(x, y).Value());
    return out;
  };
  const std::vector<uint32_t> shown = pixels();
  layer.UpdateNavi();
  EXPECT_EQ(shown, pixels());
}

}  // namespace point_text
