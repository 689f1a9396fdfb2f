#pragma once
// CDither: the engine-wide ordered dither that turns grey levels into 1-bit
// ink for gradients, texture fills and previews.
//
// Styles (TDither): 0 the dot screen of the embedded CHalftoneData (circular
// dots, `screen lines` per inch at `resolution` dots per inch); 1 a
// threshold at 50 % (ink from level 128); 2 the 4 × 4 ordered (Bayer)
// matrix; 3 horizontal lines and 4 vertical lines in a 4 × 4 cell. Levels
// run 0..255, 255 full ink.
//
// Matrix styles: ink at (x, y) when level > min(255, size² × entry), the
// entry at (x mod size, y mod size); so with the 4 × 4 matrices a level of 1
// inks the positions whose entry is 0 and a level above 240 inks all 16.
#include <cstdint>
#include <vector>

#include "engine/draw/halftone.h"

namespace neet {

enum TDither : int32_t {
  ditherHalftone = 0,
  ditherThreshold = 1,
  ditherBayer = 2,
  ditherXLine = 3,
  ditherYLine = 4,
};

class CDither {
 public:
  static constexpr int kDefaultLines = 60;
  static constexpr int kDefaultResolution = 600;

  // Style 0 with a 60-line screen at 600 dpi, built.
  CDither();

  // Stores the style and builds it: style 0 creates the dot screen from the
  // stored screen, styles 2 to 4 set their 4 × 4 matrix.
  void SetType(TDither style);
  // A cleared matrix of n × n entries (n below 0 counts as 0).
  void SetSize(int n);
  // One matrix entry; ignored outside 0 .. size − 1.
  void Set(int x, int y, uint8_t v);
  // Every matrix entry 0.
  void Clear();
  // Stores the screen of style 0; it takes effect at the next SetType(0).
  void SetHalftoneInfo(int lines, int dpi);
  // Ink at (x, y) for grey level `level`.
  bool Exists(int x, int y, uint8_t level) const;

  TDither Type() const noexcept { return m_type; }
  int Size() const noexcept { return m_size; }
  int ScreenLines() const noexcept { return m_lines; }
  int Resolution() const noexcept { return m_dpi; }
  const CHalftoneData& Halftone() const noexcept { return m_halftone; }

 private:
  void SetMatrix(const int (&entries)[16]);

  int m_size = 0;
  TDither m_type = ditherHalftone;
  std::vector<int> m_matrix;
  CHalftoneData m_halftone;
  int m_lines = kDefaultLines;
  int m_dpi = kDefaultResolution;
};

}  // namespace neet
