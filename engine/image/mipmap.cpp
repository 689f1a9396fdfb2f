/*
 * Reduces 2 × 2 pixel blocks to single pixels, with one 128-pixel source tile filling a 64 × 64
 * quarter of a level tile. The Blt functions reduce a whole tile; ReduceQuarter reaches them
 * through ReduceTile and then zeroes what lies past the level's edge, and ReduceQuarters spreads
 * lists of such jobs over worker bands. BeginLevelQuarters prepares target tiles for source tiles
 * that arrive later. ReduceBlocks and CStaleRects serve partial updates. The vector level is
 * shared by all threads, while the switch that keeps builds on the calling thread is per thread.
 */
#include "engine/image/mipmap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/image/bit_flags.h"
#include "engine/image/halve_row.h"
#include "platform/os/workers.h"

namespace neet {

namespace {

constexpr int kTile = 128;
constexpr int kHalf = kTile / 2;
constexpr int kTile1RowBytes = kTile / 8;

// Calls reduceRow(j, out) for the 64 rows j of the block at target (rows of
// 128 pixels), or zeroes them when there is no source.
template <class Out, class ReduceRow>
void EachBlockRow(bool haveSource, Out* target, ReduceRow reduceRow) {
  // Each pass writes pixels 0..63 of a 128-pixel row and leaves 64..127 alone, so the four
  // quarters of a tile can be filled in any order.
  for (int j = 0; j < kHalf; ++j) {
    Out* out = target + j * kTile;
    if (haveSource)
      reduceRow(j, out);
    else
      std::memset(static_cast<void*>(out), 0, kHalf * sizeof(Out));
  }
}

// An upper limit, not the level in use: MipmapSimdLevel passes it through UsableSimdLevel at each
// read. Relaxed order is enough because no other data is published with it.
std::atomic<int> g_simdLevel{int(TSimdLevel::avx512)};

}  // namespace

TSimdLevel MipmapSimdLevel() noexcept {
  return UsableSimdLevel(TSimdLevel(g_simdLevel.load(std::memory_order_relaxed)));
}

void SetMipmapSimdLevel(TSimdLevel level) noexcept { g_simdLevel.store(int(level), std::memory_order_relaxed); }

namespace mipmap_detail {

namespace {

// Widened before multiplying: 65536 × 65536 would already overflow an int.
int64_t Area(const NRECT& r) { return int64_t(r.w) * r.h; }

NRECT Union(const NRECT& a, const NRECT& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return NRECT(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// Consecutive dabs overlap most of the previous one, so their union costs
// less to reduce than the two apart; rectangles far apart stay apart until
// the list is full, then the new one joins the one it grows least.
void CStaleRects::Add(const NRECT& r) noexcept {
  // The extra is the area a merge adds over keeping both. Two 10 × 10 rectangles offset by 2 in x
  // give 120 − 200 = −80 and merge; offset by 100 they give 1100 − 200 = 900 and stay apart.
  int best = -1;
  int64_t bestExtra = 0;
  for (int i = 0; i < m_count; ++i) {
    const NRECT& o = m_rects[size_t(i)];
    if (o.Inside(r)) return;
    const int64_t extra = Area(Union(o, r)) - Area(o) - Area(r);
    if (best < 0 || extra < bestExtra) best = i, bestExtra = extra;
  }
  // A full list always takes this branch, since best is then set, so the append below never writes
  // past kMax. The merged rectangle is not compared with the others again; entries may overlap,
  // which repeats work but gives the same pixels.
  if (best >= 0 && (bestExtra <= 0 || m_count == kMax)) {
    m_rects[size_t(best)] = Union(m_rects[size_t(best)], r);
    return;
  }
  m_rects[size_t(m_count++)] = r;
}

TBpp8 ReduceBlock(const CImage1& tile, int x, int y) {
  const TBpp1* upper = tile.PixelAddress(x, y);
  const TBpp1* lower = upper + tile.LineBytes();
  // With x even the shift is 0, 2, 4 or 6, so both pixels of a pair lie in one byte. For x = 10
  // they are bits 2 and 3 of the row's second byte.
  const int shift = x & 7;
  return TBpp8(BitPairCoverage(upper->v >> shift, lower->v >> shift));
}

// sx and sy count source pixels, the other numbers target pixels. The caller keeps sx + 2 * cols
// and sy + 2 * rows within 128; beyond that the pointers would run into the next row or past the
// tile.
template <class Pixel>
void ReduceBlocksOf(const Pixel* source, int sx, int sy, Pixel* target, int tx, int ty, int cols, int rows) {
  // Read once, so that all rows of a call use the same kernel even if another thread changes the
  // level meanwhile.
  const TSimdLevel level = MipmapSimdLevel();
  for (int j = 0; j < rows; ++j) {
    Pixel* out = target + (ty + j) * kTile + tx;
    if (source) {
      const Pixel* upper = source + (sy + 2 * j) * kTile + sx;
      HalveRow(upper, upper + kTile, out, cols, level);
    } else {
      std::memset(static_cast<void*>(out), 0, size_t(cols) * sizeof(Pixel));
    }
  }
}

void ReduceBlocks(const CImage32* source, int sx, int sy, CImage32& target, int tx, int ty, int cols, int rows) {
  ReduceBlocksOf(source ? source->PixelAddressNC(0, 0) : nullptr, sx, sy, target.PixelAddressNC(0, 0), tx, ty, cols,
                 rows);
}

void ReduceBlocks(const CImage8* source, int sx, int sy, CImage8& target, int tx, int ty, int cols, int rows) {
  ReduceBlocksOf(source ? source->PixelAddressNC(0, 0) : nullptr, sx, sy, target.PixelAddressNC(0, 0), tx, ty, cols,
                 rows);
}

void ReduceBlocks(const CImage1* source, int sx, int sy, CImage8& target, int tx, int ty, int cols, int rows) {
  // 64 × 64 blocks take up all 128 × 128 source pixels, so sx and sy can only be 0 here and the
  // kernel may start at the tile's origin.
  if (source && cols == kTile / 2 && rows == kTile / 2) {  // a whole tile: the row kernel
    BltMipmap1(source->PixelAddress(0, 0), target.PixelAddressNC(tx, ty));
    return;
  }
  for (int j = 0; j < rows; ++j) {
    TBpp8* out = target.PixelAddressNC(tx, ty + j);
    if (!source) {
      std::memset(static_cast<void*>(out), 0, size_t(cols));
      continue;
    }
    for (int i = 0; i < cols; ++i) out[i] = ReduceBlock(*source, sx + 2 * i, sy + 2 * j);
  }
}

namespace {

template <class Source, class Target>
void ReduceQuarterOf(const Source* source, Target& target, int q, int columns, int rows) {
  // Bit 0 of q picks the right half and bit 1 the lower half: q = 2 starts at (0, 64).
  const int x0 = (q & 1) * kHalf, y0 = (q >> 1) * kHalf;
  ReduceTile(source, target, x0, y0);
  if (columns >= x0 + kHalf && rows >= y0 + kHalf) return;
  using Pixel = std::remove_reference_t<decltype(*target.PixelAddressNC(0, 0))>;
  for (int y = y0; y < y0 + kHalf; ++y) {
    // Rows below the level are zeroed from x0, other rows from the level's right edge. With
    // columns = 70, quarter 1 keeps pixels 64..69 and zeroes 70..127; with columns = 40 it is
    // zeroed whole.
    const int from = std::max(x0, y < rows ? std::max(columns, 0) : 0);
    if (from < x0 + kHalf)
      std::memset(static_cast<void*>(target.PixelAddressNC(from, y)), 0, size_t(x0 + kHalf - from) * sizeof(Pixel));
  }
}

template <class Job>
void RunQuarterJob(const Job& job) {
  // All four quarters are written, null ones as zeros, because the target may come uncleared from
  // TileAllocUnclearedNC.
  for (int q = 0; q < 4; ++q) ReduceQuarterOf(job.quarter[q], *job.target, q, job.columns, job.rows);
}

// Level tiles below this count are reduced on the calling thread: the
// workers' start costs about as much as a few tile reductions.
constexpr size_t kBandedJobs = 32;

// Set while a CLevelBuildsOnThisThread lives on the thread.
thread_local bool t_onThisThread = false;

int JobBands(size_t count) {
  // At least 8 jobs go to each band: 100 jobs on 16 processors make 12 bands, and 32 jobs make at
  // most 4.
  return t_onThisThread || count < kBandedJobs ? 1 : std::min(platform::ProcessorCount(), int(count / 8));
}

template <class Job>
void RunQuarterJobs(const Job* jobs, size_t count) {
  const int bands = JobBands(count);
  if (bands <= 1) {
    for (size_t i = 0; i < count; ++i) RunQuarterJob(jobs[i]);
    return;
  }
  platform::RunBands(bands, [&](int band) {
    // Neighbouring bands share a bound, so no job is skipped or run twice: 35 jobs in 4 bands
    // split at 8, 17 and 26. The jobs must have different targets, as the bands write without a
    // lock.
    const size_t first = count * size_t(band) / size_t(bands), last = count * size_t(band + 1) / size_t(bands);
    for (size_t i = first; i < last; ++i) RunQuarterJob(jobs[i]);
  });
}

}  // namespace

namespace {

template <class Dst, class Src>
bool BeginQuarters(Dst& dst, const Src& src, const std::vector<std::pair<int32_t, int32_t>>& places) {
  // Where UpdateMipmapFast builds level 1 otherwise (BuildLevel).
  if (std::is_same_v<Dst, Src> && (src.Width() < kTile || src.Height() < kTile)) return false;
  // Sizes are compared with the rounded-up rule. A source 302 wide needs a level of 152 (151 made
  // even); one rounded down to 150 is refused.
  if (dst.Width() != LevelSize(src.Width(), 1, false) || dst.Height() != LevelSize(src.Height(), 1, false))
    return false;
  const size_t across = size_t(src.TilesAcross()), down = size_t(src.TilesDown());
  std::vector<bool> present(across * down);
  for (const auto& [c, r] : places) {
    // The cast turns a negative place into a huge number, so one comparison catches both ends.
    // Nothing in dst has changed yet when this fails.
    if (unsigned(c) >= across || unsigned(r) >= down) return false;
    present[size_t(c) + size_t(r) * across] = true;
  }
  // Places past the grid count as missing: with 3 source tiles across, level tile 1 asks for
  // columns 2 and 3, and 3 does not exist.
  const auto has = [&](size_t c, size_t r) { return c < across && r < down && present[c + r * across]; };
  struct TJob {
    int column, row;
    bool filled[4];
  };
  std::vector<TJob> jobs;
  for (int r = 0; r < dst.TilesDown(); ++r)
    for (int c = 0; c < dst.TilesAcross(); ++c) {
      TJob job{c, r, {}};
      for (int q = 0; q < 4; ++q) job.filled[q] = has(size_t(2 * c + (q & 1)), size_t(2 * r + (q >> 1)));
      if (job.filled[0] || job.filled[1] || job.filled[2] || job.filled[3]) jobs.push_back(job);
    }
  // Comes after the checks, so a refusal above leaves dst as it was. From here on a false return
  // can leave tiles with undefined pixels, which the caller's whole build has to replace.
  dst.Clear();
  if (jobs.empty()) return true;
  // The grid is made here, with the first tile; the workers make the rest.
  if (!dst.TileAllocUnclearedNC(jobs[0].column, jobs[0].row)) return false;
  std::atomic<bool> made{true};
  const auto make = [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
      const TJob& job = jobs[i];
      // The tile is not cleared, and only its quarters without a source are zeroed below. The
      // others hold undefined pixels until AddLevelQuarter has run for their source tiles, so dst
      // must not be read before that.
      auto* target = dst.TileAllocUnclearedNC(job.column, job.row);
      if (!target) {
        made.store(false, std::memory_order_relaxed);
        continue;
      }
      // Pixels of this tile inside the level: a level 200 wide gives tile 0 all 128 columns and
      // tile 1 the remaining 72.
      const int columns = std::min(kTile, dst.Width() - job.column * kTile);
      const int rows = std::min(kTile, dst.Height() - job.row * kTile);
      for (int q = 0; q < 4; ++q)
        if (!job.filled[q]) ReduceQuarter(static_cast<const typename Src::ImageType*>(nullptr), *target, q, columns, rows);
    }
  };
  const int bands = JobBands(jobs.size());
  if (bands <= 1)
    make(0, jobs.size());
  else
    platform::RunBands(bands, [&](int band) {
      make(jobs.size() * size_t(band) / size_t(bands), jobs.size() * size_t(band + 1) / size_t(bands));
    });
  return made.load();
}

}  // namespace

bool BeginLevelQuarters(CImageTile32& dst, const CImageTile32& src, const std::vector<std::pair<int32_t, int32_t>>& places) {
  return BeginQuarters(dst, src, places);
}
bool BeginLevelQuarters(CImageTile8& dst, const CImageTile8& src, const std::vector<std::pair<int32_t, int32_t>>& places) {
  return BeginQuarters(dst, src, places);
}
bool BeginLevelQuarters(CImageTile8& dst, const CImageTile1& src, const std::vector<std::pair<int32_t, int32_t>>& places) {
  return BeginQuarters(dst, src, places);
}

void ReduceQuarter(const CImage32* source, CImage32& target, int q, int columns, int rows) {
  ReduceQuarterOf(source, target, q, columns, rows);
}
void ReduceQuarter(const CImage8* source, CImage8& target, int q, int columns, int rows) {
  ReduceQuarterOf(source, target, q, columns, rows);
}
void ReduceQuarter(const CImage1* source, CImage8& target, int q, int columns, int rows) {
  ReduceQuarterOf(source, target, q, columns, rows);
}

void ReduceQuarters(const TQuarterJob<CImage32, CImage32>* jobs, size_t count) { RunQuarterJobs(jobs, count); }
void ReduceQuarters(const TQuarterJob<CImage8, CImage8>* jobs, size_t count) { RunQuarterJobs(jobs, count); }
void ReduceQuarters(const TQuarterJob<CImage1, CImage8>* jobs, size_t count) { RunQuarterJobs(jobs, count); }

// The earlier value is kept so that nested objects work: the inner one restores true, and only the
// outermost lets the thread use workers again. The flag is per thread, so an object must end on
// the thread that made it.
CLevelBuildsOnThisThread::CLevelBuildsOnThisThread() noexcept : m_was(t_onThisThread) { t_onThisThread = true; }
CLevelBuildsOnThisThread::~CLevelBuildsOnThisThread() { t_onThisThread = m_was; }

}  // namespace mipmap_detail

// source must hold a full 128 × 128 tile, since rows 2j and 2j + 1 are read for j up to 63.
void BltMipmap32(const TBpp32* source, TBpp32* target) {
  const TSimdLevel level = MipmapSimdLevel();
  EachBlockRow(source != nullptr, target, [source, level](int j, TBpp32* out) {
    const TBpp32* upper = source + 2 * j * kTile;
    HalveRow(upper, upper + kTile, out, kHalf, level);
  });
}

void BltMipmap8(const TBpp8* source, TBpp8* target) {
  const TSimdLevel level = MipmapSimdLevel();
  EachBlockRow(source != nullptr, target, [source, level](int j, TBpp8* out) {
    const TBpp8* upper = source + 2 * j * kTile;
    HalveRow(upper, upper + kTile, out, kHalf, level);
  });
}

void BltMipmap1(const TBpp1* source, TBpp8* target) {
  static_assert(std::endian::native == std::endian::little, "four level pixels are stored as one word");
  // Set pixels of the four pairs of a byte, one count in each byte of a
  // word: a byte of each row gives the counts of four blocks at once.
  static constexpr auto kPairCounts = [] {
    // For b = 0x0D the lowest pair is 01 and the next 11, so the entry is 0x00000201: one set
    // pixel, then two.
    std::array<uint32_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
      for (unsigned pair = 0; pair < 4; ++pair) t[b] |= uint32_t(std::popcount((b >> (2 * pair)) & 3u)) << (8 * pair);
    return t;
  }();
  EachBlockRow(source != nullptr, target, [source](int j, TBpp8* out) {
    const TBpp1* upper = source + 2 * j * kTile1RowBytes;
    const TBpp1* lower = upper + kTile1RowBytes;
    for (int byte = 0; byte < kTile1RowBytes; ++byte) {
      // Counts 0..4 in each byte: 64 per pixel, and 255 for all four
      // (BitPairCoverage), without a carry between the bytes.
      const uint32_t n = kPairCounts[upper[byte].v] + kPairCounts[lower[byte].v];
      // Bit 2 of a count is set only for 4, whose low two bits are 0, so the two terms of v never
      // mix. Bytes 0x0D over 0x0F give counts 3 and 4, n = 0x0403 and v = 0xFFC0: level pixels 192
      // and 255.
      const uint32_t full = (n >> 2) & 0x01010101u;
      const uint32_t v = ((n & 0x03030303u) << 6) | (full * 0xffu);
      // The lowest byte of v lands at the lowest address, which makes the lowest bit pair the
      // leftmost pixel. Copying by memcpy asks no alignment of out.
      std::memcpy(static_cast<void*>(out + byte * 4), &v, sizeof v);
    }
  });
}

}  // namespace neet
