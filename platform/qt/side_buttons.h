#pragma once
// Side buttons (back, forward and the further buttons of a mouse) are no
// buttons of this program: the tools, panels, sliders and buttons know left,
// right and middle. Windows that read a press or a release of any button
// took a side button for one of those: a back press on the undo window's
// button stepped the history, one on a colour swatch opened the colour
// chooser, its release ended a slider's drag under the held left button.
// SideButtonFilter, installed on the application, drops their presses,
// releases and double clicks before any window sees them; moves still come.
// The toolkit's file dialog keeps them: there they go back and forward
// through the folders visited.
#include <QObject>

namespace platform {

class SideButtonFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;
};

}  // namespace platform
