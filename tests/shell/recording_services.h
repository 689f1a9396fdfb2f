#pragma once
// Window services for the shell's tests: message boxes are recorded and
// answered with `answer` (after `whileShown`, when set); no wait cursor;
// the clipboard's text is `clipboardText`, and writing it changes nothing.
// Installed for the life of the object, the previous services restored
// after it.
#include <functional>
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
    if (whileShown) whileShown();
    return answer;
  }
  std::wstring ClipboardText() override { return clipboardText; }
  void SetClipboardText(const std::wstring&) override {}

  std::vector<std::wstring> messages;
  platform::MessageResult answer = platform::MessageResult::Ok;
  // Runs while a box is up, before it is answered: what a user could do then.
  std::function<void()> whileShown;
  std::wstring clipboardText;

 private:
  platform::WindowServices* previous_;
};
