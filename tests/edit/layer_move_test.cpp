#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/view/manga_view_floating.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"

namespace neet {
namespace {

using testing_fingerprint::DocumentFingerprint;

TEST(LayerMove, ZeroMovesAddNothingAndClearThePendingOffsets) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  hub.doc.ActiveLayer()->SetMoving(0.3, -0.4);
  EXPECT_EQ(EventLayerMove(&hub, false), 0);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_EQ(hub.doc.ActiveLayer()->MovingX(), 0);
}

TEST(LayerMove, LinkedLayersUndoByTheirOwnOffsets) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  int index = -1;
  ASSERT_NE(hub.doc.AddLayer32(&index, false), nullptr);
  for (int i = 0; i < 2; ++i) {
    hub.doc.LayerAt(i)->SetGroup(1);
    hub.doc.LayerAt(i)->Image32().PixelSet(10 + i, 10, TBpp32{1, 2, 3, 255});
  }
  const uint64_t before = DocumentFingerprint(hub.doc);
  // The active layer moved with Shift (one axis); the other by its own drag.
  hub.doc.LayerAt(1)->SetMoving(20, 0);
  hub.doc.LayerAt(0)->SetMoving(7, 9);
  EXPECT_EQ(EventLayerMove(&hub, false), kUpdateLayerMove);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Move Layers");
  int kind = -1;
  UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);
}

TEST(LayerMove, PartMovesCarryTheSelectionOnlyWhenCut) {
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    for (int y = 20; y < 30; ++y)
      for (int x = 40; x < 50; ++x) {
        layer.Image32().PixelSet(x, y, TBpp32{9, 9, 9, 255});
        hub.doc.ActiveSelect()->Mask().PixelSet(x, y, TBpp8(255));
      }
    CMangaViewFloating& floating = *hub.view.floating;
    floating.BeginMovePart(cut);
    floating.AddMovePartOfs(-10, 5);
    EXPECT_EQ(EventLayerMovePart(&hub), kUpdateLayerMove);
    EXPECT_EQ(layer.Image32().PixelGet(30, 25).a, 255);
    EXPECT_EQ(layer.Image32().PixelGet(45, 22).a, cut ? 0 : 255);
    EXPECT_EQ(hub.doc.ActiveSelect()->Mask().PixelGet(30, 25), cut ? 255 : 0);
    EXPECT_EQ(hub.undo.NextUndo()->name, cut ? "Move Selected" : "Copy Selected");
  }
}

TEST(LayerMove, RefusedPartMovePutsThePixelsBack) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  layer.Image32().PixelSet(45, 25, TBpp32{9, 9, 9, 255});
  hub.doc.ActiveSelect()->Mask().PixelSet(45, 25, TBpp8(255));
  hub.view.floating->BeginMovePart(true);
  layer.SetLocked(true);
  EXPECT_EQ(EventLayerMovePart(&hub), 0);
  EXPECT_EQ(layer.Image32().PixelGet(45, 25).a, 255) << "the lifted part is not lost";
}

TEST(LayerMove, CentringUsesTheIntegerHalf) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(101, 100, layerTypeVector));
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  hub.doc.AddVector(&layer, 0)->SetRect(0, 0, 10, 10);
  EXPECT_EQ(EventLayerCenter(&hub), kUpdateLayerMove);
  double x = 0, y = 0;
  layer.Vectors()[0]->RegionCenter(&x, &y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Vector Centering");
  EXPECT_EQ(EventLayerRotate(&hub, 50, 50), 0) << "no pending turn";
  // Centred again: nothing moves, so no second step and no edit mark.
  hub.doc.SetEdited(false);
  EXPECT_EQ(EventLayerCenter(&hub), kUpdateLayerMove);
  EXPECT_EQ(hub.undo.Count(), 1);
  EXPECT_FALSE(hub.doc.Edited());
}

}  // namespace
}  // namespace neet
