/*
 * Feeds pen, proximity and mouse events to a TabletFilter through an application-wide event hook
 * and checks the messages it hands to its sink. Events enter at the top-level window, as the
 * window system delivers them, while the sink receives points in the canvas's coordinates. The
 * fixture's sink passes each message to a CTablet reader and then stores it, so tests can check
 * both the message and the pen state the reader derives from it. The filter must leave pen events
 * unaccepted, because Qt makes the mouse events that reach the canvas out of those.
 */
#include "platform/qt/tablet_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "engine/input/tablet.h"
#include "tests/input/fake_window_services.h"

namespace platform {
namespace {

using Kind = TabletMessage::Kind;

// Calls the filter as the main window's application hook does: for every
// event of every object, never consuming one.
class HookCaller : public QObject {
 public:
  explicit HookCaller(TabletFilter& filter) : m_filter(filter) { qApp->installEventFilter(this); }
  ~HookCaller() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* target, QEvent* event) override {
    m_filter(target, event);
    // False lets the event go on to its target; true would stop it before the canvas saw any
    // press.
    return false;
  }

 private:
  TabletFilter& m_filter;
};

// A canvas that leaves tablet events to Qt and counts the mouse presses.
class Canvas : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0;
  QPointF lastPress;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    lastPress = event->position();
  }
};

// One call of the sink: the message and the point that came with it.
struct Received {
  TabletMessage message;
  QPointF client;
};

class TabletFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_top.setGeometry(100, 50, 300, 200);
    m_canvas = new Canvas(&m_top);
    // The offset makes window and canvas coordinates differ: canvas point 10,20 is 40,60 in the
    // window. A filter that passed window points on unchanged would fail.
    m_canvas->setGeometry(30, 40, 200, 120);
    m_top.show();
    ASSERT_NE(m_top.windowHandle(), nullptr);
    ASSERT_TRUE(m_reader.Initialize(nullptr, 0));
    // The sink stands for the active document's hub: it reads the message
    // into the reader and keeps what it saw.
    m_filter.setSink(m_canvas, [this](const TabletMessage& message, QPointF client) {
      // The reader is updated first, so its state already matches the newest entry of m_received.
      m_reader.OnMessage(message);
      m_received.push_back({message, client});
    });
  }

  // Sends a pen event as the window system delivers it: to the top-level
  // window, unaccepted. Returns whether anything accepted it.
  bool SendPen(const QPointingDevice& pen, QEvent::Type type, QPointF canvasPoint, double pressure,
               double rotation = 0.0) {
    const QPointF global = m_canvas->mapToGlobal(canvasPoint);
    const QPointF local = m_top.mapFromGlobal(global);
    // button is the one that changed and buttons the ones still down: a move changes none but
    // keeps the tip down, and a release leaves none down.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QTabletEvent event(type, &pen, local, global, pressure, 0.0f, 0.0f, 0.0f, rotation, 0.0f, Qt::NoModifier,
                       button, buttons);
    // A new QEvent starts out accepted, so without this line the return value would be true even
    // if nothing touched the event.
    event.setAccepted(false);
    QApplication::sendEvent(m_top.windowHandle(), &event);
    return event.isAccepted();
  }

  // Proximity events go to the application object, not to a window, and carry no position here;
  // the filter has to supply the point itself.
  void SendProximity(const QPointingDevice& pen, QEvent::Type type) {
    QTabletEvent event(type, &pen, QPointF(), QPointF(), 0.0, 0.0f, 0.0f, 0.0f, 0.0, 0.0f, Qt::NoModifier,
                       Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(qApp, &event);
  }

  // Sends a click, press and release. The device is what separates a mouse event synthesized from
  // the pen from one made by a real mouse.
  void SendMouse(const QPointingDevice* device, QPointF canvasPoint) {
    const QPointF global = m_canvas->mapToGlobal(canvasPoint);
    QMouseEvent event(QEvent::MouseButtonPress, m_top.mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, device);
    QApplication::sendEvent(m_top.windowHandle(), &event);
    QMouseEvent release(QEvent::MouseButtonRelease, m_top.mapFromGlobal(global), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, device);
    QApplication::sendEvent(m_top.windowHandle(), &release);
  }

  // The id differs with the pointer type and the pressure capability, so the test pens do not
  // share one. The device belongs to qApp and outlives the test.
  static QPointingDevice* MakePen(QPointingDevice::PointerType type, bool pressure = true) {
    using Cap = QInputDevice::Capability;
    QInputDevice::Capabilities caps = Cap::Position | Cap::XTilt | Cap::YTilt | Cap::Rotation;
    if (pressure) caps |= Cap::Pressure;
    return new QPointingDevice("test pen", 4711 + int(type) + (pressure ? 0 : 100), QInputDevice::DeviceType::Stylus,
                               type, caps, 1, 2, QString(), QPointingDeviceUniqueId(), qApp);
  }

  FakeWindowServices m_services;  // a pen attached
  QWidget m_top;
  Canvas* m_canvas = nullptr;
  CTablet m_reader;
  TabletFilter m_filter;
  // Declared after m_filter, so it is destroyed first and its hook is gone before the filter it
  // refers to.
  HookCaller m_hook{m_filter};
  std::vector<Received> m_received;
  QPointingDevice* m_pen = MakePen(QPointingDevice::PointerType::Pen);
  QPointingDevice* m_eraser = MakePen(QPointingDevice::PointerType::Eraser);
};

TEST_F(TabletFilterTest, PenSampleReachesTheSinkOnceUnacceptedAndTheSynthesizedMouseFollows) {
  SendProximity(*m_pen, QEvent::TabletEnterProximity);
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_EQ(m_received[0].message.kind, Kind::EnterProximity);
  EXPECT_TRUE(m_reader.InProximity());

  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletPress, QPointF(10.25, 20.5), 0.5, -90.0));
  ASSERT_EQ(m_received.size(), 2u);
  EXPECT_EQ(m_received[1].message.kind, Kind::Packet);
  EXPECT_DOUBLE_EQ(m_received[1].client.x(), 10.25);
  EXPECT_DOUBLE_EQ(m_received[1].client.y(), 20.5);
  EXPECT_DOUBLE_EQ(m_reader.Pressure(), 0.5);
  // The rotation of -90 degrees is a quarter turn back: -90 / 360 = -0.25, which wraps round to
  // 0.75 of a turn.
  EXPECT_DOUBLE_EQ(m_reader.Twist(), 0.75);
  EXPECT_EQ(m_reader.Altitude(), 1.0);

  // Left unaccepted, the press becomes a mouse press that Qt synthesizes on
  // the pen's device; it reaches the canvas and keeps the pen near.
  SendMouse(m_pen, QPointF(10.25, 20.5));
  EXPECT_EQ(m_canvas->presses, 1);
  EXPECT_NEAR(m_canvas->lastPress.x(), 10.25, 0.5);  // the mouse path keeps whole pixels only
  EXPECT_TRUE(m_reader.InProximity());
  // The synthesized click adds no message: the count is still the proximity entry and the press.
  EXPECT_EQ(m_received.size(), 2u);
}

TEST_F(TabletFilterTest, EachMoveCarriesItsOwnPositionAndPressureAndTheReleaseReadsZero) {
  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletPress, QPointF(5, 5), 0.2));
  const struct {
    QPointF point;
    double pressure;
  } moves[] = {{{6.5, 7.25}, 0.3}, {{8.75, 9.5}, 0.6}, {{11.0, 12.125}, 0.9}};
  for (const auto& move : moves) EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletMove, move.point, move.pressure));
  ASSERT_EQ(m_received.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Entry 0 is the press, so move i is entry i + 1. The fractions have to survive exactly,
    // unlike on the mouse path.
    EXPECT_DOUBLE_EQ(m_received[i + 1].client.x(), moves[i].point.x());
    EXPECT_DOUBLE_EQ(m_received[i + 1].client.y(), moves[i].point.y());
    EXPECT_DOUBLE_EQ(m_received[i + 1].message.pressure, moves[i].pressure);
  }
  EXPECT_DOUBLE_EQ(m_reader.Pressure(), 0.9);

  // The event still claims a pressure of 0.4, but the message and the reader must both show 0.
  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletRelease, QPointF(12, 13), 0.4));
  ASSERT_EQ(m_received.size(), 5u);
  EXPECT_EQ(m_received[4].message.kind, Kind::Release);
  EXPECT_EQ(m_received[4].message.pressure, 0.0);
  EXPECT_EQ(m_reader.Pressure(), 0.0);
  EXPECT_DOUBLE_EQ(m_received[4].client.x(), 12.0);
}

// A side button pressed and let go while the tip stays down: the stroke
// goes on at the pen's pressure; only the tip's release lifts the pen.
TEST_F(TabletFilterTest, ASideButtonLetGoUnderTheTipDoesNotLiftThePen) {
  const auto send = [this](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, double pressure) {
    const QPointF global = m_canvas->mapToGlobal(QPointF(20, 30));
    QTabletEvent event(type, m_pen, m_top.mapFromGlobal(global), global, pressure, 0.0f, 0.0f, 0.0f, 0.0, 0.0f,
                       Qt::NoModifier, button, buttons);
    QApplication::sendEvent(m_top.windowHandle(), &event);
  };
  send(QEvent::TabletPress, Qt::LeftButton, Qt::LeftButton, 0.6);
  for (const Qt::MouseButton side : {Qt::RightButton, Qt::MiddleButton}) {
    send(QEvent::TabletPress, side, Qt::LeftButton | side, 0.6);
    // The left button is still in buttons, which marks this release as the side button's. The
    // pressure goes from 0.6 to 0.7 to show that the event is read as an ordinary sample and not
    // merely ignored.
    send(QEvent::TabletRelease, side, Qt::LeftButton, 0.7);
    EXPECT_EQ(m_received.back().message.kind, Kind::Packet);
    EXPECT_DOUBLE_EQ(m_reader.Pressure(), 0.7);
  }
  // Now no button is left down, so the same pressure of 0.7 ends in a Release with 0.
  send(QEvent::TabletRelease, Qt::LeftButton, Qt::NoButton, 0.7);
  EXPECT_EQ(m_received.back().message.kind, Kind::Release);
  EXPECT_EQ(m_reader.Pressure(), 0.0);
}

// The device lacks the pressure capability, so the 0.0 in its events says nothing about the tip.
// The held button decides instead: 1.0 from the press through the move, and 0.0 after the release.
TEST_F(TabletFilterTest, APenWithoutPressurePressesFullyWhileItsTipIsDown) {
  QPointingDevice* pen = MakePen(QPointingDevice::PointerType::Pen, false);
  EXPECT_FALSE(SendPen(*pen, QEvent::TabletPress, QPointF(5, 5), 0.0));
  EXPECT_EQ(m_reader.Pressure(), 1.0);
  EXPECT_FALSE(SendPen(*pen, QEvent::TabletMove, QPointF(9, 5), 0.0));
  EXPECT_EQ(m_reader.Pressure(), 1.0);
  EXPECT_FALSE(SendPen(*pen, QEvent::TabletRelease, QPointF(9, 5), 0.0));
  EXPECT_EQ(m_reader.Pressure(), 0.0);
  // Hovering (no button) stays at 0.
  QTabletEvent hover(QEvent::TabletMove, pen, QPointF(1, 1), m_canvas->mapToGlobal(QPointF(1, 1)), 0.0, 0.0f, 0.0f,
                     0.0f, 0.0, 0.0f, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
  QApplication::sendEvent(m_top.windowHandle(), &hover);
  EXPECT_EQ(m_reader.Pressure(), 0.0);
}

TEST_F(TabletFilterTest, EraserEndReadsNegativeAltitude) {
  EXPECT_FALSE(SendPen(*m_eraser, QEvent::TabletPress, QPointF(40, 50), 0.7));
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_TRUE(m_received[0].message.eraser);
  // The sign of the altitude tells the two ends of the pen apart: the tip reads 1.0 in the first
  // test, the eraser less than 0.
  EXPECT_LT(m_reader.Altitude(), 0.0);
}

TEST_F(TabletFilterTest, LeavingAndARealMouseEndTheProximity) {
  // Leaving with the pen down closes at the last position with pressure 0.
  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletPress, QPointF(15, 16), 0.8));
  SendProximity(*m_pen, QEvent::TabletLeaveProximity);
  ASSERT_EQ(m_received.size(), 2u);
  EXPECT_EQ(m_received[1].message.kind, Kind::LeaveProximity);
  EXPECT_EQ(m_received[1].message.pressure, 0.0);
  // The leave event has no position of its own, so 15 can only come from the press before it.
  EXPECT_DOUBLE_EQ(m_received[1].client.x(), 15.0);
  EXPECT_FALSE(m_reader.InProximity());
  EXPECT_EQ(m_reader.Pressure(), 0.0);

  // A driver that reports no proximity: the pen counts as near until a real
  // mouse moves; then once, not at every mouse event.
  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletPress, QPointF(15, 16), 0.8));
  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletRelease, QPointF(15, 16), 0.0));
  EXPECT_TRUE(m_reader.InProximity());
  m_received.clear();
  SendMouse(QPointingDevice::primaryPointingDevice(), QPointF(60, 70));
  SendMouse(QPointingDevice::primaryPointingDevice(), QPointF(61, 70));
  // The two clicks are four mouse events, yet only the first of them ends the proximity.
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_EQ(m_received[0].message.kind, Kind::LeaveProximity);
  EXPECT_FALSE(m_reader.InProximity());
  EXPECT_EQ(m_canvas->presses, 2);
}

TEST_F(TabletFilterTest, WithoutACanvasTheClientPointIsGlobal) {
  // This replaces the fixture's sink. It does not feed the reader, so only the stored messages can
  // be checked here.
  m_filter.setSink(nullptr, [this](const TabletMessage& message, QPointF client) {
    m_received.push_back({message, client});
  });
  EXPECT_FALSE(SendPen(*m_pen, QEvent::TabletPress, QPointF(1, 2), 0.5));
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_EQ(m_received[0].client, m_canvas->mapToGlobal(QPointF(1, 2)));
}

}  // namespace
}  // namespace platform
