/*
 * Stores the canvas size, resolution and sampled modifier keys of a document, and numbers each new
 * document from a shared counter.
 */
#include "engine/document/manga_document_base.h"

#include <atomic>

#include "engine/base/system_services.h"
#include "engine/base/units.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

// Relaxed ordering is enough because only the uniqueness of each value matters.
std::atomic<uint64_t> g_nextDocumentSerial{1};

}  // namespace

CMangaDocumentBase::CMangaDocumentBase(CMangaSystem* system)
    : m_system(system), m_serial(g_nextDocumentSerial.fetch_add(1, std::memory_order_relaxed)) {}

void CMangaDocumentBase::SetCanvasSize(int width, int height) {
  // Limits both sides before they are stored.
  ForceResolution(width, height);
  m_width = width;
  m_height = height;
}

int CMangaDocumentBase::SetDpi(int dpi) {
  m_dpi = dpi > 0 ? dpi : kDefaultDpi;
  return m_dpi;
}

void CMangaDocumentBase::UpdateKeyState() {
  m_shiftDown = IsKeydown(platform::VK_SHIFT);
  m_ctrlDown = IsKeydown(platform::VK_CONTROL);
}

}  // namespace neet
