#include "engine/draw/ants.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

namespace neet {

namespace {

// The boundary is found on rows of selection bits: bit i of a row stands for
// column x0 + i of the area being scanned, set when that pixel is selected.
// Vertical edges of a row are the bits where a pixel differs from its left
// neighbour (row ^ (row << 1)); horizontal edges are the bits where it
// differs from the pixel above (row ^ previous row). A tile that is wholly
// selected or wholly unselected gives its bits without reading its rows, so
// uniform areas cost a few word operations per row.

constexpr int kTile = CImageTile8::kTileSize;
constexpr int kWordsPerTile = kTile / 64;
static_assert(kTile % 64 == 0);

constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;

enum TTileKind : uint8_t { tileUnknown, tileEmpty, tileFull, tileMixed };

inline uint64_t Load64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Bit 7 of each byte set where that byte is not 0 (no carry crosses bytes:
// 0x7f + 0x7f < 0x100).
inline uint64_t NonZeroBytes(uint64_t w) { return (((w & kLow7) + kLow7) | w) & kHigh; }

// Selection bits of 64 mask bytes: bit i set when byte i is not 0.
inline uint64_t SelectionBits(const uint8_t* p) {
  uint64_t bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (int j = 0; j < 8; ++j) {
      // The multiplier moves bit 8i of its operand to bit 56 + i; no two
      // products meet, so the top byte holds the eight flags in byte order.
      const uint64_t flags = ((NonZeroBytes(Load64(p + 8 * j)) >> 7) * 0x0102040810204080ULL) >> 56;
      bits |= flags << (8 * j);
    }
  } else {
    for (int i = 0; i < 64; ++i) bits |= uint64_t(p[i] != 0) << i;
  }
  return bits;
}

// Whether all pixels of a tile are 0, all are not 0, or both kinds occur.
TTileKind Classify(const uint8_t* tile) {
  uint64_t any = 0, all = kHigh;
  for (int y = 0; y < kTile; ++y) {
    const uint8_t* row = tile + y * kTile;
    for (int j = 0; j < kTile / 8; ++j) {
      const uint64_t w = Load64(row + 8 * j);
      any |= w;
      all &= NonZeroBytes(w);
    }
    if (any && all != kHigh) return tileMixed;
  }
  return any ? tileFull : tileEmpty;
}

// Scans the area of allocated tiles row by row, from its top row to the row
// below it, and hands every non-zero word of edge bits to a visitor.
class CBoundaryScan {
 public:
  // The area is the mask's allocated rectangle (on the tile grid). Allocates
  // its row buffers and the tile-kind table; may throw std::bad_alloc.
  CBoundaryScan(const CImageTile8& mask, const NRECT& area)
      : m_mask(mask),
        m_x0(area.x),
        m_y0(area.y),
        m_x1(std::min(area.x + area.w, mask.Width())),
        m_y1(std::min(area.y + area.h, mask.Height())),
        m_column0(area.x / kTile),
        m_row0(area.y / kTile),
        m_columns(area.w / kTile),
        // One word beyond the tiles holds the bit of column x1.
        m_words(size_t(m_columns) * kWordsPerTile + 1),
        m_kinds(size_t(m_columns) * size_t(area.h / kTile), tileUnknown),
        m_row(m_words),
        m_above(m_words) {}

  // visit(x, y, bits, vertical): bit i of bits is an edge at (x + i, y).
  template <class Visit>
  void Run(Visit&& visit) {
    std::fill(m_row.begin(), m_row.end(), 0);
    for (int y = m_y0; y <= m_y1; ++y) {
      m_above.swap(m_row);
      if (y < m_y1) {
        LoadRow(y);
        uint64_t carry = 0;
        for (size_t k = 0; k < m_words; ++k) {
          const uint64_t bits = m_row[k];
          const uint64_t v = bits ^ ((bits << 1) | carry);
          carry = bits >> 63;
          if (v) visit(m_x0 + int(64 * k), y, v, true);
        }
      } else {
        std::fill(m_row.begin(), m_row.end(), 0);
      }
      for (size_t k = 0; k < m_words; ++k) {
        const uint64_t h = m_row[k] ^ m_above[k];
        if (h) visit(m_x0 + int(64 * k), y, h, false);
      }
    }
  }

 private:
  TTileKind Kind(int column, int row, const uint8_t** bytes) {
    const CImage8* tile = m_mask.TileGet(m_column0 + column, m_row0 + row);
    *bytes = tile ? reinterpret_cast<const uint8_t*>(tile->PixelAddressNC(0, 0)) : nullptr;
    uint8_t& kind = m_kinds[size_t(column) + size_t(row) * size_t(m_columns)];
    if (kind == tileUnknown) kind = *bytes ? Classify(*bytes) : tileEmpty;
    return TTileKind(kind);
  }

  // Selection bits of row y into m_row; columns at and past x1 stay clear.
  void LoadRow(int y) {
    const int row = y / kTile - m_row0;
    const int inner = y % kTile;
    for (int c = 0; c < m_columns; ++c) {
      const uint8_t* bytes = nullptr;
      uint64_t* out = &m_row[size_t(c) * kWordsPerTile];
      switch (Kind(c, row, &bytes)) {
        case tileMixed:
          for (int k = 0; k < kWordsPerTile; ++k) out[k] = SelectionBits(bytes + inner * kTile + 64 * k);
          break;
        case tileFull:
          for (int k = 0; k < kWordsPerTile; ++k) out[k] = ~uint64_t(0);
          break;
        default:
          for (int k = 0; k < kWordsPerTile; ++k) out[k] = 0;
          break;
      }
    }
    m_row[m_words - 1] = 0;
    // Pixels of the last tile column beyond the mask's width are outside.
    const size_t width = size_t(m_x1 - m_x0);
    if (width % 64) m_row[width / 64] &= (uint64_t(1) << (width % 64)) - 1;
    for (size_t k = (width + 63) / 64; k < m_words; ++k) m_row[k] = 0;
  }

  const CImageTile8& m_mask;
  int m_x0, m_y0, m_x1, m_y1;
  int m_column0, m_row0, m_columns;
  size_t m_words;
  std::vector<uint8_t> m_kinds;
  std::vector<uint64_t> m_row;
  std::vector<uint64_t> m_above;
};

// The outer sides of the selected pixels of the mask's first and last rows
// and columns: visit(x, y, vertical) for each.
template <class Visit>
void VisitBorder(const CImageTile8& mask, Visit&& visit) {
  const int w = mask.Width(), h = mask.Height();
  for (int x = 0; x < w; ++x) {
    if (mask.PixelGet(x, 0).v) visit(x, 0, false);
    if (mask.PixelGet(x, h - 1).v) visit(x, h, false);
  }
  for (int y = 0; y < h; ++y) {
    if (mask.PixelGet(0, y).v) visit(0, y, true);
    if (mask.PixelGet(w - 1, y).v) visit(w, y, true);
  }
}

}  // namespace

template <class TMask>
bool CAnts<TMask>::GetRegion(const TMask& mask, size_t maxEdges) {
  // Release the old list first: a large outline must not be held twice.
  std::vector<TAntsData>().swap(edges);
  maskW = mask.Width();
  maskH = mask.Height();
  const NRECT area = mask.AllocatedRect();
  if (area.IsNull()) return true;
  try {
    CBoundaryScan scan(mask, area);
    // Count first, so that the list is allocated once at its exact size and
    // an outline over the bound allocates nothing.
    uint64_t count = 0;
    scan.Run([&count](int, int, uint64_t bits, bool) { count += uint64_t(std::popcount(bits)); });
    VisitBorder(mask, [&count](int, int, bool) { ++count; });
    if (count > maxEdges) return false;
    edges.reserve(size_t(count));
    scan.Run([this](int x, int y, uint64_t bits, bool vertical) {
      for (; bits; bits &= bits - 1) edges.push_back(TAntsData{x + std::countr_zero(bits), y, vertical});
    });
    VisitBorder(mask, [this](int x, int y, bool vertical) { edges.push_back(TAntsData{x, y, vertical}); });
    return true;
  } catch (const std::exception&) {
    std::vector<TAntsData>().swap(edges);
    return false;
  }
}

template <class TMask>
bool CAnts<TMask>::GetRegionRect(const TMask& mask, int x, int y, int w, int h) {
  std::vector<TAntsData>().swap(edges);
  maskW = mask.Width();
  maskH = mask.Height();
  if (w <= 0 || h <= 0) return true;
  const int64_t right = int64_t(x) + w, bottom = int64_t(y) + h;
  if (right > INT32_MAX || bottom > INT32_MAX) return false;
  const uint64_t count = 2 * (uint64_t(w) + uint64_t(h));
  if (count > kMaxEdges) return false;
  try {
    edges.reserve(size_t(count));
    for (int i = x; i < int(right); ++i) {
      edges.push_back(TAntsData{i, y, false});
      edges.push_back(TAntsData{i, int(bottom), false});
    }
    for (int j = y; j < int(bottom); ++j) {
      edges.push_back(TAntsData{x, j, true});
      edges.push_back(TAntsData{int(right), j, true});
    }
    return true;
  } catch (const std::exception&) {
    std::vector<TAntsData>().swap(edges);
    return false;
  }
}

template class CAnts<CImageTile8>;

}  // namespace neet
