#pragma once
// A run over several items (pages of a book, frames of an animation) shown
// as one long operation: one bar over the whole run, and one Cancel that
// stops it. Each item's own work (reading, flattening, writing) reports
// through Report, which passes its percentage on as the item's share of the
// run. Once the window has answered false every later report answers false
// too, so the item's readers and writers and the loop over the items all
// stop.
//
// Progress callbacks are plain function pointers, so the run is held in one
// place for the process: one run at a time, as the progress window runs one
// long operation at a time.
#include <cstddef>

#include "engine/base/progress.h"

namespace neet {

class CProgressRun {
 public:
  // window: where the run's reports go (may be null: the run then only
  // counts and is never cancelled); items: how many the run holds.
  CProgressRun(ProgressCallback window, size_t items);
  ~CProgressRun();
  CProgressRun(const CProgressRun&) = delete;
  CProgressRun& operator=(const CProgressRun&) = delete;

  // Item k begins; false once the user cancelled. Asked at every item, not
  // spaced like the writers' row reports, so that a Cancel pressed during
  // an item stops the run before the next.
  bool StartItem(size_t k);
  bool Cancelled() const;

  // The callback to hand to an item's own work.
  static bool Report(CProgressCallbackInfo info);
};

}  // namespace neet
