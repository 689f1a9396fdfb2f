// A progress window for tests of long operations that can be stopped: it
// shows nothing, records whether Cancel was offered, and presses Cancel the
// first time `press` says so for a report, then keeps it pressed, as a user's
// press does until the next operation.
#pragma once

#include <functional>
#include <utility>

#include "platform/os/progress_window.h"

namespace testing_support {

class PressingProgress : public platform::ProgressWindow {
 public:
  explicit PressingProgress(std::function<bool(const platform::ProgressReport&)> press) : press_(std::move(press)) {
    platform::InstallProgressWindow(this);
  }
  ~PressingProgress() override { platform::InstallProgressWindow(nullptr); }
  PressingProgress(const PressingProgress&) = delete;
  PressingProgress& operator=(const PressingProgress&) = delete;

  void Initialize() override { pressed_ = false; }
  void SetCancelEnabled(bool enabled) override { cancelable = enabled; }
  bool IsShowing() const override { return false; }
  void Show() override {}
  void Hide() override {}
  bool Report(const platform::ProgressReport& report) override {
    if (cancelable && !pressed_ && press_(report)) pressed_ = true;
    return !pressed_;
  }

  bool cancelable = false;

 private:
  std::function<bool(const platform::ProgressReport&)> press_;
  bool pressed_ = false;
};

}  // namespace testing_support
