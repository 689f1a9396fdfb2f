#pragma once
// The window services of the engine, carried out with Qt.
#include "platform/os/window_services.h"

namespace platform {

class QtWindowServices final : public WindowServices {
 public:
  void ProcessMessages() override;
  int BeginWaitCursor() override;
  void EndWaitCursor(int token) override;
  MessageResult ShowMessageBox(WindowHandle owner, const std::wstring& caption, const std::wstring& text,
                               MessageIcon icon, MessageButtons buttons) override;
  std::wstring ClipboardText() override;
  void SetClipboardText(const std::wstring& text) override;
  // The application palette's window colour.
  uint32_t WindowBackgroundColor() override;
  // A stylus or airbrush among the window system's pointing devices.
  bool TabletPresent() override;
};

}  // namespace platform
