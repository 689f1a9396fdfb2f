#include "engine/draw/halftone.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#include "engine/base/arith.h"
#include "engine/base/huge_pages.h"
#include "engine/draw/circle_plain.h"

namespace neet {

namespace {

// Set pixels of a 1-bit cell (its spare bits are kept clear).
int CountInk(const CImage1& cell) {
  // Bits per byte from a table: the baseline instruction set has no
  // population count, and a library call per byte would dominate.
  static const auto kBits = [] {
    struct Table {
      uint8_t v[256];
    } t{};
    for (int i = 0; i < 256; ++i) t.v[i] = uint8_t(std::popcount(unsigned(i)));
    return t;
  }();
  int count = 0;
  for (int y = 0; y < cell.Height(); ++y) {
    const TBpp1* row = cell.PixelAddressY(y);
    for (int i = 0; i < cell.LineBytes(); ++i) count += kBits.v[row[i].v];
  }
  return count;
}

CImage1 EmptyCell(int w, int h) {
  CImage1 cell(w, h);
  cell.Fill(TBpp1(0));
  return cell;
}

// Cells 1 .. w·h − 1: each adds one pixel to the previous one, the pixel
// whose squared distance from the centre is best by `better`, first in scan
// order on ties.
template <class Better>
void GrowCells(std::vector<CImage1>& cells, int w, int h, double start, Better better) {
  const size_t count = std::min(cells.size(), size_t(w) * size_t(h));
  if (count == 0) return;
  cells[0] = EmptyCell(w, h);
  for (size_t k = 1; k < count; ++k) {
    cells[k] = cells[k - 1];
    double best = start;
    int bx = -1, by = -1;
    for (int y = 0; y < h; ++y) {
      const double ky = (y + 0.5 - h * 0.5) * (y + 0.5 - h * 0.5);
      for (int x = 0; x < w; ++x) {
        if (cells[k].PixelGetNC(x, y)) continue;
        const double key = (x + 0.5 - w * 0.5) * (x + 0.5 - w * 0.5) + ky;
        if (better(key, best)) {
          best = key;
          bx = x;
          by = y;
        }
      }
    }
    if (bx >= 0) cells[k].PixelSetNC(bx, by, TBpp1(1));
  }
}

// Fills the level cells of a line screen: level a sets the first pixels in
// the walk order while (a × 100) div 256 >= (b × 100) div (n × n), b the
// pixels set so far; level 255 is full. `columns` walks column by column.
void CreateLines(std::vector<CImage1>& levels, int n, bool columns) {
  n = std::max(n, 2);
  const int area = n * n;
  for (int a = 0; a < CHalftoneData::kLevels; ++a) {
    CImage1& cell = levels[size_t(a)];
    cell = EmptyCell(n, n);
    if (a == 0) continue;
    if (a == CHalftoneData::kLevels - 1) {
      cell.Fill(TBpp1(1));
      continue;
    }
    int b = 0;
    for (int i = 0; i < area && (a * 100) / 256 >= (b * 100) / area; ++i, ++b) {
      const int major = i / n, minor = i % n;
      if (columns)
        cell.PixelSetNC(major, minor, TBpp1(1));
      else
        cell.PixelSetNC(minor, major, TBpp1(1));
    }
  }
}

// Cells from this side on make their dots on several threads.
constexpr int kThreadedCellSide = 256;

// The runs of equal ink count from each level's count: low, high and
// fraction per level.
void RunsOfInk(const int* count, int* low, int* high, int* fraction) {
  constexpr int kLevels = CHalftoneData::kLevels;
  int start = 0;
  for (int i = 0; i <= kLevels; ++i) {
    if (i < kLevels && count[i] == count[start]) {
      low[i] = start;
      continue;
    }
    // The run start .. i − 1 ends here.
    for (int k = start; k < i; ++k) high[k] = std::min(i, kLevels - 1);
    if (i < kLevels) {
      start = i;
      low[i] = i;
    }
  }
  high[kLevels - 1] = kLevels - 1;
  for (int i = 0; i < kLevels; ++i) {
    const int span = high[i] - low[i];
    fraction[i] = span >= 2 ? ((i - low[i]) * 64) / span : -1;
  }
}

// The pixels of `runs` set (`ink`) or, inverted, all others set in an n × n
// cell; the spare bits stay clear. Every byte is written once per row
// pass, so a cell of the right size is not cleared first.
void DrawRuns(CImage1& cell, int n, const std::vector<TCircleRun>& runs, bool ink) {
  if (cell.Width() != n || cell.Height() != n) return;  // its block could not be had
  const int bytes = cell.LineBytes();
  const uint8_t back = ink ? 0x00 : 0xff;
  auto apply = [ink](TBpp1& b, uint8_t mask) { b.v = ink ? uint8_t(b.v | mask) : uint8_t(b.v & ~mask); };
  size_t r = 0;
  for (int y = 0; y < n; ++y) {
    TBpp1* row = cell.PixelAddressY(y);
    std::memset(static_cast<void*>(row), back, size_t(bytes));
    for (; r < runs.size() && runs[r].row == y; ++r) {
      const int first = runs[r].first, last = runs[r].last;
      const int fb = first >> 3, lb = last >> 3;
      const uint8_t fm = uint8_t(0xffu << (first & 7)), lm = uint8_t(0xffu >> (7 - (last & 7)));
      if (fb == lb) {
        apply(row[fb], uint8_t(fm & lm));
        continue;
      }
      apply(row[fb], fm);
      if (lb > fb + 1) std::memset(static_cast<void*>(row + fb + 1), ink ? 0xff : 0x00, size_t(lb - fb - 1));
      apply(row[lb], lm);
    }
    row[bytes - 1].v &= cell.LastByteMask();
  }
}

}  // namespace

CHalftoneData::CHalftoneData() { std::fill(std::begin(m_fraction), std::end(m_fraction), -1); }

CHalftoneData::CHalftoneData(const CHalftoneData& other) : CHalftoneData() { Copy(&other); }

CHalftoneData& CHalftoneData::operator=(const CHalftoneData& other) {
  if (this != &other) Copy(&other);
  return *this;
}

void CHalftoneData::Clear() {
  m_growthCells.clear();
  m_growthCells.shrink_to_fit();
  m_levelCells.clear();
  m_levelCells.shrink_to_fit();
  ReleaseUnusedBlock();
}

bool CHalftoneData::CellsInBlock(int n) {
  if (m_levelCells.size() != size_t(kLevels)) return false;
  const size_t cellBytes = size_t((n + 7) / 8) * size_t(n);
  const size_t bytes = cellBytes * size_t(kLevels);
  if (!m_block || m_blockBytes < bytes) {
    for (CImage1& cell : m_levelCells)
      if (cell.UsesBlock()) cell.Free();
    m_block.reset();
    m_blockBytes = 0;
    void* block = HugePageAlloc(bytes);
    if (block) {
      m_blockBytes = HugePageRounded(bytes);
    } else {
      block = std::malloc(bytes);
      m_blockBytes = bytes;
    }
    if (!block) {
      m_blockBytes = 0;
      return false;
    }
    m_block.reset(static_cast<uint8_t*>(block));
  }
  for (size_t i = 0; i < size_t(kLevels); ++i)
    m_levelCells[i].UseBlock(reinterpret_cast<TBpp1*>(m_block.get() + i * cellBytes), n, n);
  return true;
}

void CHalftoneData::ReleaseUnusedBlock() noexcept {
  for (const CImage1& cell : m_levelCells)
    if (cell.UsesBlock()) return;
  m_block.reset();
  m_blockBytes = 0;
}

void CHalftoneData::Alloc() {
  m_growthCells.assign(size_t(kLevels), CImage1());
  m_levelCells.assign(size_t(kLevels), CImage1());
  for (CImage1& cell : m_growthCells) cell.Free();
  for (CImage1& cell : m_levelCells) cell.Free();
}

void CHalftoneData::Copy(const CHalftoneData* other) {
  if (!other || other == this) return;
  m_type = other->m_type;
  m_growthCells = other->m_growthCells;
  m_levelCells = other->m_levelCells;
  std::copy(std::begin(other->m_low), std::end(other->m_low), std::begin(m_low));
  std::copy(std::begin(other->m_high), std::end(other->m_high), std::begin(m_high));
  std::copy(std::begin(other->m_fraction), std::end(other->m_fraction), std::begin(m_fraction));
  m_cellWidth = other->m_cellWidth;
  m_cellHeight = other->m_cellHeight;
  ReleaseUnusedBlock();
}

void CHalftoneData::Create(THalftoneType type, double lines, int dpi) {
  if (!(lines >= 1.0)) lines = 1.0;
  const double period = dpi / lines;
  auto side = [](double v) { return int(std::clamp(std::round(v), 0.0, double(kMaxCellSide))); };
  const int made = std::clamp(type == halftoneCircle ? side(period / std::sqrt(2.0)) : side(period), 2, kMaxCellSide);
  // The cells depend only on the type and the cell side, and only Create
  // and Copy set the type and the cell size: a line count that keeps both
  // (61 after 60 at 1200 dpi) keeps the cells.
  const bool screen = type == halftoneCircle || type == halftoneXLine || type == halftoneYLine;
  if (screen && type == m_type && HasCells() && m_cellWidth == made && m_cellHeight == made &&
      m_levelCells[0].Width() == made && m_levelCells[0].Height() == made)
    return;
  m_type = type;
  // The cells keep their storage from the last screen: each stage writes
  // every cell it makes (a cell of the same size reuses its pixels), and the
  // cells no stage writes are emptied below, as freshly allocated ones.
  if (m_growthCells.size() != size_t(kLevels) || m_levelCells.size() != size_t(kLevels)) Alloc();
  switch (type) {
    case halftoneCircle:
      CreateCircle(side(period / std::sqrt(2.0)));
      break;
    case halftoneXLine:
      CreateXLine(side(period));
      break;
    case halftoneYLine:
      CreateYLine(side(period));
      break;
    default:
      break;
  }
  // Growth cells are made only by small dots: large ones are drawn straight
  // into the level cells.
  int grown = 0;
  if (type == halftoneCircle) {
    const int n = std::clamp(side(period / std::sqrt(2.0)), 2, kMaxCellSide);
    grown = n * n < kLevels ? kLevels : 0;
  }
  for (size_t i = size_t(grown); i < m_growthCells.size(); ++i) m_growthCells[i].Free();
  if (type != halftoneCircle && type != halftoneXLine && type != halftoneYLine)
    for (CImage1& cell : m_levelCells) cell.Free();
  m_cellWidth = m_levelCells[0].Width();
  m_cellHeight = m_levelCells[0].Height();
  ReleaseUnusedBlock();
}

void CHalftoneData::CreateCircle(int n) {
  n = std::clamp(n, 2, kMaxCellSide);
  if (m_growthCells.size() != size_t(kLevels) || m_levelCells.size() != size_t(kLevels)) Alloc();
  if (n * n >= kLevels) {
    CreateCircle_1(n);
    return;
  }
  CreateCircle_2(n);
  for (int i = 0; i < kLevels; ++i) m_levelCells[size_t(i)] = m_growthCells[size_t(i)];
  InterporateCells();
}

void CHalftoneData::CreateCircle_1(int n) {
  n = std::clamp(n, 2, kMaxCellSide);
  if (m_growthCells.size() != size_t(kLevels) || m_levelCells.size() != size_t(kLevels)) Alloc();
  constexpr int kCandidates = 1024;
  const double area = double(n) * n;
  CCircleInfo<TBpp1> dot;
  dot.color = TBpp1(1);
  dot.alpha = 255;
  dot.antiAlias = true;
  dot.subDiv = 20;
  dot.stepX = dot.stepY = 1;
  const double cx = n * 0.5 + 0.25, cy = n * 0.5 + 1.0 / 6.0;
  const double unit = 0.5 * std::sqrt(2.0) * 1.1 * n;  // the radius of the last candidate
  auto Radius = [unit](int k) { return (k / 1023.0) * unit; };
  int ink[kLevels];
  // Levels first .. end − 1. Each call has its own counts, so the levels
  // can be split between threads: the choice of a level depends only on the
  // counts, never on the order they were taken in.
  auto levels = [&](int first, int end) {
    // Counting is what costs: a larger radius never covers fewer pixels, so
    // each level searches the counts it needs, taken on demand, instead of
    // counting all candidates. A count keeps the pixel runs it found, and
    // the chosen candidate is drawn from them.
    std::vector<int64_t> counts(kCandidates, -1);
    std::vector<std::vector<TCircleRun>> runs(kCandidates);
    // Run lists no level needs any more, whose storage the next counts take.
    std::vector<std::vector<TCircleRun>> spare;
    auto coverage = [&](int k) {
      int64_t& c = counts[size_t(k)];
      if (c < 0) {
        if (!spare.empty()) {
          runs[size_t(k)].swap(spare.back());
          spare.pop_back();
        }
        c = CircleRunList1(n, n, cx, cy, Radius(k), &dot, runs[size_t(k)]);
      }
      return double(c) / area;
    };
    // The first candidate of the run of equal counts that k belongs to.
    auto runStart = [&](int k) {
      int lo = -1, hi = k;  // count(lo) < count(k) (lo −1: none), count(hi) == count(k)
      const double c = coverage(k);
      if (k > 0 && coverage(k - 1) < c) return k;
      while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (coverage(mid) < c)
          lo = mid;
        else
          hi = mid;
      }
      return hi;
    };
    int below = -1;  // a candidate covering less than the level wants (−1: none)
    // How far the last level's first candidate moved on; the first level
    // guesses from the area of a circle.
    int step = int(std::sqrt(first / 127.0 * area / 3.141592653589793) / unit * 1023.0);
    int drawnFrom = 0;  // runs below it are freed: later levels choose no smaller candidate
    for (int j = first; j < end; ++j) {
      const double want = j / 127.0;
      // The first candidate covering at least `want` (kCandidates: none) lies
      // in (lo, hi], hi narrowed by what is counted already. Levels are evenly
      // spaced, so the last level's step is the first guess, and a guess is
      // mostly off by a candidate or two: walk from it. A poor one gives way
      // to interpolating the square roots (coverage grows about with the
      // square of the radius), every other step halving to bound the search.
      int lo = below, hi = kCandidates;
      if (coverage(kCandidates - 1) < want) {
        lo = kCandidates - 1;
      } else {
        hi = kCandidates - 1;
        for (int k = lo + 1; k < hi; ++k)
          if (counts[size_t(k)] >= 0 && coverage(k) >= want) {
            hi = k;
            break;
          }
      }
      int k = hi - lo > 1 ? std::clamp(lo + 1 + step, lo + 1, hi - 1) : hi;
      int walked = 0;
      bool halve = false;
      while (hi - lo > 1) {
        const int before = hi - lo;
        const bool enough = coverage(k) >= want;
        if (enough)
          hi = k;
        else
          lo = k;
        if (hi - lo <= 1) break;
        if (++walked < 4) {
          k = enough ? hi - 1 : lo + 1;
          continue;
        }
        if (halve) {
          k = lo + (hi - lo) / 2;
        } else {
          const double s0 = lo < 0 ? 0.0 : std::sqrt(coverage(lo)), s1 = std::sqrt(coverage(hi));
          const double t = s1 > s0 ? (std::sqrt(want) - s0) / (s1 - s0) : 0.5;
          k = std::clamp(int(std::lround(std::max(lo, 0) + t * (hi - std::max(lo, 0)))), lo + 1, hi - 1);
        }
        halve = !halve && (hi - lo) * 2 > before;
      }
      // Below `hi` the best is the first of the highest count under `want`;
      // from `hi` on, `hi` itself. The first of equally close ones wins.
      int best = 0;
      if (hi > 0) {
        const bool under = hi == kCandidates || std::fabs(coverage(hi - 1) - want) <= std::fabs(coverage(hi) - want);
        best = under ? runStart(hi - 1) : hi;
      }
      step = hi - (below + 1);
      below = hi - 1;
      coverage(best);
      // The dot, and above the middle level its inverse.
      DrawRuns(m_levelCells[size_t(j)], n, runs[size_t(best)], true);
      DrawRuns(m_levelCells[size_t(255 - j)], n, runs[size_t(best)], false);
      ink[j] = int(counts[size_t(best)]);
      ink[255 - j] = n * n - ink[j];
      for (; drawnFrom < best; ++drawnFrom)
        if (runs[size_t(drawnFrom)].capacity() > 0) spare.push_back(std::move(runs[size_t(drawnFrom)]));
    }
  };
  // The cells are sized here, so that their blocks come from this thread's
  // heap, which a next screen reuses, and not from the workers' own. Large
  // cells share one block; the workers touch its pages first, side by side.
  if (n >= kThreadedCellSide) CellsInBlock(n);
  for (CImage1& cell : m_levelCells)
    if (cell.Width() != n || cell.Height() != n) cell.Resize(n, n);
  // Large cells take tens of milliseconds on one thread: split the levels
  // into bands, one per processor (eight at most), the first on this thread.
  const int workers = n >= kThreadedCellSide ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) : 1;
  auto band = [workers](int i) { return 128 * i / workers; };
  // A band that fails (out of memory) fails the screen once every worker
  // is back, as it would on one thread.
  std::vector<std::exception_ptr> failed(static_cast<size_t>(workers));
  auto run = [&](int i) {
    try {
      levels(band(i), band(i + 1));
    } catch (...) {
      failed[size_t(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(size_t(workers));
  for (int i = 1; i < workers; ++i) {
    try {
      threads.emplace_back(run, i);
    } catch (const std::system_error&) {
      run(i);  // a worker that cannot start: its band here
    }
  }
  run(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
  RunsOfInk(ink, m_low, m_high, m_fraction);
}

void CHalftoneData::CreateCircle_2(int n) {
  n = std::max(n, 2);
  if (m_growthCells.size() != size_t(kLevels)) Alloc();
  const int m = n * n;
  std::vector<CImage1> temp(size_t(m), EmptyCell(n, n));
  SetGrowBaseCircle(temp, n, n);
  for (int j = 0; j < 128; ++j) m_growthCells[size_t(j)] = temp[size_t(int(j * 0.0078125 * m))];
  SetGrowBaseCircle2(temp, n, n);
  for (int j = 0; j < 128; ++j) m_growthCells[size_t(128 + j)] = temp[size_t(int(j / 128.0 * m))];
}

void CHalftoneData::CreateXLine(int n) {
  if (m_levelCells.size() != size_t(kLevels)) Alloc();
  CreateLines(m_levelCells, std::min(n, kMaxCellSide), false);
  InterporateCells();
}

void CHalftoneData::CreateYLine(int n) {
  if (m_levelCells.size() != size_t(kLevels)) Alloc();
  CreateLines(m_levelCells, std::min(n, kMaxCellSide), true);
  InterporateCells();
}

void CHalftoneData::InterporateCells() {
  if (m_levelCells.size() != size_t(kLevels)) return;
  int count[kLevels];
  for (int i = 0; i < kLevels; ++i) count[i] = CountInk(m_levelCells[size_t(i)]);
  RunsOfInk(count, m_low, m_high, m_fraction);
}

void CHalftoneData::SetGrowBaseCircle(std::vector<CImage1>& cells, int w, int h) {
  GrowCells(cells, w, h, 1e300, [](double key, double best) { return key < best; });
}

void CHalftoneData::SetGrowBaseCircle2(std::vector<CImage1>& cells, int w, int h) {
  GrowCells(cells, w, h, 0.0, [](double key, double best) { return key > best; });
}

TBpp1 CHalftoneData::CellPixel(int level, int x, int y) const {
  const CImage1& cell = m_levelCells[size_t(level)];
  if (cell.Width() != m_cellWidth || cell.Height() != m_cellHeight) return TBpp1(0);
  return cell.PixelGetNC(IMod(x, uint32_t(m_cellWidth)), IMod(y, uint32_t(m_cellHeight)));
}

TBpp1 CHalftoneData::DitherPixel(int x, int y, int level) const {
  if (level <= 0) return TBpp1(0);
  if (level >= kLevels - 1) return TBpp1(1);
  TBpp1 out(0);
  if (!HasCells()) return out;
  if (m_type == halftoneCircle)
    DitherPixelCircle(x, y, level, out);
  else
    DitherPixelOther(x, y, level, out);
  return out;
}

void CHalftoneData::DitherPixelOther(int x, int y, int level, TBpp1& out) const {
  out = TBpp1(0);
  if (!HasCells()) return;
  level = std::clamp(level, 0, kLevels - 1);
  const int f = m_fraction[level];
  int cell = level;
  if (f >= 1) {
    const int th = kOrder[8 * (IDiv(y, m_cellHeight) & 7) + (IDiv(x, m_cellWidth) & 7)];
    cell = f < th ? m_low[level] : m_high[level];
  }
  out = CellPixel(cell, x, y);
}

void CHalftoneData::DitherPixelCircle(int x, int y, int level, TBpp1& out) const {
  out = TBpp1(0);
  if (!HasCells()) return;
  level = std::clamp(level, 0, kLevels - 1);
  const int cx = IDiv(x, m_cellWidth), cy = IDiv(y, m_cellHeight);
  const int s = cx + cy;
  const bool even = (s & 1) == 0;
  if (!even && level < 128) return;
  if (even && level >= 128) {
    out = TBpp1(1);
    return;
  }
  const int f = m_fraction[level];
  if (f <= 0) {
    out = CellPixel(level, x, y);
    return;
  }
  // The lattice of the 45-degree screen.
  const int q = IDiv(s, 2);
  const int th = kOrder[8 * ((cy - cx - q) & 7) + ((cx + q) & 7)];
  const int high = m_high[level];
  if (high == 128 || high == kLevels - 1) {
    out = f >= th ? TBpp1(1) : CellPixel(m_low[level], x, y);
    return;
  }
  out = CellPixel(f < th ? m_low[level] : high, x, y);
}

void CHalftoneData::DitherRow(int x, int y, const TBpp8* levels, int n, uint8_t* ink) const {
  if (n <= 0) return;
  if (!HasCells()) {
    for (int i = 0; i < n; ++i) ink[i] = levels[i].v >= kLevels - 1 ? 1 : 0;
    return;
  }
  const int cy = IDiv(y, m_cellHeight), ly = IMod(y, uint32_t(m_cellHeight));
  int cx = IDiv(x, m_cellWidth), lx = IMod(x, uint32_t(m_cellWidth));
  // Bit lx of row ly of a level cell; cells of another size read 0.
  auto cellBit = [&](int level) -> uint8_t {
    const CImage1& cell = m_levelCells[size_t(level)];
    if (cell.Width() != m_cellWidth || cell.Height() != m_cellHeight) return 0;
    return uint8_t(cell.PixelAddressY(ly)[lx >> 3].v >> (lx & 7) & 1);
  };
  const bool circle = m_type == halftoneCircle;
  const int otherRow = 8 * (cy & 7);
  for (int i = 0; i < n; ++i) {
    // Eight empty or eight full levels at once: most of a layer is either.
    if (i + 8 <= n) {
      uint64_t eight;
      std::memcpy(&eight, levels + i, 8);
      if (eight == 0 || eight == ~uint64_t(0)) {
        std::memset(ink + i, eight ? 1 : 0, 8);
        i += 7;
        for (lx += 8; lx >= m_cellWidth; lx -= m_cellWidth) ++cx;
        continue;
      }
    }
    const int level = levels[i].v;
    uint8_t out;
    if (level <= 0) {
      out = 0;
    } else if (level >= kLevels - 1) {
      out = 1;
    } else if (circle) {
      // As DitherPixelCircle.
      const int s = cx + cy;
      const bool even = (s & 1) == 0;
      if (!even && level < 128) {
        out = 0;
      } else if (even && level >= 128) {
        out = 1;
      } else {
        const int f = m_fraction[level];
        if (f <= 0) {
          out = cellBit(level);
        } else {
          const int q = s >> 1;  // floor(s / 2)
          const int th = kOrder[8 * ((cy - cx - q) & 7) + ((cx + q) & 7)];
          const int high = m_high[level];
          if (high == 128 || high == kLevels - 1)
            out = f >= th ? 1 : cellBit(m_low[level]);
          else
            out = cellBit(f < th ? m_low[level] : high);
        }
      }
    } else {
      // As DitherPixelOther.
      const int f = m_fraction[level];
      int cell = level;
      if (f >= 1) cell = f < kOrder[otherRow + (cx & 7)] ? m_low[level] : m_high[level];
      out = cellBit(cell);
    }
    ink[i] = out;
    if (++lx == m_cellWidth) {
      lx = 0;
      ++cx;
    }
  }
}

TBpp1 CHalftoneData::Pixel(int x, int y, int level) const {
  if (level <= 0) return TBpp1(0);
  if (level >= kLevels - 1) return TBpp1(1);
  return HasCells() ? CellPixel(level, x, y) : TBpp1(0);
}

}  // namespace neet
