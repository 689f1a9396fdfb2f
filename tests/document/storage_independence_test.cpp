// Merging, flattening, turning and scaling layers, and their thumbnails,
// give the same pixels whether the layers' empty tiles are stored or not:
// which empty tiles exist follows from a document's history (strokes,
// erasing, undo, files), not from anything a user sees.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "tests/document/storage_twin_document.h"

namespace neet {
namespace {

using namespace testing_flatten;
using namespace testing_tiles;

::testing::AssertionResult SameDocuments(CMangaEngine& a, CMangaEngine& b) {
  // The counts must agree before anything else, since the layer loop below takes its bound from a
  // and uses the same index in b.
  if (a.LayerNum() != b.LayerNum()) return ::testing::AssertionFailure() << "layer counts differ";
  // Flattened over an all-zero background and over opaque white, so both the alpha left by the
  // layers and their blending onto a solid ground are compared.
  for (const TBpp32 background : {TBpp32{}, TBpp32{255, 255, 255, 255}}) {
    CRasterizeOption option;
    option.background = background;
    CImageTile32 flatA, flatB;
    // A failed resize or flattening is reported by itself, so two documents that both fail to draw
    // can't pass as equal.
    if (!flatA.Resize(a.Width(), a.Height()) || !flatB.Resize(b.Width(), b.Height()) ||
        !a.Raster().Rasterize(&flatA, &option) || !b.Raster().Rasterize(&flatB, &option))
      return ::testing::AssertionFailure() << "no flattening";
    if (auto same = SameVisible(flatA, flatB); !same) return same << " in the flattened picture";
  }
  // The navigator's and saved thumbnails' previews, from the layers' levels.
  for (const double scale : {1.0, 0.5, 0.125}) {
    CImage32 previewA, previewB;
    // Both previews take their size from a, cut to whole pixels: at 0.125 a side of 300 gives 37.
    const int w = int(a.Width() * scale), h = int(a.Height() * scale);
    if (!previewA.Resize(w, h) || !previewB.Resize(w, h)) return ::testing::AssertionFailure() << "no preview";
    DrawPreview(a, &previewA, scale, TBpp32{255, 255, 255, 255});
    DrawPreview(b, &previewB, scale, TBpp32{255, 255, 255, 255});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!(previewA.PixelGet(x, y) == previewB.PixelGet(x, y)))
          return ::testing::AssertionFailure() << "preview at " << scale << " differs at " << x << "," << y;
  }
  for (int i = 0; i < a.LayerNum(); ++i) {
    CMangaLayer& la = *a.LayerAt(i);
    CMangaLayer& lb = *b.LayerAt(i);
    if (la.OffsetX() != lb.OffsetX() || la.OffsetY() != lb.OffsetY())
      return ::testing::AssertionFailure() << "layer " << i << " lies at another place";
    ::testing::AssertionResult same = ::testing::AssertionSuccess();
    // A folder matches none of these three types, so same stays a success and the folder is
    // compared by offset and thumbnail alone.
    if (la.Type() == layerType32) same = SameVisible(la.Image32(), lb.Image32());
    if (la.Type() == layerType8) same = SameVisible(la.Image8(), lb.Image8());
    if (la.Type() == layerType1) same = SameVisible(la.Image1(), lb.Image1());
    if (!same) return same << " in layer " << i;
    // Colour layers show the colour thumbnail, grey and 1-bit ones the grey.
    la.UpdateThumb();
    // Both thumbnails are refreshed before either is read, so that neither side is compared in a
    // state from before the operation.
    lb.UpdateThumb();
    const bool colour = la.Type() == layerType32;
    for (int y = 0; y < la.Thumb8().Height(); ++y)
      for (int x = 0; x < la.Thumb8().Width(); ++x)
        if (colour ? !(la.Thumb().PixelGet(x, y) == lb.Thumb().PixelGet(x, y))
                   : la.Thumb8().PixelGet(x, y).v != lb.Thumb8().PixelGet(x, y).v)
          return ::testing::AssertionFailure() << "thumbnail of layer " << i << " differs at " << x << "," << y;
  }
  return ::testing::AssertionSuccess();
}

TEST(StorageIndependence, LayerStackOperations) {
  // run is a std::function because the blend mode cases below capture their mode, which a plain
  // function pointer can't hold.
  struct Case {
    const char* name;
    std::function<void(CMangaEngine&)> run;
  };
  // The indexes follow the order of BuildStorageTwinDocument: 0 base colour, 1 grey, 2 1-bit, 3
  // screen, 4 the clipped overlay, 5 the folder.
  std::vector<Case> cases = {
      {"nothing", [](CMangaEngine&) {}},
      {"merge clipped overlay down", [](CMangaEngine& d) { EXPECT_TRUE(d.CombineLower(4)); }},
      {"merge grey down", [](CMangaEngine& d) { EXPECT_TRUE(d.CombineLower(1)); }},
      {"merge 1-bit down", [](CMangaEngine& d) { d.CombineLower(2); }},
      {"merge folder", [](CMangaEngine& d) { d.SetActive(5);
         // CombineFolder takes no index, so the folder has to be made the active layer first.
         EXPECT_TRUE(d.CombineFolder()); }},
      {"rotate", [](CMangaEngine& d) {
         // The bound of 5 takes in the picture layers 0 to 4 and leaves out the folder at 5.
         for (int i = 0; i < 5; ++i) EXPECT_TRUE(d.LayerAt(i)->Rotate(0.3, true, nullptr));
       }},
      {"rotate a quarter", [](CMangaEngine& d) {
         for (int i = 0; i < 5; ++i) EXPECT_TRUE(d.LayerAt(i)->Rotate(1.5707963267948966, false, nullptr));
       }},
      {"resample", [](CMangaEngine& d) {
         // One factor is below 1 and the other above, so a single call both shrinks and enlarges.
         for (int i = 0; i < 5; ++i) EXPECT_TRUE(d.LayerAt(i)->Resample(0.7, 1.3, false, nullptr));
       }},
      {"trim", [](CMangaEngine& d) {
         for (int i = 0; i < 5; ++i) EXPECT_TRUE(d.LayerAt(i)->Trim(NRECT(30, 20, 200, 150)));
       }},
  };
  // Every blend mode, drawn and merged down.
  for (int mode = layerModeNormal; mode <= layerModeBurn; ++mode) {
    // mode is captured by value: the lambda runs after this loop has ended, when a reference to it
    // would dangle.
    cases.push_back({"blend mode", [mode](CMangaEngine& d) {
                       d.LayerAt(3)->SetMode(TLayerMode(mode));
                       d.LayerAt(4)->SetMode(TLayerMode(mode));
                     }});
    cases.push_back({"merged down in a blend mode", [mode](CMangaEngine& d) {
                       // Unclipped, layer 4 merges into layer 3 as an ordinary layer, in contrast
                       // to the clipped merge near the top of the list.
                       d.LayerAt(4)->SetClipping(false);
                       d.LayerAt(4)->SetMode(TLayerMode(mode));
                       EXPECT_TRUE(d.CombineLower(4));
                     }});
  }
  for (const Case& c : cases) {
    // The index tells apart cases that share a name. Nine cases precede the blend modes, so the
    // k-th mode after layerModeNormal has 9 + 2k drawn and 10 + 2k merged: 14 is the merge for k =
    // 2. The subtraction needs c to be a reference into the vector, not a copy.
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(&c - cases.data()));
    // Each case builds new documents, because run changes the one it is given. Storage 0 is the
    // reference for both other ways.
    CMangaEngine want(nullptr, nullptr);
    BuildStorageTwinDocument(want, 0);
    c.run(want);
    for (size_t storage : {1u, 2u}) {
      SCOPED_TRACE(storage == 1 ? "every tile stored" : "some empty tiles stored");
      CMangaEngine doc(nullptr, nullptr);
      BuildStorageTwinDocument(doc, storage);
      c.run(doc);
      EXPECT_TRUE(SameDocuments(doc, want));
    }
  }
}

}  // namespace
}  // namespace neet
