#pragma once
// CDocumentRowSource: a document's flattened rows (CMangaEngine::CacheLine)
// as the row source the flood fill reads. The rows stay cached in the
// document until its ClearCache, which the caller runs after the fill.
#include "engine/document/manga_engine.h"
#include "engine/draw/row_source.h"

namespace neet {

class CDocumentRowSource : public CRowSource {
 public:
  explicit CDocumentRowSource(CMangaEngine& document) : m_document(document) {}

  int Width() const override { return m_document.Width(); }
  int Height() const override { return m_document.Height(); }
  bool HasSelection() const override { return m_document.ActiveSelect() != nullptr; }
  const TBpp32* CacheLine(int y, bool withSelection) override { return m_document.CacheLine(y, withSelection); }

 private:
  CMangaEngine& m_document;
};

}  // namespace neet
