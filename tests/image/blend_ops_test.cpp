/*
 * Compares the pixel blend operators with plain reference formulas that use exact integer
 * division. A table pairs each 32-bit operator with its reference, and one test feeds both the
 * same random pixels, weighted towards values where formulas change branch. The references fall
 * into a plain family, which keeps the destination alpha, and a DA family, which computes a new
 * one. The 8-bit operators are checked over all inputs, and hand-picked results guard against an
 * error shared by operator and reference. The block averages and the blend table have tests of
 * their own. Rounding is part of the contract: results must match to the last unit.
 */
#include "engine/image/blend_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/os/random.h"

namespace neet {
namespace {

// ---------------------------------------------------------------------------
// Reference formulas, written plainly with exact division.

int Q(int x) { return x / 255; }

// A byte that is one of the values where formulas change branch a quarter of
// the time, else uniform.
uint8_t RandomByte() {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 254, 255};
  const int r = Rand();
  // One draw does two jobs: its low two bits decide whether an edge value is used and the next
  // three pick which of the eight. A uniform byte takes a second draw.
  return (r & 3) == 0 ? kEdges[(r >> 2) & 7] : uint8_t(Rand() & 255);
}
// Braces evaluate their elements from left to right, so the channels take their draws in the same
// order with every compiler. Alpha gets edge values as often as the colours do.
TBpp32 RandomPixel() { return TBpp32{RandomByte(), RandomByte(), RandomByte(), RandomByte()}; }

using BlendX = int (*)(int d, int s);
int XNormal(int, int s) { return s; }
int XMul(int d, int s) { return Q(s * d); }
// The upper branch is built so that d = 128 gives the factor 255 and returns s exactly. At d = 255
// the factor is 1, so a source of 0 gives 255 - 1 = 254.
int XOverlay(int d, int s) { return d < 128 ? Q(2 * s * d) : 255 - Q((511 - 2 * d) * (255 - s)); }
int XScreen(int d, int s) { return 255 - Q((255 - s) * (255 - d)); }
int XLight(int d, int s) { return std::max(d, s); }
int XDark(int d, int s) { return std::min(d, s); }
int XDiff(int d, int s) { return std::abs(d - s); }
// The divisor 256 - s is at least 1. With s = 128, d = 64 gives 16384 / 128 = 128, and d = 128
// gives 256, which is clipped to 255.
int XDodge(int d, int s) { return std::min(255, (256 * d) / (256 - s)); }
// s + 1 keeps the divisor above zero. A quotient of 256 or more would make the result negative, so
// it becomes 0: with s = 0 that happens for every d except 255.
int XBurn(int d, int s) {
  const int e = (256 * (255 - d)) / (s + 1);
  return e >= 256 ? 0 : 255 - e;
}

// Returns a reference so that the loops below can assign through it. Alpha cannot be reached this
// way, so code that changes it has to do so openly.
uint8_t& Ch(TBpp32& p, int i) { return i == 0 ? p.b : i == 1 ? p.g : p.r; }

// Plain family: coverage c = a × sA / 255; X when c is 255, else interpolated.
TBpp32 RefPlain(TBpp32 d, TBpp32 s, int a, BlendX x) {
  // For a = 128 and sA = 128, c is 16384 / 255 = 64. A normal blend of 100 onto 200 then gives (64
  // × 100 + 200 × 191) / 255 = 174. The destination alpha has no part in it and stays unchanged.
  const int c = Q(a * s.a);
  if (c == 0) return d;
  for (int i = 0; i < 3; ++i) {
    const int v = x(Ch(d, i), Ch(s, i));
    Ch(d, i) = uint8_t(c == 255 ? v : Q(c * v + Ch(d, i) * (255 - c)));
  }
  return d;
}
TBpp32 RefAdd(TBpp32 d, TBpp32 s, int a) {
  const int c = Q(a * s.a);
  // The source is scaled first and the sum clipped afterwards: at c = 128 a source of 100 adds 50,
  // so 250 ends at 255. Zero coverage ends the loop before its first step.
  for (int i = 0; c && i < 3; ++i) Ch(d, i) = uint8_t(std::min(255, Ch(d, i) + Q(c * Ch(s, i))));
  return d;
}
TBpp32 RefSub(TBpp32 d, TBpp32 s, int a) {
  const int c = Q(a * s.a);
  for (int i = 0; c && i < 3; ++i) Ch(d, i) = uint8_t(std::max(0, Ch(d, i) - Q(c * Ch(s, i))));
  return d;
}

// Destination-alpha family. add: the X of the add operator, not interpolated.
TBpp32 RefDA(TBpp32 d, TBpp32 s, int a, BlendX x, bool add) {
  // W is the source weight on a scale of 255 × 255, es the same weight cut to a byte. T is the
  // combined alpha on the large scale, so Q(T) is the new alpha.
  const int W = a * s.a, es = Q(W), dA = d.a;
  const int T = W + 255 * dA - es * dA;
  // Both pixels are transparent here. Leaving early keeps the colour bytes and avoids dividing by
  // T below.
  if (T == 0) return d;
  // k tells how much of the blended colour shows, against the plain weighted colour n. An opaque
  // source on alpha 128 has T = 65025, so k is 65535 >> 8 = 255 and then Q(255 × 128) = 128, about
  // half of each. On an opaque destination k is at least 255 and n is not used; on a transparent
  // one k is 0 and n is the source colour.
  int k = (T + 510) >> 8;
  if (dA != 255) k = Q(k * dA);
  for (int i = 0; i < 3; ++i) {
    const int dc = Ch(d, i), sc = Ch(s, i);
    int v = add ? std::min(255, Q(es * sc) + dc) : x(dc, sc);
    // Add has already scaled its source by es, so mixing again would apply the coverage twice.
    if (!add && es <= 254) v = Q(es * v + dc * (255 - es));
    if (k <= 254) {
      const int n = (W * sc + dc * (255 - es) * dA) / T;
      v = Q(n * (255 - k) + k * v);
    }
    Ch(d, i) = uint8_t(v);
  }
  d.a = uint8_t(Q(T));
  return d;
}
TBpp32 RefOverDA(TBpp32 d, TBpp32 s, int a) {
  // Source and destination are averaged by weight. Source alpha 128 at full opacity on an opaque
  // pixel gives W = 32640 and wd = 32385, so 200 over 100 becomes 9766500 / 65025 = 150.
  const int W = a * s.a, es = Q(W), wd = d.a * (255 - es), T = W + wd;
  if (T == 0) return d;
  for (int i = 0; i < 3; ++i) Ch(d, i) = uint8_t((Ch(d, i) * wd + W * Ch(s, i)) / T);
  d.a = uint8_t(Q(T));
  return d;
}
TBpp32 RefInvDA(TBpp32 d, TBpp32 s, int a) {
  const int W = a * s.a, es = W / 255, dA = d.a, T = W + dA * (255 - es);
  if (T == 0) return d;
  // The rounded-down (65025 - W) / 255 is not the same as 255 - es: for W = 100 it is 254 where
  // the other is 255. Swapping them changes results.
  const int oA = T / 255, k = dA * oA / 255, wd = dA * ((65025 - W) / 255);
  for (int i = 0; i < 3; ++i) {
    const int dc = Ch(d, i), sc = Ch(s, i);
    const int m = es * (255 - sc) / 255;
    // m runs from 0 for a white source to es for a black one. At m = 255 this is 255 - dc. The
    // product is negative for dc above 127 and division truncates towards zero: m = 128 and dc =
    // 200 give 200 - 72 = 128.
    const int x = dc + m * (255 - 2 * dc) / 255;
    const int n = (W * sc + dc * wd) / T;
    Ch(d, i) = uint8_t((k * x + n * (255 - k)) / 255);
  }
  d.a = uint8_t(oA);
  return d;
}

// ---------------------------------------------------------------------------

TEST(BlendOps, Div255IsExactDivisionOverItsWholeRange) {
  for (uint32_t x = 0; x <= 65789; ++x) ASSERT_EQ(Div255(x), x / 255) << x;
}

// The operator changes its first pixel in place, while the reference takes copies and returns the
// result.
struct OperatorCase {
  const char* name;
  void (*op)(TBpp32*, const TBpp32*, uint8_t);
  TBpp32 (*ref)(TBpp32 d, TBpp32 s, int a);
};

// The type of op selects the 32-bit version of overloaded names such as PixelSet. The lambdas
// capture nothing, so they convert to function pointers. PixelSetAddDA can pass a null formula
// because RefDA does not call it when add is set.
const OperatorCase kOperators[] = {
    {"PixelSet", PixelSet, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XNormal); }},
    {"PixelSetAdd", PixelSetAdd, RefAdd},
    {"PixelSetSub", PixelSetSub, RefSub},
    {"PixelSetMul", PixelSetMul, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XMul); }},
    {"PixelSetOverlay", PixelSetOverlay, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XOverlay); }},
    {"PixelSetScreen", PixelSetScreen, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XScreen); }},
    {"PixelSetLight", PixelSetLight, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XLight); }},
    {"PixelSetDark", PixelSetDark, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XDark); }},
    {"PixelSetDiff", PixelSetDiff, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XDiff); }},
    {"PixelSetDodge", PixelSetDodge, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XDodge); }},
    {"PixelSetBurn", PixelSetBurn, [](TBpp32 d, TBpp32 s, int a) { return RefPlain(d, s, a, XBurn); }},
    {"PixelSetDA", PixelSetDA, RefOverDA},
    {"PixelSetAddDA", PixelSetAddDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, nullptr, true); }},
    {"PixelSetMulDA", PixelSetMulDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XMul, false); }},
    {"PixelSetOverlayDA", PixelSetOverlayDA,
     [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XOverlay, false); }},
    {"PixelSetScreenDA", PixelSetScreenDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XScreen, false); }},
    {"PixelSetLightDA", PixelSetLightDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XLight, false); }},
    {"PixelSetDarkDA", PixelSetDarkDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XDark, false); }},
    {"PixelSetDiffDA", PixelSetDiffDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XDiff, false); }},
    {"PixelSetDodgeDA", PixelSetDodgeDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XDodge, false); }},
    {"PixelSetBurnDA", PixelSetBurnDA, [](TBpp32 d, TBpp32 s, int a) { return RefDA(d, s, a, XBurn, false); }},
    {"PixelSetInvDA", PixelSetInvDA, RefInvDA},
};

std::string Hex(TBpp32 p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", p.Value());
  return buf;
}

TEST(BlendOps, EveryOperatorMatchesItsFormulaOnRandomPixels) {
  // The fixed seed makes a failure repeatable. It is set once for the whole table, so changing the
  // order of the entries changes the pixels each operator meets.
  Srand(20240607);
  for (const OperatorCase& c : kOperators) {
    for (int n = 0; n < 200000; ++n) {
      const TBpp32 d = RandomPixel(), s = RandomPixel();
      const uint8_t a = RandomByte();
      TBpp32 got = d;
      c.op(&got, &s, a);
      const TBpp32 want = c.ref(d, s, a);
      ASSERT_EQ(got, want) << c.name << " d=" << Hex(d) << " s=" << Hex(s) << " a=" << int(a)
                           << " got=" << Hex(got) << " want=" << Hex(want);
    }
  }
}

TEST(BlendOps, EightBitOperatorsMatchTheirFormulasExhaustively) {
  for (int a = 0; a < 256; ++a)
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        const TBpp8 sv{uint8_t(s)}, dv{uint8_t(d)};
        TBpp8 set = dv, add = dv, sub = dv;
        PixelSet(&set, &sv, uint8_t(a));
        PixelSetAdd(&add, &sv, uint8_t(a));
        PixelSetSub(&sub, &sv, uint8_t(a));
        // Opacity weighs the two values directly: a = 128, s = 200 and d = 100 give (25600 +
        // 12700) / 255 = 150.
        const int wantSet = a == 0 ? d : a == 255 ? s : (a * s + (255 - a) * d) / 255;
        ASSERT_EQ(set.v, wantSet) << a << " " << s << " " << d;
        ASSERT_EQ(add.v, std::min(255, d + a * s / 255));
        ASSERT_EQ(sub.v, std::max(0, d - a * s / 255));
      }
}

// Values fixed independently of the formulas above.
TEST(BlendOps, KnownResults) {
  const TBpp32 white = Bpp32(0xffffffffu), black = Bpp32(0xff000000u);
  for (int s = 0; s < 256; ++s) {
    // Multiplying by 0x010101 copies the grey value into all three colour bytes.
    const TBpp32 src = Bpp32(0xff000000u | uint32_t(s) * 0x010101u);
    TBpp32 d = Bpp32(0x40808080u);
    PixelSetOverlay(&d, &src, 255);
    EXPECT_EQ(d, Bpp32(0x40000000u | uint32_t(s) * 0x010101u)) << "overlay on 128 gives the source";
    d = Bpp32(0xffffffffu);
    PixelSetOverlay(&d, &src, 255);
    // The 511 of the formula leaves one unit for a black source: 255 - 255 / 255.
    EXPECT_EQ(d.r, s == 0 ? 254 : 255) << "overlay on 255";
  }
  for (int d = 0; d < 256; ++d) {
    TBpp32 p = Bpp32(0xff000000u | uint32_t(d) * 0x010101u);
    PixelSetDodge(&p, &white, 255);
    // With s = 255 the divisor is 1, so any d above 0 overflows to 255 while 0 stays 0.
    EXPECT_EQ(p.r, d == 0 ? 0 : 255);
    p = Bpp32(0xff000000u | uint32_t(d) * 0x010101u);
    PixelSetBurn(&p, &black, 255);
    EXPECT_EQ(p.r, d == 255 ? 255 : 0);
    // The multiplier gives the channels different values. For d = 255 the product runs past bit
    // 23, where the alpha bits already set absorb it.
    p = Bpp32(0xff000000u | uint32_t(d) * 0x010203u);
    PixelSetInvDA(&p, &black, 255);
    EXPECT_EQ(p, Bpp32(0xff000000u | (0xffffffu - uint32_t(d) * 0x010203u))) << "black inverts fully";
    const TBpp32 before = Bpp32(0xff000000u | uint32_t(d) * 0x010203u);
    p = before;
    PixelSetInvDA(&p, &white, 255);
    EXPECT_EQ(p, before) << "white leaves the pixel";
  }
  // Transparent over transparent: all four bytes untouched, colour included.
  const TBpp32 clearSrc = Bpp32(0x00123456u);
  for (auto op : {PixelSetDA, PixelSetMulDA, PixelSetAddDA, PixelSetInvDA, PixelSetBurnDA}) {
    TBpp32 p = Bpp32(0x00abcdefu);
    op(&p, &clearSrc, 255);
    EXPECT_EQ(p, Bpp32(0x00abcdefu));
  }
  // Over a transparent destination: the source colour with alpha a × sA / 255.
  TBpp32 p = Bpp32(0x00abcdefu);
  const TBpp32 src = Bpp32(0xc8102030u);
  PixelSetDA(&p, &src, 100);
  // Alpha 0xc8 is 200, so the result is 20000 / 255 = 78.
  EXPECT_EQ(p, Bpp32(uint32_t(200 * 100 / 255) << 24 | 0x102030u));
  // Plain normal blend: full copy of the colour, destination alpha kept.
  p = Bpp32(0x40abcdefu);
  PixelSet(&p, &src, 0);
  EXPECT_EQ(p, Bpp32(0x40abcdefu));
  const TBpp32 opaque = Bpp32(0xff102030u);
  PixelSet(&p, &opaque, 255);
  EXPECT_EQ(p, Bpp32(0x40102030u));
}

TEST(BlendOps, SkipableOpIsFalseOnlyForCodesThatPaintOverEmptySource) {
  for (int code = 0; code < 300; ++code) {
    const bool want = !(code == 0 || code == 5 || code == 19 || code == 23);
    EXPECT_EQ(SkipableOp(TBltType(code)), want) << code;
  }
}

TEST(BlendOps, AveragesOfTwoByTwoBlocks) {
  // Stride 3: the block is p[0], p[1], p[3], p[4].
  const TBpp32 clear[5] = {Bpp32(0x00ffffffu), Bpp32(0x00123456u), {}, Bpp32(0x00ff00ffu), Bpp32(0x00010101u)};
  // The colours left in clear pixels have no weight, so the average is a wholly zero pixel.
  EXPECT_EQ(PixelGetAverage2x2(clear, 3), TBpp32{});
  // Alpha-weighted: one opaque red, one half-transparent blue, two clear.
  const TBpp32 mixed[5] = {Bpp32(0xffff0000u), Bpp32(0x800000ffu), Bpp32(0xdeadbeefu), Bpp32(0x00ffffffu),
                           Bpp32(0x0000ff00u)};
  // Alphas 255 and 128 sum to 383: red is 65025 / 383 = 169, blue 32640 / 383 = 85. The alpha is
  // still averaged over four pixels, 383 >> 2 = 95.
  const TBpp32 avg = PixelGetAverage2x2(mixed, 3);
  EXPECT_EQ(avg.r, 255 * 255 / (255 + 128));
  EXPECT_EQ(avg.b, 255 * 128 / (255 + 128));
  EXPECT_EQ(avg.g, 0);
  EXPECT_EQ(avg.a, (255 + 128) >> 2);
  // The fast form ignores alpha, so the clear white and clear green pixels count in full.
  const TBpp32 fast = PixelGetAverage2x2Fast(mixed, 3);
  EXPECT_EQ(fast, Bpp32(0xff7f7f7fu)) << "each channel (255 + 255) >> 2, alpha 255";
  const TBpp8 grey[5] = {10, 20, 0, 30, 43};
  EXPECT_EQ(PixelGetAverage2x2(grey, 3).v, (10 + 20 + 30 + 43) >> 2);
}

TEST(BlendOps, BlendTableIsTheSameOnEveryPlatform) {
  const CBltTable* table = BltTable();
  EXPECT_EQ(table->Curve()[0], 0);
  EXPECT_EQ(table->Curve()[255], 255);
  // The curve is truncated, not rounded: 55.98 becomes 55.
  EXPECT_EQ(table->Curve()[128], uint8_t(255.0 * std::pow(128 / 255.0, 2.2)));
  // The noise comes from the project's generator seeded with 0.
  Srand(0);
  for (int i = 0; i < CBltTable::kNoiseSize; ++i) ASSERT_EQ(table->Noise()[i], Rand() % 255) << i;
  CBltTable other;
  other.Randomize(7);
  // Seeding after Randomize starts the comparison at the first draw, whatever Randomize did to the
  // shared generator. The remainder by 255 keeps the noise within 0 to 254.
  Srand(7);
  for (int i = 0; i < CBltTable::kNoiseSize; ++i) ASSERT_EQ(other.Noise()[i], Rand() % 255) << i;
}

}  // namespace
}  // namespace neet
