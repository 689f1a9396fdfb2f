#include "platform/qt/window_drag.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Follows the cursor until every button is up, then removes itself.
class ManualDrag : public QObject {
 public:
  explicit ManualDrag(QWidget* window)
      : window_(window), offset_(QCursor::pos() - window->frameGeometry().topLeft()) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!window_) {
      deleteLater();
      return false;
    }
    switch (event->type()) {
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        window_->move(mouse->globalPosition().toPoint() - offset_);
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
          qApp->removeEventFilter(this);
          deleteLater();
        }
        return true;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> window_;
  QPoint offset_;
};

}  // namespace

void StartWindowDrag(QWidget* window) {
  if (!window) return;
  if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) return;
  // Without a window manager (or one that refuses): the window follows the
  // cursor; the press's grab keeps the moves coming to this application.
  window->grabMouse();
  auto* drag = new ManualDrag(window);
  QObject::connect(drag, &QObject::destroyed, window, [window] { window->releaseMouse(); });
}

}  // namespace platform
