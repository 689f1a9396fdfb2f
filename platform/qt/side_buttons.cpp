#include "platform/qt/side_buttons.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QWidget>

namespace platform {
namespace {

// Left, right or middle.
bool IsToolButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

}  // namespace

bool SideButtonFilter::eventFilter(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The toolkit's own file dialog steps back and forward through the
      // folders with them, as file managers do.
      const auto* widget = qobject_cast<const QWidget*>(target);
      if (widget && qobject_cast<const QFileDialog*>(widget->window())) break;
      if (mouse->button() != Qt::NoButton && !IsToolButton(mouse->button())) return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(target, event);
}

}  // namespace platform
