/*
 * Decides whether a pixel gets ink for a grey level. SetType picks the style and builds its dot
 * screen or matrix, where a matrix style replaces entries set by hand, and Exists then reads that
 * state without changing it. The threshold style needs neither.
 */
#include "engine/draw/dither.h"

#include <algorithm>

#include "engine/base/arith.h"

namespace neet {

namespace {

// Index x + 4y.
constexpr int kBayer4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

}  // namespace

CDither::CDither() { SetType(ditherHalftone); }

void CDither::SetType(TDither style) {
  m_type = style;
  switch (style) {
    case ditherHalftone:
      m_halftone.Create(halftoneCircle, m_lines, m_dpi);
      break;
    case ditherBayer:
      SetMatrix(kBayer4);
      break;
    case ditherXLine: {
      int entries[16];
      for (int i = 0; i < 16; ++i) entries[i] = i;  // rows filled one after another
      SetMatrix(entries);
      break;
    }
    case ditherYLine: {
      int entries[16];
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) entries[x + 4 * y] = 4 * x + y;  // columns one after another
      SetMatrix(entries);
      break;
    }
    default:
      break;
  }
}

void CDither::SetMatrix(const int (&entries)[16]) {
  // Comes first because the copy needs room for 16 entries.
  SetSize(4);
  std::copy(std::begin(entries), std::end(entries), m_matrix.begin());
}

void CDither::SetSize(int n) {
  m_size = std::max(n, 0);
  m_matrix.assign(size_t(m_size) * size_t(m_size), 0);
}

void CDither::Set(int x, int y, uint8_t v) {
  if (unsigned(x) < unsigned(m_size) && unsigned(y) < unsigned(m_size)) m_matrix[size_t(x + m_size * y)] = v;
}

void CDither::Clear() { std::fill(m_matrix.begin(), m_matrix.end(), 0); }

void CDither::SetHalftoneInfo(int lines, int dpi) {
  m_lines = lines;
  m_dpi = dpi;
}

bool CDither::Exists(int x, int y, uint8_t level) const {
  switch (m_type) {
    case ditherThreshold:
      return level >= 128;
    case ditherHalftone:
      return (m_halftone.DitherPixel(x, y, level).v & 1) != 0;
    default:
      break;
  }
  // An empty matrix gives no ink and must not reach the modulo by its size.
  if (m_size <= 0) return false;
  const int entry = m_matrix[size_t(IMod(x, uint32_t(m_size)) + m_size * IMod(y, uint32_t(m_size)))];
  // The wide type keeps a large size from overflowing. In a 4 × 4 matrix entry 5 gives 80, so
  // level 81 inks and 80 does not; at 255 no level inks.
  const long long t = std::min<long long>(255, (long long)m_size * m_size * entry);
  return level > t;
}

}  // namespace neet
