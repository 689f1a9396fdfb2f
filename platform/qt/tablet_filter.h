#pragma once
// TabletFilter: turns Qt's tablet events into platform::TabletMessage and
// hands each to a sink with the pen's position on a canvas widget. The main
// window's application hook (KeyStateFilter::setHook) calls it for every
// event; it never consumes one and never accepts a tablet event, so Qt goes
// on to synthesize the mouse press, move and release from the pen.
//
// The sink is the one way into the tablet reader: its owner passes every
// message on to the reader (the active document's input hub reads it there;
// without a document the main window's sink reads it directly).
//
// - Press, move and release are taken once, at the top-level window that Qt
//   delivers them to; an application-wide filter sees a propagated event again
//   at every widget on the way. Proximity events are taken at the
//   application object.
// - A release of the tip always reports pressure 0; a side button let go
//   while the tip stays down reports a sample, as a move does.
// - Proximity messages carry the pen's last position.
// - A mouse event from a real mouse (not synthesized from a pen) while the
//   pen counts as near sends a LeaveProximity first: some X11 tablet drivers
//   report no proximity, and a stale one would make the hub drop every mouse
//   stroke.
// - The client point is the pen's place in the canvas's device pixels,
//   sub-pixel kept: from the event's place in the canvas's window when the
//   event came to that window (the window's global place is rounded to whole
//   logical pixels, up to 0.75 of a screen pixel off at 150 %), else from its
//   global position; without a canvas it is the global position.
#include <QPointer>
#include <QPointF>
#include <QWidget>
#include <functional>

#include "platform/os/tablet_message.h"

class QEvent;
class QObject;
class QTabletEvent;

namespace platform {

class TabletFilter {
 public:
  using Sink = std::function<void(const TabletMessage& message, QPointF client)>;

  // Replaces the sink and the canvas whose client points it receives; either
  // may be null.
  void setSink(QWidget* canvas, Sink sink);

  // Always false: the event goes on.
  bool operator()(QObject* target, QEvent* event);

 private:
  // inWindow: the pen's exact place in the canvas's window, when known.
  void Deliver(const TabletMessage& message, const QPointF* inWindow = nullptr);
  void DeliverProximity(TabletMessage::Kind kind, const QTabletEvent* event);

  QPointer<QWidget> m_canvas;
  Sink m_sink;
  bool m_inProximity = false;
  TabletMessage m_last;  // the last pen sample delivered
};

}  // namespace platform
