#pragma once
// CColorTransformTable: a 32 × 32 × 32 table of precomputed colour
// conversions, filled either RGB-to-HSV or HSV-to-RGB (one at a time; a
// Create must run before the matching lookup). Entry (i, j, k) is at index
// i × 1024 + j × 32 + k and holds three integers.
//
// RGB-to-HSV: i, j, k index red, green, blue sampled at index × 255 / 31; the
// entry holds hue (degrees), saturation and value (0..1) of RGB2HSV in 16.16
// fixed point (a grey colour's hue is −65536). The lookup bins each channel by
// eighths (channel >> 3).
// HSV-to-RGB: i, j, k index hue (i × 11.25 degrees), saturation and value
// (j / 32, k / 32); the entry holds red, green, blue 0..255; saturation index
// 0 holds the grey of the value.
#include <cstdint>
#include <vector>

#include "engine/image/pixel.h"

namespace neet {

class CColorTransformTable {
 public:
  CColorTransformTable();
  void CreateRGB2HSV();
  void CreateHSV2RGB();
  // Hue, saturation and value in 16.16 fixed point.
  void RGB2HSV(const TBpp32& colour, int* hue, int* saturation, int* value) const;
  // hue in degrees 0..359, saturation and value 0..65535; inputs outside are
  // clamped into the table. The alpha byte is untouched.
  void HSV2RGB(int hue, int saturation, int value, TBpp32& colour) const;

 private:
  struct Entry {
    int32_t v[3];
  };
  static constexpr int kSide = 32;
  std::vector<Entry> m_entries;
};

}  // namespace neet
