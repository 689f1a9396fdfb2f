/*
 * Calls the hub's input handlers directly and checks the flags they return together with the state
 * they leave in the view, the document and the brush control. The general tests cover rotation,
 * zoom, colour and layer picking, and closing a polygon. The pen tests add an active 32-bit layer
 * and a held button, then send tablet messages through the hub and read the collected points back
 * from the control's stroke. GoogleTest builds a new fixture object for each test, but the steps
 * inside one test share its state, so their order matters.
 */
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_vector_render.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/hub_fixture.h"

namespace neet {
namespace {

using Kind = platform::TabletMessage::Kind;
// Radians in one degree: the view keeps its rotation in radians, while the cases below are written
// in degrees.
constexpr double kDegree = std::numbers::pi / 180.0;

// The angle is first rounded to a whole degree, then goes to the neighbouring multiple of the step
// instead of simply adding it: 37.5 becomes 38, which gives 45 forward and 30 back, not 53 and 23.
// Mirroring swaps the two directions, and a step of zero or less is replaced by 30.
TEST_F(HubTest, ViewRotationSteps) {
  struct Case {
    const char* what;
    double from;
    bool mirror;
    bool direction;
    int step;
    double to;
  } cases[] = {
      {"30 forward", 30, false, false, 15, 45},
      {"30 back", 30, false, true, 15, 15},
      {"30 mirrored forward", 30, true, false, 15, 15},
      {"30 mirrored back", 30, true, true, 15, 45},
      {"37.5 starts from 38, forward", 37.5, false, false, 15, 45},
      {"37.5 starts from 38, back", 37.5, false, true, 15, 30},
      {"36.4 back", 36.4, false, true, 15, 30},
      {"step 0 uses 30", 30, false, false, 0, 60},
      {"negative step uses 30", 90, false, true, -5, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one view, so both the mirror and the angle are set again before each turn.
    view.info->mirrorX = c.mirror ? -1.0 : 1.0;
    view.info->SetRot(c.from * kDegree);
    EXPECT_EQ(hub.OnViewRotate(&display, c.direction, c.step), 0x10);
    EXPECT_NEAR(view.info->rot / kDegree, c.to, 1e-9);
  }
  EXPECT_EQ(services.cursorDepth, 0);
}

// Large drag distances must not push the zoom to zero, below it or to infinity. The later checks
// compare only with the value just before each call, so they hold wherever the flicks left the
// zoom.
TEST_F(HubTest, FastZoomFlicksKeepAPositiveZoom) {
  hub.OnDragZoom(&display, 10, 10, 100, 80, 500);
  EXPECT_GT(view.info->zoom, 0.0);
  EXPECT_TRUE(std::isfinite(view.info->zoom));
  hub.OnNaviZoom(&display, 128, 128, 250);
  EXPECT_GT(view.info->zoom, 0.0);
  double before = view.info->zoom;
  EXPECT_EQ(hub.OnMulZoom(&display, 2.0), 0x200014);
  EXPECT_GT(view.info->zoom, before);
  before = view.info->zoom;
  // Wheel up makes the zoom smaller here, the opposite of the multiplication by 2 above.
  EXPECT_EQ(hub.OnWheelUp(&display), 0x200014);
  EXPECT_LT(view.info->zoom, before);
}

TEST_F(HubTest, ColourPickUnderThePointer) {
  doc->LayerAt(layer32)->Image32().PixelSet(70, 80, Bpp32(0xff3366ccu));
  // The pick reads the stored pointer position, not the zeros passed to the call; 70.5, 80.5 is
  // the middle of pixel 70, 80.
  hub.MouseEvent().pointerImageX = 70.5;
  hub.MouseEvent().pointerImageY = 80.5;
  EXPECT_EQ(hub.DoSpoit(0, 0), 0x1000);
  EXPECT_EQ(control.Color().Value(), 0xff3366ccu);
  // A colour different from the pixel's, so that a pick made by mistake would show.
  control.SetColor(Bpp32(0xff000000u));
  view.floating->transformMode = true;  // nothing during a floating transform
  EXPECT_EQ(hub.DoSpoit(0, 0), 0);
  EXPECT_EQ(control.Color().Value(), 0xff000000u);
  view.floating->transformMode = false;
}

TEST_F(HubTest, LayerPick) {
  CMangaLayer& grey = *doc->LayerAt(layer8);
  grey.SetDraft(true);
  grey.Image8().PixelSet(40, 50, TBpp8(200));
  doc->LayerAt(layer32)->Image32().PixelSet(60, 50, Bpp32(0xff00ff00u));
  // Both layers now have a pixel at 60, 50, while 40, 50 is covered by the draft alone.
  grey.Image8().PixelSet(60, 50, TBpp8(200));
  // Starts on a layer that neither pick expects, so a miss must leave it active and a hit must
  // change it.
  doc->SetActive(layerVector);

  EXPECT_EQ(hub.SetLayerActive(10, 10), 0);  // nothing there
  EXPECT_EQ(doc->ActiveIndex(), layerVector);
  EXPECT_EQ(hub.SetLayerActive(40, 50), 0x100202);  // only the draft has it
  EXPECT_EQ(doc->ActiveIndex(), layer8);
  EXPECT_EQ(hub.SetLayerActive(60, 50), 0x100202);  // drafts left out first
  EXPECT_EQ(doc->ActiveIndex(), layer32);
  EXPECT_EQ(hub.SetLayerActive(-1, 300), 0);
  EXPECT_EQ(services.cursorDepth, 0);
}

// On a vector layer the topmost object covering the point becomes the
// active and only selected object.
TEST_F(HubTest, LayerPickSelectsTheObjectUnderThePoint) {
  CMangaLayer& layer = *doc->LayerAt(layerVector);
  doc->AddVector(&layer, 0)->SetRect(10, 10, 100, 100);
  doc->AddVector(&layer, 1)->SetRect(60, 60, 100, 100);
  // Where each object alone draws.
  std::vector<CImage32> drawn(2);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  // Each object is rendered alone into its own cleared image, so a nonzero alpha tells exactly
  // which object covers a pixel, without assuming how its edges are drawn.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(drawn[i].Resize(kSide, kSide));
    drawn[i].Fill(TBpp32{});
    layer.Vectors()[i]->RenderObject(&drawn[i], &info);
  }
  // The first pixel in row order drawn by object 0 alone, and the first drawn by both; -1 means
  // not found yet.
  int only0x = -1, only0y = -1, bothx = -1, bothy = -1;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool a = drawn[0].PixelGet(x, y).a != 0, b = drawn[1].PixelGet(x, y).a != 0;
      if (a && !b && only0x < 0) only0x = x, only0y = y;
      if (a && b && bothx < 0) bothx = x, bothy = y;
    }
  // Without these stops a failed search would pass -1 on as a point to pick.
  ASSERT_GE(only0x, 0);
  ASSERT_GE(bothx, 0);
  doc->SetActive(layer32);
  EXPECT_EQ(hub.SetLayerActive(bothx, bothy), 0x100202);
  EXPECT_EQ(doc->ActiveIndex(), layerVector);
  EXPECT_EQ(layer.Vectors().current(), 1);
  // Object 1 is still selected from the pick before, so this one must also deselect it.
  EXPECT_EQ(hub.SetLayerActive(only0x, only0y), 0x100202);
  EXPECT_EQ(layer.Vectors().current(), 0);
  EXPECT_TRUE(layer.Vectors().selected(0));
  EXPECT_FALSE(layer.Vectors().selected(1));
}

TEST_F(HubTest, LayerPickCaption) {
  const std::wstring message = S(52);
  // An empty list still gets a pair of brackets, but no star and no trailing space; otherwise the
  // first name carries the star.
  EXPECT_EQ(CMangaEvent::LayerPickText({}), message + L" [ ]");
  EXPECT_EQ(CMangaEvent::LayerPickText({L"a"}), message + L" [ * a] ");
  EXPECT_EQ(CMangaEvent::LayerPickText({L"a", L"b", L"c"}), message + L" [ * a] [b] [c] ");

  // In key mode 11 the status text lists the layers under the pointer.
  doc->LayerAt(layer32)->SetName(L"ink");
  doc->LayerAt(layer1)->SetName(L"mono");
  doc->LayerAt(layer32)->Image32().PixelSet(20, 30, Bpp32(0xff000000u));
  doc->LayerAt(layer1)->Image1().PixelSet(20, 30, TBpp1(1));
  hub.MouseEvent().pointerImageX = 20.5;
  hub.MouseEvent().pointerImageY = 30.5;
  Press('A');
  EXPECT_EQ(hub.keyMode, 11);
  EXPECT_EQ(hub.statusText, message + L" [ * mono] [ink] ");
}

TEST_F(HubTest, FinishPolygonWithFewPoints) {
  MangaTool().SetSelectRope();
  EXPECT_EQ(hub.FinishPolygon(&display), 0);
  // One or two points enclose no area, yet finishing still returns flags and must drop the points.
  // With n = 1 the line after the assignment overwrites the only point, leaving just 20, 30.
  for (size_t n : {1u, 2u}) {
    hub.pressPoints.assign(n, CVector2<double>{10, 10});
    hub.pressPoints.back() = {20, 30};
    EXPECT_EQ(hub.FinishPolygon(&display), 0x8013) << n;
    EXPECT_TRUE(hub.pressPoints.empty());
  }
  EXPECT_EQ(services.cursorDepth, 0);
}

// Pen samples go through the reader and reach the brush handler each with
// its own position and pressure.
class PenTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    doc->SetActive(layer32);
    // Set by hand because these tests send no mouse press.
    hub.MouseEvent().pressed = true;  // the button is down over the canvas
  }
  platform::TabletMessage Sample(Kind kind, double pressure, bool eraser = false) {
    platform::TabletMessage m;
    m.kind = kind;
    m.pressure = pressure;
    m.eraser = eraser;
    return m;
  }
  // For messages the reader must accept; tests that expect a refusal call the hub themselves.
  int Feed(const platform::TabletMessage& m, double x, double y) {
    bool handled = false;
    const int flags = hub.OnAppMessage(&display, m, x, y, &handled);
    EXPECT_TRUE(handled);
    return flags;
  }
  // Converts with the view as it is now, so the view must not change between feeding a sample and
  // comparing it.
  TStrokePoint Expected(double x, double y) {
    TStrokePoint p;
    view.ClientToImage(x, y, p.x, p.y);
    return p;
  }
  // A reference to the live stroke, which is emptied when the stroke ends: look at the points
  // before lifting the pen.
  const std::vector<TStrokePoint>& Points() { return control.stroke.points; }
};

TEST_F(PenTest, EachSampleCarriesItsOwnPositionAndPressure) {
  Feed(Sample(Kind::EnterProximity, 0), 0, 0);
  EXPECT_TRUE(hub.UsingTablet());
  const struct {
    double x, y, pressure;
  } samples[] = {{20, 30, 0.2}, {40, 35, 0.5}, {60, 50, 0.9}};
  for (const auto& s : samples) Feed(Sample(Kind::Packet, s.pressure), s.x, s.y);
  ASSERT_EQ(Points().size(), 3u);
  EXPECT_EQ(Points()[0].pressure, 0.0);  // a stroke starts at zero pressure
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TStrokePoint e = Expected(samples[i].x, samples[i].y);
    EXPECT_DOUBLE_EQ(Points()[i].x, e.x);
    EXPECT_DOUBLE_EQ(Points()[i].y, e.y);
    // The first point is skipped because its 0.2 was replaced by zero, as checked above.
    if (i > 0) {
      EXPECT_DOUBLE_EQ(Points()[i].pressure, samples[i].pressure);
    }
  }
  EXPECT_TRUE(hub.BrushEvent().running);

  // Lifting the pen closes the stroke; a further zero-pressure sample draws
  // nothing.
  bool handled = false;
  // The message kind closes the stroke, even though the pressure is still 0.4.
  hub.OnAppMessage(&display, Sample(Kind::Release, 0.4), 70, 50, &handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(Points().empty());
  EXPECT_FALSE(hub.BrushEvent().running);
  // Starts as true so that the check proves the call wrote false.
  bool closed = true;
  EXPECT_EQ(hub.OnTabletMove(&display, 80, 50, &closed), 0);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(Points().empty());
}

// With brush pressure off, 0.3 and 0.6 both become 1.0, and the first point loses its usual zero
// too. A negative altitude marks a point as erasing.
TEST_F(PenTest, PressureOffGivesFullPressureAndTheEraserEndErases) {
  control.brushPress = false;
  Feed(Sample(Kind::Packet, 0.3, true), 20, 20);
  Feed(Sample(Kind::Packet, 0.6, true), 40, 20);
  ASSERT_EQ(Points().size(), 2u);
  for (const TStrokePoint& p : Points()) {
    EXPECT_EQ(p.pressure, 1.0);
    EXPECT_LT(p.altitude, 0.0);
  }
}

TEST_F(PenTest, MouseSamplesWhileThePenDrives) {
  // Without the pen: the mouse's own pressure; the right button erases.
  hub.OnMouseBrushDraw(&display, buttonLeft, 20, 20, 0.7, false);
  hub.OnMouseBrushDraw(&display, buttonRight, 30, 20, 1.0, false);
  hub.OnMouseBrushDraw(&display, buttonMiddle, 40, 20, 1.0, false);
  // Three calls but two points: the middle button adds none. Unlike a pen stroke, the first mouse
  // point keeps its pressure.
  ASSERT_EQ(Points().size(), 2u);
  EXPECT_EQ(Points()[0].pressure, 0.7);
  EXPECT_EQ(Points()[0].altitude, 0.0);
  EXPECT_EQ(Points()[1].altitude, -1.0);

  // With the pen near, mouse samples are dropped unless forced.
  control.stroke.Clear();
  Feed(Sample(Kind::EnterProximity, 0), 0, 0);
  hub.OnMouseBrushDraw(&display, buttonLeft, 20, 20, 1.0, false);
  EXPECT_TRUE(Points().empty());
  hub.OnMouseBrushDraw(&display, buttonLeft, 20, 20, 1.0, true);
  EXPECT_EQ(Points().size(), 1u);
  // A brush the pen cannot drive takes the mouse.
  control.normalBrush.curR = 150;
  hub.OnMouseBrushDraw(&display, buttonLeft, 30, 20, 1.0, false);
  EXPECT_EQ(Points().size(), 2u);
  bool closed = false;
  // The reverse of the mouse case: for this brush the pen adds nothing, so a stroke is not fed
  // from both devices.
  EXPECT_EQ(hub.OnTabletMove(&display, 40, 20, &closed), 0);
  EXPECT_EQ(Points().size(), 2u);
}

TEST_F(PenTest, ClosedOrMissingReaderIsIgnored) {
  FakeWindowServices noPen(false);
  CTablet closedReader;
  closedReader.Initialize(nullptr, 0);
  // The hub holds a plain pointer to this local reader, and it is set to null below before the
  // reader goes out of scope.
  hub.tablet = &closedReader;
  bool handled = false;
  EXPECT_EQ(hub.OnAppMessage(&display, Sample(Kind::Packet, 0.5), 10, 10, &handled), 0);
  EXPECT_FALSE(handled);
  hub.tablet = nullptr;
  EXPECT_EQ(hub.OnAppMessage(&display, Sample(Kind::Packet, 0.5), 10, 10, &handled), 0);
  EXPECT_FALSE(hub.UsingTablet());
  EXPECT_TRUE(Points().empty());
}

// The stroke is ended by the reset alone, with no pen lift or button release.
TEST_F(PenTest, InitStatesEndsARunningStroke) {
  Feed(Sample(Kind::Packet, 0.5), 20, 20);
  Feed(Sample(Kind::Packet, 0.5), 40, 20);
  EXPECT_TRUE(hub.BrushEvent().running);
  hub.InitStates(false);
  EXPECT_FALSE(hub.BrushEvent().running);
  EXPECT_TRUE(Points().empty());
}

}  // namespace
}  // namespace neet
