#include "engine/input/manga_event_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/view_draw.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/hub_fixture.h"
#include "tests/view/view_document_fixture.h"

namespace neet {
namespace {

using Spot = std::pair<int, int>;

class DisplayTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    doc->SetActive(layer32);
    view.UpdateView(&display);
    display.areas.clear();
    display.plotted.clear();
  }
  // The drag from image point (px, py) to (x, y), snapped to itself.
  void DragState(double px, double py, double x, double y) {
    CMangaEventMouse& m = hub.MouseEvent();
    m.pressImageX = m.snapPressImageX = px;
    m.pressImageY = m.snapPressImageY = py;
    m.pointerImageX = m.snapImageX = x;
    m.pointerImageY = m.snapImageY = y;
    view.ImageToClient(x, y, m.snapX, m.snapY);
    m.lastX = m.snapX;
    m.lastY = m.snapY;
    m.pressed = true;
  }
  Spot Client(double ix, double iy) {
    double cx, cy;
    view.ImageToClient(ix, iy, cx, cy);
    return {int(cx), int(cy)};
  }
  std::map<Spot, uint32_t> Shown() {
    std::map<Spot, uint32_t> shown;
    for (const auto& p : display.plotted) shown[{p.x, p.y}] = p.rgb;
    return shown;
  }
  bool Black(Spot s) {
    auto shown = Shown();
    auto it = shown.find(s);
    return it != shown.end() && it->second == kFeedbackBlack;
  }
  CMangaEventDisplay& Feedback() { return hub.DisplayEvent(); }
};

TEST_F(DisplayTest, RectangleAndEllipseOnlyWhereTheToolMayDrawThem) {
  MangaTool().SetFillRect();
  doc->SetActive(layerVector);
  view.info->SetRot(0.5);
  ASSERT_FALSE(hub.RectEllipseEnabled());
  DragState(80, 100, 120, 120);
  Feedback().DisplayRect(&display);
  MangaTool().SetFillEllipse();
  Feedback().DisplayEllipse(&display);
  EXPECT_TRUE(display.areas.empty());  // not even the refresh
  EXPECT_TRUE(display.plotted.empty());

  view.info->SetRot(0.0);
  ASSERT_TRUE(hub.RectEllipseEnabled());
  Feedback().DisplayEllipse(&display);
  EXPECT_FALSE(display.areas.empty());
  EXPECT_FALSE(display.plotted.empty());
}

TEST_F(DisplayTest, RectangleOutlineFollowsTheDragAndTheOptions) {
  MangaTool().SetSelectRect();
  DragState(80.7, 100.2, 120.9, 120.5);  // snapped positions are cut to whole pixels
  const std::vector<uint32_t> before = view_test::Pixels(*view.viewImage);
  Feedback().DisplayRect(&display);
  EXPECT_EQ(display.areas.size(), 1u);  // the refresh
  const Spot a = Client(80, 100), b = Client(120, 120);
  EXPECT_TRUE(Black(a));
  EXPECT_TRUE(Black({b.first, a.second + 1}));
  EXPECT_TRUE(Black({a.first + 1, b.second}));
  EXPECT_EQ(view_test::Pixels(*view.viewImage), before);  // the view's picture is untouched

  display.plotted.clear();
  control.selectCenter = true;  // the press becomes the centre
  Feedback().DisplayRect(&display);
  const Spot c = Client(80 - 40, 100 - 20);
  EXPECT_TRUE(Black({c.first + 2, c.second}));
  EXPECT_TRUE(Black({b.first, b.second - 1}));
  control.selectCenter = false;

  display.plotted.clear();
  control.selectRound = true;
  Feedback().DisplayRect(&display);
  EXPECT_FALSE(Black(a));  // the corner is cut round
  for (const auto& p : display.plotted) {
    EXPECT_GE(p.x, a.first - 1);
    EXPECT_LE(p.x, b.first + 2);
  }
  control.selectRound = false;

  display.areas.clear();
  display.plotted.clear();
  hub.MouseEvent().movingSelection = true;  // the outline moves instead: refresh only
  Feedback().DisplayRect(&display);
  Feedback().DisplayEllipse(&display);
  Feedback().DisplayPolygon(&display, false);
  EXPECT_EQ(display.areas.size(), 3u);
  EXPECT_TRUE(display.plotted.empty());
}

// A fill shape on a layer that takes no edit shows no outline: the release
// paints nothing and redraws nothing, so an outline drawn during the drag
// would stay on the canvas. A layer inside a locked folder counts as locked.
TEST_F(DisplayTest, FillShapesOnALayerThatTakesNoEditDrawNoOutline) {
  struct Case {
    const char* what;
    void (*tool)();
    bool locked, hidden, folderLocked;
  } cases[] = {
      {"rectangle, free layer", [] { MangaTool().SetFillRect(); }, false, false, false},
      {"rectangle, locked layer", [] { MangaTool().SetFillRect(); }, true, false, false},
      {"ellipse, locked layer", [] { MangaTool().SetFillEllipse(); }, true, false, false},
      {"ellipse, hidden layer", [] { MangaTool().SetFillEllipse(); }, false, true, false},
      {"rectangle, locked folder", [] { MangaTool().SetFillRect(); }, false, false, true},
  };
  int at = -1;
  CMangaLayer* folder = doc->AddLayerFolder(&at, false);
  ASSERT_NE(folder, nullptr);
  CMangaLayer& layer = *doc->LayerAt(layer32);
  layer.SetParentID(folder->ID());
  doc->SetActive(layer32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.tool();
    layer.SetLocked(c.locked);
    layer.SetVisible(!c.hidden);
    folder->SetLocked(c.folderLocked);
    display.plotted.clear();
    hub.OnMouseMove(&display, buttonLeft, 50, 50, 1.0);
    hub.OnMouseDown(&display, buttonLeft, 50, 50, 1.0);
    hub.OnMouseMove(&display, buttonLeft, 90, 80, 1.0);
    EXPECT_EQ(display.plotted.empty(), c.locked || c.hidden || c.folderLocked);
    hub.OnMouseUp(&display, buttonLeft, 90, 80, 1.0);
  }
}

TEST_F(DisplayTest, ShiftConstraintOfLines) {
  struct Case {
    const char* what;
    void (*tool)();
    bool shift;
    bool level;  // the line is made horizontal
  } cases[] = {
      {"frame division, no Shift", [] { MangaTool().SetDiv(); }, false, true},
      {"frame division, Shift", [] { MangaTool().SetDiv(); }, true, false},
      {"gradient, Shift", [] { MangaTool().SetGrad(); }, true, true},
      {"gradient, no Shift", [] { MangaTool().SetGrad(); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.tool();
    platform::SetKeyDown(platform::VK_SHIFT, c.shift);
    display.plotted.clear();
    DragState(80, 100, 140, 115);
    Feedback().DisplayLine(&display);
    const Spot a = Client(80, 100), b = Client(140, 115);
    EXPECT_TRUE(Black(a));
    EXPECT_EQ(Black({b.first - 1, a.second}), c.level);
    EXPECT_EQ(Black({b.first - 1, b.second}), !c.level);
  }
}

// Shift going down or up mid-drag redraws the line; where the layer takes
// no edit the drag shows none, and the keys must not add one that the
// refused release would leave behind.
TEST_F(DisplayTest, ShiftMidDragDrawsNoLineOnALockedLayer) {
  doc->LayerAt(layer32)->SetLocked(true);
  for (void (*tool)() : {+[] { MangaTool().SetGrad(); }, +[] { MangaTool().SetViewRuler(); }}) {
    tool();
    DragState(80, 100, 140, 115);
    display.plotted.clear();
    Press(platform::VK_SHIFT);
    Release(platform::VK_SHIFT);
    EXPECT_TRUE(display.plotted.empty());
  }
}

// The gradient and the measuring line snap along the image's axes when they
// end; in a turned view the outline must lean with them, not lie level on
// the screen.
TEST_F(DisplayTest, ShiftConstrainedLineFollowsTheImageAxesInATurnedView) {
  MangaTool().SetGrad();
  platform::SetKeyDown(platform::VK_SHIFT, true);
  view.info->SetRot(Rad(30));
  DragState(80, 100, 140, 115);
  Feedback().DisplayLine(&display);
  const Spot a = Client(80, 100);
  auto near = [&](Spot s) {
    for (const auto& [spot, rgb] : Shown())
      if (rgb == kFeedbackBlack && std::abs(spot.first - s.first) <= 1 && std::abs(spot.second - s.second) <= 1)
        return true;
    return false;
  };
  EXPECT_TRUE(near(Client(110, 100)));  // on the image's horizontal through the press
  EXPECT_TRUE(near(Client(138, 100)));
  const Spot b = Client(140, 115);
  EXPECT_FALSE(near({(a.first + b.first) / 2, a.second}));  // not level on the screen
}

TEST_F(DisplayTest, StraightPreviewNeedsAnEndAnOpenLayerAndNoRulerBeingPlaced) {
  DragState(0, 0, 140, 115);
  Feedback().DisplayStraight(&display);
  EXPECT_EQ(display.areas.size(), 1u);
  EXPECT_TRUE(display.plotted.empty());  // never from the canvas corner

  hub.MouseEvent().straightX = 80;
  hub.MouseEvent().straightY = 100;
  hub.MouseEvent().straightSet = true;
  align.editing = true;
  Feedback().DisplayStraight(&display);
  EXPECT_TRUE(display.plotted.empty());
  align.editing = false;
  Feedback().DisplayStraight(&display);
  EXPECT_TRUE(Black(Client(80, 100)));

  display.plotted.clear();
  doc->LayerAt(layer32)->SetLocked(true);  // Shift on a locked layer: no line to a stroke that will not come
  Press(platform::VK_SHIFT);
  ASSERT_EQ(hub.keyMode, 10);
  EXPECT_TRUE(display.plotted.empty());
}

TEST_F(DisplayTest, PolygonAndCurveThroughThePressPoints) {
  DragState(0, 0, 140, 115);
  Feedback().DisplayPolygon(&display, true);
  EXPECT_TRUE(display.plotted.empty());  // no points yet

  hub.pressPoints = {{80, 100}};
  Feedback().DisplayPolygon(&display, true);
  EXPECT_TRUE(Black(Client(80, 100)));  // to the pointer and back
  EXPECT_TRUE(Black(Client(140, 115)));

  display.plotted.clear();
  hub.pressPoints = {{80, 100}, {110, 130}, {150, 100}};
  Feedback().DisplayCurve(&display);
  const Spot middle = Client(110, 130);
  bool near = false;
  for (const auto& [spot, rgb] : Shown())
    near |= rgb == kFeedbackBlack && std::abs(spot.first - middle.first) <= 1 && std::abs(spot.second - middle.second) <= 1;
  EXPECT_TRUE(near);
}

}  // namespace
}  // namespace neet
