#pragma once
// TFormDebugLog: the developer's debug log. A tool window with one status
// line and a read-only memo of lines that the document, layer and navigator
// windows write through the platform::DebugLog interface while it is shown;
// hidden, it ignores everything but BeginProc. Nothing is kept on disk.
//
// The memo keeps the newest kMaxLines lines; an append keeps the view at
// the end when it was there and leaves it alone when the user scrolled up.
#include <cstdint>

#include "platform/os/debug_log.h"
#include "platform/qt/tool_window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormDebugLog : public platform::ToolWindow, public platform::DebugLog {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 20000;

  explicit TFormDebugLog(QWidget* mainWindow);

  // ---- platform::DebugLog ----
  void BeginProc() override;
  void EndProc() override;
  void PushString(const std::string& text) override;
  void UpdateLabel(const std::string& text) override;
  // The window is visible.
  bool Shown() const override;

  // Help > Show Debug Info: shows the window (centred on the main window
  // the first time) or hides it.
  void Toggle();
  void Button1Click();

  QLabel* Label1;
  QPlainTextEdit* Memo;
  QPushButton* Button1;

 protected:
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  uint32_t startTick_;
};
