#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_layer_packed.h"
#include "tests/files/tile_test_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::ByteTile;
using testing_tiles::NoiseTile;
using testing_tiles::SameTiles;

// 3 × 2 tiles; the right and bottom tiles are partial.
constexpr int kSnapshotWidth = 300;
constexpr int kSnapshotHeight = 200;

// A noise tile at (1, 0), a flat tile at (0, 1), the rest missing.
template <class Tile>
void Paint(Tile& image, uint32_t seed) {
  NoiseTile(image, 1, 0, seed);
  ByteTile(image, 0, 1, 0x5a);
}

// Replaces the content of every tile position: the old tiles changed or
// deleted, new ones where there were none.
template <class Tile>
void Scramble(Tile& image) {
  image.TileFree(0, 1);
  NoiseTile(image, 1, 0, 99);
  NoiseTile(image, 2, 1, 7);
}

CMangaLayer* AddLayerOf(CMangaEngine& doc, TLayerType type) {
  int index = -1;
  switch (type) {
    case layerType8:
      return doc.AddLayer8(&index, false);
    case layerType1:
      return doc.AddLayer1(&index, false);
    case layerTypeVector:
      return doc.AddLayerVector(&index, false);
    case layerTypeFolder:
      return doc.AddLayerFolder(&index, false);
    default:
      return doc.AddLayer32(&index, false);
  }
}

void PaintLayer(CMangaLayer& layer, uint32_t seed) {
  if (layer.Type() == layerType32) Paint(layer.Image32(), seed);
  if (layer.Type() == layerType8) Paint(layer.Image8(), seed);
  if (layer.Type() == layerType1) Paint(layer.Image1(), seed);
}

::testing::AssertionResult SamePixels(const CMangaLayer& a, const CMangaLayer& b) {
  if (a.Type() != b.Type()) return ::testing::AssertionFailure() << "kinds differ";
  switch (a.Type()) {
    case layerType32:
      return SameTiles(a.Image32(), b.Image32());
    case layerType8:
      return SameTiles(a.Image8(), b.Image8());
    case layerType1:
      return SameTiles(a.Image1(), b.Image1());
    default:
      return ::testing::AssertionSuccess();
  }
}

// Every kind: a captured layer comes back tile for tile (which tiles exist
// included) with its properties, after its pixels, kind and name changed.
TEST(PackedLayer, RoundTripsEveryKindExactly) {
  for (TLayerType type : {layerType32, layerType8, layerType1, layerTypeVector, layerTypeFolder}) {
    SCOPED_TRACE(int(type));
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(kSnapshotWidth, kSnapshotHeight));
    CMangaLayer* layer = AddLayerOf(doc, type);
    ASSERT_NE(layer, nullptr);
    PaintLayer(*layer, 1);
    layer->SetName(L"ink");
    layer->SetAlpha(77);
    CMangaLayer original;
    ASSERT_TRUE(original.Copy(*layer, &doc));

    CMangaLayerPacked packed;
    ASSERT_TRUE(packed.Inflate(*layer, &doc));
    EXPECT_GT(packed.Size(), 0u);
    if (layer->Type() == layerType32) Scramble(layer->Image32());
    if (layer->Type() == layerType8) Scramble(layer->Image8());
    if (layer->Type() == layerType1) Scramble(layer->Image1());
    layer->SetName(L"changed");
    layer->SetAlpha(200);
    layer->SetType(type == layerType32 ? layerType8 : layerType32);

    ASSERT_TRUE(packed.Deflate(*layer, &doc));
    EXPECT_EQ(layer->Type(), type);
    EXPECT_EQ(layer->Name(), L"ink");
    EXPECT_EQ(layer->Alpha(), 77);
    EXPECT_EQ(layer->Width(), original.Width());
    EXPECT_EQ(layer->Height(), original.Height());
    EXPECT_TRUE(SamePixels(*layer, original));
    // Restoring does not use the snapshot up.
    ASSERT_TRUE(packed.Deflate(*layer, &doc));
    EXPECT_TRUE(SamePixels(*layer, original));
  }
}

TEST(PackedLayer, EmptySnapshotRestoresNothing) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(kSnapshotWidth, kSnapshotHeight, layerType32));
  PaintLayer(*doc.LayerAt(0), 3);
  CMangaLayerPacked packed;
  EXPECT_FALSE(packed.Deflate(*doc.LayerAt(0), &doc));
  EXPECT_EQ(testing_tiles::CountTiles(doc.LayerAt(0)->Image32()), 2);
  EXPECT_EQ(packed.Size(), 0u);
}

// A document snapshot brings back the canvas size, the layer table with
// every layer's pixels, the active layer and the active selection with its
// levels sized for the mask and its shape state.
TEST(PackedEngine, RestoresSizeLayersActiveAndSelection) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(kSnapshotWidth, kSnapshotHeight, layerType32));
  PaintLayer(*doc.LayerAt(0), 1);
  PaintLayer(*AddLayerOf(doc, layerType8), 2);
  PaintLayer(*AddLayerOf(doc, layerType1), 3);
  doc.SetActive(1);
  CMangaSelect* select = doc.ActiveSelect();
  ASSERT_NE(select, nullptr);
  NoiseTile(select->Mask(), 2, 1, 5);
  select->SetShapeState(CMangaSelect::kShapeOther);
  CMangaEngine original(nullptr, nullptr);
  ASSERT_TRUE(original.Copy(doc));

  CMangaEnginePacked packed;
  ASSERT_TRUE(packed.Inflate(doc));
  const uint64_t size = packed.Size();
  EXPECT_GT(size, 0u);

  ASSERT_TRUE(doc.Initialize(kSnapshotWidth * 2, kSnapshotHeight + 50, layerType32));
  AddLayerOf(doc, layerType32);
  ASSERT_TRUE(packed.Deflate(doc));

  EXPECT_EQ(doc.Width(), kSnapshotWidth);
  EXPECT_EQ(doc.Height(), kSnapshotHeight);
  ASSERT_EQ(doc.LayerNum(), 3);
  EXPECT_EQ(doc.ActiveIndex(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SamePixels(*doc.LayerAt(i), *original.LayerAt(i))) << i;
  select = doc.ActiveSelect();
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(SameTiles(select->Mask(), original.ActiveSelect()->Mask()));
  EXPECT_TRUE(select->Mip().IsSized());
  for (int k = 1; k <= CMangaSelect::kMipLevels; ++k) {
    ASSERT_NE(select->Mip().Level(k), nullptr) << k;
    EXPECT_EQ(select->Mip().Level(k)->Width(), select->Mip().LevelWidth(k)) << k;
  }
  EXPECT_NE(select->Mip().Level(1)->TileGet(1, 0), nullptr);  // rebuilt from the mask
  EXPECT_FALSE(select->Ants().edges.empty());
  EXPECT_EQ(select->ShapeState(), CMangaSelect::kShapeOther);
  EXPECT_EQ(packed.Size(), size);
}

TEST(PackedEngine, DocumentWithoutLayers) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(kSnapshotWidth, kSnapshotHeight));
  CMangaEnginePacked packed;
  ASSERT_TRUE(packed.Inflate(doc));
  EXPECT_EQ(packed.LayerCount(), 0);
  EXPECT_EQ(packed.ActiveIndex(), -1);
  ASSERT_TRUE(doc.Initialize(50, 50, layerType8));
  ASSERT_TRUE(packed.Deflate(doc));
  EXPECT_EQ(doc.LayerNum(), 0);
  EXPECT_EQ(doc.Width(), kSnapshotWidth);
}

// A run of layers comes back in place; the layers around it and the
// document's size stay; its memory is counted.
TEST(PackedEngine, RangeRestoresExactlyItsLayers) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(kSnapshotWidth, kSnapshotHeight, layerType32));
  for (int i = 0; i < 3; ++i) AddLayerOf(doc, layerType8);
  for (int i = 0; i < 4; ++i) PaintLayer(*doc.LayerAt(i), uint32_t(10 + i));
  CMangaEngine original(nullptr, nullptr);
  ASSERT_TRUE(original.Copy(doc));

  CMangaEnginePacked packed;
  ASSERT_TRUE(packed.InflateRange(doc, 1, 2));
  EXPECT_GT(packed.Size(), 2u * 16384u);  // two noise tiles at least
  for (int i = 1; i < 4; ++i) Scramble(doc.LayerAt(i)->Image8());
  Scramble(doc.LayerAt(0)->Image32());

  EXPECT_FALSE(packed.Deflate(doc));          // not a whole document
  EXPECT_FALSE(packed.DeflateRange(doc, 3));  // runs past the table
  ASSERT_TRUE(packed.DeflateRange(doc, 1));
  EXPECT_FALSE(SamePixels(*doc.LayerAt(0), *original.LayerAt(0)));
  EXPECT_TRUE(SamePixels(*doc.LayerAt(1), *original.LayerAt(1)));
  EXPECT_TRUE(SamePixels(*doc.LayerAt(2), *original.LayerAt(2)));
  EXPECT_FALSE(SamePixels(*doc.LayerAt(3), *original.LayerAt(3)));

  EXPECT_FALSE(packed.InflateRange(doc, 2, 4));
  EXPECT_EQ(packed.Size(), 0u);
}

}  // namespace
}  // namespace neet
