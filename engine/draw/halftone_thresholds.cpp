#include "engine/draw/halftone_thresholds.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base/arith.h"

#if defined(NEET_X86_VECTORS)
#include <immintrin.h>
#endif

namespace neet {

namespace {

// The screen repeats every 16 cells each way: dot cells alternate in
// parity, and the matrix entry of a cell repeats every 8 matrix cells, which
// the 45-degree lattice of the dots walks two cells at a time.
constexpr int kPeriodCells = 16;
constexpr int kMapPad = CHalftoneThresholds::kMapPad;
constexpr int kMatrix = 64;
// The cell chosen for a level: none, a level cell 0..255, or full ink.
constexpr int kNoInk = -1;
constexpr int kFullInk = 256;
// A threshold table row: the first inking cell 0..255, or 256 for none.
constexpr int kFirsts = 257;

// The matrix-cell kind (dot parity) and matrix entry of cell (cx, cy), as
// CHalftoneData's lookups work them out. Wide arithmetic: only the low bits
// matter, and cell numbers near the int range must not overflow.
inline void CellClass(bool circle, int cx, int cy, int& kind, int& entry) {
  if (!circle) {
    kind = 0;
    entry = CHalftoneData::kOrder[8 * (cy & 7) + (cx & 7)];
    return;
  }
  const int64_t s = int64_t(cx) + cy;
  const int64_t q = s >> 1;  // floor(s / 2)
  kind = int(s & 1);
  entry = CHalftoneData::kOrder[8 * int((int64_t(cy) - cx - q) & 7) + int((int64_t(cx) + q) & 7)];
}

// The cell DitherPixel reads for `level` in a cell of this kind and matrix
// entry, kNoInk or kFullInk for fixed results.
int ChosenCell(const CHalftoneData& cells, bool circle, int kind, int entry, int level) {
  if (level <= 0) return kNoInk;
  if (level >= CHalftoneData::kLevels - 1) return kFullInk;
  const int f = cells.Fraction(level);
  const int low = cells.LowLevel(level), high = cells.HighLevel(level);
  if (!circle) return f >= 1 ? (f < entry ? low : high) : level;
  const bool even = kind == 0;
  if (!even && level < 128) return kNoInk;
  if (even && level >= 128) return kFullInk;
  if (f <= 0) return level;
  if (high == 128 || high == CHalftoneData::kLevels - 1) return f >= entry ? kFullInk : low;
  return f < entry ? low : high;
}

// Bits 8 at a time: scalar, and the vector forms for the leading whole
// blocks (they return how many pixels they did).
void ThresholdBitsScalar(const uint8_t* levels, const uint8_t* thresholds, int from, int n, uint8_t* bits) {
  for (int i = from; i < n; i += 8) {
    const int m = std::min(8, n - i);
    uint8_t byte = 0;
    for (int k = 0; k < m; ++k) byte = uint8_t(byte | (levels[i + k] >= thresholds[i + k] ? 1 << k : 0));
    bits[i / 8] = byte;
  }
}

#if defined(NEET_X86_VECTORS)
// levels >= thresholds as (thresholds − levels, saturated) == 0: the
// baseline has no unsigned byte compare.
int ThresholdBitsSse2(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(thresholds + i));
    const uint16_t mask = uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(t, l), _mm_setzero_si128())));
    std::memcpy(bits + i / 8, &mask, sizeof(mask));
  }
  return i;
}

NEET_AVX2 int ThresholdBitsAvx2(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits) {
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + i));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(thresholds + i));
    const uint32_t mask =
        uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(t, l), _mm256_setzero_si256())));
    std::memcpy(bits + i / 8, &mask, sizeof(mask));
  }
  return i;
}

NEET_AVX512 int ThresholdBitsAvx512(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits) {
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i l = _mm512_loadu_si512(levels + i);
    const __m512i t = _mm512_loadu_si512(thresholds + i);
    const uint64_t mask = _mm512_cmpge_epu8_mask(l, t);
    std::memcpy(bits + i / 8, &mask, sizeof(mask));
  }
  return i;
}
#endif

// A whole compare: the vector form's blocks, then the rest.
using TThresholdKernel = void (*)(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits);

template <int (*Blocks)(const uint8_t*, const uint8_t*, int, uint8_t*)>
void ThresholdBitsWith(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits) {
  ThresholdBitsScalar(levels, thresholds, Blocks(levels, thresholds, n, bits), n, bits);
}

int NoBlocks(const uint8_t*, const uint8_t*, int, uint8_t*) { return 0; }

TThresholdKernel ThresholdKernel(TSimdLevel level) {
#if defined(NEET_X86_VECTORS)
  switch (UsableSimdLevel(level)) {
    case TSimdLevel::avx512: return ThresholdBitsWith<ThresholdBitsAvx512>;
    case TSimdLevel::avx2: return ThresholdBitsWith<ThresholdBitsAvx2>;
    case TSimdLevel::sse2: return ThresholdBitsWith<ThresholdBitsSse2>;
    default: break;
  }
#else
  (void)level;
#endif
  return ThresholdBitsWith<NoBlocks>;
}

}  // namespace

void ThresholdBits(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits, TSimdLevel level) {
  if (n > 0) ThresholdKernel(level)(levels, thresholds, n, bits);
}

void CHalftoneThresholds::Clear() {
  m_width = m_height = 0;
  m_circle = false;
  m_levels.clear();
  m_first[0].clear();
  m_first[1].clear();
  m_map.clear();
  m_mapStride = 0;
}

size_t CHalftoneThresholds::BuildCost(const CHalftoneData& cells, size_t mapLimit) {
  if (!cells.HasCells()) return 0;
  const size_t area = size_t(cells.CellWidth()) * size_t(cells.CellHeight());
  const size_t mapBytes = area * kPeriodCells * kPeriodCells;
  // The matrix tables, a byte pass over every used cell, and the map.
  size_t cost = size_t(2) * kMatrix * (CHalftoneData::kLevels + kFirsts) + area * CHalftoneData::kLevels / 8 * 2;
  if (mapBytes <= mapLimit) cost += mapBytes;
  return cost;
}

bool CHalftoneThresholds::Build(const CHalftoneData& cells, size_t mapLimit) {
  Clear();
  if (!cells.HasCells()) return false;
  const int w = cells.CellWidth(), h = cells.CellHeight();
  const bool circle = cells.Type() == halftoneCircle;
  const int kinds = circle ? 2 : 1;

  // The cell chosen per kind, matrix entry and level; it must never step
  // back as the level grows.
  std::vector<int16_t> chosen(size_t(kinds) * kMatrix * CHalftoneData::kLevels);
  bool used[2][CHalftoneData::kLevels] = {};
  for (int kind = 0; kind < kinds; ++kind)
    for (int entry = 0; entry < kMatrix; ++entry) {
      int16_t* c = &chosen[size_t(kind * kMatrix + entry) * CHalftoneData::kLevels];
      for (int level = 0; level < CHalftoneData::kLevels; ++level) {
        c[level] = int16_t(ChosenCell(cells, circle, kind, entry, level));
        if (level > 0 && c[level] < c[level - 1]) return false;
        if (c[level] >= 0 && c[level] < CHalftoneData::kLevels) used[kind][c[level]] = true;
      }
    }

  // Along each kind's chain of cells a pixel, once inked, stays inked; the
  // first cell that inks it is its step. Cells of another size read empty.
  const int lineBytes = (w + 7) / 8;
  const uint8_t lastMask = w % 8 == 0 ? uint8_t(0xff) : uint8_t((1u << (w % 8)) - 1);
  std::vector<uint8_t> seen(size_t(lineBytes) * size_t(h));
  for (int kind = 0; kind < kinds; ++kind) {
    std::vector<uint16_t>& first = m_first[kind];
    first.assign(size_t(w) * size_t(h), uint16_t(kFirsts - 1));
    std::fill(seen.begin(), seen.end(), uint8_t(0));
    for (int k = 0; k < CHalftoneData::kLevels; ++k) {
      if (!used[kind][k]) continue;
      const CImage1* cell = cells.LevelCell(k);
      const bool sized = cell && cell->Width() == w && cell->Height() == h;
      for (int ly = 0; ly < h; ++ly) {
        const TBpp1* row = sized ? cell->PixelAddressY(ly) : nullptr;
        uint8_t* had = &seen[size_t(ly) * size_t(lineBytes)];
        for (int i = 0; i < lineBytes; ++i) {
          uint8_t b = row ? row[i].v : 0;
          if (i == lineBytes - 1) b &= lastMask;
          if (had[i] & ~b) {
            Clear();
            return false;
          }
          for (unsigned fresh = unsigned(b & ~had[i]); fresh; fresh &= fresh - 1)
            first[size_t(ly) * size_t(w) + size_t(i * 8 + std::countr_zero(fresh))] = uint16_t(k);
          had[i] |= b;
        }
      }
    }
  }

  // The step level: the first level whose chosen cell is at or past the
  // first inking cell. Level 0 chooses no ink and level 255 full ink, so
  // every step lies in 1..255.
  m_levels.resize(size_t(kinds) * kMatrix * kFirsts);
  for (int cls = 0; cls < kinds * kMatrix; ++cls) {
    const int16_t* c = &chosen[size_t(cls) * CHalftoneData::kLevels];
    uint8_t* out = &m_levels[size_t(cls) * kFirsts];
    int level = 0;
    for (int t = 0; t < kFirsts; ++t) {
      while (c[level] < t) ++level;
      out[t] = uint8_t(level);
    }
  }
  m_width = w;
  m_height = h;
  m_circle = circle;

  const size_t periodW = size_t(kPeriodCells) * size_t(w), periodH = size_t(kPeriodCells) * size_t(h);
  if (periodW * periodH <= mapLimit) {
    m_mapStride = periodW + kMapPad;
    m_map.resize(m_mapStride * periodH);
    for (size_t r = 0; r < periodH; ++r) ThresholdRow(0, int(r), int(m_mapStride), &m_map[r * m_mapStride]);
  }
  return true;
}

void CHalftoneThresholds::ThresholdRow(int x, int y, int n, uint8_t* out) const {
  const int cy = IDiv(y, m_height), ly = IMod(y, uint32_t(m_height));
  int cx = IDiv(x, m_width), lx = IMod(x, uint32_t(m_width));
  for (int i = 0; i < n;) {
    int kind = 0, entry = 0;
    CellClass(m_circle, cx, cy, kind, entry);
    const uint8_t* step = &m_levels[size_t(kind * kMatrix + entry) * kFirsts];
    const uint16_t* first = &m_first[kind][size_t(ly) * size_t(m_width)];
    const int run = std::min(n - i, m_width - lx);
    for (int k = 0; k < run; ++k) out[i + k] = step[first[lx + k]];
    i += run;
    lx = 0;
    ++cx;
  }
}

const uint8_t* CHalftoneThresholds::MapRow(int y) const {
  const int r = IMod(y, uint32_t(kPeriodCells * m_height));
  return &m_map[size_t(r) * m_mapStride];
}

void CHalftoneThresholds::DitherBlock(int x, int y, int n, int rows, const TBpp8* levels, ptrdiff_t levelStride,
                                      TBpp1* bits, ptrdiff_t bitStride, TSimdLevel level) const {
  if (n <= 0 || rows <= 0 || Empty()) return;
  if (!HasMap() || n > kMapPad) {
    for (int j = 0; j < rows; ++j) DitherBits(x, y + j, levels + j * levelStride, n, bits + j * bitStride, level);
    return;
  }
  // One chunk per row: the row's thresholds start at the same place in
  // each full-period row, and the rows follow each other in the map.
  const TThresholdKernel kernel = ThresholdKernel(level);
  const int periodRows = kPeriodCells * m_height;
  const size_t at = size_t(IMod(x, uint32_t(kPeriodCells * m_width)));
  int r = IMod(y, uint32_t(periodRows));
  for (int j = 0; j < rows; ++j) {
    kernel(&levels[j * levelStride].v, &m_map[size_t(r) * m_mapStride + at], n, &bits[j * bitStride].v);
    if (++r == periodRows) r = 0;
  }
}

void CHalftoneThresholds::DitherBits(int x, int y, const TBpp8* levels, int n, TBpp1* bits, TSimdLevel level) const {
  static_assert(sizeof(TBpp8) == 1 && sizeof(TBpp1) == 1);
  if (n <= 0 || Empty()) return;
  const uint8_t* in = &levels->v;
  uint8_t* out = &bits->v;
  if (HasMap()) {
    const uint8_t* row = MapRow(y);
    const int period = kPeriodCells * m_width;
    int at = IMod(x, uint32_t(period));
    for (int i = 0; i < n; i += kMapPad) {
      const int chunk = std::min(n - i, kMapPad);
      ThresholdBits(in + i, row + at, chunk, out + i / 8, level);
      at = (at + chunk) % period;
    }
    return;
  }
  // Chunks restart from the position within the period, which keeps the
  // pixel numbers small whatever x is.
  const int period = kPeriodCells * m_width;
  int at = IMod(x, uint32_t(period));
  uint8_t thresholds[kMapPad];
  for (int i = 0; i < n; i += kMapPad) {
    const int chunk = std::min(n - i, kMapPad);
    ThresholdRow(at, y, chunk, thresholds);
    ThresholdBits(in + i, thresholds, chunk, out + i / 8, level);
    at = (at + chunk) % period;
  }
}

}  // namespace neet
