// Refreshing what is derived from a layer's pixels: mipmaps, thumbnails, the
// screen tone of 8-bit layers, the water-colour edge of 32-bit layers and the
// histograms; and the per-slot buffers of the compositing workers.
#include <algorithm>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_layer_halftone.h"
#include "engine/draw/histogram.h"
#include "engine/draw/watercolor_edge.h"
#include "engine/image/stretch.h"

namespace neet {

namespace {

// Threshold below which edge strengths are dropped.
constexpr int kWcEdgeThreshold = 16;

}  // namespace

// ---- Refresh entry points ----

// Whole refreshes rebuild every level tile by tile from the one above, and
// rectangle refreshes mark the blocks the rectangle reaches stale, reduced
// when a level is next read (UpdateMipmapFast): the same pixels as
// level-by-level reduction, several times faster, and nothing per dab.

void CMangaLayer::OnUpdate() {
  switch (m_type) {
    case layerTypeVector:
      UpdateNavi();
      break;
    case layerType32:
    case layerTypeText:
      UpdateMipmapFast(m_mip32);
      break;
    case layerType8:
      UpdateMipmapFast(m_mip8);
      break;
    case layerType1:
      UpdateMipmapFast(m_mip1);
      break;
    default:
      break;
  }
  UpdateWcEdge(nullptr);
  UpdateThumb();
  UpdateHalftone();
}

void CMangaLayer::OnUpdate(int x, int y, int w, int h) {
  if (m_type == layerTypeVector) UpdateNavi();
  NRECT r(x, y, w, h);
  r.Align(128);
  switch (m_type) {
    case layerType32:
      UpdateMipmapFast(m_mip32, r.x, r.y, r.w, r.h);
      break;
    case layerType8:
      UpdateMipmapFast(m_mip8, r.x, r.y, r.w, r.h);
      break;
    case layerType1:
      UpdateMipmapFast(m_mip1, r.x, r.y, r.w, r.h);
      break;
    default:
      break;
  }
  UpdateWcEdge(&r);
  UpdateThumb(r.x, r.y, r.w, r.h);
  if (m_type == layerType8 && m_prop.halftoneType != halftoneNone) UpdateHalftone(r.x, r.y, r.w, r.h);
}

void CMangaLayer::OnUpdateBrush(int x, int y, int w, int h) {
  switch (m_type) {
    case layerType32:
      UpdateMipmapFast(m_mip32, x, y, w, h);
      break;
    case layerType8:
      UpdateMipmapFast(m_mip8, x, y, w, h);
      break;
    case layerType1:
      UpdateMipmapFast(m_mip1, x, y, w, h);
      break;
    default:
      break;
  }
  const NRECT r(x, y, w, h);
  UpdateWcEdge(&r);
}

void CMangaLayer::OnUpdateBrushClose(int x, int y, int w, int h) { UpdateThumb(x, y, w, h); }

void CMangaLayer::OnUpdateClear() {
  m_navi.Fill(TBpp32{});
  switch (m_type) {
    case layerType32:
    case layerTypeText:
      m_mip32.Clear();
      break;
    case layerType8:
      m_mip8.Clear();
      break;
    case layerType1:
      m_mip1.Clear();
      break;
    default:
      break;
  }
  if (m_prop.effectType > 0) {
    m_wcMask.Clear();
    m_wcWork.Clear();
    m_wcImage.Clear();
    m_wcMip.Clear();
  }
  ClearThumb();
  UpdateHalftone();
}

// ---- Screen tone ----

void CMangaLayer::SetHalftone(THalftoneType type, int lines, bool resize) {
  if (m_type != layerType8) return;
  if (type < halftoneNone || type > halftoneYLine) type = halftoneNone;
  m_prop.halftoneType = type;
  m_prop.halftoneLine = std::max(lines, 5);
  if (type == halftoneNone) {
    m_halftone.Clear();
    return;
  }
  m_halftone.Create(type, m_prop.halftoneLine, DocDpi());
  if (resize) {
    m_image1.Resize(m_image8.Width(), m_image8.Height());
    m_mip1.Resize();
  }
}

void CMangaLayer::SetHalftone() { SetHalftone(m_prop.halftoneType, m_prop.halftoneLine, true); }

void CMangaLayer::UpdateHalftone() {
  if (m_type != layerType8) return;
  const NRECT r = m_image8.AllocatedRect();
  const bool sized = m_image1.Width() == m_image8.Width() && m_image1.Height() == m_image8.Height() &&
                     m_mip1.IsSized();
  if (m_prop.halftoneType == halftoneNone || r.IsNull() || !sized) {
    m_image1.Clear();
    m_mip1.Clear();
    if (m_prop.halftoneType == halftoneNone || r.IsNull()) return;
    RenderHalftone(r.x, r.y, r.w, r.h);
    return;
  }
  // The whole tone is new. Tone tiles are rewritten where they stay and
  // freed where the grey has none, and the sized levels are rebuilt whole,
  // tile by tile on the workers, keeping their tiles: a large layer
  // refreshed again (turned, filtered) frees and allocates nothing, which
  // spares the next large allocation the fresh pages of a trimmed heap. It
  // leaves what the rectangle rebuild leaves.
  if (neet::UpdateHalftone(m_halftone, m_image1, m_image8, 0, 0, m_image8.Width(), m_image8.Height(), m_offsetX,
                           m_offsetY))
    UpdateMipmapFast(m_mip1);
}

void CMangaLayer::UpdateHalftone(int x, int y, int w, int h) {
  if (m_type != layerType8 || m_prop.halftoneType == halftoneNone) return;
  RenderHalftone(x, y, w, h);
}

void CMangaLayer::RenderHalftone(int x, int y, int w, int h) {
  if (!neet::UpdateHalftone(m_halftone, m_image1, m_image8, x, y, w, h, m_offsetX, m_offsetY)) return;
  // The tone changed over whole tiles.
  NRECT r(x, y, w, h);
  r.Align(128);
  UpdateMipmapFast(m_mip1, r.x, r.y, r.w, r.h);
}

// ---- Water-colour edge ----

void CMangaLayer::ResizeWcBuffer() {
  m_wcMask.Resize(m_width, m_height);
  m_wcWork.Resize(m_width, m_height);
  m_wcImage.Resize(m_width, m_height);
  m_wcMip.Resize();
}

int CMangaLayer::ActiveEffect() const noexcept {
  return m_type == layerType32 && EffectTypeWc() ? m_prop.effectType : layerEffectNone;
}

void CMangaLayer::UpdateWcEdge(const NRECT* rect) {
  const int effect = ActiveEffect();
  if (effect <= layerEffectNone) {
    if (!m_wcHeld) return;
    m_wcMask.Clear();
    m_wcWork.Clear();
    m_wcImage.Clear();
    m_wcMip.Clear();
    m_wcHeld = false;
    return;
  }
  m_wcHeld = true;
  const int mode = effect == layerEffectWcEdge ? 0 : 1;
  const int width = std::clamp(m_prop.wcEdgePixel, 1, 10);
  const int w = m_image32.Width(), h = m_image32.Height();
  // A rectangle is refreshed inside buffers of the colour image's size;
  // buffers of another size are rebuilt whole.
  const bool sized = m_wcMask.Width() == w && m_wcMask.Height() == h && m_wcWork.Width() == w &&
                     m_wcWork.Height() == h && m_wcImage.Width() == w && m_wcImage.Height() == h;
  if (rect && !rect->IsNull() && sized) {
    // A pixel's edge depends on the alpha of its neighbours within the
    // edge width (detection one pixel, widening width − 1): changed pixels
    // in *rect change the edge up to `width` pixels around it, and those
    // edges need alpha up to `width` + 1 further out.
    NRECT r = *rect;
    r.Extend(width, width);
    NRECT grown = r;
    grown.Extend(width + 1, width + 1);
    m_wcWork.Clear();
    GetWcEdge(&m_image32, &m_wcWork, &grown, kWcEdgeThreshold);
    if (width >= 2) ExtendBlur8(&m_wcWork, width - 1, true, &grown);
    const auto copy8 = layer_detail::CopyRequest<TBpp8>();
    const auto copy32 = layer_detail::CopyRequest<TBpp32>();
    m_wcMask.Blt(&copy8, r.x, r.y, m_wcWork, r.x, r.y, r.w, r.h);
    m_wcImage.Blt(&copy32, r.x, r.y, m_image32, r.x, r.y, r.w, r.h);
    ApplyWcEdge(&m_wcMask, &m_wcImage, mode, m_prop.wcEdgeAlpha, &r);
    UpdateMipmapFast(m_wcMip, r.x, r.y, r.w, r.h);
    return;
  }
  if (!sized) {
    m_wcMask.Resize(w, h);
    m_wcWork.Resize(w, h);
  }
  m_wcMask.Clear();
  GetWcEdge(&m_image32, &m_wcMask, nullptr, kWcEdgeThreshold);
  if (width >= 2) ExtendBlur8(&m_wcMask, width - 1, true, nullptr);
  m_wcImage.Copy(m_image32);
  ApplyWcEdge(&m_wcMask, &m_wcImage, mode, m_prop.wcEdgeAlpha, nullptr);
  UpdateMipmapFast(m_wcMip);
}

// ---- Histograms ----

namespace {

// The first level k = 0..6 whose sides, halved once more, are at most 768
// (level k at most 1536 a side); the full image when none is.
template <class Mip>
const auto* HistogramSource(const Mip& mip, int w, int h) {
  for (int k = 0; k <= 6; ++k) {
    const double f = 1.0 / double(2 << k);
    if (w * f <= 768.0 && h * f <= 768.0) return mip.Level(k);
  }
  return mip.Level(0);
}

}  // namespace

void CMangaLayer::UpdateHistogram() {
  m_edited = false;
  for (auto* h : {&m_histogram, &m_histogramR, &m_histogramG, &m_histogramB}) h->assign(256, 0);
  if (m_type == layerType32) {
    if (const CImageTile32* source = HistogramSource(m_mip32, m_image32.Width(), m_image32.Height())) {
      GetHistBuf(m_histogram.data(), source);
      GetHistBuf(m_histogramR.data(), m_histogramG.data(), m_histogramB.data(), source);
    }
  } else if (m_type == layerType8) {
    if (const CImageTile8* source = HistogramSource(m_mip8, m_image8.Width(), m_image8.Height()))
      GetHistBuf(m_histogram.data(), source);
  }
}

// ---- Worker slots ----

int CMangaLayer::SlotIndex(int slot) noexcept {
  if (slot < 0) return 0;
  return slot < kSlotCount ? slot : -1;
}

CImage32* CMangaLayer::FolderBuffer(int slot) noexcept {
  const int i = SlotIndex(slot);
  return i < 0 ? nullptr : &m_folderBuffers[size_t(i)];
}

CImage32* CMangaLayer::ClipBuffer(int slot) noexcept {
  const int i = SlotIndex(slot);
  return i < 0 ? nullptr : &m_clipBuffers[size_t(i)];
}

NRECT* CMangaLayer::DirtyRect(int slot) noexcept {
  const int i = SlotIndex(slot);
  return i < 0 ? nullptr : &m_dirtyRects[size_t(i)];
}

void CMangaLayer::SetFirstFolder(bool first, int slot) noexcept {
  if (const int i = SlotIndex(slot); i >= 0) m_firstFolder[size_t(i)] = first;
}

bool CMangaLayer::FirstFolder(int slot) const noexcept {
  const int i = SlotIndex(slot);
  return i >= 0 && m_firstFolder[size_t(i)];
}

void CMangaLayer::SetFirstClip(bool first, int slot) noexcept {
  if (const int i = SlotIndex(slot); i >= 0) m_firstClip[size_t(i)] = first;
}

bool CMangaLayer::FirstClip(int slot) const noexcept {
  const int i = SlotIndex(slot);
  return i >= 0 && m_firstClip[size_t(i)];
}

}  // namespace neet
