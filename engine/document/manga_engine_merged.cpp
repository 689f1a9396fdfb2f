/*
 * Keeps a flattened, tiled picture of a document and refreshes it piece by piece. Edits enter
 * through AddDirty, which grows the dirty rectangle and clears the validity bits of the tiles
 * touched. The stepping BuildMerged then takes the first cleared bit, has the document's
 * rasterizer fill a scratch tile, stores the result and updates the mipmap over that area. The
 * bits follow the image's tile grid, so OnResize has to set both before there is anything to
 * build.
 */
#include "engine/document/manga_engine_merged.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/draw/line_draw.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

int64_t TileCount(const CImageTile32& image) {
  int64_t count = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) count += image.TileGet(c, r) != nullptr;
  return count;
}

}  // namespace

CMangaEngineMerged::CMangaEngineMerged(CMangaEngine* document) : m_document(document) {
  m_image.Resize(0, 0);
  m_mipmap.SetSource(&m_image);
  m_mipmap.Resize();
}

bool CMangaEngineMerged::MergedReady() const {
  // With a 0 × 0 image there are no bits to fail the test, so an enabled cache counts as ready.
  return m_enabled && std::all_of(m_valid.begin(), m_valid.end(), [](bool valid) { return valid; });
}

void CMangaEngineMerged::BuildMerged(int col, int row) {
  const int across = m_image.TilesAcross();
  if (col < 0 || row < 0 || col >= across || row >= m_image.TilesDown()) return;
  const size_t index = size_t(col) + size_t(row) * size_t(across);
  if (index >= m_valid.size()) return;
  // Marked before the work, so a tile whose memory cannot be allocated is not picked again and the
  // stepping BuildMerged still reaches an end.
  m_valid[index] = true;

  CRasterizeOption option;
  option.drawDraft = true;
  option.showGuides = true;
  // The old tile goes first: if the area has become transparent, nothing is allocated below and
  // the tile stays absent.
  m_image.TileFree(col, row);
  CImage32 scratch(kTile, kTile);
  if (scratch.Width() == kTile && scratch.Height() == kTile) {
    m_document->Raster().RasterizeTile(&scratch, &option, col, row);
    TBpp32 first;
    const bool empty = scratch.IsFlat(&first) && first.Value() == 0;
    if (!empty) {
      if (CImage32* tile = m_image.TileAlloc(col, row)) {
        CBltInfo<TBpp32> info;
        info.type = bltOr;
        tile->Blt(&info, 0, 0, &scratch);
        const int xmax = std::max(tile->Width() - 1, 1);
        const int ymax = std::max(tile->Height() - 1, 1);
        const TBpp32 green = Bpp32(0xff008000u);
        DrawLine(tile, 0, 0, xmax, 0, green, 128);
        DrawLine(tile, 0, ymax, xmax, ymax, green, 128);
        // The sides skip the first and last rows, which the horizontal lines already cover, so no
        // corner pixel is drawn twice.
        DrawLine(tile, 0, 1, 0, ymax - 1, green, 128);
        DrawLine(tile, xmax, 1, xmax, ymax - 1, green, 128);
      }
    }
  }
  // Runs even when no tile was stored, since the levels may still hold the pixels of the freed
  // one.
  m_mipmap.Update(col * kTile, row * kTile, kTile, kTile, Mipmap::kLevels);
}

bool CMangaEngineMerged::BuildMerged(int* percent) {
  if (percent != nullptr) *percent = 100;
  if (!m_enabled) return true;
  const auto first = std::find(m_valid.begin(), m_valid.end(), false);
  if (first == m_valid.end()) return true;
  const size_t index = size_t(first - m_valid.begin());
  const size_t across = size_t(std::max(m_image.TilesAcross(), 1));
  BuildMerged(int(index % across), int(index / across));
  // Counts the tiles before the stale one. With 12 tiles, 4 across, and index 5 stale, column 1 of
  // row 1 is built and 41 reported. An edit to an earlier tile makes the value drop.
  if (percent != nullptr) *percent = int(float(index) / float(m_valid.size()) * 100.0f);
  return false;
}

void CMangaEngineMerged::UpdateMerged(int x, int y, int w, int h) {
  if (!m_enabled || w <= 0 || h <= 0) return;
  // The tiles the rectangle touches, clipped to the grid in 64 bits: only
  // tiles inside the grid have bits, and a rectangle from an edit may reach
  // far outside the document.
  const auto floorDiv = [](int64_t v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); };
  const int64_t c0 = std::max<int64_t>(floorDiv(x), 0);
  const int64_t r0 = std::max<int64_t>(floorDiv(y), 0);
  // Rounding down matters here: x = -200, w = 100 ends at pixel -101, column -1, so the loop is
  // empty. Plain division would give 0 and invalidate column 0.
  const int64_t c1 = std::min<int64_t>(floorDiv(int64_t(x) + w - 1), int64_t(m_image.TilesAcross()) - 1);
  const int64_t r1 = std::min<int64_t>(floorDiv(int64_t(y) + h - 1), int64_t(m_image.TilesDown()) - 1);
  const int64_t across = m_image.TilesAcross();
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c) {
      const size_t index = size_t(c + r * across);
      if (index < m_valid.size()) m_valid[index] = false;
    }
}

void CMangaEngineMerged::UpdateMerged() { std::fill(m_valid.begin(), m_valid.end(), false); }

void CMangaEngineMerged::AddDirty() {
  m_dirty.Add(NRECT(0, 0, m_document->Width(), m_document->Height()));
  UpdateMerged();
}

void CMangaEngineMerged::AddDirty(int x, int y, int w, int h) {
  m_dirty.Add(NRECT(x, y, w, h));
  UpdateMerged(x, y, w, h);
}

void CMangaEngineMerged::OnResize(int w, int h) {
  m_image.Resize(w, h);
  m_image.Clear();
  m_mipmap.Resize();
  // Sized after the image, because the counts come from its new grid.
  m_valid.assign(size_t(m_image.TilesAcross()) * size_t(m_image.TilesDown()), false);
}

int64_t CMangaEngineMerged::Size() const {
  int64_t tiles = TileCount(m_image);
  // Starts at 1 because level 0 is the image itself, already counted.
  for (int k = 1; k <= Mipmap::kLevels; ++k)
    if (const CImageTile32* level = m_mipmap.Level(k)) tiles += TileCount(*level);
  return tiles * 65536;
}

}  // namespace neet
