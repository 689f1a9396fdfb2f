// Canvas compositing: the view's composite agrees with the document's own
// flattening, the threaded composite with the single one, and a part of the
// picture with the same part of the whole.
#include <algorithm>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "tests/view/view_document_support.h"

namespace neet {
namespace {

using testing_view::BuildViewStack;
using testing_view::Crop;
using testing_view::FirstDifference;

constexpr int kW = 300;
constexpr int kH = 280;

TEST(ViewDraw, WholeCanvasAtFullSizeEqualsTheFlattening) {
  CMangaEngine doc(nullptr, nullptr);
  BuildViewStack(doc, kW, kH);
  doc.SetCheckerBG(false);
  doc.SetBGColor(Bpp32(0xffffffffu));
  CMangaView view;
  view.Initialize(&doc);

  CImage32 composite(kW, kH);
  view.draw->DrawCanvas(&composite, true, NRECT(0, 0, kW, kH), 0, 1.0, false, -1, 0);
  view.draw->DrawOverlay(&composite, NRECT(0, 0, kW, kH), 0, 1.0);

  CRasterizeOption option;
  option.background = Bpp32(0xffffffffu);
  CImage32 flat(kW, kH);
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  EXPECT_EQ(FirstDifference(composite, flat), -1);

  // The hidden folder's opaque child shows nowhere, the group does.
  EXPECT_NE(composite.PixelGet(150, 150).Value(), 0xffffffffu);
}

TEST(ViewDraw, MasksInsideFadedPassThroughFoldersEraseAsTheFlatteningDoes) {
  // White ground; a pass-through folder at 128 holding opaque red and a
  // mask of full ink at opacity 128: the folded opacity (64) of the mask
  // erases a quarter of the red group, on the canvas as in the flattening.
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64));
  CMangaLayer* red = testing_view::Append(doc, layerType32, 1, 10);
  testing_flatten::Paint(red, 64, 64, 0xffff0000u);
  CMangaLayer* mask = testing_view::Append(doc, layerType8, 2, 10);
  mask->SetMasking(true);
  mask->SetAlpha(128);
  testing_flatten::Paint(mask, 64, 64, 255);
  CMangaLayer* folder = testing_view::Append(doc, layerTypeFolder, 10);
  folder->SetMode(layerModeThrough);
  folder->SetAlpha(128);
  doc.SetCheckerBG(false);
  doc.SetBGColor(Bpp32(0xffffffffu));
  CMangaView view;
  view.Initialize(&doc);
  CImage32 composite(64, 64);
  view.draw->DrawCanvas(&composite, true, NRECT(0, 0, 64, 64), 0, 1.0, false, -1, 0);
  CRasterizeOption option;
  option.background = Bpp32(0xffffffffu);
  CImage32 flat(64, 64);
  ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
  EXPECT_EQ(FirstDifference(composite, flat), -1);
  const TBpp32 p = composite.PixelGet(30, 30);
  EXPECT_EQ(p.r, 255);
  EXPECT_NEAR(p.g, 191, 1);
  EXPECT_NEAR(p.b, 191, 1);
}

// A document for one random stack and the numbers that choose it.
// Finish refreshes every layer and shows the stack over plain white.
struct RandomStack {
  RandomStack(uint32_t seed, int w, int h) : random(seed) { EXPECT_TRUE(doc.Initialize(w, h)); }
  int Pick(int n) { return int(random() % uint32_t(n)); }
  void Finish() {
    for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
    doc.SetCheckerBG(false);
    doc.SetBGColor(Bpp32(0xffffffffu));
  }
  std::mt19937 random;
  CMangaEngine doc{nullptr, nullptr};
};

// Random stacks of clipping groups and masks inside faded (and nested)
// pass-through folders: the canvas at full size equals the flattening in
// one band and in twelve, and at reduced levels the bands agree with the
// single composite and with the document preview of that scale.
TEST(ViewDraw, RandomFadedPassThroughStacksMatchTheFlattening) {
  constexpr int W = 200, H = 150;
  const TLayerMode modes[] = {layerModeNormal, layerModeMul, layerModeScreen, layerModeDiff, layerModeAdd};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    RandomStack stack(seed, W, H);
    CMangaEngine& doc = stack.doc;
    auto pick = [&stack](int n) { return stack.Pick(n); };
    int id = 1;
    CMangaLayer* ground = testing_view::Append(doc, layerType32, id++);
    testing_view::PaintPattern(ground, 0, 0, W, H, seed);
    // Up to two nested pass-through folders, each with a group of a base,
    // clipped layers and masks.
    int parent = -1;
    for (int depth = 0; depth < 1 + pick(2); ++depth) {
      const int folderId = 100 + depth;
      std::vector<CMangaLayer*> members;
      CMangaLayer* base = testing_view::Append(doc, layerType32, id++, folderId);
      testing_view::PaintPattern(base, pick(60), pick(40), W - pick(60), H - pick(40), seed * 7 + uint32_t(depth),
                                 pick(2) ? 0xff000000u : 0u);
      base->SetAlpha(uint8_t(128 + pick(128)));
      for (int k = 0, n = 1 + pick(3); k < n; ++k) {
        const bool isMask = pick(2) == 0;
        CMangaLayer* layer = testing_view::Append(doc, isMask ? layerType8 : layerType32, id++, folderId);
        if (isMask) {
          layer->SetMasking(true);
          layer->SetMaskingType(pick(2));
          for (int y = pick(H / 2); y < H; y += 1 + pick(3))
            for (int x = 0; x < W; ++x) layer->Image8().PixelSet(x, y, TBpp8(uint8_t(x * 5 + y)));
        } else {
          layer->SetClipping(true);
          layer->SetMode(modes[pick(5)]);
          testing_view::PaintPattern(layer, pick(W / 2), 0, W, H, seed * 13 + uint32_t(k));
        }
        layer->SetAlpha(uint8_t(60 + pick(196)));
      }
      CMangaLayer* folder = testing_view::Append(doc, layerTypeFolder, folderId, parent);
      folder->SetMode(layerModeThrough);
      folder->SetAlpha(uint8_t(40 + pick(200)));
      parent = folderId;
    }
    stack.Finish();
    CMangaView view;
    view.Initialize(&doc);

    CRasterizeOption option;
    option.background = Bpp32(0xffffffffu);
    CImage32 flat(W, H);
    ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
    for (int level = 0; level <= 2; ++level) {
      SCOPED_TRACE(level);
      const double g = 1.0 / (1 << level);
      const int w = int(W * g), h = int(H * g);
      CImage32 single(w, h), threaded(w, h);
      view.draw->DrawCanvas(&single, true, NRECT(0, 0, W, H), level, g, false, -1, 0);
      view.draw->DrawCanvasMT(&threaded, NRECT(0, 0, W, H), level, g, false);
      EXPECT_EQ(FirstDifference(single, threaded), -1);
      if (level == 0) {
        EXPECT_EQ(FirstDifference(single, flat), -1);
      } else {
        CImage32 preview(w, h);
        DrawPreview(doc, &preview, g, Bpp32(0xffffffffu));
        EXPECT_EQ(FirstDifference(single, preview), -1);
      }
    }
  }
}

// Random stacks of nested folders that are not pass-through (every blend
// mode, faded, some hidden), holding small layers painted at offsets,
// 8-bit layers, clipping groups with masks of both kinds and folders that
// are masks themselves: the flattening, which composes each folder only over
// what its members drew, equals the view's composite of the whole area, on a
// canvas of several slices.
TEST(ViewDraw, RandomNestedFoldersMatchTheFlattening) {
  constexpr int W = 170, H = 600;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    RandomStack stack(seed, W, H);
    CMangaEngine& doc = stack.doc;
    auto pick = [&stack](int n) { return stack.Pick(n); };
    int id = 1;
    testing_view::PaintPattern(testing_view::Append(doc, layerType32, id++), 0, 0, W, H / 3, seed);
    // Folders open from the outside in; each gets a few members before the
    // next one opens inside it, and all close at the end, innermost first.
    std::vector<std::pair<int, int>> open;  // (folder id, parent)
    int parent = -1;
    for (int depth = 0, n = 1 + pick(6); depth < n; ++depth) {
      const int folderId = 1000 + depth;
      for (int k = 0, m = pick(4); k < m; ++k) {
        const int kind = pick(4);
        if (kind == 3) {
          CMangaLayer* grey = testing_view::Append(doc, layerType8, id++, folderId);
          for (int y = pick(H); y < H && y < 400; y += 2)
            for (int x = pick(W); x < W; ++x) grey->Image8().PixelSet(x, y, TBpp8(uint8_t(x * 3 + y)));
          grey->SetColor(Bpp32(0xff2060a0u));
          grey->SetMasking(pick(3) == 0);
          grey->SetMaskingType(pick(2));
          continue;
        }
        CMangaLayer* layer = testing_view::Append(doc, layerType32, id++, folderId);
        const int x0 = pick(W), y0 = pick(H);
        testing_view::PaintPattern(layer, x0, y0, std::min(W, x0 + 10 + pick(60)), std::min(H, y0 + 10 + pick(300)),
                                   seed * 31 + uint32_t(id), pick(2) ? 0xff000000u : 0u);
        layer->SetOffset(pick(41) - 20, pick(301) - 150);
        layer->SetMode(TLayerMode(1 + pick(11)));
        layer->SetAlpha(uint8_t(60 + pick(196)));
        layer->SetClipping(kind == 1);
      }
      open.emplace_back(folderId, parent);
      parent = folderId;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      CMangaLayer* folder = testing_view::Append(doc, layerTypeFolder, it->first, it->second);
      folder->SetMode(TLayerMode(1 + pick(11)));
      folder->SetAlpha(uint8_t(40 + pick(216)));
      folder->SetVisible(pick(6) != 0);
      folder->SetMasking(pick(8) == 0);
      folder->SetMaskingType(pick(2));
    }
    stack.Finish();
    CMangaView view;
    view.Initialize(&doc);
    CImage32 composite(W, H);
    view.draw->DrawCanvas(&composite, true, NRECT(0, 0, W, H), 0, 1.0, false, -1, 0);
    CRasterizeOption option;
    option.background = Bpp32(0xffffffffu);
    CImage32 flat(W, H);
    ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
    EXPECT_EQ(FirstDifference(composite, flat), -1);
  }
}

// A folder that is a mask erasing outside its ink, holding one small patch:
// its blend reaches past what its member draws, so the flattening composes
// it over the whole slice, as the view does, at the top level and nested.
TEST(ViewDraw, FolderMasksEraseOutsideTheirContentAsTheViewDoes) {
  constexpr int W = 150, H = 300;
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    RandomStack stack(1, W, H);
    CMangaEngine& doc = stack.doc;
    const int outer = nested ? 50 : -1;
    testing_view::PaintPattern(testing_view::Append(doc, layerType32, 1, outer), 0, 0, W, H, 3, 0xff000000u);
    testing_view::PaintPattern(testing_view::Append(doc, layerType32, 2, 40), 60, 200, 90, 230, 4, 0xff000000u);
    CMangaLayer* mask = testing_view::Append(doc, layerTypeFolder, 40, outer);
    mask->SetMasking(true);
    mask->SetMaskingType(1);
    if (nested) testing_view::Append(doc, layerTypeFolder, 50);
    stack.Finish();
    CMangaView view;
    view.Initialize(&doc);
    CImage32 composite(W, H);
    view.draw->DrawCanvas(&composite, true, NRECT(0, 0, W, H), 0, 1.0, false, -1, 0);
    CRasterizeOption option;
    option.background = Bpp32(0xffffffffu);
    CImage32 flat(W, H);
    ASSERT_TRUE(doc.Raster().Rasterize(&flat, &option, nullptr));
    EXPECT_EQ(FirstDifference(composite, flat), -1);
    // Outside the patch the ground is erased down to the white background.
    EXPECT_EQ(flat.PixelGet(10, 10).Value(), 0xffffffffu);
  }
}

// A document with every compositing source plus the checkerboard and a
// tinted selection.
class ViewDrawBands : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildViewStack(doc, kW, kH);
    doc.SetCheckerBG(true);
    system.selectDisplay = CMangaSystem::kSelectAnts | CMangaSystem::kSelectColor;
    CMangaSelect* select = doc.ActiveSelect();
    ASSERT_NE(select, nullptr);
    for (int y = 30; y < 200; ++y)
      for (int x = 60; x < 250; ++x) select->Mask().PixelSet(x, y, TBpp8(uint8_t(x + y)));
    select->OnUpdate();
    view.Initialize(&doc);
  }

  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
};

TEST_F(ViewDrawBands, ThreadedCompositeEqualsTheSingleOneByteForByte) {
  struct Case {
    NRECT S;
    int level;
    double g;
    int destH;  // the destination's height (may be cut short)
  };
  const Case cases[] = {
      {NRECT(0, 0, kW, kH), 0, 1.0, kH},
      {NRECT(17, 9, 200, 5), 0, 1.0, 5},  // bands of one row, bands 5 to 11 outside
      {NRECT(0, 0, kW, kH), 1, 0.5, kH / 2},
      {NRECT(64, 32, 200, 200), 2, 0.25, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 1000 + c.destH);
    const int w = int(c.S.w * c.g);
    CImage32 single(w, c.destH);
    CImage32 threaded(w, c.destH);
    view.draw->DrawCanvas(&single, true, c.S, c.level, c.g, false, -1, 0);
    view.draw->DrawCanvasMT(&threaded, c.S, c.level, c.g, false);
    EXPECT_EQ(FirstDifference(single, threaded), -1);
  }
}

TEST_F(ViewDrawBands, APartOfThePictureEqualsThatPartOfTheWhole) {
  // Checkerboard, tint, layers and clip buffers are all anchored to the
  // image, not to the destination.
  struct Case {
    int level;
    double g;
    NRECT part;  // image rectangle, aligned to the level
  };
  const Case cases[] = {{0, 1.0, NRECT(37, 51, 120, 90)}, {1, 0.5, NRECT(38, 52, 120, 90)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CImage32 whole(int(kW * c.g), int(kH * c.g));
    view.draw->DrawCanvas(&whole, true, NRECT(0, 0, kW, kH), c.level, c.g, false, -1, 0);
    CImage32 part(int(c.part.w * c.g), int(c.part.h * c.g));
    view.draw->DrawCanvas(&part, false, c.part, c.level, c.g, false, -1, 0);
    EXPECT_EQ(FirstDifference(part, Crop(whole, int(c.part.x * c.g), int(c.part.y * c.g), part.Width(),
                                         part.Height())),
              -1);
  }
}

TEST_F(ViewDrawBands, TintColoursTheUnselectedAreaAndQuickMaskTheSelectedOne) {
  CImage32 plain(kW, kH);
  system.selectDisplay = CMangaSystem::kSelectAnts;
  view.draw->DrawCanvas(&plain, true, NRECT(0, 0, kW, kH), 0, 1.0, false, -1, 0);

  system.selectDisplay = CMangaSystem::kSelectColor;
  CImage32 tinted(kW, kH);
  view.draw->DrawCanvas(&tinted, true, NRECT(0, 0, kW, kH), 0, 1.0, false, -1, 0);
  EXPECT_NE(tinted.PixelGet(5, 5), plain.PixelGet(5, 5));        // outside the selection
  EXPECT_EQ(tinted.PixelGet(155, 100), plain.PixelGet(155, 100));  // fully selected

  system.quickMask = true;
  CImage32 quick(kW, kH);
  view.draw->DrawCanvas(&quick, true, NRECT(0, 0, kW, kH), 0, 1.0, false, -1, 0);
  EXPECT_EQ(quick.PixelGet(5, 5), plain.PixelGet(5, 5));
  EXPECT_NE(quick.PixelGet(155, 100), plain.PixelGet(155, 100));
}

TEST(ViewDraw, CheckerCellsAreAnchoredAtTheImageOrigin) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(64, 64));
  doc.SetCheckerBG(true);
  CMangaView view;
  view.Initialize(&doc);
  CImage32 out(32, 32);
  view.draw->DrawCanvas(&out, true, NRECT(8, 0, 32, 32), 0, 1.0, false, -1, 0);
  // Image columns 8 … 15 and 16 … 23 lie in neighbouring cells.
  EXPECT_NE(out.PixelGet(7, 0), out.PixelGet(8, 0));
  EXPECT_EQ(out.PixelGet(0, 0), out.PixelGet(7, 0));
  const uint32_t first = out.PixelGet(0, 0).Value();
  EXPECT_TRUE(first == 0xfff8f8f8u || first == 0xffe8e8e8u);
}

TEST(ViewDraw, AnimationShowsTheCurrentFrameOverBothOnionSkins) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(32, 32));
  doc.SetCheckerBG(false);
  doc.SetBGColor(Bpp32(0xffffffffu));
  for (int frame = 0; frame < 3; ++frame) {
    CMangaLayer* layer = testing_view::Append(doc, layerType32, frame + 1);
    for (int x = 0; x < 32; ++x) layer->Image32().PixelSet(x, 8 * frame, Bpp32(0xff000000u));
    layer->OnUpdate();
  }
  CMangaEngineAnimation& animation = doc.Animation();
  animation.SetOn(true);
  animation.SetActiveFromLayer(1);
  animation.UpdateOnion(1);
  CMangaView view;
  view.Initialize(&doc);
  CImage32 out(32, 32);
  view.draw->DrawCanvas(&out, true, NRECT(0, 0, 32, 32), 0, 1.0, false, -1, 0);
  EXPECT_EQ(out.PixelGet(5, 8).Value(), 0xff000000u);  // the current frame
  const TBpp32 previous = out.PixelGet(5, 0);           // frame 0, tinted red
  const TBpp32 next = out.PixelGet(5, 16);              // frame 2, tinted green
  EXPECT_GT(previous.g, 150);
  EXPECT_LT(previous.g, 255);
  EXPECT_EQ(previous.r, 255);
  EXPECT_EQ(next.g, 255);
  EXPECT_LT(next.r, 255);
  EXPECT_EQ(out.PixelGet(5, 4).Value(), 0xffffffffu);
}

TEST(ViewDraw, AReadyMergedImageStandsInForTheLayers) {
  CMangaEngine doc(nullptr, nullptr);
  BuildViewStack(doc, 256, 256);
  doc.SetCheckerBG(true);
  CMangaView view;
  view.Initialize(&doc);
  CImage32 walked(256, 256);
  view.draw->DrawCanvas(&walked, true, NRECT(0, 0, 256, 256), 0, 1.0, false, -1, 0);
  CMangaEngineMerged& merged = doc.Merged();
  merged.SetEnabled(true);
  merged.UpdateMerged();
  int percent = 0;
  while (!merged.BuildMerged(&percent)) {
  }
  ASSERT_TRUE(merged.MergedReady());
  // A change the merged image has not taken in yet does not show.
  doc.LayerAt(1)->Image32().PixelSet(3, 3, Bpp32(0xff123456u));
  doc.LayerAt(1)->OnUpdate();
  CImage32 cached(256, 256);
  view.draw->DrawCanvas(&cached, true, NRECT(0, 0, 256, 256), 0, 1.0, false, -1, 0);
  // Inside a tile (the merged image outlines its tiles for the developer).
  EXPECT_EQ(FirstDifference(Crop(walked, 1, 1, 126, 126), Crop(cached, 1, 1, 126, 126)), -1);
}

TEST(ViewDraw, MovedGreyCoverageIsPastedOverNotOred) {
  struct Case {
    uint8_t beneath, lifted, expected;
  };
  const Case cases[] = {
      {0x20, 0x40, 0x40 + 0x20 * (255 - 0x40) / 255},  // 87, not 0x60
      {0x7f, 0x80, 0x80 + 0x7f * (255 - 0x80) / 255},  // 191, not 0xff
      {0x90, 0x00, 0x90},                              // nothing lifted there
      {0x00, 0xff, 0xff},
      {0xff, 0xff, 0xff},                              // 1-bit: OR of full values
  };
  CImage8 under(int(std::size(cases)), 1);
  CImage8 over(int(std::size(cases)), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    under.PixelSetNC(int(i), 0, TBpp8(cases[i].beneath));
    over.PixelSetNC(int(i), 0, TBpp8(cases[i].lifted));
  }
  MergeCoverageOver(&under, over);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(int(under.PixelGet(int(i), 0).v), int(cases[i].expected)) << i;
}

TEST(ViewDraw, SkipVectorLeavesOutVectorLayersOnly) {
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(32, 32));
  doc.SetCheckerBG(true);
  CMangaLayer* text = testing_view::Append(doc, layerTypeText, 1);
  text->Image32().PixelSet(3, 3, Bpp32(0xff102030u));
  text->OnUpdate();
  CMangaLayer* vector = testing_view::Append(doc, layerTypeVector, 2);
  vector->ViewImage().Resize(8, 8);
  vector->ViewImage().Fill(Bpp32(0xff00ff00u));
  CMangaView view;
  view.Initialize(&doc);
  view.vecOrgX = 10;
  view.vecOrgY = 12;
  struct Case {
    bool skipVector;
    uint32_t atVector;
  };
  for (const Case c : {Case{false, 0xff00ff00u}, Case{true, 0u}}) {
    CImage32 out(32, 32);
    out.Fill(TBpp32{});
    view.draw->DrawLayers(&out, true, NRECT(0, 0, 32, 32), 0, 1.0, c.skipVector, -1, 0);
    EXPECT_EQ(out.PixelGet(3, 3).Value(), 0xff102030u);
    EXPECT_EQ(out.PixelGet(10, 12).Value(), c.atVector);
    EXPECT_EQ(out.PixelGet(9, 12).Value(), 0u);
  }
}

}  // namespace
}  // namespace neet
