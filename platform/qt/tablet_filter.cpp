/*
 * Converts pen events into TabletMessage samples and passes them to one sink. The call operator
 * picks the events to read, SampleOf or DeliverProximity builds the message, and Deliver updates
 * m_last and m_inProximity before it works out the client point and calls the sink. That state is
 * kept up even while no sink is set, so a sink installed later starts from the pen's true state.
 */
#include "platform/qt/tablet_filter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWindow>

#include "platform/qt/device_pixels.h"

namespace platform {
namespace {

bool HasCapability(const QPointingDevice* device, QInputDevice::Capability capability) {
  return device && device->capabilities().testFlag(capability);
}

TabletMessage SampleOf(const QTabletEvent& event, TabletMessage::Kind kind) {
  TabletMessage message;
  message.kind = kind;
  message.x = event.globalPosition().x();
  message.y = event.globalPosition().y();
  message.pressure = kind == TabletMessage::Kind::Release ? 0.0 : event.pressure();
  message.xTilt = event.xTilt();
  message.yTilt = event.yTilt();
  message.rotation = event.rotation();
  const QPointingDevice* device = event.pointingDevice();
  // A pen that senses no pressure reads 0 even with its tip down, and a
  // sample at 0 would lift it: its tip presses fully.
  if (kind == TabletMessage::Kind::Packet && device && !HasCapability(device, QInputDevice::Capability::Pressure) &&
      message.pressure <= 0.0 && event.buttons().testFlag(Qt::LeftButton))
    message.pressure = 1.0;
  // Tilt counts only when the device reports both axes, as one alone gives no direction to lean
  // in.
  message.hasTilt = HasCapability(device, QInputDevice::Capability::XTilt) &&
                    HasCapability(device, QInputDevice::Capability::YTilt);
  message.hasRotation = HasCapability(device, QInputDevice::Capability::Rotation);
  message.eraser = event.pointerType() == QPointingDevice::PointerType::Eraser;
  return message;
}

// Mouse events that Qt synthesizes from a pen carry the pen's device.
bool IsRealMouse(const QMouseEvent& event) {
  const QPointingDevice* device = event.pointingDevice();
  return device && device->type() == QInputDevice::DeviceType::Mouse;
}

}  // namespace

void TabletFilter::setSink(QWidget* canvas, Sink sink) {
  // The QPointer turns null when the canvas is destroyed, and Deliver then falls back to global
  // positions.
  m_canvas = canvas;
  m_sink = std::move(sink);
}

void TabletFilter::Deliver(const TabletMessage& message, const QPointF* inWindow) {
  if (message.kind == TabletMessage::Kind::Packet || message.kind == TabletMessage::Kind::Release) {
    m_last = message;
    // A packet also marks the pen as near, which covers drivers that send no enter event. A
    // release leaves the flag alone, since a lifted pen may still hover.
    if (message.kind == TabletMessage::Kind::Packet) m_inProximity = true;
  } else {
    // Proximity messages do not replace m_last, so their zero pressure never enters the stored
    // sample.
    m_inProximity = message.kind == TabletMessage::Kind::EnterProximity;
  }
  if (!m_sink) return;
  QPointF client(message.x, message.y);
  if (m_canvas && inWindow)
    client = DeviceInWidgetF(*inWindow, m_canvas->mapTo(m_canvas->window(), QPoint(0, 0)), PixelRatio(m_canvas));
  else if (m_canvas)
    client = DevicePointAtF(m_canvas, client);
  m_sink(message, client);
}

void TabletFilter::DeliverProximity(TabletMessage::Kind kind, const QTabletEvent* event) {
  // Starting from the last sample gives the message a position; before the first sample these are
  // the defaults of TabletMessage.
  TabletMessage message = m_last;
  message.kind = kind;
  message.pressure = 0.0;
  // Without a tablet event, as when a real mouse takes over, the eraser flag of the last sample
  // stays.
  if (event) message.eraser = event->pointerType() == QPointingDevice::PointerType::Eraser;
  Deliver(message);
}

bool TabletFilter::operator()(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      // Widgets are not window-type objects, so the same event passed on to them is skipped here.
      if (target->isWindowType()) {
        const auto& tablet = *static_cast<QTabletEvent*>(event);
        // Only the tip's release lifts the pen: a side button let go while
        // the tip stays down is one more sample of the stroke.
        const bool lifted = event->type() == QEvent::TabletRelease && !tablet.buttons().testFlag(Qt::LeftButton);
        const QWidget* canvasWindow = m_canvas ? m_canvas->window() : nullptr;
        // The event's position is relative to the window that received it, so it can stand for a
        // place in the canvas's window only when the two are the same; otherwise Deliver maps the
        // global position.
        const bool canvasWindowEvent = canvasWindow && canvasWindow->windowHandle() == target;
        const QPointF inWindow = tablet.position();
        Deliver(SampleOf(tablet, lifted ? TabletMessage::Kind::Release : TabletMessage::Kind::Packet),
                canvasWindowEvent ? &inWindow : nullptr);
      }
      break;
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
      if (target == QCoreApplication::instance()) {
        DeliverProximity(event->type() == QEvent::TabletEnterProximity ? TabletMessage::Kind::EnterProximity
                                                                       : TabletMessage::Kind::LeaveProximity,
                         static_cast<QTabletEvent*>(event));
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      if (m_inProximity && IsRealMouse(*static_cast<QMouseEvent*>(event))) {
        // Deliver clears m_inProximity here, so a run of mouse events sends one leave message,
        // until a pen packet or enter event sets the flag again.
        DeliverProximity(TabletMessage::Kind::LeaveProximity, nullptr);
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace platform
