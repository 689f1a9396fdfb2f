#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/messages/messages_window.h"
#include "engine/base/progress.h"

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/undo_redo_act.h"
#include "tests/edit/edit_hub_fake.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/refusing_progress.h"

namespace neet {
namespace select_edit_test {

constexpr int kW = 300;
constexpr int kH = 200;

class SelectEdits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hub.doc.Initialize(kW, kH, layerType32)); }
  CMangaSelect& Sel() { return *hub.doc.ActiveSelect(); }
  CImageTile8& Mask() { return Sel().Mask(); }
  int Selected() {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += Mask().PixelGet(x, y) != 0;
    return n;
  }
  FakeEditHub hub;
};

TEST_F(SelectEdits, EmptyRectangleClearsOnlyAnExistingSelection) {
  EventSelectRect(&hub, 10, 10, 0, 0, 0, 0, selectOpAdd);
  EXPECT_EQ(hub.undo.Count(), 0) << "nothing selected, nothing recorded";
  EventSelectRect(&hub, 10, 10, 20, 20, 20, 20, selectOpNew);
  ASSERT_EQ(Selected(), 400);
  EventSelectRect(&hub, 10, 10, 0, 0, 0, 0, selectOpSubtract);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Select (Clear)");
  EXPECT_EQ(Selected(), 0);
  // A drag wholly outside the canvas counts as empty too.
  EventSelectRect(&hub, 10, 10, 20, 20, 20, 20, selectOpNew);
  EventSelectRect(&hub, -50, -50, 20, 20, 20, 20, selectOpNew);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Select (Clear)");
}

TEST_F(SelectEdits, RectangleTypesAndSubtraction) {
  // Dragged right to left and bottom to top: the same box.
  EventSelectRect(&hub, 30, 30, -20, -20, 20, 20, selectOpNew);
  EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeRect);
  EXPECT_TRUE(Mask().AllocatedRectDetail().Same(NRECT(10, 10, 20, 20)));
  EventSelectRect(&hub, 10, 10, 5, 20, 5, 20, selectOpSubtract);
  EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeOther);
  EXPECT_EQ(Mask().PixelGet(12, 12), 0);
  EXPECT_EQ(Selected(), 300);

  hub.view.info->rot = 0.5;
  EventSelectRect(&hub, 10, 10, 20, 20, 20, 20, selectOpNew);
  EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeOther) << "a rotated view gives a polygon";
  EXPECT_GT(Selected(), 300);
}

TEST_F(SelectEdits, WholeMaskCommands) {
  EventSelectInverse(&hub);
  EXPECT_EQ(Selected(), kW * kH);
  EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeOther);
  EventSelectClear(&hub);
  EXPECT_EQ(Selected(), 0);
  // A diagonal stroke to its bounding rectangle.
  for (int i = 0; i < 50; ++i) Mask().PixelSet(20 + i, 40 + i, TBpp8(90));
  EventSelectRectize(&hub, nullptr);
  EXPECT_EQ(Selected(), 2500);
  EXPECT_EQ(Mask().PixelGet(69, 40), 255);
  EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeRect);
  EXPECT_FALSE(EventLocked());
  // Moving left drops the columns that leave the canvas.
  EventSelectMove(&hub, -30, 0);
  EXPECT_EQ(Selected(), 40 * 50);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Select (Move)");
}

// A selection dragged wholly off the canvas selects nothing: undo gives the
// selection back as it was, redo gives the same empty state the move left,
// and Deselect afterwards has nothing to record.
TEST_F(SelectEdits, SelectionMovedOffTheCanvasSelectsNothing) {
  struct Case {
    const char* name;
    void (*select)(EditHub*);
    int dx, dy;
  };
  const Case cases[] = {
      {"rectangle to the right", [](EditHub* h) { EventSelectRect(h, 10, 10, 20, 20, 20, 20, selectOpNew); }, kW, 0},
      {"ellipse upwards", [](EditHub* h) { EventSelectEllipse(h, 40, 40, 30, 20, 30, 20, selectOpNew); }, 0, -kH},
      {"whole canvas to the left", &EventSelectAll, -kW - 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(kW, kH, layerType32));
    c.select(&h);
    CMangaSelect& select = *h.doc.ActiveSelect();
    const int type = select.ShapeState();
    const NRECT area = select.Mask().AllocatedRect();
    ASSERT_FALSE(area.IsNull());
    EventSelectMove(&h, c.dx, c.dy);
    ASSERT_EQ(h.undo.NextUndo()->name, "Select (Move)");
    EXPECT_TRUE(select.Mask().AllocatedRect().IsNull());
    EXPECT_EQ(select.ShapeState(), CMangaSelect::kShapeNone) << "nothing left selected";
    const int steps = h.undo.Count();
    EventSelectClear(&h);
    EXPECT_EQ(h.undo.Count(), steps) << "deselecting nothing records nothing";
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &kind);
    EXPECT_EQ(select.ShapeState(), type);
    EXPECT_TRUE(select.Mask().AllocatedRect().Same(area));
    UndoRedoAct(undoModeRedo, nullptr, &h.doc, &h.view, &h.undo, &kind);
    EXPECT_EQ(select.ShapeState(), CMangaSelect::kShapeNone) << "redo as the move left it";
    EXPECT_TRUE(select.Mask().AllocatedRect().IsNull());
  }
}

// Select All, then a larger canvas: the added margin is not selected, and
// undoing a later Deselect gives back just the old area. A smaller canvas
// keeps everything selected.
TEST_F(SelectEdits, WholeCanvasSelectionAfterACanvasResize) {
  struct Case {
    int w, h, anchor;
    int x, y;  // a point of the new canvas
    uint8_t selected;
  };
  const Case cases[] = {{kW + 100, kH, 0, kW + 50, 10, 0}, {kW, kH + 60, 7, 10, 20, 0}, {kW - 100, kH - 50, 4, 0, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(kW, kH, layerType32));
    EventSelectAll(&h);
    ASSERT_TRUE(h.doc.Resize(c.w, c.h, c.anchor, nullptr));
    CImageTile8& mask = h.doc.ActiveSelect()->Mask();
    ASSERT_EQ(mask.PixelGet(c.x, c.y), c.selected);
    EventSelectClear(&h);
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, &h.doc, &h.view, &h.undo, &kind);
    EXPECT_EQ(mask.PixelGet(c.x, c.y), c.selected) << "Undo of Deselect gives back what was selected";
  }
}

// A selection command that changes nothing (Deselect with nothing selected,
// Select All twice, growing nothing) must not add a step: the redo steps
// would be lost and closing would ask to save.
TEST_F(SelectEdits, CommandsThatChangeNothingRecordNothing) {
  struct Case {
    const char* name;
    void (*prepare)(EditHub*);
    void (*command)(EditHub*);
  };
  const Case cases[] = {
      {"deselect with nothing selected", [](EditHub*) {}, &EventSelectClear},
      {"select all twice", &EventSelectAll, &EventSelectAll},
      {"extend nothing", [](EditHub*) {}, [](EditHub* h) { EventSelectExtend(h, 3, nullptr); }},
      {"shrink nothing", [](EditHub*) {}, [](EditHub* h) { EventSelectShrink(h, 3, nullptr); }},
      {"blur nothing", [](EditHub*) {}, [](EditHub* h) { EventSelectGauss(h, 3, nullptr); }},
      // The canvas (300 × 200) ends inside its last tiles: what lies beyond
      // it in them is no part of the selection.
      {"extend everything", &EventSelectAll, [](EditHub* h) { EventSelectExtend(h, 3, nullptr); }},
      {"blur everything", &EventSelectAll, [](EditHub* h) { EventSelectGauss(h, 3, nullptr); }},
      {"rectangle of nothing", [](EditHub*) {}, [](EditHub* h) { EventSelectRectize(h, nullptr); }},
  };
  for (const Case& c : cases) {
    FakeEditHub h;
    ASSERT_TRUE(h.doc.Initialize(kW, kH, layerType32));
    c.prepare(&h);
    const int steps = h.undo.Count();
    c.command(&h);
    EXPECT_EQ(h.undo.Count(), steps) << c.name;
    EXPECT_FALSE(EventLocked()) << c.name;
  }
}

using testing_support::Refuse;

// Reports are spaced 100 ms apart: make the next one due, so that the
// refusing callback is asked at once.
void NextReportDue() { g_lastCallbacked = 0; }

TEST_F(SelectEdits, FiltersHoldTheLockAndACancelRecordsNothing) {
  EventSelectRect(&hub, 10, 10, 20, 20, 20, 20, selectOpNew);
  const int steps = hub.undo.Count();
  NextReportDue();
  EventSelectExtend(&hub, 3, &Refuse);
  EXPECT_EQ(hub.undo.Count(), steps);
  EXPECT_EQ(Selected(), 400);
  EXPECT_FALSE(EventLocked());
  {
    CEventLockScope other;
    EventSelectShrink(&hub, 2, nullptr);
    EXPECT_EQ(hub.undo.Count(), steps);
  }
  EventSelectShrink(&hub, 2, nullptr);
  EXPECT_EQ(Selected(), 16 * 16);
  EXPECT_FALSE(EventLocked());
}

TEST_F(SelectEdits, ImportLayerAddsByMaximum) {
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  layer.Image32().PixelSet(5, 5, TBpp32{0, 0, 0, 200});
  layer.Image32().PixelSet(6, 5, TBpp32{0, 0, 0, 50});
  Mask().PixelSet(6, 5, TBpp8(120));
  Mask().PixelSet(7, 5, TBpp8(30));
  EventSelectImportLayer(&hub, hub.doc.ActiveIndex(), 0, true, nullptr);
  EXPECT_EQ(Mask().PixelGet(5, 5), 200);
  EXPECT_EQ(Mask().PixelGet(6, 5), 120);
  EXPECT_EQ(Mask().PixelGet(7, 5), 30);
  EventSelectImportLayer(&hub, hub.doc.ActiveIndex(), 0, false, nullptr);
  EXPECT_EQ(Mask().PixelGet(6, 5), 50);
  EXPECT_EQ(Mask().PixelGet(7, 5), 0);
  const int steps = hub.undo.Count();
  EventSelectImportLayer(&hub, 99, 0, false, nullptr);
  EXPECT_EQ(hub.undo.Count(), steps);
  EXPECT_FALSE(EventLocked());
}

// Selecting the pixels of a folder that cannot be flattened for lack of
// memory keeps the selection the user had and records nothing: not a
// selection cleared and rebuilt from a blank picture. The user is told why.
TEST_F(SelectEdits, PixelsOfAFolderThatRunsOutOfMemoryKeepTheSelection) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  int index = -1;
  ASSERT_NE(hub.doc.AddLayerFolder(&index, false), nullptr);
  CMangaLayer* inside = hub.doc.AddLayer32(&index, true);
  ASSERT_NE(inside, nullptr);
  inside->Image32().PixelSet(50, 50, TBpp32{0, 0, 0, 255});
  const int folder = hub.doc.LayerNum() - 1;
  ASSERT_EQ(hub.doc.LayerAt(folder)->Type(), layerTypeFolder);
  EventSelectRect(&hub, 10, 10, 20, 20, 20, 20, selectOpNew);
  ASSERT_EQ(Selected(), 400);
  const int steps = hub.undo.Count();
  RecordingServices messages;
  {
    // A colour tile takes 64 KiB: the folder cannot be flattened.
    testing_support::AllocationProbe probe(size_t(32) << 10);
    EventSelectImportLayer(&hub, folder, 0, false, nullptr);
  }
  EXPECT_EQ(Selected(), 400);
  EXPECT_EQ(Mask().PixelGet(15, 15), 255);
  EXPECT_EQ(hub.undo.Count(), steps);
  EXPECT_FALSE(EventLocked());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].rfind(ChildStr(0), 0), 0u) << "the out-of-memory text";
  // With memory, the folder's pixels are selected.
  EventSelectImportLayer(&hub, folder, 0, false, nullptr);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Mask().PixelGet(50, 50), 255);
}

TEST_F(SelectEdits, PolygonAndEllipse) {
  std::vector<CVector2<double>> points{{10, 10}, {110, 10}, {110, 60}, {10, 60}};
  EventSelectPolygon(&hub, points, selectOpNew);
  EXPECT_TRUE(points.empty());
  EXPECT_NEAR(Selected(), 100 * 50, 150);
  EventSelectEllipse(&hub, 200, 100, 40, 40, 40, 40, selectOpAdd);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Select (+Ellipse)");
  EXPECT_NE(Mask().PixelGet(220, 120), 0);
  EXPECT_EQ(Mask().PixelGet(201, 101), 0);
}

// Taking away all that was selected leaves no selection: not a mask of
// zeros that still counts as one and holds off every brush, fill and copy.
// Undo brings the selection back.
// A shape too thin to cover any pixel (a lasso drawn on a page zoomed far
// out) selects nothing and says so: Deselect afterwards has nothing to take
// away and records no step.
TEST_F(SelectEdits, AShapeThatCoversNoPixelLeavesNoSelection) {
  const struct {
    const char* name;
    std::function<void(TSelectOp)> select;
  } cases[] = {
      {"polygon",
       [&](TSelectOp op) {
         std::vector<CVector2<double>> points{{10.1, 10.1}, {10.11, 10.1}, {10.11, 10.2}};
         EventSelectPolygon(&hub, points, op);
       }},
      {"ellipse", [&](TSelectOp op) { EventSelectEllipse(&hub, 50.1, 50.1, 0.2, 0.2, 0.2, 0.2, op); }},
  };
  for (const auto& c : cases)
    for (TSelectOp op : {selectOpNew, selectOpAdd}) {
      SCOPED_TRACE(std::string(c.name) + (op == selectOpNew ? " new" : " added"));
      EventSelectClear(&hub);
      if (op == selectOpNew) EventSelectAll(&hub);
      c.select(op);
      ASSERT_EQ(Selected(), 0);
      EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeNone);
      const int steps = hub.undo.Count();
      EventSelectClear(&hub);
      EXPECT_EQ(hub.undo.Count(), steps) << "a Deselect that took nothing away";
    }
}

TEST_F(SelectEdits, SubtractingEverythingSelectedLeavesNoSelection) {
  const struct {
    const char* name;
    std::function<void()> subtract;
  } cases[] = {
      {"rectangle", [&] { EventSelectRect(&hub, 5, 5, 40, 40, 40, 40, selectOpSubtract); }},
      {"ellipse", [&] { EventSelectEllipse(&hub, -20, -20, 100, 100, 100, 100, selectOpSubtract); }},
      {"polygon",
       [&] {
         std::vector<CVector2<double>> points{{0, 0}, {60, 0}, {60, 60}, {0, 60}};
         EventSelectPolygon(&hub, points, selectOpSubtract);
       }},
      // The empty layer is one area of one colour.
      {"wand", [&] { EventSelectWand(&hub, 15, 15, selectOpSubtract, 0, nullptr); }},
      {"inverse of all", [&] {
         EventSelectAll(&hub);
         EventSelectInverse(&hub);
       }},
      // Tiles left holding nothing (after erasing) select nothing.
      {"pixels of a layer of empty tiles", [&] {
         hub.doc.ActiveLayer()->Image32().TileAlloc(0, 0);
         EventSelectImportLayer(&hub, hub.doc.ActiveIndex(), 0, false, nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventSelectRect(&hub, 10, 10, 20, 20, 20, 20, selectOpNew);
    c.subtract();
    EXPECT_TRUE(Mask().AllocatedRect().IsNull());
    EXPECT_EQ(Sel().ShapeState(), CMangaSelect::kShapeNone);
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, &hub.doc, &hub.view, &hub.undo, &kind);
    EXPECT_GT(Selected(), 0);
  }
}

}  // namespace
}  // namespace neet

namespace neet {
namespace select_edit_test {

TEST_F(SelectEdits, WandFindsExactlyOneColour) {
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) layer.Image32().PixelSet(x, y, TBpp32{100, 100, uint8_t(100 + (x + y) % 2), 255});
  EventSelectWand(&hub, 2, 2, selectOpNew, 0, nullptr);
  EXPECT_EQ(Selected(), 1) << "neighbours one level apart are not the same colour";
  EXPECT_EQ(Mask().PixelGet(2, 2), 255);
  EXPECT_FALSE(EventLocked());
  EventSelectWand(&hub, 100, 100, selectOpAdd, 0, nullptr);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Select (+Auto)");
  EXPECT_GT(Selected(), 1000) << "the empty area around";
  const int steps = hub.undo.Count();
  EventSelectWand(&hub, -5, -5, selectOpNew, 0, nullptr);
  EXPECT_EQ(hub.undo.Count(), steps) << "a point off the canvas finds nothing";

  // The active layer as reference, at an offset.
  hub.control.wandType = 1;
  EventSelectWand(&hub, 3, 1, selectOpNew, 0, nullptr);
  EXPECT_EQ(Selected(), 1);
}

// On a vector layer the wand first renders the objects, with the progress
// window's Cancel enabled: a Cancel pressed then must stop it.
TEST_F(SelectEdits, WandOnAVectorLayerStopsWhenCancelledDuringTheRender) {
  ASSERT_TRUE(hub.doc.Initialize(kW, kH, layerTypeVector));
  hub.control.wandType = 1;
  NextReportDue();
  EventSelectWand(&hub, 5, 5, selectOpNew, 0, &Refuse);
  EXPECT_EQ(hub.undo.Count(), 0);
  EXPECT_EQ(Selected(), 0);
  EXPECT_FALSE(EventLocked());
  EventSelectWand(&hub, 5, 5, selectOpNew, 0, nullptr);
  EXPECT_EQ(Selected(), kW * kH) << "uncancelled, the empty layer is one region";
}

TEST_F(SelectEdits, ForegroundColourPicksOpaquePixelsOfThatColour) {
  CMangaLayer& layer = *hub.doc.ActiveLayer();
  hub.control.SetColor(TBpp32{10, 20, 30, 255});
  layer.Image32().PixelSet(7, 8, TBpp32{10, 20, 30, 255});
  layer.Image32().PixelSet(9, 8, TBpp32{10, 20, 31, 255});
  EventSelectForeColor(&hub);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Mask().PixelGet(7, 8), 255);
  EXPECT_EQ(hub.undo.NextUndo()->name, "Select (Range)");
  EXPECT_FALSE(EventLocked());
}

}  // namespace
}  // namespace neet
