#pragma once
// What a long operation asks of the progress window: a small stay-on-top
// window with a bar, a status line and a Cancel button. The window side
// installs its window at start-up; until then (and in engine tests) a headless
// one answers: never showing, and every report lets the work go on.
// UI thread only.
#include <cstdint>

namespace platform {

// One progress report, as the engine's progress callback carries it.
struct ProgressReport {
  int32_t type = 0;       // 0 percent, 1 step of a count, 2 running count
  double percent = 0.0;   // type 0: 0..100
  int32_t step = 0;       // type 1: the current step
  int32_t stepCount = 0;  // type 1: the number of steps
  int32_t count = 0;      // type 2: a counter that grows with the work
};

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;

  // Starts a new long operation: its clock starts now and a Cancel pressed
  // during an earlier operation is forgotten.
  virtual void Initialize() = 0;

  virtual void SetCancelEnabled(bool enabled) = 0;
  virtual bool IsShowing() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;

  // Takes one report of the running operation (may show the window and
  // handle waiting events); false once the user has pressed Cancel.
  virtual bool Report(const ProgressReport& report) = 0;
};

ProgressWindow& Progress();

// Installs the window side's progress window (not owned); nullptr restores
// the headless one.
void InstallProgressWindow(ProgressWindow* window);

}  // namespace platform
