#pragma once
// What the window tests share: a main window that keeps
// the drawing state and routes the colour broadcasts as the real one does
// (tests/support/fake_shell.h),
// a document window that counts redraws, wheel notches and can claim a
// running stroke, and window services whose clipboard is a plain string.
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

#include <functional>

#include "tests/support/stub_document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "platform/os/window_services.h"
#include "tests/support/fake_shell.h"

namespace window_test {

class FakeDocument : public StubDocumentWindow {
 public:
  FakeDocument() { view.Initialize(&engine); }
  neet::CMangaEngine* Engine() override { return &engine; }
  neet::CMangaView* View() override { return &view; }
  bool StrokeRunning() const override { return stroke; }
  bool FormMouseWheel(int delta, int, int) override {
    zoomSteps += delta > 0 ? 1 : -1;
    return true;
  }

  neet::CMangaEngine engine{nullptr, nullptr};
  neet::CMangaView view;
  int zoomSteps = 0;
  bool stroke = false;
};

using ::FakeShell;

class FakeServices : public platform::WindowServices {
 public:
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring& caption,
                                         const std::wstring& text, platform::MessageIcon,
                                         platform::MessageButtons) override {
    messages.push_back(caption + L": " + text);
    return platform::MessageResult::Ok;
  }
  std::wstring ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::wstring& text) override { clipboard = text; }

  std::wstring clipboard;
  std::vector<std::wstring> messages;
};

// Message boxes answered as the test says.
class AnsweringServices : public FakeServices {
 public:
  platform::MessageResult ShowMessageBox(platform::WindowHandle owner, const std::wstring& caption,
                                         const std::wstring& text, platform::MessageIcon icon,
                                         platform::MessageButtons buttons) override {
    FakeServices::ShowMessageBox(owner, caption, text, icon, buttons);
    return answer;
  }
  platform::MessageResult answer = platform::MessageResult::Ok;
};

// Installs the fakes for a test's lifetime.
class Installed {
 public:
  Installed(FakeShell& shell, FakeServices& services) : previous_(&platform::Services()) {
    MainForm = &shell;
    platform::InstallWindowServices(&services);
  }
  ~Installed() {
    platform::InstallWindowServices(previous_);
    MainForm = nullptr;
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  platform::WindowServices* previous_;
};

}  // namespace window_test
