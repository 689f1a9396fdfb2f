#pragma once
// CBusyScope: holds a document's busy flag for the lifetime of a
// whole-layer conversion or a canvas-wide change, so that every way out of
// the operation clears it again. A flag already set by an enclosing
// operation stays set when the inner scope ends.
#include "engine/document/manga_engine.h"

namespace neet {

class CBusyScope {
 public:
  explicit CBusyScope(CMangaEngine& document) : m_document(document), m_was(document.Busy()) {
    document.SetBusy(true);
  }
  ~CBusyScope() { m_document.SetBusy(m_was); }
  CBusyScope(const CBusyScope&) = delete;
  CBusyScope& operator=(const CBusyScope&) = delete;

 private:
  CMangaEngine& m_document;
  bool m_was;
};

}  // namespace neet
