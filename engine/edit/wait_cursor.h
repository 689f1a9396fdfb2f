#pragma once
// The wait cursor for the life of a scope, restored on every way out.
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

}  // namespace neet
