// Scroll cache: lookups, eviction, invalidation, and the cached stage
// giving the same picture as a direct composite.
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_sc.h"
#include "tests/view/view_document_support.h"

namespace neet {
namespace {

using testing_view::BuildViewStack;
using testing_view::FirstDifference;

// Size hands back the filled slots and the slot count through its pointers; the tests using this
// helper need just the first.
int Filled(const CMangaViewSC& sc) {
  int filled = 0;
  int count = 0;
  sc.Size(&filled, &count);
  return filled;
}

TEST(ScrollCache, LookupHitsTheSameKeyAndMissesAnotherZoom) {
  CMangaViewSC sc;
  // Starts as true so that the lookup without slots has to clear it.
  bool hit = true;
  EXPECT_EQ(sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0), nullptr);  // no slots
  EXPECT_FALSE(hit);

  sc.InitScrollCache(3);
  TScrollCache* a = sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(hit);
  ASSERT_NE(a->image, nullptr);
  EXPECT_EQ(a->image->Width(), 256);
  EXPECT_EQ(sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0), a);
  EXPECT_TRUE(hit);
  // The miss that filled the slot is not counted, so one repeat makes one hit.
  EXPECT_EQ(a->hits, 1);
  // The same corner at another reduction is another tile.
  EXPECT_NE(sc.GetScrollCache(NRECT(0, 0, 512, 512), 1, 0.5, &hit, false, 0, 0), a);
  EXPECT_FALSE(hit);
}

TEST(ScrollCache, SingleThreadedEvictionTakesTheLeastRecentlyUsed) {
  CMangaViewSC sc;
  sc.InitScrollCache(2);
  bool hit = false;
  TScrollCache* a = sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);
  TScrollCache* b = sc.GetScrollCache(NRECT(256, 0, 256, 256), 0, 1.0, &hit, false, 1, 0);
  sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);  // a is fresher now
  // Both slots are full and b was used longest ago. Its slot object is reused in place, so the
  // returned pointer equals b while its tile position changes to 512; pointers kept across lookups
  // may therefore describe another tile.
  EXPECT_EQ(sc.GetScrollCache(NRECT(512, 0, 256, 256), 0, 1.0, &hit, false, 2, 0), b);
  EXPECT_EQ(a->tileX, 0);
  EXPECT_EQ(b->tileX, 512);
}

TEST(ScrollCache, ADirtyPixelDropsExactlyTheTileHoldingIt) {
  struct Case {
    double g;
    int span;
  };
  // A tile image is 256 pixels wide, so at g = 0.5 one tile spans 512 document pixels. The dirty
  // rectangle has to be compared in document pixels, not in tile pixels.
  for (const Case c : {Case{1.0, 256}, Case{0.5, 512}}) {
    SCOPED_TRACE(c.span);
    CMangaViewSC sc;
    sc.InitScrollCache(9);
    bool hit = false;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        sc.GetScrollCache(NRECT(col * c.span, row * c.span, c.span, c.span), 0, c.g, &hit, false, col, row);
    ASSERT_EQ(Filled(sc), 9);
    sc.ClearScrollCache(c.span + 3, c.span + 7, 1, 1);
    EXPECT_EQ(Filled(sc), 8);
    // The dropped middle tile misses and is filled again, taking the one free slot. The corner
    // tile is therefore still there for the next lookup.
    sc.GetScrollCache(NRECT(c.span, c.span, c.span, c.span), 0, c.g, &hit, false, 1, 1);
    EXPECT_FALSE(hit);
    sc.GetScrollCache(NRECT(0, 0, c.span, c.span), 0, c.g, &hit, false, 0, 0);
    EXPECT_TRUE(hit);
  }
}

TEST(ScrollCache, SizesAndClearing) {
  CMangaViewSC sc;
  sc.InitScrollCache(6);
  bool hit = false;
  for (int i = 0; i < 4; ++i) sc.GetScrollCache(NRECT(i * 256, 0, 256, 256), 0, 1.0, &hit, false, i, 0);
  int filled = 0;
  int count = 0;
  // One tile takes 256 * 256 * 4 = 262144 bytes, so four filled slots make exactly 1 MB; the two
  // empty ones add nothing.
  EXPECT_EQ(sc.Size(&filled, &count), 4u * 262144u);
  EXPECT_EQ(filled, 4);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(sc.ScrollCacheMB(&filled, &count), 1);
  sc.InitScrollCache(6);  // same count: emptied
  EXPECT_EQ(Filled(sc), 0);
  EXPECT_EQ(sc.clock, 0);
}

TEST(ScrollCache, ThreadedStagesReuseSlotsFilledInEarlierStages) {
  CMangaViewSC sc;
  sc.InitScrollCache(4);
  bool hit = false;
  // Requests four neighbouring tiles as one stage and returns how many found no slot. BeginStage
  // has to come first, because slots taken since that call may not be taken again.
  auto stage = [&](int x0) {
    sc.BeginStage();
    int noSlot = 0;
    for (int col = 0; col < 4; ++col) sc.GetScrollCache(NRECT(x0 + col * 256, 0, 256, 256), 0, 1.0, &hit, true, col, 0);
    for (const TScrollCacheStack& record : sc.stack) noSlot += record.noSlot;
    return noSlot;
  };
  EXPECT_EQ(stage(0), 0);
  // Four new tiles: the old ones are neither used now nor of this stage.
  EXPECT_EQ(stage(4096), 0);
  // Within one stage a slot is never taken twice.
  sc.BeginStage();
  for (int col = 0; col < 6; ++col) sc.GetScrollCache(NRECT(col * 256, 9999, 256, 256), 0, 1.0, &hit, true, col, 0);
  int noSlot = 0;
  for (const TScrollCacheStack& record : sc.stack) noSlot += record.noSlot;
  // Six tiles compete for four slots, so two are recorded as having none.
  EXPECT_EQ(noSlot, 2);
}

// The cached stage against a direct composite of the same rectangle.
class ScrollCacheStage : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    BuildViewStack(doc, 560, 320);
    doc.SetCheckerBG(true);
    view.Initialize(&doc);
  }

  // Draws S once through the cache and once directly, at the same scale, and expects no differing
  // pixel; FirstDifference gives -1 for equal images. The test parameter selects the threaded or
  // the single-threaded path through the cache.
  void ExpectStageEqualsDirect(const NRECT& S, int level, double g) {
    CImage32 cached(int(S.w * g), int(S.h * g));
    view.sc.DrawShown(view, &cached, S, level, g, GetParam());
    CImage32 direct(cached.Width(), cached.Height());
    view.draw->DrawCanvas(&direct, true, S, level, g, true, -1, 0);
    EXPECT_EQ(FirstDifference(cached, direct), -1);
  }

  // The order matters: doc keeps the address of system, and view is bound to doc. Members are
  // destroyed in reverse, so the view goes first and the system last.
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
};

TEST_P(ScrollCacheStage, CachedPictureEqualsTheDirectCompositeAndHitsOnTheSecondPass) {
  // The slots must outnumber the tiles of one stage, or evictions would keep the second pass below
  // a hit rate of 100.
  view.sc.InitScrollCache(40);
  const NRECT S(37, 21, 500, 400);
  ExpectStageEqualsDirect(S, 0, 1.0);
  EXPECT_EQ(view.sc.hitRate, 0);
  ExpectStageEqualsDirect(S, 0, 1.0);
  EXPECT_EQ(view.sc.hitRate, 100);
  // Scrolled a little: the same tiles.
  ExpectStageEqualsDirect(NRECT(77, 41, 500, 400), 0, 1.0);
  // Another zoom misses every tile.
  ExpectStageEqualsDirect(NRECT(38, 22, 500, 400), 1, 0.5);
  EXPECT_EQ(view.sc.hitRate, 0);
}

TEST_P(ScrollCacheStage, TooFewSlotsCompositeTheRestDirectly) {
  view.sc.InitScrollCache(10);  // a 12-tile grid
  ExpectStageEqualsDirect(NRECT(0, 0, 512, 256), 0, 1.0);
  // Twelve tiles on ten slots leave at least two without one when threaded. The single-threaded
  // path can evict within the stage instead, so there the picture alone is checked.
  if (GetParam()) {
    int direct = 0;
    for (const TScrollCacheStack& record : view.sc.stack) direct += record.noSlot;
    EXPECT_GE(direct, 2);
  }
  ExpectStageEqualsDirect(NRECT(0, 0, 512, 256), 0, 1.0);
  view.sc.InitScrollCache(0);
  ExpectStageEqualsDirect(NRECT(5, 5, 300, 200), 0, 1.0);
}

TEST_P(ScrollCacheStage, ChangingTheSelectionDisplayDropsTintedTiles) {
  view.sc.InitScrollCache(40);
  CMangaSelect* select = doc.ActiveSelect();
  ASSERT_NE(select, nullptr);
  for (int y = 30; y < 200; ++y)
    for (int x = 60; x < 250; ++x) select->Mask().PixelSet(x, y, TBpp8(200));
  // The mask pixels were written directly, so the selection is told of the change before anything
  // is drawn.
  select->OnUpdate();
  const NRECT S(0, 0, 400, 300);
  ExpectStageEqualsDirect(S, 0, 1.0);
  // From here on the settings change how tiles look without touching a document pixel. No dirty
  // rectangle announces that, so a tile kept from the previous setting would show up as a
  // difference.
  system.selectDisplay = CMangaSystem::kSelectColor;
  ExpectStageEqualsDirect(S, 0, 1.0);
  system.quickMask = true;
  ExpectStageEqualsDirect(S, 0, 1.0);
  doc.SetCheckerBG(false);
  ExpectStageEqualsDirect(S, 0, 1.0);
}

TEST_P(ScrollCacheStage, AMovedPartIsNeitherCachedNorHiddenByCachedTiles) {
  view.sc.InitScrollCache(40);
  const NRECT S(0, 0, 400, 300);
  ExpectStageEqualsDirect(S, 0, 1.0);  // tiles cached before the move
  doc.SetActive(0);
  view.floating->BeginMovePart(true);
  // The part now shows away from its stored place. Tiles cached before the move would still show
  // it at the old one, and tiles cached during the move would be wrong after the cancel below.
  view.floating->AddMovePartOfs(37, 11);
  doc.LayerAt(0)->OnUpdate();
  ExpectStageEqualsDirect(S, 0, 1.0);
  view.floating->CancelMovePart();
  ExpectStageEqualsDirect(S, 0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Threads, ScrollCacheStage, ::testing::Bool());

}  // namespace
}  // namespace neet
