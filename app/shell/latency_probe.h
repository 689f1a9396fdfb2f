#pragma once
// LatencyProbe: how long a pointer event on a canvas takes to reach the
// screen, for the measurements of the running program. With the environment
// variable ZARNIP_LATENCY_LOG naming a file, every press or move of the mouse
// or pen on a document's canvas starts a clock (a later event restarts it:
// what counts is the newest input), and the next paint of that canvas stops
// it and appends the time in microseconds as one line to the file. Paints
// that follow no input write nothing. Without the variable nothing runs.
#include <QElapsedTimer>
#include <QFile>
#include <QObject>

class LatencyProbe : public QObject {
 public:
  LatencyProbe();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFile log_;
  QElapsedTimer clock_;
  QObject* canvas_ = nullptr;  // the canvas the pending input went to
  qint64 since_ = -1;          // when it came, on clock_; -1 with none pending
};
