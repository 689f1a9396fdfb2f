#pragma once
// StartProbe: how long the program takes from its start to the first paint
// of the main window, for the measurements of the running program. With the
// environment variable ZARNIP_START_LOG naming a file, Mark appends one line
// per stage of start-up, and the probe appends the line "painted" once the
// main window's first paint is on its way to the screen:
//   STAGE  MONOTONIC_MICROSECONDS  PROCESS_CPU_MICROSECONDS
// The monotonic clock is the system's, so a launcher that read the same clock
// before starting the program subtracts its own reading; the processor time
// counts every thread of the program since it began, loading included.
// Without the variable nothing is written.
#include <QObject>

class QWidget;

class StartProbe : public QObject {
 public:
  // Watches window for its first paint when the variable is set.
  explicit StartProbe(QWidget* window);
  // Appends the stage's line now when the variable is set.
  static void Mark(const char* stage);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_ = nullptr;
};
