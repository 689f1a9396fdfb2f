#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/document/document_test_support.h"
#include "tests/document/flatten_support.h"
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
