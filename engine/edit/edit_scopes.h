#pragma once
// Scopes of long edits, ended on every way out: the wait cursor and the
// progress window.
#include "engine/base/long_operation.h"
#include "engine/base/system_services.h"

namespace neet {

class CWaitCursorScope {
 public:
  CWaitCursorScope() : m_token(BeginWaitCursor()) {}
  ~CWaitCursorScope() { EndWaitCursor(m_token); }
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

 private:
  int m_token;
};

// The progress window, with or without its Cancel button.
class CProgressScope {
 public:
  explicit CProgressScope(bool cancelable) { BeforeProgress(cancelable); }
  ~CProgressScope() { AfterProgress(); }
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;
};

}  // namespace neet
