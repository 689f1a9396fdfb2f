/*
 * An event filter notes each mouse release and posts the handler call to the event loop.
 */
#include "platform/qt/mouse_up_after.h"

#include <QMouseEvent>

namespace platform {
namespace {

class MouseUpWatcher : public QObject {
 public:
  MouseUpWatcher(QWidget* control, MouseUpHandler handler) : QObject(control), handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::MouseButton button = mouse->button();
      const Qt::KeyboardModifiers modifiers = mouse->modifiers();
      const QPoint at = mouse->position().toPoint();
      // The event is gone by the time the queued call runs, so the lambda carries copies of its
      // values.
      QMetaObject::invokeMethod(
          watched, [this, button, modifiers, at] { handler_(button, modifiers, at); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  MouseUpHandler handler_;
};

}  // namespace

void OnMouseUpAfter(QWidget* control, MouseUpHandler handler) {
  if (!control || !handler) return;
  // Each call adds another watcher, so a second handler joins the first instead of replacing it.
  control->installEventFilter(new MouseUpWatcher(control, std::move(handler)));
}

}  // namespace platform
