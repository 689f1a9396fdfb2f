#pragma once
// The order in which every panel and the canvas see the mouse, the same as
// on the desktop these windows were designed for:
// - a double click arrives as press, release, double click, press, release
//   (Qt sends press, release, double click, release: the double click is
//   followed by a press); only the left button double-clicks, a quick
//   second click of another button is a plain press;
// - a press at a point other than the last move comes after a move to that
//   point (lists hit-test a press at the last move's position);
// - leaving the widget with no button held is a move to (−1, −1);
// - Shift, Ctrl and Alt of every mouse and wheel event are written into the
//   key-state table before the handler runs (key events alone would miss
//   a modifier pressed while another window had the focus);
// - a handler that opens a modal dialog runs a nested event loop, which
//   takes the button's release: when the loop has run and the button is no
//   longer held, the release is sent once the handler returns, so no drag
//   stays armed, and a late release of that button from Qt is dropped;
// - with SetEndLostReleases, a button still held when the window is
//   deactivated (another program or window took the focus) is released
//   there, and a move that reports a held button up releases it first (a
//   release outside the window that never arrived); both at the last
//   position the drag saw. A late release from Qt is then dropped, so
//   every drag ends exactly once.
// Positions are the widget's logical pixels (the pixel the pointer is in,
// LogicalPixelOf), or with SetDevicePixelsOf the
// device pixels of the given widget (platform/qt/device_pixels.h); buttons are TButtonType (1 left,
// 2 right, 4 middle); other buttons are not handled.
#include <QPoint>
#include <functional>

#include "engine/3d/pointer_button.h"

class QEvent;
class QSinglePointEvent;
class QWidget;

namespace platform {

struct MouseHandlers {
  std::function<void(int x, int y, neet::TButtonType button)> down;
  std::function<void(int x, int y, neet::TButtonType button)> up;
  std::function<void(int x, int y)> move;
  std::function<void(int x, int y, neet::TButtonType button)> doubleClick;
  // delta: eighths of a degree, positive away from the user (120 a notch).
  std::function<void(int x, int y, int delta)> wheel;
};

// Shift, Ctrl and Alt as the modifiers say: a modifier that is up clears its
// left, right and generic codes; one that is down sets the generic code
// when neither side is recorded.
void WriteModifierKeys(int qtModifiers);

class MouseOrder {
 public:
  MouseOrder() = default;
  explicit MouseOrder(MouseHandlers handlers) : handlers_(std::move(handlers)) {}
  void SetHandlers(MouseHandlers handlers) { handlers_ = std::move(handlers); }
  // Deactivation, and moves that report a held button up, end the drag.
  // For widgets whose drags change documents; off by default.
  void SetEndLostReleases(bool on) { endLostReleases_ = on; }
  // Positions in this widget's device pixels from now on (null: logical).
  // The widget must outlive the order.
  void SetDevicePixelsOf(const QWidget* widget) { deviceOf_ = widget; }
  // True while the up handler runs for a release that never came: not a
  // click the user finished, so nothing should open from it.
  bool EndingLostRelease() const { return endingLost_; }
  // The pointer's position now in the pixels the handlers take, for what
  // asks outside an event (the pointer-inside check, a press ended without
  // its release). QCursor::pos() and the window's place are both rounded to
  // whole logical pixels, up to a logical pixel off together at 150 %; while
  // the pointer and the window have stayed where the last event here saw
  // them, that event's exact place is taken. It needs SetDevicePixelsOf:
  // an order in logical pixels knows no widget to map the pointer into, and
  // gives the pointer's global logical position.
  QPoint PointerNow() const;

  // Turns one event of the widget into handler calls; true when it was a
  // press, release, double click, move, wheel or leave handled here.
  bool Handle(QEvent* event);

 private:
  void Press(QPoint p, neet::TButtonType button, bool doubleClick);
  void Move(QPoint p);
  // Sends the release of each held button of the mask at the last move.
  void ReleaseHeld(int buttons);
  // An event's position in the pixels the handlers take.
  // Records the exact place for PointerNow.
  QPoint PointOf(const QSinglePointEvent& event);

  MouseHandlers handlers_;
  const QWidget* deviceOf_ = nullptr;
  QPoint lastMove_{-1, -1};
  int held_ = 0;            // buttons pressed here whose release has not come
  int releaseSent_ = 0;     // buttons whose release was sent after a modal loop
  bool inHandler_ = false;  // a press handler is running
  bool blocked_ = false;    // a modal loop ran during it
  bool endLostReleases_ = false;
  bool endingLost_ = false;  // ReleaseHeld is calling the up handler
  bool seen_ = false;        // the three below hold the last event's
  QPointF lastInWindow_;     // exact place in the window
  QPointF lastGlobal_;
  QPoint lastWindowAt_;      // the window's place then
};

}  // namespace platform
