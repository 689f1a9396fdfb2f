/*
 * Hands out document rows with stable addresses: a row the document caches passes straight
 * through, while one in its shared fallback buffer is first copied into m_kept.
 */
#include "engine/document/document_row_source.h"

#include <algorithm>
#include <new>

namespace neet {

const TBpp32* CDocumentRowSource::CacheLine(int y, bool withSelection) {
  const TBpp32* row = m_document.CacheLine(y, withSelection);
  if (row == nullptr || row != m_document.RowFallback()) return row;
  const size_t width = size_t(m_document.Width());
  std::unique_ptr<TBpp32[]> kept(new (std::nothrow) TBpp32[width]);
  if (!kept) return nullptr;
  std::copy_n(row, width, kept.get());
  try {
    // Growth of the vector moves only the owning pointers, so row addresses returned earlier stay
    // valid.
    m_kept.push_back(std::move(kept));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return m_kept.back().get();
}

}  // namespace neet
