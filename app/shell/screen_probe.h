#pragma once
// ScreenProbe: what the end-to-end checks, which drive the program only
// through the X screen, need to know of it. With the environment variable
// ZARNIP_SCREEN_PROBE naming a file, the program rewrites that file every
// half second with where its visible windows, their named controls and the
// items of its open menus are on the screen, and which captions are wider
// than their controls (or, in a shown window, than the room the widgets
// around them leave). The file's age doubles as the answer to a ping: a
// program whose event loop hangs stops rewriting it. Without the variable
// nothing runs.
//
// One record a line, fields separated by tabs:
//   document WIDTH HEIGHT LAYERS ACTIVE TITLE  (each open document; ACTIVE 1 or 0)
//   window  NAME  X Y W H  TITLE
//   control WINDOW NAME CLASS  X Y W H  TEXT (a drop-down: INDEX|CHOICE|...)
//   item    MENU NAME  X Y W H  TEXT
//   clipped WINDOW NAME CLASS  WIDTH NEEDED  TEXT  (WIDTH: what is shown of it)
#include <QObject>
#include <QString>

class QTimer;

class ScreenProbe : public QObject {
 public:
  // Starts the timer when the variable is set.
  ScreenProbe();
  // The report as it would be written now.
  static QString Report();

 private:
  void Write();
  QString path_;
  QTimer* timer_ = nullptr;
};
