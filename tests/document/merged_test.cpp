// The merged-image cache: tiles rebuilt one per call, invalidated by edits.
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/document/flatten_support.h"

namespace neet {
namespace {

using testing_flatten::Append;
using testing_flatten::Canvas;

// Calls BuildMerged until it reports completion; the number of calls that
// rebuilt a tile, and the progress values seen.
int BuildAll(CMangaEngineMerged& merged, std::vector<int>* progress = nullptr) {
  int calls = 0;
  int percent = -1;
  while (!merged.BuildMerged(&percent)) {
    ++calls;
    if (progress != nullptr) progress->push_back(percent);
    if (calls > 100000) break;
  }
  return calls;
}

TEST(MergedCache, DisabledCacheBuildsNothingButKeepsTheDirtyRectangle) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 300, 200);
  CMangaEngineMerged& merged = doc.Merged();
  int percent = -1;
  EXPECT_TRUE(merged.BuildMerged(&percent));
  EXPECT_EQ(percent, 100);
  EXPECT_FALSE(merged.MergedReady());
  merged.DirtyRect()->SetNull();
  merged.AddDirty(10, 20, 30, 40);
  EXPECT_TRUE(merged.DirtyRect()->Same(NRECT(10, 20, 30, 40)));
}

TEST(MergedCache, TransparentDocumentBecomesReadyWithoutTiles) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 300, 200);  // 3 × 2 tiles
  Append(doc, layerType32, 1);
  CMangaEngineMerged& merged = doc.Merged();
  merged.SetEnabled(true);
  std::vector<int> progress;
  EXPECT_EQ(BuildAll(merged, &progress), 6);
  EXPECT_TRUE(merged.MergedReady());
  EXPECT_EQ(merged.Size(), 0);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0);
  for (int p : progress) EXPECT_LT(p, 100);
}

TEST(MergedCache, BuiltTileHoldsTheFlattenedPixelsInAGreenFrame) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 300, 200);
  CMangaLayer* layer = Append(doc, layerType32, 1);
  for (int y = 130; y < 140; ++y)
    for (int x = 140; x < 150; ++x) layer->Image32().PixelSet(x, y, Bpp32(0xff0000ffu));
  CMangaEngineMerged& merged = doc.Merged();
  merged.SetEnabled(true);
  BuildAll(merged);
  ASSERT_TRUE(merged.MergedReady());
  EXPECT_EQ(merged.Image().PixelGet(145, 135).Value(), 0xff0000ffu);
  EXPECT_NE(merged.Image().TileGet(1, 1), nullptr);
  EXPECT_EQ(merged.Image().TileGet(0, 0), nullptr);
  // The frame along the edges of the built tile, half-opaque green on
  // transparent.
  EXPECT_EQ(merged.Image().PixelGet(128, 128).g, 0x80);
  EXPECT_GT(merged.Image().PixelGet(128, 128).a, 0);
  // The level over the tile follows.
  EXPECT_NE(merged.Level(1)->PixelGet(72, 67).Value(), 0u);
  EXPECT_GT(merged.Size(), 0);
}

TEST(MergedCache, DirtyRectangleFarOutsideClearsOnlyTheGrid) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 300, 200);
  CMangaEngineMerged& merged = doc.Merged();
  merged.SetEnabled(true);
  BuildAll(merged);
  ASSERT_TRUE(merged.MergedReady());
  merged.DirtyRect()->SetNull();
  merged.AddDirty(-200, -200, 1000000, 1000000);
  EXPECT_TRUE(merged.DirtyRect()->Same(NRECT(-200, -200, 1000000, 1000000)));
  EXPECT_FALSE(merged.MergedReady());
  EXPECT_EQ(BuildAll(merged), 6);

  // A rectangle right of the grid on the first row must not wrap into the
  // next row's tiles.
  merged.UpdateMerged(384, 0, 500, 10);
  EXPECT_TRUE(merged.MergedReady());
  merged.UpdateMerged(383, 0, 500, 10);
  EXPECT_EQ(BuildAll(merged), 1);
  merged.UpdateMerged(0x7fffff00, 0x7fffff00, 0x7fffffff, 0x7fffffff);
  EXPECT_TRUE(merged.MergedReady());
}

TEST(MergedCache, ResizeInvalidatesEverything) {
  CMangaEngine doc(nullptr, nullptr);
  Canvas(doc, 300, 200);
  CMangaEngineMerged& merged = doc.Merged();
  merged.SetEnabled(true);
  BuildAll(merged);
  merged.OnResize(129, 129);
  EXPECT_FALSE(merged.MergedReady());
  EXPECT_EQ(BuildAll(merged), 4);
  // An out-of-grid tile is ignored.
  merged.UpdateMerged();
  merged.BuildMerged(2, 0);
  merged.BuildMerged(-1, 0);
  EXPECT_EQ(BuildAll(merged), 4);
}

}  // namespace
}  // namespace neet
