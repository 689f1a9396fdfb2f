/*
 * Checks that refreshing only a changed rectangle of a layer leaves the same derived data as
 * rebuilding the layer whole. Pixels are painted straight into the image of the layer's kind, and
 * an update call covering them then brings the mipmap levels, thumbnails, 1-bit tone image and
 * edge buffers up to date. Most tests copy the result into a second layer, rebuild that one whole
 * and compare the two pixel by pixel. The remaining ones check the edge buffers, clearing and the
 * histogram against images with known contents. Random tests set a fixed seed first, so a failure
 * can be repeated.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "platform/os/random.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::RandomInt;
using testing_tiles::RandomPixel;
using testing_tiles::SamePixels;

// An image size that is not a multiple of the tile size: edge tiles and odd
// level sizes are where partial updates go wrong.
constexpr int kW = 700;
// In 128-pixel tiles the two sizes give 6 columns by 4 rows, the last column 60 pixels wide and
// the last row 116 high. Halving stays exact down to level 2 (175 × 125); from level 3 on sizes
// are no longer whole.
constexpr int kH = 500;

// Random pixels (a quarter of them zero, so that areas are also erased) in
// the rectangle, in the image of the layer's kind.
void Paint(CMangaLayer& layer, const NRECT& r) {
  // Rectangles from RandomRect may overhang the image, so this relies on PixelSet ignoring
  // coordinates outside it.
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const bool erase = RandomInt(0, 4) == 0;
      switch (layer.Type()) {
        case layerType1: layer.Image1().PixelSet(x, y, erase ? TBpp1(0) : RandomPixel(TBpp1{})); break;
        case layerType8: layer.Image8().PixelSet(x, y, erase ? TBpp8(0) : RandomPixel(TBpp8{})); break;
        default: layer.Image32().PixelSet(x, y, erase ? TBpp32{} : RandomPixel(TBpp32{})); break;
      }
    }
}

// The corner may lie up to 20 pixels left of or above the image, and the far side may pass the
// right or bottom border. A small rectangle near -20 misses the image entirely, so updates with
// nothing to refresh occur too.
NRECT RandomRect(int maxSide) {
  const int w = RandomInt(1, maxSide), h = RandomInt(1, maxSide);
  return NRECT(RandomInt(-20, kW - 10), RandomInt(-20, kH - 10), w, h);
}

// A layer of the kind with the pixels of `from` and everything derived
// rebuilt whole.
void Rebuild(const CMangaLayer& from, CMangaLayer& into) {
  // Gives the reference result: OnUpdate without a rectangle recomputes the derived data from the
  // copied pixels, whatever Copy brought along.
  into.Copy(from, nullptr);
  into.OnUpdate();
}

// Levels 1..7 of the two layers' mipmap of their kind are equal.
::testing::AssertionResult SameLevels(CMangaLayer& a, CMangaLayer& b) {
  // Starts at 1 because level 0 is the image itself, which the partial updates do not derive.
  for (int k = 1; k <= 7; ++k) {
    ::testing::AssertionResult same = ::testing::AssertionSuccess();
    switch (a.Type()) {
      case layerType1: same = SamePixels(*a.Mip1().Level(k), *b.Mip1().Level(k)); break;
      case layerType8: same = SamePixels(*a.Mip8().Level(k), *b.Mip8().Level(k)); break;
      default: same = SamePixels(*a.Mip32().Level(k), *b.Mip32().Level(k)); break;
    }
    // Stops at the first differing level; a coarser one is built from it and would most likely
    // differ as well.
    if (!same) return same << " at level " << k;
  }
  return ::testing::AssertionSuccess();
}

// One layer setup to test. The tone matters for the 8-bit kind, where it makes the layer keep a
// 1-bit image derived from the 8-bit one.
struct Kind {
  const char* name;
  TLayerType type;
  THalftoneType tone;
};
const Kind kKinds[] = {
    {"1-bit", layerType1, halftoneNone},
    {"8-bit", layerType8, halftoneNone},
    {"8-bit tone", layerType8, halftoneCircle},
    {"32-bit", layerType32, halftoneNone},
};

// ResizeThumb takes no size of its own, so it has to come after Initialize has set that of the
// layer.
CMangaLayer* MakeLayer(CMangaLayer& layer, const Kind& kind) {
  layer.SetType(kind.type);
  layer.Initialize(kW, kH);
  layer.SetHalftone(kind.tone, 60, true);
  layer.ResizeThumb();
  return &layer;
}

TEST(LayerUpdate, RectangleRefreshesEqualAWholeRebuild) {
  Srand(11);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    CMangaLayer layer;
    MakeLayer(layer, kind);
    Paint(layer, NRECT(0, 0, kW, kH));
    layer.OnUpdate();
    // The comparison comes only after all twelve rounds, so an error left by one partial refresh
    // stays in the levels unless a later rectangle happens to cover it.
    for (int i = 0; i < 12; ++i) {
      const NRECT r = RandomRect(200);
      Paint(layer, r);
      layer.OnUpdate(r.x, r.y, r.w, r.h);
    }
    CMangaLayer whole;
    Rebuild(layer, whole);
    EXPECT_TRUE(SameLevels(layer, whole));
    EXPECT_TRUE(SamePixels(layer.Thumb(), whole.Thumb()));
    EXPECT_TRUE(SamePixels(layer.Thumb8(), whole.Thumb8()));
    // SameLevels looks at the 8-bit mipmap for a toned layer, so the derived 1-bit image and its
    // levels need their own comparison.
    if (kind.tone != halftoneNone) {
      EXPECT_TRUE(SamePixels(layer.Image1(), whole.Image1()));
      for (int k = 1; k <= 7; ++k) EXPECT_TRUE(SamePixels(*layer.Mip1().Level(k), *whole.Mip1().Level(k))) << k;
    }
  }
}

TEST(LayerUpdate, WholeRefreshOverOldLevelsEqualsAFreshOne) {
  Srand(14);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    CMangaLayer layer;
    MakeLayer(layer, kind);
    Paint(layer, NRECT(0, 0, kW, kH));
    layer.OnUpdate();
    // Whole tiles emptied and others painted: the kept level tiles must
    // not show what was there.
    for (int c = 0; c < 6; c += 2) {
      // Tile (0, 1) is the lower left quarter of level 1 tile (0, 0). The other quarters still
      // hold paint, so that level tile stays in use and just this quarter has to become zero.
      layer.Image1().TileFree(c, 1);
      layer.Image8().TileFree(c, 1);
      layer.Image32().TileFree(c, 1);
    }
    // Covers columns 300 to 499 of the top tile row, clear of the tiles freed in row 1.
    Paint(layer, NRECT(300, 0, 200, 100));
    layer.OnUpdate();
    CMangaLayer fresh;
    Rebuild(layer, fresh);
    EXPECT_TRUE(SameLevels(layer, fresh));
  }
}

TEST(LayerUpdate, StrokeRefreshesEqualAWholeRebuild) {
  Srand(12);
  for (const Kind& kind : kKinds) {
    if (kind.tone != halftoneNone) continue;
    SCOPED_TRACE(kind.name);
    CMangaLayer layer;
    MakeLayer(layer, kind);
    layer.SetEffectType(layerEffectWcEdge);
    Paint(layer, NRECT(0, 0, kW, kH));
    layer.OnUpdate();
    // A stroke: many small unaligned rectangles, then its bounding box.
    NRECT stroke;
    for (int i = 0; i < 40; ++i) {
      const NRECT r = RandomRect(30);
      Paint(layer, r);
      // Each small refresh must leave the levels, and for 32-bit layers the edge, exact by itself:
      // they are compared below before OnUpdateBrushClose runs.
      layer.OnUpdateBrush(r.x, r.y, r.w, r.h);
      stroke.Add(r);
    }
    CMangaLayer whole;
    Rebuild(layer, whole);
    EXPECT_TRUE(SameLevels(layer, whole));
    // Only 32-bit layers show an edge, so the other kinds have nothing to compare here.
    if (kind.type == layerType32) {
      EXPECT_TRUE(SamePixels(layer.WcEdgeImage(), whole.WcEdgeImage()));
      for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(SamePixels(*layer.WcEdgeMip().Level(k), *whole.WcEdgeMip().Level(k))) << k;
    }
    // The thumbnails are compared only after the stroke is closed with its bounding box. The
    // reference made before this call stays valid because closing changes no layer pixels.
    layer.OnUpdateBrushClose(stroke.x, stroke.y, stroke.w, stroke.h);
    EXPECT_TRUE(SamePixels(layer.Thumb(), whole.Thumb()));
    EXPECT_TRUE(SamePixels(layer.Thumb8(), whole.Thumb8()));
  }
}

TEST(LayerUpdate, EdgeOfARectangleEqualsTheWholeEdgeInsideIt) {
  Srand(13);
  struct Case {
    int effect, width, alpha;
  };
  const Case cases[] = {{1, 1, 255}, {1, 3, 255}, {2, 10, 128}, {2, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effect << " " << c.width << " " << c.alpha);
    // This layer gets no whole update, so a rectangle's edge pixels have to come out right from
    // the UpdateWcEdge call for it. Paint just outside the rectangle also shapes the edge inside
    // it and must be taken into account.
    CMangaLayer layer;
    layer.Initialize(kW, kH);
    layer.SetEffectType(c.effect);
    layer.SetEffectWcPixel(c.width);
    layer.SetEffectWcAlpha(c.alpha);
    Paint(layer, NRECT(50, 40, 400, 300));
    CMangaLayer whole;
    Rebuild(layer, whole);
    for (int i = 0; i < 4; ++i) {
      const NRECT r = RandomRect(250);
      layer.UpdateWcEdge(&r);
      // Clipped to the image before reading. A rectangle at x = -20 that is 5 wide ends at -15, so
      // the loop compares nothing.
      for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); ++x) {
          ASSERT_EQ(layer.WcEdgeMask().PixelGet(x, y).v, whole.WcEdgeMask().PixelGet(x, y).v) << x << "," << y;
          ASSERT_EQ(layer.WcEdgeImage().PixelGet(x, y), whole.WcEdgeImage().PixelGet(x, y)) << x << "," << y;
        }
    }
  }
}

TEST(LayerUpdate, EdgeBuffersFollowTheEffect) {
  CMangaLayer layer;
  layer.Initialize(300, 300);
  layer.SetEffectType(layerEffectWcEdge);
  for (int y = 90; y < 110; ++y)
    for (int x = 90; x < 110; ++x) layer.Image32().PixelSet(x, y, Bpp32(0xff0000ff));
  layer.OnUpdate();
  EXPECT_NE(CountTiles(layer.WcEdgeMask()), 0);
  EXPECT_EQ(layer.Img32View(0), &layer.WcEdgeImage());
  // No effect: the buffers are emptied and the view draws the colour image.
  layer.SetEffectType(layerEffectNone);
  // A null rectangle means the whole layer. The buffers are checked after this call, not straight
  // after the effect is changed.
  layer.UpdateWcEdge(nullptr);
  EXPECT_EQ(CountTiles(layer.WcEdgeMask()), 0);
  EXPECT_EQ(CountTiles(layer.WcEdgeImage()), 0);
  EXPECT_EQ(layer.Img32View(0), &layer.Image32());
  EXPECT_EQ(layer.Img32View(3), layer.Mip32().Level(3));
  // Views exist for levels 0 to 7; an index outside them gives null.
  EXPECT_EQ(layer.Img32View(8), nullptr);
  EXPECT_EQ(layer.Img32View(-1), nullptr);
  // Other kinds show no edge whatever their effect setting.
  layer.SetType(layerType8);
  layer.SetEffectType(layerEffectWcEdge2);
  layer.UpdateWcEdge(nullptr);
  EXPECT_EQ(CountTiles(layer.WcEdgeImage()), 0);
}

TEST(LayerUpdate, ClearEmptiesLevelsThumbnailsAndTone) {
  CMangaLayer layer;
  layer.SetType(layerType8);
  layer.Initialize(300, 300);
  layer.SetHalftone(halftoneXLine, 60, true);
  layer.ResizeThumb();
  layer.Image8().PixelSet(10, 10, TBpp8(200));
  layer.OnUpdate();
  // Without a tone tile here, the check for none after clearing would prove nothing.
  ASSERT_NE(CountTiles(layer.Image1()), 0);
  layer.Image8().Clear();
  // Clear empties just the 8-bit image; this call makes the derived data follow.
  layer.OnUpdateClear();
  EXPECT_EQ(CountTiles(*layer.Mip8().Level(1)), 0);
  EXPECT_EQ(CountTiles(layer.Image1()), 0);
  EXPECT_EQ(layer.Thumb8().PixelGet(0, 0).v, 0);
}

TEST(LayerUpdate, HistogramComesFromALevelOfAtMost1536) {
  struct Case {
    int w, h;
    uint32_t counted;  // red 255 counts of a 4 × 4 opaque red block
  };
  // 4000 × 3000 reads level 2 (1000 × 750): the block is one pixel there.
  const Case cases[] = {{4000, 3000, 1}, {1500, 1500, 16}, {3072, 3072, 4}};
  // The first level whose sides are at most 1536 is read: 3072 halves once to 1536, turning the 4
  // × 4 block into 2 × 2 = 4 pixels, while 1500 is read at full size and counts 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    CMangaLayer layer;
    layer.Initialize(c.w, c.h);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) layer.Image32().PixelSet(x, y, Bpp32(0xffff0000));
    layer.OnUpdate();
    // Marks the layer first, so that the check below shows UpdateHistogram taking the mark away.
    layer.Edit();
    layer.UpdateHistogram();
    EXPECT_FALSE(layer.IsEdited());
    EXPECT_EQ(layer.HistogramR()[255], c.counted);
    EXPECT_EQ(layer.Histogram()[255], c.counted);
    // Histogram adds up the three colour channels: green and blue of the red block both count at
    // 0. The transparent pixels are left out, or this entry would be far larger.
    EXPECT_EQ(layer.Histogram()[0], 2 * c.counted);
  }
  CMangaLayer grey;
  grey.SetType(layerType8);
  grey.Initialize(200, 100);
  grey.Image8().PixelSet(3, 3, TBpp8(9));
  grey.UpdateHistogram();
  EXPECT_EQ(grey.Histogram()[9], 1u);
  // In an 8-bit layer the zero pixels do count: 20000 pixels less the one set to 9. The red
  // histogram stays empty.
  EXPECT_EQ(grey.Histogram()[0], 200u * 100u - 1);
  EXPECT_EQ(grey.HistogramR()[0], 0u);
}

}  // namespace
}  // namespace neet
