/*
 * Builds the peek box and translates its mouse events: PeekBoxMouse updates the pan and returns
 * the redraw that the caller has to carry out.
 */
#include "app/windows/filters/peek_box.h"

#include <QMouseEvent>

#include "platform/qt/image_display_widget.h"

platform::ImageDisplayWidget* AddPeekBox(QWidget* parent, int x, int y, QObject* filter) {
  auto* box = new platform::ImageDisplayWidget(parent);
  box->setObjectName(QStringLiteral("PaintBox"));
  box->setGeometry(x, y, neet::kPeekSide, neet::kPeekSide);
  box->setCursor(Qt::PointingHandCursor);
  // Moves without a button must arrive too, as they keep the pan's last position current.
  box->setMouseTracking(true);
  box->installEventFilter(filter);
  return box;
}

PeekRedraw PeekBoxMouse(QEvent* event, neet::PeekPan& pan) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return PeekRedraw::kNone;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint p = mouse->position().toPoint();
  // button() names the button that changed and suits press and release; a move changes none, so
  // that branch asks buttons() instead.
  const bool left = mouse->button() == Qt::LeftButton;
  if (type == QEvent::MouseButtonPress) {
    // Without a move before the press, the drag would jump from the last
    // position seen.
    if (left) pan.Move(false, p.x(), p.y());
    return PeekRedraw::kNone;
  }
  if (type == QEvent::MouseMove) {
    const bool held = mouse->buttons() & Qt::LeftButton;
    pan.Move(held, p.x(), p.y());
    return held ? PeekRedraw::kPlain : PeekRedraw::kNone;
  }
  return left ? PeekRedraw::kFull : PeekRedraw::kNone;
}
