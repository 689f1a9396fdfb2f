#pragma once
// Per-pixel blend operators: the arithmetic of every blending blit.
//
// Pixel format: TBpp32 holds four unsigned 8-bit channels in memory order
// B, G, R, A with straight (not premultiplied) alpha, 0 transparent and 255
// opaque; TBpp8 holds one unsigned 8-bit value.
//
// Parameters, the same for every operator:
//   dst  the destination pixel, read and written in place;
//   src  the source pixel, read only;
//   a    the opacity of the request, 0..255, 255 full.
// In the formulas d and s are matching destination and source channels, dA
// and sA the destination and source alphas. Div255(x) is x / 255 rounded
// down; every operand it sees is non-negative and at most 65789.
//
// Two families of 32-bit operators:
//   plain (PixelSet, PixelSetAdd ... PixelSetBurn): the destination counts as
//     opaque and keeps its alpha. Coverage c = Div255(a × sA); nothing happens
//     when c is 0; each colour channel becomes X (the operator's blend value)
//     when c is 255, else Div255(c × X + d × (255 − c)).
//   destination-alpha (suffix DA): the destination alpha takes part and is
//     updated. W = a × sA, es = Div255(W), T = W + dA × (255 − es) (the output
//     weight, 0..65025); nothing happens when T is 0; the new alpha is
//     Div255(T).
// The 8-bit operators (PixelSet, PixelSetAdd, PixelSetSub on TBpp8) blend one
// value by a alone.
//
// All operators are pure functions of their arguments and the destination
// pixel, safe on any number of threads on disjoint pixels. They are inline:
// the span loops instantiate them once per blend kind, outside any per-pixel
// dispatch.
#include <cstdint>

#include "engine/image/pixel.h"

namespace neet {

// The blend kind of a blit request. Code 18 and codes from 39 up are not
// acted on by any blit.
enum TBltType : int32_t {
  bltCopy = 0,
  bltAnd = 1,
  bltOr = 2,
  bltXor = 3,
  bltErase = 4,
  bltEraseOutside = 5,
  bltNormal = 6,
  bltAdd = 7,
  bltMul = 8,
  bltOverlay = 9,
  bltScreen = 10,
  bltInverse = 11,
  bltLight = 12,
  bltDark = 13,
  bltDiff = 14,
  bltDodge = 15,
  bltBurn = 16,
  bltPaint = 17,
  bltPaintOutside = 19,
  bltInk = 20,
  bltAlpha = 21,
  bltEraseAlpha = 22,
  bltEraseAlphaOutside = 23,
  bltTowardGrey = 24,
  bltColourKey = 25,
  bltPalette = 26,
  bltMax = 27,
  bltNormalDA = 28,
  bltMulDA = 29,
  bltAddDA = 30,
  bltOverlayDA = 31,
  bltScreenDA = 32,
  bltInverseDA = 33,
  bltLightDA = 34,
  bltDarkDA = 35,
  bltDiffDA = 36,
  bltDodgeDA = 37,
  bltBurnDA = 38,
};

// Number of codes a blit may act on (0 .. kBltTypeCount − 1).
constexpr int kBltTypeCount = 39;

// False for the codes that change the destination where the source is all
// zero (bltCopy, bltEraseOutside, bltPaintOutside, bltEraseAlphaOutside), so
// a blit must not skip empty source rows for them; true for every other code.
bool SkipableOp(TBltType type);

// x / 255 rounded down, exact for 0 <= x <= 65789.
constexpr uint32_t Div255(uint32_t x) { return (x + ((x + 1) >> 8) + 1) >> 8; }

// Blend values X(d, s) of one colour channel, shared by the plain and the
// destination-alpha operators.
namespace blend_value {

// X = s.
struct Normal {
  static constexpr int X(int, int s) { return s; }
};
// X = Div255(s × d).
struct Mul {
  static constexpr int X(int d, int s) { return int(Div255(uint32_t(s * d))); }
};
// X = Div255(2 s d) for d < 128, else 255 − Div255((511 − 2d)(255 − s)).
struct Overlay {
  static constexpr int X(int d, int s) {
    // Both halves are computed and one is picked by a mask, not by a branch
    // on the destination, which random content would mispredict.
    const int dark = int(Div255(uint32_t(2 * s * d)));
    const int light = 255 - int(Div255(uint32_t((511 - 2 * d) * (255 - s))));
    const int upper = -(d >> 7);  // all ones for d >= 128 (d is 0..255)
    return (dark & ~upper) | (light & upper);
  }
};
// X = 255 − Div255((255 − s)(255 − d)).
struct Screen {
  static constexpr int X(int d, int s) { return 255 - int(Div255(uint32_t((255 - s) * (255 - d)))); }
};
// X = max(d, s).
struct Light {
  static constexpr int X(int d, int s) { return d > s ? d : s; }
};
// X = min(d, s).
struct Dark {
  static constexpr int X(int d, int s) { return d < s ? d : s; }
};
// X = |d − s|.
struct Diff {
  static constexpr int X(int d, int s) { return d > s ? d - s : s - d; }
};
// X = 256 d / (256 − s), 255 when that reaches 256.
struct Dodge {
  static constexpr int X(int d, int s) {
    const int q = (256 * d) / (256 - s);
    return q >= 256 ? 255 : q;
  }
};
// e = 256 (255 − d) / (s + 1); X = 0 when e reaches 256, else 255 − e.
struct Burn {
  static constexpr int X(int d, int s) {
    const int e = (256 * (255 - d)) / (s + 1);
    return e >= 256 ? 0 : 255 - e;
  }
};

}  // namespace blend_value

// The plain operator of blend value B (see the top of this file).
template <class B>
inline void PixelSetPlain(TBpp32* dst, const TBpp32* src, uint8_t a) {
  const uint32_t c = Div255(uint32_t(a) * src->a);
  if (c == 0) return;
  if (c == 255) {
    dst->b = uint8_t(B::X(dst->b, src->b));
    dst->g = uint8_t(B::X(dst->g, src->g));
    dst->r = uint8_t(B::X(dst->r, src->r));
    return;
  }
  const uint32_t ic = 255 - c;
  dst->b = uint8_t(Div255(c * uint32_t(B::X(dst->b, src->b)) + dst->b * ic));
  dst->g = uint8_t(Div255(c * uint32_t(B::X(dst->g, src->g)) + dst->g * ic));
  dst->r = uint8_t(Div255(c * uint32_t(B::X(dst->r, src->r)) + dst->r * ic));
}

// Normal blend: X = s. Returns at once when a or sA is 0.
inline void PixelSet(TBpp32* dst, const TBpp32* src, uint8_t a) {
  if (a == 0 || src->a == 0) return;
  PixelSetPlain<blend_value::Normal>(dst, src, a);
}
// d' = min(255, d + Div255(c × s)); no interpolation.
inline void PixelSetAdd(TBpp32* dst, const TBpp32* src, uint8_t a) {
  const uint32_t c = Div255(uint32_t(a) * src->a);
  if (c == 0) return;
  auto add = [c](uint8_t& d, uint8_t s) {
    const uint32_t v = d + Div255(c * s);
    d = uint8_t(v > 255 ? 255 : v);
  };
  add(dst->b, src->b);
  add(dst->g, src->g);
  add(dst->r, src->r);
}
// d' = max(0, d − Div255(c × s)); no interpolation.
inline void PixelSetSub(TBpp32* dst, const TBpp32* src, uint8_t a) {
  const uint32_t c = Div255(uint32_t(a) * src->a);
  if (c == 0) return;
  auto sub = [c](uint8_t& d, uint8_t s) {
    const uint32_t t = Div255(c * s);
    d = uint8_t(d > t ? d - t : 0);
  };
  sub(dst->b, src->b);
  sub(dst->g, src->g);
  sub(dst->r, src->r);
}
// X = Div255(s × d); a source of white colour leaves the pixel unchanged.
inline void PixelSetMul(TBpp32* dst, const TBpp32* src, uint8_t a) {
  if (src->b == 255 && src->g == 255 && src->r == 255) return;
  PixelSetPlain<blend_value::Mul>(dst, src, a);
}
// X = Div255(2 s d) for d < 128, else 255 − Div255((511 − 2d)(255 − s)).
inline void PixelSetOverlay(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Overlay>(dst, src, a);
}
// X = 255 − Div255((255 − s)(255 − d)).
inline void PixelSetScreen(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Screen>(dst, src, a);
}
// X = max(d, s).
inline void PixelSetLight(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Light>(dst, src, a);
}
// X = min(d, s).
inline void PixelSetDark(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Dark>(dst, src, a);
}
// X = |d − s|.
inline void PixelSetDiff(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Diff>(dst, src, a);
}
// X = 256 d / (256 − s), at most 255.
inline void PixelSetDodge(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Dodge>(dst, src, a);
}
// X = 255 − 256 (255 − d) / (s + 1), at least 0.
inline void PixelSetBurn(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetPlain<blend_value::Burn>(dst, src, a);
}

// The final step of the destination-alpha operators: mixes the operator's
// result X (in red, green, blue) with the plain over-composite N by the
// destination's weight k.
//   k = (T + 510) >> 8, then Div255(k × dA) when dA is not 255;
//   when k <= 254: channel = Div255(N × (255 − k) + k × X) with
//   N = (W × s + d × (255 − es) × dA) / T; else channel = X.
// In: destAlpha = dA, coverage = es, sourceWeight = W, outWeight = T (> 0).
// Out: the pixel written; red, green, blue the final channels and outWeight
// the final alpha Div255(T).
inline void MergeOpDA(int& destAlpha, int& coverage, int& sourceWeight, int& outWeight, int& red, int& green,
                      int& blue, TBpp32* dst, const TBpp32* src) {
  const int dA = destAlpha, es = coverage, W = sourceWeight, T = outWeight;
  int k = (T + 510) >> 8;
  if (dA != 255) k = int(Div255(uint32_t(k * dA)));
  if (k <= 254) {
    const int wd = (255 - es) * dA;
    const int ik = 255 - k;
    auto mix = [&](int d, int s, int x) {
      const int n = (W * s + d * wd) / T;
      return int(Div255(uint32_t(n * ik + k * x)));
    };
    red = mix(dst->r, src->r, red);
    green = mix(dst->g, src->g, green);
    blue = mix(dst->b, src->b, blue);
  }
  outWeight = int(Div255(uint32_t(T)));
  dst->b = uint8_t(blue);
  dst->g = uint8_t(green);
  dst->r = uint8_t(red);
  dst->a = uint8_t(outWeight);
}

// The destination-alpha operators but PixelSetDA and PixelSetInvDA: the
// operator's value x(d, s, es) per channel, moved toward d when kTowardD and
// es <= 254 (X = Div255(es × X + d × (255 − es))), then MergeOpDA.
template <bool kTowardD, class XFn>
inline void PixelSetOpDA(TBpp32* dst, const TBpp32* src, uint8_t a, XFn x) {
  int W = int(a) * src->a;
  int es = int(Div255(uint32_t(W)));
  int dA = dst->a;
  int T = W + dA * (255 - es);
  if (T == 0) return;
  int r = x(dst->r, src->r, es), g = x(dst->g, src->g, es), b = x(dst->b, src->b, es);
  if (kTowardD && es <= 254) {
    const int ie = 255 - es;
    r = int(Div255(uint32_t(es * r + dst->r * ie)));
    g = int(Div255(uint32_t(es * g + dst->g * ie)));
    b = int(Div255(uint32_t(es * b + dst->b * ie)));
  }
  MergeOpDA(dA, es, W, T, r, g, b, dst, src);
}
// The same for blend value B.
template <class B>
inline void PixelSetOpDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<true>(dst, src, a, [](int d, int s, int) { return B::X(d, s); });
}

// Over-composite onto a destination with alpha: with wd = dA × (255 − es),
// each colour channel becomes (d × wd + W × s) / T (a channel whose source
// and destination are equal is left as is); alpha Div255(T).
inline void PixelSetDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  const int W = int(a) * src->a;
  const int es = int(Div255(uint32_t(W)));
  const int wd = dst->a * (255 - es);
  const int T = W + wd;
  if (T == 0) return;
  auto over = [W, wd, T](uint8_t& d, uint8_t s) {
    if (d != s) d = uint8_t((d * wd + W * s) / T);
  };
  over(dst->b, src->b);
  over(dst->g, src->g);
  over(dst->r, src->r);
  dst->a = uint8_t(Div255(uint32_t(T)));
}
// X = min(255, Div255(es × s) + d), not moved toward d; then MergeOpDA.
inline void PixelSetAddDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<false>(dst, src, a, [](int d, int s, int es) {
    const int v = int(Div255(uint32_t(es * s))) + d;
    return v > 255 ? 255 : v;
  });
}
// Multiply, X = Div255(s × d).
inline void PixelSetMulDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Mul>(dst, src, a);
}
// Overlay, X as PixelSetOverlay.
inline void PixelSetOverlayDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Overlay>(dst, src, a);
}
// Screen, X = 255 − Div255((255 − s)(255 − d)).
inline void PixelSetScreenDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Screen>(dst, src, a);
}
// Lighten, X = max(d, s).
inline void PixelSetLightDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Light>(dst, src, a);
}
// Darken, X = min(d, s).
inline void PixelSetDarkDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Dark>(dst, src, a);
}
// Difference, X = |d − s|.
inline void PixelSetDiffDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Diff>(dst, src, a);
}
// Dodge, X = 256 d / (256 − s), at most 255.
inline void PixelSetDodgeDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Dodge>(dst, src, a);
}
// Burn, X = 255 − 256 (255 − d) / (s + 1), at least 0.
inline void PixelSetBurnDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  PixelSetOpDA<blend_value::Burn>(dst, src, a);
}

// Inversion of d by the source's darkness: the amount m lifts d toward
// 255 − d, X = d + m (255 − 2d) / 255 (toward zero). A black source (0)
// inverts fully, a white source (255) leaves d as it is.
constexpr int InvertBy(int d, int m) { return d + m * (255 - 2 * d) / 255; }

// Inversion with the destination alpha taken into account (plain truncating
// divisions throughout):
//   W = a × sA, es = W / 255, T = W + dA × (255 − es); nothing when T is 0;
//   oA = T / 255, k = dA × oA / 255, wd = dA × ((65025 − W) / 255);
//   per channel m = es (255 − s) / 255, X = InvertBy(d, m),
//   N = (W s + d wd) / T, d' = (k X + N (255 − k)) / 255; alpha oA.
inline void PixelSetInvDA(TBpp32* dst, const TBpp32* src, uint8_t a) {
  const int W = int(a) * src->a;
  const int es = W / 255;
  const int dA = dst->a;
  const int T = W + dA * (255 - es);
  if (T == 0) return;
  const int oA = T / 255;
  const int k = dA * oA / 255;
  const int wd = dA * ((65025 - W) / 255);
  auto inv = [=](uint8_t& d, uint8_t s) {
    const int m = es * (255 - s) / 255;
    const int x = InvertBy(d, m);
    const int n = (W * s + d * wd) / T;
    d = uint8_t((k * x + n * (255 - k)) / 255);
  };
  inv(dst->b, src->b);
  inv(dst->g, src->g);
  inv(dst->r, src->r);
  dst->a = uint8_t(oA);
}

// 8-bit normal blend: nothing when a is 0, s when a is 255, else
// (a s + (255 − a) d) / 255.
inline void PixelSet(TBpp8* dst, const TBpp8* src, uint8_t a) {
  if (a == 0) return;
  if (a == 255) {
    *dst = *src;
    return;
  }
  dst->v = uint8_t(Div255(uint32_t(a) * src->v + uint32_t(255 - a) * dst->v));
}
// 8-bit add: min(255, d + a s / 255).
inline void PixelSetAdd(TBpp8* dst, const TBpp8* src, uint8_t a) {
  const uint32_t v = dst->v + Div255(uint32_t(a) * src->v);
  dst->v = uint8_t(v > 255 ? 255 : v);
}
// 8-bit subtract: max(0, d − a s / 255).
inline void PixelSetSub(TBpp8* dst, const TBpp8* src, uint8_t a) {
  const uint32_t t = Div255(uint32_t(a) * src->v);
  dst->v = uint8_t(dst->v > t ? dst->v - t : 0);
}

// Average of p[0], p[1], p[stride], p[stride + 1] (stride in pixels),
// weighted by alpha: colour = sum(channel × alpha) / sum(alpha), alpha =
// sum(alpha) >> 2; all zero when every alpha is 0.
TBpp32 PixelGetAverage2x2(const TBpp32* p, int stride);
// Plain average of the colour channels (sum >> 2), alpha 255.
TBpp32 PixelGetAverage2x2Fast(const TBpp32* p, int stride);
// Sum of the four values >> 2.
inline TBpp8 PixelGetAverage2x2(const TBpp8* p, int stride) {
  return TBpp8(uint8_t((uint32_t(p[0].v) + p[1].v + p[stride].v + p[stride + 1].v) >> 2));
}

// Two lookup tables built once at start-up and read-only afterwards:
//   curve: 256 bytes, entry i = int(255 × (i / 255)^2.2);
//   noise: 1024 bytes, each Rand() % 255 (0..254) after Srand(0), from the
//     project's random generator so the table is the same on every platform.
class CBltTable {
 public:
  static constexpr int kCurveSize = 256;
  static constexpr int kNoiseSize = 1024;

  CBltTable();
  CBltTable(const CBltTable&) = delete;
  CBltTable& operator=(const CBltTable&) = delete;

  // Reseeds the calling thread's random generator with seed and refills the
  // noise table; the curve is untouched. Not safe beside other readers.
  void Randomize(int seed);

  const uint8_t* Curve() const { return m_curve; }
  const uint8_t* Noise() const { return m_noise; }

 private:
  uint8_t m_curve[kCurveSize];
  uint8_t m_noise[kNoiseSize];
};

// The program's one table, built before main runs.
CBltTable* BltTable();

}  // namespace neet
