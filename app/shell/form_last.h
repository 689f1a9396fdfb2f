#pragma once
// TFormLast: an empty window, never shown, created after every other
// window. Its FormCreate ends the start-up: it brings a main window saved
// on a screen that is no longer connected back, with the tool windows to
// their default places (after asking), lets the brush window and toolbar
// pick the current brush and tool, and starts the timers, none of which
// runs before.
#include <QTimer>
#include <QWidget>

class TMainForm;

class TFormLast : public QWidget {
  Q_OBJECT
 public:
  explicit TFormLast(TMainForm* mainForm);
  void FormCreate();
  // On a first start (no tool window has a stored place), once a window
  // manager has framed the windows, lays the tool windows out again at
  // their default places. Those places build on each other's frames, which
  // did not exist yet when the windows were first placed: the tool options
  // lay over the snap bar and the brush control window over the brush
  // window. Without frames (no window manager) nothing changes.
  void LayOutOnceFramed();

 private:
  void CheckFrames();

  TMainForm* mainForm_;
  QTimer frameWait_;
  int frameChecks_ = 0;
};
