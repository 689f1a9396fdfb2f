#pragma once
// CHalftoneData: the screen-tone cells that render grey levels as printed
// halftone dots or lines on 1-bit pixels.
//
// A screen is one 1-bit cell per grey level 0..255, all of one size (the
// period of the screen). Level cells that share an ink count with their
// neighbours form a run; a level inside a run is shown as a mix of the run's
// cell and the next run's cell, spread over the 8 × 8 cells of the screen by
// the ordered (Bayer) matrix kOrder: fraction[level] in 64ths against the
// matrix entry of the cell.
//
// Circular dots (type 1) are a checkerboard of n × n cells with n = period /
// √2: the cells where (x div n + y div n) is even carry dots that grow from
// their centre up to level 127 and are full from 128; the others stay empty
// up to 127 and fill from their corners from 128. Together they are a dot
// screen turned by 45 degrees with line spacing n√2. Line screens (types 2
// and 3) fill their n × n cells row by row (horizontal lines) or column by
// column (vertical lines).
//
// Lookups take any pixel position, negative ones included (floor division
// and modulo). A screen without cells (type 0, never created, or cleared)
// gives no ink except at level 255.
//
// Threads: the lookups only read and may run on worker threads; Create,
// Copy and Clear run while no lookup does.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/image/image1.h"
#include "engine/image/pixel.h"

namespace neet {

enum THalftoneType : int32_t {
  halftoneNone = 0,
  halftoneCircle = 1,  // 45-degree dot screen
  halftoneXLine = 2,   // horizontal lines
  halftoneYLine = 3,   // vertical lines
};

class CHalftoneData {
 public:
  static constexpr int kLevels = 256;
  // Largest cell side: a setting whose period would be larger is limited to
  // it so that it cannot exhaust memory.
  static constexpr int kMaxCellSide = 1024;
  // The 8 × 8 ordered matrix, row-major: thresholds 0..63.
  static constexpr int kOrder[64] = {
      0,  32, 8,  40, 2,  34, 10, 42,  //
      48, 16, 56, 24, 50, 18, 58, 26,  //
      12, 44, 4,  36, 14, 46, 6,  38,  //
      60, 28, 52, 20, 62, 30, 54, 22,  //
      3,  35, 11, 43, 1,  33, 9,  41,  //
      51, 19, 59, 27, 49, 17, 57, 25,  //
      15, 47, 7,  39, 13, 45, 5,  37,  //
      63, 31, 55, 23, 61, 29, 53, 21,
  };

  CHalftoneData();
  CHalftoneData(const CHalftoneData& other);
  CHalftoneData& operator=(const CHalftoneData& other);
  ~CHalftoneData() = default;

  // Frees every cell; the screen then gives no ink below level 255.
  void Clear();
  // 256 empty growth cells and 256 empty level cells.
  void Alloc();
  // Takes the other's type, cells, run tables and cell size.
  void Copy(const CHalftoneData* other);
  // Builds the screen of `lines` lines per inch at `dpi` dots per inch:
  // period = dpi / lines pixels (a line count below 1 counts as 1); type 1
  // dots in cells of round(period / √2), types 2 and 3 lines in cells of
  // round(period), every side at least 2. Type 0 leaves no cells.
  void Create(THalftoneType type, double lines, int dpi);

  // Stages of Create.
  void CreateCircle(int n);
  // Dots for n × n >= 256: for each of the levels 0..127 the best-matching of
  // 1024 candidate circles as level cell j and, inverted, as level cell
  // 255 − j, with the runs of equal ink; no growth cells are kept.
  void CreateCircle_1(int n);
  // Dot growth for n × n < 256: cells grown pixel by pixel.
  void CreateCircle_2(int n);
  void CreateXLine(int n);
  void CreateYLine(int n);
  // Computes the runs of equal ink count: low, high and fraction per level.
  void InterporateCells();
  // Fills cells[0 .. w·h − 1] (each w × h) so that cell k holds k pixels,
  // adding to cell k − 1 the unset pixel nearest the cell centre (first in
  // scan order on ties); ...2 adds the farthest one instead.
  static void SetGrowBaseCircle(std::vector<CImage1>& cells, int w, int h);
  static void SetGrowBaseCircle2(std::vector<CImage1>& cells, int w, int h);

  // Ink (1) or not (0) at (x, y) for grey level `level` (255 full ink).
  TBpp1 DitherPixel(int x, int y, int level) const;
  void DitherPixelCircle(int x, int y, int level, TBpp1& out) const;
  void DitherPixelOther(int x, int y, int level, TBpp1& out) const;
  // The level's own cell, without mixing.
  TBpp1 Pixel(int x, int y, int level) const;
  // DitherPixel(x + i, y, levels[i]) into ink[i] (0 or 1) for i < n, with
  // the cell arithmetic of the row worked out once.
  void DitherRow(int x, int y, const TBpp8* levels, int n, uint8_t* ink) const;

  THalftoneType Type() const noexcept { return m_type; }
  int CellWidth() const noexcept { return m_cellWidth; }
  int CellHeight() const noexcept { return m_cellHeight; }
  // True when the screen has cells to look up.
  bool HasCells() const noexcept {
    return m_type != halftoneNone && m_levelCells.size() == size_t(kLevels) && m_cellWidth > 0 && m_cellHeight > 0;
  }
  // Level cell i (after Create or Copy), or null.
  const CImage1* LevelCell(int i) const noexcept {
    return unsigned(i) < m_levelCells.size() ? &m_levelCells[size_t(i)] : nullptr;
  }
  int LowLevel(int i) const noexcept { return m_low[i & 255]; }
  int HighLevel(int i) const noexcept { return m_high[i & 255]; }
  int Fraction(int i) const noexcept { return m_fraction[i & 255]; }

 private:
  // Pixel (x, y) of level cell `level`, the position taken modulo the cell.
  TBpp1 CellPixel(int level, int x, int y) const;
  // Puts the 256 level cells of side n into m_block (kept when large
  // enough); false when it cannot be had (the cells are left as they are).
  bool CellsInBlock(int n);
  // Frees m_block once no level cell uses it.
  void ReleaseUnusedBlock() noexcept;

  struct BlockFree {
    void operator()(uint8_t* p) const noexcept { std::free(p); }
  };
  // One block for the level cells of large dots: one allocation instead of
  // 256, reused by the next large screen, and on Linux backed by huge pages
  // where it can be, so a first large screen does not spend its time on
  // first touches of thousands of small pages. Declared before the cells,
  // so it outlives them.
  std::unique_ptr<uint8_t, BlockFree> m_block;
  size_t m_blockBytes = 0;

  int m_low[kLevels] = {};
  int m_high[kLevels] = {};
  int m_fraction[kLevels] = {};
  std::vector<CImage1> m_growthCells;
  std::vector<CImage1> m_levelCells;
  int m_cellWidth = 1;
  int m_cellHeight = 1;
  THalftoneType m_type = halftoneNone;
};

}  // namespace neet
