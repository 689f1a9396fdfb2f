#pragma once
// The memory runs out once a command's long work starts: blocks as large as
// a colour tile are refused while the progress window shows, from its
// (spared + 1)th showing on, so that a command of several long steps can be
// made to fail in a later one. Installed as the progress window for the
// scope's life.
#include <cstddef>
#include <memory>

#include "platform/os/progress_window.h"
#include "tests/support/allocation_probe.h"

class MemoryRunsOutWhileInProgress : public platform::ProgressWindow {
 public:
  explicit MemoryRunsOutWhileInProgress(int spared = 0) : spared_(spared) { platform::InstallProgressWindow(this); }
  ~MemoryRunsOutWhileInProgress() override { platform::InstallProgressWindow(nullptr); }
  void Initialize() override {}
  void SetCancelEnabled(bool) override {}
  bool IsShowing() const override { return showing_; }
  void Show() override {
    showing_ = true;
    if (spared_-- <= 0) probe_ = std::make_unique<testing_support::AllocationProbe>(size_t(32) << 10);
  }
  void Hide() override {
    showing_ = false;
    probe_.reset();
  }
  bool Report(const platform::ProgressReport&) override { return true; }

 private:
  int spared_;
  bool showing_ = false;
  std::unique_ptr<testing_support::AllocationProbe> probe_;
};
