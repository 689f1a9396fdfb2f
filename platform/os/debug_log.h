#pragma once
// The developer's debug log: where the document, layer and navigator windows
// write timings and diagnostic lines. The window that shows the log installs
// itself at start-up; with none installed (or while the log is hidden) every
// write costs a pointer test, so callers log without knowing the window.
//
// Texts are narrow strings in the system code page (CP932), as the callers
// build them. UI thread only.
#include <string>

namespace platform {

class DebugLog {
 public:
  virtual ~DebugLog() = default;

  // Stores the current tick as the start of a timed operation, also while
  // the log is hidden.
  virtual void BeginProc() = 0;
  // While shown: one line "N [ms]", N the milliseconds since the last
  // BeginProc (or since the log was made). The start is not reset.
  virtual void EndProc() = 0;
  // While shown: the text as a new line.
  virtual void PushString(const std::string& text) = 0;
  // While shown: the text as the one status line.
  virtual void UpdateLabel(const std::string& text) = 0;
  // True while the log is shown: callers skip building lines otherwise.
  virtual bool Shown() const = 0;
};

// Installs the log (not owned); nullptr for none.
void InstallDebugLog(DebugLog* log);
// The installed log, or nullptr.
DebugLog* InstalledDebugLog();

}  // namespace platform
