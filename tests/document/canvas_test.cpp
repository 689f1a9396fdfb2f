/*
 * Checks that resizing, trimming, turning and resampling a document keep its layers, selection and
 * page guide in step with the canvas. Pixels are compared as maps from document position to value,
 * so that a layer's offset and frame size drop out of the comparison. The turning tests take such
 * maps first, work out where each pixel should go, then call Rotate and compare. The resampling
 * tests compare layers with one another or with a newly drawn copy, and one refuses memory to see
 * the failure reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"
#include "tests/document/flatten_support.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;

// Non-zero pixels of a layer's image of its kind, by document position.
using DocPixels = std::map<std::pair<int, int>, uint32_t>;

// The caller's value function turns a pixel type into a plain number. Zero pixels are left out, so
// two images with different frames give equal maps as long as they show the same picture at the
// same place.
template <class Tiles, class Value>
void Collect(const Tiles& image, int ox, int oy, DocPixels& out, Value value) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const uint32_t v = value(image.PixelGet(x, y));
      if (v != 0) out[{x + ox, y + oy}] = v;
    }
}

DocPixels LayerPixels(const CMangaLayer& layer) {
  DocPixels out;
  const int ox = layer.OffsetX(), oy = layer.OffsetY();
  // Folders and vector layers have no pixels to collect here and give an empty map.
  switch (layer.Type()) {
    case layerType32: Collect(layer.Image32(), ox, oy, out, [](TBpp32 p) { return p.Value(); }); break;
    case layerType8: Collect(layer.Image8(), ox, oy, out, [](TBpp8 p) { return uint32_t(p.v); }); break;
    case layerType1: Collect(layer.Image1(), ox, oy, out, [](TBpp1 p) { return uint32_t(p.v & 1); }); break;
    default: break;
  }
  return out;
}

DocPixels MaskPixels(const CMangaSelect& select) {
  DocPixels out;
  // The mask has no offset of its own: its pixel (0, 0) is the canvas's.
  Collect(select.Mask(), 0, 0, out, [](TBpp8 p) { return uint32_t(p.v); });
  return out;
}

// Where document pixel (x, y) of a W × H canvas goes under a code.
std::pair<int, int> Turned(int code, int x, int y, int W, int H) {
  // With y running downwards, code 0 is a quarter turn clockwise, 1 a quarter turn
  // counterclockwise, 2 a left-right mirror, 3 a top-bottom mirror and the rest a half turn. On a
  // 200 × 100 canvas code 0 takes (10, 5) to (94, 10).
  switch (code) {
    case 0: return {H - 1 - y, x};
    case 1: return {y, W - 1 - x};
    case 2: return {W - 1 - x, y};
    case 3: return {x, H - 1 - y};
    default: return {W - 1 - x, H - 1 - y};
  }
}

DocPixels TurnedPixels(const DocPixels& pixels, int code, int W, int H) {
  DocPixels out;
  for (const auto& [at, v] : pixels) out[Turned(code, at.first, at.second, W, H)] = v;
  return out;
}

// The sides differ so that a turn which forgets to exchange them shows up in the sizes and
// positions.
constexpr int kW = 200;
constexpr int kH = 100;

// A 200 × 100 canvas: a 50 × 20 colour layer at (10, 5), a grey layer
// reaching out of the canvas at (−128, −30), a bit layer, a vector layer
// and a folder, and a selection.
void BuildCanvas(CMangaEngine& doc) {
  Canvas(doc, kW, kH);
  CMangaLayer* colour = Append(doc, layerType32, 1);
  colour->Initialize(50, 20);
  colour->SetOffset(10, 5);
  CMangaLayer* grey = Append(doc, layerType8, 2);
  // The frame is 400 × 160, so from its offset it spans x -128 to 271 and y -30 to 129 and passes
  // all four canvas edges. Pixels outside the canvas have to be turned along with the others.
  grey->Initialize(kW + 200, kH + 60);
  grey->SetOffset(-128, -30);
  CMangaLayer* bits = Append(doc, layerType1, 3);
  Append(doc, layerTypeVector, 4)->SetStoredSize(kW, kH);
  Append(doc, layerTypeFolder, 5);
  uint32_t seed = 12345;
  // Unsigned arithmetic wraps at 32 bits, which keeps this generator well defined. The tests
  // compare a document with its own earlier state, so they do not depend on which pixels it picks.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int k = 0; k < 300; ++k) {
    // The painted values are never zero, since Collect would drop them: full alpha is forced on
    // the colour pixels, and the remainder plus one gives 1 to 255 for the grey layer and the
    // mask.
    colour->Image32().PixelSet(int(next() % 50), int(next() % 20), Bpp32(next() | 0xff000000u));
    grey->Image8().PixelSet(int(next() % uint32_t(kW + 200)), int(next() % uint32_t(kH + 60)),
                            TBpp8(uint8_t(next() % 255 + 1)));
    bits->Image1().PixelSet(int(next() % kW), int(next() % kH), TBpp1(1));
    doc.ActiveSelect()->Mask().PixelSet(int(next() % kW), int(next() % kH), TBpp8(uint8_t(next() % 255 + 1)));
  }
  doc.SetActive(0);
}

TEST(DocumentCanvas, OnResizeClampsTheCanvas) {
  CMangaEngine doc(nullptr, nullptr);
  doc.OnResize(0, 50000);
  EXPECT_EQ(doc.Width(), 1);
  EXPECT_EQ(doc.Height(), 32760);
}

TEST(DocumentCanvas, TrimOffsetAnchors) {
  // Anchors run row by row over a 3 × 3 grid. Cutting 100 to 51 leaves 49 spare, so the far edge
  // starts at 49, and the middle at 25 rather than 24.
  const std::pair<int, int> expected[9] = {{0, 0},   {25, 0},  {49, 0},  {0, 25}, {25, 25},
                                           {49, 25}, {0, 49}, {25, 49}, {49, 49}};
  for (int anchor = 0; anchor <= 9; ++anchor) {
    // The outputs start at a value no anchor yields here, which shows that an unknown anchor
    // leaves them untouched.
    int x = -7, y = -7;
    const bool known = CMangaEngine::TrimOffset(100, 100, 51, 51, anchor, &x, &y);
    if (anchor == 9) {
      EXPECT_FALSE(known);
      EXPECT_EQ(x, -7);
      EXPECT_EQ(y, -7);
    } else {
      EXPECT_TRUE(known);
      EXPECT_EQ(std::make_pair(x, y), expected[anchor]) << "anchor " << anchor;
    }
  }
}

TEST(DocumentCanvas, ResizeAtAnAnchorAndRefusesAnUnknownOne) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 100, 100);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  layer->Image32().PixelSet(30, 30, Bpp32(0xff00ff00u));
  EXPECT_FALSE(doc.Resize(51, 51, 9, nullptr));
  EXPECT_EQ(doc.Width(), 100);
  EXPECT_EQ(layer->Image32().PixelGet(30, 30).Value(), 0xff00ff00u);
  // Anchor 4 is the centre and cuts 25 pixels off the left and top, so the pixel at (30, 30) is
  // found at (5, 5).
  ASSERT_TRUE(doc.Resize(51, 51, 4, nullptr));
  EXPECT_EQ(doc.Width(), 51);
  EXPECT_EQ(doc.Height(), 51);
  EXPECT_EQ(layer->Image32().PixelGet(5, 5).Value(), 0xff00ff00u);
  EXPECT_FALSE(doc.Busy());
}

TEST(DocumentCanvas, TrimClampsTheRectangleLikeTheCanvas) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 10, 10);
  CMangaLayer* layer = Append(doc, layerType8, 1);
  // The width is beyond the largest canvas and the height is zero, so both get clamped. The layer
  // has to take the clamped size too, not the one asked for.
  const NRECT huge(0, 0, 40000, 0);
  ASSERT_TRUE(doc.Trim(&huge, nullptr));
  EXPECT_EQ(doc.Width(), 32760);
  EXPECT_EQ(doc.Height(), 1);
  EXPECT_EQ(layer->Width(), doc.Width());
  EXPECT_EQ(layer->Height(), doc.Height());
}

TEST(DocumentCanvas, QuarterTurnsKeepALayerAtItsPlace) {
  // The colour layer is 50 × 20 at (10, 5). Clockwise its new x is 100 - 5 - 20 = 75 and its new y
  // is the old x, 10. Counterclockwise its new x is the old y, 5, and its new y is 200 - 10 - 50 =
  // 140.
  for (const auto& [code, x, y] : {std::tuple{0, 75, 10}, std::tuple{1, 5, 140}}) {
    CMangaEngine doc(nullptr, nullptr);
    BuildCanvas(doc);
    ASSERT_TRUE(doc.Rotate(code, nullptr));
    EXPECT_EQ(doc.Width(), kH);
    EXPECT_EQ(doc.Height(), kW);
    const CMangaLayer* colour = doc.LayerAt(0);
    EXPECT_EQ(colour->OffsetX(), x) << "code " << code;
    EXPECT_EQ(colour->OffsetY(), y) << "code " << code;
    EXPECT_EQ(colour->Width(), 20);
    EXPECT_EQ(colour->Height(), 50);
    EXPECT_EQ(doc.LayerAt(3)->StoredWidth(), kH) << "vector layer sides exchanged";
    EXPECT_EQ(doc.ActiveSelect()->Mask().Width(), kH);
    EXPECT_FALSE(doc.Busy());
  }
}

TEST(DocumentCanvas, EveryCodeTurnsEachLayerAndSelectionInDocumentSpace) {
  for (int code = 0; code <= 4; ++code) {
    CMangaEngine doc(nullptr, nullptr);
    BuildCanvas(doc);
    std::vector<DocPixels> expected;
    // The expected maps are built before Rotate, which changes the layers in place. Only the first
    // three layers hold pixels.
    for (int i = 0; i < 3; ++i) expected.push_back(TurnedPixels(LayerPixels(*doc.LayerAt(i)), code, kW, kH));
    const DocPixels mask = TurnedPixels(MaskPixels(*doc.ActiveSelect()), code, kW, kH);
    ASSERT_TRUE(doc.Rotate(code, nullptr));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LayerPixels(*doc.LayerAt(i)), expected[size_t(i)]) << code << " " << i;
    EXPECT_EQ(MaskPixels(*doc.ActiveSelect()), mask) << "code " << code;
    // The selection's outline has to exist again after the turn, to go with the turned mask.
    EXPECT_FALSE(doc.ActiveSelect()->Ants().edges.empty());
  }
  CMangaEngine doc(nullptr, nullptr);
  EXPECT_FALSE(doc.Rotate(5, nullptr));
}

TEST(DocumentCanvas, MirroringTwiceRestoresEverything) {
  CMangaEngine doc(nullptr, nullptr);
  BuildCanvas(doc);
  std::vector<DocPixels> layers;
  std::vector<std::pair<int, int>> offsets;
  for (int i = 0; i < 3; ++i) {
    layers.push_back(LayerPixels(*doc.LayerAt(i)));
    offsets.emplace_back(doc.LayerAt(i)->OffsetX(), doc.LayerAt(i)->OffsetY());
  }
  const DocPixels mask = MaskPixels(*doc.ActiveSelect());
  ASSERT_TRUE(doc.Rotate(2, nullptr));
  ASSERT_TRUE(doc.Rotate(2, nullptr));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(LayerPixels(*doc.LayerAt(i)), layers[size_t(i)]) << i;
    // The pixel maps cannot tell whether a layer's frame moved, so the offsets are compared
    // separately. Mirrored once, the frame of the colour layer starts at 200 - 10 - 50 = 140, and
    // the second time it returns to 10.
    EXPECT_EQ(std::make_pair(doc.LayerAt(i)->OffsetX(), doc.LayerAt(i)->OffsetY()), offsets[size_t(i)]) << i;
  }
  EXPECT_EQ(MaskPixels(*doc.ActiveSelect()), mask);
}

TEST(DocumentCanvas, QuarterTurnsTurnASinglePageGuideOnly) {
  for (const bool spread : {false, true}) {
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, 40, 20);
    // This is a reference into the document, so the checks below read the guide as Rotate left it.
    // A single page exchanges 18 × 27 for 27 × 18, while a spread keeps its measures.
    CMangaComicGuide& guide = doc.ComicGuide();
    guide.present = true;
    guide.spread = spread;
    guide.innerWidth = 18;
    guide.innerHeight = 27;
    guide.outerWidth = 22;
    guide.outerHeight = 31;
    ASSERT_TRUE(doc.Rotate(1, nullptr));
    EXPECT_EQ(guide.innerWidth, spread ? 18 : 27);
    EXPECT_EQ(guide.innerHeight, spread ? 27 : 18);
    EXPECT_EQ(guide.outerWidth, spread ? 22 : 31);
  }
}

// Layers showing the same picture at the same place show it there after a
// resample too, whatever their image's frame: one on the canvas, one
// reaching out of it (a layer dragged partly off the page), one smaller
// and offset inside it. Shrinking and enlarging, by odd factors.
TEST(DocumentCanvas, ResampleKeepsAlignedLayersAligned) {
  struct Frame {
    int x, y, w, h;
  };
  const Frame frames[] = {{0, 0, kW, kH}, {-128, -30, kW + 200, kH + 60}, {10, 5, 150, 80}};
  // The values lie between 1 and 255, so no painted pixel counts as empty, and they vary in both
  // directions so that a shift by one pixel would be noticed.
  const auto value = [](int x, int y) { return uint8_t((x * 7 + y * 13) % 255 + 1); };
  for (const auto& [w, h] : {std::pair{133, 67}, std::pair{61, 29}, std::pair{450, 230}}) {
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kW, kH);
    for (const Frame& f : frames) {
      CMangaLayer* layer = Append(doc, layerType8, doc.LayerNum() + 1);
      layer->Initialize(f.w, f.h);
      layer->SetOffset(f.x, f.y);
      // The painted block, x 37 to 149 and y 21 to 70, lies inside all three frames, the smallest
      // of which spans x 10 to 159 and y 5 to 84. Subtracting the offset puts the same picture at
      // the same document position in each layer.
      for (int y = 21; y < 71; ++y)
        for (int x = 37; x < 150; ++x) layer->Image8().PixelSet(x - f.x, y - f.y, TBpp8(value(x, y)));
    }
    ASSERT_TRUE(doc.Resample(w, h, nullptr));
    const DocPixels first = LayerPixels(*doc.LayerAt(0));
    // Without this check, layers that all came out empty would compare equal and the test would
    // pass.
    ASSERT_FALSE(first.empty());
    for (int i = 1; i < 3; ++i) EXPECT_EQ(LayerPixels(*doc.LayerAt(i)), first) << w << " x " << h << ", layer " << i;
  }
}

// After Image Size a vector layer and its objects are shown in the new
// proportions: the layer takes the canvas's size, which frames its
// thumbnail, and each object's thumbnail is drawn again for its new shape.
TEST(DocumentCanvas, ResampleRefreshesAVectorLayerAndItsObjectsForTheNewShape) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kW, kH);
  CMangaLayer* layer = Append(doc, layerTypeVector, 1);
  layer->SetStoredSize(kW, kH);
  CMangaVector* box = doc.AddVector(layer, -1);
  box->SetRect(20, 10, 100, 50);
  // The thumbnail is drawn for the old shape first, so that one left unchanged by the resample
  // would differ from the fresh copy below.
  box->ResizeThumb();
  box->UpdateThumb();
  // Halving the width and doubling the height changes the proportions, not just the scale.
  ASSERT_TRUE(doc.Resample(kW / 2, kH * 2, nullptr));
  EXPECT_EQ(layer->Width(), kW / 2);
  EXPECT_EQ(layer->Height(), kH * 2);
  CMangaVector fresh;
  // The copy takes the object as the resample left it and draws its own thumbnail, which serves as
  // the expected picture.
  ASSERT_TRUE(fresh.Copy(box, &doc));
  fresh.ResizeThumb();
  fresh.UpdateThumb();
  // The sizes have to agree before the loop, which reads both thumbnails within the bounds of the
  // fresh one.
  ASSERT_EQ(box->thumb32.Width(), fresh.thumb32.Width());
  ASSERT_EQ(box->thumb32.Height(), fresh.thumb32.Height());
  for (int y = 0; y < fresh.thumb32.Height(); ++y)
    for (int x = 0; x < fresh.thumb32.Width(); ++x)
      ASSERT_EQ(box->thumb32.PixelGet(x, y).Value(), fresh.thumb32.PixelGet(x, y).Value()) << x << ", " << y;
}

// A selection the resample cannot scale (no memory for its mask) fails the
// resample, so that the caller puts the document back: a mask left at the
// old size would no longer match the canvas.
TEST(DocumentCanvas, ResampleThatCannotScaleTheSelectionSaysSo) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 60, 40);
  CMangaLayer* bits = Append(doc, layerType1, 1);
  bits->Image1().PixelSet(3, 4, TBpp1(1));
  // The selection needs painted pixels, so that scaling its mask has to allocate grey tiles.
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
  bool resampled = true;
  {
    // A monochrome tile passes, a grey one (the mask's) does not.
    testing_support::AllocationProbe refuseGreyTiles(size_t(8) << 10);
    // The refusal is confined to this call by the surrounding braces, so the checks afterwards can
    // allocate again.
    resampled = doc.Resample(30, 20, nullptr);
  }
  EXPECT_FALSE(resampled);
  // The failing path also has to clear the busy state, or the document would stay marked as
  // working.
  EXPECT_FALSE(doc.Busy());
}

}  // namespace
}  // namespace neet
