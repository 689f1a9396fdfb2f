#pragma once
// Side buttons (back, forward and the further buttons of a mouse) are no
// buttons of the tools, panels or sliders, which know left, right and
// middle. Pressed or let go while one of those is held, a side button would
// reach the owner-drawn sliders and graphs as a press or a release of their
// drag: its release ended the drag under the held left button, its press
// counted as a right click. SideButtonFilter, installed on the application,
// drops those events; a side button on its own still reaches the widgets
// that use it.
#include <QObject>
#include <Qt>

namespace platform {

// Left, right or middle.
bool IsToolButton(Qt::MouseButton button);

class SideButtonFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;
};

}  // namespace platform
