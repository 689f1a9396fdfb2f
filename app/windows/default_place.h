#pragma once
// What the tool windows' default places are measured against: the main
// window's outer frame, the height of its status bar and the highest top a
// tool window may take (8 pixels below the main window's menu). A main
// window not shown yet counts once it has been given its size (at start it
// is placed before the tool windows); before that, the primary screen's
// available area stands in for the frame, with no status bar.
#include <QRect>
#include <initializer_list>

class QWidget;

struct TMainWindowFrame {
  QRect frame;
  int statusHeight = 0;
  int minTop = 0;
};

// mainWindow is the tool window's parent (may be null or not a main window).
TMainWindowFrame MainWindowFrame(const QWidget* mainWindow);

// The top edge a tool window placed at frame (its default, bottom edge kept)
// takes so that it lies below every window of above that is shown and shares
// its columns: stay-on-top tool windows cover one another's controls, and the
// one placed later would hide those of the one above it. The frame shortens
// for it, down to minHeight and no further.
QRect ClearBelow(const QRect& frame, int minHeight, std::initializer_list<const QWidget*> above);
