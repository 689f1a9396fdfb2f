/*
 * Puts the editor into a given state of tool, layer, keys, selection, pointer and transform, and
 * checks the cursor number the hub answers, along with the predicates that tell whether a press
 * may edit, select or pick text. Most states are rows of a table: a row's function changes a
 * freshly set up fixture, and one parameterised test then asks for the cursor. The pointer and
 * buttons are written straight into the hub's mouse event, so no press is handled and no stroke
 * starts. The client position is derived from the view, so the view has to be turned before the
 * pointer is placed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/document/manga_select.h"
#include "engine/input/anchor_info.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/hub_fixture.h"

namespace neet {
namespace {

using platform::VK_CONTROL;
using platform::VK_SHIFT;

// The helpers are public because the table's lambdas are not members and reach them through a
// CursorTest reference.
class CursorTest : public HubTest {
 public:

  // Each test starts on layer32 with the pointer in the middle of pixel (100, 100), which is why
  // the cases paint or select exactly that pixel to put something under the pointer.
  void SetUp() override {
    HubTest::SetUp();
    doc->SetActive(layer32);
    Point(100.5, 100.5);
  }
  // Clears the event lock whatever state the test left it in, before the base fixture is taken
  // down.
  void TearDown() override {
    SetEventLocked(false);
    HubTest::TearDown();
  }

  // The pointer at an image point (client point through the view).
  void Point(double ix, double iy) {
    CMangaEventMouse& m = hub.MouseEvent();
    m.pointerImageX = ix;
    m.pointerImageY = iy;
    // Image and client position are both stored and have to name the same spot. The client one
    // holds only for the view as it is now.
    view.ImageToClient(ix, iy, m.lastX, m.lastY);
  }
  // The active selection, created when there is none.
  CMangaSelect& Selection() {
    if (!doc->ActiveSelect()) {
      int index = -1;
      doc->AddSelect8(&index);
    }
    // A selection just made holds no tile until a pixel is set. The brush cases use this: with no
    // tile the brush keeps cursor 1, while a selected pixel at (10, 10) alone leaves the pointer
    // outside and gives 27.
    return *doc->ActiveSelect();
  }
  // The rectangle is x, y, width, height: {90, 90, 30, 30} spans 90 to 120 and so covers the
  // default pointer. A failed add is recorded as a test failure before null is returned, so
  // callers may ignore the result.
  CMangaVector* AddText(int layer, NRECT rect) {
    CMangaVector* v = doc->AddVector(doc->LayerAt(layer), -1);
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    v->SetText(L"text");
    v->rect = rect;
    return v;
  }
  // The frame division tool over a frame of the vector layer.
  void Frame() {
    MangaTool().SetDiv();
    doc->SetActive(layerVector);
    CMangaVector* frame = doc->AddVector(doc->LayerAt(layerVector), -1);
    ASSERT_TRUE(frame);
    // The frame spans 60 to 140 across and 60 to 130 down, so the default pointer at (100.5,
    // 100.5) is inside it.
    frame->SetFrame({{60, 60}, {140, 60}, {140, 130}, {60, 130}}, 3);
  }
  // A free transform whose corners are the given square.
  void FreeTransform(double x0, double y0, double side) {
    CMangaViewFloating& f = *view.floating;
    f.transformMode = f.freeTransform = true;
    // The corners run upper left, upper right, lower right, lower left. With the square from 50 to
    // 150 that the cases use, (50, 50) is a handle, (100, 100) is inside and (200, 200) outside.
    f.corners[0] = {x0, y0};
    f.corners[1] = {x0 + side, y0};
    f.corners[2] = {x0 + side, y0 + side};
    f.corners[3] = {x0, y0 + side};
  }
  // A rectangle transform, its free corners kept on the rectangle as the
  // view's drawing keeps them.
  void RectTransform(NRECT r) {
    CMangaViewFloating& f = *view.floating;
    f.transformMode = true;
    f.freeTransform = false;
    f.rect = r;
    // Has to come after the rectangle is set, since the free corners are taken from it.
    f.StoreTransformV();
  }
  int ClientTransform(double ix, double iy) {
    double cx = 0, cy = 0;
    view.ImageToClient(ix, iy, cx, cy);
    // The hit test leaves its result in hub.transformInfo, and that is what the cases need; they
    // drop the return value. The pointer itself stays at (100.5, 100.5), so cursors 47, 2 and 4
    // for the same free transform come from this result alone.
    return OnTransform(&hub, int(cx), int(cy), &hub.transformInfo);
  }
};

// One row of the table: arrange changes the state that SetUp left, and cursor is the number
// hub.Cursor() then has to return.
struct CursorCase {
  const char* what;
  std::function<void(CursorTest&)> arrange;
  int cursor;
};
// GoogleTest finds this overload by argument type and prints the row's text with a failure. The
// test names hold only an index, so this is what tells a reader which row failed.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.what; }

// Rows do not build on each other, since each runs in a fixture of its own. Inserting a row shifts
// the index, and with it the test name, of the rows after it.
const CursorCase kCursorCases[] = {
      {"brush", [](CursorTest&) {}, 1},
      {"brush outside the selection",
       [](CursorTest& t) { t.Selection().Mask().PixelSet(10, 10, Bpp8(255)); }, 27},
      {"brush inside the selection",
       [](CursorTest& t) { t.Selection().Mask().PixelSet(100, 100, Bpp8(255)); }, 1},
      {"brush with a selection holding no tile", [](CursorTest& t) { t.Selection(); }, 1},
      {"pen eraser end",
       [](CursorTest& t) {
         platform::TabletMessage m;
         m.kind = platform::TabletMessage::Kind::Packet;
         m.pressure = 0.5;
         m.eraser = true;
         ASSERT_TRUE(t.tablet.OnMessage(m));
       },
       10},
      {"pen eraser end taken away, the mouse paints",
       [](CursorTest& t) {
         platform::TabletMessage m;
         m.pressure = 0.5;
         m.eraser = true;
         ASSERT_TRUE(t.tablet.OnMessage(m));
         // The same message is sent again with eraser and pressure still set. The cursor has to
         // return to the brush's 1 all the same, because the pen has left.
         m.kind = platform::TabletMessage::Kind::LeaveProximity;
         ASSERT_TRUE(t.tablet.OnMessage(m));
       },
       1},
      {"pen eraser end coming near",
       [](CursorTest& t) {
         platform::TabletMessage m;
         // No packet and no pressure has arrived yet: the eraser end is known from the proximity
         // message alone.
         m.kind = platform::TabletMessage::Kind::EnterProximity;
         m.eraser = true;
         ASSERT_TRUE(t.tablet.OnMessage(m));
       },
       10},
      {"eraser", [](CursorTest&) { MangaTool().SetBrushEraser(); }, 10},
      {"brush, exactly Z", [](CursorTest& t) { t.Press('Z'); }, 32},
      {"brush on the vector layer", [](CursorTest& t) { t.doc->SetActive(t.layerVector); }, 21},
      {"straight-line figure on a folder",
       [](CursorTest& t) {
         int index = -1;
         t.doc->AddLayerFolder(&index, false);
         t.doc->SetActive(index);
         t.control.brushMode = 1;
       },
       21},
      {"frame division on a frame", [](CursorTest& t) { t.Frame(); }, 62},
      {"frame division on a locked layer's frame",
       [](CursorTest& t) {
         t.Frame();
         // Frame() has already made this layer active, so the lock is the only difference from the
         // row above, and it turns 62 into 21.
         t.doc->LayerAt(t.layerVector)->SetLocked(true);
       },
       21},
      {"brush, right button held",
       [](CursorTest& t) {
         t.hub.MouseEvent().pressed = true;
         // A held right button makes the brush erase, hence the eraser's cursor 10. With
         // rightSpoit on, the same button picks a colour instead and a later row expects 19.
         t.hub.MouseEvent().button = buttonRight;
       },
       10},
      {"brush, protected alpha, transparent pixel",
       [](CursorTest& t) { t.doc->LayerAt(t.layer32)->SetProtectAlpha(true); }, 27},
      {"brush, protected alpha, painted pixel",
       [](CursorTest& t) {
         t.doc->LayerAt(t.layer32)->SetProtectAlpha(true);
         t.doc->LayerAt(t.layer32)->Image32().PixelSet(100, 100, Bpp32(0xff000000u));
       },
       1},
      {"brush on a hidden layer", [](CursorTest& t) { t.doc->LayerAt(t.layer32)->SetVisible(false); }, 21},
      {"brush, Alt", [](CursorTest& t) { t.Press(platform::VK_MENU); }, 19},
      // Alt's pick reads nothing off the canvas.
      {"brush, Alt, outside the canvas",
       [](CursorTest& t) {
         t.Press(platform::VK_MENU);
         t.Point(10.5, -1);
       },
       21},
      {"rectangle selection, Alt, outside the canvas",
       [](CursorTest& t) {
         MangaTool().SetSelectRect();
         t.Press(platform::VK_MENU);
         t.Point(t.doc->Width() + 2, 10.5);
       },
       21},
      {"stamp, Alt takes the origin",
       [](CursorTest& t) {
         MangaTool().SetBrushStamp();
         t.Press(platform::VK_MENU);
       },
       23},
      {"selection pen erasing on the vector layer",
       [](CursorTest& t) {
         t.Selection();
         // The selection pen paints the mask and not the layer, so the vector layer, which gives
         // the brush 21, does not matter here. quickMaskPaint at 1 makes the pen erase.
         t.system.quickMask = true;
         t.system.quickMaskPaint = 1;
         t.doc->SetActive(t.layerVector);
       },
       10},
      {"selection pen, pen eraser end",
       [](CursorTest& t) {
         t.Selection();
         t.system.quickMask = true;
         platform::TabletMessage m;
         m.pressure = 0.5;
         m.eraser = true;
         ASSERT_TRUE(t.tablet.OnMessage(m));
       },
       10},
      {"selection pen without a selection",
       [](CursorTest& t) {
         t.system.quickMask = true;
         t.doc->Selects().clear();
       },
       21},
      {"wand inside", [](CursorTest&) { MangaTool().SetSelectWand(); }, 15},
      {"wand at x = width",
       [](CursorTest& t) {
         MangaTool().SetSelectWand();
         // Columns run from 0 to width - 1, so x = width is the first position off the canvas.
         t.Point(t.doc->Width(), 10.5);
       },
       21},
      {"rectangle selection, Shift", [](CursorTest& t) { MangaTool().SetSelectRect(), t.Press(VK_SHIFT); }, 13},
      {"rectangle selection, Ctrl", [](CursorTest& t) { MangaTool().SetSelectRect(), t.Press(VK_CONTROL); }, 14},
      {"rectangle selection, Shift+Ctrl",
       [](CursorTest& t) {
         // Shift alone gives 13 and Ctrl alone 14; both together give 12. SelectOp treats the keys
         // alike, answering 1, 2 and 0.
         MangaTool().SetSelectRect();
         t.Press(VK_SHIFT);
         t.Press(VK_CONTROL);
       },
       12},
      {"lasso over selected pixels",
       [](CursorTest& t) {
         MangaTool().SetSelectRope();
         // A mask value of 1, the smallest above zero, already counts as selected.
         t.Selection().Mask().PixelSet(100, 100, Bpp8(1));
       },
       28},
      // Over selected pixels, but a press would not move the selection: the
      // polygon's next point goes there.
      {"polygon selection with points placed, over selected pixels",
       [](CursorTest& t) {
         MangaTool().SetSelectPolygon();
         t.Selection().Mask().PixelSet(100, 100, Bpp8(255));
         t.hub.pressPoints.push_back({20.0, 20.0});
       },
       40},
      {"move tool over selected pixels with Ctrl",
       [](CursorTest& t) {
         MangaTool().SetMove();
         t.Selection().Mask().PixelSet(100, 100, Bpp8(255));
         t.Press(VK_CONTROL);
       },
       34},
      {"move tool on an empty layer", [](CursorTest&) { MangaTool().SetMove(); }, 21},
      {"bucket", [](CursorTest&) { MangaTool().SetFillBucket(); }, 18},
      {"bucket off the canvas, protection off",
       [](CursorTest& t) {
         MangaTool().SetFillBucket();
         // With protection off, the refusal can come only from the pointer lying off the canvas.
         t.control.bucketProtect = false;
         t.Point(-3, 10.5);
       },
       21},
      {"bucket on a protected black pixel",
       [](CursorTest& t) {
         MangaTool().SetFillBucket();
         t.doc->LayerAt(t.layer32)->Image32().PixelSet(100, 100, Bpp32(0xff000000u));
         // The pixel was written straight into the layer's image, so the document's cache is
         // dropped before the bucket looks at the colour under the pointer.
         t.doc->ClearCache();
       },
       21},
      {"fill rectangle on a rotated vector layer",
       [](CursorTest& t) {
         MangaTool().SetFillRect();
         t.doc->SetActive(t.layerVector);
         t.view.info->SetRot(0.5);
         // SetUp placed the pointer in the unturned view. It is placed again so that its client
         // position matches the same image point after the turn.
         t.Point(100.5, 100.5);
       },
       21},
      {"gradient on the vector layer",
       [](CursorTest& t) {
         MangaTool().SetGrad();
         t.doc->SetActive(t.layerVector);
       },
       21},
      {"text tool on the vector layer",
       [](CursorTest& t) {
         MangaTool().SetText();
         t.doc->SetActive(t.layerVector);
       },
       57},
      {"text tool over a text object",
       [](CursorTest& t) {
         MangaTool().SetText();
         // The active layer is still layer32: the text tool finds the object on a layer that is
         // not active.
         t.AddText(t.layerVector, {90, 90, 30, 30});
       },
       2},
      {"text tool over a text object, rotated view",
       [](CursorTest& t) {
         MangaTool().SetText();
         t.AddText(t.layerVector, {90, 90, 30, 30});
         t.view.info->SetRot(0.5);
         t.Point(100.5, 100.5);
       },
       21},
      // Ctrl turns the press into a free transform, whose corners each move
      // on both axes; its hit test numbers the handles as the free one does.
      {"rectangle transform, Ctrl, lower left corner",
       [](CursorTest& t) {
         t.RectTransform(NRECT{60, 60, 80, 80});
         t.Press(VK_CONTROL);
         // The rectangle spans 60 to 60 + 80 = 140 both ways, so (60, 140) is its lower left
         // corner.
         t.ClientTransform(60, 140);
       },
       47},
      {"rectangle transform, Ctrl, upper right corner",
       [](CursorTest& t) {
         t.RectTransform(NRECT{60, 60, 80, 80});
         t.Press(VK_CONTROL);
         t.ClientTransform(140, 60);
       },
       47},
      {"free transform handle",
       [](CursorTest& t) {
         t.FreeTransform(50, 50, 100);
         t.ClientTransform(50, 50);
       },
       47},
      {"free transform inside",
       [](CursorTest& t) {
         t.FreeTransform(50, 50, 100);
         t.ClientTransform(100, 100);
       },
       2},
      {"free transform outside",
       [](CursorTest& t) {
         t.FreeTransform(50, 50, 100);
         t.ClientTransform(200, 200);
       },
       4},
      {"pen-size keys", [](CursorTest& t) { t.Press(platform::VK_MENU), t.Press(VK_CONTROL); }, 8},
      {"layer-pick key", [](CursorTest& t) { t.Press('A'); }, 35},
      {"Space", [](CursorTest& t) { t.Press(platform::VK_SPACE); }, 3},
      {"Space+Ctrl+Alt",
       [](CursorTest& t) {
         t.Press(platform::VK_SPACE);
         t.Press(VK_CONTROL);
         t.Press(platform::VK_MENU);
       },
       7},
      {"right-button colour pick",
       [](CursorTest& t) {
         t.system.rightSpoit = true;
         t.hub.MouseEvent().pressed = true;
         t.hub.MouseEvent().button = buttonRight;
       },
       19},
      {"right-button colour pick outside the canvas",
       [](CursorTest& t) {
         t.system.rightSpoit = true;
         t.hub.MouseEvent().pressed = true;
         t.hub.MouseEvent().button = buttonRight;
         t.Point(-1, 10);
       },
       21},
      {"zoom-in tool", [](CursorTest&) { MangaTool().SetViewZoomIn(); }, 6},
      // The measuring tool's drag measures nothing there.
      {"measuring tool on a locked layer",
       [](CursorTest& t) {
         MangaTool().SetViewRuler();
         t.doc->LayerAt(t.layer32)->SetLocked(true);
       },
       21},
      {"measuring tool on a hidden layer",
       [](CursorTest& t) {
         MangaTool().SetViewRuler();
         t.doc->LayerAt(t.layer32)->SetVisible(false);
       },
       21},
      {"colour pick outside the canvas",
       [](CursorTest& t) {
         MangaTool().SetViewSpoit();
         t.Point(-1, 10);
       },
       21},
};

// Kept apart from CursorTest so that the plain fixture tests below need no parameter.
class CursorTable : public CursorTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTable, Cursor) {
  // An ASSERT inside a row's function leaves only that function, so the cursor is still compared
  // after such a failure.
  GetParam().arrange(*this);
  EXPECT_EQ(hub.Cursor(), GetParam().cursor);
}

// Test names may hold only letters, digits and underscores and have to be unique, which the rows'
// texts with spaces and commas are not fit for; the index is.
INSTANTIATE_TEST_SUITE_P(Cases, CursorTable, ::testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(CursorTest, NoLayerAndEditLock) {
  const std::function<void()> tools[] = {
      [] { MangaTool().SetBrushNormal(); }, [] { MangaTool().SetBrushEraser(); }, [] { MangaTool().SetFillBucket(); },
      [] { MangaTool().SetSelectWand(); },  [] { MangaTool().SetMove(); },        [] { MangaTool().SetText(); },
      [] { MangaTool().SetPath(); },        [] { MangaTool().SetViewMove(); },    [] { MangaTool().SetGrad(); },
  };
  // Shares the fixture's rulers and system settings, but no layer is added to it.
  CMangaEngine empty(&align, &system);
  for (const auto& setTool : tools) {
    setTool();
    SetEventLocked(true);
    EXPECT_EQ(hub.Cursor(), cursorBusy);
    // The lock is still on here, so the default cursor shows that a document without layers is
    // checked ahead of the lock.
    view.Initialize(&empty);
    EXPECT_EQ(hub.Cursor(), cursorDefault);
    // Gives the view back its own document before the next tool is tried, and before the empty
    // engine, a local of this test, is destroyed.
    view.Initialize(doc.get());
    SetEventLocked(false);
  }
}

TEST_F(CursorTest, SelectionPixel) {
  EXPECT_EQ(hub.SelectPixelGet(), 255);  // no selection: everything
  EXPECT_FALSE(hub.SelectPixelExists());
  // An uneven value shows that the mask's own level is returned, not just selected or unselected.
  Selection().Mask().PixelSet(100, 100, Bpp8(77));
  EXPECT_EQ(hub.SelectPixelGet(), 77);
  EXPECT_TRUE(hub.SelectPixelExists());
  Point(-0.5, 100.5);  // off the canvas, not column 0
  EXPECT_EQ(hub.SelectPixelGet(), 0);
  Point(200.5, 200.5);  // a missing tile
  EXPECT_EQ(hub.SelectPixelGet(), 0);
  // The question is about the pixel under the pointer, not the selection as a whole: pixel (100,
  // 100) is still selected.
  EXPECT_FALSE(hub.SelectPixelExists());
}

// The steps build on each other: buttons, settings, the lock and held keys stay as the previous
// lines left them, so moving a line changes what the later ones test.
TEST_F(CursorTest, EditPredicates) {
  EXPECT_TRUE(hub.Editable());
  hub.MouseEvent().pressed = true;
  hub.MouseEvent().button = buttonMiddle;
  EXPECT_FALSE(hub.Editable());
  EXPECT_FALSE(hub.Selectable());
  hub.MouseEvent().button = buttonRight;
  EXPECT_TRUE(hub.Editable());
  system.rightSpoit = true;
  EXPECT_FALSE(hub.Editable());
  EXPECT_FALSE(hub.Selectable());
  // With no button held, rightSpoit no longer matters, so the next refusal is due to the lock
  // alone.
  hub.MouseEvent().pressed = false;
  doc->LayerAt(layer32)->SetLocked(true);
  EXPECT_FALSE(hub.Editable());
  system.quickMask = true;  // the selection pen paints the mask
  EXPECT_TRUE(hub.Editable());
  // A running transform refuses edits even to the selection pen, which had just got past the
  // locked layer.
  view.floating->transformMode = true;
  EXPECT_FALSE(hub.Editable());
  view.floating->transformMode = false;

  EXPECT_EQ(hub.SelectOp(), 0);
  Press(VK_SHIFT);
  EXPECT_EQ(hub.SelectOp(), 1);
  Press(VK_CONTROL);
  // Shift and Ctrl cancel each other to 0. Releasing Shift leaves Ctrl held, which gives 2 and
  // also satisfies EllipseKeyDown.
  EXPECT_EQ(hub.SelectOp(), 0);
  Release(VK_SHIFT);
  EXPECT_EQ(hub.SelectOp(), 2);
  EXPECT_TRUE(hub.EllipseKeyDown());
}

TEST_F(CursorTest, TextPicks) {
  MangaTool().SetText();
  int upper = -1;
  doc->SetActive(layerVector);  // the new layer goes above it
  ASSERT_NE(doc->AddLayerVector(&upper, false), nullptr);
  ASSERT_EQ(upper, layerVector + 1);
  AddText(layerVector, {90, 90, 30, 30});
  AddText(upper, {200, 200, 10, 10});
  // The pointer at (100.5, 100.5) is inside this object (95 to 105) and inside the lower layer's
  // one (90 to 120), but not in the one at 200. The pick has to prefer the upper layer and return
  // the object's index within that layer.
  AddText(upper, {95, 95, 10, 10});
  doc->SetActive(layer32);
  int index = -1;
  ASSERT_TRUE(hub.CanEditTextVector(&index, false));
  EXPECT_EQ(index, 1);  // the upper layer's second object
  EXPECT_EQ(doc->ActiveIndex(), layer32);
  doc->LayerAt(upper)->SetLocked(true);
  // Locking the upper layer lets the pick fall through to the lower one. Passing true also makes
  // the found layer active, where false above left layer32 active.
  ASSERT_TRUE(hub.CanEditTextVector(&index, true));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(doc->ActiveIndex(), layerVector);
  EXPECT_FALSE(hub.CanAddText(100, 100));  // a text object is there
  EXPECT_TRUE(hub.CanAddText(10, 10));
  Press(platform::VK_SPACE);
  // Held Space takes the pointer over for the view, so both questions are refused, even at (10,
  // 10), where text could be added a moment ago.
  EXPECT_FALSE(hub.CanEditTextVector(&index, false));
  EXPECT_FALSE(hub.CanAddText(10, 10));
}

TEST_F(CursorTest, SnapCurveEllipse) {
  CMangaEventMouse& m = hub.MouseEvent();
  // A drag of w × h gives |rx · ry| = |w · h| / 4; up to 9 is refused.
  struct Case {
    double w, h;
    // 6 by 6 and 4 by -9 both come to 36 / 4 = 9, exactly on the limit and refused; 2 by 20 and -4
    // by 10 come to 10 and pass. The negative sizes are drags upwards or to the left.
    bool accepted;
  } cases[] = {{2, 2, false}, {6, 6, false}, {4, -9, false}, {2, 20, true}, {-4, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w * c.h / 4);
    // Three placeholder points are put in first, so that an empty curve after a refusal shows it
    // was cleared and not merely left alone.
    align.curve.assign(3, {1, 1});
    m.pressImageX = 50;
    m.pressImageY = 60;
    Point(50 + c.w, 60 + c.h);
    EXPECT_EQ(hub.SetSnapCurveEllipse(true), c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(align.curve.empty());
      continue;
    }
    // The last point repeats the first, so 33 points make a closed ring of 32 steps. It starts in
    // the middle of the edge the pointer is on: the 2 by 20 drag from (50, 60) starts at (51, 80).
    ASSERT_EQ(align.curve.size(), 33u);
    EXPECT_EQ(align.curve.front(), align.curve.back());
    EXPECT_DOUBLE_EQ(align.curve[0].x, 50 + c.w / 2);
    EXPECT_DOUBLE_EQ(align.curve[0].y, 60 + c.h);
  }
  // The press is still at (50, 60), so this drag is 1 by 1 and gives 0.25, far below the limit;
  // with false the call succeeds nevertheless.
  Point(51, 61);
  EXPECT_TRUE(hub.SetSnapCurveEllipse(false));
}

}  // namespace
}  // namespace neet
