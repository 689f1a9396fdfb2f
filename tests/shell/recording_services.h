#pragma once
// Window services for the shell's tests: message boxes are recorded and
// answered with `answer`; no wait cursor; the clipboard's text is
// `clipboardText`, and writing it changes nothing. Installed for the
// life of the object, the previous services restored after it.
#include <string>
#include <vector>

#include "platform/os/window_services.h"

class RecordingServices : public platform::WindowServices {
 public:
  RecordingServices() : previous_(&platform::Services()) { platform::InstallWindowServices(this); }
  ~RecordingServices() override { platform::InstallWindowServices(previous_); }
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& text,
                                         platform::MessageIcon, platform::MessageButtons) override {
    messages.push_back(text);
    return answer;
  }
  std::wstring ClipboardText() override { return clipboardText; }
  void SetClipboardText(const std::wstring&) override {}

  std::vector<std::wstring> messages;
  platform::MessageResult answer = platform::MessageResult::Ok;
  std::wstring clipboardText;

 private:
  platform::WindowServices* previous_;
};
