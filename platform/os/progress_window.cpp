/*
 * Routes progress calls to the installed window or, after a null install, to a headless one whose
 * Report returns true, so work without a window is never cancelled.
 */
#include "platform/os/progress_window.h"

namespace platform {
namespace {

class HeadlessProgress final : public ProgressWindow {
 public:
  void Initialize() override {}
  void SetCancelEnabled(bool) override {}
  bool IsShowing() const override { return false; }
  void Show() override {}
  void Hide() override {}
  bool Report(const ProgressReport&) override { return true; }
};

HeadlessProgress g_headless;
ProgressWindow* g_window = &g_headless;

}  // namespace

ProgressWindow& Progress() { return *g_window; }

void InstallProgressWindow(ProgressWindow* window) { g_window = window ? window : &g_headless; }

}  // namespace platform
