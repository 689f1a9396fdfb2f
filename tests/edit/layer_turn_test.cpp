// Quarter and half turns of a bitmap layer: pixel mapping, the layer image's
// extent, reduced levels, thumbnail and screen tone.
#include "engine/edit/layer_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"

namespace neet {
namespace {

struct Doc {
  explicit Doc(int w, int h, TLayerType type) { doc.Initialize(w, h, type); }
  CMangaLayer& Layer() { return *doc.ActiveLayer(); }
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
};

uint8_t Value(int x, int y) { return uint8_t(1 + (x * 7 + y * 13) % 250); }

TEST(LayerTurn, RightTurnOfAFullLayerLeavesATallBlockAtTheTopLeft) {
  Doc d(1000, 600, layerType32);
  CMangaLayer& layer = d.Layer();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1000; ++x) layer.Image32().PixelSet(x, y, TBpp32{Value(x, y), 0, 0, 255});
  layer.OnUpdate();
  ASSERT_TRUE(TurnLayer(layer, layerTurnRight, nullptr));
  EXPECT_EQ(layer.Image32().Width(), 1000);
  EXPECT_EQ(layer.Image32().Height(), 1000);
  EXPECT_EQ(layer.Width(), 1000);
  EXPECT_EQ(layer.Height(), 1000);
  EXPECT_EQ(layer.OffsetX(), 0);
  EXPECT_EQ(layer.OffsetY(), 0);
  const NRECT content = layer.Image32().AllocatedRectDetail();
  EXPECT_EQ(content.x, 0);
  EXPECT_EQ(content.y, 0);
  EXPECT_EQ(content.w, 600);
  EXPECT_EQ(content.h, 1000);
  // (x, y) went to (H − 1 − y, x).
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {999, 0}, {0, 599}, {517, 321}})
    EXPECT_EQ(layer.Image32().PixelGet(599 - y, x).b, Value(x, y)) << x << "," << y;
  EXPECT_EQ(layer.Mip32().Level(1)->Width(), 500);
  EXPECT_EQ(layer.Mip32().Level(1)->Height(), 500);
  EXPECT_EQ(layer.Mip32().Level(7)->Width(), 8);
  EXPECT_EQ(layer.Mip32().Level(7)->Height(), 8);
  // The levels hold the turned content: the first level's right part is empty.
  EXPECT_NE(layer.Mip32().Level(1)->PixelGet(100, 400).a, 0);
  EXPECT_EQ(layer.Mip32().Level(1)->PixelGet(400, 100).a, 0);
  // The thumbnail has the new square proportions.
  EXPECT_EQ(layer.Thumb().Width(), layer.Thumb().Height());
}

TEST(LayerTurn, HalfTurnKeepsTheSizes) {
  Doc d(300, 200, layerType1);
  CMangaLayer& layer = d.Layer();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (Value(x, y) & 1) layer.Image1().PixelSet(x, y, TBpp1(1));
  layer.OnUpdate();
  ASSERT_TRUE(TurnLayer(layer, layerTurn180, nullptr));
  EXPECT_EQ(layer.Image1().Width(), 300);
  EXPECT_EQ(layer.Image1().Height(), 200);
  EXPECT_EQ(layer.Mip1().Level(1)->Width(), 150);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {299, 0}, {13, 199}, {150, 77}})
    EXPECT_EQ(layer.Image1().PixelGet(299 - x, 199 - y).v & 1, Value(x, y) & 1) << x << "," << y;
}

// The tone and its levels after a turn equal a fresh rendering, for a layer
// moved into its canvas and for one that covers a square canvas (whose tone
// tiles and levels are rewritten in place).
TEST(LayerTurn, ToneFollowsTheTurn) {
  struct Case {
    int w, h;
    int kind;
  };
  for (const Case c : {Case{400, 256, layerTurnLeft}, Case{384, 384, layerTurnRight}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Doc d(c.w, c.h, layerType8);
    CMangaLayer& layer = d.Layer();
    for (int y = 20; y < 200; ++y)
      for (int x = 30; x < 380; ++x) layer.Image8().PixelSet(x, y, TBpp8(Value(x, y)));
    layer.SetHalftone(halftoneCircle, 60, true);
    layer.OnUpdate();
    ASSERT_TRUE(TurnLayer(layer, c.kind, nullptr));
    const int w = layer.Image1().Width(), h = layer.Image1().Height();
    ASSERT_EQ(w, layer.Image8().Width());
    ASSERT_EQ(h, layer.Image8().Height());
    auto pixels = [](const auto& image) {
      std::vector<uint8_t> v;
      for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) v.push_back(uint8_t(image.PixelGet(x, y).v));
      return v;
    };
    std::vector<std::vector<uint8_t>> tone{pixels(layer.Image1())};
    for (int k = 1; k <= 7; ++k) tone.push_back(pixels(*layer.Mip1().Level(k)));
    layer.SetHalftone();
    layer.UpdateHalftone();
    std::vector<std::vector<uint8_t>> fresh{pixels(layer.Image1())};
    for (int k = 1; k <= 7; ++k) fresh.push_back(pixels(*layer.Mip1().Level(k)));
    EXPECT_EQ(tone, fresh);
    EXPECT_NE(std::count(tone[0].begin(), tone[0].end(), 1), 0);
  }
}

// Whether the turned layer covers its canvas (drawn once by the refresh) or
// is moved into it, the thumbnail shows the turned content at the layer's
// proportions, as a fresh drawing does.
TEST(LayerTurn, ThumbnailShowsTheTurnedContent) {
  struct Case {
    int w, h;
    int kind;
  };
  for (const Case c : {Case{300, 300, layerTurnRight}, Case{300, 200, layerTurnLeft}, Case{300, 200, layerTurn180}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " kind " << c.kind);
    Doc d(c.w, c.h, layerType8);
    CMangaLayer& layer = d.Layer();
    for (int y = 0; y < c.h / 2; ++y)
      for (int x = 0; x < c.w / 3; ++x) layer.Image8().PixelSet(x, y, TBpp8(Value(x, y)));
    layer.OnUpdate();
    auto pixels = [](const CImage8& image) {
      std::vector<uint8_t> v;
      for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) v.push_back(image.PixelGet(x, y).v);
      return v;
    };
    const std::vector<uint8_t> before = pixels(layer.Thumb8());
    ASSERT_TRUE(TurnLayer(layer, c.kind, nullptr));
    const std::vector<uint8_t> turned = pixels(layer.Thumb8());
    EXPECT_NE(turned, before);
    CImage8 fresh(layer.Thumb8().Width(), layer.Thumb8().Height());
    fresh.Fill(TBpp8(0));
    layer.UpdateThumb(nullptr, &fresh);
    EXPECT_EQ(turned, pixels(fresh));
  }
}

TEST(LayerTurn, LayersWithoutPixelsAndUnknownKindsAreLeftAlone) {
  for (TLayerType type : {layerTypeVector, layerTypeFolder, layerTypeText}) {
    Doc d(64, 32, type);
    EXPECT_FALSE(TurnLayer(d.Layer(), layerTurnRight, nullptr)) << type;
  }
  Doc d(64, 32, layerType32);
  EXPECT_FALSE(TurnLayer(d.Layer(), 3, nullptr));
  EXPECT_FALSE(TurnLayer(d.Layer(), -1, nullptr));
  EXPECT_EQ(d.Layer().Image32().Width(), 64);
}

}  // namespace
}  // namespace neet
