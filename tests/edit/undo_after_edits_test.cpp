// Undo after edits that were refused, moved a whole-canvas selection, or
// changed a layer's properties around moves: every undo gives back exactly
// the document before the step it undoes.
#include <gtest/gtest.h>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/support/allocation_probe.h"

namespace neet {
namespace {

using testing_fingerprint::DocumentFingerprint;
using testing_fingerprint::Layout;

void Undo(FakeEditHub& hub) {
  int kind = -1;
  UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
}

TEST(UndoAfterEdits, ARefusedCanvasTurnRecordsNothing) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  hub.doc.ActiveLayer()->Image32().PixelSet(10, 10, TBpp32{1, 2, 3, 255});
  {
    // A colour tile takes 64 KiB: the turn cannot copy one.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventRotate(&hub, 0);
  }
  EXPECT_EQ(hub.undo.Count(), 0);
  // A turn that succeeds is recorded.
  EventRotate(&hub, 4);
  EXPECT_EQ(hub.undo.Count(), 1);
}

TEST(UndoAfterEdits, RefusedLayerMovesRecordNothing) {
  // A move that would make the image wider than three canvases is refused.
  constexpr double kTooFar = 3.0 * 32760;
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  CMangaLayer& single = *hub.doc.ActiveLayer();
  single.Image32().PixelSet(10, 10, TBpp32{1, 2, 3, 255});
  single.SetMoving(kTooFar, 0);
  EventLayerMove(&hub, false);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_EQ(single.OffsetX(), 0);

  // Linked layers: only the one that moved is in the record, and undo
  // brings back exactly the document before.
  int index = -1;
  ASSERT_NE(hub.doc.AddLayer32(&index, false), nullptr);
  for (int i = 0; i < 2; ++i) {
    hub.doc.LayerAt(i)->SetGroup(1);
    hub.doc.LayerAt(i)->Image32().PixelSet(20 + i, 20, TBpp32{4, 5, 6, 255});
  }
  const uint64_t before = DocumentFingerprint(hub.doc);
  hub.doc.LayerAt(0)->SetMoving(kTooFar, 0);
  hub.doc.LayerAt(1)->SetMoving(5, 7);
  EventLayerMove(&hub, false);
  ASSERT_EQ(hub.undo.Count(), 1);
  EXPECT_EQ(hub.undo.NextUndo()->list, std::vector<int>{1});
  Undo(hub);
  EXPECT_EQ(DocumentFingerprint(hub.doc), before);

  // When every linked move is refused there is nothing to undo.
  hub.doc.LayerAt(0)->SetMoving(kTooFar, 0);
  hub.doc.LayerAt(1)->SetMoving(0, kTooFar);
  const int steps = hub.undo.Count();
  EventLayerMove(&hub, false);
  EXPECT_EQ(hub.undo.Count(), steps);
}

TEST(UndoAfterEdits, AMovedWholeCanvasSelectionIsNoLongerTheWholeCanvas) {
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  EventSelectAll(&hub);
  EventSelectMove(&hub, 40, 30);
  CMangaSelect& select = *hub.doc.ActiveSelect();
  EXPECT_EQ(select.ShapeState(), CMangaSelect::kShapeOther);
  const uint64_t moved = DocumentFingerprint(hub.doc);
  EventSelectAll(&hub);
  Undo(hub);
  EXPECT_EQ(DocumentFingerprint(hub.doc), moved);
  EXPECT_EQ(select.Mask().PixelGet(10, 10), 0);
  EXPECT_EQ(select.Mask().PixelGet(50, 40), 255);
}

// A property change recorded as the panels record it.
void ChangeProperties(FakeEditHub& hub) {
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  hub.undo.PushUndoLayerProp(hub.doc.ActiveIndex(), layer.Prop(), "Layer Property");
  layer.SetAlpha(77);
  layer.SetName(L"changed");
}

TEST(UndoAfterEdits, UndoingAPropertyChangeAroundAMoveLeavesThePixelsInPlace) {
  const TLayerType kinds[] = {layerType32, layerType8, layerType1, layerTypeText};
  for (TLayerType kind : kinds) {
    SCOPED_TRACE(int(kind));
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(300, 200, kind));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    layer.Image32().PixelSet(94, 54, TBpp32{1, 2, 3, 255});
    layer.Image8().PixelSet(94, 54, TBpp8(200));
    layer.Image1().PixelSet(94, 54, TBpp1(1));
    const uint64_t before = DocumentFingerprint(hub.doc);
    ChangeProperties(hub);
    const uint64_t changed = DocumentFingerprint(hub.doc);
    layer.SetMoving(-200, -140);
    EventLayerMove(&hub, false);
    Undo(hub);
    EXPECT_EQ(DocumentFingerprint(hub.doc), changed);
    Undo(hub);
    EXPECT_EQ(DocumentFingerprint(hub.doc), before);
  }
}

TEST(UndoAfterEdits, APropertyChangeAfterATurnUndoesWithoutMovingPixels) {
  // Turn, change, move, undo, undo: the pixel comes back where the turn
  // put it, not at an offset the property record kept.
  FakeEditHub hub;
  ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  layer.SetMoving(-150, -100);
  layer.Image32().PixelSet(244, 154, TBpp32{1, 2, 3, 255});
  EventLayerMove(&hub, false);
  EventRotate(&hub, 4);
  const uint64_t turned = DocumentFingerprint(hub.doc);
  ChangeProperties(hub);
  hub.doc.ActiveLayer()->SetMoving(-200, -140);
  EventLayerMove(&hub, false);
  Undo(hub);
  Undo(hub);
  EXPECT_EQ(DocumentFingerprint(hub.doc), turned);
}

TEST(UndoAfterEdits, UndoingAMoveGivesBackTheLayersPlaceForTheStepsBefore) {
  // An image that starts left of the canvas around drawing that no longer
  // reaches there; a fill; a move, which lays the image out afresh. Undoing
  // the move must give the image its place back, or the undone fill (kept
  // where the image lay) changes the wrong pixels.
  for (TLayerType kind : {layerType32, layerType8, layerType1}) {
    SCOPED_TRACE(int(kind));
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(212, 188, kind));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    for (int y = 0; y < 188; y += 3)
      for (int x = 70; x < 212; x += 2) {
        layer.Image32().PixelSet(x, y, TBpp32{1, 2, 3, 255});
        layer.Image8().PixelSet(x, y, TBpp8(200));
        layer.Image1().PixelSet(x, y, TBpp1(1));
      }
    layer.SetMoving(-100, 0);
    EventLayerMove(&hub, false);
    ASSERT_EQ(layer.OffsetX(), -128);
    for (int y = 0; y < 188; ++y)
      for (int x = 0; x < 128; ++x) {
        layer.Image32().PixelSet(x, y, TBpp32{});
        layer.Image8().PixelSet(x, y, TBpp8(0));
        layer.Image1().PixelSet(x, y, TBpp1(0));
      }
    const uint64_t before = DocumentFingerprint(hub.doc, Layout::kContent);
    EventFillRect(&hub, 20, 30, 40, 50, 40, 50, TBpp32{200, 100, 50, 255}, 255);
    const uint64_t filled = DocumentFingerprint(hub.doc, Layout::kContent);
    layer.SetMoving(5, 7);
    EventLayerMove(&hub, false);
    ASSERT_EQ(hub.undo.Count(), 3);
    Undo(hub);
    EXPECT_EQ(DocumentFingerprint(hub.doc, Layout::kContent), filled);
    Undo(hub);
    EXPECT_EQ(DocumentFingerprint(hub.doc, Layout::kContent), before);
  }
}

TEST(UndoAfterEdits, UndoingAMoveOfSeveralLayersGivesBackEachOnesPlace) {
  // As above with the image moved along with a vector layer whose points
  // lie off the whole pixels: the two linked, or both in a folder that is
  // moved. Each must get back its place, the points theirs bit for bit.
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder);
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(212, 188, layerType32));
    int index = -1;
    CMangaLayer& objects = *hub.doc.AddLayerVector(&index, false);
    hub.doc.AddVector(&objects, -1)->SetPolygon({{0.1, 20.3}, {60.7, 0.1}, {35.3, 70.9}}, false, 1.0);
    hub.doc.AddVector(&objects, -1)->SetStroke({{110.3, 120.7, 0.5}, {160.1, 121.9, 0.8}}, 3, 1, true);
    CMangaLayer& image = *hub.doc.LayerAt(0);
    for (int y = 0; y < 188; y += 3)
      for (int x = 70; x < 212; x += 2) image.Image32().PixelSet(x, y, TBpp32{1, 2, 3, 255});
    CMangaLayer* mover = &image;
    if (folder) {
      mover = hub.doc.AddLayerFolder(&index, false);
      image.SetParentID(mover->ID());
      objects.SetParentID(mover->ID());
    } else {
      image.SetGroup(1);
      objects.SetGroup(1);
    }
    auto select = [&](const CMangaLayer* layer) {
      for (int i = 0; i < hub.doc.LayerNum(); ++i)
        if (hub.doc.LayerAt(i) == layer) hub.doc.SetActive(i);
    };
    // What the move tool's drag leaves pending on the layers that go along.
    auto move = [&](int dx, int dy) {
      select(mover);
      for (int i = 0; i < hub.doc.LayerNum(); ++i) hub.doc.LayerAt(i)->SetMoving(dx, dy);
      ASSERT_EQ(EventLayerMove(&hub, false), kUpdateLayerMove);
      ASSERT_EQ(hub.undo.NextUndo()->type, undoLayerMoveMany);
    };
    move(-100, 0);
    ASSERT_EQ(image.OffsetX(), -128);
    for (int y = 0; y < 188; ++y)
      for (int x = 0; x < 128; ++x) image.Image32().PixelSet(x, y, TBpp32{});
    const uint64_t before = DocumentFingerprint(hub.doc, Layout::kContent);
    select(&image);
    EventFillRect(&hub, 20, 30, 40, 50, 40, 50, TBpp32{200, 100, 50, 255}, 255);
    const uint64_t filled = DocumentFingerprint(hub.doc, Layout::kContent);
    move(5, 7);
    const uint64_t moved = DocumentFingerprint(hub.doc, Layout::kContent);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      Undo(hub);
      EXPECT_EQ(DocumentFingerprint(hub.doc, Layout::kContent), filled);
      Undo(hub);
      EXPECT_EQ(DocumentFingerprint(hub.doc, Layout::kContent), before);
      for (int k = 0; k < 2; ++k) {
        int kind = -1;
        UndoRedoAct(undoModeRedo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
      }
      EXPECT_EQ(DocumentFingerprint(hub.doc, Layout::kContent), moved);
    }
  }
}

}  // namespace
}  // namespace neet
