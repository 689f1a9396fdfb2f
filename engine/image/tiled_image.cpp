/*
 * Stores an image as a grid of T × T tiles made on demand; a missing tile stands for zeros. Resize
 * fixes the size and the grid's dimensions, and EnsureGrid makes the grid itself when a tile is
 * first wanted. Fills and lines work a row at a time: CachePush gathers the row into a line cache
 * indexed by image column, a span function changes it there, and CachePop writes it back and
 * creates tiles where needed. CachePop stores whole tile segments, so the same span must have been
 * pushed first. Copies between tiled images work on whole tiles instead.
 */
#include "engine/image/tiled_image.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace neet {

// The old pixels are gone whatever the outcome. An unchanged size keeps the dimensions and just
// empties the image; a refused size leaves an image of 0 × 0.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Resize(int w, int h) {
  Clear();
  if (w == m_width && h == m_height) return true;

  m_tiles.reset();
  m_width = m_height = m_across = m_down = m_count = 0;
  if (w < 0 || h < 0) return false;

  // Pixel indices into a line cache and grid indices are ints.
  const long long across = (static_cast<long long>(w) + T - 1) / T;
  const long long down = (static_cast<long long>(h) + T - 1) / T;
  // The divisions round up: with T = 128 a width of 300 gives (300 + 127) / 128 = 3 columns. All
  // three products are formed in long long, so the tests themselves cannot overflow.
  if (across * T > INT_MAX || down * T > INT_MAX || across * down > INT_MAX) return false;

  // The grid comes with the first tile (EnsureGrid).
  m_across = static_cast<int>(across);
  m_width = w;
  m_height = h;
  m_down = static_cast<int>(down);
  m_count = static_cast<int>(across * down);
  return true;
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::EnsureGrid() {
  if (m_tiles) return true;
  if (m_count <= 0) return false;
  // Array new default-constructs the pointers, so every entry starts null, which is how a missing
  // tile is recorded.
  m_tiles.reset(new (std::nothrow) std::unique_ptr<I>[m_count]);
  return m_tiles != nullptr;
}

// Unlike Clear, this also gives up the size and the serial slots, so a Resize must come before the
// image can hold tiles again.
template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::Free() noexcept {
  m_tiles.reset();
  m_serial.reset();
  m_serialCount = 0;
  m_width = m_height = m_across = m_down = m_count = 0;
}

// The size and the slot array stay; only the grid with its tiles goes, and each slot is reset.
template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::Clear() noexcept {
  m_tiles.reset();
  InvalidateSerialSlots();
}

// An existing tile comes back with its pixels untouched; only a new one is zeroed. Column and row
// are not checked here, so the caller must keep them inside the grid.
template <class I, int T, class P, class M>
I* CImageTile<I, T, P, M>::TileAllocNC(int column, int row) {
  if (!EnsureGrid()) return nullptr;
  if (I* tile = m_tiles[column + row * m_across].get()) return tile;
  I* tile = TileAllocUnclearedNC(column, row);
  if (tile) std::memset(TileBytes(tile), 0, kTileBytes);
  return tile;
}

// A tile made here has not been zeroed, and since an existing tile is returned in the same way,
// the caller cannot tell the two apart. It must therefore write all the pixels itself.
template <class I, int T, class P, class M>
I* CImageTile<I, T, P, M>::TileAllocUnclearedNC(int column, int row) {
  if (!EnsureGrid()) return nullptr;
  std::unique_ptr<I>& entry = m_tiles[column + row * m_across];
  if (entry) return entry.get();
  std::unique_ptr<I> tile(new (std::nothrow) I);
  if (!tile || !tile->Resize(T, T)) return nullptr;
  // The tile enters the grid only once its pixel memory exists, so a non-null entry can be used
  // without a further test.
  entry = std::move(tile);
  return entry.get();
}

// Copies the full tile block, with any pixels that lie beyond the image edge. False means that the
// tile could not be had and the position is still empty.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::CopyTile(const I& from, int column, int row) {
  I* to = TileAllocNC(column, row);
  if (!to) return false;
  std::memcpy(TileBytes(to), TileBytes(&from), kTileBytes);
  return true;
}

template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::TileAllocPosRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  // Tile c covers [c T, (c + 1) T): the columns from floor(x / T) to
  // floor((x + w − 1) / T), limited to the grid.
  auto floorDiv = [](long long v) { return v >= 0 ? v / T : -((-v + T - 1) / T); };
  // Plain division would round −101 / 128 to 0. A request with x = −200 and w = 100 ends at −101;
  // floorDiv gives −1 for it, so c1 lies below c0 and no tile is made in column 0.
  const long long c0 = std::max<long long>(floorDiv(x), 0);
  const long long c1 = std::min<long long>(floorDiv(static_cast<long long>(x) + w - 1), m_across - 1);
  const long long r0 = std::max<long long>(floorDiv(y), 0);
  const long long r1 = std::min<long long>(floorDiv(static_cast<long long>(y) + h - 1), m_down - 1);
  for (long long r = r0; r <= r1; ++r)
    for (long long c = c0; c <= c1; ++c) TileAllocNC(static_cast<int>(c), static_cast<int>(r));
}

template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::TileFree(int column, int row) noexcept {
  if (!m_tiles || !InGrid(column, row)) return;
  std::unique_ptr<I>& entry = m_tiles[column + row * m_across];
  if (!entry) return;
  entry.reset();
  InvalidateSerialSlots();
}

// Hands over ownership of the tile without touching pixels. Both images must have the same size,
// since one index serves both grids, and a position already filled here is refused rather than
// replaced.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::TileMoveFrom(CImageTile& from, int column, int row) {
  if (from.m_width != m_width || from.m_height != m_height || !InGrid(column, row) || !from.m_tiles) return false;
  std::unique_ptr<I>& source = from.m_tiles[column + row * m_across];
  if (!source || !EnsureGrid() || m_tiles[column + row * m_across]) return false;
  m_tiles[column + row * m_across] = std::move(source);
  return true;
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::AllocateSerialSlots(int count) {
  m_serial.reset();
  // The count is zeroed before the allocation, so that after a failure InvalidateSerialSlots loops
  // over nothing instead of a null array.
  m_serialCount = 0;
  if (count <= 0) return true;
  m_serial.reset(new (std::nothrow) TSerialSlot[count]);
  if (!m_serial) return false;
  m_serialCount = count;
  return true;
}

template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::InvalidateSerialSlots() noexcept {
  for (int i = 0; i < m_serialCount; ++i) m_serial[i] = TSerialSlot{};
}

// Gives the range of tile columns for the pixels from x up to end. The result first = 0, last = −1
// makes the callers' loops run zero times.
template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::SpanColumns(int x, long long end, int& first, int& last) const noexcept {
  // An end on a tile boundary includes the column that starts there; a span
  // wholly left or right of the grid has no column.
  first = 0;
  last = -1;
  if (end <= 0 || x >= static_cast<long long>(m_across) * T) return;
  first = std::max(x, 0) >> kShift;
  // With T = 128, x = 100 and end = 160 give columns 0 to 1. x = 0 and end = 128 also give 0 to 1,
  // where the grid has a second column; a line cache therefore has to hold more than the span
  // itself.
  last = static_cast<int>(std::min<long long>(end >> kShift, m_across - 1));
}

template <class I, int T, class P, class M>
P* CImageTile<I, T, P, M>::CachePush(P* buffer, int x, int y, int w) {
  if (!buffer) return nullptr;
  // The part left of the image is cut off the width, so the right end stays put: x = −10, w = 30
  // becomes x = 0, w = 20.
  if (x < 0) {
    w += x;
    if (w <= 0) return nullptr;
    x = 0;
  }
  // As unsigned, a negative y becomes a huge number, so one comparison rejects rows above and
  // below the image.
  if (unsigned(y) >= unsigned(m_height) || m_across == 0) return nullptr;
  int first, last;
  SpanColumns(x, static_cast<long long>(x) + w, first, last);
  const std::unique_ptr<I>* tiles = m_tiles ? &m_tiles[(y >> kShift) * m_across] : nullptr;
  const size_t offset = size_t(y & kMask) * kRowBytes;
  auto* out = reinterpret_cast<uint8_t*>(buffer);
  // Whole tile rows are loaded even where the span covers only part of them, because CachePop
  // later stores whole tile rows. Segments without a tile must be zeroed, as the buffer may still
  // hold an earlier row.
  for (int c = first; c <= last; ++c) {
    uint8_t* segment = out + size_t(c) * kRowBytes;
    if (const I* tile = tiles ? tiles[c].get() : nullptr)
      std::memcpy(segment, TileBytes(tile) + offset, kRowBytes);
    else
      std::memset(segment, 0, kRowBytes);
  }
  return buffer;
}

// Takes the buffer as CachePush filled it for the same span. With x = 100 and w = 60 it stores
// pixels 0 to 255, so the neighbours outside 100 to 159 must hold their current values. Returns
// whether a segment was stored; *lost is only ever set to true, so one flag can collect the result
// of many rows.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::CachePop(const P* buffer, int x, int y, int w, bool* lost) {
  const long long end = static_cast<long long>(x) + w;
  if (!buffer || unsigned(y) >= unsigned(m_height) || end <= 0 || m_across == 0) return false;
  int first, last;
  SpanColumns(x, end, first, last);
  const int tileRow = y >> kShift;
  const size_t offset = size_t(y & kMask) * kRowBytes;
  const auto* in = reinterpret_cast<const uint8_t*>(buffer);
  bool written = false;
  for (int c = first; c <= last; ++c) {
    const uint8_t* segment = in + size_t(c) * kRowBytes;
    I* tile = TileGet(c, tileRow);
    if (!tile) {
      // Zeros over a missing tile change nothing, so no tile is made for them. An existing tile is
      // written even with zeros, since its old pixels have to go.
      if (!tile_detail::AnyNonZero(segment, kRowBytes)) continue;
      tile = TileAllocNC(c, tileRow);
      if (!tile) {
        if (lost) *lost = true;
        continue;
      }
    }
    std::memcpy(TileBytes(tile) + offset, segment, kRowBytes);
    written = true;
  }
  return written;
}

// Answers by tiles, not by pixels: a tile holding only zeros counts, and so does one in the extra
// column that SpanColumns adds at a tile boundary. True may thus cost a needless read, while false
// means that the span is all zero.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::IsLineAllocated(int x, int y, int w) const noexcept {
  if (!m_tiles || unsigned(y) >= unsigned(m_height) || m_across == 0) return false;
  int first, last;
  SpanColumns(x, static_cast<long long>(x) + w, first, last);
  const std::unique_ptr<I>* tiles = &m_tiles[(y >> kShift) * m_across];
  for (int c = first; c <= last; ++c)
    if (tiles[c]) return true;
  return false;
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Fill(const CFillInfo<P>* info, int x, int y, int w, int h) {
  if (!info) return false;
  TClipSize size{m_width, m_height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return false;
  const LineCache line(*this);
  P* buffer = line.Row();
  if (!buffer) return false;
  // Each row makes the round trip through one line cache. Where the filled segment is still all
  // zero, CachePop leaves a missing tile missing.
  for (int row = r.y; row < r.y + r.h; ++row) {
    if (!CachePush(buffer, r.x, row, r.w)) continue;
    neet::Fill(info, buffer, r.x, r.w);
    CachePop(buffer, r.x, row, r.w);
  }
  return true;
}

// Both ends belong to the span and may come in either order: x1 = 10, x2 = 4 fills 4 to 10, seven
// pixels. On an image 8 wide, hi is cut to 7 and n becomes 4.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::DrawSpan(int kind, int x1, int x2, int y, P colour, uint8_t opacity) {
  if (unsigned(y) >= unsigned(m_height)) return false;
  int lo = std::min(x1, x2);
  int hi = std::max(x1, x2);
  if (hi < 0 || lo >= m_width) return false;
  lo = std::max(lo, 0);
  hi = std::min(hi, m_width - 1);
  CFillInfo<P> info;
  info.kind = kind;
  info.alpha = opacity;
  info.colour = colour;
  const int n = hi - lo + 1;
  const LineCache line(*this);
  P* buffer = CachePush(line.Row(), lo, y, n);
  if (!buffer) return false;
  neet::Fill(&info, buffer, lo, n);
  CachePop(buffer, lo, y, n);
  return true;
}

// Here true also covers spans with nothing to draw, such as non-finite ends or a span off the row.
// False is left for a y outside the image or a line cache that cannot be had.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::DrawXLineAA(double x1, double x2, int y, P colour, uint8_t opacity) {
  if (unsigned(y) >= unsigned(m_height)) return false;
  if (!std::isfinite(x1) || !std::isfinite(x2)) return true;
  double lo = std::min(x1, x2);
  double hi = std::max(x1, x2);
  if constexpr (std::is_same_v<P, TBpp1>) {
    // The 1-bit span has no coverage: keep both ends on the row.
    if (hi < 0 || lo >= m_width) return true;
    lo = std::clamp(lo, 0.0, double(m_width - 1));
    hi = std::clamp(hi, 0.0, double(m_width - 1));
  } else {
    // Far ends only keep the integer conversions below defined; the fill
    // clips to the row itself.
    constexpr double kFar = 1e9;
    // At both limits the count below is 2,000,000,001, which still fits an int.
    lo = std::clamp(lo, -kFar, kFar);
    hi = std::clamp(hi, -kFar, kFar);
  }
  const int start = static_cast<int>(lo);
  // The count may stop one short of the last pixel: lo = 126.7 and hi = 128.2 give start = 126 and
  // n = 2, so the end is 128. Pixel 128 is still in the cache because SpanColumns includes the
  // column that starts at the end.
  const int n = static_cast<int>(hi - lo + 1.0);
  CFillInfo<P> info;
  info.kind = 0;
  info.alpha = opacity;
  info.colour = colour;
  const LineCache line(*this);
  if (!line.Row()) return false;
  P* buffer = CachePush(line.Row(), start, y, n);
  if (!buffer) return true;
  neet::FillAA(&info, buffer, m_width, lo, hi);
  CachePop(buffer, start, y, n);
  return true;
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Blt(const CBltInfo<P>* info, int dx, int dy, CImageTile& source, int sx, int sy, int w,
                                 int h, bool* lost) {
  if (!info) return false;
  TClipSize sourceSize{source.m_width, source.m_height};
  TClipSize size{m_width, m_height};
  TClipBltInfo c{sx, sy, w, h, dx, dy};
  if (!ClipBltInfo(&sourceSize, &size, &c)) return false;
  if (c.h <= 0) return true;
  return tile_detail::BltTileRows(info, *this, c.dx, c.dy, source, c.sx, c.sy, c.w, c.h, lost);
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Copy(const CImageTile& source) {
  if (&source == this) return true;
  if (m_tiles && source.m_tiles && source.m_width == m_width && source.m_height == m_height) {
    // Same size: the tiles this image has are written over where the source
    // has one and freed where it has none. Freeing a large image only to
    // allocate it again costs more than the copy itself (the fresh pages are
    // faulted in and zeroed), and the backup copies of the active layer are
    // taken this way at every change of the active layer.
    InvalidateSerialSlots();
    bool complete = true;
    for (int i = 0; i < m_count; ++i) {
      // CopyTile stands left of && so that it runs even after an earlier failure; one tile without
      // memory leaves one hole and does not stop the copy.
      if (const I* from = source.m_tiles[i].get())
        complete = CopyTile(*from, i % m_across, i / m_across) && complete;
      else
        m_tiles[i].reset();
    }
    return complete;
  }
  // Reached when the sizes differ or either grid is missing. Resize empties the image even at
  // equal size, so a source without tiles needs nothing more.
  if (!Resize(source.m_width, source.m_height)) return false;
  if (!source.m_tiles) return true;
  bool complete = true;
  for (int i = 0; i < m_count; ++i)
    if (const I* from = source.m_tiles[i].get()) complete = CopyTile(*from, i % m_across, i / m_across) && complete;
  return complete;
}

// Shifts by whole tiles only, so x and y must be multiples of T; negative ones are allowed. The
// image keeps its own size, and tiles that land outside its grid are dropped.
template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Copy(int x, int y, const CImageTile& source) {
  if (x % T != 0 || y % T != 0) return false;
  const int shiftColumns = x / T;
  const int shiftRows = y / T;
  if (&source == this) {
    // Tiles change places within the grid; no pixel moves.
    if (!m_tiles) return true;
    // A second grid is needed because a tile's new place may still hold a tile that has not moved
    // yet. If it cannot be had, the image stays as it was.
    std::unique_ptr<std::unique_ptr<I>[]> moved(new (std::nothrow) std::unique_ptr<I>[m_count]);
    if (!moved) return false;
    for (int r = 0; r < m_down; ++r)
      for (int c = 0; c < m_across; ++c) {
        std::unique_ptr<I>& tile = m_tiles[c + r * m_across];
        const long long nc = static_cast<long long>(c) + shiftColumns;
        const long long nr = static_cast<long long>(r) + shiftRows;
        if (tile && nc >= 0 && nc < m_across && nr >= 0 && nr < m_down)
          moved[nc + nr * m_across] = std::move(tile);
      }
    // Tiles shifted off the grid were left in the old array and are destroyed with it here. With
    // three columns and x = 256, column 0 goes to 2, while columns 1 and 2 are lost.
    m_tiles = std::move(moved);
    InvalidateSerialSlots();
    return true;
  }
  Clear();
  if (!source.m_tiles) return true;
  bool complete = true;
  for (int r = 0; r < source.m_down; ++r)
    for (int c = 0; c < source.m_across; ++c) {
      const I* from = source.m_tiles[c + r * source.m_across].get();
      if (!from) continue;
      const long long nc = static_cast<long long>(c) + shiftColumns;
      const long long nr = static_cast<long long>(r) + shiftRows;
      if (nc < 0 || nc >= m_across || nr < 0 || nr >= m_down) continue;
      complete = CopyTile(*from, static_cast<int>(nc), static_cast<int>(nr)) && complete;
    }
  return complete;
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Copy(const I* source) {
  if (!source) return false;
  if (!Resize(source->Width(), source->Height())) return false;
  const LineCache line(*this);
  P* buffer = line.Row();
  // An image without columns has no pixels to copy, which counts as success; otherwise the memory
  // ran out.
  if (!buffer) return m_across == 0;
  // OR onto the all-zero pushed row: a copy that creates tiles only for
  // non-zero segments.
  CBltInfo<P> info;
  // The pushed row stays all zero even after an earlier row has created the tile, because
  // TileAllocNC clears new tiles in full.
  info.type = bltOr;
  info.alpha = 255;
  bool lost = false;
  for (int y = 0; y < m_height; ++y) {
    if (!CachePush(buffer, 0, y, m_width)) continue;
    neet::Blt(&info, source->PixelAddress(0, y), 0, buffer, 0, m_width);
    CachePop(buffer, 0, y, m_width, &lost);
  }
  return !lost;
}

// Brings the tiles under rect in line with the source, including freeing those the source lacks.
// Images of different size are left alone, as are a null rect and the image itself.
template <class I, int T, class P, class M>
void CImageTile<I, T, P, M>::Sync(const CImageTile& source, const NRECT* rect) {
  if (!rect || rect->IsNull() || &source == this) return;
  if (source.m_width != m_width || source.m_height != m_height) return;
  NRECT r = *rect;
  r.Align(T, T);
  if (r.h < T) return;
  const int c0 = std::max(r.x / T, 0);
  // For an aligned rectangle with x = 128 and w = 256, c0 is 1 and c1 is 3, so columns 1 and 2 are
  // synchronised.
  const int c1 = std::min((r.x + r.w) / T, m_across);  // end excluded
  const int r0 = std::max(r.y / T, 0);
  const int r1 = std::min((r.y + r.h) / T, m_down);
  for (int row = r0; row < r1; ++row)
    for (int c = c0; c < c1; ++c) {
      const I* from = source.TileGet(c, row);
      if (!from) {
        TileFree(c, row);
        continue;
      }
      CopyTile(*from, c, row);
    }
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Optimize() {
  if (!m_tiles) return false;
  bool any = false;
  bool kept = false;
  for (int i = 0; i < m_count; ++i) {
    if (!m_tiles[i]) continue;
    if (m_tiles[i]->IsNULL()) {
      m_tiles[i].reset();
      any = true;
    } else {
      kept = true;
    }
  }
  // With no tile left the grid goes as well, and EnsureGrid makes a new one on demand. A grid that
  // held no tiles to begin with is dropped too, yet the result is then false, since no tile was
  // freed.
  if (!kept) m_tiles.reset();
  if (any) InvalidateSerialSlots();
  return any;
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Optimize(const NRECT* rect) {
  if (!rect || !m_tiles) return false;
  NRECT r = *rect;
  r.Align(T);
  if (r.h < -(T - 1)) return false;
  // Both ends included: the column right of and the row below the widened
  // rectangle are tested too.
  const int c0 = std::max(r.x / T, 0);
  // An aligned x = 128 and w = 256 test columns 1 to 3 here, one more than in Sync. The grid
  // itself is kept, even when its last tile goes.
  const int c1 = std::min((r.x + r.w) / T, m_across - 1);
  const int r0 = std::max(r.y / T, 0);
  const int r1 = std::min((r.y + r.h) / T, m_down - 1);
  bool any = false;
  for (int row = r0; row <= r1; ++row)
    for (int c = c0; c <= c1; ++c) {
      std::unique_ptr<I>& tile = m_tiles[c + row * m_across];
      if (tile && tile->IsNULL()) {
        tile.reset();
        any = true;
      }
    }
  if (any) InvalidateSerialSlots();
  return any;
}

// Works in whole tiles, so the result may reach past the image: at width 300 a tile in column 2
// puts the right edge at 384. AllocatedRectDetail gives the bounds of the pixels themselves.
template <class I, int T, class P, class M>
NRECT CImageTile<I, T, P, M>::AllocatedRect() const noexcept {
  if (!m_tiles) return NRECT();
  int c0 = INT_MAX, c1 = -1, r0 = INT_MAX, r1 = -1;
  for (int r = 0; r < m_down; ++r)
    for (int c = 0; c < m_across; ++c)
      if (m_tiles[c + r * m_across]) {
        c0 = std::min(c0, c);
        c1 = std::max(c1, c);
        r0 = std::min(r0, r);
        r1 = std::max(r1, r);
      }
  if (c1 < 0) return NRECT();
  return NRECT(c0 * T, r0 * T, (c1 - c0 + 1) * T, (r1 - r0 + 1) * T);
}

// Returns the index of the first non-zero pixel among the n pixels of a tile row, searched from
// the chosen side, or −1. A 32-bit pixel counts as soon as one of its bits is set.
template <class I, int T, class P, class M>
int CImageTile<I, T, P, M>::FindNonZero(const uint8_t* row, int n, bool fromRight) noexcept {
  auto nonZero = [row](int i) {
    if constexpr (std::is_same_v<P, TBpp32>) {
      uint32_t v;
      std::memcpy(&v, row + 4 * i, 4);
      return v != 0;
    } else if constexpr (std::is_same_v<P, TBpp8>) {
      return row[i] != 0;
    } else {
      // The lowest bit of a byte is its leftmost pixel: pixel 10 is bit 2 of byte 1.
      return ((row[i >> 3] >> (i & 7)) & 1) != 0;
    }
  };
  if (fromRight) {
    for (int i = n - 1; i >= 0; --i)
      if (nonZero(i)) return i;
  } else {
    for (int i = 0; i < n; ++i)
      if (nonZero(i)) return i;
  }
  return -1;
}

// Finds the top row first, then the bottom row from below, then the outer columns within those
// rows only. An image whose tiles hold nothing but zeros gives the same empty rectangle as one
// without tiles.
template <class I, int T, class P, class M>
NRECT CImageTile<I, T, P, M>::AllocatedRectDetail() const noexcept {
  if (!m_tiles) return NRECT();
  // Only pixels inside the image count: edge tiles hold pixels beyond it.
  auto columnPixels = [this](int c) { return std::min(T, m_width - c * T); };
  auto rowPixels = [this](int r) { return std::min(T, m_height - r * T); };
  auto rowHas = [&](int y) {
    const int r = y >> kShift;
    for (int c = 0; c < m_across; ++c)
      if (const I* tile = m_tiles[c + r * m_across].get())
        if (FindNonZero(TileBytes(tile) + size_t(y & kMask) * kRowBytes, columnPixels(c), false) >= 0) return true;
    return false;
  };
  // Lets the row searches skip a whole row of missing tiles without testing its pixel rows one by
  // one.
  auto tileRowUsed = [this](int r) {
    for (int c = 0; c < m_across; ++c)
      if (m_tiles[c + r * m_across]) return true;
    return false;
  };

  int top = -1;
  for (int r = 0; r < m_down && top < 0; ++r) {
    if (!tileRowUsed(r)) continue;
    for (int y = r * T; y < r * T + rowPixels(r); ++y)
      if (rowHas(y)) {
        top = y;
        break;
      }
  }
  if (top < 0) return NRECT();
  int bottom = top;
  for (int r = m_down - 1; r >= top >> kShift; --r) {
    if (!tileRowUsed(r)) continue;
    int found = -1;
    // Rows above top are known to be empty, so the upward search stops there.
    for (int y = r * T + rowPixels(r) - 1; y >= std::max(r * T, top); --y)
      if (rowHas(y)) {
        found = y;
        break;
      }
    if (found >= 0) {
      bottom = found;
      break;
    }
  }

  // Extreme non-zero column of tile column c over the rows top..bottom, or −1.
  auto columnExtreme = [&](int c, bool fromRight) {
    int best = -1;
    for (int r = top >> kShift; r <= bottom >> kShift; ++r) {
      const I* tile = m_tiles[c + r * m_across].get();
      if (!tile) continue;
      // In the first and last tile rows only the part between top and bottom is scanned, as the
      // rows outside it hold no non-zero pixel.
      const int y0 = std::max(top, r * T), y1 = std::min(bottom, r * T + T - 1);
      for (int y = y0; y <= y1; ++y) {
        const int i = FindNonZero(TileBytes(tile) + size_t(y & kMask) * kRowBytes, columnPixels(c), fromRight);
        if (i >= 0 && (best < 0 || (fromRight ? i > best : i < best))) best = i;
      }
    }
    return best;
  };
  int left = 0, right = 0;
  // Tile columns run from the left, so the first one with a hit holds the left edge. Row top has a
  // non-zero pixel, so both this search and the one from the right find a column.
  for (int c = 0; c < m_across; ++c) {
    const int i = columnExtreme(c, false);
    if (i >= 0) {
      left = c * T + i;
      break;
    }
  }
  for (int c = m_across - 1; c >= 0; --c) {
    const int i = columnExtreme(c, true);
    if (i >= 0) {
      right = c * T + i;
      break;
    }
  }
  // All four bounds are pixels that belong to the content, hence the + 1: left = 5 and right = 9
  // make a width of 5.
  return NRECT(left, top, right - left + 1, bottom - top + 1);
}

template <class I, int T, class P, class M>
bool CImageTile<I, T, P, M>::Fill(TBpp8 value)
  requires std::same_as<P, TBpp8>
{
  // Each tile of the grid is created, even for the value 0, and is filled beyond the image edge as
  // well. Tiles without memory are passed over and make the result false.
  bool complete = true;
  for (int i = 0; i < m_count; ++i) {
    I* tile = TileAllocNC(i % m_across, i / m_across);
    if (!tile) {
      complete = false;
      continue;
    }
    std::memset(TileBytes(tile), value.v, kTileBytes);
  }
  return complete;
}

// The member functions are defined in this source file, so another image type or tile size needs
// its own line here to link. Fill(TBpp8) is instantiated for the 8-bit image alone, because its
// constraint excludes the other two.
template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

}  // namespace neet
