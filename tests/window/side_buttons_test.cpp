// Side mouse buttons reach no window as presses, releases or double clicks.
#include "platform/qt/side_buttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <string>
#include <vector>

namespace {

// Records the buttons of the presses, releases and moves it receives.
class ButtonLog : public QWidget {
 public:
  std::vector<std::string> seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override { seen.push_back("press " + std::to_string(int(e->button()))); }
  void mouseReleaseEvent(QMouseEvent* e) override { seen.push_back("release " + std::to_string(int(e->button()))); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { seen.push_back("double " + std::to_string(int(e->button()))); }
  void mouseMoveEvent(QMouseEvent*) override { seen.push_back("move"); }
};

TEST(SideButtonFilterTest, SideButtonsAreDroppedAloneAndUnderAHeldButton) {
  platform::SideButtonFilter filter;
  qApp->installEventFilter(&filter);
  ButtonLog widget;
  const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  };
  const std::string left = std::to_string(int(Qt::LeftButton));
  for (const Qt::MouseButton side : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton4}) {
    SCOPED_TRACE(int(side));
    widget.seen.clear();
    // On its own, clicked and double-clicked.
    send(QEvent::MouseButtonPress, side, side);
    send(QEvent::MouseButtonRelease, side, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, side, side);
    send(QEvent::MouseButtonRelease, side, Qt::NoButton);
    // Under a left drag, and holding on past the left button's release.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonPress, side, Qt::LeftButton | side);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | side);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, side);
    send(QEvent::MouseButtonRelease, side, Qt::NoButton);
    EXPECT_EQ(widget.seen, (std::vector<std::string>{"press " + left, "move", "release " + left}));
  }
  // Left, right and middle pass.
  widget.seen.clear();
  for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    send(QEvent::MouseButtonPress, b, b);
    send(QEvent::MouseButtonRelease, b, Qt::NoButton);
  }
  EXPECT_EQ(widget.seen.size(), 6u);

  // Inside the toolkit's file dialog they go back and forward through folders.
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* inDialog = new ButtonLog;
  inDialog->setParent(&dialog);
  QMouseEvent back(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::BackButton, Qt::BackButton,
                   Qt::NoModifier);
  QApplication::sendEvent(inDialog, &back);
  EXPECT_EQ(inDialog->seen, (std::vector<std::string>{"press " + std::to_string(int(Qt::BackButton))}));
  qApp->removeEventFilter(&filter);
}

}  // namespace
