#pragma once
// Mipmaps: seven reduced copies of an image for display at small scales.
// Level k (1..7) is the image scaled by 1/2^k, each level made from the one
// above it by reducing 2 × 2 blocks:
//   32-bit: alpha-weighted mean (PixelGetAverage2x2 of blend_ops.h): all
//     zero when the four alphas are 0, else alpha = sum / 4 and each colour
//     = sum(colour × alpha) / sum(alpha), truncated;
//   8-bit: sum / 4, truncated;
//   1-bit to 8-bit: 64 × the set pixels among the four, 255 for all four.
//
// Level sizes: width of level k = integer part of W / 2^k, W the source's
// width (not level k − 1's); an odd result is made even by adding 1
// (CMipmapTileLoop: subtracting 1), a result below 1 becomes 1; heights
// likewise.
//
// Templates (slot 0 is the full-size source, set by the owner and not owned;
// slots 1..7 are owned levels created at construction):
//   CMipmapTile<Tile, 7>         tiled source, levels of the same depth;
//   CMipmapTileLoop<Tile, 7>     the same with sizes rounded down (textures);
//   CMipmapTile2<Tile1, Tile8, 7> 1-bit tiled source, 8-bit levels;
//   CMipmap<Image, 7, Pixel>     plain source and levels (brush stamps).
// Writing a level pixel follows the tiled image's on-demand rule: a zero value
// creates no tile. Operations that need the source or a level do nothing (or
// return false) while it is missing. Built on the editing thread.
//
// Rectangle updates of CMipmapTile and CMipmapTile2 (UpdateMipmapFast with a
// rectangle) only mark the levels stale there; Level(k) brings levels 1..k up to date before
// handing level k out, so a painter working at full size pays for no level,
// and the view at a small zoom, thumbnails and the navigator pay for the
// levels they read, once for many dabs. The pixels are those of a complete
// rebuild either way.
#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/image/blend_ops.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/simd_level.h"
#include "engine/image/span_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

// The vector level of the 2 × 2 reductions: the best this processor runs
// unless lowered (tests run every level).
TSimdLevel MipmapSimdLevel() noexcept;
void SetMipmapSimdLevel(TSimdLevel level) noexcept;

// Reduce one 128 × 128 tile (rows of 128 pixels from source) into the 64 × 64
// block at target inside another tile (rows of 128 pixels): target pixel
// (i, j) is the reduction of the source block at (2i, 2j). A null source sets
// the block to zero.
void BltMipmap32(const TBpp32* source, TBpp32* target);
void BltMipmap8(const TBpp8* source, TBpp8* target);
// The 1-bit source form (rows of 16 bytes) into an 8-bit block.
void BltMipmap1(const TBpp1* source, TBpp8* target);

namespace mipmap_detail {

// Size of level k for a source side of size pixels.
constexpr int LevelSize(int size, int k, bool roundDown) {
  int v = size >> k;
  if (v & 1) v += roundDown ? -1 : 1;
  return v < 1 ? 1 : v;
}

// Reduction of the 2 × 2 block at even (x, y) of a 128-pixel tile.
inline TBpp32 ReduceBlock(const CImage32& tile, int x, int y) {
  return PixelGetAverage2x2(tile.PixelAddressNC(x, y), tile.Width());
}
inline TBpp8 ReduceBlock(const CImage8& tile, int x, int y) {
  return PixelGetAverage2x2(tile.PixelAddressNC(x, y), tile.Width());
}
TBpp8 ReduceBlock(const CImage1& tile, int x, int y);

// Reduces rows × cols blocks of a 128-pixel source tile, the first at the
// even pixel (sx, sy), into target (another 128-pixel tile) from pixel
// (tx, ty) on; a null source writes zeros.
void ReduceBlocks(const CImage32* source, int sx, int sy, CImage32& target, int tx, int ty, int cols, int rows);
void ReduceBlocks(const CImage8* source, int sx, int sy, CImage8& target, int tx, int ty, int cols, int rows);
void ReduceBlocks(const CImage1* source, int sx, int sy, CImage8& target, int tx, int ty, int cols, int rows);

// The reduction of four equal pixels v: a flat tile's level value. A fully
// transparent colour reduces to the zero pixel, as in the 2 × 2 rule.
inline TBpp32 LevelValue(TBpp32 v) { return v.a == 0 ? TBpp32{} : v; }
inline TBpp8 LevelValue(TBpp8 v) { return v; }
inline TBpp8 LevelValue(TBpp1 v) { return TBpp8((v.v & 1) ? 255 : 0); }

// A whole source tile (or null for zeros) into the quarter of target whose
// top-left pixel is (x, y).
inline void ReduceTile(const CImage32* source, CImage32& target, int x, int y) {
  BltMipmap32(source ? source->PixelAddressNC(0, 0) : nullptr, target.PixelAddressNC(x, y));
}
inline void ReduceTile(const CImage8* source, CImage8& target, int x, int y) {
  BltMipmap8(source ? source->PixelAddressNC(0, 0) : nullptr, target.PixelAddressNC(x, y));
}
inline void ReduceTile(const CImage1* source, CImage8& target, int x, int y) {
  BltMipmap1(source ? source->PixelAddress(0, 0) : nullptr, target.PixelAddressNC(x, y));
}

// Fills the half-tile block (x, y) of dst with v by a span fill of kind 0,
// clipped to dst; a zero value creates no tile.
template <class Dst>
void FillBlock(Dst& dst, int x, int y, typename Dst::PixelType v) {
  CFillInfo<typename Dst::PixelType> info;
  info.kind = 0;
  info.alpha = 255;
  info.colour = v;
  dst.Fill(&info, x, y, Dst::kTileSize / 2, Dst::kTileSize / 2);
}

// The 64 × 64 block reductions of a whole 128-pixel tile into rows of 128
// pixels (the same values as ReduceBlock, by the row kernels).
inline void ReduceTileRows(const CImage32& tile, TBpp32* out) { BltMipmap32(tile.PixelAddressNC(0, 0), out); }
inline void ReduceTileRows(const CImage8& tile, TBpp8* out) { BltMipmap8(tile.PixelAddressNC(0, 0), out); }
inline void ReduceTileRows(const CImage1& tile, TBpp8* out) { BltMipmap1(tile.PixelAddress(0, 0), out); }

// Writes the reductions of every block of source tile (c, r) into dst by the
// on-demand rule; with writeZeros false zero values are not written at all.
// The target tile is made only for a non-zero value; a failed allocation
// writes nothing.
template <class Dst, class Src>
void ReduceTileInto(Dst& dst, const typename Src::ImageType& tile, int c, int r, bool writeZeros) {
  constexpr int T = Src::kTileSize;
  constexpr int H = T / 2;
  static_assert(T == 128 && Dst::kTileSize == 128, "the row kernels reduce 128-pixel tiles");
  const int x0 = c * H, y0 = r * H;
  const int cols = std::min(H, dst.Width() - x0), rows = std::min(H, dst.Height() - y0);
  if (cols <= 0 || rows <= 0) return;
  using Value = typename Dst::PixelType;
  Value reduced[H * T];
  ReduceTileRows(tile, reduced);
  typename Dst::ImageType* target = dst.TileGet(c >> 1, r >> 1);
  if (!target) {
    bool ink = false;
    for (int j = 0; j < rows && !ink; ++j)
      for (int i = 0; i < cols; ++i)
        if (!tile_detail::IsZeroPixel(reduced[j * T + i])) {
          ink = true;
          break;
        }
    if (!ink || !(target = dst.TileAlloc(c >> 1, r >> 1))) return;
  }
  const int tx = x0 & (Dst::kTileSize - 1), ty = y0 & (Dst::kTileSize - 1);
  for (int j = 0; j < rows; ++j) {
    const Value* from = reduced + j * T;
    for (int i = 0; i < cols; ++i)
      if (writeZeros || !tile_detail::IsZeroPixel(from[i])) target->PixelSetNC(tx + i, ty + j, from[i]);
  }
}

// Builds dst completely from src, the next larger level (or the source).
template <class Dst, class Src>
void BuildLevel(Dst* dst, const Src* src) {
  if (!dst || !src) return;
  constexpr int H = Src::kTileSize / 2;
  dst->Clear();
  for (int r = 0; r < src->TilesDown(); ++r)
    for (int c = 0; c < src->TilesAcross(); ++c) {
      const auto* tile = src->TileGet(c, r);
      if (!tile) continue;
      typename Src::PixelType flat;
      if (tile->IsFlat(&flat))
        FillBlock(*dst, c * H, r * H, LevelValue(flat));
      else
        ReduceTileInto<Dst, Src>(*dst, *tile, c, r, false);
    }
}

// Rebuilds the part of dst that comes from the rectangle (x, y, w, h) of src,
// given in src's coordinates and clipped to clipW × clipH (the full-size
// source's size, whichever level src is). Small rectangles (w + h <= 255)
// are done block by block, larger ones tile by tile.
template <class Dst, class Src>
void BuildLevelRect(Dst* dst, const Src* src, int clipW, int clipH, int x, int y, int w, int h) {
  if (!dst || !src) return;
  TClipSize size{clipW, clipH};
  TClipFillInfo clip{x, y, w, h};
  if (!ClipFillInfo(&size, &clip)) return;
  // Blocks start on even pixels, so that no block straddles two tiles.
  NRECT r(clip.x, clip.y, clip.w, clip.h);
  r.Align(2);
  constexpr int T = Src::kTileSize;
  if (r.w + r.h <= 255) {
    using Value = typename Dst::PixelType;
    for (int sy = r.y; sy < r.y + r.h; sy += 2)
      for (int sx = r.x; sx < r.x + r.w; sx += 2) {
        Value v{};
        if (sx < src->Width() && sy < src->Height())
          if (const auto* tile = src->TileGet(sx / T, sy / T)) v = ReduceBlock(*tile, sx & (T - 1), sy & (T - 1));
        dst->PixelSet(sx / 2, sy / 2, v);
      }
    return;
  }
  r.Align(T);
  if (r.h < T) return;
  r.Div(T);
  for (int row = r.y; row < r.y + r.h; ++row)
    for (int c = r.x; c < r.x + r.w; ++c) {
      const auto* tile = src->TileGet(c, row);
      typename Src::PixelType flat;
      if (!tile)
        FillBlock(*dst, c * (T / 2), row * (T / 2), typename Dst::PixelType{});
      else if (tile->IsFlat(&flat))
        FillBlock(*dst, c * (T / 2), row * (T / 2), LevelValue(flat));
      else
        ReduceTileInto<Dst, Src>(*dst, *tile, c, row, true);
    }
}

// A rectangle [x0, x1) × [y0, y1) of one level's pixels.
struct TSpan {
  int x0, y0, x1, y1;
};

// The pixels of the next smaller level (width × height) that come from span
// of the larger one: whole 2 × 2 blocks, clipped. False when none is left.
inline bool HalveSpan(TSpan& s, int width, int height) {
  s.x0 = std::max(s.x0 >> 1, 0);
  s.y0 = std::max(s.y0 >> 1, 0);
  s.x1 = std::min((s.x1 + 1) >> 1, width);
  s.y1 = std::min((s.y1 + 1) >> 1, height);
  return s.x0 < s.x1 && s.y0 < s.y1;
}

// Reduces the level pixels of span (dst's coordinates) from the blocks of src
// below them. A level tile is created where its source tile exists and is
// zeroed where that is missing.
template <class Dst, class Src>
void ReduceSpan(Dst& dst, const Src& src, const TSpan& s) {
  static_assert(Dst::kTileSize == Src::kTileSize, "a level tile takes four source tiles");
  constexpr int T = Dst::kTileSize, H = T / 2;
  // Level pixel (px, py) reduces the block at (2 px, 2 py): source tile
  // (px / H, py / H), level tile (px / T, py / T).
  for (int py = s.y0; py < s.y1;) {
    const int rowEnd = std::min(s.y1, (py / H + 1) * H);
    for (int px = s.x0; px < s.x1;) {
      const int colEnd = std::min(s.x1, (px / H + 1) * H);
      const int c = px / H, r = py / H;
      const auto* tile = src.TileGet(c, r);
      auto* target = tile ? dst.TileAlloc(c >> 1, r >> 1) : dst.TileGet(c >> 1, r >> 1);
      if (target)
        ReduceBlocks(tile, 2 * px - c * T, 2 * py - r * T, *target, px & (T - 1), py & (T - 1), colEnd - px,
                     rowEnd - py);
      px = colEnd;
    }
    py = rowEnd;
  }
}

// Rectangles of a level that wait for their reduction: a few, merged where
// that costs little more than keeping them apart.
class CStaleRects {
 public:
  static constexpr int kMax = 16;
  bool Empty() const noexcept { return m_count == 0; }
  void Clear() noexcept { m_count = 0; }
  void Add(const NRECT& r) noexcept;
  const NRECT* begin() const noexcept { return m_rects.data(); }
  const NRECT* end() const noexcept { return m_rects.data() + m_count; }
  // The same rectangles in the same order (so an Add does the same to both).
  bool SameAs(const CStaleRects& o) const noexcept {
    if (m_count != o.m_count) return false;
    for (int i = 0; i < m_count; ++i)
      if (!m_rects[size_t(i)].Same(o.m_rects[size_t(i)])) return false;
    return true;
  }

 private:
  std::array<NRECT, kMax> m_rects{};
  int m_count = 0;
};

// One level tile of a tile-by-tile build: its four quarters from source
// tiles (null for zeros), the pixels past the level's width or height zeroed.
template <class SrcImage, class DstImage>
struct TQuarterJob {
  const SrcImage* quarter[4];
  DstImage* target;
  int columns;  // pixels of the tile inside the level across
  int rows;     // and down
};

// Reduces source (null for zeros) into quarter q of target (0 top left, 1 top
// right, 2 bottom left, 3 bottom right), then zeroes the quarter's pixels
// at or past columns across or rows down: the share of one source tile in a
// tile-by-tile build.
void ReduceQuarter(const CImage32* source, CImage32& target, int q, int columns, int rows);
void ReduceQuarter(const CImage8* source, CImage8& target, int q, int columns, int rows);
void ReduceQuarter(const CImage1* source, CImage8& target, int q, int columns, int rows);

// Runs the jobs, on worker threads when there are many.
void ReduceQuarters(const TQuarterJob<CImage32, CImage32>* jobs, size_t count);
void ReduceQuarters(const TQuarterJob<CImage8, CImage8>* jobs, size_t count);
void ReduceQuarters(const TQuarterJob<CImage1, CImage8>* jobs, size_t count);

// Builds dst tile by tile: dst tile (c, r) takes the reductions of source
// tiles (2c, 2r), (2c + 1, 2r), (2c, 2r + 1), (2c + 1, 2r + 1) in its four
// quarters (zeros for a missing one); a dst tile whose four source tiles are
// all missing is deleted. Tiles are created and deleted on the calling
// thread, the reductions then run side by side.
template <class Dst, class Src>
void BuildLevelQuarters(Dst* dst, const Src* src) {
  if (!dst || !src) return;
  constexpr int T = Dst::kTileSize;
  using Job = TQuarterJob<typename Src::ImageType, typename Dst::ImageType>;
  std::vector<Job> jobs;
  jobs.reserve(size_t(dst->TilesAcross()) * size_t(dst->TilesDown()));
  for (int r = 0; r < dst->TilesDown(); ++r)
    for (int c = 0; c < dst->TilesAcross(); ++c) {
      Job job{{src->TileGet(2 * c, 2 * r), src->TileGet(2 * c + 1, 2 * r), src->TileGet(2 * c, 2 * r + 1),
               src->TileGet(2 * c + 1, 2 * r + 1)},
              nullptr, std::min(T, dst->Width() - c * T), std::min(T, dst->Height() - r * T)};
      if (!job.quarter[0] && !job.quarter[1] && !job.quarter[2] && !job.quarter[3]) {
        dst->TileFree(c, r);
        continue;
      }
      // Every pixel of the tile is written by its job (quarters, and zeros
      // past the level's edge), so a new tile is not cleared here first:
      // that would fault its pages in on this thread, one tile after another.
      job.target = dst->TileAllocUnclearedNC(c, r);
      if (job.target) jobs.push_back(job);
    }
  ReduceQuarters(jobs.data(), jobs.size());
}

// While one lives, the level builds of its thread (BuildLevelQuarters,
// BeginLevelQuarters) stay on that thread: for callers already running side
// by side on every worker, whose nested calls would only add threads.
class CLevelBuildsOnThisThread {
 public:
  CLevelBuildsOnThisThread() noexcept;
  ~CLevelBuildsOnThisThread();
  CLevelBuildsOnThisThread(const CLevelBuildsOnThisThread&) = delete;
  CLevelBuildsOnThisThread& operator=(const CLevelBuildsOnThisThread&) = delete;

 private:
  bool m_was;
};

// The tile-by-tile build of dst from src (BuildLevelQuarters) made as src's
// tiles come, each while it is still in the cache (from a decoder): Begin,
// on one thread, is given the place of every tile src will hold and makes
// the dst tiles they reach (deleting the others) with their quarters that
// no src tile fills; Add then reduces one src tile into its quarter, for
// different src tiles on different threads at once. Once every src tile
// is added, dst holds the tiles and pixels BuildLevelQuarters gives it.
// Begin makes the dst tiles on the workers, as the decoders make theirs,
// and returns false, leaving dst for a whole build, when dst does not have
// the size of src halved, src is too small for a tile-by-tile build or a
// tile cannot be made.
bool BeginLevelQuarters(CImageTile32& dst, const CImageTile32& src, const std::vector<std::pair<int32_t, int32_t>>& places);
bool BeginLevelQuarters(CImageTile8& dst, const CImageTile8& src, const std::vector<std::pair<int32_t, int32_t>>& places);
bool BeginLevelQuarters(CImageTile8& dst, const CImageTile1& src, const std::vector<std::pair<int32_t, int32_t>>& places);
template <class Dst, class Src>
void AddLevelQuarter(Dst& dst, const typename Src::ImageType& tile, int c, int r) {
  constexpr int T = Dst::kTileSize;
  auto* target = dst.TileGet(c >> 1, r >> 1);
  if (!target) return;
  ReduceQuarter(&tile, *target, (c & 1) + 2 * (r & 1), std::min(T, dst.Width() - (c >> 1) * T),
                std::min(T, dst.Height() - (r >> 1) * T));
}

}  // namespace mipmap_detail

// The shape shared by the tiled mipmaps.
template <class SourceTile, class LevelTile, int Levels, bool RoundDown>
class CMipmapTileBase {
 public:
  static constexpr int kLevels = Levels;

  CMipmapTileBase() {
    for (auto& level : m_levels) level = std::make_unique<LevelTile>();
  }
  CMipmapTileBase(const CMipmapTileBase&) = delete;
  CMipmapTileBase& operator=(const CMipmapTileBase&) = delete;

  // Slot 0: the full-size source; not owned.
  void SetSource(SourceTile* source) noexcept { m_source = source; }
  SourceTile* Source() const noexcept { return m_source; }
  // Level k (1..Levels), or null outside that range or after FreeMipmap.
  // Level 0 is the source when it has the levels' type. Stale parts of
  // levels 1..k are reduced first; callers on several threads at once wait
  // for the one that does it.
  LevelTile* Level(int k) const noexcept {
    if (k == 0) {
      if constexpr (std::is_same_v<SourceTile, LevelTile>) return m_source;
      return nullptr;
    }
    if (unsigned(k - 1) >= unsigned(Levels)) return nullptr;
    if (m_staleLevels.load(std::memory_order_acquire) & ((2u << k) - 2u))
      const_cast<CMipmapTileBase*>(this)->Freshen(k);
    return m_levels[k - 1].get();
  }
  // Level k as it stands, stale parts included: for building the levels.
  LevelTile* LevelAsIs(int k) const noexcept {
    if (k == 0) {
      if constexpr (std::is_same_v<SourceTile, LevelTile>) return m_source;
      return nullptr;
    }
    return unsigned(k - 1) < unsigned(Levels) ? m_levels[k - 1].get() : nullptr;
  }
  // True while some level waits for a reduction.
  bool HasStale() const noexcept { return m_staleLevels.load(std::memory_order_acquire) != 0; }
  // Marks every level stale where it comes from the rectangle (full-size
  // coordinates, clipped to the source).
  void MarkStale(int x, int y, int w, int h) {
    if (!m_source || w <= 0 || h <= 0) return;
    TClipSize size{m_source->Width(), m_source->Height()};
    TClipFillInfo clip{x, y, w, h};
    if (!ClipFillInfo(&size, &clip)) return;
    const NRECT r(clip.x, clip.y, clip.w, clip.h);
    std::lock_guard<std::mutex> lock(m_staleLock);
    // Levels that are all stale hold the same list: each after the first
    // that held what its predecessor held takes the predecessor's result.
    mipmap_detail::CStaleRects before = m_stale[0];
    m_stale[0].Add(r);
    for (int k = 1; k < Levels; ++k) {
      if (m_stale[k].SameAs(before)) {
        m_stale[k] = m_stale[k - 1];
      } else {
        before = m_stale[k];
        m_stale[k].Add(r);
      }
    }
    m_staleLevels.store(((2u << Levels) - 2u), std::memory_order_release);
  }
  // Forgets the stale rectangles: the levels are rebuilt or emptied whole.
  void DropStale() noexcept {
    std::lock_guard<std::mutex> lock(m_staleLock);
    for (auto& rects : m_stale) rects.Clear();
    m_staleLevels.store(0, std::memory_order_release);
  }
  // Size of level k for the current source (0 without one).
  int LevelWidth(int k) const noexcept {
    return m_source ? mipmap_detail::LevelSize(m_source->Width(), k, RoundDown) : 0;
  }
  int LevelHeight(int k) const noexcept {
    return m_source ? mipmap_detail::LevelSize(m_source->Height(), k, RoundDown) : 0;
  }

  // Deletes the levels; their slots become null.
  void FreeMipmap() noexcept {
    DropStale();
    for (auto& level : m_levels) level.reset();
  }
  // Deletes every tile of every level (with a source set).
  void Clear() noexcept {
    if (!m_source) return;
    DropStale();
    for (auto& level : m_levels)
      if (level) level->Clear();
  }
  // Sizes every level for the source (with a source set), which leaves it
  // without tiles. False when a level cannot be sized.
  bool Resize() {
    if (!m_source) return true;
    DropStale();
    bool sized = true;
    for (int k = 1; k <= Levels; ++k)
      if (LevelTile* level = LevelAsIs(k)) sized = level->Resize(LevelWidth(k), LevelHeight(k)) && sized;
    return sized;
  }
  // Builds level dst completely from the next larger level src.
  void CreateMipmap(LevelTile* dst, const LevelTile* src) { mipmap_detail::BuildLevel(dst, src); }
  // True when every level has the size the source asks for.
  bool IsSized() const noexcept {
    for (int k = 1; k <= Levels; ++k) {
      const LevelTile* level = LevelAsIs(k);
      if (level && (level->Width() != LevelWidth(k) || level->Height() != LevelHeight(k))) return false;
    }
    return true;
  }

 protected:
  // Rebuilds levels 1..count over a rectangle in full-size coordinates;
  // false without a source or when the rectangle misses it.
  bool UpdateLevels(int x, int y, int w, int h, int count) {
    if (!m_source) return false;
    TClipSize size{m_source->Width(), m_source->Height()};
    TClipFillInfo clip{x, y, w, h};
    if (!ClipFillInfo(&size, &clip)) return false;
    for (int i = 0; i < count && i < Levels; ++i) {
      NRECT r(clip.x, clip.y, clip.w, clip.h);
      r.Align(2 << i);
      r.Div(1 << i);
      if (i == 0)
        BuildRect(Level(1), m_source, r);
      else
        BuildRect(Level(i + 1), Level(i), r);
    }
    return true;
  }
  template <class Src>
  void BuildRect(LevelTile* dst, const Src* src, const NRECT& r) {
    if (!m_source) return;
    mipmap_detail::BuildLevelRect(dst, src, m_source->Width(), m_source->Height(), r.x, r.y, r.w, r.h);
  }
  void CopyLevels(const CMipmapTileBase& other) {
    DropStale();
    for (int k = 1; k <= Levels; ++k)
      if (LevelAsIs(k) && other.Level(k)) LevelAsIs(k)->Copy(*other.Level(k));
  }

 private:
  // Reduces the stale rectangles of levels 1..k, in order, so that each
  // level reads an up-to-date level above it.
  void Freshen(int k) noexcept {
    std::lock_guard<std::mutex> lock(m_staleLock);
    uint32_t stale = m_staleLevels.load(std::memory_order_relaxed);
    // Levels not of the source's size are rebuilt whole by whoever sizes
    // them; a missing level stops the chain, as a rebuild does.
    if (m_source && IsSized()) {
      for (int level = 1; level <= k; ++level) {
        const uint32_t bit = 1u << level;
        if (!(stale & bit)) continue;
        LevelTile* dst = LevelAsIs(level);
        const LevelTile* src = LevelAsIs(level - 1);
        if (!dst || (level > 1 && !src)) {
          for (int rest = level; rest <= Levels; ++rest) m_stale[rest - 1].Clear();
          stale = 0;
          break;
        }
        if (level == 1)
          ReduceStale(*dst, *m_source, level);
        else
          ReduceStale(*dst, *src, level);
        m_stale[level - 1].Clear();
        stale &= ~bit;
      }
      m_staleLevels.store(stale, std::memory_order_release);
      return;
    }
    for (auto& rects : m_stale) rects.Clear();
    m_staleLevels.store(0, std::memory_order_release);
  }
  // Reduces level's stale rectangles (full-size coordinates) from src, the
  // level above it.
  template <class Src>
  void ReduceStale(LevelTile& dst, const Src& src, int level) noexcept {
    for (const NRECT& r : m_stale[level - 1]) {
      mipmap_detail::TSpan span{r.x, r.y, r.x + r.w, r.y + r.h};
      bool left = true;
      for (int i = 1; i <= level && left; ++i) left = mipmap_detail::HalveSpan(span, LevelWidth(i), LevelHeight(i));
      if (left) mipmap_detail::ReduceSpan(dst, src, span);
    }
  }

  SourceTile* m_source = nullptr;
  std::unique_ptr<LevelTile> m_levels[Levels];
  // Bit k set while level k has stale rectangles.
  mutable std::atomic<uint32_t> m_staleLevels{0};
  mutable std::mutex m_staleLock;
  mipmap_detail::CStaleRects m_stale[Levels];
};

// Mipmap of a 32-bit or 8-bit tiled image: layers, selections, frames.
template <class Tile, int Levels>
class CMipmapTile : public CMipmapTileBase<Tile, Tile, Levels, false> {
  using Base = CMipmapTileBase<Tile, Tile, Levels, false>;

 public:
  using Base::CreateMipmap;
  // Each level becomes a copy of the other's; the source is not touched.
  void Copy(const CMipmapTile& other) { this->CopyLevels(other); }
  // Rebuilds the part of dst that comes from the rectangle of src (src's
  // coordinates, clipped to the source's size).
  void CreateMipmap(Tile* dst, const Tile* src, int x, int y, int w, int h) {
    this->BuildRect(dst, src, NRECT(x, y, w, h));
  }
  // Rebuilds levels 1..count over a rectangle in full-size coordinates.
  bool Update(int x, int y, int w, int h, int count) { return this->UpdateLevels(x, y, w, h, count); }
  // Fills every level completely with value (every tile created).
  void Fill(TBpp8 value)
    requires std::same_as<typename Tile::PixelType, TBpp8>
  {
    if (!this->Source()) return;
    this->DropStale();
    for (int k = 1; k <= Levels; ++k)
      if (Tile* level = this->LevelAsIs(k)) level->Fill(value);
  }
};

// Mipmap of a tiled texture, level sizes rounded down to even.
template <class Tile, int Levels>
class CMipmapTileLoop : public CMipmapTileBase<Tile, Tile, Levels, true> {};

// Mipmap of a 1-bit tiled image with 8-bit levels: monochrome reduces to grey.
template <class Tile1, class Tile8, int Levels>
class CMipmapTile2 : public CMipmapTileBase<Tile1, Tile8, Levels, false> {
  using Base = CMipmapTileBase<Tile1, Tile8, Levels, false>;

 public:
  using Base::CreateMipmap;
  void Copy(const CMipmapTile2& other) { this->CopyLevels(other); }
  void CreateMipmap(Tile8* dst, const Tile8* src, int x, int y, int w, int h) {
    this->BuildRect(dst, src, NRECT(x, y, w, h));
  }
  // Level 1 from the 1-bit source, completely or over a rectangle.
  void CreateMipmapFirst(Tile8* dst, const Tile1* src) { mipmap_detail::BuildLevel(dst, src); }
  void CreateMipmapFirst(Tile8* dst, const Tile1* src, int x, int y, int w, int h) {
    this->BuildRect(dst, src, NRECT(x, y, w, h));
  }
  bool Update(int x, int y, int w, int h, int count) { return this->UpdateLevels(x, y, w, h, count); }
  // Rebuilds every level in order; false without a source.
  bool Update() {
    if (!this->Source()) return false;
    for (int k = 0; k < Levels; ++k) Update(k);
    return true;
  }
  // Rebuilds level k + 1 (k = 0: from the source); false without a source.
  bool Update(int k) {
    if (!this->Source()) return false;
    if (k == 0)
      CreateMipmapFirst(this->Level(1), this->Source());
    else
      CreateMipmap(this->Level(k + 1), this->Level(k));
    return true;
  }
};

// Resizes and rebuilds every level of a tiled mipmap, tile by tile wherever
// the larger level is at least one tile in both directions (and always for
// the first 8-bit level of a 1-bit source). Levels already of the right size
// keep their tiles, which the rebuild overwrites or frees: refreshing a large
// layer then allocates nothing.
template <class SourceTile, class LevelTile, int Levels, bool RoundDown>
void UpdateMipmapFast(CMipmapTileBase<SourceTile, LevelTile, Levels, RoundDown>& m) {
  UpdateMipmapFastFrom(m, 1);
}

// The same for levels first..Levels only, the levels above them being up to
// date already (levels of the wrong size are all rebuilt).
template <class SourceTile, class LevelTile, int Levels, bool RoundDown>
void UpdateMipmapFastFrom(CMipmapTileBase<SourceTile, LevelTile, Levels, RoundDown>& m, int first) {
  if (!m.Source()) return;
  m.DropStale();
  if (!m.IsSized()) {
    m.Resize();
    first = 1;
  }
  constexpr int T = SourceTile::kTileSize;
  for (int k = std::max(first, 1); k <= Levels; ++k) {
    LevelTile* dst = m.LevelAsIs(k);
    if (k == 1) {
      const SourceTile* src = m.Source();
      if (!dst) continue;
      if (!std::is_same_v<SourceTile, LevelTile> || (src->Width() >= T && src->Height() >= T))
        mipmap_detail::BuildLevelQuarters(dst, src);
      else
        mipmap_detail::BuildLevel(dst, src);
      continue;
    }
    const LevelTile* src = m.LevelAsIs(k - 1);
    if (!dst || !src) continue;
    if (src->Width() >= T && src->Height() >= T)
      mipmap_detail::BuildLevelQuarters(dst, src);
    else
      mipmap_detail::BuildLevel(dst, src);
  }
}

// Marks the level pixels that come from the rectangle (full-size
// coordinates) stale: the next Level(k) reduces them, level by level, which
// leaves every level as a complete rebuild makes it. A level tile is created
// where its source tile exists and is zeroed where that is missing.
template <class Tile, int Levels>
void UpdateMipmapFast(CMipmapTile<Tile, Levels>& m, int x, int y, int w, int h) {
  m.MarkStale(x, y, w, h);
}
template <class Tile1, class Tile8, int Levels>
void UpdateMipmapFast(CMipmapTile2<Tile1, Tile8, Levels>& m, int x, int y, int w, int h) {
  m.MarkStale(x, y, w, h);
}

// Mipmap of a plain 32-bit or 8-bit image (brush stamps). The levels are
// owned and created at construction.
template <class Image, int Levels, class Pixel>
class CMipmap {
 public:
  CMipmap() {
    for (auto& level : m_levels) level = std::make_unique<Image>();
  }
  CMipmap(const CMipmap&) = delete;
  CMipmap& operator=(const CMipmap&) = delete;

  void SetSource(Image* source) noexcept { m_source = source; }
  Image* Source() const noexcept { return m_source; }
  // Level k (1..Levels); level 0 is the source; null otherwise or after
  // FreeMipmap.
  Image* Level(int k) const noexcept {
    if (k == 0) return m_source;
    return unsigned(k - 1) < unsigned(Levels) ? m_levels[k - 1].get() : nullptr;
  }

  // Sizes every level for the source (rounded up to even) and fills it with
  // zero. False when a level cannot be sized.
  bool Resize() {
    if (!m_source) return true;
    bool sized = true;
    for (int k = 1; k <= Levels; ++k) {
      Image* level = Level(k);
      if (!level) continue;
      if (!level->Resize(mipmap_detail::LevelSize(m_source->Width(), k, false),
                         mipmap_detail::LevelSize(m_source->Height(), k, false))) {
        sized = false;
        continue;
      }
      Zero(*level);
    }
    return sized;
  }
  // Fills dst with zero, then writes the non-zero 2 × 2 averages of src's
  // blocks that lie wholly inside src at half their position.
  void CreateMipmap(Image* dst, const Image* src) {
    if (!dst || !src) return;
    Zero(*dst);
    const int w = src->Width(), h = src->Height();
    for (int y = 0; y + 1 < h; y += 2)
      for (int x = 0; x + 1 < w; x += 2) {
        const Pixel v = PixelGetAverage2x2(src->PixelAddressNC(x, y), w);
        if (!tile_detail::IsZeroPixel(v)) dst->PixelSet(x / 2, y / 2, v);
      }
  }
  void FreeMipmap() noexcept {
    for (auto& level : m_levels) level.reset();
  }

 private:
  static void Zero(Image& image) {
    if (auto* pixels = image.PixelAddress(0, 0)) std::memset(pixels, 0, image.BlockBytes());
  }

  Image* m_source = nullptr;
  std::unique_ptr<Image> m_levels[Levels];
};

}  // namespace neet
