#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/document/document_test_support.h"
#include "tests/document/flatten_support.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;
using testing_flatten::Paint;

constexpr int kSide = 16;

struct Flags {
  bool clip = false;
  bool mask = false;
};

struct PairCase {
  const char* name;
  TLayerType upper;
  TLayerType lower;
  bool sameMode;
  Flags upperFlags;
  Flags lowerFlags;
  bool expected;
};

TEST(DocumentCombine, CanCombineLayerOverKindsModesAndClipping) {
  const std::vector<PairCase> cases = {
      {"32 onto 32", layerType32, layerType32, false, {}, {}, true},
      {"32 onto 8", layerType32, layerType8, true, {}, {}, false},
      {"32 onto 1", layerType32, layerType1, true, {}, {}, false},
      {"8 onto 8 same mode", layerType8, layerType8, true, {}, {}, true},
      {"8 onto 8 other mode", layerType8, layerType8, false, {}, {}, false},
      {"8 onto 32 other mode", layerType8, layerType32, false, {}, {}, true},
      {"1 onto 1", layerType1, layerType1, true, {}, {}, true},
      {"1 onto 8 other mode", layerType1, layerType8, false, {}, {}, false},
      {"1 onto 32", layerType1, layerType32, false, {}, {}, true},
      {"8 onto 1", layerType8, layerType1, true, {}, {}, false},
      {"vector onto 32", layerTypeVector, layerType32, true, {}, {}, false},
      {"32 onto vector", layerType32, layerTypeVector, true, {}, {}, false},
      {"text onto 32", layerTypeText, layerType32, true, {}, {}, false},
      {"32 onto folder", layerType32, layerTypeFolder, true, {}, {}, false},
      {"clipped 32 onto plain base", layerType32, layerType32, true, {true, false}, {}, true},
      {"clipped 32 onto clipped", layerType32, layerType32, true, {true, false}, {true, false}, false},
      {"mask 32 onto mask", layerType32, layerType32, true, {false, true}, {false, true}, false},
      {"plain 32 onto clipped", layerType32, layerType32, true, {}, {true, false}, true},
      {"clipped 8 onto 8", layerType8, layerType8, true, {true, false}, {}, false},
      {"clipped 8 onto 32", layerType8, layerType32, true, {true, false}, {true, false}, true},
      {"mask 1 onto 1", layerType1, layerType1, true, {false, true}, {}, false},
  };
  for (const PairCase& c : cases) {
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    CMangaLayer* lower = Append(doc, c.lower, 1);
    CMangaLayer* upper = Append(doc, c.upper, 2);
    ASSERT_NE(upper, nullptr);
    lower->SetMode(layerModeNormal);
    upper->SetMode(c.sameMode ? layerModeNormal : layerModeMul);
    upper->SetClipping(c.upperFlags.clip);
    upper->SetMasking(c.upperFlags.mask);
    lower->SetClipping(c.lowerFlags.clip);
    lower->SetMasking(c.lowerFlags.mask);
    doc.SetActive(1);
    EXPECT_EQ(doc.CanCombineLayer(), c.expected) << c.name;
  }
}

TEST(DocumentCombine, CanCombineLayerNeedsOneFolderUnlockedAndALayerBelow) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  CMangaLayer* lower = Append(doc, layerType32, 1);
  CMangaLayer* upper = Append(doc, layerType32, 2);
  doc.SetActive(0);
  EXPECT_FALSE(doc.CanCombineLayer()) << "bottom layer";
  doc.SetActive(1);
  EXPECT_TRUE(doc.CanCombineLayer());
  lower->SetLocked(true);
  EXPECT_FALSE(doc.CanCombineLayer()) << "locked lower";
  lower->SetLocked(false);
  upper->SetParentID(7);
  EXPECT_FALSE(doc.CanCombineLayer()) << "different folders";
}

TEST(DocumentCombine, PairsNoBranchDrawsAreRefusedWithBothLayersIntact) {
  const std::vector<std::pair<TLayerType, TLayerType>> pairs = {
      {layerTypeVector, layerType32}, {layerType32, layerType8}, {layerTypeFolder, layerType32},
      {layerType8, layerType1}, {layerType32, layerTypeText}};
  for (const auto& [upperType, lowerType] : pairs) {
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    Append(doc, lowerType, 1);
    CMangaLayer* upper = Append(doc, upperType, 2);
    if (upper->TypeBitmap() || upper->Type32()) Paint(upper, kSide, kSide, 0xff102030u);
    doc.SetActive(1);
    EXPECT_FALSE(doc.CombineLower(1)) << upperType << " onto " << lowerType;
    ASSERT_EQ(doc.LayerNum(), 2);
    EXPECT_EQ(doc.LayerAt(1), upper);
    if (upper->Type32()) {
      EXPECT_EQ(upper->Image32().PixelGet(3, 3).Value(), 0xff102030u);
    }
  }
}

TEST(DocumentCombine, MergesByKindAtTheLayersOffsets) {
  {
    // 32 onto 32: the upper layer's pixel lands at its document place.
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    CMangaLayer* lower = Append(doc, layerType32, 1);
    CMangaLayer* upper = Append(doc, layerType32, 2);
    upper->Image32().PixelSet(2, 3, Bpp32(0xffff0000u));
    upper->SetOffset(4, 1);
    doc.SetActive(1);
    ASSERT_TRUE(doc.CombineLower());
    ASSERT_EQ(doc.LayerNum(), 1);
    EXPECT_EQ(doc.ActiveLayer(), lower);
    EXPECT_EQ(lower->Image32().PixelGet(6, 4).Value(), 0xffff0000u);
    EXPECT_TRUE(doc.Edited());
  }
  {
    // 1 onto 8 writes 255 wherever a bit is set, whatever the opacity.
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    CMangaLayer* lower = Append(doc, layerType8, 1);
    CMangaLayer* upper = Append(doc, layerType1, 2);
    lower->Image8().PixelSet(0, 0, TBpp8(40));
    upper->Image1().PixelSet(5, 5, TBpp1(1));
    upper->SetAlpha(10);
    ASSERT_TRUE(doc.CombineLower(1));
    EXPECT_EQ(lower->Image8().PixelGet(5, 5).v, 255);
    EXPECT_EQ(lower->Image8().PixelGet(0, 0).v, 40);
  }
  {
    // 8 onto 8 moves the lower value toward 255 by the upper's coverage.
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    CMangaLayer* lower = Append(doc, layerType8, 1);
    CMangaLayer* upper = Append(doc, layerType8, 2);
    lower->Image8().PixelSet(1, 1, TBpp8(100));
    upper->Image8().PixelSet(1, 1, TBpp8(255));
    upper->Image8().PixelSet(2, 2, TBpp8(255));
    ASSERT_TRUE(doc.CombineLower(1));
    EXPECT_EQ(lower->Image8().PixelGet(1, 1).v, 255);
    EXPECT_EQ(lower->Image8().PixelGet(2, 2).v, 255);
  }
  {
    // 8 onto 32 paints the upper layer's colour at its coverage.
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    CMangaLayer* lower = Append(doc, layerType32, 1);
    CMangaLayer* upper = Append(doc, layerType8, 2);
    upper->SetColor(Bpp32(0xff0000ffu));
    upper->Image8().PixelSet(7, 7, TBpp8(255));
    ASSERT_TRUE(doc.CombineLower(1));
    EXPECT_EQ(lower->Image32().PixelGet(7, 7).Value(), 0xff0000ffu);
  }
}

TEST(DocumentCombine, FolderWithPassThroughSubFolderBecomesOneLayerInItsPlace) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  // 0: outside layer; outer folder 10 holds folder 20 (multiply), which
  // holds layer 21 and pass-through folder 22 with layer 23.
  Append(doc, layerType32, 1);
  CMangaLayer* a = Append(doc, layerType32, 21, 20);
  CMangaLayer* b = Append(doc, layerType32, 23, 22);
  CMangaLayer* through = Append(doc, layerTypeFolder, 22, 20);
  CMangaLayer* folder = Append(doc, layerTypeFolder, 20, 10);
  Append(doc, layerTypeFolder, 10, -1);
  Append(doc, layerType32, 2);
  through->SetMode(layerModeThrough);
  folder->SetMode(layerModeMul);
  folder->SetName(L"Inks");
  a->Image32().PixelSet(1, 1, Bpp32(0xff00ff00u));
  b->Image32().PixelSet(2, 2, Bpp32(0xffff0000u));
  doc.SetActive(4);
  ASSERT_TRUE(doc.CanCombineFolder());

  CImageTile32 expected;
  doc.Raster().RasterizeFolder(&expected, folder);
  ASSERT_TRUE(doc.CombineFolder());

  ASSERT_EQ(doc.LayerNum(), 4);
  CMangaLayer* result = doc.LayerAt(1);
  EXPECT_EQ(doc.ActiveLayer(), result);
  EXPECT_EQ(result->Type(), layerType32);
  EXPECT_EQ(result->Name(), L"Inks");
  EXPECT_EQ(result->ParentID(), 10);
  EXPECT_EQ(result->Mode(), layerModeMul);
  EXPECT_EQ(doc.LayerAt(2)->ID(), 10);
  for (int id : {20, 21, 22, 23}) EXPECT_EQ(doc.FindLayerByID(id), nullptr) << id;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      ASSERT_EQ(result->Image32().PixelGet(x, y).Value(), expected.PixelGet(x, y).Value()) << x << "," << y;
  EXPECT_EQ(result->Image32().PixelGet(2, 2).Value(), 0xffff0000u);
}

// A folder merged inside another folder: the outer folder applies its
// opacity to the merged layer once, as it did to the folder, and one that
// is hidden keeps the drawings for when it is shown again. A hidden or
// draft folder becomes a hidden or draft layer holding its drawings.
TEST(DocumentCombine, FolderMergesWithItsDrawingsAndLooksAsBefore) {
  enum Kind { kOuterHalf, kOuterHidden, kHidden, kDraft };
  for (const Kind kind : {kOuterHalf, kOuterHidden, kHidden, kDraft}) {
    SCOPED_TRACE(kind);
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    Append(doc, layerType32, 1);
    CMangaLayer* ink = Append(doc, layerType32, 21, 20);
    CMangaLayer* folder = Append(doc, layerTypeFolder, 20, 10);
    CMangaLayer* outer = Append(doc, layerTypeFolder, 10, -1);
    ink->Image32().PixelSet(3, 3, Bpp32(0xff2040c0u));
    if (kind == kOuterHalf) outer->SetAlpha(128);
    if (kind == kOuterHidden) outer->SetVisible(false);
    if (kind == kHidden) folder->SetVisible(false);
    if (kind == kDraft) folder->SetDraft(true);
    CImage32 before(kSide, kSide), after(kSide, kSide);
    CRasterizeOption option;
    ASSERT_TRUE(doc.Raster().Rasterize(&before, &option, nullptr));
    doc.SetActive(2);
    ASSERT_TRUE(doc.CombineFolder());
    ASSERT_TRUE(doc.Raster().Rasterize(&after, &option, nullptr));
    EXPECT_EQ(after.PixelGet(3, 3).Value(), before.PixelGet(3, 3).Value());
    const CMangaLayer& merged = *doc.ActiveLayer();
    EXPECT_EQ(merged.ParentID(), 10);
    EXPECT_EQ(merged.Image32().PixelGet(3, 3).Value(), 0xff2040c0u);
    EXPECT_EQ(merged.Visible(), kind != kHidden);
    EXPECT_EQ(merged.Draft(), kind == kDraft);
  }
}

// The largest difference of any channel between two images of one size.
int LargestDifference(const CImage32& a, const CImage32& b) {
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TBpp32 p = a.PixelGet(x, y), q = b.PixelGet(x, y);
      most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
  return most;
}

// A folder clipped to the layer below or masking it: the layer made of it
// holds the folder's drawings and plays the same part, so the page looks
// as before; one clipped with nothing below to clip to still keeps its
// drawings for when it gets a base. Its link to other layers stays.
TEST(DocumentCombine, AClippedOrMaskingFolderBecomesALayerPlayingTheSamePart) {
  struct Case {
    const char* name;
    bool clip, mask;
    int maskType;
    int opacity;
    bool withoutBase;
  };
  const Case cases[] = {
      {"clipped", true, false, 0, 160, false},
      {"mask where it has ink", false, true, 0, 255, false},
      {"mask where it has none", false, true, 1, 255, false},
      {"clipped with no base", true, false, 0, 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMangaEngine doc(nullptr, nullptr);
    Canvas(doc, kSide, kSide);
    const int outer = c.withoutBase ? 10 : -1;
    CMangaLayer* ground = Append(doc, layerType32, 1);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide / 2; ++x) ground->Image32().PixelSet(x, y, Bpp32(0xff2040c0u));
    CMangaLayer* ink = Append(doc, layerType32, 21, 20);
    for (int y = 0; y < kSide; ++y)
      for (int x = 4; x < 12; ++x) ink->Image32().PixelSet(x, y, Bpp32(0xffd02010u));
    CMangaLayer* folder = Append(doc, layerTypeFolder, 20, outer);
    folder->SetClipping(c.clip);
    folder->SetMasking(c.mask);
    folder->SetMaskingType(c.maskType);
    folder->SetAlpha(uint8_t(c.opacity));
    // Linked with the ground, so that they move together.
    folder->SetGroup(4);
    ground->SetGroup(4);
    if (c.withoutBase) Append(doc, layerTypeFolder, 10);
    for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();

    CRasterizeOption option;
    option.background = Bpp32(0xffffffffu);
    CImage32 before(kSide, kSide), after(kSide, kSide);
    ASSERT_TRUE(doc.Raster().Rasterize(&before, &option, nullptr));
    doc.SetActive(2);
    ASSERT_TRUE(doc.CombineFolder());
    ASSERT_TRUE(doc.Raster().Rasterize(&after, &option, nullptr));
    EXPECT_LE(LargestDifference(before, after), 1);

    const CMangaLayer& merged = *doc.ActiveLayer();
    EXPECT_EQ(merged.Type(), layerType32);
    EXPECT_EQ(merged.ParentID(), outer);
    EXPECT_EQ(merged.Clipping(), c.clip);
    EXPECT_EQ(merged.Masking(), c.mask);
    if (c.mask) {
      EXPECT_EQ(merged.MaskingType(), c.maskType);
    }
    EXPECT_EQ(merged.Group(), 4);
    // The drawings themselves, at the folder's opacity, not what was left
    // of them after clipping.
    const TBpp32 kept = merged.Image32().PixelGet(10, 3);
    EXPECT_EQ(kept.Value() & 0xffffffu, 0xd02010u);
    EXPECT_NEAR(kept.a, c.opacity, 1);
  }
}

// Merging into the bottom layer of the page gives the page it showed, for
// every kind the lower layer takes, every blend mode of the upper one and
// an upper layer that is clipped to it or masks it; ink at the ends of the
// range (none, full, black, white, equal colours) on a half-covered ground.
TEST(DocumentCombine, MergingIntoTheBottomLayerKeepsThePage) {
  struct Pair {
    TLayerType upper, lower;
  };
  const Pair pairs[] = {{layerType32, layerType32}, {layerType8, layerType32}, {layerType1, layerType32},
                        {layerType8, layerType8},   {layerType1, layerType8},  {layerType1, layerType1}};
  enum Part { kPlain, kClipped, kMaskInk, kMaskOutside };
  // Colours along a row: black, white, the ground's own, mid grey, a
  // saturated one, transparent.
  const uint32_t kInks[] = {0xff000000u, 0xffffffffu, 0xff2040c0u, 0x80808080u, 0xffe01020u, 0x00000000u};
  for (const Pair& pair : pairs)
    for (int mode = layerModeThrough; mode <= layerModeBurn; ++mode)
      for (const Part part : {kPlain, kClipped, kMaskInk, kMaskOutside}) {
        const bool grey = pair.lower != layerType32;
        // Only a colour layer takes a clipped layer or a mask of another
        // kind, and a grey or 1-bit one only its own mode.
        if (grey && (part != kPlain || mode != layerModeNormal)) continue;
        // A clipped grey layer inverts by its opacity twice over on the
        // page, the colour merge paints for it once: kept as it always was.
        if (pair.upper == layerType8 && mode == layerModeInverse && part == kClipped) continue;
        SCOPED_TRACE(testing::Message() << pair.upper << " onto " << pair.lower << " mode " << mode << " part "
                                        << part);
        CMangaEngine doc(nullptr, nullptr);
        Canvas(doc, kSide, kSide);
        CMangaLayer* lower = Append(doc, pair.lower, 1);
        CMangaLayer* upper = Append(doc, pair.upper, 2);
        for (int y = 0; y < kSide; ++y)
          for (int x = 0; x < kSide; ++x) {
            const bool ground = x < kSide / 2;
            const uint32_t ink = kInks[(x + y) % 6];
            if (lower->Type() == layerType32 && ground) lower->Image32().PixelSet(x, y, Bpp32(0xff2040c0u));
            if (lower->Type() == layerType8 && ground) lower->Image8().PixelSet(x, y, TBpp8(uint8_t(40 + 13 * y)));
            if (lower->Type() == layerType1 && ground) lower->Image1().PixelSet(x, y, TBpp1(uint8_t(y & 1)));
            if (upper->Type() == layerType32) upper->Image32().PixelSet(x, y, Bpp32(ink));
            if (upper->Type() == layerType8) upper->Image8().PixelSet(x, y, TBpp8(uint8_t(ink >> 24)));
            if (upper->Type() == layerType1) upper->Image1().PixelSet(x, y, TBpp1(uint8_t(ink >> 31)));
          }
        upper->SetMode(TLayerMode(mode));
        lower->SetMode(grey ? TLayerMode(mode) : layerModeNormal);
        if (!grey) {
          upper->SetColor(Bpp32(0xff30c060u));
          upper->SetAlpha(200);
        }
        upper->SetClipping(part == kClipped);
        upper->SetMasking(part == kMaskInk || part == kMaskOutside);
        upper->SetMaskingType(part == kMaskOutside ? 1 : 0);
        for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
        doc.SetActive(1);
        ASSERT_TRUE(doc.CanCombineLayer());

        CRasterizeOption option;
        CImage32 before(kSide, kSide), after(kSide, kSide);
        ASSERT_TRUE(doc.Raster().Rasterize(&before, &option, nullptr));
        ASSERT_TRUE(doc.CombineLower(1));
        ASSERT_TRUE(doc.Raster().Rasterize(&after, &option, nullptr));
        EXPECT_LE(LargestDifference(before, after), 1);
      }
}

// A folder whose flattened tiles cannot be made (memory runs out) is left
// as it was, members and pixels, instead of becoming an empty layer.
TEST(DocumentCombine, FolderThatCannotBeFlattenedForWantOfMemoryStays) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  CMangaEngine doc(nullptr, nullptr);
  // Narrow enough for the flattening's band (20 × 256 pixels) to be had,
  // while a tile (128 × 128) is refused.
  Canvas(doc, 20, 40);
  CMangaLayer* a = Append(doc, layerType32, 21, 20);
  Append(doc, layerTypeFolder, 20);
  a->Image32().PixelSet(3, 30, Bpp32(0xff00ff00u));
  doc.SetActive(2);
  ASSERT_TRUE(doc.CanCombineFolder());
  const int count = doc.LayerNum();
  {
    testing_support::AllocationProbe refuseTiles(size_t(32) << 10);
    EXPECT_FALSE(doc.CombineFolder());
  }
  ASSERT_EQ(doc.LayerNum(), count);
  EXPECT_EQ(doc.ActiveLayer()->ID(), 20);
  EXPECT_EQ(doc.FindLayerByID(21), a);
  EXPECT_EQ(a->Image32().PixelGet(3, 30).Value(), 0xff00ff00u);
}

// Short of memory at any point of drawing the upper layer (painting it in
// its colour, or making a tile of the lower layer), a merge reports failure
// and leaves both layers exactly as they were: never the upper layer removed
// with part or all of its ink missing from the lower one. Given the memory,
// every tile's ink arrives.
TEST(DocumentCombine, MergeShortOfMemoryIsWholeOrChangesNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  constexpr int kPage = 384;
  // Ink in four of the upper layer's tiles.
  const std::vector<std::pair<int, int>> spots = {{10, 10}, {200, 12}, {14, 260}, {300, 300}};
  const auto inked = [](CMangaLayer& layer, int x, int y) {
    x -= layer.OffsetX();
    y -= layer.OffsetY();
    switch (layer.Type()) {
      case layerType32: return layer.Image32().PixelGet(x, y).a != 0;
      case layerType8: return layer.Image8().PixelGet(x, y).v != 0;
      default: return layer.Image1().PixelGet(x, y).v != 0;
    }
  };
  const struct {
    const char* name;
    TLayerType upper, lower;
    size_t refuseAbove;  // below the size of one tile of the images made
    int offset;
  } cases[] = {
      {"8 onto 32", layerType8, layerType32, size_t(32) << 10, 0},
      {"1 onto 32, off the tile grid", layerType1, layerType32, size_t(32) << 10, 5},
      {"32 onto 32", layerType32, layerType32, size_t(32) << 10, 0},
      {"8 onto 8, off the tile grid", layerType8, layerType8, size_t(8) << 10, 7},
      {"1 onto 8", layerType1, layerType8, size_t(8) << 10, 0},
      {"1 onto 1", layerType1, layerType1, size_t(1) << 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool merged = false;
    // The first `spared` large blocks are let through: the merge runs short
    // at each step in turn until it has all it needs.
    for (int spared = 0; !merged && spared < 32; ++spared) {
      SCOPED_TRACE(spared);
      CMangaEngine doc(nullptr, nullptr);
      Canvas(doc, kPage, kPage);
      CMangaLayer* lower = Append(doc, c.lower, 1);
      CMangaLayer* upper = Append(doc, c.upper, 2);
      upper->SetOffset(c.offset, c.offset);
      for (const auto& [x, y] : spots) {
        const int ux = x - c.offset, uy = y - c.offset;
        if (c.upper == layerType32) upper->Image32().PixelSet(ux, uy, Bpp32(0xff2040ffu));
        if (c.upper == layerType8) upper->Image8().PixelSet(ux, uy, TBpp8(255));
        if (c.upper == layerType1) upper->Image1().PixelSet(ux, uy, TBpp1(1));
      }
      upper->OnUpdate();
      doc.SetActive(1);
      doc.SetEdited(false);
      const uint64_t before = testing_fingerprint::DocumentFingerprint(doc);
      {
        testing_support::AllocationProbe probe(c.refuseAbove, spared);
        merged = doc.CombineLower(1);
      }
      if (!merged) {
        EXPECT_EQ(doc.LayerNum(), 2);
        EXPECT_EQ(testing_fingerprint::DocumentFingerprint(doc), before) << "both layers as they were";
        EXPECT_FALSE(doc.Edited());
        continue;
      }
      EXPECT_GT(spared, 0) << "with no tile to be had nothing can be merged";
      ASSERT_EQ(doc.LayerNum(), 1);
      for (const auto& [x, y] : spots) EXPECT_TRUE(inked(*lower, x, y)) << x << "," << y;
    }
    EXPECT_TRUE(merged);
  }
}

TEST(DocumentCombine, FolderIntoAFullTableChangesNothing) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, kSide, kSide);
  Append(doc, layerType32, 1, 5);
  Append(doc, layerTypeFolder, 5);
  // Plain entries appended straight into the table: quicker than placing
  // each one.
  while (!doc.Layers().full()) doc.Layers().add()->SetID(100000);
  doc.SetActive(1);
  EXPECT_FALSE(doc.CanCombineFolder());
  EXPECT_FALSE(doc.CombineFolder());
  EXPECT_EQ(doc.LayerNum(), CMangaEngine::kMaxLayers);
  EXPECT_EQ(doc.LayerAt(1)->ID(), 5);
  EXPECT_EQ(doc.LayerAt(0)->ParentID(), 5);
}

}  // namespace
}  // namespace neet
