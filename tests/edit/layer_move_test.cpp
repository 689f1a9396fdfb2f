#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/select_edit.h"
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

// The selection carried along by a cut part no longer covers the canvas:
// undoing a later selection step must give back the moved selection, not
// the whole canvas; carried wholly off the canvas, nothing is selected.
TEST(LayerMove, WholeCanvasSelectionCarriedAlongKeepsItsShapeThroughUndo) {
  struct Case {
    int dx;
    int firstSelected;  // leftmost selected column afterwards, -1 for none
  };
  for (const Case c : {Case{50, 50}, Case{400, -1}}) {
    SCOPED_TRACE(c.dx);
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
    hub.doc.ActiveLayer()->Image32().PixelSet(45, 25, TBpp32{9, 9, 9, 255});
    EventSelectAll(&hub);
    hub.view.floating->BeginMovePart(true);
    hub.view.floating->AddMovePartOfs(c.dx, 0);
    ASSERT_EQ(EventLayerMovePart(&hub), kUpdateLayerMove);
    CMangaSelect& select = *hub.doc.ActiveSelect();
    const auto selectedColumns = [&] {
      std::vector<int> columns;
      for (int x = 0; x < 300; ++x)
        if (select.Mask().PixelGet(x, 100) != 0) columns.push_back(x);
      return columns;
    };
    const std::vector<int> moved = selectedColumns();
    ASSERT_EQ(moved.empty() ? -1 : moved.front(), c.firstSelected);
    const int steps = hub.undo.Count();
    EventSelectClear(&hub);
    if (c.firstSelected < 0) {
      EXPECT_EQ(hub.undo.Count(), steps) << "nothing selected: deselecting records nothing";
      EXPECT_EQ(select.ShapeState(), CMangaSelect::kShapeNone);
      continue;
    }
    int kind = -1;
    UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
    EXPECT_EQ(selectedColumns(), moved) << "Undo of Deselect gives back the moved selection";
  }
}

// A click inside the selection that moves the part by less than a pixel
// leaves the pixels, the history and the edited mark as they were.
TEST(LayerMove, PartMoveOfNothingChangesNothing) {
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(300, 200, layerType32));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    layer.Image32().PixelSet(45, 25, TBpp32{9, 9, 9, 255});
    hub.doc.ActiveSelect()->Mask().PixelSet(45, 25, TBpp8(255));
    hub.doc.SetEdited(false);
    const uint64_t before = DocumentFingerprint(hub.doc);
    hub.view.floating->BeginMovePart(cut);
    hub.view.floating->AddMovePartOfs(0.3, -0.2);
    EXPECT_EQ(EventLayerMovePart(&hub), kUpdateLayerMove);
    EXPECT_EQ(DocumentFingerprint(hub.doc), before);
    EXPECT_EQ(hub.undo.Count(), 0);
    EXPECT_FALSE(hub.doc.Edited());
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

// Where every object of a layer lies, exactly.
struct ObjectPlaces {
  std::vector<NRECT> rects;
  std::vector<std::vector<CVector2<double>>> points;
  bool operator==(const ObjectPlaces& o) const {
    if (points != o.points || rects.size() != o.rects.size()) return false;
    for (size_t i = 0; i < rects.size(); ++i)
      if (rects[i].x != o.rects[i].x || rects[i].y != o.rects[i].y) return false;
    return true;
  }
};

ObjectPlaces PlacesOf(CMangaLayer& layer) {
  ObjectPlaces p;
  for (int k = 0; k < layer.Vectors().count(); ++k) {
    p.rects.push_back(layer.Vectors()[k]->rect);
    p.points.push_back(layer.Vectors()[k]->points);
  }
  return p;
}

void Step(FakeEditHub& hub, int mode) {
  int kind = -1;
  UndoRedoAct(mode, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
}

// A document whose vector layer holds a rectangle and a polygon off the
// whole pixels, both selected, with a 100-pixel grid to snap to.
struct SnapDoc {
  SnapDoc() {
    hub.system.grid.unit = 0;
    hub.system.grid.pixelX = hub.system.grid.pixelY = 100;
    EXPECT_TRUE(hub.doc.Initialize(400, 300, layerTypeVector));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    hub.doc.AddVector(&layer, -1)->SetRect(83, 87, 20, 20);
    hub.doc.AddVector(&layer, -1)->SetPolygon({{10.4, 20.6}, {60.2, 20.6}, {35.5, 70.1}}, false, 1.0);
    for (int k = 0; k < 2; ++k) layer.Vectors().set_selected(k, true);
  }
  CMangaLayer& Layer() { return *hub.doc.ActiveLayer(); }
  CMangaAlign align;
  FakeEditHub hub{&align};
};

TEST(LayerMove, SnappedObjectMovesUndoAndRedoExactly) {
  for (TMangaAlignShape shape : {alignShapeGrid, alignShapeNone}) {
    SCOPED_TRACE(shape);
    SnapDoc d;
    d.align.SetShape(shape);
    const ObjectPlaces before = PlacesOf(d.Layer());
    d.Layer().SetMoving(-40, -40);
    EXPECT_EQ(EventLayerMove(&d.hub, true), kUpdateLayerMove);
    const ObjectPlaces after = PlacesOf(d.Layer());
    if (shape == alignShapeGrid) {
      EXPECT_EQ(after.rects[0].x, 0);
      EXPECT_EQ(after.rects[0].y, 0);
    }
    EXPECT_EQ(after.points[1][0].x, std::floor(after.points[1][0].x)) << "snapped to whole pixels";
    EXPECT_EQ(d.hub.undo.NextUndo()->name, "Move Vector");
    Step(d.hub, undoModeUndo);
    EXPECT_TRUE(PlacesOf(d.Layer()) == before);
    Step(d.hub, undoModeRedo);
    EXPECT_TRUE(PlacesOf(d.Layer()) == after);
  }
}

TEST(LayerMove, MovesTheSnapLeavesAloneKeepTheirDistanceStep) {
  // Whole pixels on no grid: snapping changes nothing, and the step is the
  // plain distance, unsnapped or not.
  for (bool snap : {true, false}) {
    SCOPED_TRACE(snap);
    SnapDoc d;
    d.Layer().Vectors()[1]->SetPolygon({{10, 20}, {60, 20}, {35, 70}}, false, 1.0);
    const ObjectPlaces before = PlacesOf(d.Layer());
    d.Layer().SetMoving(-7, 5);
    EXPECT_EQ(EventLayerMove(&d.hub, snap), kUpdateLayerMove);
    EXPECT_EQ(d.hub.undo.NextUndo()->type, undoVectorMoves);
    EXPECT_EQ(d.Layer().Vectors()[0]->rect.x, 76);
    Step(d.hub, undoModeUndo);
    EXPECT_TRUE(PlacesOf(d.Layer()) == before);
  }
}

TEST(LayerMove, SnappedTurnUndoesToTheStartAndRedoesToTheSnap) {
  SnapDoc d;
  d.align.SetShape(alignShapeGrid);
  d.Layer().Vectors().set_selected(0, false);
  ASSERT_EQ(d.Layer().Vectors().current(), 1) << "the polygon is the active object";
  const ObjectPlaces before = PlacesOf(d.Layer());
  // What the rotate drag does before its release.
  d.Layer().AddRoting(0.7, 35, 40);
  EXPECT_EQ(EventLayerRotate(&d.hub, 35, 40), kUpdateLayerMove);
  const ObjectPlaces after = PlacesOf(d.Layer());
  EXPECT_EQ(std::fmod(after.points[1][0].x, 100.0), 0) << "on the grid";
  Step(d.hub, undoModeUndo);
  const ObjectPlaces undone = PlacesOf(d.Layer());
  ASSERT_EQ(undone.points[1].size(), before.points[1].size());
  for (size_t i = 0; i < before.points[1].size(); ++i) {
    EXPECT_NEAR(undone.points[1][i].x, before.points[1][i].x, 1e-9);
    EXPECT_NEAR(undone.points[1][i].y, before.points[1][i].y, 1e-9);
  }
  Step(d.hub, undoModeRedo);
  EXPECT_TRUE(PlacesOf(d.Layer()) == after);
}

// The coordinates a turn moves, bit for bit: polygon points and stroke
// points with their pressures.
std::vector<double> TurnedCoordinates(const CMangaLayer& layer) {
  std::vector<double> out;
  for (int k = 0; k < layer.Vectors().count(); ++k) {
    const CMangaVector& o = *layer.Vectors()[k];
    for (const auto& p : o.points) out.insert(out.end(), {p.x, p.y});
    for (const auto& p : o.strokePoints) out.insert(out.end(), {p.x, p.y, p.pressure});
  }
  return out;
}

// A rotate drag turns the objects a little at each pointer move; undo must
// put them back exactly where they were, and redo exactly where the drag
// left them, however often the user goes back and forth: by the step's own
// turn (visible objects), by the kept layer (a hidden object among them),
// and with the snap of the rulers.
TEST(LayerMove, TurnsUndoAndRedoToTheExactCoordinates) {
  enum Path { kTurn, kHidden, kRulers };
  for (Path path : {kTurn, kHidden, kRulers}) {
    SCOPED_TRACE(path);
    CMangaAlign align;
    FakeEditHub hub(path == kRulers ? &align : nullptr);
    ASSERT_TRUE(hub.doc.Initialize(400, 300, layerTypeVector));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    hub.doc.AddVector(&layer, -1)->SetPolygon({{10.4, 20.6}, {60.2, 20.6}, {35.5, 70.1}}, false, 1.0);
    hub.doc.AddVector(&layer, -1)->SetStroke({{110.3, 120.7, 0.5}, {160.1, 121.9, 0.8}, {135.6, 170.2, 1}}, 3, 1, true);
    for (int k = 0; k < 2; ++k) layer.Vectors().set_selected(k, true);
    if (path == kHidden) layer.Vectors()[0]->prop.visible = false;
    const std::vector<double> before = TurnedCoordinates(layer);
    for (int i = 0; i < 40; ++i) layer.AddRoting(i % 3 == 0 ? -0.013 : 0.037, 120.5, 95.25);
    ASSERT_EQ(EventLayerRotate(&hub, 120.5, 95.25), kUpdateLayerMove);
    ASSERT_EQ(hub.undo.Count(), 1);
    EXPECT_EQ(hub.undo.NextUndo()->type, path == kTurn ? undoVectorRotates : undoLayer);
    const std::vector<double> after = TurnedCoordinates(layer);
    ASSERT_NE(after, before);
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(round);
      Step(hub, undoModeUndo);
      EXPECT_EQ(TurnedCoordinates(layer), before);
      Step(hub, undoModeRedo);
      EXPECT_EQ(TurnedCoordinates(layer), after);
    }
  }
}

// Moving points off the whole pixels by whole pixels and back is not exact
// in floating point (0.1 + 3 - 3 is not 0.1): undo and redo of a move or a
// centring must land on the coordinates the objects had, bit for bit, and
// still move rectangles by the distance.
TEST(LayerMove, MovesUndoAndRedoToTheExactCoordinates) {
  for (bool centre : {false, true}) {
    SCOPED_TRACE(centre);
    FakeEditHub hub;
    ASSERT_TRUE(hub.doc.Initialize(400, 300, layerTypeVector));
    CMangaLayer& layer = *hub.doc.ActiveLayer();
    hub.doc.AddVector(&layer, -1)->SetPolygon({{0.1, 20.3}, {60.7, 0.1}, {35.3, 70.9}}, false, 1.0);
    hub.doc.AddVector(&layer, -1)->SetStroke({{110.3, 120.7, 0.5}, {160.1, 121.9, 0.8}}, 3, 1, true);
    hub.doc.AddVector(&layer, -1)->SetRect(83, 87, 20, 20);
    for (int k = 0; k < 3; ++k) layer.Vectors().set_selected(k, true);
    const std::vector<double> before = TurnedCoordinates(layer);
    const ObjectPlaces placesBefore = PlacesOf(layer);
    if (centre) {
      ASSERT_EQ(EventLayerCenter(&hub), kUpdateLayerMove);
    } else {
      layer.SetMoving(3, -7);
      ASSERT_EQ(EventLayerMove(&hub, false), kUpdateLayerMove);
    }
    ASSERT_EQ(hub.undo.NextUndo()->type, undoVectorMoves);
    const std::vector<double> after = TurnedCoordinates(layer);
    const ObjectPlaces placesAfter = PlacesOf(layer);
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      Step(hub, undoModeUndo);
      EXPECT_EQ(TurnedCoordinates(layer), before);
      EXPECT_TRUE(PlacesOf(layer) == placesBefore);
      Step(hub, undoModeRedo);
      EXPECT_EQ(TurnedCoordinates(layer), after);
      EXPECT_TRUE(PlacesOf(layer) == placesAfter);
    }
  }
}

// A vector layer of two triangles, the second one active and selected.
CMangaLayer& TwoTriangles(FakeEditHub& hub) {
  EXPECT_TRUE(hub.doc.Initialize(400, 300, layerTypeVector));
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  hub.doc.AddVector(&layer, -1)->SetPolygon({{10, 20}, {60, 20}, {35, 70}}, false, 1.0);
  hub.doc.AddVector(&layer, -1)->SetPolygon({{110, 120}, {160, 120}, {135, 170}}, false, 1.0);
  return layer;
}

TEST(LayerMove, ATurnOfAnotherObjectUndoesByItsOwnAngle) {
  // Both records: the turn back (no rulers) and the kept layer (points
  // rounded by the snap).
  for (bool rulers : {false, true}) {
    SCOPED_TRACE(rulers);
    CMangaAlign align;
    FakeEditHub hub(rulers ? &align : nullptr);
    CMangaLayer& layer = TwoTriangles(hub);
    auto& objects = layer.Vectors();
    objects.set_selected(0, true);
    ASSERT_EQ(objects.current(), 1);
    layer.AddRoting(0.3, 100, 100);
    ASSERT_EQ(EventLayerRotate(&hub, 100, 100), kUpdateLayerMove);
    // Now the other one alone.
    objects.set_selected(1, false);
    objects.select_adjust();
    ASSERT_EQ(objects.current(), 0);
    const std::vector<CVector2<double>> before = objects[0]->points;
    layer.AddRoting(0.2, 100, 100);
    ASSERT_EQ(EventLayerRotate(&hub, 100, 100), kUpdateLayerMove);
    Step(hub, undoModeUndo);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(objects[0]->points[i].x, before[i].x, 1e-9);
      EXPECT_NEAR(objects[0]->points[i].y, before[i].y, 1e-9);
    }
  }
}

TEST(LayerMove, HiddenSelectedObjectsComeBackOnUndo) {
  // Centring and turning move every selected object, hidden ones too.
  for (bool turn : {false, true}) {
    SCOPED_TRACE(turn);
    FakeEditHub hub;
    CMangaLayer& layer = TwoTriangles(hub);
    layer.Vectors().set_selected(0, true);
    layer.Vectors()[0]->prop.visible = false;
    const ObjectPlaces before = PlacesOf(layer);
    if (turn) {
      layer.AddRoting(0.5, 100, 100);
      ASSERT_EQ(EventLayerRotate(&hub, 100, 100), kUpdateLayerMove);
    } else {
      ASSERT_EQ(EventLayerCenter(&hub), kUpdateLayerMove);
    }
    ASSERT_NE(PlacesOf(layer).points[0], before.points[0]);
    Step(hub, undoModeUndo);
    const ObjectPlaces undone = PlacesOf(layer);
    for (int k = 0; k < 2; ++k)
      for (size_t i = 0; i < before.points[k].size(); ++i) {
        EXPECT_NEAR(undone.points[k][i].x, before.points[k][i].x, 1e-9);
        EXPECT_NEAR(undone.points[k][i].y, before.points[k][i].y, 1e-9);
      }
  }
}

TEST(LayerMove, LinkedVectorLayerMovesOnlyItsSelectedObjects) {
  // Both drags: the move tool gives the linked layer its offset too, the
  // path tool's object drag only the active layer.
  for (bool linkedMoves : {true, false}) {
    SCOPED_TRACE(linkedMoves);
    SnapDoc d;
    d.align.SetShape(alignShapeGrid);
    int index = -1;
    CMangaLayer* raster = d.hub.doc.AddLayer32(&index, false);
    ASSERT_NE(raster, nullptr);
    raster->Image32().PixelSet(50, 50, TBpp32{1, 2, 3, 255});
    CMangaLayer& layer = *d.hub.doc.LayerAt(0);
    d.hub.doc.SetActive(0);
    layer.Vectors().set_selected(1, false);
    layer.SetGroup(2);
    raster->SetGroup(2);
    const uint64_t before = DocumentFingerprint(d.hub.doc);
    const ObjectPlaces places = PlacesOf(layer);
    layer.SetMoving(-40, -40);
    if (linkedMoves) raster->SetMoving(-40, -40);
    EXPECT_EQ(EventLayerMove(&d.hub, true), kUpdateLayerMove);
    const ObjectPlaces moved = PlacesOf(layer);
    EXPECT_EQ(moved.rects[0].x, 0) << "the selected one moves, snapped";
    EXPECT_EQ(moved.points[1], places.points[1]) << "the unselected one stays";
    const int at = linkedMoves ? 10 : 50;
    EXPECT_EQ(raster->Image32().PixelGet(at - raster->OffsetX(), at - raster->OffsetY()).a, 255);
    const uint64_t after = DocumentFingerprint(d.hub.doc);
    Step(d.hub, undoModeUndo);
    EXPECT_EQ(DocumentFingerprint(d.hub.doc), before);
    EXPECT_TRUE(PlacesOf(layer) == places);
    Step(d.hub, undoModeRedo);
    EXPECT_EQ(DocumentFingerprint(d.hub.doc), after);
  }
}

}  // namespace
}  // namespace neet
