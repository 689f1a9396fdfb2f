#include <string>

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/edit/manga_undo.h"
#include "tests/files/tile_test_support.h"
#include "tests/image/tiled_test_support.h"

namespace neet {
namespace undo_history_test {

using testing_tiles::CountTiles;
using testing_tiles::NoiseTile;
using testing_tiles::SameTiles;

constexpr int kWidth = 300;
constexpr int kHeight = 200;

std::string Step(int i) { return "step " + std::to_string(i); }

// Small steps that hold no memory.
void PushSteps(CMangaUndo& undo, int from, int to) {
  for (int i = from; i < to; ++i) undo.PushUndoDpi(300, 600, Step(i));
}

class UndoHistory : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(doc.Initialize(kWidth, kHeight, layerType32)); }
  CImageTile32& Image() { return doc.LayerAt(0)->Image32(); }
  // A step that packs one noise tile.
  void PushNoise(uint32_t seed, const std::string& name) {
    NoiseTile(Image(), 0, 0, seed);
    const NRECT rect(0, 0, 128, 128);
    EXPECT_TRUE(undo.PushUndoRect(Image(), &rect, 0, name));
  }

  CMangaEngine doc{nullptr, nullptr};
  CMangaUndo undo;
};

TEST_F(UndoHistory, RingKeepsTheNewest128Steps) {
  PushSteps(undo, 0, 129);
  EXPECT_EQ(undo.Count(), 128);
  EXPECT_EQ(undo.NextUndo()->name, Step(128));
  for (int i = 0; i < 128; ++i) ASSERT_NE(undo.PopUndo(doc), nullptr) << i;
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(undo.PopUndo(doc), nullptr);
  EXPECT_EQ(undo.NextUndo(), nullptr);
  // The first step is gone: the oldest one left is the second.
  ASSERT_NE(undo.NextRedo(), nullptr);
  EXPECT_EQ(undo.NextRedo()->name, Step(1));
  EXPECT_EQ(undo.RedoOffset(), -128);
}

TEST_F(UndoHistory, UndoRedoWalkTheSameSteps) {
  PushSteps(undo, 0, 3);
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.PopUndo(doc)->name, Step(2));
  EXPECT_EQ(undo.PopUndo(doc)->name, Step(1));
  EXPECT_EQ(undo.NextRedo()->name, Step(1));
  EXPECT_EQ(undo.PopRedo(doc)->name, Step(1));
  EXPECT_EQ(undo.NextUndo()->name, Step(1));
  EXPECT_EQ(undo.NextRedo()->name, Step(2));
  EXPECT_EQ(undo.EditCount(), 2);
  EXPECT_EQ(undo.PopRedo(doc)->name, Step(2));
  EXPECT_EQ(undo.PopRedo(doc), nullptr);
  // The redo record of a resolution step sets the later resolution.
  undo.PopUndo(doc);
  EXPECT_EQ(undo.NextRedo()->param1, 600);
}

// Push, push, undo, push: the undone step is gone and its memory freed at
// once, not when its slot comes round again.
TEST_F(UndoHistory, PushDropsAndFreesUndoneSteps) {
  PushNoise(1, "a");
  const uint64_t first = undo.Size();
  EXPECT_GT(first, 0u);
  PushNoise(2, "b");
  NoiseTile(Image(), 0, 0, 3);
  ASSERT_NE(undo.PopUndo(doc), nullptr);
  EXPECT_GT(undo.Size(), 2 * first);  // b's undo and its redo capture
  undo.PushUndoDpi(300, 600, "c");
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.Size(), first);
  EXPECT_EQ(undo.PopUndo(doc)->name, "c");
  EXPECT_EQ(undo.PopUndo(doc)->name, "a");
}

TEST_F(UndoHistory, CutBySizeKeepsTheNewestStepsThatFit) {
  PushNoise(1, "probe");
  const uint64_t step = undo.Size();
  undo.Clear();
  undo.SetCutSize(step * 5 / 2);
  for (uint32_t i = 0; i < 6; ++i) PushNoise(i + 10, Step(int(i)));
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_LE(undo.Size(), undo.CutSize());
  EXPECT_EQ(undo.PopUndo(doc)->name, Step(5));
  EXPECT_EQ(undo.PopUndo(doc)->name, Step(4));
  EXPECT_FALSE(undo.CanUndo());

  // A step larger than the cap alone is kept as the only one.
  undo.Clear();
  PushSteps(undo, 0, 5);
  undo.SetCutSize(step / 2);
  PushNoise(20, "big");
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_EQ(undo.Size(), step);
  EXPECT_EQ(undo.NextUndo()->name, "big");
}

// The document counts as unchanged only in the very state it was saved in;
// a step pushed since the save is remembered even when undone again.
TEST_F(UndoHistory, SavePointFollowsTheState) {
  enum Op { push, undoStep, redoStep, save };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    bool changed;
    bool pushed;  // a step was pushed since the save (or clear)
  };
  const Case cases[] = {
      {"fresh", {}, false, false},
      {"edited", {push}, true, true},
      {"saved", {push, save}, false, false},
      {"save, undo", {push, save, undoStep}, true, false},
      {"save, undo, redo", {push, save, undoStep, redoStep}, false, false},
      {"save, undo, new edit", {push, save, undoStep, push}, true, true},
      {"undo to the saved state", {push, save, push, undoStep}, false, true},
      {"edit, undo, nothing saved", {push, undoStep}, false, true},
      {"save after undo, redo", {push, undoStep, save, redoStep}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    undo.Clear();
    for (Op op : c.ops) {
      if (op == push) undo.PushUndoDpi(300, 600, "dpi");
      if (op == undoStep) {
        ASSERT_NE(undo.PopUndo(doc), nullptr);
      }
      if (op == redoStep) {
        ASSERT_NE(undo.PopRedo(doc), nullptr);
      }
      if (op == save) undo.MarkSaved();
    }
    EXPECT_EQ(undo.Changed(), c.changed);
    EXPECT_EQ(undo.PushedSinceSaved(), c.pushed);
  }
  // Steps forgotten by the ring do not bring a saved state back.
  undo.Clear();
  undo.PushUndoDpi(300, 600, "saved");
  undo.MarkSaved();
  PushSteps(undo, 0, 200);
  EXPECT_TRUE(undo.Changed());
}

// A rectangle step restores the pixels (and which tiles exist) it covered;
// its redo capture holds the state after the edit.
TEST_F(UndoHistory, RectStepCapturesBeforeAndAfter) {
  NoiseTile(Image(), 1, 0, 1);
  CImageTile32 before;
  ASSERT_TRUE(before.Copy(Image()));
  const NRECT rect(100, 10, 100, 100);
  EXPECT_TRUE(undo.PushUndoRect(Image(), &rect, 0, "Fill"));
  NoiseTile(Image(), 0, 0, 2);
  Image().TileFree(1, 0);
  CImageTile32 after;
  ASSERT_TRUE(after.Copy(Image()));

  const TUndoData* back = undo.PopUndo(doc);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->type, undoRect32);
  ASSERT_TRUE(back->packed32->Deflate(Image()));
  EXPECT_TRUE(SameTiles(Image(), before));
  const TUndoData* forward = undo.PopRedo(doc);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(forward->param1, 0);
  ASSERT_TRUE(forward->packed32->Deflate(Image()));
  EXPECT_TRUE(SameTiles(Image(), after));
}

// Rectangles are clipped to the image: a far drag packs only the image's
// own tiles; an all-zero rectangle pushes nothing.
TEST_F(UndoHistory, RectanglesAreClippedToTheImage) {
  const NRECT null(0, 0, 0, 0);
  EXPECT_TRUE(undo.PushUndoRect(Image(), &null, 0, "none"));
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_EQ(undo.EditCount(), 0);

  const NRECT far(-2000000000, -2000000000, 2100000000, 2100000000);
  EXPECT_TRUE(undo.PushUndoRect(Image(), &far, 0, "far"));
  ASSERT_EQ(undo.Count(), 1);
  const NRECT clipped = undo.NextUndo()->rect;
  EXPECT_EQ(clipped.x, 0);
  EXPECT_EQ(clipped.y, 0);
  EXPECT_EQ(clipped.w, kWidth);
  EXPECT_EQ(clipped.h, kHeight);
  EXPECT_LT(undo.Size(), 4096u);

  CImageTile8& mask = doc.ActiveSelect()->Mask();
  const NRECT outside(kWidth + 10, 0, 50, 50);
  undo.PushUndoSelectRect(mask, &outside, 0, selectTypeRect, "Select");
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_EQ(undo.NextUndo()->rect.w, 0);
  undo.PushUndoSelectRect(mask, &null, 0, selectTypeNone, "Deselect");
  EXPECT_EQ(undo.Count(), 3);
}

// Moving part of a layer keeps the pixels under the clipped rectangle and
// the selection; the redo capture leaves tiles missing where the layer has
// none.
TEST_F(UndoHistory, MovePartKeepsThePixelsUnderTheRectangle) {
  NoiseTile(Image(), 1, 0, 6);
  NoiseTile(doc.ActiveSelect()->Mask(), 0, 0, 7);
  doc.ActiveSelect()->SetShapeState(CMangaSelect::kShapeOther);
  const NRECT rect(128, -50, 1000, 400);
  undo.PushUndoLayerMovePart(doc.LayerAt(0), 0, doc.ActiveSelect(), &rect, "Move");
  const TUndoData* step = undo.NextUndo();
  EXPECT_EQ(step->rect.x, 128);
  EXPECT_EQ(step->rect.y, 0);
  EXPECT_EQ(step->rect.w, kWidth - 128);
  EXPECT_EQ(step->rect.h, kHeight);
  ASSERT_NE(step->image32, nullptr);
  EXPECT_EQ(step->image32->Width(), kWidth - 128);
  EXPECT_EQ(step->image32->PixelGet(5, 9), Image().PixelGet(133, 9));
  EXPECT_EQ(step->selectType, CMangaSelect::kShapeOther);
  ASSERT_NE(step->select, nullptr);
  EXPECT_TRUE(SameTiles(*step->select, doc.ActiveSelect()->Mask()));

  Image().Clear();
  NoiseTile(Image(), 2, 1, 8);
  const TUndoData* back = undo.PopUndo(doc);
  ASSERT_NE(back, nullptr);
  const TUndoData* redo = undo.NextRedo();
  ASSERT_NE(redo->image32, nullptr);
  EXPECT_EQ(CountTiles(*redo->image32), 1);
  EXPECT_EQ(redo->image32->PixelGet(130, 130), Image().PixelGet(258, 130));
}

// A document step: undo captures the document as it is now for the redo.
TEST_F(UndoHistory, CoreStepKeepsBothDocuments) {
  NoiseTile(Image(), 0, 0, 4);
  undo.PushUndoCore(doc, "Canvas Size");
  ASSERT_TRUE(doc.Initialize(kWidth + 100, kHeight, layerType32));
  int index = 0;
  doc.AddLayer8(&index, false);

  const TUndoData* back = undo.PopUndo(doc);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->engine, nullptr);
  ASSERT_TRUE(back->engine->Deflate(doc));
  EXPECT_EQ(doc.Width(), kWidth);
  EXPECT_EQ(doc.LayerNum(), 1);
  EXPECT_EQ(CountTiles(Image()), 1);
  const TUndoData* forward = undo.PopRedo(doc);
  ASSERT_TRUE(forward->engine->Deflate(doc));
  EXPECT_EQ(doc.Width(), kWidth + 100);
  EXPECT_EQ(doc.LayerNum(), 2);
}

// Range steps are counted against the cap.
TEST_F(UndoHistory, RangeStepsAreCounted) {
  NoiseTile(Image(), 0, 0, 5);
  undo.PushUndoRange(doc, 0, 0, "Filter");
  EXPECT_GT(undo.Size(), 16384u);
}

TEST_F(UndoHistory, LayerListsAndMaterialsAreCaptured) {
  int index = 0;
  doc.AddLayer8(&index, false);
  doc.LayerAt(1)->SetGroup(4);
  undo.PushUndoGroup(doc, "Link");
  EXPECT_EQ(undo.NextUndo()->list, (std::vector<int>{-1, 4}));
  doc.LayerAt(0)->SetGroup(4);
  undo.PopUndo(doc);
  EXPECT_EQ(undo.NextRedo()->list, (std::vector<int>{4, 4}));

  CMangaLayer& layer = *doc.LayerAt(0);
  CMangaLayerOverlayProp frame;
  frame.x0 = 5;
  frame.y1 = 50;
  frame.fw = 3;
  ASSERT_NE(layer.Materials().AddFrame(frame, true, false), nullptr);
  undo.PushUndoMatMove(&layer, 0, "Material");
  const TUndoData* step = undo.NextUndo();
  EXPECT_EQ(step->param2, 0);
  EXPECT_EQ(step->param3, 1);
  EXPECT_EQ(step->values[0], 5);
  EXPECT_EQ(step->values[3], 50);
  EXPECT_EQ(step->values[4], 3);
}

}  // namespace
}  // namespace neet
