/*
 * Checks the span blitters, which combine a row of source pixels with a row of destination pixels,
 * against slow references that work out one pixel at a time. For each request the harness builds
 * random rows, applies the reference to a copy of the destination, runs the real span function on
 * the original and compares the whole rows, so writes beside the span are caught too. Pixel
 * formats are 32, 8 and 1 bit, and overloads of Get, Put and Ref select the pairing. A global
 * counter varies alignment and length from span to span. Further tests use exhaustive blends, null
 * pointers and fixed results.
 */
#include "engine/image/span_blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/image/pixel_helpers.h"
#include "platform/os/random.h"

namespace neet {
namespace {

// ---------------------------------------------------------------------------
// Rows of every depth, addressed by pixel index.

TBpp32 Get(const std::vector<TBpp32>& r, int i) { return r[i]; }
TBpp8 Get(const std::vector<TBpp8>& r, int i) { return r[i]; }
// 1-bit rows hold eight pixels a byte with the lowest bit first: pixel 10 is bit 2 of byte 1.
TBpp1 Get(const std::vector<TBpp1>& r, int i) { return TBpp1(uint8_t((r[i >> 3].v >> (i & 7)) & 1)); }
void Put(std::vector<TBpp32>& r, int i, TBpp32 v) { r[i] = v; }
void Put(std::vector<TBpp8>& r, int i, TBpp8 v) { r[i] = v; }
// Changes one bit and keeps the other seven, which the checks for stray writes around a span rely
// on.
void Put(std::vector<TBpp1>& r, int i, TBpp1 v) {
  const uint8_t bit = uint8_t(1u << (i & 7));
  r[i >> 3].v = (v.v & 1) ? uint8_t(r[i >> 3].v | bit) : uint8_t(r[i >> 3].v & ~bit);
}
uint32_t Raw(TBpp32 p) { return p.Value(); }
uint32_t Raw(TBpp8 p) { return p.v; }
uint32_t Raw(TBpp1 p) { return p.v; }

// When the low two bits of the draw are 0, the next three pick one of eight edge values, so
// extremes and the values around 128 turn up far more often than in uniform bytes.
uint8_t RandomByte() {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 254, 255};
  const int r = Rand();
  return (r & 3) == 0 ? kEdges[(r >> 2) & 7] : uint8_t(Rand() & 255);
}

// Runs of 1..12 pixels that are all empty, all full or random, so that vector
// paths meet whole groups of transparent and opaque pixels.
template <class Make>
void FillRuns(int n, Make make) {
  // The inner loop advances i, so the outer one has no step of its own; the test on i < n cuts the
  // last run short at the end of the row.
  for (int i = 0; i < n;) {
    const int style = Rand() % 3, run = 1 + Rand() % 12;
    for (int k = 0; k < run && i < n; ++k, ++i) make(i, style);
  }
}
// The style sets only alpha. Colour channels stay random even where alpha is 0, so a path that
// lets the colour of a transparent pixel through gets noticed.
void RandomRow(std::vector<TBpp32>& r, int n) {
  r.resize(size_t(n));
  FillRuns(n, [&](int i, int style) {
    r[i] = TBpp32{RandomByte(), RandomByte(), RandomByte(),
                  style == 0 ? uint8_t(0) : style == 1 ? uint8_t(255) : RandomByte()};
  });
}
void RandomRow(std::vector<TBpp8>& r, int n) {
  r.resize(size_t(n));
  FillRuns(n, [&](int i, int style) { r[i] = style == 0 ? 0 : style == 1 ? 255 : RandomByte(); });
}
// Runs are counted in bytes here, so an all-clear or all-set stretch is 8 to 96 pixels long. The
// size is rounded up to whole bytes, and the bits past pixel n are filled as well.
void RandomRow(std::vector<TBpp1>& r, int n) {
  r.resize(size_t((n + 7) / 8));
  FillRuns(int(r.size()), [&](int i, int style) { r[i] = style == 0 ? 0 : style == 1 ? 255 : Rand() & 255; });
}

TBpp32 Black() { return Bpp32(0xff000000u); }
TBpp32 White() { return Bpp32(0xffffffffu); }
// Truncating division. The references use either this or a shift by 8, and the two round
// differently, so one must not be swapped for the other.
int Q(int x) { return x / 255; }
// d + q (255 − 2d) / 255, truncated toward zero.
uint8_t Invert(int d, int q) { return uint8_t(d + q * (255 - 2 * d) / 255); }

using Op32 = void (*)(TBpp32*, const TBpp32*, uint8_t);
// Returns null for codes without a plain operator, which the references use as the test for
// whether a code belongs here.
Op32 PlainOp(int code) {
  switch (code) {
    case 7: return PixelSetAdd;
    case 8: return PixelSetMul;
    case 9: return PixelSetOverlay;
    case 10: return PixelSetScreen;
    case 12: return PixelSetLight;
    case 13: return PixelSetDark;
    case 14: return PixelSetDiff;
    case 15: return PixelSetDodge;
    case 16: return PixelSetBurn;
    default: return nullptr;
  }
}
Op32 DAOp(int code) {
  switch (code) {
    case 29: return PixelSetMulDA;
    case 30: return PixelSetAddDA;
    case 31: return PixelSetOverlayDA;
    case 32: return PixelSetScreenDA;
    case 33: return PixelSetInvDA;
    case 34: return PixelSetLightDA;
    case 35: return PixelSetDarkDA;
    case 36: return PixelSetDiffDA;
    case 37: return PixelSetDodgeDA;
    case 38: return PixelSetBurnDA;
    default: return nullptr;
  }
}
// The operators write through the destination pointer; d is passed by value, so the caller's pixel
// stays as it was and the result is returned.
TBpp32 Apply(Op32 op, TBpp32 d, TBpp32 s, int a) {
  op(&d, &s, uint8_t(a));
  return d;
}
TBpp8 Apply8(void (*op)(TBpp8*, const TBpp8*, uint8_t), TBpp8 d, int s, int a) {
  const TBpp8 sv{uint8_t(s)};
  op(&d, &sv, uint8_t(a));
  return d;
}

// ---------------------------------------------------------------------------
// Per-pixel references of the span functions, one per pairing.

TBpp32 Ref(const CBltInfo<TBpp32>& in, TBpp32 d, TBpp32 s) {
  const int a = in.alpha, code = in.type;
  // Over a transparent destination the source colour is taken unmixed and only its alpha is
  // scaled: opacity 128 and source alpha 200 give 25600 / 255 = 100.
  auto onTransparent = [&] {
    TBpp32 r = s;
    if (a != 255) r.a = uint8_t(Q(a * s.a));
    return r;
  };
  // Takes away alpha, stops at 0 and leaves the colour channels alone. Opacity 127 and v = 200
  // give an amount of 99, so a destination alpha of 80 becomes 0.
  auto eraseAlpha = [&](int v) {
    const int amount = a == 255 ? v : Q(v * a);
    d.a = uint8_t(amount == 255 ? 0 : std::max(0, d.a - amount));
    return d;
  };
  switch (code) {
    case 0: return s;
    case 1: return Bpp32(d.Value() & s.Value());
    case 2: return Bpp32(d.Value() | s.Value());
    case 6: return Apply(PixelSet, d, s, a);
    case 11:
      if (s.a == 0) return d;
      if (s.a == 255 && a == 255) return TBpp32{Invert(d.b, 255 - s.b), Invert(d.g, 255 - s.g),
                                                Invert(d.r, 255 - s.r), d.a};
      {
        // m is a weight out of 256. Source alpha 128 at full opacity gives 129, so a source blue
        // of 55 yields 200 * 129 >> 8 = 100, and Invert moves a destination blue of 10 to 10 + 92
        // = 102. Destination alpha is kept.
        const int m = ((a * (s.a + 1)) >> 8) + 1;
        return TBpp32{Invert(d.b, (m * (255 - s.b)) >> 8), Invert(d.g, (m * (255 - s.g)) >> 8),
                      Invert(d.r, (m * (255 - s.r)) >> 8), d.a};
      }
    case 22: return s.a == 0 ? d : eraseAlpha(s.a);
    case 23: return s.a == 255 ? d : eraseAlpha(255 - s.a);
    case 25: return s == in.key ? d : Apply(PixelSet, d, s, a);
    // The order of the tests matters: a transparent source must leave even a transparent
    // destination alone, so it is checked before the branch that replaces such a destination.
    case 28: {
      if (s.a == 0) return d;
      if (d.a == 0) return onTransparent();
      if (s.a == 255 && a == 255) return s;
      if (d.a != 255) return Apply(PixelSetDA, d, s, a);
      // Opaque destinations are mixed out of 255: with l = 128, source 200 over 100 gives 38300 /
      // 255 = 150.
      const int l = Q(s.a * a);
      return TBpp32{uint8_t(Q(s.b * l + d.b * (255 - l))), uint8_t(Q(s.g * l + d.g * (255 - l))),
                    uint8_t(Q(s.r * l + d.r * (255 - l))), 255};
    }
    // Code 33 is also in DAOp but is taken out before the default branch, because it runs its
    // operator on a transparent destination too, where the others take the source pixel instead.
    case 33: return s.a == 0 ? d : Apply(PixelSetInvDA, d, s, a);
    default:
      if (Op32 op = PlainOp(code)) return s.a == 0 ? d : Apply(op, d, s, a);
      if (Op32 op = DAOp(code)) return s.a == 0 ? d : d.a == 0 ? onTransparent() : Apply(op, d, s, a);
      return d;
  }
}

TBpp32 Ref(const CBltInfo<TBpp32>& in, TBpp32 d, TBpp1 bit) {
  const int a = in.alpha, code = in.type;
  const TBpp32 c = in.colour;
  const bool set = bit.v != 0;
  // The weight is out of 256, yet full opacity and alpha give only 256 * 255 >> 8 = 255, which
  // would turn a colour of 200 over 0 into 199. Hence the separate exact branch. Destination alpha
  // is kept in both.
  auto mix = [&] {
    if (c.a == 255 && a == 255) return TBpp32{c.b, c.g, c.r, d.a};
    const int h = ((a + 1) * c.a) >> 8;
    return TBpp32{uint8_t((d.b * (256 - h) + c.b * h) >> 8), uint8_t((d.g * (256 - h) + c.g * h) >> 8),
                  uint8_t((d.r * (256 - h) + c.r * h) >> 8), d.a};
  };
  auto eraseAlpha = [&] {
    d.a = uint8_t(a == 255 ? 0 : std::max(0, d.a - a));
    return d;
  };
  if (code == 0) return set ? Black() : White();
  // Code 23 acts on the clear bits, so it has to come before the return that skips them.
  if (code == 23) return set ? d : eraseAlpha();
  if (!set) return d;
  switch (code) {
    case 2: return Black();
    case 3: return a == 255 ? Bpp32(~d.Value()) : Apply(PixelSet, d, Bpp32(~d.Value()), a);
    case 6: return d.a == 0 ? d : mix();
    case 11:
      return TBpp32{Invert(d.b, (255 - c.b) * a / 255), Invert(d.g, (255 - c.g) * a / 255),
                    Invert(d.r, (255 - c.r) * a / 255), d.a};
    case 22: return eraseAlpha();
    case 28:
      if (d.a == 0) {
        TBpp32 r = c;
        if (a != 255) r.a = uint8_t(((a + 1) * c.a) >> 8);
        return r;
      }
      if (c.a == 255 && a == 255) return c;
      return d.a == 255 ? mix() : Apply(PixelSetDA, d, c, a);
    default:
      // Unlike the 32-bit and 8-bit sources, the operators run here without a separate case for a
      // transparent destination.
      if (Op32 op = PlainOp(code)) return Apply(op, d, c, a);
      if (Op32 op = DAOp(code)) return Apply(op, d, c, a);
      return d;
  }
}

TBpp32 Ref(const CBltInfo<TBpp32>& in, TBpp32 d, TBpp8 value) {
  const int a = in.alpha, code = in.type, v = value.v;
  // Only a colour word that is entirely zero becomes opaque black. A zero alpha with a non-zero
  // channel is used as given.
  const TBpp32 c = in.colour.Value() == 0 ? Black() : in.colour;
  const int k = a == 255 ? v : Q(v * a);
  auto onTransparent = [&] {
    TBpp32 r = c;
    r.a = uint8_t(a == 255 ? v : ((a + 1) * v) >> 8);
    return r;
  };
  auto eraseAlpha = [&](int amount) {
    d.a = uint8_t(amount == 255 ? 0 : std::max(0, d.a - amount));
    return d;
  };
  // Codes 26, 19 and 23 are handled before the return for v == 0 because zero means something to
  // them: a palette entry, or the strongest effect.
  if (code == 26) return in.palette ? Apply(PixelSet, d, in.palette[v], a) : d;
  if (code == 19) {
    if (v == 255) return d;
    // Coverage is inverted, so v = 0 paints most. 65025 is 255 * 255, full opacity outside the
    // shape, where the whole colour word including alpha is written without blending.
    const int o = a * (255 - v);
    return o == 65025 ? c : Apply(PixelSet, d, c, o / 255);
  }
  if (code == 23) return v == 255 ? d : eraseAlpha(a == 255 ? 255 - v : Q((255 - v) * a));
  if (v == 0) return d;
  switch (code) {
    case 6: return k == 255 ? TBpp32{c.b, c.g, c.r, d.a} : Apply(PixelSet, d, c, k);
    case 11: {
      // Opacity goes into q and into n as well. For opacity 128, v = 255 and a colour channel of
      // 0, q is 128, n is 129 and the inversion amount is 128 * 129 >> 8 = 64.
      const int qb = (255 - c.b) * a / 255, qg = (255 - c.g) * a / 255, qr = (255 - c.r) * a / 255;
      if (v == 255 && a == 255) return TBpp32{Invert(d.b, qb), Invert(d.g, qg), Invert(d.r, qr), d.a};
      const int n = a * v / 255 + 1;
      return TBpp32{Invert(d.b, (qb * n) >> 8), Invert(d.g, (qg * n) >> 8), Invert(d.r, (qr * n) >> 8), d.a};
    }
    case 22: return eraseAlpha(k);
    case 24: {
      // t is at most 127 and is a plain step, not scaled by the distance to the middle. Values
      // below 128 end at 254 at most and the others at 1 or more, so the bytes cannot wrap. Alpha
      // is moved as well.
      const int t = Q(k * 127);
      auto toward = [t](uint8_t b) { return uint8_t(b >= 128 ? b - t : b + t); };
      return TBpp32{toward(d.b), toward(d.g), toward(d.r), toward(d.a)};
    }
    case 28: {
      if (d.a == 0) return onTransparent();
      if (c.a == 255 && a == 255 && v == 255) return c;
      // For an opaque destination the colour's own alpha has no part in this weight; it only
      // decides whether the direct copy above applies.
      const int m = ((a + 1) * v) >> 8;
      if (d.a != 255) return Apply(PixelSetDA, d, c, m);
      return TBpp32{uint8_t((m * c.b + d.b * (256 - m)) >> 8), uint8_t((m * c.g + d.g * (256 - m)) >> 8),
                    uint8_t((m * c.r + d.r * (256 - m)) >> 8), d.a};
    }
    default:
      // The two families scale coverage differently: opacity 1 with v = 200 gives k = 200 / 255 =
      // 0 for the plain operators but 2 * 200 >> 8 = 1 for the DA ones.
      if (Op32 op = PlainOp(code)) return Apply(op, d, c, k);
      if (Op32 op = DAOp(code)) return d.a == 0 ? onTransparent() : Apply(op, d, c, ((a + 1) * v) >> 8);
      return d;
  }
}

TBpp8 Ref(const CBltInfo<TBpp8>& in, TBpp8 d, TBpp32 s) {
  // An 8-bit destination stores ink, the complement of the source's ARGB2Y value, and the source
  // alpha becomes part of the blend weight.
  const int a = in.alpha, ink = 255 - ARGB2Y(s), k = a == 255 ? s.a : Q(s.a * a);
  switch (in.type) {
    case 0:
    case 20: return TBpp8(uint8_t(s.a * ink / 255));
    case 6:
    case 28: return Apply8(PixelSet, d, ink, k);
    case 4: return Apply8(PixelSetSub, d, ink, k);
    case 21: return TBpp8(s.a);
    default: return d;
  }
}

TBpp8 Ref(const CBltInfo<TBpp8>& in, TBpp8 d, TBpp8 value) {
  const int a = in.alpha, v = value.v, c = in.colour.v;
  switch (in.type) {
    case 0: return value;
    case 1: return TBpp8(uint8_t(d.v & v));
    case 2: return TBpp8(uint8_t(d.v | v));
    case 4: return Apply8(PixelSetSub, d, v, a);
    case 5: return Apply8(PixelSetSub, d, 255 - v, a);
    case 6: return Apply8(PixelSet, d, v, a);
    case 7: return Apply8(PixelSetAdd, d, v, a);
    // v is the coverage of the request's colour and not a value to store: with v = 128 at full
    // opacity, colour 200 over 100 gives 38300 / 255 = 150.
    case 17: {
      if (v == 0) return d;
      if (v == 255 && a == 255) return TBpp8(uint8_t(c));
      const int h = a == 255 ? v : Q(v * a);
      return TBpp8(uint8_t(Q(h * c + d.v * (255 - h))));
    }
    case 25: return v == in.key.v ? d : Apply8(PixelSet, d, v, a);
    // Keeping the larger of the two means that this code can raise a destination value but not
    // lower it.
    case 27: return TBpp8(std::max(d.v, Apply8(PixelSet, d, v, a).v));
    default: return d;
  }
}

TBpp8 Ref(const CBltInfo<TBpp8>& in, TBpp8 d, TBpp1 bit) {
  if (in.type == 0) return TBpp8(bit.v ? 255 : 0);
  if (in.type == 2 && bit.v) return TBpp8(255);
  return d;
}

TBpp1 Ref(const CBltInfo<TBpp1>& in, TBpp1 d, TBpp32 s) {
  // Alpha is a plain threshold, since one bit cannot hold a partial blend, and the request's
  // opacity plays no part.
  if (s.a < 128) return d;
  // 384 is 3 * 128: a grey of 127 adds up to 381 and counts as dark, a grey of 128 reaches 384 and
  // counts as light.
  const int sum = s.r + s.g + s.b;
  if (in.type == 6) return TBpp1(sum >= 384 ? 0 : 1);
  if (in.type == 4 && sum <= 383) return TBpp1(0);
  return d;
}

TBpp1 Ref(const CBltInfo<TBpp1>& in, TBpp1 d, TBpp8 v) {
  if (in.type == 2 && v.v >= 128) return TBpp1(1);
  if (in.type == 4 && v.v >= 128) return TBpp1(0);
  if (in.type == 5 && v.v < 128) return TBpp1(0);
  return d;
}

TBpp1 Ref(const CBltInfo<TBpp1>& in, TBpp1 d, TBpp1 s) {
  switch (in.type) {
    case 0: return s;
    case 1: return TBpp1(d.v & s.v);
    case 2: return TBpp1(d.v | s.v);
    case 3: return TBpp1(d.v ^ s.v);
    case 4: return s.v ? TBpp1(0) : d;
    default: return d;
  }
}

// Masked spans: value v weighted by mask m.
int MaskWeight(int a, int v, int m) {
  // Each product is truncated by itself, opacity first and mask second. Opacity 128, v = 3 and
  // mask 254 give 1 and then 254 / 255 = 0, while one division at the end would give 1, so the
  // order has to match the span code.
  int g = a == 255 ? v : v * a / 255;
  if (m != 255) g = m * g / 255;
  return g;
}
TBpp32 RefMask(const CBltInfo<TBpp32>& in, TBpp32 d, int v, int m) {
  if (v == 0 || m == 0) return d;
  const int g = MaskWeight(in.alpha, v, m);
  const TBpp32 c = in.colour;
  switch (in.type) {
    case 6: {
      // At full weight the colour is written whatever its own alpha is; below that, its alpha
      // scales the weight. Destination alpha is kept in both cases.
      if (g == 255) return TBpp32{c.b, c.g, c.r, d.a};
      const int h = g * c.a / 255;
      return TBpp32{uint8_t((h * c.b + d.b * (255 - h)) / 255), uint8_t((h * c.g + d.g * (255 - h)) / 255),
                    uint8_t((h * c.r + d.r * (255 - h)) / 255), d.a};
    }
    case 28:
      if (c.a == 255 && g == 255) return c;
      if (d.a == 0) {
        TBpp32 r = c;
        if (g != 255) r.a = uint8_t(g * c.a / 255);
        return r;
      }
      // PixelSet has an 8-bit overload too, so the casts pick the 32-bit one and give both sides
      // of the conditional the same type.
      return Apply(d.a == 255 ? Op32(PixelSet) : Op32(PixelSetDA), d, c, g);
    case 22: d.a = uint8_t(std::max(0, d.a - g)); return d;
    default: return d;
  }
}
TBpp8 RefMask(const CBltInfo<TBpp8>& in, TBpp8 d, int v, int m) {
  if (v == 0 || m == 0 || (in.type != 6 && in.type != 17)) return d;
  const int g = MaskWeight(in.alpha, v, m), c = in.colour.v;
  if (v == 255 && g == 255) return TBpp8(uint8_t(c));
  return TBpp8(uint8_t((c * g + d.v * (255 - g)) / 255));
}
TBpp1 RefMask(const CBltInfo<TBpp1>& in, TBpp1 d, int v, int m) {
  // Value and mask must both reach 128; opacity is not used for 1-bit destinations.
  if (v < 128 || m < 128) return d;
  if (in.type == 2) return TBpp1(1);
  if (in.type == 4) return TBpp1(0);
  return d;
}

// Stretched spans.
TBpp32 RefStr(const CBltInfo<TBpp32>& in, TBpp32 d, TBpp32 s) {
  const int a = in.alpha;
  switch (in.type) {
    case 0: return s;
    case 6: return Apply(PixelSet, d, s, a);
    case 28:
      if (s.a == 0) return d;
      // Differs from the unstretched reference in rounding: alpha is scaled by (a + 1) and a
      // shift, and opaque destinations go through PixelSet in place of the inline mix.
      if (d.a == 0) {
        if (a != 255) s.a = uint8_t(((a + 1) * s.a) >> 8);
        return s;
      }
      if (s.a == 255 && a == 255) return s;
      return Apply(d.a == 255 ? Op32(PixelSet) : Op32(PixelSetDA), d, s, a);
    default: return d;
  }
}
TBpp32 RefStr(const CBltInfo<TBpp32>& in, TBpp32 d, TBpp1 bit) {
  switch (in.type) {
    case 0: return bit.v ? Black() : White();
    case 6: return bit.v ? Apply(PixelSet, d, in.colour, in.alpha) : d;
    case 28: return bit.v ? Apply(PixelSetDA, d, in.colour, in.alpha) : d;
    default: return d;
  }
}
TBpp32 RefStr(const CBltInfo<TBpp32>& in, TBpp32 d, TBpp8 value) {
  const int v = value.v, a = in.alpha;
  TBpp32 c = in.colour;
  switch (in.type) {
    // The copy code writes the request's colour with the coverage as its alpha, even where the
    // coverage is 0.
    case 0: c.a = uint8_t(v); return c;
    case 6: {
      if (v == 0) return d;
      const int l = Q(v * a);
      // Full weight stores the whole colour word, alpha included, whereas the unstretched
      // reference keeps the destination alpha for this code.
      return l == 255 ? c : Apply(PixelSet, d, c, l);
    }
    case 28: return v == 0 ? d : Apply(PixelSetDA, d, c, Q(v * a));
    default: return d;
  }
}

// ---------------------------------------------------------------------------
// Harness: spans at every source and destination alignment 0..15 with
// counts 0..70, checked pixel by pixel, the rest of both rows untouched.

const int kAlphas[] = {0, 1, 127, 128, 254, 255, -1};  // -1: random

template <class D>
std::string Describe(const CBltInfo<D>& in, int si, int di, int count) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "code %d alpha %d colour %08X srcIndex %d dstIndex %d count %d", int(in.type),
                int(in.alpha), unsigned(Raw(in.colour)), si, di, count);
  return buf;
}

template <class D, class Row>
std::string FirstDifference(const Row& got, const Row& want, int pixels) {
  for (int i = 0; i < pixels; ++i)
    if (Raw(Get(got, i)) != Raw(Get(want, i))) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "pixel %d: got %08X want %08X", i, unsigned(Raw(Get(got, i))),
                    unsigned(Raw(Get(want, i))));
      return buf;
    }
  return "bytes beyond the last pixel differ";
}

// Request variants of one code: every alpha of kAlphas with a zero, an opaque
// and a translucent colour. The key is taken from the source by the harness.
template <class D, class Check>
void ForEachRequest(Check check) {
  // With 256 entries, every 8-bit source value is a valid index.
  std::vector<TBpp32> palette;
  RandomRow(palette, 256);
  // The range takes in codes that the references do not handle. For those they return the
  // destination unchanged, so the span functions are held to doing nothing as well.
  for (int code = 0; code <= 40; ++code)
    for (int alpha : kAlphas)
      for (int variant = 0; variant < 3; ++variant) {
        CBltInfo<D> in;
        in.type = TBltType(code);
        in.alpha = alpha < 0 ? RandomByte() : uint8_t(alpha);
        if constexpr (std::is_same_v<D, TBpp32>) {
          in.colour = variant == 0 ? TBpp32{} : TBpp32{RandomByte(), RandomByte(), RandomByte(),
                                                       variant == 1 ? uint8_t(255) : RandomByte()};
          // The variant with the zero colour also carries the null palette, which must draw
          // nothing.
          in.palette = variant == 0 ? nullptr : palette.data();
        } else {
          in.colour = D(variant == 0 ? 0 : variant == 1 ? 1 : RandomByte());
        }
        check(in);
      }
}

int g_span = 0;  // walks the alignments across calls

template <class D, class S, class Call, class PerPixel>
void CheckSpan(CBltInfo<D> in, Call call, PerPixel perPixel) {
  const int span = g_span++;
  // The counter steps through all 256 pairs of alignments, and lengths 0 to 70 come up in
  // scrambled order because 13 and 71 share no factor. Span 100 gives source index 4, destination
  // index 6 and 1300 % 71 = 22 pixels. As 256 and 71 share no factor either, every combination is
  // reached after 18176 spans.
  const int si = span % 16, di = (span / 16) % 16, count = (span * 13) % 71;
  std::vector<S> src, mask;
  std::vector<D> dst;
  // Nine extra pixels follow the span, and up to 15 lie before it, so writes outside its ends
  // change something that the comparison sees.
  RandomRow(src, si + count + 9);
  RandomRow(mask, si + count + 9);
  RandomRow(dst, di + count + 9);
  if (count > 0) {
    // The key is a pixel from the middle of the span, then copied to every third position, because
    // random 32-bit pixels would hardly ever match it. A request holds a key of the destination's
    // type, so it is set only when both types agree.
    const S key = Get(src, si + count / 2);
    if constexpr (std::is_same_v<S, D>) in.key = key;
    for (int i = 0; i < count; i += 3) Put(src, si + i, key);
  }
  // The expected row is computed in full before the call, since the span function overwrites dst,
  // which the reference reads.
  std::vector<D> want = dst;
  for (int i = 0; i < count; ++i)
    Put(want, di + i, perPixel(in, Get(dst, di + i), Get(src, si + i), Get(mask, si + i)));
  call(in, src, si, dst, di, count, mask);
  ASSERT_TRUE(dst == want) << Describe(in, si, di, count) << ": "
                           << FirstDifference<D>(dst, want, int(dst.size()) * (std::is_same_v<D, TBpp1> ? 8 : 1));
}

template <class D, class S>
void CheckBltAgainstPerPixel() {
  ForEachRequest<D>([](const CBltInfo<D>& in) {
    // Twelve spans a request, each with new rows and the next alignment and length.
    for (int n = 0; n < 12; ++n)
      CheckSpan<D, S>(
          in,
          [](const CBltInfo<D>& r, const std::vector<S>& src, int si, std::vector<D>& dst, int di, int count,
             const std::vector<S>&) { Blt(&r, src.data(), si, dst.data(), di, count); },
          [](const CBltInfo<D>& r, D d, S s, S) { return Ref(r, d, s); });
  });
}

TEST(SpanBlit, ThirtyTwoFromThirtyTwoMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp32, TBpp32>(); }
TEST(SpanBlit, ThirtyTwoFromEightMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp32, TBpp8>(); }
TEST(SpanBlit, ThirtyTwoFromOneMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp32, TBpp1>(); }
TEST(SpanBlit, EightFromThirtyTwoMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp8, TBpp32>(); }
TEST(SpanBlit, EightFromEightMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp8, TBpp8>(); }
TEST(SpanBlit, EightFromOneMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp8, TBpp1>(); }
TEST(SpanBlit, OneFromThirtyTwoMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp1, TBpp32>(); }
TEST(SpanBlit, OneFromEightMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp1, TBpp8>(); }
TEST(SpanBlit, OneFromOneMatchesPerPixel) { CheckBltAgainstPerPixel<TBpp1, TBpp1>(); }

template <class D>
void CheckMaskAgainstPerPixel() {
  // Value and mask rows are both 8-bit and both start at the source index, so one index serves the
  // two.
  ForEachRequest<D>([](const CBltInfo<D>& in) {
    for (int n = 0; n < 12; ++n)
      CheckSpan<D, TBpp8>(
          in,
          [](const CBltInfo<D>& r, const std::vector<TBpp8>& src, int si, std::vector<D>& dst, int di, int count,
             const std::vector<TBpp8>& mask) { BltMask(&r, src.data(), si, dst.data(), di, count, mask.data()); },
          [](const CBltInfo<D>& r, D d, TBpp8 v, TBpp8 m) { return RefMask(r, d, v.v, m.v); });
  });
}

TEST(SpanBlit, MaskedSpansMatchPerPixel) {
  CheckMaskAgainstPerPixel<TBpp32>();
  CheckMaskAgainstPerPixel<TBpp8>();
  CheckMaskAgainstPerPixel<TBpp1>();
}

template <class S>
void CheckStretchedAgainstPerPixel() {
  ForEachRequest<TBpp32>([](const CBltInfo<TBpp32>& in) {
    for (int n = 0; n < 12; ++n) {
      const int span = g_span++;
      const int di = span % 16, count = (span * 13) % 71;
      // Start and step are 16.16 source positions: a start of 98304 (1.5) with a step of 32768
      // (0.5) reads source pixels 1, 2, 2, 3.
      const int start = Rand() % (8 << 16), step = 1 + Rand() % (3 << 16);
      std::vector<S> src;
      std::vector<TBpp32> dst;
      // The row reaches past the position after the last sample, so every read by the reference
      // stays inside it.
      RandomRow(src, int((start + int64_t(count) * step) >> 16) + 2);
      RandomRow(dst, di + count + 9);
      std::vector<TBpp32> want = dst;
      for (int i = 0; i < count; ++i)
        want[di + i] = RefStr(in, dst[di + i], Get(src, int((start + int64_t(i) * step) >> 16)));
      BltStr(&in, src.data(), dst.data(), di, count, start, 0, step);
      ASSERT_TRUE(dst == want) << Describe(in, start, di, count) << " step " << step << ": "
                               << FirstDifference<TBpp32>(dst, want, int(dst.size()));
    }
  });
}

TEST(SpanBlit, StretchedSpansMatchPerPixel) {
  CheckStretchedAgainstPerPixel<TBpp32>();
  CheckStretchedAgainstPerPixel<TBpp8>();
  CheckStretchedAgainstPerPixel<TBpp1>();
}

// The vector path of the normal blend against the operator: every coverage,
// source and destination channel at full opacity, then every pair of opacity
// and source alpha.
TEST(SpanBlit, NormalBlendIsExactForEveryInput) {
  // Opacity is left at its default in the first loop and has to equal the 255 passed to PixelSet
  // there.
  CBltInfo<TBpp32> in;
  in.type = bltNormal;
  std::vector<TBpp32> src(256 * 256), dst(256 * 256), want;
  for (int c = 0; c < 256; ++c) {
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        // Index s * 256 + d goes through every pair of s and d. The complements and XORs only
        // reorder the values, so green and red see every pair as well, matched up differently from
        // blue.
        src[s * 256 + d] = TBpp32{uint8_t(s), uint8_t(255 - s), uint8_t(s ^ 0x5a), uint8_t(c)};
        // Refilled for each coverage, because the blit below has overwritten the row.
        dst[s * 256 + d] = TBpp32{uint8_t(d), uint8_t(d ^ 0xa5), uint8_t(255 - d), uint8_t(s)};
      }
    want = dst;
    for (size_t i = 0; i < src.size(); ++i) PixelSet(&want[i], &src[i], 255);
    Blt(&in, src.data(), 0, dst.data(), 0, int(src.size()));
    ASSERT_TRUE(dst == want) << "coverage " << c << ": " << FirstDifference<TBpp32>(dst, want, int(dst.size()));
  }
  src.resize(256 * 4);
  dst.resize(src.size());
  for (int a = 0; a < 256; ++a) {
    RandomRow(dst, int(dst.size()));
    // Each alpha value fills four neighbouring pixels, 1024 in all, so groups of equal alpha occur
    // at every opacity.
    for (size_t i = 0; i < src.size(); ++i) src[i] = TBpp32{RandomByte(), RandomByte(), RandomByte(), uint8_t(i >> 2)};
    want = dst;
    for (size_t i = 0; i < src.size(); ++i) PixelSet(&want[i], &src[i], uint8_t(a));
    in.alpha = uint8_t(a);
    Blt(&in, src.data(), 0, dst.data(), 0, int(src.size()));
    ASSERT_TRUE(dst == want) << "alpha " << a << ": " << FirstDifference<TBpp32>(dst, want, int(dst.size()));
  }
}

TEST(SpanBlit, NullRowsAndMasksWriteNothing) {
  std::vector<TBpp32> row32(8, Bpp32(0x80402010u));
  std::vector<TBpp8> row8(8, TBpp8(77));
  std::vector<TBpp1> row1(1, TBpp1(0x5a));
  const auto before32 = row32;
  CBltInfo<TBpp32> in32;
  CBltInfo<TBpp1> in1;
  in32.type = bltNormal;
  in1.type = bltNormal;
  // Each call gets one null pointer and otherwise valid rows. The rows compared at the end also
  // serve as sources, so one check covers both uses.
  Blt(&in32, static_cast<const TBpp32*>(nullptr), 0, row32.data(), 0, 8);
  Blt(&in32, row32.data(), 0, static_cast<TBpp32*>(nullptr), 0, 8);
  Blt(&in1, static_cast<const TBpp32*>(nullptr), 0, row1.data(), 0, 8);  // only the destination is valid
  BltMask(&in32, row8.data(), 0, row32.data(), 0, 8, nullptr);
  in1.type = bltOr;
  BltMask(&in1, row8.data(), 0, row1.data(), 0, 8, nullptr);
  EXPECT_EQ(row32, before32);
  EXPECT_EQ(row1[0].v, 0x5a);
}

// Results fixed independently of the references above.
TEST(SpanBlit, KnownResults) {
  // One request is changed step by step, and fields not set again carry over, such as the colour
  // 0xff102030 used by the normal and the DA blend; moving a block can change its result.
  CBltInfo<TBpp32> in;
  TBpp32 d;

  in.type = bltColourKey;  // the key is a whole pixel: half-transparent white is not opaque white
  in.key = White();
  const TBpp32 halfWhite = Bpp32(0x80ffffffu);
  d = Black();
  Blt(&in, &halfWhite, 0, &d, 0, 1);
  EXPECT_EQ(d, Bpp32(0xff808080u));

  in.type = bltNormal;  // all-zero colour from 8-bit paints opaque black
  in.colour = TBpp32{};
  const TBpp8 full(255), half(128);
  d = White();
  Blt(&in, &full, 0, &d, 0, 1);
  EXPECT_EQ(d, Black());
  d = White();  // the stretched form keeps the zero word
  BltStr(&in, &full, &d, 0, 1, 0, 1, 1 << 16);
  EXPECT_EQ(d, TBpp32{});
  d = White();
  // At half coverage the zero colour is blended and not stored, and with its alpha of 0 it leaves
  // the destination white.
  BltStr(&in, &half, &d, 0, 1, 0, 1, 1 << 16);
  EXPECT_EQ(d, White());

  const TBpp1 one(1);
  in.colour = Bpp32(0xff102030u);
  d = Bpp32(0x00abcdefu);  // from 1-bit: normal leaves transparent pixels, DA paints them
  Blt(&in, &one, 0, &d, 0, 1);
  EXPECT_EQ(d, Bpp32(0x00abcdefu));
  in.type = bltNormalDA;
  Blt(&in, &one, 0, &d, 0, 1);
  EXPECT_EQ(d, Bpp32(0xff102030u));

  in.type = bltXor;  // complement of an opaque pixel is transparent
  d = Bpp32(0xff00ff00u);
  Blt(&in, &one, 0, &d, 0, 1);
  EXPECT_EQ(d, Bpp32(0x00ff00ffu));

  in.type = bltTowardGrey;  // full coverage: 0 -> 127, 255 -> 128, alpha too
  d = Bpp32(0xff00ff00u);
  Blt(&in, &full, 0, &d, 0, 1);
  EXPECT_EQ(d, Bpp32(0x807f807fu));

  in.type = bltPaintOutside;  // v = 0 at full opacity: the whole word
  in.colour = Bpp32(0x40102030u);
  const TBpp8 zero(0);
  d = White();
  Blt(&in, &zero, 0, &d, 0, 1);
  EXPECT_EQ(d, Bpp32(0x40102030u));

  // 1-bit rows keep the bits around the span.
  CBltInfo<TBpp1> in1;
  const TBpp1 ones[2] = {TBpp1(0xff), TBpp1(0xff)};
  TBpp1 bits[2] = {TBpp1(0), TBpp1(0)};
  // The request is default-constructed, so its type has to be the plain copy. Seven pixels from
  // index 3 fill bits 3 to 7 of the first byte, 0xf8, and bits 0 and 1 of the second, 0x03.
  Blt(&in1, ones, 0, bits, 3, 7);
  EXPECT_EQ(bits[0].v, 0xf8);
  EXPECT_EQ(bits[1].v, 0x03);
}

}  // namespace
}  // namespace neet
