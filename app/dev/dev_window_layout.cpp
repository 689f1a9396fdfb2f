/*
 * Builds fixed-height buttons that widen to fit their captions, and centres a window on its
 * screen.
 */
#include "app/dev/dev_window_layout.h"

#include <QScreen>
#include <algorithm>

namespace {
constexpr int kButtonHeight = 25;
// Room a button's frame needs beside its caption.
constexpr int kCaptionMargin = 10;
}  // namespace

QPushButton* MakeDevButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  const int fit = button->fontMetrics().horizontalAdvance(button->text()) + kCaptionMargin;
  button->setGeometry(left, top, std::max(width, fit), kButtonHeight);
  // Otherwise Enter in a dialog could press this button.
  button->setAutoDefault(false);
  return button;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The outer frame counts, title bar included, and the window shifts by the distance between the
  // two centres.
  const QRect outer = window->frameGeometry();
  window->move(window->pos() + area.center() - outer.center());
}
