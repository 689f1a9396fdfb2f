#pragma once
// HoverPopup: a small window that shows over everything while another
// window keeps the mouse. A Qt::Popup would grab the pointer and steal the
// held button, so the owner would never see its release; this window is a
// frameless, stay-on-top tool window that takes neither the focus nor the
// activation, and follows the pointer by polling instead of by events.
#include <QWidget>

namespace platform {

class HoverPopup : public QWidget {
  Q_OBJECT
 public:
  explicit HoverPopup(QWidget* parent = nullptr);
};

}  // namespace platform
