#pragma once
// A small document of several layer kinds, blend modes, a clipped layer and
// a folder, whose pictures can be stored with or without their empty tiles
// (MakeStorageTwins): operations on the document must not tell them apart.
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "tests/document/flatten_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet::testing_flatten {

using testing_tiles::MakeStorageTwins;
using testing_tiles::StoreEveryTile;
using testing_tiles::TwinContent;
using testing_tiles::kTwinHeight;
using testing_tiles::kTwinWidth;

// Base colour layer, grey multiply layer, 1-bit layer, and a folder of a
// screen layer with an overlay layer clipped to it; every picture stored
// the given way (an index of MakeStorageTwins).
inline void BuildStorageTwinDocument(CMangaEngine& doc, size_t storage) {
  Canvas(doc, kTwinWidth, kTwinHeight);
  const auto fill = [&]<class Tile>(CMangaLayer* layer, Tile& image, uint32_t seed) {
    auto twins = MakeStorageTwins<Tile>(seed, TwinContent::kCheckerboard);
    ASSERT_TRUE(image.Copy(*twins.images[storage]));
    if (storage == 1) StoreEveryTile(image);
    layer->OnUpdate();
  };
  CMangaLayer* base = Append(doc, layerType32, 1);
  fill(base, base->Image32(), 1);
  CMangaLayer* grey = Append(doc, layerType8, 2);
  fill(grey, grey->Image8(), 2);
  grey->SetMode(layerModeMul);
  grey->SetColor(Bpp32(0xff3080c0u));
  CMangaLayer* bits = Append(doc, layerType1, 3);
  fill(bits, bits->Image1(), 3);
  bits->SetColor(Bpp32(0xffd02020u));
  CMangaLayer* screen = Append(doc, layerType32, 4, 10);
  fill(screen, screen->Image32(), 4);
  screen->SetMode(layerModeScreen);
  CMangaLayer* overlay = Append(doc, layerType32, 5, 10);
  fill(overlay, overlay->Image32(), 5);
  overlay->SetMode(layerModeOverlay);
  overlay->SetClipping(true);
  overlay->SetAlpha(180);
  Append(doc, layerTypeFolder, 10)->SetMode(layerModeNormal);
}

}  // namespace neet::testing_flatten
