// The view and shape tools through the pointer: drag zoom, hand gestures,
// zoom tools, the rectangle, brush-figure, seed and pen-size drags.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/mouse_fixture.h"

namespace neet {
namespace {

using view_test::Pixels;

constexpr int kZoomFlags = 0x200014;

class MouseToolsTest : public MouseTest {
 public:
  double Zoom() const { return view.info->zoom; }
  // Space+Ctrl: the zoom-in key mode.
  void HoldZoomKeys() {
    view.SetCursorInside(true);
    Press(platform::VK_SPACE);
    Press(platform::VK_CONTROL);
    ASSERT_EQ(hub.keyMode, 6);
  }
  struct Box {
    int x0, y0, x1, y1;  // inclusive
  };
  // The bounding box of the opaque pixels of the 32-bit layer.
  Box PaintedBox() {
    const std::vector<uint32_t> pixels = Pixels(doc->LayerAt(layer32)->Image32());
    int x0 = kSide, y0 = kSide, x1 = -1, y1 = -1;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (pixels[size_t(y) * kSide + x] >> 24) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    return Box{x0, y0, x1, y1};
  }
  int Selected() {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += doc->ActiveSelect()->Mask().PixelGet(x, y) != 0;
    return n;
  }
};

TEST_F(MouseToolsTest, ConstantDragZoomStepsAt60ThenEvery30Pixels) {
  system.dragZoomType = 0;
  HoldZoomKeys();
  const double z0 = Zoom();
  Move(100, 40);
  Down(100, 40);
  EXPECT_EQ(Move(100, 100) & kZoomFlags, 0);  // 60: not yet
  EXPECT_EQ(Zoom(), z0);
  EXPECT_EQ(Move(100, 101) & kZoomFlags, kZoomFlags);
  const double z1 = Zoom();
  EXPECT_GT(z1, z0);
  EXPECT_TRUE(Mouse().dragZoomed);
  EXPECT_EQ(Move(100, 131), 0);  // 30 more: not yet
  EXPECT_EQ(Zoom(), z1);
  Move(100, 132);
  const double z2 = Zoom();
  EXPECT_GT(z2, z1);
  // Back up past the threshold: one step out.
  Move(100, 100);
  EXPECT_EQ(Zoom(), z1);
  // The release of a drag that zoomed adds no click step.
  EXPECT_EQ(Up(100, 100) & kZoomFlags, 0);
  EXPECT_EQ(Zoom(), z1);
  EXPECT_FALSE(Mouse().dragZoomed);

  // A click with the keys is one step in at the pointer.
  Move(100, 60);
  Down(100, 60);
  EXPECT_EQ(Up(100, 60) & kZoomFlags, kZoomFlags);
  EXPECT_GT(Zoom(), z1);
}

TEST_F(MouseToolsTest, SmoothDragZoomFollowsTheDragAndStaysPositive) {
  system.dragZoomType = 1;
  HoldZoomKeys();
  const double z0 = Zoom();
  Move(100, 70);
  Down(100, 70);
  EXPECT_EQ(Move(100, 85), 0);  // 15: not yet
  EXPECT_EQ(Move(100, 86) & kZoomFlags, kZoomFlags);
  EXPECT_GT(Zoom(), z0);  // down zooms in: OnDragZoom(-16)
  const double z1 = Zoom();
  Move(100, 84);  // then every pixel counts
  EXPECT_LT(Zoom(), z1);
  Move(100, 0);
  Move(100, -1000);  // far beyond the factor's zero
  EXPECT_GT(Zoom(), 0);
  Up(100, -1000);

  // Reversed, a drag down zooms out.
  system.dragZoomReverse = true;
  view.info->SetZoom(1.0);
  const double z2 = Zoom();
  Move(100, 40);
  Down(100, 40);
  Move(100, 80);
  EXPECT_LT(Zoom(), z2);
  Up(100, 80);
}

// Zoomed in far, the press lands inside an image pixel; the drag zoom must
// keep that very spot under the pointer, not the pixel's corner, or the
// picture jumps by up to a pixel's width on the screen at the first step.
TEST_F(MouseToolsTest, DragZoomKeepsThePressedSpotUnderThePointer) {
  struct Case {
    const char* what;
    int type;
    double zoom, rot;
    bool mirrored;
  } cases[] = {
      {"constant", 0, 8, 0, false},
      {"smooth", 1, 8, 0, false},
      {"smooth, turned and mirrored", 1, 4, 2.1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.dragZoomType = c.type;
    view.info->SetZoom(c.zoom);
    view.info->SetView(0, 0);
    view.info->SetRot(c.rot);
    view.info->mirrorX = c.mirrored ? -1 : 1;
    HoldZoomKeys();
    const CVector2<double> spot = Image(83, 47);
    ASSERT_NE(spot.x, std::floor(spot.x));  // inside a pixel, not on its corner
    Move(83, 47);
    Down(83, 47);
    for (double y : {30, 29, 28, -20}) Move(83, y);
    EXPECT_NE(Zoom(), c.zoom);
    const CVector2<double> now = Client(spot.x, spot.y);
    EXPECT_NEAR(now.x, 83, 1e-6);
    EXPECT_NEAR(now.y, 47, 1e-6);
    Up(83, -20);
    Release(platform::VK_CONTROL);
    Release(platform::VK_SPACE);
  }
}

TEST_F(MouseToolsTest, HandRotationTurnsByTheAngleAboutTheCentre) {
  struct Case {
    const char* what;
    bool mirrored;
    double rot;  // after a quarter turn clockwise on the screen
  } cases[] = {{"plain", false, 3 * kPi / 2}, {"mirrored", true, kPi / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MangaTool().SetViewRot();
    view.info->SetRot(0);
    view.info->mirrorX = c.mirrored ? -1 : 1;
    clock.Advance(1000);
    // Client centre (100, 75): from its right to below it.
    Move(150, 75);
    Down(150, 75);
    Move(100, 125);
    EXPECT_NEAR(view.info->rot, c.rot, 1e-9);
    EXPECT_EQ(Up(100, 125) & 0x10, 0x10);
  }
}

// The hold counts milliseconds by the clock's 32-bit difference: the same
// when the clock wraps in between (after 49.7 days up) as at any other time.
TEST_F(MouseToolsTest, ADoubleClickResetsTheRotationAndHoldsItBriefly) {
  MangaTool().SetViewRot();
  // Before any reset nothing is held, even with the clock near 0.
  clock.Set(0);
  view.info->SetRot(0);
  Move(150, 75);
  Down(150, 75);
  Move(100, 125);
  EXPECT_NE(view.info->rot, 0) << "no reset yet";
  Up(100, 125);
  for (const uint32_t resetAt : {1000u, 0xffffff00u}) {
    SCOPED_TRACE(resetAt);
    clock.Set(resetAt);
    view.info->SetRot(1.0);
    EXPECT_EQ(hub.OnMouseDouble(&display) & 0x10, 0x10);
    EXPECT_EQ(view.info->rot, 0);
    Move(150, 75);
    Down(150, 75);  // the press after the double click goes on for this tool
    clock.Advance(300);
    Move(100, 125);
    EXPECT_EQ(view.info->rot, 0);  // within 500 ms
    clock.Advance(200);
    Move(150, 75);
    EXPECT_NE(view.info->rot, 0);
    Up(150, 75);
  }
}

TEST_F(MouseToolsTest, HandMoveScrollsByThePointerDelta) {
  MangaTool().SetViewMove();
  const CVector2<double> before = Client(100, 100);
  EXPECT_EQ(Drag({{50, 50}, {60, 55}, {70, 60}}) & 0x10, 0x10);
  const CVector2<double> after = Client(100, 100);
  EXPECT_NEAR(after.x - before.x, 20, 1e-9);
  EXPECT_NEAR(after.y - before.y, 10, 1e-9);
}

TEST_F(MouseToolsTest, ZoomToolsClickOnceWithoutKeys) {
  MangaTool().SetViewZoomIn();
  const double z0 = Zoom();
  EXPECT_EQ(Drag({{50, 50}}) & kZoomFlags, kZoomFlags);
  const double z1 = Zoom();
  EXPECT_GT(z1, z0);
  Drag({{50, 50}}, buttonRight);  // only the first button
  EXPECT_EQ(Zoom(), z1);
  Press(platform::VK_SPACE);  // a held key
  Drag({{50, 50}});
  EXPECT_EQ(Zoom(), z1);
  Release(platform::VK_SPACE);
  MangaTool().SetViewZoomOut();
  Drag({{50, 50}});
  EXPECT_LT(Zoom(), z1);
}

TEST_F(MouseToolsTest, RightButtonEyedropperSkipsPendingPolygonPoints) {
  system.rightSpoit = true;
  CImageTile32& image = doc->LayerAt(layer32)->Image32();
  for (int y = 0; y < kSide; ++y) image.DrawXLine(0, kSide - 1, y, Bpp32(0xff336699u), 255);
  MangaTool().SetSelectPolygon();
  hub.pressPoints.push_back({10, 10});
  Drag({{50, 50}}, buttonRight);
  EXPECT_EQ(control.Color().r, 0);
  hub.pressPoints.clear();
  EXPECT_EQ(Drag({{50, 50}}, buttonRight) & 0x1000, 0x1000);
  EXPECT_EQ(control.Color().r, 0x33);
}

// Off the canvas there is no colour to pick: a right click on the margin,
// or just left of the canvas zoomed in, keeps the colour (as the eyedropper
// tool's press does).
TEST_F(MouseToolsTest, RightButtonEyedropperPicksNothingOffTheCanvas) {
  system.rightSpoit = true;
  CImageTile32& image = doc->LayerAt(layer32)->Image32();
  for (int y = 0; y < kSide; ++y) image.DrawXLine(0, kSide - 1, y, Bpp32(0xff336699u), 255);
  const TBpp32 kept = Bpp32(0xff102030u);
  view.info->SetZoom(0.5);
  ASSERT_LT(Image(3, 3).x, 0);
  control.SetColor(kept);
  EXPECT_EQ(Drag({{3, 3}}, buttonRight) & 0x1000, 0);
  EXPECT_EQ(control.Color(), kept);
  view.info->SetZoom(4);
  view.SetViewAt(0, 100, 100, 75);
  ASSERT_NEAR(Image(98, 75).x, -0.5, 1e-9);
  Drag({{98, 75}}, buttonRight);
  EXPECT_EQ(control.Color(), kept);
  EXPECT_EQ(Drag({{102, 75}}, buttonRight) & 0x1000, 0x1000);  // on the first column
  EXPECT_EQ(control.Color(), Bpp32(0xff336699u));
}

TEST_F(MouseToolsTest, RectangleFillsAndSelections) {
  struct Case {
    const char* what;
    void (*tool)();
    TButtonType button;
    double dx, dy;
    bool filled, selected;
  } cases[] = {
      {"fill", [] { MangaTool().SetFillRect(); }, buttonLeft, 20, 10, true, false},
      {"zero-size fill", [] { MangaTool().SetFillRect(); }, buttonLeft, 0, 0, false, false},
      {"right-button fill", [] { MangaTool().SetFillRect(); }, buttonRight, 20, 10, true, false},
      {"select", [] { MangaTool().SetSelectRect(); }, buttonLeft, 20, 10, false, true},
      {"right-button select", [] { MangaTool().SetSelectRect(); }, buttonRight, 20, 10, false, false},
  };
  control.SetColor(Bpp32(0xff000000u));
  control.SetColorBG(Bpp32(0xffff0000u));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->LayerAt(layer32)->Image32().Clear();
    doc->ActiveSelect()->Mask().Clear();
    c.tool();
    const int steps = undo.EditCount();
    const int r = Drag({{50, 50}, {50 + c.dx, 50 + c.dy}}, c.button);
    EXPECT_EQ(Painted() > 0, c.filled);
    EXPECT_EQ((r & 0x8081) == 0x8081, c.filled);
    if (c.filled) {
      const CVector2<double> p = Image(55, 55);
      const TBpp32 pixel = doc->LayerAt(layer32)->Image32().PixelGet(int(p.x), int(p.y));
      EXPECT_EQ(pixel.r, c.button == buttonRight ? 255 : 0);
    }
    if (c.selected) {
      EXPECT_EQ(Selected(), 200);
    }
    if (!c.filled && !c.selected && c.button == buttonRight) {
      EXPECT_EQ(undo.EditCount(), steps);
    }
  }
  // A zero-size select rectangle still selects (an empty selection: a click
  // that drops the old one).
  MangaTool().SetSelectRect();
  for (int y = 0; y < kSide; ++y) doc->ActiveSelect()->Mask().DrawXLine(0, kSide - 1, y, Bpp8(255), 255);
  Drag({{150, 140}, {150, 140}});
  EXPECT_EQ(Selected(), 0);
}

// A right press under a left fill drag neither restarts the drag from its
// own point nor fills in the background colour, whichever button comes up
// first: the left drag ends as it began, once.
TEST_F(MouseToolsTest, ASecondButtonUnderADragLeavesTheDragToItsOwnButton) {
  MangaTool().SetFillRect();
  control.SetColor(Bpp32(0xff000000u));
  control.SetColorBG(Bpp32(0xffff0000u));
  const CVector2<double> from = Image(50, 50), to = Image(70, 60);
  for (const bool rightUpFirst : {true, false}) {
    SCOPED_TRACE(rightUpFirst ? "right button up first" : "left button up first");
    doc->LayerAt(layer32)->Image32().Clear();
    const int steps = undo.EditCount();
    Move(50, 50);
    Down(50, 50);
    Move(60, 55);
    EXPECT_EQ(Down(90, 90, buttonRight), 0);
    if (rightUpFirst) {
      EXPECT_EQ(Up(90, 90, buttonRight), 0);
      EXPECT_EQ(Painted(), 0);
    }
    Move(70, 60);
    EXPECT_EQ(Up(70, 60) & 0x8081, 0x8081);
    if (!rightUpFirst) Up(70, 60, buttonRight);
    EXPECT_EQ(undo.EditCount(), steps + 1);
    const Box box = PaintedBox();
    EXPECT_EQ(box.x0, int(from.x));
    EXPECT_EQ(box.y0, int(from.y));
    EXPECT_EQ(box.x1, int(to.x) - 1);
    EXPECT_EQ(box.y1, int(to.y) - 1);
    EXPECT_EQ(doc->LayerAt(layer32)->Image32().PixelGet(box.x0, box.y0).r, 0);
    EXPECT_FALSE(Mouse().pressed);
  }
}

// A fill drag flattened to a line makes nothing, but its outline (a line
// then) is on the window: the release must wipe it, as a fill's redraw does.
TEST_F(MouseToolsTest, AFillDragThatMakesNothingLeavesNoOutline) {
  struct Case {
    const char* what;
    void (*tool)();
    double dx, dy;
  } cases[] = {
      {"rectangle, flat", [] { MangaTool().SetFillRect(); }, 40, 0},
      {"rectangle, upright", [] { MangaTool().SetFillRect(); }, 0, 30},
      {"frame rectangle, flat", [] { MangaTool().SetFillFrameRect(); }, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.tool();
    Move(50, 50);
    Down(50, 50);
    Move(50 + c.dx, 50 + c.dy);
    ASSERT_FALSE(display.plotted.empty());  // the outline is showing
    display.areas.clear();
    display.plotted.clear();
    Up(50 + c.dx, 50 + c.dy);
    EXPECT_EQ(Painted(), 0);
    EXPECT_FALSE(display.areas.empty());  // the window shows the view again
    EXPECT_TRUE(display.plotted.empty());
  }
}

TEST_F(MouseToolsTest, InATurnedViewTheRectangleIsUprightOnTheScreen) {
  view.info->SetRot(Rad(30));
  CMangaEventMouse& m = Mouse();
  Move(60, 50);
  Down(60, 50);
  Move(100, 70);
  // The corners as the window shows them (snapped to whole pixels).
  const CVector2<double> c0 = Client(m.snapPressImageX, m.snapPressImageY), c1 = Client(m.snapImageX, m.snapImageY);
  ASSERT_NEAR(c1.x - c0.x, 40, 1);
  ASSERT_NEAR(c1.y - c0.y, 20, 1);
  double x, y, w, h, rw, rh;
  m.GetFillSelectRect(x, y, w, h, rw, rh, false, false);
  const double zoom = view.info->zoom;
  EXPECT_NEAR(w, (c1.x - c0.x) / zoom, 1e-6);
  EXPECT_NEAR(h, (c1.y - c0.y) / zoom, 1e-6);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  const CVector2<double> centre = Client(x + w / 2, y + h / 2);
  EXPECT_NEAR(centre.x, (c0.x + c1.x) / 2, 1e-6);
  EXPECT_NEAR(centre.y, (c0.y + c1.y) / 2, 1e-6);
  // Fixed aspect squares the screen size as well.
  m.GetFillSelectRect(x, y, w, h, rw, rh, true, false);
  EXPECT_NEAR(rw, (c1.x - c0.x) / zoom, 1e-6);
  EXPECT_NEAR(rh, (c1.x - c0.x) / zoom, 1e-6);
  Up(100, 70);
}

TEST_F(MouseToolsTest, DotBrushRectangleRunsThroughPixelCentres) {
  struct Case {
    double x0, y0, x1, y1;
    int dot;
    Box box;  // painted pixels
  } cases[] = {
      {102.4, 103.6, 107.5, 109.4, 1, {102, 104, 107, 108}},
      {107.5, 109.4, 102.4, 103.6, 1, {102, 104, 107, 108}},
      // The 2-pixel dot covers its centre pixel and the next: the far
      // edges step in so that it ends on the dragged pixels.
      {102.4, 103.6, 107.5, 109.4, 2, {102, 104, 107, 108}},
  };
  MangaTool().SetBrushDot();
  control.brushMode = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.y0 << " - " << c.x1 << ", " << c.y1 << " dot " << c.dot);
    doc->LayerAt(layer32)->Image32().Clear();
    control.dotSize = c.dot;
    const CVector2<double> a = Client(c.x0, c.y0), b = Client(c.x1, c.y1);
    Mouse().pressImageX = 0;
    Move(a.x, a.y);
    Down(a.x, a.y);
    Move(b.x, b.y);
    Up(b.x, b.y);
    const Box box = PaintedBox();
    EXPECT_EQ(box.x0, c.box.x0);
    EXPECT_EQ(box.y0, c.box.y0);
    EXPECT_EQ(box.x1, c.box.x1);
    EXPECT_EQ(box.y1, c.box.y1);
  }
}

TEST_F(MouseToolsTest, BucketAndWandPressedOffTheCanvasDoNothing) {
  view.info->SetZoom(0.5);  // the canvas no longer fills the client area
  const CVector2<double> corner = Image(3, 3);
  ASSERT_LT(corner.x, 0);
  control.wandExtend = 2;
  struct Case {
    void (*tool)();
    int flags;
  } cases[] = {{[] { MangaTool().SetFillBucket(); }, 0x23}, {[] { MangaTool().SetSelectWand(); }, 0x220}};
  for (const auto& c : cases) {
    c.tool();
    const int steps = undo.EditCount();
    EXPECT_EQ(Drag({{3, 3}}) & c.flags, 0);
    EXPECT_EQ(undo.EditCount(), steps);
    EXPECT_EQ(Drag({{100, 75}}) & c.flags, c.flags);
    EXPECT_EQ(undo.EditCount(), steps + 1);
  }
  // Zoomed in, half an image pixel left of the canvas is still off it.
  view.info->SetZoom(4);
  view.SetViewAt(0, 100, 100, 75);
  ASSERT_NEAR(Image(98, 75).x, -0.5, 1e-9);
  for (const auto& c : cases) {
    c.tool();
    const int steps = undo.EditCount();
    EXPECT_EQ(Drag({{98, 75}}) & c.flags, 0);
    EXPECT_EQ(undo.EditCount(), steps);
  }
}

TEST_F(MouseToolsTest, PenSizeDragStepsAQuarterPixelPerPixel) {
  Press(platform::VK_MENU);
  Press(platform::VK_CONTROL);
  ASSERT_EQ(hub.keyMode, 3);
  control.normalBrush.curR = control.normalBrush.R = 10;
  Move(50, 50);
  Down(50, 50);
  EXPECT_EQ(Move(90, 50) & 0x4, 0x4);
  EXPECT_NEAR(control.normalBrush.curR, 20, 1e-9);
  EXPECT_EQ(Up(90, 50) & 0x404, 0x404);
  EXPECT_NEAR(control.normalBrush.curR, 20, 1e-9);  // moved: kept

  control.normalBrush.curR = 120;
  Move(50, 50);
  Down(50, 50);
  Move(90, 50);
  EXPECT_NEAR(control.normalBrush.curR, 140, 1e-9);  // doubled above 100
  Move(90, 80);  // vertical moves change nothing
  EXPECT_NEAR(control.normalBrush.curR, 140, 1e-9);
  Up(90, 80);

  control.normalBrush.curR = 37;
  Down(90, 80);
  Up(90, 80);
  EXPECT_NEAR(control.normalBrush.curR, 10, 1e-9);  // a press without movement restores the stored size
}

TEST_F(MouseToolsTest, PolygonPointsAreWholePixelsWithoutRepeats) {
  MangaTool().SetSelectPolygon();
  const CVector2<double> p = Image(50.0, 50.0);
  Drag({{50, 50}});
  Drag({{50, 50}});
  ASSERT_EQ(hub.pressPoints.size(), 1u);
  EXPECT_EQ(hub.pressPoints[0].x, int(p.x + 0.5));
  EXPECT_EQ(hub.pressPoints[0].y, int(p.y + 0.5));
  Drag({{80, 50}});
  EXPECT_EQ(hub.pressPoints.size(), 2u);
  const size_t released = hub.pointsB.size();
  Drag({{80, 50}}, buttonRight);
  EXPECT_EQ(hub.pressPoints.size(), 1u);
  EXPECT_EQ(hub.pointsB.size(), released - 1);
  Drag({{80, 50}});
  Drag({{80, 90}});
  EXPECT_EQ(hub.OnMouseDouble(&display), 0x8013);
  EXPECT_TRUE(hub.pressPoints.empty());
  EXPECT_GT(Selected(), 0);
}

TEST_F(MouseToolsTest, LassoCollectsTheDragAndADoubleClickClears) {
  MangaTool().SetSelectRope();
  Drag({{50, 50}, {90, 50}, {90, 90}, {50, 90}});
  EXPECT_TRUE(hub.pressPoints.empty());
  EXPECT_GT(Selected(), 1000);
  hub.OnMouseDouble(&display);
  EXPECT_EQ(Selected(), 0);
}

// A lasso click, a lasso drawn out and straight back, a polygon of two
// corners or a shape drawn wholly off the canvas encloses nothing: added or
// subtracted it records no step, and as a new selection it only drops the
// one there was (as a rectangle click does). Each empty step would cost an
// Undo press that shows nothing.
TEST_F(MouseToolsTest, ASelectionThatEnclosesNothingRecordsNoEmptyStep) {
  struct Case {
    const char* what;
    uint16_t key;  // held through the gesture, or 0
    bool selectedBefore;
    void (*gesture)(MouseToolsTest&);
    int steps;
  } cases[] = {
      {"lasso click", 0, false, [](MouseToolsTest& t) { t.Drag({{150, 120}}); }, 0},
      {"lasso double click", 0, false,
       [](MouseToolsTest& t) {
         t.Drag({{150, 120}});
         t.hub.OnMouseDouble(&t.display);
         t.Drag({{150, 120}});
       },
       0},
      {"lasso click adding", platform::VK_SHIFT, true, [](MouseToolsTest& t) { t.Drag({{150, 120}}); }, 0},
      {"lasso line subtracting", platform::VK_CONTROL, true,
       [](MouseToolsTest& t) { t.Drag({{120, 120}, {160, 120}, {120, 120}}); }, 0},
      {"polygon of two corners adding", platform::VK_SHIFT, true,
       [](MouseToolsTest& t) {
         MangaTool().SetSelectPolygon();
         t.Drag({{150, 120}});
         t.Drag({{170, 120}});
         t.hub.OnMouseDouble(&t.display);
       },
       0},
      {"ellipse off the canvas adding", platform::VK_SHIFT, true,
       [](MouseToolsTest& t) {
         MangaTool().SetSelectEllipse();
         t.view.info->SetZoom(0.25);
         const CVector2<double> p = t.Client(300, 300);
         t.Drag({{p.x, p.y}, {p.x + 10, p.y + 10}});
         t.view.info->SetZoom(1);
       },
       0},
      {"lasso off the canvas subtracting", platform::VK_CONTROL, true,
       [](MouseToolsTest& t) {
         t.view.info->SetZoom(0.25);
         const CVector2<double> p = t.Client(300, 300);
         t.Drag({{p.x, p.y}, {p.x + 10, p.y}, {p.x + 10, p.y + 10}});
         t.view.info->SetZoom(1);
       },
       0},
      {"lasso click dropping the selection", 0, true, [](MouseToolsTest& t) { t.Drag({{150, 120}}); }, 1},
  };
  const CVector2<double> corner = Image(20, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImageTile8& mask = doc->ActiveSelect()->Mask();
    mask.Clear();
    if (c.selectedBefore)
      for (int y = 0; y < 20; ++y) mask.DrawXLine(int(corner.x), int(corner.x) + 19, int(corner.y) + y, Bpp8(255), 255);
    const int before = Selected();
    MangaTool().SetSelectRope();
    if (c.key) Press(c.key);
    const int steps = undo.EditCount();
    c.gesture(*this);
    if (c.key) Release(c.key);
    EXPECT_EQ(undo.EditCount(), steps + c.steps);
    EXPECT_EQ(Selected(), c.steps ? 0 : before);
    if (c.steps) {
      EXPECT_EQ(LastStep(), "Select (Clear)");
    }
  }
}

// Adding a region the wand has already selected, or subtracting one that is
// not selected, changes nothing and records no step; a click that changes
// the selection still records its one.
TEST_F(MouseToolsTest, AWandClickThatChangesNothingRecordsNoStep) {
  const CVector2<double> square = Image(50, 50);
  for (int y = -5; y < 5; ++y)
    doc->LayerAt(layer32)->Image32().DrawXLine(int(square.x) - 5, int(square.x) + 4, int(square.y) + y,
                                               Bpp32(0xff000000u), 255);
  MangaTool().SetSelectWand();
  Drag({{150, 120}});  // all but the square
  const int selected = Selected();
  ASSERT_EQ(selected, kSide * kSide - 100);
  const int steps = undo.EditCount();
  Press(platform::VK_SHIFT);
  Drag({{150, 120}});
  Release(platform::VK_SHIFT);
  Press(platform::VK_CONTROL);
  Drag({{50, 50}});
  Release(platform::VK_CONTROL);
  EXPECT_EQ(undo.EditCount(), steps);
  EXPECT_EQ(Selected(), selected);
  Press(platform::VK_SHIFT);
  Drag({{50, 50}});
  Release(platform::VK_SHIFT);
  EXPECT_EQ(undo.EditCount(), steps + 1);
  EXPECT_EQ(LastStep(), "Select (+Auto)");
  EXPECT_EQ(Selected(), kSide * kSide);
}

// Esc during the drag gives the lasso up: what the pointer draws after the
// key is let go starts no new outline, and the release selects nothing.
TEST_F(MouseToolsTest, EscGivesUpALassoStillBeingDragged) {
  MangaTool().SetSelectRope();
  Move(50, 50);
  Down(50, 50);
  Move(90, 50);
  Move(90, 90);
  Press(platform::VK_ESCAPE);
  Release(platform::VK_ESCAPE);
  Move(50, 90);
  Move(60, 120);
  Move(20, 120);
  Up(20, 120);
  EXPECT_TRUE(hub.pressPoints.empty());
  EXPECT_EQ(Selected(), 0);
  // The next drag is a lasso again.
  Drag({{50, 50}, {90, 50}, {90, 90}, {50, 90}});
  EXPECT_GT(Selected(), 1000);
}

TEST_F(MouseToolsTest, TheGradientReleaseAlwaysReportsItself) {
  MangaTool().SetGrad();
  doc->LayerAt(layer32)->SetLocked(true);
  const int steps = undo.EditCount();
  EXPECT_EQ(Drag({{50, 50}, {90, 50}}) & 0x8291, 0x8291);
  EXPECT_EQ(undo.EditCount(), steps);
  doc->LayerAt(layer32)->SetLocked(false);
  EXPECT_EQ(Drag({{50, 50}, {90, 50}}) & 0x8291, 0x8291);
  EXPECT_EQ(undo.EditCount(), steps + 1);
}

// A locked folder holds the layers inside it as their own lock would: the
// polygon brush collects no corners there and a double click paints
// nothing; with the folder open the same clicks paint one step.
TEST_F(MouseToolsTest, ThePolygonBrushPaintsNothingInsideALockedFolder) {
  MangaTool().SetBrushNormal();
  control.stroke.SetInfo(&control.normalBrush);
  control.brushMode = 2;  // polyline
  int at = -1;
  CMangaLayer* folder = doc->AddLayerFolder(&at, false);
  ASSERT_NE(folder, nullptr);
  doc->LayerAt(layer32)->SetParentID(folder->ID());
  doc->SetActive(layer32);
  const int steps = undo.EditCount();
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked folder" : "open folder");
    folder->SetLocked(locked);
    for (const auto& [x, y] : {std::pair{50.0, 50.0}, {80.0, 50.0}, {80.0, 90.0}}) Drag({{x, y}});
    EXPECT_EQ(hub.pressPoints.empty(), locked);
    hub.OnMouseDouble(&display);
    EXPECT_EQ(Painted() > 0, !locked);
    EXPECT_EQ(undo.EditCount(), locked ? steps : steps + 1);
  }
}

// A frame-division drag across a frame on a locked or hidden layer leaves
// the frame whole and records nothing; on an open layer it cuts it in one step.
TEST_F(MouseToolsTest, FrameDivisionCutsOnlyAnEditableLayer) {
  MangaTool().SetDiv();
  doc->SetActive(layerVector);
  CMangaLayer* layer = doc->LayerAt(layerVector);
  ASSERT_NE(doc->AddVector(layer, 0), nullptr);
  layer->Vectors()[0]->SetFrameRect(40, 60, 150, 80, 1);
  const CVector2<double> a = Client(100, 55), b = Client(100, 150);
  struct Case {
    const char* what;
    bool locked, visible;
    int objects, steps;
  } cases[] = {{"locked", true, true, 1, 0}, {"hidden", false, false, 1, 0}, {"open", false, true, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layer->SetLocked(c.locked);
    layer->SetVisible(c.visible);
    Drag({{a.x, a.y}, {b.x, b.y}});
    EXPECT_EQ(layer->Vectors().count(), c.objects);
    EXPECT_EQ(undo.EditCount(), c.steps);
  }
}

// With the grid snap on, the cut goes where the knife's line was shown: along
// the snapped points, as the gradient's and the shapes' do.
TEST_F(MouseToolsTest, FrameDivisionCutsAlongTheLineItShowed) {
  MangaTool().SetDiv();
  doc->SetActive(layerVector);
  CMangaLayer* layer = doc->LayerAt(layerVector);
  ASSERT_NE(doc->AddVector(layer, 0), nullptr);
  layer->Vectors()[0]->SetFrameRect(40, 60, 150, 80, 1);
  align.SetShape(alignShapeGrid);
  system.grid.visible = true;
  system.grid.unit = 0;
  system.grid.pixelX = system.grid.pixelY = 10;
  const CVector2<double> a = Client(97.4, 55), b = Client(97.4, 150);
  Drag({{a.x, a.y}, {b.x, b.y}});
  ASSERT_EQ(layer->Vectors().count(), 2);
  // The gap between the two pieces is centred on the grid line at x = 100.
  const NRECT first = layer->Vectors()[0]->rect, second = layer->Vectors()[1]->rect;
  const NRECT& left = first.x < second.x ? first : second;
  const NRECT& right = first.x < second.x ? second : first;
  EXPECT_NEAR((left.x + left.w + right.x) * 0.5, 100.0, 0.51) << left.x + left.w << " " << right.x;
}

// With the grid snap on, the brush's line, rectangle and ellipse are painted
// on the grid points their outline showed, not at the raw pointer a few
// pixels away.
TEST_F(MouseToolsTest, BrushFiguresLandWhereTheirOutlineShowed) {
  MangaTool().SetBrushNormal();
  control.stroke.SetInfo(&control.normalBrush);
  align.SetShape(alignShapeGrid);
  system.grid.visible = true;
  system.grid.unit = 0;
  system.grid.pixelX = system.grid.pixelY = 10;
  // (96, 54) snaps to (100, 50) and (146, 144) to (150, 140): the figure's
  // box is centred on (125, 95), the raw drag's on (121, 99).
  const CVector2<double> a = Client(96, 54), b = Client(146, 144);
  for (const int figure : {1, 4, 5}) {
    SCOPED_TRACE(testing::Message() << "figure " << figure);
    control.brushMode = figure;
    doc->LayerAt(layer32)->Image32().Clear();
    Drag({{a.x, a.y}, {b.x, b.y}});
    const Box box = PaintedBox();
    ASSERT_LE(box.x0, box.x1);
    EXPECT_NEAR((box.x0 + box.x1) * 0.5, 125, 1.01);
    EXPECT_NEAR((box.y0 + box.y1) * 0.5, 95, 1.01);
  }
}

// A brush figure released while a key holds the stroke back (Shift, Alt)
// paints nothing, and its outline goes with the drag.
TEST_F(MouseToolsTest, ABrushFigureHeldBackByAKeyLeavesNoOutline) {
  MangaTool().SetBrushNormal();
  control.stroke.SetInfo(&control.normalBrush);
  for (const int figure : {1, 4, 5}) {
    for (const uint16_t key : {uint16_t(platform::VK_SHIFT), uint16_t(platform::VK_MENU)}) {
      SCOPED_TRACE(testing::Message() << "figure " << figure << ", key " << key);
      control.brushMode = figure;
      Move(40, 40);
      Down(40, 40);
      Move(100, 90);
      Press(key);
      Move(110, 95);
      ASSERT_FALSE(display.plotted.empty());  // the outline is showing
      display.areas.clear();
      display.plotted.clear();
      Up(110, 95);
      EXPECT_EQ(Painted(), 0);
      EXPECT_FALSE(display.areas.empty());  // the window shows the view again
      EXPECT_TRUE(display.plotted.empty());
      Release(key);
    }
  }
}

// A drag that moves the selection outline, the selected pixels or a text
// keeps the cursor that promised it once the pointer has left where they lay:
// the drag goes on moving them, it does not become a new selection, a move of
// the whole layer or a new text.
TEST_F(MouseToolsTest, ADragKeepsTheCursorOfWhatItMoves) {
  struct Case {
    const char* what;
    void (*tool)();
    TToolCursor cursor;
  } cases[] = {
      {"selection tool", [] { MangaTool().SetSelectRect(); }, cursorSelectMove},
      {"move tool", [] { MangaTool().SetMove(); }, cursorMoveSelect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MangaTool().SetSelectRect();
    Drag({{20, 20}, {60, 60}});
    doc->LayerAt(layer32)->Image32().PixelSet(40, 40, TBpp32{0, 0, 0, 255});
    c.tool();
    Move(40, 40);
    ASSERT_EQ(hub.Cursor(), c.cursor);
    Down(40, 40);
    Move(70, 70);
    Move(110, 110);
    EXPECT_EQ(hub.Cursor(), c.cursor);
    Up(110, 110);
  }

  // A new rectangle drawn from outside across the selected pixels.
  MangaTool().SetSelectRect();
  Move(10, 10);
  Down(10, 10);
  Move(110, 110);
  EXPECT_EQ(hub.Cursor(), cursorSelect) << "new rectangle";
  Up(110, 110);
  // The move tool pressed off the selected pixels moves the whole layer.
  doc->ActiveSelect()->Clear();
  MangaTool().SetSelectRect();
  Drag({{20, 20}, {60, 60}});
  doc->LayerAt(layer32)->Image32().PixelSet(5, 5, TBpp32{0, 0, 0, 255});
  MangaTool().SetMove();
  Move(100, 100);
  ASSERT_EQ(hub.Cursor(), cursorMove);
  Down(100, 100);
  ASSERT_TRUE(Mouse().movingLayer);
  Move(40, 40);
  EXPECT_EQ(hub.Cursor(), cursorMove) << "layer";
  Up(40, 40);

  // The text tool dragging a text object, which moves with the layer's
  // offset until the release.
  MangaTool().SetText();
  doc->SetActive(layerVector);
  CMangaVector* text = doc->AddVector(doc->LayerAt(layerVector), -1);
  ASSERT_NE(text, nullptr);
  text->SetText(L"text");
  text->rect = NRECT(100, 80, 40, 40);
  const CVector2<double> a = Client(110, 90), b = Client(150, 130);
  Move(a.x, a.y);
  ASSERT_EQ(hub.Cursor(), cursorMove);
  Down(a.x, a.y);
  Move(a.x + 10, a.y + 10);
  Move(b.x, b.y);
  EXPECT_EQ(hub.Cursor(), cursorMove) << "text object";
  Up(b.x, b.y);
  EXPECT_EQ(text->rect.x, 140);
}

// A key let go while a shape is under way redraws the window: the outline of
// the shape must come back with it, not wait for the pointer to move.
TEST_F(MouseToolsTest, AKeyLetGoKeepsTheShapesOutline) {
  struct Case {
    const char* what;
    void (*tool)();
    bool held;  // the button stays down (a drag), else points are placed
  } cases[] = {
      {"polygon selection", [] { MangaTool().SetSelectPolygon(); }, false},
      {"rectangle selection", [] { MangaTool().SetSelectRect(); }, true},
      {"ellipse fill", [] { MangaTool().SetFillEllipse(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.tool();
    Move(40, 40);
    Down(40, 40);
    if (!c.held) {
      Up(40, 40);
      Move(90, 50);
      Down(90, 50);
      Up(90, 50);
    }
    Move(100, 100);
    ASSERT_FALSE(display.plotted.empty());
    Press('A');
    display.plotted.clear();
    Release('A');
    EXPECT_FALSE(display.plotted.empty());
    if (c.held) Up(100, 100);
    Press(platform::VK_ESCAPE);
    Release(platform::VK_ESCAPE);
  }
}

}  // namespace
}  // namespace neet
