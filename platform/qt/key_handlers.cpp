/*
 * Reports a control's key events to handlers through event filters parented to that control, so Qt
 * deletes them with it. Each registration adds a filter; Qt runs the newest first.
 */
#include "platform/qt/key_handlers.h"

#include <QKeyEvent>

#include "platform/qt/form_input.h"
#include "platform/qt/key_map.h"

namespace platform {
namespace {

class KeyWatcher : public QObject {
 public:
  KeyWatcher(QWidget* control, QEvent::Type type, KeyHandler handler)
      : QObject(control), type_(type), handler_(std::move(handler)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // Also guards the cast below: Watch is only given the two key event types.
    if (event->type() != type_) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (IsRepeatRelease(*key)) return false;
    handler_(VirtualKeyFromEvent(*key), key->modifiers());
    // False lets the event go on to the control.
    return false;
  }

 private:
  QEvent::Type type_;
  KeyHandler handler_;
};

void Watch(QWidget* control, QEvent::Type type, KeyHandler handler) {
  if (!control || !handler) return;
  control->installEventFilter(new KeyWatcher(control, type, std::move(handler)));
}

}  // namespace

void OnKeyDown(QWidget* control, KeyHandler handler) { Watch(control, QEvent::KeyPress, std::move(handler)); }
void OnKeyUp(QWidget* control, KeyHandler handler) { Watch(control, QEvent::KeyRelease, std::move(handler)); }

}  // namespace platform
