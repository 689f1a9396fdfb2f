#include "platform/qt/panel_widget.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>

namespace platform {

PanelWidget::PanelWidget(QWidget* parent)
    : QWidget(parent), display_(new ImageDisplayWidget(this)), bar_(new QScrollBar(Qt::Vertical, this)), adapter_(bar_) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(display_, 1);
  layout->addWidget(bar_);
  display_->setMouseTracking(true);
  display_->installEventFilter(this);
  connect(&adapter_, &QtScrollBar::userMoved, this, [this](int position) {
    if (callbacks_.scrolled) callbacks_.scrolled(position);
  });
}

void PanelWidget::SetCallbacks(PanelCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
  order_.SetHandlers(callbacks_);
}

bool PanelWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != display_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::Resize) {
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    if (callbacks_.resize) callbacks_.resize(size.width(), size.height());
    return false;
  }
  // A window being hidden deactivates on the way, also from its owner's
  // destructor: its drags go with it, and the owner's handlers may be gone.
  if (event->type() == QEvent::WindowDeactivate && window()->isHidden()) return false;
  return order_.Handle(event) && event->type() != QEvent::Leave;
}

}  // namespace platform
