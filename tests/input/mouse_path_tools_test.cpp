// Vector path editing through the pointer: adding, moving and removing
// vertices, bending and swinging lines, and drags whose object changes
// under them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using Points = std::vector<CVector2<double>>;

class PathTest : public MouseTest {
 public:
  void SetUp() override {
    MouseTest::SetUp();
    doc->SetActive(layerVector);
    MangaTool().SetPath();
  }
  void SubTool(int i) { MangaTool().pathTool = i; }  // 0 operate, 1 add, 2 delete, 3 deform
  CMangaVector* Add(const Points& points, TVectorType type = vectorTypePolygon) {
    CMangaVector* v = doc->AddVector(doc->ActiveLayer(), -1);
    EXPECT_NE(v, nullptr);
    if (type == vectorTypeLine)
      v->SetLine(points, false, 1.0, 2);
    else
      v->SetPolygon(points, false, 1.0);
    return v;
  }
  // Hover, press, moves by the client offsets and release, at image points.
  void DragFrom(double ix, double iy, const std::vector<std::pair<double, double>>& offsets) {
    const CVector2<double> c = Client(ix, iy);
    Move(c.x, c.y);
    Down(c.x, c.y);
    for (const auto& [dx, dy] : offsets) Move(c.x + dx, c.y + dy);
    const auto& end = offsets.empty() ? std::pair<double, double>{0, 0} : offsets.back();
    Up(c.x + end.first, c.y + end.second);
  }
};

TEST_F(PathTest, AClickOnAVertexPushesNoStepAndADragOne) {
  struct Case {
    int subTool;
    TVectorType type;
    const char* step;
  } cases[] = {{0, vectorTypePolygon, "Anchor (Move)"}, {3, vectorTypeLine, "Transform (Line)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SubTool(c.subTool);
    CMangaVector* object = Add({{60, 100}, {100, 100}, {140, 100}}, c.type);
    const Points before = object->points;
    const int steps = undo.EditCount();
    doc->SetEdited(false);
    DragFrom(100, 100, {});
    EXPECT_EQ(object->points, before);
    EXPECT_EQ(undo.EditCount(), steps);
    EXPECT_FALSE(doc->Edited());
    DragFrom(100, 100, {{0, 10}, {0, 20}});
    EXPECT_NE(object->points, before);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_TRUE(doc->Edited());
    EXPECT_EQ(LastStep(), c.step);
  }
}

TEST_F(PathTest, RemovingAVertexStopsAtTheMinimum) {
  SubTool(2);
  CMangaVector* triangle = Add({{100, 100}, {140, 100}, {120, 130}});
  const int steps = undo.EditCount();
  DragFrom(140, 100, {});
  EXPECT_EQ(triangle->points.size(), 3u);
  EXPECT_EQ(undo.EditCount(), steps);

  CMangaVector* square = Add({{60, 60}, {90, 60}, {90, 90}, {60, 90}});
  DragFrom(90, 60, {});
  ASSERT_EQ(square->points.size(), 3u);
  EXPECT_EQ(square->points[1].y, 90);
  EXPECT_EQ(LastStep(), "Remove Vertex");
}

// Adding or removing a vertex is done at the press: the document must count
// as edited then, or closing it would not ask to save the change.
TEST_F(PathTest, AddingOrRemovingAVertexMarksTheDocumentEdited) {
  const struct Case {
    const char* name;
    int subTool;
    CVector2<double> at;
    size_t count;
  } cases[] = {{"remove", 2, {90, 60}, 3}, {"add", 1, {75, 60}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->ActiveLayer()->Vectors().clear();
    CMangaVector* square = Add({{60, 60}, {90, 60}, {90, 90}, {60, 90}});
    SubTool(c.subTool);
    doc->SetEdited(false);
    DragFrom(c.at.x, c.at.y, {});
    ASSERT_EQ(square->points.size(), c.count);
    EXPECT_TRUE(doc->Edited());
  }
}

// What lies under the pointer was found on the layer active at the hover;
// a drag after a change of layer (a shortcut, no pointer move) must not
// remove, drag or add a vertex at that index on the new layer's object,
// nor move the new layer's objects.
TEST_F(PathTest, WhatTheHoverFoundOnAnotherLayerIsNotEdited) {
  Add({{60, 60}, {90, 60}, {90, 90}, {60, 90}});
  int upper = -1;
  ASSERT_NE(doc->AddLayerVector(&upper, false), nullptr);
  doc->SetActive(upper);
  CMangaVector* other = Add({{150, 150}, {190, 150}, {190, 190}, {150, 190}});
  const Points before = other->points;
  const struct Case {
    const char* name;
    int subTool;
    CVector2<double> at;
  } cases[] = {{"remove vertex", 2, {90, 60}},
               {"move vertex", 0, {90, 60}},
               {"move object", 0, {75, 75}},
               {"add vertex", 1, {75, 60}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SubTool(k.subTool);
    const CVector2<double> c = Client(k.at.x, k.at.y);
    doc->SetActive(layerVector);
    Move(c.x, c.y);
    ASSERT_TRUE(hub.anchorInfo.onVertex || hub.anchorInfo.onObject || hub.anchorInfo.onEdge);
    doc->SetActive(upper);
    const int steps = undo.EditCount();
    Down(c.x, c.y);
    Move(c.x + 10, c.y + 10);
    Move(c.x + 20, c.y + 20);
    Up(c.x + 20, c.y + 20);
    EXPECT_EQ(other->points, before);
    EXPECT_EQ(undo.EditCount(), steps);
  }
}

// Ctrl with the operate sub-tool removes the vertex under the pointer; the
// rest of the press must not go on to drag whatever vertex took its index.
TEST_F(PathTest, ACtrlClickRemovesTheVertexAndTheDragMovesNoOther) {
  const struct Case {
    const char* name;
    int vertex;
  } cases[] = {{"inner vertex", 1}, {"last vertex", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->ActiveLayer()->Vectors().clear();
    SubTool(0);
    const Points corners = {{60, 60}, {100, 60}, {100, 100}, {60, 100}};
    CMangaVector* square = Add(corners);
    Points left = corners;
    left.erase(left.begin() + c.vertex);
    const int steps = undo.EditCount();
    Press(platform::VK_CONTROL);
    DragFrom(corners[c.vertex].x, corners[c.vertex].y, {{3, 2}, {6, 4}});
    Release(platform::VK_CONTROL);
    EXPECT_EQ(square->points, left);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Remove Vertex");
  }
}

TEST_F(PathTest, AddingOnTheClosingEdgeAppends) {
  SubTool(1);
  CMangaVector* square = Add({{60, 60}, {100, 60}, {100, 100}, {60, 100}});
  DragFrom(60, 80, {});  // on the edge from the last vertex back to the first
  ASSERT_EQ(square->points.size(), 5u);
  EXPECT_NEAR(square->points[4].x, 60, 1.0);
  EXPECT_NEAR(square->points[4].y, 80, 1.0);
  EXPECT_EQ(LastStep(), "Anchor (Add)");
}

TEST_F(PathTest, AStrokeVertexTakesTheMeanPressureOfItsNeighbours) {
  SubTool(1);
  CMangaVector* stroke = doc->AddVector(doc->ActiveLayer(), -1);
  ASSERT_NE(stroke, nullptr);
  std::vector<CStrokePoint> points(2);
  points[0] = {60, 100, 0.2};
  points[1] = {140, 100, 0.6};
  stroke->SetStroke(points, 6, 0.5, true);
  DragFrom(100, 100, {});
  ASSERT_EQ(stroke->strokePoints.size(), 3u);
  EXPECT_NEAR(stroke->strokePoints[1].pressure, 0.4, 1e-12);
  EXPECT_NEAR(stroke->strokePoints[1].x, 100, 1.0);
}

TEST_F(PathTest, AHundredPixelTurnDragTurnsObjectsOneRadian) {
  CMangaVector* square = Add({{80, 80}, {120, 80}, {120, 120}, {80, 120}});
  doc->ActiveLayer()->Vectors().set_selected(0, true);
  MangaTool().SetRot();
  const double zoom = view.info->zoom;
  DragFrom(100, 60, {{50, 0}, {100, 0}});
  // Corner (120, 80) about the centre (100, 100), one radian clockwise on the screen.
  const double c = std::cos(1.0), s = std::sin(1.0);
  EXPECT_NEAR(square->points[1].x, 100 + 20 * c + 20 * s, 0.5) << zoom;
  EXPECT_NEAR(square->points[1].y, 100 + 20 * s - 20 * c, 0.5);
}

// The turn drag turns the selected objects; the active object may be one
// the user left unselected, and the turn is still one step that undo takes
// back whole.
TEST_F(PathTest, ATurnOfObjectsOtherThanTheActiveOneIsUndone) {
  CMangaVector* square = Add({{80, 80}, {120, 80}, {120, 120}, {80, 120}});
  Add({{10, 10}, {30, 10}, {20, 30}});  // the active object
  CMangaLayer::VectorList& objects = doc->ActiveLayer()->Vectors();
  objects.clear_selection();
  objects.set_selected(0, true);
  MangaTool().SetRot();
  const Points before = square->points;
  const int steps = undo.EditCount();
  DragFrom(100, 60, {{50, 0}, {100, 0}});
  ASSERT_NE(square->points, before);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Rotate Layer");
  int kind = 0;
  UndoRedoAct(undoModeUndo, &display, doc.get(), &view, &undo, &kind);
  const Points& back = objects[0]->points;  // undo may rebuild the objects
  ASSERT_EQ(back.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(back[i].x, before[i].x, 1e-6);
    EXPECT_NEAR(back[i].y, before[i].y, 1e-6);
  }
}

TEST_F(PathTest, AShiftDragMovesAVertexAlongTheLongerAxis) {
  SubTool(0);
  CMangaVector* square = Add({{60, 60}, {100, 60}, {100, 100}, {60, 100}});
  const double zoom = view.info->zoom;
  Press(platform::VK_SHIFT);
  DragFrom(100, 100, {{10 * zoom, 3 * zoom}});
  Release(platform::VK_SHIFT);
  EXPECT_EQ(square->points[2].x, 110);
  EXPECT_EQ(square->points[2].y, 100);
  EXPECT_EQ(LastStep(), "Anchor (Move)");
}

TEST_F(PathTest, ABendInTheMiddleIsSymmetric) {
  SubTool(3);
  CMangaVector* line = Add({{60, 100}, {80, 100}, {100, 100}, {120, 100}, {140, 100}}, vectorTypeLine);
  const double zoom = view.info->zoom;
  const int steps = undo.EditCount();
  DragFrom(100, 100, {{0, 5 * zoom}, {0, 20 * zoom}});
  EXPECT_EQ(undo.EditCount(), steps + 1);  // one step for the whole drag
  EXPECT_EQ(LastStep(), "Transform (Line)");
  const double moved = 20 * std::sin(kPi / 4);
  EXPECT_NEAR(line->points[1].y, 100 + moved, 1e-6);
  EXPECT_NEAR(line->points[3].y, 100 + moved, 1e-6);
  EXPECT_NEAR(line->points[2].y, 120, 1e-6);
  EXPECT_EQ(line->points[0].y, 100);
  EXPECT_EQ(line->points[4].y, 100);
}

TEST_F(PathTest, ASwingScalesAlongTheChordAndKeepsTheOffsets) {
  SubTool(3);
  CMangaVector* line = Add({{100, 100}, {110, 105}, {120, 100}}, vectorTypeLine);
  DragFrom(100, 100, {{-20 * view.info->zoom, 0}});
  EXPECT_NEAR(line->points[0].x, 80, 1e-6);
  EXPECT_NEAR(line->points[1].x, 100, 1e-6);
  EXPECT_NEAR(line->points[1].y, 105, 1e-6);
  EXPECT_NEAR(line->points[2].x, 120, 1e-6);
}

TEST_F(PathTest, AnObjectChangedUnderTheDragEndsIt) {
  SubTool(3);
  CMangaVector* line = Add({{60, 100}, {80, 100}, {100, 100}, {120, 100}, {140, 100}}, vectorTypeLine);
  const CVector2<double> c = Client(100, 100);
  Move(c.x, c.y);
  Down(c.x, c.y);
  ASSERT_TRUE(hub.anchorInfo.transformingPath);
  line->points.resize(2);  // what an undo in the middle of the drag may leave
  const Points left = line->points;
  Move(c.x, c.y + 20);
  EXPECT_FALSE(hub.anchorInfo.transformingPath);
  EXPECT_EQ(line->points, left);
  Up(c.x, c.y + 20);

  // A vertex drag whose object went away writes nothing either.
  SubTool(0);
  Add({{60, 60}, {100, 60}, {100, 100}, {60, 100}});
  const CVector2<double> v = Client(100, 60);
  Move(v.x, v.y);
  Down(v.x, v.y);
  ASSERT_TRUE(hub.anchorInfo.movingVertex);
  doc->ActiveLayer()->Vectors().clear();
  Move(v.x + 10, v.y);
  EXPECT_FALSE(hub.anchorInfo.movingVertex);
  Up(v.x + 10, v.y);
}

// A tool chosen under the drag (a shortcut, the tool window) ends the
// anchor drag: what it already moved stays, as one step, and the document
// counts as edited, or closing it would drop the change without asking.
TEST_F(PathTest, AToolChosenUnderADragFinishesWhatItMoved) {
  const struct Case {
    const char* name;
    int subTool;
    TVectorType type;
    CVector2<double> at;
  } cases[] = {{"vertex", 0, vectorTypePolygon, {100, 100}},
               {"line", 3, vectorTypeLine, {100, 100}},
               {"objects", 0, vectorTypePolygon, {90, 115}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->ActiveLayer()->Vectors().clear();
    SubTool(c.subTool);
    CMangaVector* object = Add({{60, 100}, {100, 100}, {140, 100}, {100, 140}}, c.type);
    doc->ActiveLayer()->Vectors().set_selected(0, true);
    const Points before = object->points;
    const int steps = undo.EditCount();
    doc->SetEdited(false);
    const CVector2<double> at = Client(c.at.x, c.at.y);
    Move(at.x, at.y);
    Down(at.x, at.y);
    ASSERT_TRUE(hub.anchorInfo.Operating());
    Move(at.x + 20, at.y + 20);
    hub.EndAnchorDrag(&display);
    EXPECT_FALSE(hub.anchorInfo.Operating());
    Up(at.x + 20, at.y + 20);
    EXPECT_NE(object->points, before);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_TRUE(doc->Edited());
  }
}

TEST_F(PathTest, DraggingASelectedObjectOnALinkedLayerMovesThatObjectAlone) {
  Add({{60, 60}, {100, 60}, {100, 100}, {60, 100}});
  Add({{150, 150}, {180, 150}, {180, 180}});
  CMangaLayer& layer = *doc->ActiveLayer();
  layer.Vectors().clear_selection();
  layer.Vectors().set_selected(0, true);
  layer.SetGroup(1);
  doc->LayerAt(layer32)->SetGroup(1);
  auto pointsOf = [&layer](int k) { return layer.Vectors()[k]->points; };
  const Points dragged = pointsOf(0), other = pointsOf(1);
  const double zoom = view.info->zoom;
  DragFrom(80, 80, {{10 * zoom, 0}, {20 * zoom, 0}});
  EXPECT_NE(pointsOf(0), dragged);
  EXPECT_EQ(pointsOf(1), other) << "the unselected object stays";
  int kind = -1;
  UndoRedoAct(undoModeUndo, nullptr, doc.get(), &view, &undo, &kind);
  EXPECT_EQ(pointsOf(0), dragged);
  EXPECT_EQ(pointsOf(1), other);
}


// The view scrolled by a key under the still pointer: the vertex that lay
// under it has gone, and the press there must not take it along.
TEST_F(PathTest, APressAfterTheViewMovedUnderAStillPointerTakesWhatLiesThereNow) {
  CMangaVector* object = Add({{100, 100}, {140, 100}, {120, 130}});
  const Points before = object->points;
  const CVector2<double> c = Client(100, 100);
  Move(c.x, c.y);
  ASSERT_TRUE(hub.anchorInfo.onVertex);
  view.info->AddView(30, 0);
  Down(c.x, c.y);
  Move(c.x, c.y + 10);
  Move(c.x, c.y + 20);
  Up(c.x, c.y + 20);
  EXPECT_EQ(object->points, before);
}

// Zoomed in, the rubber band is drawn from the very spot pressed to the
// pointer; the objects it selects are those whose anchors it showed inside,
// not those of the whole pixels under its corners (a pixel is 8 screen
// pixels wide here).
TEST_F(PathTest, TheRubberBandSelectsTheAnchorsItShowed) {
  view.info->SetZoom(8.0);
  CMangaVector* left = Add({{120.4, 130}, {60, 130}, {60, 150}});    // just left of the band
  CMangaVector* right = Add({{130.5, 130}, {200, 130}, {200, 150}});  // just inside its right edge
  left->anchors = left->points;  // as drawing the layer collects them
  right->anchors = right->points;
  const CVector2<double> a = Client(120.9, 120.9), b = Client(130.9, 130.9);
  ASSERT_GE(a.x, 0);
  ASSERT_LT(b.x, view.ClientWidth());
  ASSERT_GE(a.y, 0);
  ASSERT_LT(b.y, view.ClientHeight());
  Move(a.x, a.y);
  Down(a.x, a.y);
  Move((a.x + b.x) / 2, (a.y + b.y) / 2);
  Move(b.x, b.y);
  Up(b.x, b.y);
  const CMangaLayer::VectorList& objects = doc->ActiveLayer()->Vectors();
  ASSERT_EQ(objects.count(), 2);
  EXPECT_FALSE(objects.selected(0)) << left->points[0].x;
  EXPECT_TRUE(objects.selected(1)) << right->points[0].x;
}

}  // namespace
}  // namespace neet
