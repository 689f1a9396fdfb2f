#pragma once
// CDocumentRowSource: a document's flattened rows (CMangaEngine::CacheLine)
// as the row source the flood fill reads. The rows stay cached in the
// document until its ClearCache, which the caller runs after the fill.
//
// A row the document could not cache comes back in its one-row fallback
// buffer, which the next such row overwrites; the fill keeps every row it
// was given, so such rows are copied into storage of this source, which
// lives as long as it does.
#include <memory>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/draw/row_source.h"

namespace neet {

class CDocumentRowSource : public CRowSource {
 public:
  explicit CDocumentRowSource(CMangaEngine& document) : m_document(document) {}

  int Width() const override { return m_document.Width(); }
  int Height() const override { return m_document.Height(); }
  bool HasSelection() const override { return m_document.ActiveSelect() != nullptr; }
  // Null also when a fallback row cannot be kept.
  const TBpp32* CacheLine(int y, bool withSelection) override;

 private:
  CMangaEngine& m_document;
  std::vector<std::unique_ptr<TBpp32[]>> m_kept;
};

}  // namespace neet
