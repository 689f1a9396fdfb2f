/*
 * Feeds hand-built pen messages to a CTablet and checks the pressure, angles, position and
 * proximity it reports afterwards, then sends pen strokes through the hub to check their
 * smoothing. A reader is initialised first, and it keeps its state from one message to the next,
 * so the order of messages inside a test matters. The last test interleaves pen messages with the
 * window's mouse events, the two streams a real stroke arrives in.
 */
#include "engine/input/tablet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/input/fake_window_services.h"
#include "engine/input/manga_event_brush.h"
#include "tests/input/hub_fixture.h"

namespace {

using Kind = platform::TabletMessage::Kind;

// The packet claims tilt and rotation even when they are 0, so a zero here is a measured zero; a
// test for a device without them has to clear the flags itself. The quarter fractions of the
// position are exact in binary and would show any rounding to whole pixels.
platform::TabletMessage Pen(double pressure, double xTilt = 0, double yTilt = 0, double rotation = 0,
                            bool eraser = false) {
  platform::TabletMessage m;
  m.kind = Kind::Packet;
  m.x = 100.25;
  m.y = 200.75;
  m.pressure = pressure;
  m.xTilt = xTilt;
  m.yTilt = yTilt;
  m.rotation = rotation;
  m.hasTilt = m.hasRotation = true;
  m.eraser = eraser;
  return m;
}

TEST(TabletTest, SampleReadings) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The tangents of 45 and 0 degrees are 1 and 0, so the combined slope is 1, its arctangent 45
  // degrees, and 1 - 45 / 90 = 0.5. An upright pen reads 1, and the eraser end gives the same
  // amount with a minus sign.
  const double tilt45 = 1.0 - std::atan(std::hypot(1.0, 0.0)) * 180 / M_PI / 90;  // 0.5
  struct Case {
    const char* what;
    platform::TabletMessage message;
    // Azimuth and twist are fractions of a turn in [0, 1): leaning up is 0, right 0.25, down 0.5
    // and left 0.75, while a rotation of -90 degrees wraps to 270 / 360 = 0.75.
    double pressure, azimuth, altitude, twist;
  } cases[] = {
      {"vertical pen", Pen(0.5), 0.5, 0.0, 1.0, 0.0},
      {"vertical eraser end", Pen(0.5, 0, 0, 0, true), 0.5, 0.0, -1.0, 0.0},
      {"rotation -90", Pen(0.5, 0, 0, -90), 0.5, 0.0, 1.0, 0.75},
      {"rotation 180", Pen(0.5, 0, 0, 180), 0.5, 0.0, 1.0, 0.5},
      {"pressure above 1", Pen(1.3), 1.0, 0.0, 1.0, 0.0},
      {"pressure NaN", Pen(nan), 0.0, 0.0, 1.0, 0.0},
      {"pressure negative", Pen(-0.2), 0.0, 0.0, 1.0, 0.0},
      {"leaning right 45", Pen(0.5, 45, 0), 0.5, 0.25, tilt45, 0.0},
      {"leaning down 45", Pen(0.5, 0, 45), 0.5, 0.5, tilt45, 0.0},
      {"leaning up 45", Pen(0.5, 0, -45), 0.5, 0.0, tilt45, 0.0},
      {"leaning left 45, eraser", Pen(0.5, -45, 0, 0, true), 0.5, 0.75, -tilt45, 0.0},
      {"flat, NaN tilt", Pen(0.5, nan, nan), 0.5, 0.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeWindowServices services;
    CTablet tablet;
    ASSERT_TRUE(tablet.Initialize(nullptr, 0));
    EXPECT_TRUE(tablet.OnMessage(c.message));
    // Pressure is held to 0..1: 1.3 reads as 1, and both -0.2 and NaN read as 0.
    EXPECT_DOUBLE_EQ(tablet.Pressure(), c.pressure);
    EXPECT_NEAR(tablet.Azimuth(), c.azimuth, 1e-12);
    EXPECT_NEAR(tablet.Altitude(), c.altitude, 1e-12);
    EXPECT_NEAR(tablet.Twist(), c.twist, 1e-12);
    EXPECT_DOUBLE_EQ(tablet.ScreenX(), 100.25);
    EXPECT_DOUBLE_EQ(tablet.ScreenY(), 200.75);
    EXPECT_GE(tablet.Altitude(), -1.0);
    EXPECT_LE(tablet.Altitude(), 1.0);
  }
}

TEST(TabletTest, DeviceWithoutTiltOrRotationLeavesThoseReadingsAtZero) {
  FakeWindowServices services;
  CTablet tablet;
  ASSERT_TRUE(tablet.Initialize(nullptr, 0));
  // Tilt and rotation carry real values while their flags are off, so the zeros below show that
  // the flags decide.
  platform::TabletMessage m = Pen(0.5, 30, 20, 45);
  m.hasTilt = m.hasRotation = false;
  tablet.OnMessage(m);
  EXPECT_EQ(tablet.Azimuth(), 0.0);
  EXPECT_EQ(tablet.Altitude(), 0.0);
  EXPECT_EQ(tablet.Twist(), 0.0);
  m.eraser = true;  // the eraser end still erases
  tablet.OnMessage(m);
  // The altitude was 0 without tilt, and a sign change cannot show on 0, so the eraser end has to
  // read as a full -1.
  EXPECT_EQ(tablet.Altitude(), -1.0);
}

TEST(TabletTest, ReleaseAndLeavingReadZeroPressureAndProximityFollowsThePen) {
  FakeWindowServices services;
  CTablet tablet;
  ASSERT_TRUE(tablet.Initialize(nullptr, 1));
  EXPECT_EQ(tablet.MappingMode(), 1);
  EXPECT_FALSE(tablet.InProximity());

  platform::TabletMessage enter;
  enter.kind = Kind::EnterProximity;
  EXPECT_TRUE(tablet.OnMessage(enter));
  EXPECT_TRUE(tablet.InProximity());

  tablet.OnMessage(Pen(0.6));
  platform::TabletMessage release = Pen(0.4);  // a driver that keeps the last pressure
  release.kind = Kind::Release;
  release.x = 7.5;
  EXPECT_TRUE(tablet.OnMessage(release));
  // The release's own 0.4 is ignored, yet its position is taken, and the pen still counts as near.
  EXPECT_EQ(tablet.Pressure(), 0.0);
  EXPECT_EQ(tablet.ScreenX(), 7.5);
  EXPECT_TRUE(tablet.InProximity());

  // Raises the pressure again, so that the zero after leaving comes from the leave message and not
  // from the release before it.
  tablet.OnMessage(Pen(0.6));
  platform::TabletMessage leave;
  leave.kind = Kind::LeaveProximity;
  leave.pressure = 0.9;
  EXPECT_TRUE(tablet.OnMessage(leave));
  EXPECT_FALSE(tablet.InProximity());
  EXPECT_EQ(tablet.Pressure(), 0.0);

  // A hovering sample leaves the proximity alone; a touching one sets it.
  tablet.OnMessage(Pen(0.0));
  EXPECT_FALSE(tablet.InProximity());
  tablet.OnMessage(Pen(0.1));
  EXPECT_TRUE(tablet.InProximity());

  tablet.Reset(nullptr, 0);
  EXPECT_TRUE(tablet.Opened());
  EXPECT_FALSE(tablet.InProximity());
  EXPECT_EQ(tablet.MappingMode(), 0);
}

TEST(TabletTest, WithoutAPenTheReaderStaysClosedAndReadsNothing) {
  FakeWindowServices services(false);
  CTablet tablet;
  EXPECT_FALSE(tablet.Initialize(nullptr, 0));
  // Reset does not open a reader whose Initialize failed, and the mapping mode passed to it is not
  // taken over.
  tablet.Reset(nullptr, 1);
  EXPECT_FALSE(tablet.Opened());
  EXPECT_EQ(tablet.MappingMode(), 0);
  for (Kind kind : {Kind::Packet, Kind::Release, Kind::EnterProximity, Kind::LeaveProximity}) {
    platform::TabletMessage m = Pen(0.7);
    m.kind = kind;
    EXPECT_FALSE(tablet.OnMessage(m));
  }
  EXPECT_EQ(tablet.Pressure(), 0.0);
  EXPECT_FALSE(tablet.InProximity());
  tablet.ClearCue();
}

// The smoothing of a pen stroke averages each sample with the two before
// it. Samples of the pen hovering near where it then touches down must not
// be among them: a straight stroke drawn from the touch stays on its line,
// whichever end (hover, touch) the window's events come in.
class PenSmoothingTest : public neet::HubTest {};

TEST_F(PenSmoothingTest, HoverSamplesDoNotBendTheStrokeThatFollows) {
  using neet::buttonLeft;
  doc->SetActive(layer32);
  bool handled = false;
  const auto pen = [&](Kind kind, double pressure, double x, double y) {
    platform::TabletMessage m;
    m.kind = kind;
    m.pressure = pressure;
    m.x = x;
    m.y = y;
    clock.Advance(10);
    hub.OnAppMessage(&display, m, x, y, &handled);
  };
  // Runs 0 and 1 use the brush, 2 and 3 the dot pen; the odd runs add mouse moves at the pen's
  // positions.
  for (int run = 0; run < 4; ++run) {
    const bool dotPen = run >= 2, mouseMovesToo = run % 2 == 1;
    SCOPED_TRACE(std::string(dotPen ? "dot pen, " : "brush, ") +
                 (mouseMovesToo ? "with the window's mouse moves" : "pen samples alone"));
    if (dotPen)
      neet::MangaTool().SetBrushDot();
    else
      neet::MangaTool().SetBrushNormal();
    pen(Kind::EnterProximity, 0, 0, 0);
    // Hovering two pixels below the line, then touching on it.
    for (int i = 0; i < 4; ++i) {
      // A single hover sample in an equal average of three would pull the first point to (62 + 60
      // + 60) / 3, about 60.67, far beyond the tolerance below.
      pen(Kind::Packet, 0, 40 + i, 62);
      if (mouseMovesToo) hub.OnMouseMove(&display, buttonLeft, 40 + i, 62, 1.0);
    }
    // The touching packet comes before the button press, so the pen already has pressure when the
    // stroke starts.
    pen(Kind::Packet, 0.8, 40, 60);
    hub.OnMouseDown(&display, buttonLeft, 40, 60, 1.0);
    for (int i = 1; i <= 6; ++i) {
      pen(Kind::Packet, 0.8, 40 + i, 60);
      if (mouseMovesToo) hub.OnMouseMove(&display, buttonLeft, 40 + i, 60, 1.0);
    }
    // Without a minimum number of points, the loop over the stroke below would pass on an empty
    // stroke.
    ASSERT_GE(control.stroke.Count(), 3);
    double lineX = 0, lineY = 0;
    view.ClientToImage(40, 60, lineX, lineY);
    for (const neet::TStrokePoint& p : control.stroke.points) EXPECT_NEAR(p.y, lineY, 1e-9) << p.x;
    pen(Kind::Release, 0, 46, 60);
    hub.OnMouseUp(&display, buttonLeft, 46, 60, 1.0);
    EXPECT_FALSE(hub.BrushEvent().running);
  }
}

}  // namespace
