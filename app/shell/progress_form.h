#pragma once
// The progress window: a small stay-on-top window with a bar, a status line
// and a Cancel button, created once at start-up and shown during long
// operations (see engine/base/long_operation.h for the protocol).
#include <QDialog>
#include <cstdint>

#include "platform/os/progress_window.h"

class QProgressBar;
class QPushButton;
class QStatusBar;

class TFormProgress : public QDialog, public platform::ProgressWindow {
  Q_OBJECT
 public:
  explicit TFormProgress(QWidget* parent = nullptr);

  QProgressBar* ProgressBar;
  QStatusBar* StatusBar;
  QPushButton* BitBtnCancel;

  // The report of a running operation: false at once when Cancel was pressed;
  // otherwise shows the window once the operation has run for more than a
  // second (unless Shift or Ctrl was held as it began), sets the bar and the
  // status text and, while showing, repaints and handles waiting events.
  bool SimProgress(const platform::ProgressReport& report);

  void Initialize() override;
  void SetCancelEnabled(bool enabled) override;
  bool IsShowing() const override;
  void Show() override;
  void Hide() override;
  bool Report(const platform::ProgressReport& report) override;

 public Q_SLOTS:
  void BitBtnCancelClick();
  // Escape presses Cancel while it is enabled; the user cannot close the
  // window, it is hidden when the operation ends.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_cancel = false;
  // Tick at which the operation began: the one-second delay and the elapsed
  // seconds count from here.
  uint32_t m_startTick = 0;
  // Tick at which the current pass of percentage reports began: the remaining
  // time is estimated from here. A percentage that goes down starts a pass.
  uint32_t m_passTick = 0;
  double m_lastPercent = 0.0;
};
