/*
 * Keeps one selection's mask and the data derived from it in step. The mask is the source: the
 * reduced levels read it through a pointer set once at construction, while the thumbnail and
 * outline are computed from it. A resample or trim builds its new mask aside, moves it in and then
 * refreshes everything. For edits to the mask in place, the caller picks the matching OnUpdate
 * call afterwards; those calls refresh levels and thumbnail but leave the outline alone.
 */
#include "engine/document/manga_select.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/system_services.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/image/stretch.h"

namespace neet {

using layer_detail::AllocatedLevelTiles;
using layer_detail::AllocatedTiles;
using layer_detail::HasTiles;

CMangaSelect::CMangaSelect() {
  m_mip.SetSource(&m_mask);
  m_mip.Resize();
}

CMangaSelect::~CMangaSelect() = default;

// The result speaks for the mask alone: the owner is already changed, and the derived data is
// still copied, when the mask copy fails.
bool CMangaSelect::Copy(const CMangaSelect& source, CMangaDocumentBase* document) {
  m_owner = document;
  const bool copied = m_mask.Copy(source.m_mask);
  CopyOutline(source);
  m_mip.Copy(source.m_mip);
  m_thumb.Copy(source.m_thumb);
  m_shape = source.m_shape;
  return copied;
}

NRECT CMangaSelect::SelectedArea() const {
  const NRECT detail = m_mask.AllocatedRectDetail();
  if (detail.w <= 0 || detail.h <= 0) return NRECT();
  constexpr int kTile = CImageTile8::kTileSize;
  // Rounds the start down and the end up to tile borders. With 128-pixel tiles, x 130 and width 10
  // give x0 = 128 and x1 = 267 / 128 * 128 = 256. The result can therefore reach past the canvas
  // edge.
  const int x0 = detail.x / kTile * kTile, y0 = detail.y / kTile * kTile;
  const int x1 = (detail.x + detail.w + kTile - 1) / kTile * kTile;
  const int y1 = (detail.y + detail.h + kTile - 1) / kTile * kTile;
  return NRECT(x0, y0, x1 - x0, y1 - y0);
}

bool CMangaSelect::Selects() const {
  // Only canvas pixels count: Select All fills the edge tiles whole.
  constexpr int kTile = CImageTile8::kTileSize;
  for (int r = 0; r < m_mask.TilesDown(); ++r)
    for (int c = 0; c < m_mask.TilesAcross(); ++c) {
      const CImage8* tile = m_mask.TileGet(c, r);
      if (!tile) continue;
      // Clips an edge tile to the canvas: at mask width 300, column 2 has min(128, 300 - 256) = 44
      // columns to test.
      const int w = std::min(kTile, m_mask.Width() - c * kTile);
      const int h = std::min(kTile, m_mask.Height() - r * kTile);
      for (int y = 0; y < h; ++y)
        if (tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(tile->PixelAddressNC(0, y)), size_t(w)))
          return true;
    }
  return false;
}

bool CMangaSelect::Resample(int width, int height, ProgressCallback callback) {
  CImageTile8 scaled;
  if (!scaled.Resize(width, height)) return false;
  // A mask without tiles skips the stretch, so the empty scaled image becomes the new mask.
  if (HasTiles(m_mask) && m_mask.Width() > 0 && m_mask.Height() > 0) {
    // Only the destination pixels that come from the mask's tiles.
    const NRECT a = m_mask.AllocatedRect();
    const double rx = double(width) / m_mask.Width(), ry = double(height) / m_mask.Height();
    const NRECT part = layer_detail::StretchedRect(a.x, a.y, a.w, a.h, rx, ry);
    if (!Stretch8(&scaled, &m_mask, part.x, part.y, part.w, part.h, stretchAverage, callback)) return false;
  }
  m_mask = std::move(scaled);
  AfterMaskResize();
  return true;
}

bool CMangaSelect::Trim(const NRECT& rect) {
  CImageTile8 trimmed;
  if (!trimmed.Resize(rect.w, rect.h)) return false;
  // The sums are taken in 64 bits so that a far-off rectangle cannot overflow int.
  const bool grows = rect.x < 0 || rect.y < 0 || int64_t(rect.x) + rect.w > m_mask.Width() ||
                     int64_t(rect.y) + rect.h > m_mask.Height();
  if (HasTiles(m_mask)) {
    CBltInfo<TBpp8> info;
    info.type = bltOr;
    info.alpha = 255;
    bool lost = false;
    // The negated origin moves the rectangle's corner to 0, 0: with rect.x = 100, mask column 100
    // lands in column 0; with rect.x = -20, column 0 lands in column 20.
    trimmed.Blt(&info, -rect.x, -rect.y, m_mask, 0, 0, m_mask.Width(), m_mask.Height(), &lost);
    if (lost) return false;
  }
  m_mask = std::move(trimmed);
  // The added margin is not selected: a "whole canvas" type would make an
  // undo that restores it select the margin too.
  if (m_shape == kShapeAll && grows) m_shape = kShapeOther;
  AfterMaskResize();
  return true;
}

// The sizes must be set first, because OnUpdate scales to the thumbnail's current size.
void CMangaSelect::AfterMaskResize() {
  m_mip.Resize();
  ResizeThumb();
  OnUpdate();
  RebuildOutline();
}

void CMangaSelect::Clear() {
  m_mask.Clear();
  m_mip.Clear();
  ClearOutline();
  m_shape = kShapeNone;
}

void CMangaSelect::OnUpdate() {
  UpdateMipmapFast(m_mip);
  UpdateThumb();
}

void CMangaSelect::OnUpdate(int x, int y, int w, int h) {
  NRECT r(x, y, w, h);
  r.Align(128);
  m_mip.Update(r.x, r.y, r.w, r.h, kMipLevels);
  UpdateThumb(r.x, r.y, r.w, r.h);
}

void CMangaSelect::OnUpdateNew(int x, int y, int w, int h) {
  NRECT r(x, y, w, h);
  r.Align(128);
  // Without this, levels outside the rectangle would still show the old selection.
  m_mip.Clear();
  m_mip.Update(r.x, r.y, r.w, r.h, kMipLevels);
  ClearThumb();
  UpdateThumb(r.x, r.y, r.w, r.h);
}

void CMangaSelect::OnUpdateClear() {
  m_mip.Clear();
  ClearThumb();
}

void CMangaSelect::OnUpdateFill() {
  m_mip.Fill(TBpp8(255));
  m_thumb.Fill(TBpp8(255));
}

void CMangaSelect::ResizeThumb() {
  NRECT fitted;
  FitRect(kThumbSide, kThumbSide, m_mask.Width(), m_mask.Height(), fitted);
  m_thumb.Resize(fitted.w, fitted.h);
}

void CMangaSelect::UpdateThumb() { UpdateThumb(0, 0, m_mask.Width(), m_mask.Height()); }

void CMangaSelect::UpdateThumb(int x, int y, int w, int h) {
  // Also keeps the two divisions below from dividing by zero.
  if (m_mask.Width() <= 0 || m_mask.Height() <= 0) return;
  const double sx = double(m_thumb.Width()) / m_mask.Width(), sy = double(m_thumb.Height()) / m_mask.Height();
  // Maps the mask rectangle to thumbnail pixels: with a mask 1000 wide and a thumbnail 50 wide, sx
  // is 0.05, so x 200 and width 100 become 10 and 5.
  const NRECT r = layer_detail::StretchedRect(x, y, w, h, sx, sy);
  Stretch8(&m_thumb, &m_mask, r.x, r.y, r.w, r.h, stretchNearest, nullptr);
}

void CMangaSelect::ClearThumb() { m_thumb.Fill(TBpp8(0)); }

void CMangaSelect::Edit() {
  m_edited = true;
  m_editTime = NTick();
}

uint64_t CMangaSelect::Size() const {
  return 16384ull * (AllocatedTiles(m_mask) + AllocatedLevelTiles(m_mip));
}

// Swapping with an empty temporary gives the list's memory back, which clear() would not do.
void CMangaSelect::ClearOutline() { std::vector<TAntsData>().swap(m_outline.edges); }

void CMangaSelect::RebuildOutline() {
  ClearOutline();
  // An outline too large to keep leaves the list empty: no ants, the mask
  // intact.
  m_outline.GetRegion(m_mask);
}

void CMangaSelect::CopyOutline(const CMangaSelect& source) {
  ClearOutline();
  try {
    m_outline.edges = source.m_outline.edges;
  } catch (const std::bad_alloc&) {
    // Running out of memory here costs only the outline; the rest of the copy goes on.
    ClearOutline();
  }
  m_outline.maskW = source.m_outline.maskW;
  m_outline.maskH = source.m_outline.maskH;
}

}  // namespace neet
