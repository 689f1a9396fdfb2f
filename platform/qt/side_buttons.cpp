#include "platform/qt/side_buttons.h"

#include <QMouseEvent>

namespace platform {
namespace {

constexpr Qt::MouseButtons kToolButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;

}  // namespace

bool IsToolButton(Qt::MouseButton button) { return kToolButtons.testFlag(button); }

bool SideButtonFilter::eventFilter(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::NoButton && !IsToolButton(mouse->button()) && (mouse->buttons() & kToolButtons))
        return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(target, event);
}

}  // namespace platform
