#pragma once
// TFormLast: an empty window, never shown, created after every other
// window. Its FormCreate ends the start-up: it brings a main window saved
// on a screen that is no longer connected back, with the tool windows to
// their default places (after asking), lets the brush window and toolbar
// pick the current brush and tool, and starts the timers, none of which
// runs before.
#include <QWidget>

class TMainForm;

class TFormLast : public QWidget {
  Q_OBJECT
 public:
  explicit TFormLast(TMainForm* mainForm);
  void FormCreate();

 private:
  TMainForm* mainForm_;
};
