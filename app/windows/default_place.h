#pragma once
// What the tool windows' default places are measured against: the main
// window's outer frame, the height of its status bar and the highest top a
// tool window may take (8 pixels below the main window's menu). A main
// window not shown yet counts once it has been given its size (at start it
// is placed before the tool windows); before that, the primary screen's
// available area stands in for the frame, with no status bar.
#include <QRect>

class QWidget;

struct TMainWindowFrame {
  QRect frame;
  int statusHeight = 0;
  int minTop = 0;
};

// mainWindow is the tool window's parent (may be null or not a main window).
TMainWindowFrame MainWindowFrame(const QWidget* mainWindow);
