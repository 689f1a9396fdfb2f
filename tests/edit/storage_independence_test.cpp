// The selection commands and the fills give the same layer and selection
// whether the empty tiles of the layer and of the selection are stored or
// not: which empty tiles exist follows from a document's history (strokes,
// erasing, undo, files), not from anything a user sees.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace {

using namespace testing_tiles;

// Declared without a body, so only the three tile types specialised below can be used. The type
// can't be deduced from the layer argument: callers have to name it, as in
// ImageOf<CImageTile8>(layer).
template <class Tile>
Tile& ImageOf(CMangaLayer& layer);
template <>
CImageTile32& ImageOf(CMangaLayer& layer) { return layer.Image32(); }
template <>
CImageTile8& ImageOf(CMangaLayer& layer) { return layer.Image8(); }
template <>
CImageTile1& ImageOf(CMangaLayer& layer) { return layer.Image1(); }

using Command = std::function<void(FakeEditHub&)>;

// Runs the command on a document whose one layer holds the picture and
// whose selection (none, partial or whole) holds the mask, each stored
// every way, and compares layer and selection with the sparse run.
template <class Tile>
void ExpectStorageIrrelevant(TLayerType type, const Command& command) {
  const char* selections[] = {"no selection", "partial selection", "whole selection"};
  for (int selection = 0; selection < 3; ++selection) {
    SCOPED_TRACE(selections[selection]);
    // Index 1 selects in one tile and index 2 everywhere. Index 0 starts from the one-tile masks
    // too, but they are cleared below.
    auto masks = MakeStorageTwins<CImageTile8>(7, selection == 2 ? TwinContent::kEverywhere : TwinContent::kOneTile);
    if (selection == 0) {  // nothing selected: no tile, every tile or some tiles stored empty
      // After the clear, the third mask alone gets some empty tiles stored. The second gets all of
      // its tiles further down, on the document's own mask.
      for (auto& mask : masks.images) mask->Clear();
      StoreSomeEmptyTiles(*masks.images[2]);
    }
    auto pictures = MakeStorageTwins<Tile>(11, TwinContent::kCheckerboard);
    // The first pairing, m = 0 and p = 0, becomes the reference for the others. It is declared
    // inside the loop because each kind of selection needs a reference of its own.
    std::unique_ptr<FakeEditHub> want;
    for (size_t m = 0; m < masks.images.size(); ++m)
      for (size_t p = 0; p < pictures.images.size(); ++p) {
        SCOPED_TRACE("layer " + pictures.names[p] + ", selection " + masks.names[m]);
        // A fresh hub for every run: tool settings and undo steps that a command leaves behind
        // can't reach the next run.
        auto hub = std::make_unique<FakeEditHub>();
        ASSERT_TRUE(hub->doc.Initialize(kTwinWidth, kTwinHeight, type));
        Tile& image = ImageOf<Tile>(*hub->doc.ActiveLayer());
        ASSERT_TRUE(image.Copy(*pictures.images[p]));
        // Index 1 is the twin with every tile stored. The tiles are stored after the copy, so this
        // doesn't depend on whether Copy keeps empty ones; the same goes for the mask below.
        if (p == 1) StoreEveryTile(image);
        CImageTile8& mask = hub->doc.ActiveSelect()->Mask();
        ASSERT_TRUE(mask.Copy(*masks.images[m]));
        if (m == 1) StoreEveryTile(mask);
        // Taken before the command for the DBG print alone. With DBG set in the environment, the
        // print tells whether the command changed any pixel in the layer's starting depth or in
        // the mask. A command that does nothing would pass the comparisons without testing much.
        const bool sameBefore = testing_tiles::SamePixels(image, *pictures.images[p]) && testing_tiles::SamePixels(mask, *masks.images[m]);
        command(*hub);
        if (getenv("DBG")) printf("changed=%d tiles=%d/%d\n", int(sameBefore && !(testing_tiles::SamePixels(image, *pictures.images[p]) && testing_tiles::SamePixels(mask, *masks.images[m]))), CountTiles(image), CountTiles(mask));
        if (!want) {
          want = std::move(hub);
          continue;
        }
        // Every depth: a conversion moves the pixels into another one.
        CMangaLayer& got = *hub->doc.ActiveLayer();
        // Both layers are looked up again after the command. The image reference above still names
        // the starting depth, which is not where a converted layer has its pixels.
        CMangaLayer& expected = *want->doc.ActiveLayer();
        EXPECT_EQ(got.Type(), expected.Type());
        EXPECT_TRUE(testing_tiles::SameVisible(got.Image32(), expected.Image32()));
        EXPECT_TRUE(testing_tiles::SameVisible(got.Image8(), expected.Image8()));
        EXPECT_TRUE(testing_tiles::SameVisible(got.Image1(), expected.Image1()));
        // The mask reference dates from before the command, so commands in the tables must change
        // the active selection's mask in place and not replace the object that holds it.
        EXPECT_TRUE(testing_tiles::SamePixels(mask, want->doc.ActiveSelect()->Mask()));
      }
  }
}

struct CommandCase {
  const char* name;
  Command command;
};

// Runs each command on all three layer depths. The tile type and the layer type passed together
// must match, or the picture would be put into an image of another depth than the layer's. A
// failed ASSERT leaves only that one depth's run; the others still go ahead.
void RunTable(const CommandCase* begin, const CommandCase* end) {
  for (const CommandCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    {
      SCOPED_TRACE("colour layer");
      ExpectStorageIrrelevant<CImageTile32>(layerType32, c->command);
    }
    {
      SCOPED_TRACE("grey layer");
      ExpectStorageIrrelevant<CImageTile8>(layerType8, c->command);
    }
    {
      SCOPED_TRACE("1-bit layer");
      ExpectStorageIrrelevant<CImageTile1>(layerType1, c->command);
    }
  }
}

// A point in a tile the picture leaves empty, and one in a tile with
// patches.
constexpr int kEmptyX = 200, kEmptyY = 20, kPatchX = 40, kPatchY = 30;

// Commands that reshape the selection or make it from pixels. The wand at (200, 20) starts in tile
// (1, 0), which is missing in some runs and stored empty in others; both must read as the same
// empty area. The start at (40, 30) lies in tile (0, 0), among the patches.
TEST(StorageIndependence, SelectionCommands) {
  const CommandCase cases[] = {
      {"expand", [](FakeEditHub& h) { EventSelectExtend(&h, 6, nullptr); }},
      {"contract", [](FakeEditHub& h) { EventSelectShrink(&h, 4, nullptr); }},
      {"blur", [](FakeEditHub& h) { EventSelectGauss(&h, 5, nullptr); }},
      {"from layer", [](FakeEditHub& h) { EventSelectImportLayer(&h, h.doc.Layers().current(), 0, false, nullptr); }},
      {"from layer by darkness, added",
       [](FakeEditHub& h) { EventSelectImportLayer(&h, h.doc.Layers().current(), 1, true, nullptr); }},
      {"by colour", [](FakeEditHub& h) { h.control.SetColor(TBpp32{255, 255, 255, 255}), EventSelectForeColor(&h); }},
      {"wand on the picture", [](FakeEditHub& h) { EventSelectWand(&h, kEmptyX, kEmptyY, selectOpNew, 0, nullptr); }},
      {"wand on the layer, grown, added",
       [](FakeEditHub& h) {
         // Set on the hub of this run alone, so the other cases keep the default.
         h.control.wandType = 1;
         EventSelectWand(&h, kEmptyX, kEmptyY, selectOpAdd, 3, nullptr);
       }},
      {"wand on a patch, smoothed",
       [](FakeEditHub& h) {
         h.control.wandType = 1, h.control.wandAA = true;
         EventSelectWand(&h, kPatchX, kPatchY, selectOpNew, 0, nullptr);
       }},
  };
  RunTable(std::begin(cases), std::end(cases));
}

TEST(StorageIndependence, Fills) {
  const TBpp32 red{0, 0, 255, 255};
  // The lambdas capture red by reference. That holds because RunTable calls them all before the
  // test returns.
  const CommandCase cases[] = {
      {"fill selection", [&](FakeEditHub& h) { EventFillSelect(&h, red); }},
      {"clear selection", [](FakeEditHub& h) { EventClearSelect(&h); }},
      {"border inside", [&](FakeEditHub& h) { EventFillSelectBorder(&h, red, borderInside, 5, nullptr); }},
      {"border outside", [&](FakeEditHub& h) { EventFillSelectBorder(&h, red, borderOutside, 5, nullptr); }},
      {"border on the edge", [&](FakeEditHub& h) { EventFillSelectBorder(&h, red, borderLine, 4, nullptr); }},
      {"bucket on the picture", [&](FakeEditHub& h) { EventFillBucket(&h, kEmptyX, kEmptyY, red, 255, 0, nullptr); }},
      {"bucket on the layer, gaps closed",
       [&](FakeEditHub& h) {
         h.control.bucketType = 1;
         EventFillBucket(&h, kEmptyX, kEmptyY, red, 255, 3, nullptr);
       }},
      {"bucket on a patch, smoothed",
       [&](FakeEditHub& h) {
         h.control.bucketType = 1, h.control.bucketAA = true, h.control.bucketProtect = false;
         EventFillBucket(&h, kPatchX, kPatchY, red, 255, 0, nullptr);
       }},
      {"gradient", [](FakeEditHub& h) { EventFillGrad(&h, 20, 10, 280, 190, nullptr); }},
      {"bucket, undone and redone, then cleared",
       [&](FakeEditHub& h) {
         // Undo and redo put tiles back from the record, so the clear starts from storage shaped
         // by history and not by the twins. The order matters: redo has a step to bring back only
         // straight after the undo.
         EventFillBucket(&h, kEmptyX, kEmptyY, red, 255, 2, nullptr);
         int kind = 0;
         UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &kind);
         UndoRedoAct(undoModeRedo, nullptr, &h.doc, &h.view, &h.undo, &kind);
         EventClearSelect(&h);
         UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &kind);
       }},
  };
  RunTable(std::begin(cases), std::end(cases));
}

// Commands on the whole layer. As the table runs on every depth, each conversion is also asked for
// on a layer that already has the target depth. The conversions are why the comparison covers the
// type and all three images.
TEST(StorageIndependence, LayerCommands) {
  const CommandCase cases[] = {
      {"one grey", [](FakeEditHub& h) { EventLayerHomogen(&h, 90, nullptr); }},
      {"mirror", [](FakeEditHub& h) { EventLayerMirror(&h); }},
      {"layer expand", [](FakeEditHub& h) { EventLayerExtend(&h, 5, nullptr); }},
      {"layer contract", [](FakeEditHub& h) { EventLayerShrink(&h, 3, nullptr); }},
      {"to 1-bit", [](FakeEditHub& h) { EventLayerConvert1(&h); }},
      {"to grey", [](FakeEditHub& h) { EventLayerConvert8(&h, true); }},
      {"to colour", [](FakeEditHub& h) { EventLayerConvert32(&h); }},
  };
  RunTable(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace neet
