/*
 * Stores pictures with their mipmaps and hands them out from a fixed set of slots. Slots fill from
 * the front and are emptied only together, so those below the count are always occupied. Pointers
 * from AddOverlay belong to the container and dangle after ClearOverlay.
 */
#include "engine/document/manga_engine_overlay.h"

namespace neet {

COverlayImage::COverlayImage() {
  m_image.Resize(0, 0);
  m_mipmap.SetSource(&m_image);
  RebuildLevels();
}

void COverlayImage::RebuildLevels() {
  m_mipmap.Resize();
  // Ascending order is required, as each level is computed from the one before it.
  for (int k = 1; k <= Mipmap::kLevels; ++k) m_mipmap.CreateMipmap(m_mipmap.Level(k), m_mipmap.Level(k - 1));
}

bool COverlayImage::Set(const CImage32* image) {
  const bool copied = m_image.Copy(image);
  RebuildLevels();
  return copied;
}

void COverlayImage::Copy(const COverlayImage* other) {
  if (other == nullptr || other == this) return;
  m_image.Copy(other->m_image);
  RebuildLevels();
  m_x = other->m_x;
  m_y = other->m_y;
}

int CMangaEngineOverlay::ClearOverlay() {
  const int count = m_count;
  for (auto& overlay : m_overlays) overlay.reset();
  m_count = 0;
  return count;
}

COverlayImage* CMangaEngineOverlay::AddOverlay() {
  if (m_count >= kMaxOverlays) return nullptr;
  m_overlays[size_t(m_count)] = std::make_unique<COverlayImage>();
  return m_overlays[size_t(m_count++)].get();
}

COverlayImage* CMangaEngineOverlay::AddOverlay(const CImage32* image) {
  COverlayImage* overlay = AddOverlay();
  if (overlay != nullptr) overlay->Set(image);
  return overlay;
}

}  // namespace neet
