#pragma once
// CMangaEngineMerged: the flattened image of a document in 128-pixel tiles
// with a 7-level mipmap, and the rectangle of the document that changed
// since the navigator last looked.
//
// The dirty rectangle is always kept. The tile cache works only while
// enabled (off at construction): then one bit per tile (index column + row ×
// tiles across) says the tile is up to date, edits clear the bits they
// touch, and BuildMerged rebuilds one tile per call so that building can be
// spread over idle time. A tile whose bit is set but that is absent is fully
// transparent: transparent tiles are never allocated. Every freshly built
// tile holding pixels carries a dark green frame along its edges.
#include <cstdint>
#include <vector>

#include "engine/image/mipmap.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;

class CMangaEngineMerged {
 public:
  using Mipmap = CMipmapTile<CImageTile32, 7>;
  static constexpr int kTile = 128;

  explicit CMangaEngineMerged(CMangaEngine* document);
  CMangaEngineMerged(const CMangaEngineMerged&) = delete;
  CMangaEngineMerged& operator=(const CMangaEngineMerged&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }
  bool Enabled() const noexcept { return m_enabled; }
  void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }

  // Enabled and every tile up to date.
  bool MergedReady() const;
  // Rebuilds tile (col, row); nothing outside the grid.
  void BuildMerged(int col, int row);
  // Rebuilds the first tile that is not up to date and returns false, with
  // *percent the share done before it; true (and 100) when none is left or
  // the cache is disabled.
  bool BuildMerged(int* percent);
  // When enabled: the tiles the rectangle touches (inside the grid) are no
  // longer up to date.
  void UpdateMerged(int x, int y, int w, int h);
  // No tile is up to date.
  void UpdateMerged();
  // The whole document becomes dirty and no tile up to date, enabled or not.
  void AddDirty();
  // The rectangle is added to the dirty rectangle, then UpdateMerged.
  void AddDirty(int x, int y, int w, int h);
  // The dirty rectangle itself; readers reset it after use.
  NRECT* DirtyRect() noexcept { return &m_dirty; }
  // The cache becomes w × h, empty, no tile up to date; the dirty rectangle
  // stays.
  void OnResize(int w, int h);
  // 65,536 bytes per allocated tile of the image and of its levels.
  int64_t Size() const;

  CImageTile32& Image() noexcept { return m_image; }
  // Level 0 the image, 1 .. 7 its halvings.
  CImageTile32* Level(int k) const noexcept { return m_mipmap.Level(k); }

 private:
  CMangaEngine* m_document;
  NRECT m_dirty;
  bool m_enabled = false;
  CImageTile32 m_image;
  Mipmap m_mipmap;
  std::vector<bool> m_valid;
};

}  // namespace neet
