#include "platform/qt/mouse_order.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/form_input.h"

namespace platform {
namespace {

int ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return neet::btnLeft;
    case Qt::RightButton: return neet::btnRight;
    case Qt::MiddleButton: return neet::btnMiddle;
    default: return 0;
  }
}

int ButtonsOf(Qt::MouseButtons buttons) {
  int mask = 0;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (buttons & b) mask |= ButtonOf(b);
  return mask;
}

Qt::MouseButton QtButtonOf(neet::TButtonType button) {
  switch (button) {
    case neet::btnLeft: return Qt::LeftButton;
    case neet::btnRight: return Qt::RightButton;
    default: return Qt::MiddleButton;
  }
}

void WriteModifier(bool down, uint16_t generic, uint16_t left, uint16_t right) {
  if (down) {
    if (!IsKeyDown(left) && !IsKeyDown(right)) SetKeyDown(generic, true);
  } else {
    SetKeyDown(left, false);
    SetKeyDown(right, false);
    SetKeyDown(generic, false);
  }
}

}  // namespace

void WriteModifierKeys(int qtModifiers) {
  WriteModifier(qtModifiers & Qt::ShiftModifier, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  WriteModifier(qtModifiers & Qt::ControlModifier, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  WriteModifier(qtModifiers & Qt::AltModifier, VK_MENU, VK_LMENU, VK_RMENU);
}

QPoint MouseOrder::PointOf(const QSinglePointEvent& event) {
  if (!deviceOf_) return LogicalPixelOf(event);
  const QWidget* window = deviceOf_->window();
  const QPoint offset = deviceOf_->mapTo(window, QPoint(0, 0));
  QPointF inWindow = event.position() + QPointF(offset);
  // Qt on X11 hands a widget its event position rounded to whole logical
  // pixels, which on a 150 % screen lie up to a screen pixel away from the
  // pointer; the position in the window keeps the screen pixel. It is taken
  // when it agrees with the widget's position within that rounding (an event
  // made in code may carry none: a wheel event carries the widget's).
  const QPointF scene = event.scenePosition();
  if (std::abs(scene.x() - inWindow.x()) < 1 && std::abs(scene.y() - inWindow.y()) < 1) inWindow = scene;
  seen_ = true;
  lastInWindow_ = inWindow;
  lastGlobal_ = event.globalPosition();
  lastWindowAt_ = window->pos();
  return DeviceInWidget(inWindow, offset, PixelRatio(deviceOf_));
}

QPoint MouseOrder::PointerNow() const {
  const QPoint cursor = QCursor::pos();
  if (!deviceOf_) return cursor;
  const QWidget* window = deviceOf_->window();
  const QPointF moved = QPointF(cursor) - lastGlobal_;
  if (seen_ && std::abs(moved.x()) < 1 && std::abs(moved.y()) < 1 && window->pos() == lastWindowAt_)
    return DeviceInWidget(lastInWindow_, deviceOf_->mapTo(window, QPoint(0, 0)), PixelRatio(deviceOf_));
  return DevicePointAt(deviceOf_, cursor);
}

bool MouseOrder::Handle(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int button = ButtonOf(mouse->button());
      if (!button) return false;
      WriteModifierKeys(int(mouse->modifiers()));
      const QPoint p = PointOf(*mouse);
      const auto b = neet::TButtonType(button);
      if (event->type() != QEvent::MouseButtonRelease) {
        Press(p, b, event->type() == QEvent::MouseButtonDblClick);
      } else if (releaseSent_ & button) {
        releaseSent_ &= ~button;
      } else {
        held_ &= ~button;
        if (handlers_.up) handlers_.up(p.x(), p.y(), b);
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      WriteModifierKeys(int(mouse->modifiers()));
      if (endLostReleases_ && !inHandler_) ReleaseHeld(held_ & ~ButtonsOf(mouse->buttons()));
      Move(PointOf(*mouse));
      return true;
    }
    case QEvent::Leave:
      if (held_ == 0) Move(QPoint(-1, -1));
      return true;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      WriteModifierKeys(int(wheel->modifiers()));
      const QPoint p = PointOf(*wheel);
      if (handlers_.wheel) handlers_.wheel(p.x(), p.y(), WheelTurn(*wheel));
      return true;
    }
    case QEvent::WindowBlocked:
      if (inHandler_) blocked_ = true;
      return false;
    case QEvent::WindowDeactivate:
      // A press handler's own modal loop is the case above.
      if (endLostReleases_ && !inHandler_) ReleaseHeld(held_);
      return false;
    default:
      return false;
  }
}

void MouseOrder::Move(QPoint p) {
  lastMove_ = p;
  if (handlers_.move) handlers_.move(p.x(), p.y());
}

void MouseOrder::ReleaseHeld(int buttons) {
  for (const neet::TButtonType b : {neet::btnLeft, neet::btnRight, neet::btnMiddle}) {
    if (!(buttons & held_ & b)) continue;
    held_ &= ~int(b);
    releaseSent_ |= b;
    endingLost_ = true;
    if (handlers_.up) handlers_.up(lastMove_.x(), lastMove_.y(), b);
    endingLost_ = false;
  }
}

void MouseOrder::Press(QPoint p, neet::TButtonType button, bool doubleClick) {
  releaseSent_ &= ~int(button);
  held_ |= button;
  const bool outer = !inHandler_;
  inHandler_ = true;
  if (outer) blocked_ = false;
  // Only the left button double-clicks: a quick second right or middle
  // click is a press like the first (two right clicks that take back two
  // polygon points, or set the background colour twice, open nothing).
  if (doubleClick && button == neet::btnLeft && handlers_.doubleClick) handlers_.doubleClick(p.x(), p.y(), button);
  if (p != lastMove_) Move(p);
  if (handlers_.down) handlers_.down(p.x(), p.y(), button);
  if (!outer) return;
  inHandler_ = false;
  // A modal loop took the release of a button that is no longer held.
  if (blocked_ && (held_ & button) && !(QGuiApplication::mouseButtons() & QtButtonOf(button))) {
    held_ &= ~int(button);
    releaseSent_ |= button;
    if (handlers_.up) handlers_.up(p.x(), p.y(), button);
  }
  blocked_ = false;
}

}  // namespace platform
