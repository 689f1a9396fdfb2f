/*
 * Holds the parts of the blend operators that are not inline: the test for skipping empty source
 * rows, two ways to average a 2×2 block, and the shared table, whose constructor fills the curve
 * and then the noise.
 */
#include "engine/image/blend_ops.h"

#include <cmath>

#include "platform/os/random.h"

namespace neet {

bool SkipableOp(TBltType type) {
  switch (type) {
    case bltCopy:
    case bltEraseOutside:
    case bltPaintOutside:
    case bltEraseAlphaOutside:
      return false;
    default:
      return true;
  }
}

TBpp32 PixelGetAverage2x2(const TBpp32* p, int stride) {
  const TBpp32& p0 = p[0];
  const TBpp32& p1 = p[1];
  const TBpp32& p2 = p[stride];
  const TBpp32& p3 = p[stride + 1];
  const uint32_t sum = uint32_t(p0.a) + p1.a + p2.a + p3.a;
  // Avoids dividing by zero below.
  if (sum == 0) return TBpp32{};
  // Weighting keeps transparent pixels from tinting the colour: red 200 at alpha 255 beside three
  // pixels of alpha 0 stays 200, with alpha 63.
  auto channel = [&](uint8_t TBpp32::*c) {
    return uint8_t((uint32_t(p0.*c) * p0.a + uint32_t(p1.*c) * p1.a + uint32_t(p2.*c) * p2.a +
                    uint32_t(p3.*c) * p3.a) /
                   sum);
  };
  return TBpp32{channel(&TBpp32::b), channel(&TBpp32::g), channel(&TBpp32::r), uint8_t(sum >> 2)};
}

TBpp32 PixelGetAverage2x2Fast(const TBpp32* p, int stride) {
  auto channel = [&](uint8_t TBpp32::*c) {
    return uint8_t((uint32_t(p[0].*c) + p[1].*c + p[stride].*c + p[stride + 1].*c) >> 2);
  };
  return TBpp32{channel(&TBpp32::b), channel(&TBpp32::g), channel(&TBpp32::r), 255};
}

CBltTable::CBltTable() {
  // The cast truncates: entry 128 is about 55.98 and is stored as 55.
  for (int i = 0; i < kCurveSize; ++i) m_curve[i] = uint8_t(255.0 * std::pow(i / 255.0, 2.2));
  Randomize(0);
}

void CBltTable::Randomize(int seed) {
  Srand(uint32_t(seed));
  for (uint8_t& n : m_noise) n = uint8_t(Rand() % 255);
}

namespace {
// Built during static initialisation, before any engine code runs.
CBltTable g_bltTable;
}  // namespace

CBltTable* BltTable() { return &g_bltTable; }

}  // namespace neet
