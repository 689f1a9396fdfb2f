/*
 * Keeps the process-wide pointer through which callers reach the window system. It starts at a
 * built-in headless object, so Services() works before anything is installed.
 */
#include "platform/os/window_services.h"

namespace platform {
namespace {

class HeadlessServices final : public WindowServices {
 public:
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  MessageResult ShowMessageBox(WindowHandle, const std::wstring&, const std::wstring&, MessageIcon,
                               MessageButtons) override {
    return MessageResult::None;
  }
  // Text set earlier is read back from memory.
  std::wstring ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::wstring& text) override { clipboard_ = text; }

 private:
  std::wstring clipboard_;
};

HeadlessServices g_headless;
WindowServices* g_services = &g_headless;

}  // namespace

WindowServices& Services() { return *g_services; }

// Falling back on null keeps g_services valid to dereference.
void InstallWindowServices(WindowServices* services) { g_services = services ? services : &g_headless; }

}  // namespace platform
