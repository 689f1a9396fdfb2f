// What an empty layer costs: no line caches, tile grids or pixels before
// anything is drawn, at any canvas size.
#include <cstddef>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

TEST(LayerMemory, EmptyLayersOfAWideCanvasCostAtMost32KiBEach) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(32760, 256));
  constexpr int kLayers = 200;
  const size_t before = testing_support::HeapBytesInUse();
  for (int i = 0; i < kLayers; ++i) {
    int index = -1;
    TLayerType kinds[] = {layerType32, layerType8, layerType1};
    CMangaLayer* layer = nullptr;
    switch (kinds[i % 3]) {
      case layerType32: layer = doc.AddLayer32(&index, false); break;
      case layerType8: layer = doc.AddLayer8(&index, false); break;
      default: layer = doc.AddLayer1(&index, false); break;
    }
    ASSERT_NE(layer, nullptr) << i;
  }
  const size_t after = testing_support::HeapBytesInUse();
  const size_t perLayer = after > before ? (after - before) / kLayers : 0;
  EXPECT_LE(perLayer, size_t(32) << 10) << perLayer << " bytes per layer";

  // Drawing on one layer and emptying it again gives its storage back.
  CMangaLayer* layer = doc.ActiveLayer();
  ASSERT_NE(layer, nullptr);
  const size_t drawnBefore = testing_support::HeapBytesInUse();
  layer->Image32().PixelSet(30000, 200, Bpp32(0xff102030u));
  layer->Image8().PixelSet(30000, 200, TBpp8(9));
  layer->Image1().PixelSet(30000, 200, TBpp1(1));
  // Three tiles (64 KiB, 16 KiB, 2 KiB) and their grids.
  EXPECT_GT(testing_support::HeapBytesInUse(), drawnBefore + (80 << 10));
  layer->Image32().Clear();
  layer->Image8().Clear();
  layer->Image1().Clear();
  EXPECT_EQ(layer->Image32().StorageBytes() + layer->Image8().StorageBytes() + layer->Image1().StorageBytes(), 0u);
  EXPECT_LE(testing_support::HeapBytesInUse(), drawnBefore + 1024);
}

}  // namespace
}  // namespace neet
