#pragma once
// The memory runs out once a command's long work starts: blocks as large as
// a colour tile are refused while the progress window shows. Installed as
// the progress window for the scope's life.
#include <cstddef>
#include <memory>

#include "platform/os/progress_window.h"
#include "tests/support/allocation_probe.h"

class MemoryRunsOutWhileInProgress : public platform::ProgressWindow {
 public:
  MemoryRunsOutWhileInProgress() { platform::InstallProgressWindow(this); }
  ~MemoryRunsOutWhileInProgress() override { platform::InstallProgressWindow(nullptr); }
  void Initialize() override {}
  void SetCancelEnabled(bool) override {}
  bool IsShowing() const override { return probe_ != nullptr; }
  void Show() override { probe_ = std::make_unique<testing_support::AllocationProbe>(size_t(32) << 10); }
  void Hide() override { probe_.reset(); }
  bool Report(const platform::ProgressReport&) override { return true; }

 private:
  std::unique_ptr<testing_support::AllocationProbe> probe_;
};
