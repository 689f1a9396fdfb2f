// What a key does under a drag that is still held: a tool, a brush figure
// or the layer's lock changed by a shortcut, the focus lost with Space down.
// The drag still ends with its button, in one undo step or none, and leaves
// nothing pending for the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_layer_overlay_data.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using view_test::Pixels;

class MidDragTest : public MouseTest {
 public:
  std::vector<uint32_t> Layer() { return Pixels(doc->LayerAt(layer32)->Image32()); }
  // Opaque pixels of the 32-bit layer in an image rectangle.
  int PaintedIn(int x0, int y0, int x1, int y1) {
    const CImageTile32& image = doc->LayerAt(layer32)->Image32();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += image.PixelGet(x, y).a != 0;
    return n;
  }
  void UndoOnce() {
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, doc.get(), &view, &undo, &kind);
  }
  // A triangle on the vector layer, made active, for the rotate drags.
  CMangaVector* Triangle() {
    doc->SetActive(layerVector);
    CMangaVector* object = doc->AddVector(doc->ActiveLayer(), -1);
    if (object) object->SetPolygon({{60, 60}, {140, 60}, {100, 120}}, false, 1.0);
    return object;
  }
  // The 32-bit layer's current frame material, made active; its left edge.
  CMangaLayerOverlayData& Frame() {
    CMangaLayerOverlay& materials = doc->LayerAt(layer32)->Materials();
    return *materials.Materials().at(materials.Materials().current());
  }
  double FrameLeft() { return Frame().x0; }
  void FrameAt(double x0, double x1) {
    doc->SetActive(layer32);
    Frame().x0 = x0;
    Frame().x1 = x1;
    doc->LayerAt(layer32)->Materials().Update();
  }
  static void ExpectPoints(const CMangaVector& object, const std::vector<CVector2<double>>& points) {
    ASSERT_EQ(object.points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(object.points[i].x, points[i].x, 1e-9);
      EXPECT_NEAR(object.points[i].y, points[i].y, 1e-9);
    }
  }
  // A stroke along client y = 20 from x = 20 to 60 (image 48..88, 73).
  void StrokeStart() {
    Move(20, 20);
    Down(20, 20);
    for (int x = 30; x <= 50; x += 10) Move(x, 20);
  }
  void StrokeEnd() {
    Move(60, 20);
    Up(60, 20);
  }
  // A second stroke far below and right (image 178..198, 173): the gap
  // between the two stays blank unless the second went on from the first.
  int GapAfterSecondStroke() {
    Move(150, 120);
    Down(150, 120);
    Move(160, 120);
    Move(170, 120);
    Up(170, 120);
    EXPECT_GT(PaintedIn(170, 160, 210, 190), 0);
    return PaintedIn(100, 90, 165, 160);
  }
};

// What a shortcut changes under a brush stroke, and how the test puts it back.
struct StrokeChange {
  const char* what;
  std::function<void(MidDragTest&)> change, undoChange;
};
const StrokeChange kToolToSelection{"tool to rectangle selection", [](MidDragTest&) { MangaTool().SetSelectRect(); },
                                    [](MidDragTest&) { MangaTool().SetBrushNormal(); }};
const StrokeChange kFigureToPolyline{"figure to polyline", [](MidDragTest& t) { t.control.brushMode = 2; },
                                     [](MidDragTest& t) {
                                       t.control.brushMode = 0;
                                       t.hub.pressPoints.clear();
                                       t.hub.pointsB.clear();
                                     }};

TEST_F(MidDragTest, AStrokeEndsWithItsButtonWhateverAKeyChangedUnderIt) {
  const StrokeChange cases[] = {
      kToolToSelection,
      {"tool to move", [](MidDragTest&) { MangaTool().SetMove(); },
       [](MidDragTest&) { MangaTool().SetBrushNormal(); }},
      kFigureToPolyline,
      {"layer locked", [](MidDragTest& t) { t.doc->LayerAt(t.layer32)->SetLocked(true); },
       [](MidDragTest& t) { t.doc->LayerAt(t.layer32)->SetLocked(false); }},
      {"layer hidden", [](MidDragTest& t) { t.doc->LayerAt(t.layer32)->SetVisible(false); },
       [](MidDragTest& t) { t.doc->LayerAt(t.layer32)->SetVisible(true); }},
  };
  for (const StrokeChange& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t> before = Layer();
    const int steps = undo.EditCount();
    StrokeStart();
    ASSERT_TRUE(hub.BrushEvent().running);
    c.change(*this);
    StrokeEnd();
    EXPECT_FALSE(hub.BrushEvent().running);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Brush");
    EXPECT_EQ(Pixels(doc->LayerCopy32()), Layer());
    c.undoChange(*this);

    EXPECT_EQ(GapAfterSecondStroke(), 0);
    EXPECT_EQ(undo.EditCount(), steps + 2);
    UndoOnce();
    UndoOnce();
    EXPECT_EQ(Layer(), before);
  }
}

// A tool chosen by its shortcut with the button still down cannot take the
// running stroke's brush; it takes it when the stroke ends. A pen chosen
// under an eraser stroke then paints instead of erasing, and an eraser
// chosen under a pen stroke is the brush the next stroke starts from.
TEST_F(MidDragTest, AToolChosenUnderAStrokeTakesItsBrushWhenTheStrokeEnds) {
  MangaTool().SetBrushEraser();
  control.stroke.SetInfo(&control.eraserBrush);  // as the brush-control window points it
  StrokeStart();
  ASSERT_TRUE(hub.BrushEvent().running);
  MangaTool().SetBrushNormal();
  EXPECT_EQ(control.stroke.Info(), &control.eraserBrush) << "the running stroke keeps its brush";
  StrokeEnd();
  EXPECT_EQ(control.stroke.Info(), &control.normalBrush);
  EXPECT_EQ(GapAfterSecondStroke(), 0) << "the pen's next stroke paints";

  StrokeStart();
  MangaTool().SetBrushEraser();
  StrokeEnd();
  EXPECT_EQ(control.stroke.Info(), &control.eraserBrush);
}

TEST_F(MidDragTest, APenStrokeEndsWhenThePenLiftsWhateverAKeyChangedUnderIt) {
  using Kind = platform::TabletMessage::Kind;
  const auto message = [](Kind kind, double pressure) {
    platform::TabletMessage m;
    m.kind = kind;
    m.pressure = pressure;
    return m;
  };
  // With the tool changed the pen's own lift closes the stroke; with the
  // figure changed the pen no longer feeds it and the button's release ends it.
  const StrokeChange cases[] = {kToolToSelection, kFigureToPolyline};
  bool handled = false;
  hub.OnAppMessage(&display, message(Kind::EnterProximity, 0), 0, 0, &handled);
  for (const StrokeChange& c : cases) {
    SCOPED_TRACE(c.what);
    const int steps = undo.EditCount();
    Move(20, 20);
    Down(20, 20);
    for (int x = 20; x <= 50; x += 5) {
      clock.Advance(10);
      hub.OnAppMessage(&display, message(Kind::Packet, 0.8), x, 20, &handled);
    }
    ASSERT_TRUE(hub.BrushEvent().running);
    c.change(*this);
    clock.Advance(10);
    hub.OnAppMessage(&display, message(Kind::Packet, 0.8), 60, 20, &handled);
    hub.OnAppMessage(&display, message(Kind::Release, 0), 60, 20, &handled);
    Up(60, 20);
    EXPECT_FALSE(hub.BrushEvent().running);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(Pixels(doc->LayerCopy32()), Layer());
    c.undoChange(*this);
    UndoOnce();
  }
}

TEST_F(MidDragTest, AStrokeStaysOnItsTargetWhenTheSelectionPenIsSwitchedUnderIt) {
  struct Case {
    bool startOnMask;
    const char* step;
  } cases[] = {{true, "SelectPen"}, {false, "Brush"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const std::vector<uint32_t> mask = Pixels(doc->ActiveSelect()->Mask());
    const std::vector<uint32_t> layer = Layer();
    const int steps = undo.EditCount();
    system.quickMask = c.startOnMask;
    StrokeStart();
    system.quickMask = !c.startOnMask;
    StrokeEnd();
    system.quickMask = false;
    EXPECT_EQ(undo.EditCount(), steps + 1);
    EXPECT_EQ(LastStep(), c.step);
    EXPECT_EQ(Pixels(doc->ActiveSelect()->Mask()) != mask, c.startOnMask);
    EXPECT_EQ(Layer() != layer, !c.startOnMask);
    EXPECT_EQ(Pixels(doc->SelectCopy()), Pixels(doc->ActiveSelect()->Mask()));
    EXPECT_EQ(Pixels(doc->LayerCopy32()), Layer());
    UndoOnce();
    EXPECT_EQ(Pixels(doc->ActiveSelect()->Mask()), mask);
    EXPECT_EQ(Layer(), layer);
  }
}

// Another layer made active under a stroke: the paint so far is recorded
// on the layer it went to, the drag goes on as a stroke of the layer now
// active, and undoing the steps puts every layer back.
TEST_F(MidDragTest, AStrokeIsRecordedOnItsOwnLayerWhenAnotherBecomesActiveUnderIt) {
  struct Case {
    const char* what;
    bool onMask;
    std::function<void(MidDragTest&)> change;
    int steps;  // the first stroke's, the change's own and the rest of the drag's
  } cases[] = {
      {"8-bit layer chosen in the layer window", false, [](MidDragTest& t) { t.doc->SetActive(t.layer8); }, 2},
      {"vector layer chosen (the rest paints nothing)", false,
       [](MidDragTest& t) { t.doc->SetActive(t.layerVector); }, 1},
      {"layer added by its key", false, [](MidDragTest& t) { EventLayerAdd(&t.hub, layerAdd32); }, 3},
      {"selection pen, 8-bit layer chosen", true, [](MidDragTest& t) { t.doc->SetActive(t.layer8); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->SetActive(layer32);
    const int layers = doc->LayerNum();
    CMangaLayer* first = doc->LayerAt(layer32);
    CMangaLayer* second = doc->LayerAt(layer8);
    const std::vector<uint32_t> before32 = Pixels(first->Image32()), before8 = Pixels(second->Image8());
    const std::vector<uint32_t> mask = Pixels(doc->ActiveSelect()->Mask());
    const int steps = undo.EditCount();
    system.quickMask = c.onMask;
    StrokeStart();
    c.change(*this);
    StrokeEnd();
    system.quickMask = false;
    EXPECT_FALSE(hub.BrushEvent().running);
    ASSERT_EQ(undo.EditCount(), steps + c.steps);
    if (c.onMask) {
      EXPECT_NE(Pixels(doc->ActiveSelect()->Mask()), mask);
    } else {
      EXPECT_GT(PaintedIn(48, 60, 80, 90), 0);  // the part drawn before the change stays
    }
    // The backup copies hold what is active now, not the stroke's paint.
    EXPECT_EQ(Pixels(doc->SelectCopy()), Pixels(doc->ActiveSelect()->Mask()));
    const CMangaLayer& active = *doc->ActiveLayer();
    if (active.Type() == layerType32) {
      EXPECT_EQ(Pixels(doc->LayerCopy32()), Pixels(active.Image32()));
    } else if (active.Type() == layerType8) {
      EXPECT_EQ(Pixels(doc->LayerCopy8()), Pixels(active.Image8()));
    }
    for (int i = 0; i < c.steps; ++i) UndoOnce();
    EXPECT_EQ(doc->LayerNum(), layers);
    EXPECT_EQ(Pixels(first->Image32()), before32);
    EXPECT_EQ(Pixels(second->Image8()), before8);
    EXPECT_EQ(Pixels(doc->ActiveSelect()->Mask()), mask);
  }
}

// A layer command by its key under a stroke (merge down, delete): the
// stroke's step comes first, so undoing everything restores every layer.
TEST_F(MidDragTest, ALayerCommandUnderAStrokeComesAfterTheStrokesStep) {
  const auto pixels32 = [this] {
    std::vector<std::vector<uint32_t>> all;
    for (int i = 0; i < doc->LayerNum(); ++i)
      if (doc->LayerAt(i)->Type() == layerType32) all.push_back(Pixels(doc->LayerAt(i)->Image32()));
    return all;
  };
  struct Case {
    const char* what;
    void (*command)(EditHub*);
  } cases[] = {{"merge down", EventLayerMergeDown}, {"delete", EventLayerRemove}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int top = -1;
    ASSERT_NE(doc->AddLayer32(&top, false), nullptr);  // above the 32-bit layer
    doc->SetActive(top);
    doc->LayerAt(layer32)->Image32().PixelSet(60, 73, Bpp32(0xff204060u));
    const int layers = doc->LayerNum();
    const auto before = pixels32();
    const int steps = undo.EditCount();
    StrokeStart();
    c.command(&hub);
    StrokeEnd();
    EXPECT_FALSE(hub.BrushEvent().running);
    const int made = undo.EditCount() - steps;
    EXPECT_EQ(made, 3);  // the stroke, the command, the rest of the drag
    for (int i = 0; i < made; ++i) UndoOnce();
    EXPECT_EQ(doc->LayerNum(), layers);
    EXPECT_EQ(pixels32(), before);
  }
}

TEST_F(MidDragTest, AMoveDragEndsWithItsButtonWhateverAKeyChangedUnderIt) {
  CMangaLayer& layer = *doc->LayerAt(layer32);
  layer.Image32().PixelSet(100, 100, Bpp32(0xff000000u));
  doc->SetActive(layer32);
  // The document column of the one painted pixel.
  const auto markX = [&layer] {
    for (int x = 0; x < kSide; ++x)
      if (layer.Image32().PixelGet(x - layer.OffsetX(), 100 - layer.OffsetY()).a) return x;
    return -1;
  };
  struct Case {
    const char* what;
    std::function<void(MidDragTest&)> change;
    int steps;  // undo steps the release leaves
    int moved;  // how far the layer's pixels went
  } cases[] = {
      // The tool chosen waits for the next press: the layer follows to the release.
      {"tool to eyedropper", [](MidDragTest&) { MangaTool().SetViewSpoit(); }, 1, 30},
      {"layer locked", [](MidDragTest& t) { t.doc->LayerAt(t.layer32)->SetLocked(true); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MangaTool().SetMove();
    const int steps = undo.EditCount();
    Move(50, 50);
    Down(50, 50);
    Move(65, 50);
    c.change(*this);
    Move(80, 50);
    Up(80, 50);
    EXPECT_EQ(undo.EditCount(), steps + c.steps);
    EXPECT_EQ(markX(), 100 + c.moved);
    EXPECT_EQ(layer.MovingX(), 0.0);  // nothing pending for the next drag
    EXPECT_TRUE(Mouse().HandEnabled());
    layer.SetLocked(false);
    ASSERT_TRUE(layer.Move(-c.moved, 0));
  }
}

// A layer chosen or added by a key under a move drag is not the one being
// moved: the drag's own pixels land where the button comes up, in its own
// step, and the other layer keeps its pixels (a lifted part went back over
// it before).
TEST_F(MidDragTest, AMoveDragStaysOnItsOwnLayerWhenAnotherBecomesActiveUnderIt) {
  struct Case {
    const char* what;
    bool lifted;  // a selection lifts a part instead of moving the layer
    std::function<void(MidDragTest&)> change;
    int steps;  // the drag's and the change's own
  } cases[] = {
      {"layer moved, 8-bit layer chosen", false, [](MidDragTest& t) { t.doc->SetActive(t.layer8); }, 1},
      {"part lifted, 8-bit layer chosen", true, [](MidDragTest& t) { t.doc->SetActive(t.layer8); }, 1},
      {"part lifted, layer added by its key", true, [](MidDragTest& t) { EventLayerAdd(&t.hub, layerAdd32); }, 2},
  };
  CMangaLayer& own = *doc->LayerAt(layer32);
  CMangaLayer& other = *doc->LayerAt(layer8);
  const CVector2<double> from = Image(50, 50), to = Image(80, 50);
  const int x0 = int(from.x), y0 = int(from.y), x1 = int(to.x);
  ASSERT_EQ(x1 - x0, 30);
  const auto marked = [&own](int x, int y) {
    return own.Image32().PixelGet(x - own.OffsetX(), y - own.OffsetY()).a != 0;
  };
  own.Image32().PixelSet(x0, y0, Bpp32(0xff000000u));
  for (int x = x0 - 5; x <= x1 + 5; ++x) other.Image8().PixelSet(x, y0, Bpp8(200));
  const std::vector<uint32_t> before8 = Pixels(other.Image8());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->SetActive(layer32);
    const int layers = doc->LayerNum();
    MangaTool().SetSelectRect();
    hub.OnEvent(&display, eventSelectClear);
    if (c.lifted) Drag({{40, 40}, {60, 60}});
    MangaTool().SetMove();
    const int steps = undo.EditCount();
    Move(50, 50);
    Down(50, 50);
    ASSERT_EQ(Mouse().movingPart, c.lifted);
    Move(65, 50);
    c.change(*this);
    CMangaLayer* chosen = doc->ActiveLayer();
    Move(80, 50);
    Up(80, 50);
    EXPECT_EQ(doc->ActiveLayer(), chosen);  // the choice stays
    ASSERT_EQ(undo.EditCount(), steps + c.steps);
    EXPECT_FALSE(marked(x0, y0));
    EXPECT_TRUE(marked(x1, y0));
    EXPECT_EQ(Pixels(other.Image8()), before8);
    // The next stroke starts from the chosen layer's own pixels.
    if (chosen->Type() == layerType8) {
      EXPECT_EQ(Pixels(doc->LayerCopy8()), Pixels(chosen->Image8()));
    } else {
      EXPECT_EQ(Pixels(doc->LayerCopy32()), Pixels(chosen->Image32()));
      for (uint32_t v : Pixels(chosen->Image32())) ASSERT_EQ(v >> 24, 0u);
    }
    for (int i = 0; i < c.steps; ++i) UndoOnce();
    EXPECT_EQ(doc->LayerNum(), layers);
    EXPECT_TRUE(marked(x0, y0));
    EXPECT_FALSE(marked(x1, y0));
  }
}

// Its layer deleted by a key under a lifted-part drag: nothing is left to
// move, and the layer active at the release keeps its pixels.
TEST_F(MidDragTest, ALiftedPartWhoseLayerIsDeletedUnderTheDragLandsNowhere) {
  CMangaLayer& other = *doc->LayerAt(layer8);
  const CVector2<double> from = Image(40, 40);
  for (int y = int(from.y); y < int(from.y) + 20; ++y)
    for (int x = int(from.x); x < int(from.x) + 50; ++x) other.Image8().PixelSet(x, y, Bpp8(200));
  const std::vector<uint32_t> before8 = Pixels(other.Image8());
  doc->LayerAt(layer32)->Image32().PixelSet(int(from.x) + 10, int(from.y) + 10, Bpp32(0xff000000u));
  MangaTool().SetSelectRect();
  Drag({{40, 40}, {60, 60}});
  MangaTool().SetMove();
  Move(50, 50);
  Down(50, 50);
  ASSERT_TRUE(Mouse().movingPart);
  Move(65, 50);
  EventLayerRemove(&hub);
  doc->SetActiveByID(other.ID());
  const int steps = undo.EditCount();
  Move(80, 50);
  Up(80, 50);
  EXPECT_EQ(undo.EditCount(), steps);
  EXPECT_EQ(Pixels(other.Image8()), before8);
  EXPECT_FALSE(view.floating->MoveActive());
}

// The outline followed the pointer to where the button came up: the
// selection lands there, in one step, whatever tool a key chose meanwhile.
TEST_F(MidDragTest, ASelectionMoveEndsWithItsButtonWhateverToolAKeyChose) {
  MangaTool().SetSelectRect();
  Drag({{40, 40}, {60, 60}});  // a selection of 20 × 20 client pixels
  const CImageTile8& mask = doc->ActiveSelect()->Mask();
  const CVector2<double> inside = Image(50, 50);
  ASSERT_NE(mask.PixelGet(int(inside.x), int(inside.y)).v, 0);
  const int steps = undo.EditCount();
  const double zoom = view.info->zoom;
  Move(50, 50);
  Down(50, 50);
  ASSERT_TRUE(Mouse().movingSelection);
  Move(50 + 15 * zoom, 50);
  MangaTool().SetViewSpoit();
  Move(50 + 30 * zoom, 50);
  Up(50 + 30 * zoom, 50);
  EXPECT_FALSE(Mouse().movingSelection);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Select (Move)");
  EXPECT_EQ(mask.PixelGet(int(inside.x), int(inside.y)).v, 0);
  EXPECT_NE(mask.PixelGet(int(inside.x) + 30, int(inside.y)).v, 0);
}

// A rotate drag ends on its own objects whatever a key did under it: on a
// layer locked meanwhile they turn back with no step; with a layer added
// meanwhile the turn is recorded on their own layer, so that undo turns
// them back.
TEST_F(MidDragTest, ARotateDragEndsOnItsOwnObjectsWhateverAKeyChangedUnderIt) {
  struct Case {
    const char* what;
    std::function<void(MidDragTest&)> change;
    int steps;  // the change's own and the turn's
  } cases[] = {
      {"layer locked", [](MidDragTest& t) { t.doc->ActiveLayer()->SetLocked(true); }, 0},
      {"layer added by its key", [](MidDragTest& t) { EventLayerAdd(&t.hub, layerAddVector); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaVector* object = Triangle();
    ASSERT_NE(object, nullptr);
    const int layerId = doc->ActiveLayer()->ID(), index = doc->ActiveLayer()->Vectors().count() - 1;
    ASSERT_EQ(doc->ActiveLayer()->Vectors()[index], object);
    const std::vector<CVector2<double>> before = object->points;
    MangaTool().SetRot();
    const int steps = undo.EditCount();
    Move(50, 50);
    Down(50, 50);
    Move(75, 50);  // a quarter radian
    ASSERT_NE(object->points, before);
    c.change(*this);
    Move(100, 50);
    Up(100, 50);
    EXPECT_EQ(undo.EditCount(), steps + c.steps);
    EXPECT_EQ(object->accumulatedRotation, 0.0);
    if (c.steps > 0) {
      EXPECT_EQ(LastStep(), "Rotate Layer");
      EXPECT_NE(object->points, before);
      UndoOnce();
      // Undo may bring the layer back whole, in new objects.
      object = doc->FindLayerByID(layerId)->Vectors()[index];
    }
    ExpectPoints(*object, before);
    doc->LayerAt(layerVector)->SetLocked(false);
  }
}

// The path tool's drag of selected objects ends on their own layer when a
// key chose or added another one under it: the objects go the whole way,
// and the chosen layer neither moves nor keeps an offset for its next drag.
TEST_F(MidDragTest, APathDragMovesItsOwnObjectsWhenAnotherLayerBecomesActiveUnderIt) {
  struct Case {
    const char* what;
    std::function<void(MidDragTest&)> change;
    int steps;  // the drag's and the change's own
  } cases[] = {
      {"nothing changed", [](MidDragTest&) {}, 1},
      {"32-bit layer chosen", [](MidDragTest& t) { t.doc->SetActive(t.layer32); }, 1},
      {"layer added by its key", [](MidDragTest& t) { EventLayerAdd(&t.hub, layerAddVector); }, 2},
  };
  const CVector2<double> press = Client(100, 80);
  const double dx = Image(press.x + 30, press.y).x - Image(press.x, press.y).x;
  ASSERT_GT(dx, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaVector* object = Triangle();
    ASSERT_NE(object, nullptr);
    CMangaLayer& own = *doc->ActiveLayer();
    own.Vectors().clear_selection();
    own.Vectors().set_selected(own.Vectors().count() - 1, true);
    const std::vector<CVector2<double>> before = object->points;
    MangaTool().SetPath();
    MangaTool().pathTool = 0;
    const int steps = undo.EditCount();
    Move(press.x, press.y);
    Down(press.x, press.y);
    ASSERT_TRUE(hub.anchorInfo.movingObject);
    Move(press.x + 15, press.y);
    c.change(*this);
    CMangaLayer* chosen = doc->ActiveLayer();
    Move(press.x + 30, press.y);
    Up(press.x + 30, press.y);
    EXPECT_EQ(doc->ActiveLayer(), chosen);
    EXPECT_EQ(undo.EditCount(), steps + c.steps);
    std::vector<CVector2<double>> moved = before;
    for (CVector2<double>& p : moved) p.x += dx;
    ExpectPoints(*object, moved);
    for (CMangaLayer* layer : {&own, chosen}) {
      EXPECT_EQ(layer->MovingX(), 0.0);
      EXPECT_EQ(layer->OffsetX(), 0);
    }
    doc->SetActive(layerVector);
  }
}

TEST_F(MidDragTest, TheFocusLostUnderASpaceDragEndsTheHandsQuickRedraws) {
  view.SetCursorInside(true);
  view.info->SetZoom(0.5);
  Move(50, 50);
  Press(platform::VK_SPACE);
  ASSERT_EQ(hub.keyMode, 1);
  Down(50, 50);
  Move(70.5, 60.5);
  ASSERT_TRUE(hub.handRedrawDone);
  // The application is left: the key table is cleared and Space's release
  // goes to another program.
  platform::ClearKeyState();
  hub.ClearKeyState(&display);
  Up(70, 60);
  EXPECT_EQ(hub.keyMode, 0);
  EXPECT_FALSE(hub.handRedrawDone);
  EXPECT_EQ(view.marginX, CMangaView::kMarginUnset);  // the next hand drag renders afresh
  EXPECT_EQ(view.info->viewX, std::trunc(view.info->viewX));
}

// A tool chosen by a key or the tool window with the button still down takes
// effect at the next press: the drag under way ends as its own tool's, and
// the new tool never acts on a press it did not see (a selection, a fill or
// a gradient out of a hand or eyedropper drag).
TEST_F(MidDragTest, ADragEndsAsItsOwnToolsWhateverToolAKeyChoseUnderIt) {
  struct Case {
    const char* what;
    std::function<void()> from, to;
    const char* step;  // the step the release leaves, or none
    bool selected;     // a selection was made
  } cases[] = {
      {"hand to rectangle selection", [] { MangaTool().SetViewMove(); }, [] { MangaTool().SetSelectRect(); }, nullptr,
       false},
      {"eyedropper to ellipse selection", [] { MangaTool().SetViewSpoit(); }, [] { MangaTool().SetSelectEllipse(); },
       nullptr, false},
      {"eyedropper to lasso", [] { MangaTool().SetViewSpoit(); }, [] { MangaTool().SetSelectRope(); }, nullptr,
       false},
      {"hand to fill rectangle", [] { MangaTool().SetViewMove(); }, [] { MangaTool().SetFillRect(); }, nullptr, false},
      {"eyedropper to bucket", [] { MangaTool().SetViewSpoit(); }, [] { MangaTool().SetFillBucket(); }, nullptr,
       false},
      {"eyedropper to gradient", [] { MangaTool().SetViewSpoit(); }, [] { MangaTool().SetGrad(); }, nullptr, false},
      {"hand to move", [] { MangaTool().SetViewMove(); }, [] { MangaTool().SetMove(); }, nullptr, false},
      {"rectangle selection to brush", [] { MangaTool().SetSelectRect(); }, [] { MangaTool().SetBrushNormal(); },
       "Select (Rect)", true},
      {"rectangle selection to hand", [] { MangaTool().SetSelectRect(); }, [] { MangaTool().SetViewMove(); },
       "Select (Rect)", true},
      {"gradient to eyedropper", [] { MangaTool().SetGrad(); }, [] { MangaTool().SetViewSpoit(); }, "Gradation",
       false},
      {"fill rectangle to rectangle selection", [] { MangaTool().SetFillRect(); }, [] { MangaTool().SetSelectRect(); },
       "Fill (Rect)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->ActiveSelect()->Clear();
    doc->SetActive(layer32);
    const std::vector<uint32_t> layer = Layer();
    const int steps = undo.EditCount();
    const std::string last = LastStep();
    c.from();
    Move(40, 40);
    Down(40, 40);
    Move(50, 50);
    c.to();
    const CMangaTool chosen = MangaTool();
    Move(60, 60);
    Move(70, 70);
    Up(70, 70);
    EXPECT_EQ(undo.EditCount(), steps + (c.step ? 1 : 0));
    EXPECT_EQ(LastStep(), c.step ? c.step : last);
    EXPECT_EQ(!doc->ActiveSelect()->Mask().AllocatedRect().IsNull(), c.selected);
    if (!c.step) {
      EXPECT_EQ(Layer(), layer);
    }
    // The tool chosen stays chosen, for the next press.
    EXPECT_EQ(MangaTool().toolGroup, chosen.toolGroup);
    EXPECT_EQ(MangaTool().GetMode(chosen.toolGroup), chosen.GetMode(chosen.toolGroup));
    while (undo.EditCount() > steps) UndoOnce();
  }
  // The selection pen chosen under a hand drag paints no selection.
  doc->ActiveSelect()->Clear();
  const int steps = undo.EditCount();
  MangaTool().SetViewMove();
  Move(40, 40);
  Down(40, 40);
  Move(50, 50);
  MangaTool().SetSelectPen();
  system.quickMask = true;
  Move(60, 60);
  Move(70, 70);
  Up(70, 70);
  system.quickMask = false;
  EXPECT_EQ(undo.EditCount(), steps);
  EXPECT_TRUE(doc->ActiveSelect()->Mask().AllocatedRect().IsNull());
  EXPECT_FALSE(hub.BrushEvent().running);
  MangaTool().SetBrushNormal();
}

// Space (pan) or Ctrl+Space (zoom by dragging) pressed and let go under a
// drag of the path tool's objects or of a material: those follow the
// pointer step by step, so the view stays put as it does under a move-tool
// drag. A pan or a zoom would add its own steps to theirs, and what is
// dragged would run away from the pointer.
TEST_F(MidDragTest, AViewKeyUnderAnObjectOrMaterialDragLeavesTheViewAndTheDragFollowsThePointer) {
  struct Case {
    const char* what;
    double dx, y;  // the press, image: from the left edge, and its row
    std::function<void(MidDragTest&)> prepare;
    std::function<double(MidDragTest&)> left;  // the dragged thing's left edge, image
    const char* step;
  } cases[] = {
      {"path tool's objects", 40, 80,
       [](MidDragTest& t) {
         t.doc->SetActive(t.layerVector);
         CMangaLayer& own = *t.doc->ActiveLayer();
         own.Vectors().clear_selection();
         own.Vectors().set_selected(own.Vectors().count() - 1, true);
       },
       [](MidDragTest& t) { return t.doc->LayerAt(t.layerVector)->Vectors().at(0)->points[0].x; }, nullptr},
      {"material", 20, 115, [](MidDragTest& t) { t.FrameAt(100, 140); }, [](MidDragTest& t) { return t.FrameLeft(); },
       "Move Material"},
      {"material's handle", 0, 115, [](MidDragTest& t) { t.FrameAt(100, 140); },
       [](MidDragTest& t) { return t.FrameLeft(); }, "Stretch Material"},
      {"layer, move tool", 10, 60,
       [](MidDragTest& t) {
         t.doc->SetActive(t.layer32);
         MangaTool().SetMove();
       },
       [](MidDragTest& t) {
         // The document column of the layer's one painted pixel.
         const CMangaLayer& layer = *t.doc->LayerAt(t.layer32);
         for (int x = 0; x < kSide; ++x)
           if (layer.Image32().PixelGet(x - layer.OffsetX(), 60 - layer.OffsetY()).a) return double(x);
         return -1.0;
       },
       nullptr},
  };
  ASSERT_NE(Triangle(), nullptr);
  CMangaLayerOverlay& materials = doc->LayerAt(layer32)->Materials();
  CMangaLayerOverlayProp frame;
  frame.x0 = 100;
  frame.y0 = 100;
  frame.x1 = 140;
  frame.y1 = 130;
  ASSERT_NE(materials.AddFrame(frame, true, false), nullptr);
  materials.Update();
  doc->LayerAt(layer32)->Image32().PixelSet(30, 60, Bpp32(0xff000000u));
  // The pointer's steps along x would zoom the view.
  system.dragZoomDir = 1;
  system.dragZoomType = 1;
  const std::vector<uint16_t> keySets[] = {{platform::VK_SPACE}, {platform::VK_CONTROL, platform::VK_SPACE}};
  for (const std::vector<uint16_t>& keys : keySets) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + std::string(keys.size() == 1 ? ", Space" : ", Ctrl+Space"));
      MangaTool().SetPath();
      MangaTool().pathTool = 0;
      c.prepare(*this);
      const double viewX = view.info->viewX, viewY = view.info->viewY, zoom = view.info->zoom;
      const double left = c.left(*this);
      const CVector2<double> press = Client(left + c.dx, c.y);
      const double shift = Image(press.x + 40, press.y).x - Image(press.x, press.y).x;
      const int steps = undo.EditCount();
      Move(press.x, press.y);
      Down(press.x, press.y);
      Move(press.x + 10, press.y);
      for (uint16_t key : keys) Press(key);
      Move(press.x + 20, press.y);
      Move(press.x + 30, press.y);
      for (auto key = keys.rbegin(); key != keys.rend(); ++key) Release(*key);
      Move(press.x + 40, press.y);
      Up(press.x + 40, press.y);
      EXPECT_EQ(view.info->zoom, zoom);
      EXPECT_EQ(view.info->viewX, viewX);
      EXPECT_EQ(view.info->viewY, viewY);
      EXPECT_NEAR(c.left(*this), left + shift, 1e-9);
      EXPECT_EQ(undo.EditCount(), steps + 1);
      if (c.step) {
        EXPECT_EQ(LastStep(), c.step);
      }
      EXPECT_EQ(hub.keyMode, 0);
      EXPECT_FALSE(hub.handRedrawDone);
    }
  }
}

TEST_F(MidDragTest, PointsOfAPolygonToolAreDroppedOnceAnotherToolIsChosen) {
  struct Case {
    const char* what;
    std::function<void(MidDragTest&)> collect, change;
  } cases[] = {
      {"polygon selection to brush", [](MidDragTest&) { MangaTool().SetSelectPolygon(); },
       [](MidDragTest&) { MangaTool().SetBrushNormal(); }},
      {"polyline figure to free hand",
       [](MidDragTest& t) {
         MangaTool().SetBrushNormal();
         t.control.brushMode = 2;
       },
       [](MidDragTest& t) { t.control.brushMode = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.collect(*this);
    for (int x : {40, 80}) {
      Move(x, 40);
      Down(x, 40);
      Up(x, 40);
    }
    ASSERT_EQ(hub.pressPoints.size(), 2u);
    // Still the polygon tool: the points stay however the pointer moves.
    Move(120, 90);
    EXPECT_EQ(hub.pressPoints.size(), 2u);
    c.change(*this);
    Move(121, 90);
    EXPECT_TRUE(hub.pressPoints.empty());  // undo works again
    EXPECT_TRUE(hub.pointsB.empty());
    control.brushMode = 0;
  }
  // A right click with the brush picks a colour when no point waits.
  system.rightSpoit = true;
  MangaTool().SetSelectPolygon();
  Move(40, 40);
  Down(40, 40);
  Up(40, 40);
  MangaTool().SetBrushNormal();
  doc->LayerAt(layer32)->Image32().PixelSet(int(Image(60, 60).x), int(Image(60, 60).y), Bpp32(0xff102030u));
  Move(60, 60, buttonRight);
  Down(60, 60, buttonRight);
  EXPECT_EQ(Up(60, 60, buttonRight) & 0x1000, 0x1000);
  EXPECT_EQ(control.Color(), Bpp32(0xff102030u));
}

}  // namespace
}  // namespace neet
