#include "app/windows/default_place.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

TMainWindowFrame MainWindowFrame(const QWidget* mainWindow) {
  TMainWindowFrame f;
  if (const auto* main = qobject_cast<const QMainWindow*>(mainWindow); main && main->isVisible()) {
    f.frame = main->frameGeometry();
    if (const QStatusBar* bar = main->findChild<QStatusBar*>()) f.statusHeight = bar->height();
    f.minTop = main->geometry().top() + (main->menuWidget() ? main->menuWidget()->height() : 0) + 8;
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    f.frame = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    f.minTop = f.frame.top() + 8;
  }
  return f;
}
