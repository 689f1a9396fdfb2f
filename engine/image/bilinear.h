#pragma once
// Bilinear sampling of a 2 × 2 block at a 16.16 fixed-point position.
// The four weights sum to 255, so an 8-bit mix needs one division by 255.
#include <cstdint>

#include "engine/image/pixel.h"

namespace neet {

struct Bilinear {
  uint32_t w00, w10, w01, w11;
};

// The weights of the block whose top-left pixel is (fx >> 16, fy >> 16).
inline Bilinear WeightsAt(int64_t fx, int64_t fy) {
  const uint32_t ax = uint32_t(fx >> 8) & 255, ay = uint32_t(fy >> 8) & 255;
  Bilinear w;
  w.w00 = ((256 - ax) * (255 - ay)) >> 8;
  w.w10 = ((ax + 1) * (255 - ay)) >> 8;
  w.w01 = ((256 - ax) * ay) >> 8;
  w.w11 = 255 - w.w00 - w.w10 - w.w01;
  return w;
}

// Colours weighted by their alpha, so transparent neighbours do not darken
// the result; the alpha is the plain weighted mean.
inline TBpp32 MixAlpha(TBpp32 p00, TBpp32 p10, TBpp32 p01, TBpp32 p11, const Bilinear& w) {
  const uint32_t a00 = p00.a * w.w00, a10 = p10.a * w.w10, a01 = p01.a * w.w01, a11 = p11.a * w.w11;
  const uint32_t t = a00 + a10 + a01 + a11;
  if (t == 0) return TBpp32{};
  auto channel = [&](uint8_t TBpp32::*c) {
    return uint8_t((p00.*c * a00 + p10.*c * a10 + p01.*c * a01 + p11.*c * a11) / t);
  };
  return TBpp32{channel(&TBpp32::b), channel(&TBpp32::g), channel(&TBpp32::r), uint8_t(t / 255)};
}

inline TBpp8 MixAlpha(TBpp8 p00, TBpp8 p10, TBpp8 p01, TBpp8 p11, const Bilinear& w) {
  return TBpp8(uint8_t((p00.v * w.w00 + p10.v * w.w10 + p01.v * w.w01 + p11.v * w.w11) / 255));
}

// Coverage of the set pixels of a 1-bit block, 0..255.
inline TBpp8 MixAlpha(TBpp1 p00, TBpp1 p10, TBpp1 p01, TBpp1 p11, const Bilinear& w) {
  return TBpp8(uint8_t((p00.v & 1) * w.w00 + (p10.v & 1) * w.w10 + (p01.v & 1) * w.w01 + (p11.v & 1) * w.w11));
}

}  // namespace neet
