#pragma once
// CImageTile: an image of any size stored as square tiles of TileSize × TileSize
// pixels (128 in every instance) that are created on demand. Each tile is a
// plain image (CImage32, CImage8 or CImage1) of the full tile size, also on
// the right and bottom edges; a missing tile reads as all-zero pixels
// (transparent black, 0, clear), so an empty or sparse layer costs almost no
// memory.
//
// Addressing: pixel (x, y) is pixel (x % TileSize, y % TileSize) of tile
// (x / TileSize, y / TileSize); tile (c, r) is entry c + r × TilesAcross() of
// the row-major grid. Pixels of edge tiles beyond Width() or Height() exist,
// start at zero and are carried along by whole-segment copies.
//
// Row pattern: every row operation copies the tile segments that a span
// touches into a line cache (CachePush), runs a span routine of span_blit.h or
// span_fill.h on it as on a plain row of the whole image width (the cache is
// indexed by absolute x), and writes the segments back (CachePop), which
// creates a tile only for a segment holding a non-zero byte. The image owns
// no line cache: a LineCache takes one from the calling thread's buffers
// (line_cache.h) for as long as it lives, and an operation whose cache
// cannot be had fails.
//
// Storage grows with content: the grid of tile addresses is made with the
// first tile and released when the last one goes by Clear or Optimize, so an
// empty image of any size holds no heap memory.
//
// Single pixels: a read gives the tile's pixel, or zero outside the image or
// in a missing tile; a write of a non-zero value creates the tile, a write of
// zero goes only into an existing tile, so writing zero never creates one.
//
// Threads: the image has no lock. Tile creation is not thread-safe: code that
// runs workers over one image creates every tile they will touch first
// (TileAllocPosRect) and gives each worker its own line-cache slot and
// disjoint rows. The one exception is TileAllocUnclearedNC of different
// tiles once the grid exists.
//
// Failure: a failed Resize leaves an empty 0 × 0 image and returns false; a
// tile (or the grid) that cannot be created is skipped (its segment, pixel or
// copy is left out) and the operation goes on.
#include <algorithm>
#include <bit>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/image/blt_info.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_memory.h"
#include "engine/image/line_cache.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/span_blit.h"
#include "engine/image/span_fill.h"

namespace neet {

namespace tile_detail {

// Bits of one pixel inside tiles and line caches.
template <class Pixel>
inline constexpr int kBitsPerPixel = 8 * int(sizeof(Pixel));
template <>
inline constexpr int kBitsPerPixel<TBpp1> = 1;

// True when writing v must not create a tile: 32-bit all four bytes 0,
// 8-bit 0, 1-bit bit 0 clear.
inline bool IsZeroPixel(TBpp32 v) { return v.Value() == 0; }
inline bool IsZeroPixel(TBpp8 v) { return v.v == 0; }
inline bool IsZeroPixel(TBpp1 v) { return (v.v & 1) == 0; }

// Pixel i of a packed tile row.
inline void SetRowPixel(uint8_t* row, int i, TBpp32 v) { std::memcpy(row + 4 * i, &v, 4); }
inline void SetRowPixel(uint8_t* row, int i, TBpp8 v) { row[i] = v.v; }
inline void SetRowPixel(uint8_t* row, int i, TBpp1 v) {
  const uint8_t bit = uint8_t(1u << (i & 7));
  row[i >> 3] = (v.v & 1) ? uint8_t(row[i >> 3] | bit) : uint8_t(row[i >> 3] & ~bit);
}

// True when any of the bytes is non-zero; read eight bytes at a time.
inline bool AnyNonZero(const uint8_t* p, size_t bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word) return true;
  }
  for (; i < bytes; ++i)
    if (p[i]) return true;
  return false;
}

// Releases blocks from NImageMalloc.
struct ImageBlockFree {
  void operator()(uint8_t* block) const noexcept { NImageFree(block); }
};
using ImageBlock = std::unique_ptr<uint8_t[], ImageBlockFree>;

// A zeroed block of bytes from NImageMalloc, or null.
inline ImageBlock AllocZeroedBlock(size_t bytes) {
  ImageBlock block(static_cast<uint8_t*>(NImageMalloc(bytes)));
  if (block) std::memset(block.get(), 0, bytes);
  return block;
}

}  // namespace tile_detail

template <class TImage, int TileSize, class TPixel, class TMipPixel>
class CImageTile {
  static_assert(TileSize > 0 && (TileSize & (TileSize - 1)) == 0, "tile size must be a power of two");
  static_assert(std::is_same_v<typename TImage::Pixel, TPixel>, "tile image and pixel kind must agree");

 public:
  using ImageType = TImage;
  using Pixel = TPixel;
  using PixelType = TPixel;
  using MipPixelType = TMipPixel;

  static constexpr int kTileSize = TileSize;
  // Bytes of one pixel row of a tile, and of one tile column's segment of a
  // line cache: 512, 128 or 16 for 128-pixel tiles.
  static constexpr int kRowBytes = TileSize * tile_detail::kBitsPerPixel<TPixel> / 8;
  static constexpr size_t kTileBytes = size_t(kRowBytes) * TileSize;
  // Column and row of a serial-write slot that holds nothing.
  static constexpr int kNoSerialTile = -99999;

  CImageTile() = default;
  ~CImageTile() { Free(); }
  // Copies are made with Copy; a move hands over the tiles and leaves the
  // source empty (0 × 0).
  CImageTile(const CImageTile&) = delete;
  CImageTile& operator=(const CImageTile&) = delete;
  CImageTile(CImageTile&& other) noexcept { TakeFrom(other); }
  CImageTile& operator=(CImageTile&& other) noexcept {
    if (this != &other) {
      Free();
      TakeFrom(other);
    }
    return *this;
  }

  int Width() const noexcept { return m_width; }
  int Height() const noexcept { return m_height; }
  int TilesAcross() const noexcept { return m_across; }
  int TilesDown() const noexcept { return m_down; }
  int TileCount() const noexcept { return m_count; }

  // ---- Storage -------------------------------------------------------------

  // Deletes every tile, then makes the image w × h with no tiles. False
  // (the image then 0 × 0) for a negative size or one whose pixel or tile
  // indices do not fit an int.
  bool Resize(int w, int h);
  // Releases tiles, grid and serial-write slots; the image becomes 0 × 0.
  void Free() noexcept;
  // Deletes every tile and the grid; the size stays.
  void Clear() noexcept;

  // The tile (column, row), created zeroed when missing (with the grid, for
  // the first); null outside the grid or when it cannot be created.
  TImage* TileAlloc(int column, int row) {
    return InGrid(column, row) ? TileAllocNC(column, row) : nullptr;
  }
  // The same for a place the caller has checked.
  TImage* TileAllocNC(int column, int row);
  // As TileAllocNC, but a tile made here keeps whatever bytes its memory
  // held: for a caller that writes every byte of it at once (a decoder),
  // which then pays neither the clearing nor its page faults twice. Once
  // the grid exists (some tile was made), different tiles may be made this
  // way on different threads at the same time.
  TImage* TileAllocUnclearedNC(int column, int row);
  // Creates every tile that the pixel rectangle touches (tiles outside the
  // grid are skipped); run before workers start writing into the area.
  void TileAllocPosRect(int x, int y, int w, int h);
  // The tile (column, row) without creating it; null when missing or
  // outside the grid.
  TImage* TileGet(int column, int row) const noexcept {
    return m_tiles && InGrid(column, row) ? m_tiles[column + row * m_across].get() : nullptr;
  }
  // Deletes the tile (column, row) when it exists.
  void TileFree(int column, int row) noexcept;
  // Moves the tile (column, row) of `from`, an image of the same size, into
  // this image where it has none: for an edit that gets its tiles before it
  // records its step and puts them in after. False (nothing moved) where
  // this image has the tile, `from` lacks it, or the grid cannot be had.
  bool TileMoveFrom(CImageTile& from, int column, int row);

  // ---- Single pixels -------------------------------------------------------

  // The pixel, or zero outside the image or in a missing tile.
  TPixel PixelGet(int x, int y) const noexcept {
    if (!m_tiles || !Inside(x, y)) return TPixel{};
    const TImage* tile = m_tiles[(x >> kShift) + (y >> kShift) * m_across].get();
    return tile ? tile->PixelGetNC(x & kMask, y & kMask) : TPixel{};
  }
  // Writes the pixel: a non-zero value creates its tile, zero is written
  // only into an existing tile. Nothing outside the image. *lost, when
  // given, becomes true where a non-zero value is dropped because its tile
  // cannot be made.
  void PixelSet(int x, int y, TPixel v, bool* lost = nullptr) {
    if (!Inside(x, y)) return;
    TImage* tile = m_tiles ? m_tiles[(x >> kShift) + (y >> kShift) * m_across].get() : nullptr;
    if (!tile) {
      if (tile_detail::IsZeroPixel(v)) return;
      tile = TileAllocNC(x >> kShift, y >> kShift);
      if (!tile) {
        if (lost) *lost = true;
        return;
      }
    }
    tile->PixelSetNC(x & kMask, y & kMask, v);
  }

  // Replaces the serial-write slots by count empty ones (no row, column and
  // row kNoSerialTile). False when they cannot be allocated (no slots then).
  bool AllocateSerialSlots(int count);
  // Writes pixel (x, y) through serial-write slot `slot`, which keeps the
  // address of the tile row it last wrote, so runs along one row skip the
  // grid lookup. Same on-demand rule as PixelSet. Nothing outside the image
  // or for a slot that does not exist. Deleting tiles (Clear, Optimize,
  // Resize, the copies, TileFree) empties every slot.
  void PixelSetSerial(int slot, int x, int y, TPixel v) {
    if (unsigned(slot) >= unsigned(m_serialCount) || !Inside(x, y)) return;
    TSerialSlot& s = m_serial[slot];
    const int column = x >> kShift;
    if (s.column != column || s.row != y) {
      s.column = column;
      s.row = y;
      TImage* tile = TileGet(column, y >> kShift);
      s.line = tile ? TileBytes(tile) + (y & kMask) * kRowBytes : nullptr;
    }
    if (!s.line) {
      if (tile_detail::IsZeroPixel(v)) return;
      TImage* tile = TileAllocNC(column, y >> kShift);
      if (!tile) return;
      s.line = TileBytes(tile) + (y & kMask) * kRowBytes;
    }
    tile_detail::SetRowPixel(s.line, x & kMask, v);
  }

  // ---- Row access ----------------------------------------------------------

  // A line cache for rows of this image on the calling thread while it
  // lives: TilesAcross() + 1 tile segments indexed by absolute x, the last
  // (a spare past the grid) zero. Row() is null for an image without
  // columns or when the buffer cannot be had.
  class LineCache {
   public:
    explicit LineCache(const CImageTile& image) : m_buffer(image.LineCacheBytes(), size_t(kRowBytes)) {}
    TPixel* Row() const noexcept { return reinterpret_cast<TPixel*>(m_buffer.Data()); }

   private:
    CLineCacheBuffer m_buffer;
  };
  // Bytes of a line cache of this image; 0 without columns.
  size_t LineCacheBytes() const noexcept {
    // One spare segment past the last column: stretched reads that round up
    // by a pixel at the right edge see zeros, never foreign memory.
    return m_across > 0 ? size_t(m_across + 1) * kRowBytes : 0;
  }
  // Heap bytes the image holds besides its tiles: grid and serial slots.
  size_t StorageBytes() const noexcept {
    return (m_tiles ? size_t(m_count) * sizeof(std::unique_ptr<TImage>) : 0) +
           size_t(m_serialCount) * sizeof(TSerialSlot);
  }

  // Copies row y of the tile columns covering [x, x + w) into the buffer at
  // the same positions (zero bytes for missing tiles). When x + w is a
  // multiple of the tile size the column holding pixel x + w is included.
  // Null for a null buffer, a row outside the image or a span wholly left of
  // it; otherwise the buffer.
  TPixel* CachePush(TPixel* buffer, int x, int y, int w);
  // Writes the same tile columns of the buffer back into row y: a segment
  // holding a non-zero byte creates its tile when missing, an all-zero one
  // is written only into an existing tile. True when a segment was written.
  // *lost, when given, becomes true where a segment holding a non-zero byte
  // found no memory for its tile (that part of the row is not stored).
  bool CachePop(const TPixel* buffer, int x, int y, int w, bool* lost = nullptr);
  // True when a tile that row y crosses within the span exists.
  bool IsLineAllocated(int x, int y, int w) const noexcept;

  // ---- Drawing -------------------------------------------------------------

  // Span fill of the rectangle clipped to the image, row by row through a
  // line cache. False when nothing remains or the cache cannot be had.
  bool Fill(const CFillInfo<TPixel>* info, int x, int y, int w, int h);
  // The inclusive span between x1 and x2 (either order) of row y with fill
  // kind 2 (the drawing blend). False when the row or the span misses the
  // image.
  bool DrawXLine(int x1, int x2, int y, TPixel colour, uint8_t opacity) {
    return DrawSpan(2, x1, x2, y, colour, opacity);
  }
  // As DrawXLine with fill kind 6: each pixel is raised to at least the value
  // scaled by the opacity.
  // (A member template, so that an explicit instantiation of another depth
  // does not instantiate it: clang 14 would, whatever the constraint says.)
  template <class P = TPixel>
    requires std::same_as<P, TBpp8>
  bool DrawXLineAbove(int x1, int x2, int y, TBpp8 value, uint8_t opacity) {
    return DrawSpan(6, x1, x2, y, value, opacity);
  }
  // Anti-aliased span between the fractional positions x1 and x2 of row y
  // (FillAA, fill kind 0). False only for a row outside the image or when
  // the line cache cannot be had.
  bool DrawXLineAA(double x1, double x2, int y, TPixel colour, uint8_t opacity);
  // Blends the rectangle (sx, sy, w, h) of a tiled image of the same depth
  // onto this one at (dx, dy), row by row through two line caches. Rows
  // whose source tiles are all missing are skipped when the blend kind
  // leaves the destination unchanged over zero. The source may be this image
  // (also overlapping): its rows then go through a temporary row, in an order
  // that reads every source row before it is overwritten. False when
  // clipping leaves nothing or a line cache cannot be had. *lost, when
  // given, becomes true where memory ran out: a line cache, or a tile that
  // had to be created for content (that content is not stored).
  bool Blt(const CBltInfo<TPixel>* info, int dx, int dy, CImageTile& source, int sx, int sy, int w, int h,
           bool* lost = nullptr);

  // ---- Whole-image copies --------------------------------------------------

  // Becomes a copy of the source: its size and every tile it has. False when
  // storage or a tile could not be allocated (those tiles are missing).
  bool Copy(const CImageTile& source);
  // Moves whole tiles: deletes every tile here (the size stays), then puts
  // source tile (c, r) at (x / TileSize + c, y / TileSize + r); tiles landing
  // outside the grid are dropped. The source may be this image. An offset
  // that is not a multiple of the tile size is refused (false) and nothing
  // changes.
  bool Copy(int x, int y, const CImageTile& source);
  // Takes the size and pixels of a plain image of the same depth; tiles are
  // created only where the image has a non-zero byte in the tile's part of a
  // row. False for a null image or when storage cannot be allocated.
  bool Copy(const TImage* source);
  // Makes every tile inside the rectangle, widened outward to the tile grid,
  // equal to the source's (copied, or deleted where the source has none).
  // Nothing for a null or null rectangle or a source of another size.
  void Sync(const CImageTile& source, const NRECT* rect);

  // ---- Housekeeping and bounds ---------------------------------------------

  // Deletes every tile that holds no content (IsNULL of the tile: 32-bit all
  // alpha 0, 8-bit and 1-bit all bytes 0). True when any was deleted.
  bool Optimize();
  // The same over the tiles around a rectangle: widened outward to the tile
  // grid, the columns from x / TileSize to (x + w) / TileSize and the rows
  // likewise, both ends included.
  bool Optimize(const NRECT* rect);
  // The rectangle covered by the existing tiles, on the tile grid and not
  // clipped to the image; the null rectangle when there is none.
  NRECT AllocatedRect() const noexcept;
  // The bounding rectangle of the non-zero pixels inside the image (32-bit:
  // any byte non-zero; 8-bit: value not 0; 1-bit: bit set); the null
  // rectangle when there is none.
  NRECT AllocatedRectDetail() const noexcept;
  // Creates every tile and fills it with value (also 0). False when a tile
  // could not be created.
  bool Fill(TBpp8 value)
    requires std::same_as<TPixel, TBpp8>;

 private:
  static constexpr int kShift = std::countr_zero(unsigned(TileSize));
  static constexpr int kMask = TileSize - 1;

  struct TSerialSlot {
    uint8_t* line = nullptr;  // the tile row last written, or null
    int column = kNoSerialTile;
    int row = kNoSerialTile;  // pixel row, not tile row
  };

  bool Inside(int x, int y) const noexcept {
    return unsigned(x) < unsigned(m_width) && unsigned(y) < unsigned(m_height);
  }
  bool InGrid(int column, int row) const noexcept {
    return unsigned(column) < unsigned(m_across) && unsigned(row) < unsigned(m_down);
  }
  static uint8_t* TileBytes(TImage* tile) noexcept { return reinterpret_cast<uint8_t*>(tile->PixelAddress(0, 0)); }
  static const uint8_t* TileBytes(const TImage* tile) noexcept {
    return reinterpret_cast<const uint8_t*>(tile->PixelAddress(0, 0));
  }
  // The grid, made when missing; false when it cannot be.
  bool EnsureGrid();
  // First and last tile column of a span, both limited to the grid.
  void SpanColumns(int x, long long end, int& first, int& last) const noexcept;
  bool DrawSpan(int kind, int x1, int x2, int y, TPixel colour, uint8_t opacity);
  // Makes tile (column, row), a checked place, a copy of the tile from;
  // false when it cannot be created.
  bool CopyTile(const TImage& from, int column, int row);
  void InvalidateSerialSlots() noexcept;
  void TakeFrom(CImageTile& other) noexcept {
    m_width = other.m_width;
    m_height = other.m_height;
    m_tiles = std::move(other.m_tiles);
    m_across = other.m_across;
    m_down = other.m_down;
    m_count = other.m_count;
    m_serial = std::move(other.m_serial);
    m_serialCount = other.m_serialCount;
    other.Free();
  }
  // Finds the first (or, with fromRight, the last) non-zero pixel among the
  // first n pixels of a tile row; −1 when there is none.
  static int FindNonZero(const uint8_t* row, int n, bool fromRight) noexcept;

  int m_width = 0;
  int m_height = 0;
  // Null while the image has no tile.
  std::unique_ptr<std::unique_ptr<TImage>[]> m_tiles;
  int m_across = 0;
  int m_down = 0;
  int m_count = 0;
  std::unique_ptr<TSerialSlot[]> m_serial;
  int m_serialCount = 0;
};

// The three instances.
using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;

extern template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
extern template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
extern template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

// True for the tiled images, false for plain images.
template <class T>
concept TiledImage = requires { typename T::MipPixelType; T::kTileSize; };

namespace tile_detail {

// A line cache for a tiled image; nothing for a plain one.
template <class Image>
struct RowLineFor {
  explicit RowLineFor(const Image&) {}
};
template <class Image>
  requires TiledImage<Image>
struct RowLineFor<Image> : Image::LineCache {
  explicit RowLineFor(const Image& image) : Image::LineCache(image) {}
};

// A copy of one source row for blits whose source and destination are the
// same image: the row is taken out before the destination row is written.
class RowCopy {
 public:
  // Inactive (no copy made) unless active is true; false when the buffer
  // cannot be allocated.
  bool Prepare(bool active, size_t bytes) {
    if (!active) return true;
    m_block = ImageBlock(static_cast<uint8_t*>(NImageMalloc(bytes ? bytes : 1)));
    m_bytes = bytes;
    return m_block != nullptr;
  }
  bool Active() const noexcept { return m_block != nullptr; }
  template <class P>
  P* Buffer() noexcept {
    return reinterpret_cast<P*>(m_block.get());
  }
  // The copy of row when active, else row itself.
  template <class P>
  const P* Take(const P* row) noexcept {
    if (!m_block || !row) return row;
    std::memcpy(m_block.get(), row, m_bytes);
    return reinterpret_cast<const P*>(m_block.get());
  }

 private:
  ImageBlock m_block;
  size_t m_bytes = 0;
};

// Row i of n in the order that reads every source row before it is written
// when source and destination are one image: bottom-up when the destination
// lies below the source.
inline int RowIndex(int i, int n, bool bottomUp) { return bottomUp ? n - 1 - i : i; }

// Row y of a tile, kRowBytes bytes.
template <class Tile, class Image>
auto* TileRow(Image* tile, int y) noexcept {
  using Byte = std::conditional_t<std::is_const_v<Image>, const uint8_t, uint8_t>;
  using Pixel = std::conditional_t<std::is_const_v<Image>, const typename Tile::PixelType, typename Tile::PixelType>;
  return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(tile->PixelAddress(0, 0)) + size_t(y) * Tile::kRowBytes);
}

// A clipped blit between two different tiled images whose tile grids line up
// (the offsets dx − sx and dy − sy are multiples of the tile size), tile row
// by tile row without line caches: each source tile row is blended straight
// onto the one destination tile row it covers. A missing source tile reads
// as zeros (passed over when the blend leaves the destination unchanged over
// zero); a missing destination tile is created only when the blend gives it
// a non-zero byte, as CachePop does, and *lost (when given) reports one that
// could not be.
template <class Dst, class Src>
void BltAlignedTiles(const CBltInfo<typename Dst::PixelType>* info, Dst& dst, int dx, int dy, Src& src, int sx,
                     int sy, int w, int h, bool* lost) {
  constexpr int kSize = Dst::kTileSize;
  static_assert(Src::kTileSize == kSize);
  constexpr int kShift = std::countr_zero(unsigned(kSize));
  constexpr int kMask = kSize - 1;
  using SrcPixel = typename Src::PixelType;
  using DstPixel = typename Dst::PixelType;
  alignas(64) static constexpr uint8_t kZeroRow[Src::kRowBytes] = {};
  alignas(64) uint8_t scratch[Dst::kRowBytes];
  const bool skippable = SkipableOp(info->type);
  // Tile by tile, each tile's rows in turn: every tile is one block of
  // memory, read and written front to back.
  for (int y0 = dy, yEnd = dy + h; y0 < yEnd;) {
    const int rows = std::min(yEnd, ((y0 >> kShift) + 1) * kSize) - y0;
    for (int x = dx, end = dx + w; x < end;) {
      const int column = x >> kShift;
      const int n = std::min(end, (column + 1) * kSize) - x;
      const int from = x - dx + sx;
      for (int y = y0; y < y0 + rows; ++y) {
        const int s = y - dy + sy;
        const auto* srcTile = src.TileGet(from >> kShift, s >> kShift);
        if (!srcTile && skippable) break;  // the whole tile is missing
        const SrcPixel* srcRow =
            srcTile ? TileRow<Src>(srcTile, s & kMask) : reinterpret_cast<const SrcPixel*>(kZeroRow);
        if (auto* dstTile = dst.TileGet(column, y >> kShift)) {
          neet::Blt(info, srcRow, from & kMask, TileRow<Dst>(dstTile, y & kMask), x & kMask, n);
        } else {
          std::memset(scratch, 0, sizeof scratch);
          neet::Blt(info, srcRow, from & kMask, reinterpret_cast<DstPixel*>(scratch), x & kMask, n);
          if (AnyNonZero(scratch, sizeof scratch)) {
            if (auto* created = dst.TileAllocNC(column, y >> kShift))
              std::memcpy(TileRow<Dst>(created, y & kMask), scratch, sizeof scratch);
            else if (lost)
              *lost = true;
          }
        }
      }
      x += n;
    }
    y0 += rows;
  }
}

// The rows of a clipped blit between two tiled images through a line cache
// for each, or tile by tile when the grids line up. The source may be the
// destination itself. False when a line cache cannot be had. *lost, when
// given, reports memory that ran out (a line cache or a destination tile).
template <class Dst, class Src>
bool BltTileRows(const CBltInfo<typename Dst::PixelType>* info, Dst& dst, int dx, int dy, Src& src, int sx,
                 int sy, int w, int h, bool* lost = nullptr) {
  using SrcPixel = typename Src::PixelType;
  const bool same = static_cast<const void*>(&dst) == static_cast<const void*>(&src);
  if (!same && ((dx - sx) & (Dst::kTileSize - 1)) == 0 && ((dy - sy) & (Dst::kTileSize - 1)) == 0) {
    BltAlignedTiles(info, dst, dx, dy, src, sx, sy, w, h, lost);
    return true;
  }
  // With one image both caches are one buffer: the source row goes into a
  // separate temporary row instead.
  const auto noMemory = [lost] {
    if (lost) *lost = true;
    return false;
  };
  RowCopy temp;
  if (!temp.Prepare(same, src.LineCacheBytes())) return noMemory();
  typename Dst::LineCache dstLine(dst);
  std::optional<typename Src::LineCache> srcLine;
  if (!same) srcLine.emplace(src);
  typename Dst::PixelType* dstCache = dstLine.Row();
  SrcPixel* srcRow = same ? temp.Buffer<SrcPixel>() : srcLine->Row();
  if (!dstCache || !srcRow) return noMemory();
  const bool skippable = SkipableOp(info->type);
  const bool bottomUp = same && dy > sy;
  for (int i = 0; i < h; ++i) {
    const int k = RowIndex(i, h, bottomUp);
    const int s = sy + k;
    if (skippable && !src.IsLineAllocated(sx, s, w)) continue;
    if (!src.CachePush(srcRow, sx, s, w)) continue;
    if (!dst.CachePush(dstCache, dx, dy + k, w)) continue;
    neet::Blt(info, srcRow, sx, dstCache, dx, w);
    dst.CachePop(dstCache, dx, dy + k, w, lost);
  }
  return true;
}

}  // namespace tile_detail

}  // namespace neet
