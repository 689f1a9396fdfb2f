/*
 * Samples the floating-point conversions once at 32 steps per channel, so that a later lookup is
 * one table read without interpolation. Both directions write the same entries, so the Create that
 * ran last decides which lookup gives meaningful results, and the lookups do not check it.
 */
#include "engine/image/colour_transform_table.h"

#include <algorithm>

#include "engine/image/colour_convert.h"

namespace neet {

namespace {
int Index(int i, int j, int k) { return i * 1024 + j * 32 + k; }
}  // namespace

CColorTransformTable::CColorTransformTable() : m_entries(size_t(kSide) * kSide * kSide) {}

void CColorTransformTable::CreateRGB2HSV() {
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j)
      for (int k = 0; k < kSide; ++k) {
        // The pixel is built in blue, green, red order, so i drives red. Index 16 gives 4080 / 31
        // = 131 and index 31 reaches 255.
        const TBpp32 c{uint8_t(k * 255 / 31), uint8_t(j * 255 / 31), uint8_t(i * 255 / 31), 0};
        double h, s, v;
        neet::RGB2HSV(c, &h, &s, &v);
        Entry& e = m_entries[size_t(Index(i, j, k))];
        e.v[0] = int32_t(h * 65536);
        e.v[1] = int32_t(s * 65536);
        e.v[2] = int32_t(v * 65536);
      }
}

void CColorTransformTable::CreateHSV2RGB() {
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j)
      for (int k = 0; k < kSide; ++k) {
        const double value = k / 32.0;
        TBpp32 c{};
        // HSV2RGB refuses saturation 0 unless the hue is −1, which i * 11.25 never is, so without
        // this branch the greys would stay black.
        if (j == 0) {
          c.r = c.g = c.b = uint8_t(value * 255);
        } else {
          neet::HSV2RGB(i * 360.0 / 32, j / 32.0, value, &c);
        }
        Entry& e = m_entries[size_t(Index(i, j, k))];
        e.v[0] = c.r;
        e.v[1] = c.g;
        e.v[2] = c.b;
      }
}

void CColorTransformTable::RGB2HSV(const TBpp32& colour, int* hue, int* saturation, int* value) const {
  const Entry& e = m_entries[size_t(Index(colour.r >> 3, colour.g >> 3, colour.b >> 3))];
  *hue = e.v[0];
  *saturation = e.v[1];
  *value = e.v[2];
}

void CColorTransformTable::HSV2RGB(int hue, int saturation, int value, TBpp32& colour) const {
  // Hue 90 gives 2880 / 360 = 8, the entry built for 8 × 11.25 = 90 degrees.
  const int i = std::clamp(hue * 32 / 360, 0, kSide - 1);
  const int j = std::clamp(saturation * 32 / 65536, 0, kSide - 1);
  const int k = std::clamp(value * 32 / 65536, 0, kSide - 1);
  const Entry& e = m_entries[size_t(Index(i, j, k))];
  colour.r = uint8_t(e.v[0]);
  colour.g = uint8_t(e.v[1]);
  colour.b = uint8_t(e.v[2]);
}

}  // namespace neet
