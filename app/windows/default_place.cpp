#include "app/windows/default_place.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

namespace {

// A bar's height; before its window first shows, the height it will take.
int BarHeight(const QWidget* bar) { return bar->isVisible() ? bar->height() : bar->sizeHint().height(); }

}  // namespace

TMainWindowFrame MainWindowFrame(const QWidget* mainWindow) {
  TMainWindowFrame f;
  const auto* main = qobject_cast<const QMainWindow*>(mainWindow);
  // At start the tool windows take their places before the main window
  // shows, but after it was given its own: measuring from that place keeps
  // them below its menu, where they lie once it shows.
  if (main && (main->isVisible() || main->testAttribute(Qt::WA_Resized))) {
    f.frame = main->frameGeometry();
    if (const QStatusBar* bar = main->findChild<QStatusBar*>(); bar && !bar->isHidden()) f.statusHeight = BarHeight(bar);
    f.minTop = main->geometry().top() + (main->menuWidget() ? BarHeight(main->menuWidget()) : 0) + 8;
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    f.frame = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    f.minTop = f.frame.top() + 8;
  }
  return f;
}

QRect ClearBelow(const QRect& frame, int minHeight, std::initializer_list<const QWidget*> above) {
  int top = frame.top();
  for (const QWidget* w : above) {
    if (!w || !w->isVisible()) continue;
    const QRect a = w->frameGeometry();
    if (a.right() >= frame.left() && a.left() <= frame.right() && a.top() < frame.bottom())
      top = std::max(top, a.bottom() + 1);
  }
  top = std::min(top, frame.bottom() + 1 - std::min(minHeight, frame.height()));
  return QRect(QPoint(frame.left(), top), frame.bottomRight());
}
