#pragma once
// Window services for input tests: a pen attached or not, and the wait
// cursor's nesting depth. Installed for the life of the object; the services
// that were installed before (the window side's, in window test programs)
// come back after it.
#include "platform/os/window_services.h"

class FakeWindowServices : public platform::WindowServices {
 public:
  explicit FakeWindowServices(bool tablet = true) : tablet(tablet), previous_(&platform::Services()) {
    platform::InstallWindowServices(this);
  }
  ~FakeWindowServices() override { platform::InstallWindowServices(previous_); }

  void ProcessMessages() override {}
  int BeginWaitCursor() override {
    ++waitCursors;
    return ++cursorDepth;
  }
  void EndWaitCursor(int) override { --cursorDepth; }
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring&,
                                         platform::MessageIcon, platform::MessageButtons) override {
    return platform::MessageResult::None;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
  bool TabletPresent() override { return tablet; }

  bool tablet;
  int cursorDepth = 0;  // open wait cursors
  int waitCursors = 0;  // wait cursors shown in all

 private:
  platform::WindowServices* previous_;
};
