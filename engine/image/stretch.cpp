#include "engine/image/stretch.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/image/halve_row.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"
#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"
#include "engine/image/tiled_image.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

// Source positions are 16.16 fixed point in 64 bits: the integer part is the
// pixel, bits 8..15 the 8-bit fraction used as coverage weight. With both
// images below 2^31 pixels on a side no product comes near the int64 range.
constexpr int kFixedShift = 16;

template <class T>
using Tag = std::type_identity<T>;

// ---- Pixels of rows ------------------------------------------------------

// Pixel c of a source row as the destination kind; a monochrome pixel counts
// 255 in a grey destination.
inline TBpp32 ReadAs(const TBpp32* row, int c, Tag<TBpp32>) { return row[c]; }
inline TBpp8 ReadAs(const TBpp8* row, int c, Tag<TBpp8>) { return row[c]; }
inline TBpp8 ReadAs(const TBpp1* row, int c, Tag<TBpp8>) {
  return TBpp8((row[c >> 3].v >> (c & 7) & 1) ? 255 : 0);
}
inline TBpp1 ReadAs(const TBpp1* row, int c, Tag<TBpp1>) { return TBpp1(uint8_t(row[c >> 3].v >> (c & 7) & 1)); }

inline void Put(TBpp32* row, int x, TBpp32 v) { row[x] = v; }
inline void Put(TBpp8* row, int x, TBpp8 v) { row[x] = v; }
inline void Put(TBpp1* row, int x, TBpp1 v) { tile_detail::SetRowPixel(reinterpret_cast<uint8_t*>(row), x, v); }

// ---- Source rows -----------------------------------------------------------
// Row(slot, y) gives row y indexed by absolute column, or null outside the
// image. Two slots let a kernel hold two rows at once.

template <class Image>
class PlainSourceRows {
 public:
  using Pixel = typename Image::Pixel;
  PlainSourceRows(const Image& image, int /*first*/, int /*count*/) : m_image(image) {}
  bool Ready() const { return true; }
  const Pixel* Row(int /*slot*/, int y) const { return m_image.PixelAddress(0, y); }
  // Every row holds pixels.
  bool RowEmpty(int /*y*/) { return false; }
  // The pixels of row y from column col on, read as base[col - origin]: the
  // whole row.
  struct Segment {
    const Pixel* base;
    int origin;
    int end;
  };
  Segment SegmentAt(int y, int /*col*/) const { return {m_image.PixelAddress(0, y), 0, m_image.Width()}; }

 private:
  const Image& m_image;
};

// Tiled rows are copied out of the tiles covering the columns
// [first, first + count) into buffers of our own (missing tiles read as 0),
// so the image's line caches stay free for the destination. CachePush into
// a buffer of our own only reads the image.
template <class Tile>
class TiledSourceRows {
 public:
  using Pixel = typename Tile::PixelType;
  TiledSourceRows(const Tile& image, int first, int count)
      : m_image(const_cast<Tile&>(image)), m_first(first), m_count(count) {
    const size_t bytes = size_t(image.TilesAcross() + 1) * Tile::kRowBytes;
    for (auto& buffer : m_buffers) buffer = tile_detail::AllocZeroedBlock(bytes);
  }
  bool Ready() const { return m_buffers[0] && m_buffers[1]; }
  const Pixel* Row(int slot, int y) {
    if (m_rows[slot] != y) {
      m_rows[slot] = y;
      m_pushed[slot] = m_image.CachePush(reinterpret_cast<Pixel*>(m_buffers[slot].get()), m_first, y, m_count);
    }
    return m_pushed[slot];
  }
  // True when no tile of row y's tile row lies under the columns
  // [first, first + count): the whole row reads 0.
  bool RowEmpty(int y) {
    const int tileRow = y >> kShift;
    if (tileRow != m_emptyTileRow) {
      m_emptyTileRow = tileRow;
      m_rowEmpty = true;
      const int end = (m_first + m_count - 1) >> kShift;
      for (int t = m_first >> kShift; t <= end && m_rowEmpty; ++t) m_rowEmpty = !m_image.TileGet(t, tileRow);
    }
    return m_rowEmpty;
  }
  // The pixels of row y from column col up to the end of col's tile, read
  // as base[col - origin] straight from the tile; base is null over a
  // missing tile, whose pixels read 0, and the segment then runs on to the
  // next tile there is.
  struct Segment {
    const Pixel* base;
    int origin;
    int end;
  };
  Segment SegmentAt(int y, int col) {
    if ((y >> kShift) != m_segmentTileRow) {
      // The tiles under the columns, looked up once per tile row.
      m_segmentTileRow = y >> kShift;
      const int first = m_first >> kShift, last = (m_first + m_count - 1) >> kShift;
      m_tiles.resize(size_t(last - first + 1));
      m_nextPresent.resize(m_tiles.size());
      int next = last + 1;
      for (int t = last; t >= first; --t) {
        m_tiles[size_t(t - first)] = m_image.TileGet(t, m_segmentTileRow);
        if (m_tiles[size_t(t - first)]) next = t;
        m_nextPresent[size_t(t - first)] = next;
      }
    }
    const int t = col >> kShift;
    const size_t k = size_t(t - (m_first >> kShift));
    const auto* tile = m_tiles[k];
    // A run of missing tiles is one segment, up to the next tile there is.
    if (!tile) return {nullptr, t << kShift, int(std::min<int64_t>(INT_MAX, int64_t(m_nextPresent[k]) << kShift))};
    return {tile_detail::TileRow<Tile>(tile, y & (Tile::kTileSize - 1)), t << kShift,
            int(std::min<int64_t>(INT_MAX, int64_t(t + 1) << kShift))};
  }

 private:
  static constexpr int kShift = std::countr_zero(unsigned(Tile::kTileSize));
  Tile& m_image;
  int m_first;
  int m_count;
  int m_emptyTileRow = -1;
  bool m_rowEmpty = false;
  int m_segmentTileRow = -1;
  std::vector<const typename Tile::ImageType*> m_tiles;
  std::vector<int> m_nextPresent;
  tile_detail::ImageBlock m_buffers[2];
  int m_rows[2] = {-1, -1};
  const Pixel* m_pushed[2] = {nullptr, nullptr};
};

template <class Image>
using SourceRows = std::conditional_t<TiledImage<Image>, TiledSourceRows<Image>, PlainSourceRows<Image>>;

// ---- Destination rows --------------------------------------------------------
// Begin gives row y to write at absolute columns; End stores it.

template <class Image>
class PlainDestinationRows {
 public:
  using Pixel = typename Image::Pixel;
  explicit PlainDestinationRows(Image& image) : m_image(image) {}
  Pixel* Begin(int y, int /*x*/, int /*w*/) { return m_image.PixelAddress(0, y); }
  bool End(Pixel* /*row*/, int /*y*/, int /*x*/, int /*w*/) { return true; }

 private:
  Image& m_image;
};

// Through a line cache; a segment receiving only zeros creates no tile.
template <class Tile>
class TiledDestinationRows {
 public:
  using Pixel = typename Tile::PixelType;
  explicit TiledDestinationRows(Tile& image) : m_image(image), m_line(image) {}
  Pixel* Begin(int y, int x, int w) { return m_image.CachePush(m_line.Row(), x, y, w); }
  // False when the row's content found no memory for a tile.
  bool End(Pixel* row, int y, int x, int w) {
    bool lost = false;
    if (row) m_image.CachePop(row, x, y, w, &lost);
    return !lost;
  }

 private:
  Tile& m_image;
  typename Tile::LineCache m_line;
};

template <class Image>
using DestinationRows =
    std::conditional_t<TiledImage<Image>, TiledDestinationRows<Image>, PlainDestinationRows<Image>>;

// ---- Geometry ------------------------------------------------------------------

struct Span {
  int first = 0;
  int count = 0;
};

// [pos, pos + size) cut to [0, limit).
Span ClipSpan(int pos, int size, int limit) {
  const int64_t a = std::max<int64_t>(pos, 0);
  const int64_t b = std::min<int64_t>(int64_t(pos) + size, limit);
  return b > a ? Span{int(a), int(b - a)} : Span{};
}

// What a kernel needs: the clipped destination rectangle, the source size and
// the 16.16 steps across and down.
struct Mapping {
  Span cols;
  Span rows;
  int srcW = 0;
  int srcH = 0;
  double rx = 0;
  double ry = 0;
  int64_t sx = 0;
  int64_t sy = 0;
};

template <class T>
std::unique_ptr<T[]> NewArray(size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

// Runs fill(row, y) on every row of the rectangle and reports progress.
// False, at the first row that could not be stored: the rest would be lost
// as well.
template <class Dst, class Fill>
bool ForEachRow(Dst& dst, const Mapping& m, ProgressCallback callback, Fill fill) {
  DestinationRows<Dst> out(dst);
  for (int i = 0; i < m.rows.count; ++i) {
    const int y = m.rows.first + i;
    auto* row = out.Begin(y, m.cols.first, m.cols.count);
    if (row) fill(row, y);
    if (!out.End(row, y, m.cols.first, m.cols.count)) return false;
    CallbackPercent(callback, i, m.rows.count);
  }
  return true;
}

// ---- Nearest neighbour -----------------------------------------------------------

template <class Out, class Dst, class Src>
bool StretchNearest(Dst& dst, const Src& src, const Mapping& m, ProgressCallback callback) {
  auto column = NewArray<int>(size_t(m.cols.count));
  if (!column) return false;
  int lo = m.srcW, hi = -1;
  for (int j = 0; j < m.cols.count; ++j) {
    const int64_t c = (int64_t(m.cols.first + j) * m.sx) >> kFixedShift;
    column[j] = c < m.srcW ? int(c) : -1;
    if (column[j] >= 0) {
      lo = std::min(lo, column[j]);
      hi = std::max(hi, column[j]);
    }
  }
  SourceRows<Src> in(src, lo, hi - lo + 1);
  if (!in.Ready()) return false;
  return ForEachRow(dst, m, callback, [&](auto* row, int y) {
    const int64_t r = (int64_t(y) * m.sy) >> kFixedShift;
    const auto* s = r < m.srcH ? in.Row(0, int(r)) : nullptr;
    for (int j = 0; j < m.cols.count; ++j)
      Put(row, m.cols.first + j, s && column[j] >= 0 ? ReadAs(s, column[j], Tag<Out>{}) : Out{});
  });
}

// ---- Six-point average -----------------------------------------------------------

// Colour: each channel weighted by alpha; alpha the mean of the six.
TBpp32 MixSix(const TBpp32 (&p)[6]) {
  uint32_t a = 0, b = 0, g = 0, r = 0;
  for (const TBpp32& q : p) {
    a += q.a;
    b += uint32_t(q.b) * q.a;
    g += uint32_t(q.g) * q.a;
    r += uint32_t(q.r) * q.a;
  }
  if (a == 0) return TBpp32{};
  return TBpp32{uint8_t(b / a), uint8_t(g / a), uint8_t(r / a), uint8_t(a * 255 / 1530)};
}

TBpp8 MixSix(const TBpp8 (&p)[6]) {
  uint32_t sum = 0;
  for (const TBpp8& q : p) sum += q.v;
  return TBpp8(uint8_t(sum * 255 / 1530));
}

template <class Out, class Dst, class Src>
bool StretchSixPoint(Dst& dst, const Src& src, const Mapping& m, ProgressCallback callback) {
  const int64_t d3 = int64_t(m.rx / 3.0 * 65536.0);
  const int64_t down = int64_t(m.ry * 0.5 * 65536.0) >> kFixedShift;
  const int64_t offsets[3] = {0, d3 >> 16, d3 >> 15};
  auto column = NewArray<int64_t>(size_t(m.cols.count));
  if (!column) return false;
  for (int j = 0; j < m.cols.count; ++j) column[j] = (int64_t(m.cols.first + j) * m.sx) >> kFixedShift;
  const int lo = int(std::min<int64_t>(column[0], m.srcW));
  const int hi = int(std::min<int64_t>(column[m.cols.count - 1] + offsets[2], m.srcW - 1));
  SourceRows<Src> in(src, lo, hi - lo + 1);
  if (!in.Ready()) return false;
  return ForEachRow(dst, m, callback, [&](auto* row, int y) {
    const int64_t r0 = (int64_t(y) * m.sy) >> kFixedShift;
    const int64_t r1 = r0 + down;
    const auto* s0 = r0 < m.srcH ? in.Row(0, int(r0)) : nullptr;
    const auto* s1 = r1 < m.srcH ? in.Row(1, int(r1)) : nullptr;
    for (int j = 0; j < m.cols.count; ++j) {
      Out p[6];
      for (int k = 0; k < 3; ++k) {
        const int64_t c = column[j] + offsets[k];
        const bool inside = c < m.srcW;
        p[k] = s0 && inside ? ReadAs(s0, int(c), Tag<Out>{}) : Out{};
        p[k + 3] = s1 && inside ? ReadAs(s1, int(c), Tag<Out>{}) : Out{};
      }
      Put(row, m.cols.first + j, MixSix(p));
    }
  });
}

// ---- Area average ------------------------------------------------------------------

// The source pixels under one destination pixel along one axis: count pixels
// from first; the first weighs wFirst, the last wLast, the others 255 (a
// single pixel weighs wFirst). Weights are 8-bit coverage.
struct Cover {
  int first = 0;
  int count = 0;
  int wFirst = 0;
  int wLast = 0;
  int Weight(int k) const { return k == 0 ? wFirst : (k == count - 1 ? wLast : 255); }
};

// Destination index j covers [j × step, (j + 1) × step) of an axis of size
// limit. A last pixel of weight 0 is left out: it is the only one that can
// lie past the source's end (j × step never exceeds size × 65536).
Cover CoverOf(int64_t j, int64_t step, int limit) {
  const int64_t f0 = j * step, f1 = f0 + step;
  const int p0 = int(f0 >> kFixedShift), p1 = int(f1 >> kFixedShift);
  const int g0 = int(f0 >> 8) & 255, g1 = int(f1 >> 8) & 255;
  Cover cover;
  if (p0 == p1) {
    cover = Cover{p0, 1, g1 - g0, g1 - g0};
  } else {
    cover = Cover{p0, p1 - p0 + 1, 255 - g0, g1};
    if (g1 == 0) {
      --cover.count;
      cover.wLast = cover.count == 1 ? cover.wFirst : 255;
    }
  }
  // Kept inside the source whatever the rounding of the step.
  cover.count = std::max(0, std::min(cover.count, limit - cover.first));
  return cover;
}

// Weight of a pixel at column weight cw in a row of weight rw: cw × rw / 255,
// so inner pixels (both 255) weigh 255 exactly.
inline uint32_t ScaledWeight(int columnWeight, int rowWeight) {
  return uint32_t(rowWeight == 255 ? columnWeight : columnWeight * rowWeight / 255);
}

// The summed weight of a cover's pixels in one row of weight rw, as the
// pixel-by-pixel sum adds it up.
inline uint64_t CoverWeight(const Cover& c, int rowWeight) {
  if (c.count == 0) return 0;
  uint64_t w = ScaledWeight(c.wFirst, rowWeight);
  if (c.count > 1) w += uint64_t(c.count - 2) * ScaledWeight(255, rowWeight) + ScaledWeight(c.wLast, rowWeight);
  return w;
}

// Sums of one destination pixel. Colour: W = Σ w, AW = Σ alpha × w / 255 and
// each channel Σ channel × (alpha × w / 255); grey: W and Σ value × w / 255.
// 64-bit, so no reduction can overflow them.
struct ColourSum {
  uint64_t w, aw, b, g, r;
  void Add(TBpp32 p, uint32_t weight) {
    const uint32_t a = weight == 255 ? p.a : p.a * weight / 255;
    w += weight;
    aw += a;
    b += p.b * a;
    g += p.g * a;
    r += p.r * a;
  }
  TBpp32 Result() const {
    if (aw == 0) return TBpp32{};
    return TBpp32{uint8_t(b / aw), uint8_t(g / aw), uint8_t(r / aw), uint8_t(aw * 255 / w)};
  }
};

struct GreySum {
  uint64_t w, v;
  void Add(TBpp8 p, uint32_t weight) {
    w += weight;
    v += weight == 255 ? p.v : p.v * weight / 255;
  }
  TBpp8 Result() const { return v == 0 ? TBpp8(0) : TBpp8(uint8_t(v * 255 / w)); }
};

template <class Out>
using SumOf = std::conditional_t<std::is_same_v<Out, TBpp32>, ColourSum, GreySum>;

// ---- Exact halving ------------------------------------------------------------------
// When source and destination are exactly 2 : 1 on both axes every
// destination pixel covers one whole 2 × 2 block: its four weights are 255,
// so the area average is colour Σ channel × alpha / Σ alpha and alpha
// Σ alpha / 4 (Σ alpha × 255 / 1020), 0 when Σ alpha is 0: HalveRow.

// ---- Area average ------------------------------------------------------------------

// Rows of the rectangle split into bands on worker threads, each band with
// its own source rows and sums: only onto plain destinations (a tiled one
// creates tiles and writes through its one line cache), without a progress
// report (made on the calling thread), and for enough rows to pay for the
// threads. Every row is computed as on one thread.
template <class Dst>
int AverageBands(const Mapping& m, ProgressCallback callback) {
  if constexpr (TiledImage<Dst>) {
    return 1;
  } else {
    if (callback || int64_t(m.rows.count) * m.cols.count < (1 << 18)) return 1;
    return std::clamp(m.rows.count / 16, 1, std::min(platform::ProcessorCount(), 16));
  }
}

template <class Out, class Dst, class Src>
bool StretchAverage(Dst& dst, const Src& src, const Mapping& m, ProgressCallback callback) {
  using Sum = SumOf<Out>;
  static_assert(std::is_trivial_v<Sum>);
  auto across = NewArray<Cover>(size_t(m.cols.count));
  if (!across) return false;
  auto columnTotal = NewArray<uint64_t>(size_t(m.cols.count));
  if (!columnTotal) return false;
  for (int j = 0; j < m.cols.count; ++j) {
    across[j] = CoverOf(m.cols.first + j, m.sx, m.srcW);
    columnTotal[j] = CoverWeight(across[j], 255);
  }
  const Cover& last = across[m.cols.count - 1];
  const int lo = across[0].first;
  const bool halve = m.sx == (2 << kFixedShift) && m.sy == (2 << kFixedShift) && std::is_same_v<Out, typename Src::Pixel>;

  // Working memory of every band first, so that nothing is written when
  // some cannot be had.
  struct Band {
    std::unique_ptr<SourceRows<Src>> in;
    std::unique_ptr<Sum[]> sums;
  };
  const int bandCount = AverageBands<Dst>(m, callback);
  std::vector<Band> bands(static_cast<size_t>(bandCount));
  for (Band& band : bands) {
    band.in.reset(new (std::nothrow) SourceRows<Src>(src, lo, std::max(1, last.first + last.count - lo)));
    if (!halve) band.sums = NewArray<Sum>(size_t(m.cols.count));
    if (!band.in || !band.in->Ready() || (!halve && !band.sums)) return false;
  }

  auto fill = [&](Band& band, auto* row, int y) {
    if (halve) {
      if constexpr (std::is_same_v<Out, typename Src::Pixel>) {
        const auto* s0 = band.in->Row(0, 2 * y);
        const auto* s1 = band.in->Row(1, 2 * y + 1);
        if (s0 && s1) HalveRow(s0 + 2 * m.cols.first, s1 + 2 * m.cols.first, row + m.cols.first, m.cols.count,
                               BestSimdLevel());
      }
      return;
    }
    Sum* sums = band.sums.get();
    std::memset(static_cast<void*>(sums), 0, sizeof(Sum) * size_t(m.cols.count));
    const Cover down = CoverOf(y, m.sy, m.srcH);
    // Whole-weight rows that read 0 everywhere: they add only weight, all
    // at once after the loop, so an empty area costs nothing per pixel.
    uint64_t emptyRows = 0;
    for (int k = 0; k < down.count; ++k) {
      const int rowWeight = down.Weight(k);
      if (rowWeight == 0) continue;
      const int sy = down.first + k;
      const bool empty = band.in->RowEmpty(sy);
      if (empty && rowWeight == 255) {
        ++emptyRows;
        continue;
      }
      // The segment of the row last looked at: covers move right with j.
      typename SourceRows<Src>::Segment current{nullptr, 0, 0};
      for (int j = 0; j < m.cols.count; ++j) {
        const Cover& c = across[j];
        if (c.count == 0) continue;
        Sum& sum = sums[j];
        if (empty) {
          sum.w += CoverWeight(c, rowWeight);
          continue;
        }
        // Columns [from, to) at the one weight w, tile by tile: a missing
        // tile adds its weight without being read.
        auto addRun = [&](int from, int to, int columnWeight) {
          const uint32_t w = ScaledWeight(columnWeight, rowWeight);
          while (from < to) {
            const auto seg = band.in->SegmentAt(sy, from);
            const int stop = std::min(seg.end, to);
            if (seg.base) {
              for (int col = from; col < stop; ++col) sum.Add(ReadAs(seg.base, col - seg.origin, Tag<Out>{}), w);
            } else {
              sum.w += uint64_t(stop - from) * w;
            }
            from = stop;
          }
        };
        const int end = c.first + c.count - 1;
        if (c.first < current.origin || c.first >= current.end) current = band.in->SegmentAt(sy, c.first);
        const auto& whole = current;
        if (whole.base && end < whole.end) {
          // The whole cover in one present tile (or a plain row).
          auto add = [&](int column, int columnWeight) {
            sum.Add(ReadAs(whole.base, column - whole.origin, Tag<Out>{}), ScaledWeight(columnWeight, rowWeight));
          };
          add(c.first, c.wFirst);
          for (int col = c.first + 1; col < end; ++col) add(col, 255);
          if (c.count > 1) add(end, c.wLast);
          continue;
        }
        addRun(c.first, c.first + 1, c.wFirst);
        addRun(c.first + 1, end, 255);
        if (c.count > 1) addRun(end, end + 1, c.wLast);
      }
    }
    for (int j = 0; j < m.cols.count; ++j) {
      if (emptyRows) sums[j].w += emptyRows * columnTotal[j];
      Put(row, m.cols.first + j, sums[j].Result());
    }
  };

  if (bandCount == 1) {
    return ForEachRow(dst, m, callback, [&](auto* row, int y) { fill(bands[0], row, y); });
  }
  if constexpr (!TiledImage<Dst>) {
    platform::RunBands(bandCount, [&](int k) {
      const int first = m.rows.first + int(int64_t(m.rows.count) * k / bandCount);
      const int end = m.rows.first + int(int64_t(m.rows.count) * (k + 1) / bandCount);
      for (int y = first; y < end; ++y) fill(bands[size_t(k)], dst.PixelAddress(0, y), y);
    });
  }
  return true;
}

// ---- Dispatch ------------------------------------------------------------------------

template <class Out, class Dst, class Src>
bool StretchImage(Dst* dst, const Src* src, int x, int y, int w, int h, int kind, ProgressCallback callback) {
  static_assert(std::is_same_v<typename Dst::Pixel, Out>);
  if (!dst || !src) return false;
  Mapping m;
  m.cols = ClipSpan(x, w, dst->Width());
  m.rows = ClipSpan(y, h, dst->Height());
  if (m.cols.count == 0 || m.rows.count == 0) return true;
  m.srcW = src->Width();
  m.srcH = src->Height();
  m.rx = double(m.srcW) / dst->Width();
  m.ry = double(m.srcH) / dst->Height();
  m.sx = int64_t(m.rx * 65536.0);
  m.sy = int64_t(m.ry * 65536.0);
  if (kind != stretchNearest && kind != stretchSixPoint) kind = stretchAverage;
  if (!(m.rx > 0.5 && m.ry > 0.5)) kind = stretchNearest;
  // Monochrome results have no average.
  if constexpr (!std::is_same_v<Out, TBpp1>) {
    if (kind == stretchSixPoint) return StretchSixPoint<Out>(*dst, *src, m, callback);
    if (kind == stretchAverage) return StretchAverage<Out>(*dst, *src, m, callback);
  }
  return StretchNearest<Out>(*dst, *src, m, callback);
}

}  // namespace

template <class Dst, class Src>
bool Stretch32(Dst* dst, const Src* src, int x, int y, int w, int h, TStretchType type, ProgressCallback callback) {
  static_assert(std::is_same_v<typename Src::Pixel, TBpp32>);
  return StretchImage<TBpp32>(dst, src, x, y, w, h, type, callback);
}

template <class Dst, class Src>
bool Stretch8(Dst* dst, const Src* src, int x, int y, int w, int h, TStretchType type, ProgressCallback callback) {
  static_assert(std::is_same_v<typename Src::Pixel, TBpp8>);
  return StretchImage<TBpp8>(dst, src, x, y, w, h, type, callback);
}

template <class Dst, class Src>
bool Stretch1to8(Dst* dst, const Src* src, int x, int y, int w, int h, TStretchType type, ProgressCallback callback) {
  static_assert(std::is_same_v<typename Src::Pixel, TBpp1>);
  return StretchImage<TBpp8>(dst, src, x, y, w, h, type, callback);
}

template <class Dst, class Src>
bool Stretch1(Dst* dst, const Src* src, int x, int y, int w, int h, ProgressCallback callback) {
  static_assert(std::is_same_v<typename Src::Pixel, TBpp1>);
  return StretchImage<TBpp1>(dst, src, x, y, w, h, stretchNearest, callback);
}

template bool Stretch32(CImage32*, const CImage32*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch32(CImageViewWin32*, const CImageViewWin32*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch32(CImageTile32*, const CImageTile32*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch32(CImage32*, const CImageTile32*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch8(CImageTile8*, const CImageTile8*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch8(CImage8*, const CImageTile8*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch1to8(CImage8*, const CImageTile1*, int, int, int, int, TStretchType, ProgressCallback);
template bool Stretch1(CImageTile1*, const CImageTile1*, int, int, int, int, ProgressCallback);

}  // namespace neet
