/*
 * Checks span fills, anti-aliased fills and the clipping of fills, blits, stretched blits and
 * lines against slow references or hand-worked values. The fill tests build a random row, work out
 * the wanted row pixel by pixel with the RefFill overloads or BitPut, run Fill over the same range
 * and compare whole rows, so a write outside the range fails too. The random tests of plain blit
 * and fill clipping copy the request first, because clipping rewrites it in place, and compare the
 * outcome with a brute-force walk by InsideBoth. Tests that draw random numbers set their own seed
 * first.
 */
#include "engine/image/span_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/image/bit_flags.h"
#include "engine/image/blend_ops.h"
#include "platform/os/random.h"

namespace neet {
namespace span_fill_test {

// The low two bits of one draw decide whether an edge value is used, and the next three bits pick
// which. Otherwise a second draw gives the byte, so the number of Rand calls per byte varies.
uint8_t RandomByte() {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 254, 255};
  const int r = Rand();
  return (r & 3) == 0 ? kEdges[(r >> 2) & 7] : uint8_t(Rand() & 255);
}
// A braced list is evaluated left to right, so the four draws reach the members in a fixed order
// and a seed gives the same pixels with any compiler.
TBpp32 RandomPixel() { return TBpp32{RandomByte(), RandomByte(), RandomByte(), RandomByte()}; }

// ---------------------------------------------------------------------------
// Fills against per-pixel references, at every index 0..15 and counts 0..40.

TBpp32 RefFill(int kind, int a, TBpp32 c, TBpp32 d) {
  switch (kind) {
    case 0: return c;
    case 1: PixelSet(&d, &c, uint8_t(a)); return d;
    case 2:
      // Kind 2 depends on the destination's alpha. An opaque colour at full alpha replaces the
      // pixel, an opaque destination blends with PixelSet, and a translucent one blends with
      // PixelSetDA.
      if (c.a == 255 && a == 255) return c;
      if (d.a == 255) {
        PixelSet(&d, &c, uint8_t(a));
      } else if (d.a != 0) {
        PixelSetDA(&d, &c, uint8_t(a));
      } else {
        // A fully transparent destination has no colour worth mixing, so it takes the fill colour
        // unmixed and only the alpha is scaled: c.a 200 at a 128 gives 200 * 128 / 255 = 100.
        d = c;
        if (a != 255) d.a = uint8_t(c.a * a / 255);
      }
      return d;
    default: return d;
  }
}
TBpp8 RefFill(int kind, int a, TBpp8 c, TBpp8 d) {
  switch (kind) {
    case 0: return c;
    // Kind 6 keeps the larger value and so never darkens: c 200 at a 128 scales to 100, which
    // replaces a destination of 90 but leaves one of 150.
    case 6: return TBpp8(std::max<uint8_t>(d.v, a == 255 ? c.v : uint8_t(a * c.v / 255)));
    case 1:
    // Kinds 1 and 2 are the same weighted mean here, as an 8-bit pixel has no alpha of its own.
    // With d 100, c 200 and a 128 it is (12700 + 25600) / 255 = 150, rounded down.
    case 2: return a == 255 ? c : TBpp8(uint8_t((d.v * (255 - a) + a * c.v) / 255));
    default: return d;
  }
}

TEST(SpanFill, FillsMatchPerPixel) {
  Srand(99);
  int span = 0;
  for (int kind = 0; kind <= 7; ++kind)
    for (int alpha : {0, 1, 128, 254, 255})
      for (int n = 0; n < 40; ++n, ++span) {
        // 16 and 41 share no factor, so 656 consecutive spans meet each pair of index and count
        // once, and the loops make 1600 spans. The furthest end is 15 + 40 = 55, within the 64
        // pixels of a row.
        const int index = span % 16, count = (span * 7) % 41;
        CFillInfo<TBpp32> f32;
        CFillInfo<TBpp8> f8;
        CFillInfo<TBpp1> f1;
        f32.kind = f8.kind = f1.kind = kind;
        f32.alpha = f8.alpha = f1.alpha = uint8_t(alpha);
        f32.colour = RandomPixel();
        // Half the spans get an opaque colour, so the branch that needs both c.a and alpha at 255
        // is reached often.
        if (n % 2) f32.colour.a = 255;
        f8.colour = RandomByte();
        f1.colour = uint8_t(n & 1);

        std::vector<TBpp32> row32(64), want32;
        std::vector<TBpp8> row8(64), want8;
        for (auto& p : row32) p = RandomPixel();
        for (auto& p : row8) p = RandomByte();
        want32 = row32;
        want8 = row8;
        // The wanted values are computed from row32 and row8 before Fill changes them, so this
        // loop has to stay ahead of the calls.
        for (int i = index; i < index + count; ++i) {
          want32[i] = RefFill(kind, alpha, f32.colour, row32[i]);
          want8[i] = RefFill(kind, alpha, f8.colour, row8[i]);
        }
        Fill(&f32, row32.data(), index, count);
        Fill(&f8, row8.data(), index, count);
        ASSERT_EQ(row32, want32) << "kind " << kind << " alpha " << alpha << " index " << index << " count " << count;
        ASSERT_TRUE(row8 == want8) << "kind " << kind << " alpha " << alpha << " index " << index << " count " << count;

        std::vector<TBpp1> row1(8);
        for (auto& b : row1) b = uint8_t(Rand() & 255);
        std::vector<TBpp1> want1 = row1;
        for (int i = index; i < index + count; ++i) {
          const bool d = BitGet(want1.data(), i), c = f1.colour.v & 1;
          // Kinds 0 and 2 copy the colour bit, 3 is AND, 4 is OR, 5 is XOR, and the others leave
          // the bit as it was. Alpha has no part in the wanted bit, although the request carries
          // it.
          const bool r = kind == 0 || kind == 2 ? c : kind == 3 ? d && c : kind == 4 ? d || c : kind == 5 ? d != c : d;
          BitPut(want1.data(), i, r);
        }
        Fill(&f1, row1.data(), index, count);
        // Comparing whole bytes also checks the neighbouring bits that share the first and last
        // byte with the span.
        ASSERT_TRUE(row1 == want1) << "1-bit kind " << kind << " index " << index << " count " << count;
      }
}

// ---------------------------------------------------------------------------
// Anti-aliased fills. An 8-bit row of zeros filled with 255 at full opacity
// shows each pixel's coverage directly.

struct AACase {
  // The ends may come in either order; the table holds 2.25 to 5.5 both ways round with the same
  // coverage.
  double x0, x1;
  std::map<int, int> coverage;  // pixel -> coverage; every other pixel 0
  bool single;                  // one pixel: the 32-bit fill uses PixelSetDA
};

// Coverage is the covered share of a pixel. From 2.25 to 5.5, pixel 2 is three quarters covered
// and gets 192, and pixel 5 is half covered and gets 127. A half pixel at the left end gets 128
// instead, as pixel 9 shows for 9.5 to 12.
const AACase kAACases[] = {
    {2.25, 2.75, {{2, 127}}, true},
    {2.25, 5.5, {{2, 192}, {3, 255}, {4, 255}, {5, 127}}, false},
    {5.5, 2.25, {{2, 192}, {3, 255}, {4, 255}, {5, 127}}, false},
    {-3, -1, {}, true},
    {10, 12, {}, true},
    {-5, 20, {{0, 255}, {1, 255}, {2, 255}, {3, 255}, {4, 255}, {5, 255}, {6, 255}, {7, 255}, {8, 255}, {9, 255}},
     false},
    // Ends beyond the row are cut to it; coverage never wraps past 255 or
    // below 0.
    {-0.5, 2.5, {{0, 255}, {1, 255}, {2, 127}}, false},
    {-1.7, 0.9, {{0, 229}}, true},
    {9.5, 12.0, {{9, 128}}, false},
    {8.25, 1e300, {{8, 192}, {9, 255}}, false},
};

TEST(SpanFill, AntiAliasedCoverage) {
  for (const AACase& c : kAACases) {
    // The rows hold 12 pixels but FillAA is told 10, so pixels 10 and 11 show a write past the
    // given width. They are not in the coverage maps and so must keep their starting value.
    std::vector<TBpp8> row8(12, TBpp8(0));
    CFillInfo<TBpp8> f8;
    f8.colour = 255;
    FillAA(&f8, row8.data(), 10, c.x0, c.x1);
    std::vector<TBpp32> row32(12, Bpp32(0xff406080u));
    const TBpp32 colour = Bpp32(0xc0102030u);
    CFillInfo<TBpp32> f32;
    f32.colour = colour;
    FillAA(&f32, row32.data(), 10, c.x0, c.x1);
    for (int i = 0; i < 12; ++i) {
      const auto it = c.coverage.find(i);
      const int cover = it == c.coverage.end() ? 0 : it->second;
      EXPECT_EQ(row8[i].v, cover) << c.x0 << ".." << c.x1 << " pixel " << i;
      TBpp32 want = Bpp32(0xff406080u);
      if (cover) {
        if (c.single)
          PixelSetDA(&want, &colour, uint8_t(cover));
        else
          PixelSet(&want, &colour, uint8_t(cover));
      }
      EXPECT_EQ(row32[i], want) << c.x0 << ".." << c.x1 << " pixel " << i;
    }
  }
  // The request's alpha scales the coverage: 192 × 128 / 255.
  std::vector<TBpp8> row(10, TBpp8(0));
  CFillInfo<TBpp8> f;
  f.colour = 255;
  f.alpha = 128;
  FillAA(&f, row.data(), 10, 2.25, 3.5);
  // 24576 / 255 gives 96, rounded down; for pixel 3 below, 16256 / 255 gives 63.
  EXPECT_EQ(row[2].v, 192 * 128 / 255);
  EXPECT_EQ(row[3].v, 128 * 127 / 255);
}

TEST(SpanFill, OneBitAntiAliasedSpanStaysInsideTheRow) {
  struct Case {
    double x0, x1;
    int first, last;  // bits set; first > last: none
  } const kCases[] = {
      {2.5, 5.2, 2, 4}, {5.2, 2.5, 2, 4}, {-3, 4, 0, 4}, {15, 30, 15, 19}, {-9, -2, 1, 0}, {20, 25, 1, 0},
  };
  for (const Case& c : kCases) {
    // A single bit cannot hold partial coverage. In the first case pixel 2, covered by half, is
    // set, while pixel 5, covered by a fifth, stays clear.
    std::vector<TBpp1> row(4, TBpp1(0));  // 20 pixels and 12 spare bits
    CFillInfo<TBpp1> f;
    f.colour = 1;
    FillAA(&f, row.data(), 20, c.x0, c.x1);
    // The loop runs over the spare bits as well, so the span from 15 to 30 must stop at bit 19 and
    // leave bits 20 to 31 clear. For the pair 1, 0 no index satisfies the range and all 32 bits
    // must be 0.
    for (int i = 0; i < 32; ++i)
      EXPECT_EQ(BitGet(row.data(), i), i >= c.first && i <= c.last) << c.x0 << ".." << c.x1 << " bit " << i;
  }
}

// ---------------------------------------------------------------------------
// Clipping.

// The columns [lo, hi) of a run that lie inside both images, by brute force.
struct Interval {
  int src = 0, dst = 0, len = 0;
};
// Both positions advance together and each limit is a plain range, so the columns that pass are
// contiguous, and the first one plus a count describes them. With s -5, d 3, w 20 and both sizes
// 100, the first to pass is i = 5, giving src 0, dst 8, len 15. A zero or negative w leaves len at
// 0.
Interval InsideBoth(int s, int d, int w, int sw, int dw) {
  Interval r;
  for (int i = 0; i < w; ++i) {
    if (s + i < 0 || s + i >= sw || d + i < 0 || d + i >= dw) continue;
    if (r.len == 0) {
      r.src = s + i;
      r.dst = d + i;
    }
    ++r.len;
  }
  return r;
}

TEST(SpanFill, ClipBltKeepsExactlyThePixelsInsideBothImages) {
  Srand(5);
  for (int n = 0; n < 20000; ++n) {
    const TClipSize src{1 + Rand() % 12, 1 + Rand() % 12}, dst{1 + Rand() % 12, 1 + Rand() % 12};
    // The members are sx, sy, w, h, dx, dy. Sizes from -4 to 20 include empty and negative runs,
    // which must be refused.
    TClipBltInfo info{Rand() % 31 - 15, Rand() % 31 - 15, Rand() % 25 - 4, Rand() % 25 - 4,
                      Rand() % 31 - 15, Rand() % 31 - 15};
    const TClipBltInfo before = info;
    const Interval x = InsideBoth(before.sx, before.dx, before.w, src.w, dst.w);
    const Interval y = InsideBoth(before.sy, before.dy, before.h, src.h, dst.h);
    const bool ok = ClipBltInfo(&src, &dst, &info);
    ASSERT_EQ(ok, x.len > 0 && y.len > 0) << n;
    // After a refusal nothing is assumed about what info holds.
    if (!ok) continue;
    EXPECT_EQ(info.sx, x.src);
    EXPECT_EQ(info.dx, x.dst);
    EXPECT_EQ(info.w, x.len);
    EXPECT_EQ(info.sy, y.src);
    EXPECT_EQ(info.dy, y.dst);
    EXPECT_EQ(info.h, y.len);
  }
  // Source start left of the image moves the destination start right.
  const TClipSize big{100, 100};
  TClipBltInfo info{-5, 0, 20, 10, 3, 0};
  ASSERT_TRUE(ClipBltInfo(&big, &big, &info));
  EXPECT_EQ(info.sx, 0);
  EXPECT_EQ(info.dx, 8);
  EXPECT_EQ(info.w, 15);
}

TEST(SpanFill, ClipFillKeepsExactlyThePixelsInsideTheImage) {
  Srand(6);
  for (int n = 0; n < 20000; ++n) {
    const TClipSize size{1 + Rand() % 12, 1 + Rand() % 12};
    TClipFillInfo info{Rand() % 31 - 15, Rand() % 31 - 15, Rand() % 25 - 4, Rand() % 25 - 4};
    const TClipFillInfo before = info;
    // A fill has one image, so the same run and size serve as source and destination.
    const Interval x = InsideBoth(before.x, before.x, before.w, size.w, size.w);
    const Interval y = InsideBoth(before.y, before.y, before.h, size.h, size.h);
    const bool ok = ClipFillInfo(&size, &info);
    ASSERT_EQ(ok, x.len > 0 && y.len > 0) << n;
    if (!ok) continue;
    EXPECT_EQ(info.x, x.dst);
    EXPECT_EQ(info.w, x.len);
    EXPECT_EQ(info.y, y.dst);
    EXPECT_EQ(info.h, y.len);
  }
}

TEST(SpanFill, ClipsRunsReachingPastTheIntRange) {
  const TClipSize size{4, 4};
  // 2 + INT32_MAX does not fit in an int, yet the width must come out as 4 - 2 = 2. The rows start
  // at -3 and cover the whole image, which gives 0 and 4.
  TClipFillInfo fill{2, -3, INT32_MAX, INT32_MAX};
  ASSERT_TRUE(ClipFillInfo(&size, &fill));
  EXPECT_EQ(fill.x, 2);
  EXPECT_EQ(fill.w, 2);
  EXPECT_EQ(fill.y, 0);
  EXPECT_EQ(fill.h, 4);
  // The last source row is INT32_MIN + 2 + INT32_MAX - 1 = 0, the only one inside. It belongs to
  // destination row INT32_MAX - 1, so nothing is left to copy.
  TClipBltInfo blt{1, INT32_MIN + 2, INT32_MAX, INT32_MAX, 2, 0};
  // Its one source row inside the image lands far below the destination.
  ASSERT_FALSE(ClipBltInfo(&size, &size, &blt));
  // The destination is the tighter limit on both axes: 4 - 2 = 2 columns and 4 - 1 = 3 rows.
  blt = TClipBltInfo{1, 0, INT32_MAX, INT32_MAX, 2, 1};
  ASSERT_TRUE(ClipBltInfo(&size, &size, &blt));
  EXPECT_EQ(blt.w, 2);
  EXPECT_EQ(blt.h, 3);
}

// After clipping, the fixed-point walk of a stretched blit (start and step
// truncated to 16.16) reads only source pixels and writes only destination
// pixels.
TEST(SpanFill, ClippedStretchStaysInsideBothImages) {
  Srand(7);
  // Tests the last position the walk reaches. Start 0, step 0.5 and count 4 give (3 * 32768) >> 16
  // = 1, below a limit of 2.
  auto within = [](double start, double step, double count, int limit) {
    const int64_t s = int64_t(start * 65536), st = int64_t(step * 65536);
    return ((s + (int64_t(count) - 1) * st) >> 16) < limit;
  };
  for (int n = 0; n < 20000; ++n) {
    const TClipSize src{1 + Rand() % 40, 1 + Rand() % 40}, dst{1 + Rand() % 40, 1 + Rand() % 40};
    // Coordinates are sixteenths from -25 up to just under 50, which both double and 16.16 hold
    // exactly.
    auto coord = [] { return (Rand() % 1200 - 400) / 16.0; };
    TClipBltStrInfo info{coord(), coord(), (Rand() % 800) / 16.0, (Rand() % 800) / 16.0,
                         coord(), coord(), (Rand() % 800) / 16.0, (Rand() % 800) / 16.0};
    if (!ClipBltStrInfo(&src, &dst, &info)) continue;
    ASSERT_GE(info.sx, 0);
    ASSERT_GE(info.sy, 0);
    ASSERT_GE(info.dx, 0);
    ASSERT_GE(info.dy, 0);
    ASSERT_LE(int(info.dx) + int(info.dw), dst.w) << n;
    ASSERT_LE(int(info.dy) + int(info.dh), dst.h) << n;
    ASSERT_TRUE(within(info.sx, info.stepX, info.dw, src.w)) << n;
    ASSERT_TRUE(within(info.sy, info.stepY, info.dh, src.h)) << n;
  }
  // 2 × 2 onto 4 × 4: half a source pixel per destination pixel.
  const TClipSize two{2, 2}, four{4, 4};
  TClipBltStrInfo info{0, 0, 2, 2, 0, 0, 4, 4};
  ASSERT_TRUE(ClipBltStrInfo(&two, &four, &info));
  EXPECT_EQ(info.stepX, 0.5);
  EXPECT_EQ(info.dw, 4);
  EXPECT_EQ(info.dh, 4);
}

TEST(SpanFill, ClipLineAlongItsMajorAxis) {
  const NRECT rect(0, 0, 100, 50);
  bool swapped, xMajor;
  double x0 = 10, y0 = -20, x1 = 12, y1 = 80;  // vertical, crossing
  // The line is longer in y, so y is cut to 0 and 50 and x follows at 2 / 100 per row: 10 + 20 *
  // 0.02 = 10.4 and 10 + 70 * 0.02 = 11.4. The ends are changed in place.
  ASSERT_TRUE(ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor));
  EXPECT_FALSE(xMajor);
  EXPECT_FALSE(swapped);
  EXPECT_DOUBLE_EQ(y0, 0);
  EXPECT_DOUBLE_EQ(x0, 10.4);
  EXPECT_DOUBLE_EQ(y1, 50);
  EXPECT_DOUBLE_EQ(x1, 11.4);

  x0 = 150, y0 = 10, x1 = -50, y1 = 30;  // horizontal, right to left
  // The ends come back in rising x, with swapped telling the caller so. y changes by -0.1 per
  // column seen left to right, hence 25 at x = 0 and 15 at x = 100.
  ASSERT_TRUE(ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor));
  EXPECT_TRUE(xMajor);
  EXPECT_TRUE(swapped);
  EXPECT_DOUBLE_EQ(x0, 0);
  EXPECT_DOUBLE_EQ(y0, 25);
  EXPECT_DOUBLE_EQ(x1, 100);
  EXPECT_DOUBLE_EQ(y1, 15);

  // This line is longer in y and its rows lie within the rectangle, so the refusal has to come
  // from x, the minor axis.
  x0 = -5, y0 = 0, x1 = -1, y1 = 40;  // both left of the rectangle
  EXPECT_FALSE(ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor));
}

}  // namespace
}  // namespace neet
