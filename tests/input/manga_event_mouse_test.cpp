/*
 * Sends presses, moves, releases and keys through the hub and checks the state the mouse handler
 * keeps, along with the pixels, undo steps and selections that result. A press first marks itself
 * as entered and counts as pressed only once it is accepted; the release clears both. Held keys
 * set hub.keyMode, which decides whether a press draws, takes a stamp origin or resizes the brush,
 * so several tests assert that mode before they press. The hand mode and shape rectangle tests set
 * the fields directly and call the calculation without events.
 */
#include "engine/input/manga_event_mouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/edit/undo_redo_act.h"
#include "engine/input/manga_event_brush.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"
#include "tests/view/view_document_fixture.h"

namespace neet {
namespace {

using view_test::Pixels;

TEST_F(MouseTest, PressOutsideTheClientAreaOnlyMarksThePress) {
  // The client area is 200 by 150, so 200 and 150 are the first positions outside. -0.5 would
  // become 0 if it were cut to a whole number before the test, and so would wrongly count as
  // inside.
  const struct {
    double x, y;
  } cases[] = {{200, 10}, {10, 150}, {-0.5, 10}, {10, -1}, {1e9, 1e9}};
  MangaTool().SetSelectPolygon();
  hub.pressPoints.push_back({5, 5});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // A marker value: a refused press must leave the stored press position alone.
    Mouse().pressImageX = -7;
    // Cleared for each case, so that a true value afterwards comes from this press.
    Mouse().pressEntered = false;
    EXPECT_EQ(Down(c.x, c.y), 0);
    EXPECT_TRUE(Mouse().pressEntered);
    EXPECT_TRUE(Mouse().pointsPendingAtPress);
    EXPECT_FALSE(Mouse().pressed);
    EXPECT_EQ(Mouse().pressImageX, -7);
    EXPECT_FALSE(hub.BrushEvent().running);
  }
  EXPECT_EQ(Painted(), 0);
  EXPECT_EQ(undo.EditCount(), 0);
  // The last column and row are inside.
  EXPECT_EQ(Down(199, 149), 0);
  EXPECT_TRUE(Mouse().pressed);
}

TEST_F(MouseTest, ThePressAfterADoubleClickIsEatenByThePolygonToolsUnlessAKeyIsHeld) {
  MangaTool().SetSelectPolygon();
  Down(50, 50);
  Up(50, 50);
  hub.OnMouseDouble(&display);
  // Counted after the double click, which may itself change the points; only the press that
  // follows must add none.
  const size_t points = hub.pressPoints.size();
  EXPECT_EQ(Down(50, 50), 0);
  EXPECT_FALSE(Mouse().pressed);
  // The eaten press uses up the pending flag, so it swallows one press and not the ones after it.
  EXPECT_FALSE(Mouse().doubleClickPending);
  EXPECT_EQ(hub.pressPoints.size(), points);
  Up(50, 50);

  Press(platform::VK_SPACE);  // the hand key: no selection key, so the press goes on
  Down(60, 60);
  Up(60, 60);
  hub.OnMouseDouble(&display);
  Down(60, 60);
  EXPECT_TRUE(Mouse().pressed);
  Up(60, 60);
  Release(platform::VK_SPACE);

  MangaTool().SetSelectRect();  // other tools take the press
  hub.OnMouseDouble(&display);
  Down(60, 60);
  EXPECT_TRUE(Mouse().pressed);
}

TEST_F(MouseTest, TheReleaseEndsEveryDragEvenAfterAMoveThatReturnedEarly) {
  MangaTool().SetSelectRect();
  Down(50, 50, buttonRight);
  EXPECT_TRUE(Mouse().pressed);
  EXPECT_EQ(Mouse().button, buttonRight);
  // Leftovers of several kinds of drag are set by hand, so that the release has something to clear
  // in each.
  hub.anchorInfo.movingVertex = true;
  hub.transformInfo.moving = true;
  hub.keys.OnKeyDown(platform::VK_SHIFT);  // a key whose release went elsewhere
  hub.keyDuringStroke = true;
  hub.SetAfterTextPopup();
  // The text popup flag makes this move return early and drop the pressed state. The release then
  // arrives with pressed already false and must still clean up everything else.
  EXPECT_EQ(Move(60, 60, buttonRight), 0);
  EXPECT_FALSE(Mouse().pressed);
  Up(60, 60, buttonRight);
  EXPECT_FALSE(Mouse().pressEntered);
  EXPECT_FALSE(Mouse().pressed);
  EXPECT_EQ(Mouse().button, 1);
  EXPECT_FALSE(hub.anchorInfo.Operating());
  EXPECT_FALSE(hub.transformInfo.Operating());
  EXPECT_TRUE(hub.NoKeydown());
  EXPECT_FALSE(hub.keyDuringStroke);
}

TEST_F(MouseTest, AMouseDragPaintsOneBrushStepAndTheRightButtonErases) {
  // Steps are counted from here, so the test does not depend on what the fixture has already
  // recorded.
  const int steps = undo.EditCount();
  // Four points make one stroke, and so a single undo step however many moves lie between press
  // and release.
  EXPECT_EQ(Drag({{40, 40}, {60, 50}, {80, 60}, {100, 60}}), 0);
  EXPECT_FALSE(hub.BrushEvent().running);
  EXPECT_FALSE(Mouse().pressed);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Brush");
  const int painted = Painted();
  EXPECT_GT(painted, 200);

  Drag({{40, 40}, {60, 50}, {80, 60}, {100, 60}}, buttonRight);
  EXPECT_EQ(undo.EditCount(), steps + 2);
  // The same path erased leaves some soft remains possible, so the limit is a quarter of the
  // painted amount and not zero.
  EXPECT_LT(Painted(), painted / 4);

  // The middle button does not paint.
  Drag({{40, 100}, {100, 100}}, buttonMiddle);
  EXPECT_EQ(undo.EditCount(), steps + 2);
}

TEST_F(MouseTest, ASelectionMoveStartsOnlyFromAPlainLeftPressOnSelectedPixels) {
  struct Case {
    const char* what;
    void (*setup)(MouseTest&);
    TButtonType button;
    double x, y;
    bool moves;
  } cases[] = {
      {"inside the selection", [](MouseTest&) {}, buttonLeft, 50, 75, true},
      {"outside it", [](MouseTest&) {}, buttonLeft, 150, 75, false},
      {"right button", [](MouseTest&) {}, buttonRight, 50, 75, false},
      {"Shift held", [](MouseTest& t) { t.Press(platform::VK_SHIFT); }, buttonLeft, 50, 75, false},
      {"points pending",
       [](MouseTest& t) {
         MangaTool().SetSelectPolygon();
         t.hub.pressPoints.push_back({1, 1});
       },
       buttonLeft, 50, 75, false},
      {"brush tool", [](MouseTest&) { MangaTool().SetBrushNormal(); }, buttonLeft, 50, 75, false},
      // The selection pen paints the mask instead.
      {"selection pen", [](MouseTest& t) { t.system.quickMask = true; }, buttonLeft, 50, 75, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tool is set before the case's setup runs, so that the setup can replace it.
    MangaTool().SetSelectRect();
    CImageTile8& mask = doc->ActiveSelect()->Mask();
    // An earlier case may have changed the mask, for example by painting it with the selection
    // pen.
    mask.Clear();
    // Selects a band from the left edge to x = 120 over the full height, so that a press at 50
    // hits it and one at 150 misses.
    for (int y = 0; y < kSide; ++y) mask.DrawXLine(0, 120, y, Bpp8(255), 255);
    c.setup(*this);
    Move(c.x, c.y, c.button);
    Down(c.x, c.y, c.button);
    EXPECT_EQ(Mouse().movingSelection, c.moves);
    // The std::string makes this compare characters; two plain char pointers would compare
    // addresses.
    if (c.what == std::string("selection pen")) {
      EXPECT_TRUE(hub.BrushEvent().running);
    }
    Up(c.x, c.y, c.button);
    // Pending points, the moving flag, the selection pen and held keys would otherwise leak into
    // the next case.
    hub.InitStates(true);
    Mouse().movingSelection = false;
    system.quickMask = false;
    platform::ClearKeyState();
  }
}

TEST_F(MouseTest, StraightLineClicksStartAtTheClickUntilSomethingEndedThere) {
  view.SetCursorInside(true);
  Press(platform::VK_SHIFT);
  ASSERT_EQ(hub.keyMode, 10);
  const CVector2<double> first = Image(150, 100);
  Down(150, 100);
  Up(150, 100);
  // Only the click point: nothing towards the canvas corner.
  const std::vector<uint32_t> pixels = Pixels(doc->LayerAt(layer32)->Image32());
  // The top byte of a pixel is its alpha, so a non-zero one means painted. Each painted pixel's
  // centre, hence the + 0.5, must lie within 8 pixels of the click.
  int painted = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (pixels[size_t(y) * kSide + x] >> 24) {
        ++painted;
        EXPECT_LE(std::hypot(x + 0.5 - first.x, y + 0.5 - first.y), 8.0) << x << ", " << y;
      }
  // Without this the distance check would also pass on an empty layer.
  EXPECT_GT(painted, 0);
  EXPECT_TRUE(Mouse().straightSet);

  // The next click continues from the first.
  const CVector2<double> second = Image(50, 100);
  Down(50, 100);
  Up(50, 100);
  // Neither click touches the midpoint, so paint there can only come from the line joining them.
  const CVector2<double> middle = {(first.x + second.x) / 2, (first.y + second.y) / 2};
  EXPECT_NE(doc->LayerAt(layer32)->Image32().PixelGet(int(middle.x), int(middle.y)).a, 0);
  Release(platform::VK_SHIFT);
}

TEST_F(MouseTest, StampOriginAndTarget) {
  MangaTool().SetBrushStamp();
  Press(platform::VK_MENU);
  ASSERT_EQ(hub.keyMode, 9);
  // Tests the one bit, since the result may carry others.
  EXPECT_EQ(Down(60, 60) & 0x10000, 0x10000);
  EXPECT_TRUE(Mouse().stampOriginTaken);
  EXPECT_TRUE(Mouse().stampWaiting);
  Up(60, 60);
  Release(platform::VK_MENU);
  // The bit is also returned by a plain move while the stamp waits for its target.
  EXPECT_EQ(Move(90, 80) & 0x10000, 0x10000);
  Down(90, 80);
  EXPECT_FALSE(Mouse().stampWaiting);
  const CVector2<double> origin = Image(60, 60), target = Image(90, 80);
  // The offset runs from target to origin, and each end is cut to a whole pixel before
  // subtracting. With ends of 60.6 and 90.4 that gives 60 - 90 = -30, where cutting the difference
  // of -29.8 would give -29.
  EXPECT_EQ(control.patternBrush.stampOffsetX, int(origin.x) - int(target.x));
  EXPECT_EQ(control.patternBrush.stampOffsetY, int(origin.y) - int(target.y));
  Up(90, 80);
}

TEST_F(MouseTest, PenSizeDragStartsExceptWithTheDotBrush) {
  Press(platform::VK_MENU);
  Press(platform::VK_CONTROL);
  ASSERT_EQ(hub.keyMode, 3);
  Down(50, 50);
  EXPECT_TRUE(Mouse().brushResizing);
  // The drag is tracked in client coordinates, not image ones.
  EXPECT_EQ(Mouse().resizeLastX, 50);
  Up(50, 50);
  MangaTool().SetBrushDot();
  // Cleared by hand, so that the check below depends on the dot brush press alone. The keys are
  // still held.
  Mouse().brushResizing = false;
  Down(50, 50);
  EXPECT_FALSE(Mouse().brushResizing);
  Up(50, 50);
}

TEST_F(MouseTest, HandModeByToolKeysAndDrags) {
  // 0 means no hand action, 1 moving the view and 2 rotating it. Shift turns the move tool into
  // rotation, while Ctrl or a layer move in progress switches it off. The Space case reaches mode
  // 1 with a brush selected, through the key flag and key mode.
  struct Case {
    const char* what;
    void (*setup)(MouseTest&);
    int mode;
  } cases[] = {
      {"view move, pressed", [](MouseTest& t) { MangaTool().SetViewMove(); (void)t; }, 1},
      {"view move with Shift", [](MouseTest&) { MangaTool().SetViewMove(); platform::SetKeyDown(platform::VK_SHIFT, true); }, 2},
      {"view move with Ctrl", [](MouseTest&) { MangaTool().SetViewMove(); platform::SetKeyDown(platform::VK_CONTROL, true); }, 0},
      {"view rotate", [](MouseTest&) { MangaTool().SetViewRot(); }, 2},
      {"view move while a layer moves", [](MouseTest& t) { MangaTool().SetViewMove(); t.Mouse().movingLayer = true; }, 0},
      {"Space seen, key mode 1", [](MouseTest& t) { t.Mouse().handMoveKey = true; t.hub.keyMode = 1; }, 1},
      {"brush", [](MouseTest&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MangaTool().SetBrushNormal();
    platform::ClearKeyState();
    hub.keyMode = 0;
    Mouse().handMoveKey = false;
    Mouse().movingLayer = false;
    c.setup(*this);
    Mouse().pressed = true;
    EXPECT_EQ(Mouse().HandMode(), c.mode);
    Mouse().pressed = false;
    // Tool and keys are unchanged here, so this shows that the mode needs a press.
    EXPECT_EQ(Mouse().HandMode(), 0);
  }
}

TEST_F(MouseTest, ShapeRectangles) {
  CMangaEventMouse& m = Mouse();
  m.snapPressImageX = 50;
  m.snapPressImageY = 60;
  // The press is at (50, 60). w and h keep the sign of the drag, while rw and rh are the plain
  // sizes. A fixed aspect takes the longer side for both: (10, 5) becomes 10 by 10. With no
  // sideways movement the width counts as negative, so (0, 12) gives -12 by 12. From the centre,
  // (10, 5) is half the size, so the corner moves to (40, 55) and the sides double.
  struct Case {
    const char* what;
    double toX, toY;
    bool fixAspect, fromCenter;
    double x, y, w, h, rw, rh;
  } cases[] = {
      {"plain", 60, 65, false, false, 50, 60, 10, 5, 10, 5},
      {"up and left", 40, 50, false, false, 50, 60, -10, -10, 10, 10},
      {"fixed aspect", 60, 65, true, false, 50, 60, 10, 10, 10, 10},
      {"fixed aspect, (0, 12)", 50, 72, true, false, 50, 60, -12, 12, 12, 12},
      {"from the centre", 60, 65, false, true, 40, 55, 20, 10, 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.snapImageX = c.toX;
    m.snapImageY = c.toY;
    double x, y, w, h, rw, rh;
    m.GetFillSelectRect(x, y, w, h, rw, rh, c.fixAspect, c.fromCenter);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_NEAR(w, c.w, 1e-9);
    EXPECT_NEAR(h, c.h, 1e-9);
    EXPECT_NEAR(rw, c.rw, 1e-9);
    EXPECT_NEAR(rh, c.rh, 1e-9);
  }
  // The brush figures take the snapped points their outline was drawn on
  // (zoomed in, the raw pointer lies inside a pixel), not the raw pointer.
  m.snapPressImageX = 50;
  m.snapPressImageY = 60;
  m.snapImageX = 41;
  m.snapImageY = 70;
  m.pressImageX = 50.4;
  m.pressImageY = 59.6;
  m.pointerImageX = 40.5;
  m.pointerImageY = 70.2;
  double x, y, w, h;
  m.GetBrushRect(x, y, w, h);
  // Unlike the fill rectangle, this one is turned to start at its top left corner: the smaller x
  // is 41, the smaller y is 60, and the sizes 50 - 41 and 70 - 60 are positive. The raw points
  // would give 40.5 and 59.6.
  EXPECT_EQ(x, 41);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(w, 9);
  EXPECT_EQ(h, 10);
}

}  // namespace
}  // namespace neet
