/*
 * Samples an image between its pixels with a 4 x 4 cubic filter at 16.16 fixed-point positions.
 * Sample gathers the neighbourhood, filters each of the four rows with Get4 and then filters the
 * row results vertically with the same function. Every pass rounds and clamps to whole channel
 * values, so the vertical pass works on already rounded rows.
 */
#include "engine/draw/bicubic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace neet {

namespace {

// Cubic convolution with parameter -0.75: 1 at distance 0, 0 at distances 1 and 2, and negative in
// between those two.
float Kernel(float s) {
  s = std::fabs(s);
  if (s <= 1.0f) return 1.25f * s * s * s - 2.25f * s * s + 1.0f;
  if (s <= 2.0f) return -0.75f * s * s * s + 3.75f * s * s - 6.0f * s + 3.0f;
  return 0.0f;
}

struct Weights {
  float w[4];
  explicit Weights(float t) : w{Kernel(1.0f + t), Kernel(t), Kernel(1.0f - t), Kernel(2.0f - t)} {}
};

// floor(v + 0.45) truncated toward zero, as an int.
inline int Round45(float v) { return int(v + 0.45f); }

template <class Image, class P>
bool Sample(const Image& image, int64_t x, int64_t y, P& out, bool wrap) {
  // Pixels far outside read 0 like any other outside pixel.
  const int px = int(std::clamp<int64_t>(x >> 16, -(1 << 30), 1 << 30));
  const int py = int(std::clamp<int64_t>(y >> 16, -(1 << 30), 1 << 30));
  // Only the upper 8 of the 16 fraction bits count, and 255 maps to exactly 1. Position 98304 is
  // pixel 1 with fraction 128, so t is about 0.502.
  const float tx = float((x >> 8) & 255) / 255.0f, ty = float((y >> 8) & 255) / 255.0f;
  P rows[4];
  for (int j = 0; j < 4; ++j) {
    const int sy = WrapAxisOnce(py - 1 + j, image.Height(), wrap);
    P p[4];
    for (int i = 0; i < 4; ++i) {
      const int sx = WrapAxisOnce(px - 1 + i, image.Width(), wrap);
      p[i] = sx < 0 || sy < 0 ? P{} : image.PixelGet(sx, sy);
    }
    rows[j] = CBicubicFloat::Get4(p[0], p[1], p[2], p[3], tx);
  }
  out = CBicubicFloat::Get4(rows[0], rows[1], rows[2], rows[3], ty);
  return true;
}

}  // namespace

TBpp8 CBicubicFloat::Get4(TBpp8 p0, TBpp8 p1, TBpp8 p2, TBpp8 p3, float t) {
  if (p0.v == p1.v && p1.v == p2.v && p2.v == p3.v) return p0;
  const Weights k(t);
  const int v = Round45(k.w[0] * p0.v + k.w[1] * p1.v + k.w[2] * p2.v + k.w[3] * p3.v);
  // The negative outer weights can overshoot: 0, 255, 255, 0 at t = 0.5 gives 303, which is cut
  // back to 255.
  const int low = std::min({p0.v, p1.v, p2.v, p3.v}), high = std::max({p0.v, p1.v, p2.v, p3.v});
  return TBpp8(uint8_t(std::clamp(v, low, high)));
}

TBpp32 CBicubicFloat::Get4(TBpp32 p0, TBpp32 p1, TBpp32 p2, TBpp32 p3, float t) {
  if (p0 == p1 && p1 == p2 && p2 == p3) return p0;
  const Weights k(t);
  const TBpp32 p[4] = {p0, p1, p2, p3};
  auto clampTo = [&](int v, uint8_t TBpp32::*channel) {
    int low = 255, high = 0;
    for (const TBpp32& q : p) low = std::min<int>(low, q.*channel), high = std::max<int>(high, q.*channel);
    return uint8_t(std::clamp(v, low, high));
  };
  TBpp32 out;
  // 1020 is 4 * 255, reached only when all four pixels are opaque, so the colours need no alpha
  // weighting.
  if (p0.a + p1.a + p2.a + p3.a == 1020) {
    auto channel = [&](uint8_t TBpp32::*c) {
      float s = 0.0f;
      for (int i = 0; i < 4; ++i) s += k.w[i] * float(p[i].*c);
      return clampTo(Round45(s), c);
    };
    out.b = channel(&TBpp32::b);
    out.g = channel(&TBpp32::g);
    out.r = channel(&TBpp32::r);
    out.a = 255;
    return out;
  }
  float sa = 0.0f;
  for (int i = 0; i < 4; ++i) sa += k.w[i] * float(p[i].a);
  const int a = Round45(sa);
  auto channel = [&](uint8_t TBpp32::*c) {
    float s = 0.0f;
    // Weighting by alpha keeps the colour of transparent pixels out of the result. If only p1 is
    // visible, with colour 200 and alpha 255, t = 0.5 gives 30281 / 151 = 200.
    for (int i = 0; i < 4; ++i) s += k.w[i] * float(p[i].*c) * float(p[i].a);
    const int v = Round45(s);
    return clampTo(a != 0 ? v / a : v, c);
  };
  out.b = channel(&TBpp32::b);
  out.g = channel(&TBpp32::g);
  out.r = channel(&TBpp32::r);
  // Alpha is clamped only now; the colours were divided by the unclamped sum that matches their
  // weights.
  out.a = clampTo(a, &TBpp32::a);
  return out;
}

bool PixelGetBC(const CImageTile32* image, int64_t x, int64_t y, TBpp32& out, bool wrap) {
  return Sample(*image, x, y, out, wrap);
}
bool PixelGetBC(const CImageTile8* image, int64_t x, int64_t y, TBpp8& out, bool wrap) {
  return Sample(*image, x, y, out, wrap);
}
bool PixelGetBC(const CImage8* image, int64_t x, int64_t y, TBpp8& out, bool wrap) {
  return Sample(*image, x, y, out, wrap);
}

}  // namespace neet
