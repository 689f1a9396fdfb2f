#pragma once
// CHalftoneThresholds: a screen's lookups rewritten as one threshold level
// per pixel, so that a row of grey levels becomes ink by comparing it with a
// row of thresholds: ink at (x, y) for level L exactly when L >= T(x, y).
//
// A screen picks, for a pixel and a level, one of its level cells (the
// level's own, or the low or high cell of its run, by the ordered matrix) or
// fixed ink or none. That choice only grows with the level, and along each
// chain of cells that one kind of matrix cell uses (all cells for lines, the
// cells below and from 128 for the two kinds of dot cells) every pixel, once
// inked, stays inked: then the ink of a pixel is a step in the level, and the
// step is T. Build checks both from the cells, so the thresholds give
// exactly CHalftoneData::DitherPixel; a screen that fails the checks (or has
// no cells) builds nothing and keeps to the screen's own lookups.
//
// The thresholds of every position in the screen's full period (16 cells
// each way: the parity of the dot cells and the 8 × 8 matrix) are kept when
// they fit in kMapLimit bytes; larger screens work each row out from two
// small tables.
//
// Threads: DitherBits only reads and may run on worker threads after Build.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/halftone.h"
#include "engine/image/pixel.h"
#include "engine/image/simd_level.h"

namespace neet {

class CHalftoneThresholds {
 public:
  // Thresholds past the end of each full-period row (a copy of its start),
  // so that a row of this many pixels never wraps.
  static constexpr int kMapPad = 256;
  // Most bytes the full-period thresholds may take.
  static constexpr size_t kMapLimit = size_t(2) << 20;

  // Thresholds of `cells`; false (and empty) when the screen cannot be
  // written so. `mapLimit` caps the full-period thresholds (0: rows are
  // always worked out from the tables).
  bool Build(const CHalftoneData& cells, size_t mapLimit = kMapLimit);
  void Clear();
  bool Empty() const noexcept { return m_width == 0; }
  bool HasMap() const noexcept { return !m_map.empty(); }

  // About how many simple steps Build takes for `cells`, for weighing it
  // against the pixels it would dither.
  static size_t BuildCost(const CHalftoneData& cells, size_t mapLimit = kMapLimit);

  // Ink of DitherPixel(x + i, y, levels[i]) for i < n as bit (i mod 8) of
  // bits[i / 8]; spare bits of the last byte are cleared. Not empty.
  void DitherBits(int x, int y, const TBpp8* levels, int n, TBpp1* bits, TSimdLevel level) const;
  // DitherBits of rows y .. y + rows − 1, pixels x .. x + n − 1 of each: the
  // levels of row j at levels + j · levelStride, its bits at bits + j ·
  // bitStride. The rows of a tile at once, with the lookups done once.
  void DitherBlock(int x, int y, int n, int rows, const TBpp8* levels, ptrdiff_t levelStride, TBpp1* bits,
                   ptrdiff_t bitStride, TSimdLevel level) const;
  // The thresholds of pixels x .. x + n − 1 of row y.
  void ThresholdRow(int x, int y, int n, uint8_t* out) const;

 private:
  // Where the full-period row of y starts (x at period position 0).
  const uint8_t* MapRow(int y) const;

  int m_width = 0;  // the cell size
  int m_height = 0;
  bool m_circle = false;
  // Threshold by matrix-cell kind (dot parity), matrix entry and the first
  // cell of the chain that inks the pixel (256: none).
  std::vector<uint8_t> m_levels;
  // Per kind, per cell pixel: that first cell.
  std::vector<uint16_t> m_first[2];
  // Full-period rows: 16 cell rows of cells, each 16 cells wide plus
  // kMapPad thresholds more.
  std::vector<uint8_t> m_map;
  size_t m_mapStride = 0;
};

// bits: bit (i mod 8) of byte i / 8 is levels[i] >= thresholds[i], for
// i < n; spare bits of the last byte cleared. The same bytes at every level.
void ThresholdBits(const uint8_t* levels, const uint8_t* thresholds, int n, uint8_t* bits, TSimdLevel level);

}  // namespace neet
