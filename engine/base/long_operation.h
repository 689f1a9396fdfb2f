#pragma once
// Long operations started from the window side. Each runs on the UI thread as
//   BeforeProgress(cancelable); engine work with MangaCallback(); AfterProgress();
// The callback drives the progress window: it shows the window once the
// operation has run for more than a second (a non-cancellable one shows it at
// once), updates its bar and text, handles waiting events so that Cancel can
// be pressed, and returns false once Cancel was pressed. Holding Shift or
// Ctrl as the operation starts keeps the window hidden for that operation.
// One long operation at a time; UI thread only.
#include "engine/base/progress.h"

namespace neet {

// The cursor token that BeforeProgress covered with the wait cursor.
extern int g_mangaProgressCur;
// True when Shift or Ctrl was held as the current long operation began.
extern bool g_mangaProgressKeydown;

void BeforeProgress(bool cancelable);
void AfterProgress();

// Before a part of the work that cannot be stopped: greys out Cancel when the
// window is showing and lets that be drawn; otherwise does nothing.
void DisableCancelProgress();

bool KeyDownOnProgress();

// True between a BeforeProgress and its AfterProgress, nested pairs counted.
// While it holds, the events that the progress window pumps must not start a
// second operation on the same document: pointer presses, drops and closes
// are refused.
bool InLongOperation();

// BeforeProgress on construction, AfterProgress on destruction, so an early
// return or an exception cannot leave the flag raised.
class LongOperationScope {
 public:
  explicit LongOperationScope(bool cancelable) { BeforeProgress(cancelable); }
  ~LongOperationScope() { AfterProgress(); }
  LongOperationScope(const LongOperationScope&) = delete;
  LongOperationScope& operator=(const LongOperationScope&) = delete;
};

// The application's progress callback, for engine operations.
ProgressCallback MangaCallback();

}  // namespace neet
