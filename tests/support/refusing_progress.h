#pragma once
// A progress callback for operations that must report but not stop: it
// counts the reports, moves the fake clock past the report spacing so the
// next report goes through too, and answers "cancel".
#include "engine/base/progress.h"
#include "tests/support/fake_clock.h"

namespace testing_support {

// Answers every report with "cancel", counting nothing.
inline bool Refuse(neet::CProgressCallbackInfo) { return false; }

struct RefusingProgress {
  static inline int reports = 0;
  static inline FakeClock* clock = nullptr;

  static bool Callback(neet::CProgressCallbackInfo) {
    ++reports;
    if (clock) clock->Advance(100);
    return false;
  }
};

}  // namespace testing_support
