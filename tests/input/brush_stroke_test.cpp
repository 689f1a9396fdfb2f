#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_select.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/filter_area.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/selected_part.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/shell/recording_services.h"
#include "tests/support/allocation_probe.h"
#include "tests/input/hub_fixture.h"
#include "tests/view/view_document_fixture.h"

namespace neet {
namespace {

using view_test::Pixels;

class StrokeTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    doc->SetActive(layer32);
    hub.MouseEvent().pressed = true;
    hub.MouseEvent().button = buttonLeft;
  }
  TStrokePoint At(double x, double y, double pressure = 1.0, double altitude = 0.0) {
    TStrokePoint p;
    InitStrokePoint(p);
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    p.altitude = altitude;
    return p;
  }
  void Draw(const std::vector<TStrokePoint>& points) {
    for (const TStrokePoint& p : points) {
      clock.Advance(10);
      hub.BrushEvent().BrushDraw(&display, p, false);
    }
  }
  int Stroke(const std::vector<TStrokePoint>& points) {
    Draw(points);
    return hub.BrushEvent().BrushClose(&display, points.back());
  }
  // The active layer's pixels, or the mask's in selection-pen mode.
  std::vector<uint32_t> Target() {
    if (system.quickMask) return Pixels(doc->ActiveSelect()->Mask());
    CMangaLayer& l = *doc->ActiveLayer();
    if (l.Type() == layerType8) return Pixels(l.Image8());
    if (l.Type() == layerType1) return Pixels(l.Image1());
    return Pixels(l.Image32());
  }
  std::vector<uint32_t> Backup() {
    if (system.quickMask) return Pixels(doc->SelectCopy());
    CMangaLayer& l = *doc->ActiveLayer();
    if (l.Type() == layerType8) return Pixels(doc->LayerCopy8());
    if (l.Type() == layerType1) return Pixels(doc->LayerCopy1());
    return Pixels(doc->LayerCopy32());
  }
  void Undo() {
    int kind = 0;
    UndoRedoAct(undoModeUndo, nullptr, doc.get(), &view, &undo, &kind);
  }
  std::string LastStep() { return undo.NextUndo() ? undo.NextUndo()->name : std::string(); }
};

TEST_F(StrokeTest, RandomStrokesLeaveOneStepAndASyncedBackup) {
  std::mt19937 random(58);
  const int layers[] = {layer32, layer8, layer1};
  for (int kind = 0; kind < 3; ++kind)
    for (int layerIndex : layers)
      for (bool selection : {false, true})
        for (bool offset : {false, true}) {
          SCOPED_TRACE(testing::Message() << "kind " << kind << " layer " << layerIndex << " selection "
                                          << selection << " offset " << offset);
          if (kind == 0) MangaTool().SetBrushNormal();
          if (kind == 1) MangaTool().SetBrushEraser();
          if (kind == 2) MangaTool().SetBrushDot();
          doc->SetActive(layerIndex);
          CMangaLayer& layer = *doc->ActiveLayer();
          // Something to erase, and the layer moved off the origin.
          for (int y = 20; y < 120; ++y)
            for (int x = 20; x < 120; x += 3) {
              if (layer.Type() == layerType32) layer.Image32().PixelSet(x, y, Bpp32(0xff204060u));
              if (layer.Type() == layerType8) layer.Image8().PixelSet(x, y, Bpp8(200));
              if (layer.Type() == layerType1) layer.Image1().PixelSet(x, y, Bpp1(1));
            }
          if (offset) {
            ASSERT_TRUE(layer.Move(-100, -60));
          }
          EXPECT_EQ(layer.OffsetX() != 0, offset);
          doc->SetActive(layerIndex);  // the backup follows the layer
          CImageTile8& mask = doc->ActiveSelect()->Mask();
          mask.Clear();
          if (selection)
            for (int y = 0; y < 256; ++y) mask.DrawXLine(0, 90, y, Bpp8(255), 255);
          doc->UpdateCopySelect();

          const std::vector<uint32_t> before = Target();
          ASSERT_EQ(Backup(), before);
          std::vector<TStrokePoint> points;
          const int n = 2 + int(random() % 15);
          for (int i = 0; i < n; ++i)
            points.push_back(At(10 + random() % 180, 10 + random() % 180, 0.3 + (random() % 70) / 100.0));
          const int steps = undo.EditCount();
          EXPECT_EQ(Stroke(points), 0);
          EXPECT_FALSE(hub.BrushEvent().running);
          // One step for a stroke that changed pixels, none for one that
          // only passed over empty or unselected ones.
          const bool changed = Target() != before;
          EXPECT_EQ(undo.EditCount(), steps + (changed ? 1 : 0));
          if (changed) {
            EXPECT_EQ(LastStep(), "Brush");
          }
          EXPECT_EQ(Backup(), Target());
          if (changed) Undo();
          EXPECT_EQ(Target(), before);

          Draw(points);  // and a cancelled stroke leaves nothing
          hub.OnCancelBrush(&display);
          hub.MouseEvent().pressed = true;
          EXPECT_EQ(Target(), before);
          EXPECT_EQ(Backup(), before);
          EXPECT_FALSE(hub.BrushEvent().running);
          doc->ActiveLayer()->Image32().Clear();
          doc->ActiveLayer()->Image8().Clear();
          doc->ActiveLayer()->Image1().Clear();
          ASSERT_TRUE(doc->ActiveLayer()->Move(0, 0));  // back to the origin
        }
}

TEST_F(StrokeTest, AStrokeThatChangedNothingLeavesNoStep) {
  struct Case {
    const char* what;
    void (*setup)(StrokeTest&);
  } cases[] = {
      {"outside the selection",
       [](StrokeTest& t) {
         for (int y = 200; y < 250; ++y) t.doc->ActiveSelect()->Mask().DrawXLine(200, 250, y, Bpp8(255), 255);
         t.doc->UpdateCopySelect();
       }},
      {"eraser on empty pixels", [](StrokeTest&) { MangaTool().SetBrushEraser(); }},
      {"protected transparent pixels", [](StrokeTest& t) { t.doc->ActiveLayer()->SetProtectAlpha(true); }},
      {"selection pen erasing nothing",
       [](StrokeTest& t) {
         t.system.quickMask = true;
         t.system.quickMaskPaint = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup(*this);
    doc->SetEdited(false);
    const int steps = undo.EditCount();
    const std::vector<uint32_t> before = Target();
    Stroke({At(30, 30), At(60, 40), At(90, 70), At(120, 80), At(130, 100), At(140, 120)});
    EXPECT_EQ(Target(), before);
    EXPECT_EQ(undo.EditCount(), steps);
    EXPECT_FALSE(doc->Edited());
    EXPECT_FALSE(hub.BrushEvent().running);
    EXPECT_EQ(Backup(), Target());
    doc->ActiveSelect()->Mask().Clear();
    doc->UpdateCopySelect();
    doc->ActiveLayer()->SetProtectAlpha(false);
    system.quickMask = false;
    system.quickMaskPaint = 0;
    MangaTool().SetBrushNormal();
  }
  // The same stroke on plain pixels is one step.
  Stroke({At(30, 30), At(60, 40)});
  EXPECT_EQ(undo.EditCount(), 1);
  EXPECT_TRUE(doc->Edited());
}

TEST_F(StrokeTest, ResetsAndLayerChangesMidStroke) {
  struct Case {
    const char* what;
    void (*change)(StrokeTest&);
    bool closeAfter;
  } cases[] = {
      {"reset", [](StrokeTest& t) { t.hub.InitStates(false); }, false},
      {"hidden, then reset", [](StrokeTest& t) { t.doc->ActiveLayer()->SetVisible(false); }, true},
      {"locked, then reset", [](StrokeTest& t) { t.doc->ActiveLayer()->SetLocked(true); }, true},
      {"brush gone, then reset", [](StrokeTest& t) { t.control.stroke.SetInfo(nullptr); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hub.MouseEvent().pressed = true;
    const std::vector<uint32_t> before = Target();
    const int steps = undo.EditCount();
    Draw({At(30, 30), At(60, 40), At(90, 70)});
    ASSERT_TRUE(hub.BrushEvent().running);
    c.change(*this);
    if (c.closeAfter) {
      EXPECT_EQ(hub.BrushEvent().BrushClose(&display, At(90, 70)), 0);
      hub.InitStates(false);
    }
    EXPECT_FALSE(hub.BrushEvent().running);
    EXPECT_EQ(Backup(), Target());
    // Either one step that undoes the paint, or no step and no paint.
    if (undo.EditCount() == steps + 1) {
      EXPECT_NE(Target(), before);
      Undo();
    } else {
      EXPECT_EQ(undo.EditCount(), steps);
    }
    EXPECT_EQ(Target(), before);
    doc->ActiveLayer()->SetVisible(true);
    doc->ActiveLayer()->SetLocked(false);
    control.stroke.SetInfo(&control.normalBrush);
  }
}

TEST_F(StrokeTest, SelectionPen) {
  system.quickMask = true;
  doc->SetActive(layerVector);
  doc->ActiveLayer()->SetVisible(false);  // the pen paints the mask, not the layer
  std::vector<TStrokePoint> line;
  for (int i = 0; i <= 10; ++i) line.push_back(At(30 + 6 * i, 30 + 2 * i));
  EXPECT_EQ(Stroke(line), 0x8080);
  EXPECT_EQ(LastStep(), "SelectPen");
  EXPECT_EQ(doc->ActiveSelect()->Mask().PixelGet(60, 40).v, 255);
  EXPECT_EQ(doc->ActiveSelect()->ShapeState(), CMangaSelect::kShapeOther);
  EXPECT_EQ(Backup(), Target());

  system.quickMaskPaint = 1;
  Stroke(line);
  EXPECT_EQ(LastStep(), "SelectErase");
  EXPECT_EQ(doc->ActiveSelect()->Mask().PixelGet(60, 40).v, 0);

  // Without a selection nothing is painted and nothing is pushed.
  doc->Selects().clear();
  const int steps = undo.EditCount();
  Stroke({At(30, 30), At(60, 40)});
  EXPECT_EQ(undo.EditCount(), steps);
  EXPECT_FALSE(hub.BrushEvent().running);
}

// A pen stroke on the selection or on the layer, refused memory at each
// allocation of its close in turn, is either kept with its step, or, when
// its undo record cannot be had, taken back whole with the out-of-memory
// message: never a change that undo cannot take back. The backup copy
// follows the target either way, so the next stroke records soundly.
TEST_F(StrokeTest, PenStrokeWithoutItsRecordGoesBackAndSaysWhy) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the heap cannot refuse here";
  const struct {
    bool selection;
    const char* step;
  } pens[] = {{true, "SelectPen"}, {false, "Brush"}};
  std::vector<TStrokePoint> line;
  for (int i = 0; i <= 10; ++i) line.push_back(At(20 + 20 * i, 30 + 18 * i));
  for (const auto& pen : pens) {
    SCOPED_TRACE(pen.step);
    system.quickMask = pen.selection;
    CImageTile8& mask = doc->ActiveSelect()->Mask();
    CImageTile32& image = doc->ActiveLayer()->Image32();
    int takenBack = 0;
    bool refused = true;
    for (int spared = 0; refused; ++spared) {
      ASSERT_LT(spared, 200);
      SCOPED_TRACE(testing::Message() << "blocks granted " << spared);
      mask.Clear();
      image.Clear();
      if (pen.selection)
        for (int y = 100; y < 140; ++y) mask.DrawXLine(0, kSide, y, Bpp8(255), 255);
      else
        for (int y = 100; y < 140; ++y) image.DrawXLine(0, kSide, y, Bpp32(0xff204060u), 255);
      doc->UpdateCopySelect();
      doc->UpdateCopy();
      const std::vector<uint32_t> before = Target();
      const int steps = undo.EditCount();
      RecordingServices messages;
      Draw(line);
      {
        testing_support::AllocationProbe probe(1024, spared);
        hub.BrushEvent().BrushClose(&display, line.back());
        refused = probe.Refused();
      }
      EXPECT_FALSE(hub.BrushEvent().running);
      EXPECT_EQ(Backup(), Target()) << "the backup copy follows the target";
      if (Target() == before) {
        ++takenBack;
        EXPECT_EQ(undo.EditCount(), steps);
        EXPECT_EQ(messages.messages.size(), 1u);
      } else {
        EXPECT_EQ(undo.EditCount(), steps + 1);
        EXPECT_EQ(LastStep(), pen.step);
        EXPECT_TRUE(messages.messages.empty());
        Undo();
        EXPECT_EQ(Target(), before) << "undo takes the stroke back";
      }
    }
    EXPECT_GT(takenBack, 0) << "no refusal reached the record";
  }
}

TEST_F(StrokeTest, SelectionPenEraserEndRightButtonAndZTakeTheMaskAway) {
  system.quickMask = true;
  CImageTile8& mask = doc->ActiveSelect()->Mask();
  struct Case {
    const char* what;
    double altitude;  // the eraser end and the right button read below 0
    bool z;
  } cases[] = {{"eraser end or right button", -1.0, false}, {"Z held", 0.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int y = 0; y < kSide; ++y) mask.DrawXLine(0, kSide, y, Bpp8(255), 255);
    doc->UpdateCopySelect();
    if (c.z) Press('Z');
    std::vector<TStrokePoint> line;
    for (int i = 0; i <= 10; ++i) line.push_back(At(30 + 6 * i, 30 + 2 * i, 1.0, c.altitude));
    Stroke(line);
    if (c.z) Release('Z');
    EXPECT_EQ(mask.PixelGet(60, 40).v, 0);
    EXPECT_EQ(mask.PixelGet(200, 200).v, 255);
    EXPECT_EQ(LastStep(), "SelectErase");
    EXPECT_EQ(Backup(), Target());
  }
}

// The canvas's edge tiles reach past a canvas that is not a whole number of
// tiles, and Select All fills them whole: the eraser only reaches the canvas.
TEST_F(StrokeTest, SelectionEraserTakingAllAwayLeavesNoSelection) {
  doc = std::make_unique<CMangaEngine>(&align, &system);
  ASSERT_TRUE(doc->Initialize(300, 200, layerType32));
  view.Initialize(doc.get());
  hub.Initialize(&view, &MangaTool(), &undo, &control, &tablet);
  CMangaLayer& layer = *doc->ActiveLayer();
  for (int y = 0; y < 200; ++y) layer.Image32().DrawXLine(0, 300, y, TBpp32{9, 9, 9, 255}, 255);
  doc->UpdateCopy();
  // What the edit commands and the filters ask before working on a part.
  auto selecting = [this] { return !doc->ActiveSelect()->Mask().AllocatedRect().IsNull(); };
  struct Case {
    const char* what;
    void (*select)(CMangaEvent&);
  } cases[] = {
      {"select all", [](CMangaEvent& h) { EventSelectAll(&h); }},
      {"rectangle inside", [](CMangaEvent& h) { EventSelectRect(&h, 40, 40, 60, 50, 60, 50, selectOpNew); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.select(hub);
    const std::vector<uint32_t> selected = Pixels(doc->ActiveSelect()->Mask());
    system.quickMask = true;
    system.quickMaskPaint = 1;
    control.normalBrush.curR = 60;
    std::vector<TStrokePoint> sweep;
    for (int y = 0; y <= 200; y += 20)
      for (int x = 0; x <= 300; x += 10) sweep.push_back(At(x, y));
    Stroke(sweep);
    system.quickMask = false;
    system.quickMaskPaint = 0;
    ASSERT_EQ(LastStep(), "SelectErase");
    // Copy, cut and the filters work on the whole layer again.
    NRECT box;
    EXPECT_EQ(SelectionBox(*doc, box), nullptr);
    EXPECT_EQ(FilterSelectionMask(doc.get()), nullptr);
    CMangaLayer* filtered = nullptr;
    ASSERT_TRUE(FilterLayerArea(doc.get(), &filtered, &box));
    EXPECT_TRUE(box.Same(NRECT(0, 0, 300, 200)));
    SetClipboardEmpty();
    EventCopy(&hub);
    ASSERT_EQ(EventPaste(&hub, nullptr), kUpdatePaste);
    EXPECT_TRUE(doc->ActiveLayer()->Image32().AllocatedRectDetail().Same(NRECT(0, 0, 300, 200)));
    Undo();
    EXPECT_FALSE(selecting());
    EXPECT_EQ(doc->ActiveSelect()->ShapeState(), CMangaSelect::kShapeNone);
    EXPECT_EQ(Pixels(doc->SelectCopy()), Pixels(doc->ActiveSelect()->Mask()));

    Undo();
    EXPECT_EQ(Pixels(doc->ActiveSelect()->Mask()), selected);
    EXPECT_TRUE(selecting());
    int kind = 0;
    UndoRedoAct(undoModeRedo, nullptr, doc.get(), &view, &undo, &kind);
    EXPECT_FALSE(selecting());
    EXPECT_EQ(Pixels(doc->SelectCopy()), Pixels(doc->ActiveSelect()->Mask()));
    Undo();
  }
}

// Erased away in two strokes, the second not reaching every edge tile: the
// backup copy loses the released tiles too, so a later stroke's undo does
// not bring back a selection of nothing.
TEST_F(StrokeTest, SelectionErasedInTwoStrokesStaysGoneAfterALaterUndo) {
  doc = std::make_unique<CMangaEngine>(&align, &system);
  ASSERT_TRUE(doc->Initialize(300, 200, layerType32));
  view.Initialize(doc.get());
  hub.Initialize(&view, &MangaTool(), &undo, &control, &tablet);
  EventSelectAll(&hub);
  system.quickMask = true;
  system.quickMaskPaint = 1;
  control.normalBrush.curR = 40;
  auto sweep = [this](int from, int to) {
    std::vector<TStrokePoint> points;
    for (int y = 0; y <= 200; y += 10)
      for (int x = from; x <= to; x += 4) points.push_back(At(x, y));
    Stroke(points);
  };
  sweep(0, 140);
  sweep(160, 300);
  CImageTile8& mask = doc->ActiveSelect()->Mask();
  ASSERT_TRUE(mask.AllocatedRect().IsNull());
  system.quickMaskPaint = 0;
  Stroke({At(20, 150), At(40, 160)});
  ASSERT_EQ(LastStep(), "SelectPen");
  Undo();
  EXPECT_TRUE(mask.AllocatedRect().IsNull());
}

TEST_F(StrokeTest, ClickHeldKeysAndTaper) {
  // A click without movement: one step of the dab grown by 8.
  Stroke({At(100, 100)});
  EXPECT_EQ(LastStep(), "Brush");
  EXPECT_NE(doc->LayerAt(layer32)->Image32().PixelGet(100, 100).a, 0);
  EXPECT_TRUE(Backup() == Target());

  // A held Space pauses painting and says so.
  SetSLocale(1);
  Press(platform::VK_SPACE);
  const int steps = undo.EditCount();
  Draw({At(150, 150), At(170, 160)});
  EXPECT_EQ(doc->LayerAt(layer32)->Image32().PixelGet(150, 150).a, 0);
  EXPECT_EQ(hub.statusText2, L"[Space] key is being pressed.");
  EXPECT_EQ(undo.EditCount(), steps);
  Release(platform::VK_SPACE);

  // The taper starts from nothing.
  control.taperIn = control.taperOut = 1;
  Draw({At(20, 200, 0.8), At(40, 200, 0.8), At(60, 200, 0.8)});
  ASSERT_GE(control.stroke.Count(), 2);
  EXPECT_EQ(control.stroke.points[0].pressure, 0.0);
  EXPECT_EQ(control.stroke.points[1].pressure, 0.0);
  hub.BrushEvent().BrushClose(&display, At(60, 200));
  EXPECT_EQ(LastStep(), "Brush");
  EXPECT_EQ(Backup(), Target());
}

TEST_F(StrokeTest, SnapGeometry) {
  CMangaEventBrush& brush = hub.BrushEvent();
  align.SetBrush(alignBrushParallel);
  align.angle = 0;
  CMangaEventMouse& m = hub.MouseEvent();
  m.pressImageX = 100;
  m.pressImageY = 100;
  struct Case {
    const char* what;
    double degrees;
    int perpendicular;
  } cases[] = {{"70 degrees to the ruler", 70, 1}, {"50 degrees", 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double a = c.degrees * 3.14159265358979 / 180;
    control.stroke.Clear();
    for (int i = 0; i < 4; ++i) control.stroke.points.push_back(At(100 + i * std::cos(a), 100 + i * std::sin(a)));
    brush.BrushSnapRedraw(&display);
    EXPECT_EQ(align.perpendicular, c.perpendicular);
  }
  align.SetBrush(alignBrushCrisscross);
  control.stroke.points = {At(100, 100), At(110, 110)};
  brush.BrushSnapRedraw(&display);
  EXPECT_EQ(align.crossAxis, 1);  // a true diagonal snaps vertically
  control.stroke.points = {At(100, 100), At(120, 101), At(100, 100)};  // back to the start: no direction
  brush.BrushSnapRedraw(&display);
  EXPECT_EQ(align.crossAxis, 1);
  EXPECT_TRUE(std::isfinite(brush.strokeDirX));
  double x = 0, y = 0;
  brush.SnapXY(130, 140, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 140);

  // A stale 3D target (another document's layer) leaves the point free.
  align.SetBrush(alignBrush3D);
  align.target3DLayer = 40;
  align.target3DObject = 3;
  align.target3DVanish = 0;
  brush.Snap3D(130, 140, &x, &y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 140);
  control.stroke.Clear();
}

TEST_F(StrokeTest, ShortParallelStrokeSnapsAtTheClose) {
  align.SetBrush(alignBrushParallel);
  align.angle = 0;
  hub.MouseEvent().pressImageX = 100;
  hub.MouseEvent().pressImageY = 100;
  std::vector<TStrokePoint> points;
  for (int i = 0; i < 6; ++i) points.push_back(At(100 + 2 * i, 100 + i * 0.5));  // 10 pixels, slightly askew
  Draw(points);
  EXPECT_FALSE(hub.BrushEvent().snapRedrawDone);
  const TStrokePoint end = control.stroke.points.back();
  EXPECT_NE(end.y, 100.0);
  hub.BrushEvent().BrushClose(&display, points.back());
  EXPECT_TRUE(hub.BrushEvent().snapRedrawDone);
  EXPECT_EQ(align.perpendicular, 0);
  EXPECT_EQ(LastStep(), "Brush");
  EXPECT_EQ(Backup(), Target());
  // Snapped onto the ruler's line through the press point: row 100 only.
  const CImageTile32& image = doc->LayerAt(layer32)->Image32();
  EXPECT_NE(image.PixelGet(105, 100).a, 0);
  EXPECT_EQ(image.PixelGet(110, 114).a, 0);
}

TEST_F(StrokeTest, CurveSnapWalksRoundAClosedCurve) {
  align.SetBrush(alignBrushCurve);
  align.curve = {{0, 0}, {1, 1}};
  align.ellipse = true;
  align.curveTick = 0;
  clock.Advance(1000);
  // The view lays the subdivisions out on every redraw; these stand for them.
  const auto layOut = [this] {
    align.curveShown.clear();
    for (int i = 0; i < 100; ++i) align.curveShown.push_back({10.0 + i, 20.0});
  };
  layOut();
  align.curveMatch = 98;
  // A point on subdivision 3 is reachable from 98 round the end.
  double cx = 0, cy = 0;
  view.ClientToImage(13, 20, cx, cy);
  Draw({At(cx, cy)});
  EXPECT_EQ(align.curveMatch, 3);
  align.curveMatch = 50;
  layOut();
  Draw({At(cx, cy)});
  EXPECT_EQ(align.curveMatch, 42);  // at most 8 steps from the last match
  hub.InitStates(false);
}

// Every document window lays the shared curve out in its own pixels: a
// stroke snaps to the curve where it lies in the stroke's window, not where
// another window last drew it.
TEST_F(StrokeTest, CurveSnapFollowsTheCurveInTheStrokesOwnWindow) {
  align.SetBrush(alignBrushCurve);
  align.curve = {{10, 30}, {50, 30}, {90, 30}};
  align.ellipse = false;
  align.curveTick = 0;
  clock.Advance(1000);
  const int otherWindow = 0;
  align.curveShown = {{400, 5}, {420, 5}, {440, 5}};  // that window's zoom and scroll
  align.curveShownView = &otherWindow;
  Draw({At(50, 40), At(53, 41), At(56, 42)});
  ASSERT_FALSE(control.stroke.points.empty());
  for (const TStrokePoint& p : control.stroke.points) {
    EXPECT_NEAR(p.y, 30, 0.5);
    EXPECT_NEAR(p.x, 53, 6);
  }
  EXPECT_EQ(align.curveShownView, &view);
  hub.InitStates(false);
}

TEST_F(StrokeTest, PenThroughTheReader) {
  using Kind = platform::TabletMessage::Kind;
  const auto sample = [](Kind kind, double pressure, bool eraser) {
    platform::TabletMessage m;
    m.kind = kind;
    m.pressure = pressure;
    m.eraser = eraser;
    return m;
  };
  hub.MouseEvent().pressed = false;
  bool handled = false;
  hub.OnAppMessage(&display, sample(Kind::EnterProximity, 0, false), 0, 0, &handled);
  const int steps = undo.EditCount();
  // A pen touching another window (a tool window over the canvas, a
  // dialog) reaches the hub too, but the canvas gets no press: no paint.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(10);
    hub.OnAppMessage(&display, sample(Kind::Packet, 0.8, false), 20 + 8 * i, 60, &handled);
  }
  EXPECT_FALSE(hub.BrushEvent().running);
  hub.OnAppMessage(&display, sample(Kind::Release, 0, false), 100, 60, &handled);
  EXPECT_EQ(undo.EditCount(), steps);
  EXPECT_EQ(Target(), std::vector<uint32_t>(Target().size(), 0u));
  // On the canvas the window makes a press of the pen's first sample, after
  // it: the stroke starts where the pen came down.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(10);
    hub.OnAppMessage(&display, sample(Kind::Packet, 0.8, false), 20 + 8 * i, 40, &handled);
    if (i == 0) hub.OnMouseDown(&display, buttonLeft, 20, 40, 1.0);
  }
  EXPECT_TRUE(hub.BrushEvent().running);
  ASSERT_GE(control.stroke.Count(), 1);
  double touchX = 0, touchY = 0;
  view.ClientToImage(20, 40, touchX, touchY);
  EXPECT_DOUBLE_EQ(control.stroke.points[0].x, touchX);
  EXPECT_DOUBLE_EQ(control.stroke.points[0].y, touchY);
  hub.OnAppMessage(&display, sample(Kind::Release, 0.4, false), 100, 40, &handled);
  hub.OnMouseUp(&display, buttonLeft, 100, 40, 1.0);
  EXPECT_FALSE(hub.BrushEvent().running);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Brush");
  double x = 0, y = 0;
  view.ClientToImage(60, 40, x, y);
  const CImageTile32& image = doc->LayerAt(layer32)->Image32();
  ASSERT_NE(image.PixelGet(int(x), int(y)).a, 0);

  // The eraser end takes the paint away again.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(10);
    hub.OnAppMessage(&display, sample(Kind::Packet, 1.0, true), 20 + 8 * i, 40, &handled);
    if (i == 0) hub.OnMouseDown(&display, buttonLeft, 20, 40, 1.0);
  }
  hub.OnAppMessage(&display, sample(Kind::Release, 0, true), 100, 40, &handled);
  hub.OnMouseUp(&display, buttonLeft, 100, 40, 1.0);
  EXPECT_EQ(undo.EditCount(), steps + 2);
  EXPECT_EQ(image.PixelGet(int(x), int(y)).a, 0);
  EXPECT_EQ(Backup(), Target());
}

TEST_F(StrokeTest, APenStrokeSnapsFromWhereThePenTouched) {
  // The pen's first sample comes before the button press that the window
  // makes of it: the press point of the last stroke must not steer it.
  hub.MouseEvent().pressed = false;
  hub.MouseEvent().pressImageX = 200;
  hub.MouseEvent().pressImageY = 20;
  for (const TMangaAlignBrush mode : {alignBrushVanish, alignBrushRadial}) {
    SCOPED_TRACE(int(mode));
    align.SetBrush(mode);
    align.vanishCross = {10, 10};
    align.centerX = align.centerY = 10;
    platform::TabletMessage m;
    m.kind = platform::TabletMessage::Kind::EnterProximity;
    bool handled = false;
    hub.OnAppMessage(&display, m, 0, 0, &handled);
    m.kind = platform::TabletMessage::Kind::Packet;
    m.pressure = 0.8;
    double cx = 0, cy = 0;
    view.ImageToClient(100, 100, cx, cy);
    hub.OnAppMessage(&display, m, cx, cy, &handled);
    hub.OnMouseDown(&display, buttonLeft, cx, cy, 1.0);
    ASSERT_EQ(control.stroke.Count(), 1);
    EXPECT_NEAR(control.stroke.points[0].x, 100, 0.5);
    EXPECT_NEAR(control.stroke.points[0].y, 100, 0.5);
    m.kind = platform::TabletMessage::Kind::Release;
    hub.OnAppMessage(&display, m, cx, cy, &handled);
    hub.OnMouseUp(&display, buttonLeft, cx, cy, 1.0);
    EXPECT_FALSE(hub.BrushEvent().running);
  }
}

TEST_F(StrokeTest, ShapeFillsDrawFromTheMark) {
  align.mark[0] = {40, 50};
  control.brushMode = 2;  // polyline
  hub.pressPoints = {{10, 10}, {100, 10}, {100, 100}};
  EXPECT_EQ(hub.FinishPolygon(&display), 0x8013);
  EXPECT_EQ(hub.BrushEvent().renderer.basePoint, align.mark[0]);
  EXPECT_EQ(LastStep(), "Brush (Shape)");
}

}  // namespace
}  // namespace neet
