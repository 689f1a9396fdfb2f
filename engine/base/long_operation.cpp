#include "engine/base/long_operation.h"

#include "engine/base/system_services.h"
#include "platform/os/progress_window.h"
#include "platform/os/virtual_keys.h"

namespace neet {

int g_mangaProgressCur = 0;
bool g_mangaProgressKeydown = false;

namespace {

int g_longOperationDepth = 0;

bool ReportToProgressWindow(CProgressCallbackInfo info) {
  platform::ProgressReport report;
  report.type = info.type;
  report.percent = info.percent;
  report.step = info.step;
  report.stepCount = info.stepCount;
  report.count = info.count;
  return platform::Progress().Report(report);
}

}  // namespace

void BeforeProgress(bool cancelable) {
  // A pair inside another (a page printed within a project's run) is part
  // of the outer operation: it must not restart the window's clock, clear
  // a Cancel already pressed, change what Cancel offers or hide the window
  // while the outer one still runs.
  if (g_longOperationDepth++ > 0) {
    BeginWaitCursor();
    return;
  }
  g_mangaProgressCur = BeginWaitCursor();
  g_mangaProgressKeydown = IsKeydown(platform::VK_SHIFT) || IsKeydown(platform::VK_CONTROL);
  platform::ProgressWindow& window = platform::Progress();
  window.Initialize();
  window.SetCancelEnabled(cancelable);
  // A cancellable operation shows the window only once it proves slow.
  if (!cancelable && !g_mangaProgressKeydown) window.Show();
}

void AfterProgress() {
  // An unpaired AfterProgress must not leave the count below zero, where
  // the next operation would not count as running.
  if (g_longOperationDepth > 0 && --g_longOperationDepth > 0) {
    EndWaitCursor(g_mangaProgressCur);
    return;
  }
  platform::Progress().Hide();
  EndWaitCursor(g_mangaProgressCur);
}

void DisableCancelProgress() {
  platform::ProgressWindow& window = platform::Progress();
  if (!window.IsShowing()) return;
  window.SetCancelEnabled(false);
  ProcessMessages();
}

bool KeyDownOnProgress() { return g_mangaProgressKeydown; }

bool InLongOperation() { return g_longOperationDepth > 0; }

ProgressCallback MangaCallback() { return &ReportToProgressWindow; }

}  // namespace neet
