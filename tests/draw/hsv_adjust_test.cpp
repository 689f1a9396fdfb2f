// The row kernels of the colour previews against their per-pixel
// definitions: hue/saturation/value at every SIMD level over every colour,
// and the table form of colour balance over every colour.
#include "engine/draw/hsv_adjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/draw/colour_filter.h"
#include "engine/image/blend_ops.h"
#include "engine/image/colour_convert.h"
#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

const TSimdLevel kLevels[] = {TSimdLevel::scalar, TSimdLevel::sse2, TSimdLevel::avx2, TSimdLevel::avx512};

struct THsvCase {
  double hue, saturation, value;
};

// FilterHSV's pixel as written out: integer HSV, hue turned by floor(hue ×
// 10) tenths, saturation and value scaled by thousandths and clamped.
TBpp32 HsvDefinition(TBpp32 p, const THsvCase& c) {
  auto thousandths = [](double f) {
    const double v = f * 1000.0;
    return v >= 0.0 ? int64_t(std::min(v, 1e9)) : int64_t(0);
  };
  const int64_t tenths = std::isfinite(c.hue) ? int64_t(std::fmod(c.hue, 360.0) * 10.0) : 0;
  const int shift = int(((tenths % 3600) + 3600) % 3600);
  int h, s, v;
  RGB2HSV_INT(p, &h, &s, &v);
  if (h != -1) {
    h += shift;
    if (h >= 3600) h -= 3600;
  }
  s = int(std::clamp<int64_t>(s * thousandths(c.saturation) / 1000, 0, 1000));
  v = int(std::clamp<int64_t>(v * thousandths(c.value) / 1000, 0, 255));
  HSV2RGB_INT(h, s, v, &p);
  return p;
}

const THsvCase kHsvCases[] = {
    {40, 1.2, 0.9},
    {359.95, 0.0, 2.5},
    {-725.3, 1e7, 1e7},
    {std::numeric_limits<double>::quiet_NaN(), 0.001, -1.0},
};

// Every 24-bit colour (alpha varying) at every level for each case.
TEST(HsvAdjust, EveryColourAtEveryLevelMatchesTheDefinition) {
  std::vector<TBpp32> in(1 << 16), want(in.size()), got(in.size());
  for (const THsvCase& c : kHsvCases) {
    const CHsvAdjust adjust(c.hue, c.saturation, c.value);
    for (int red = 0; red < 256; ++red) {
      for (size_t i = 0; i < in.size(); ++i) {
        in[i] = TBpp32{uint8_t(i), uint8_t(i >> 8), uint8_t(red), uint8_t(i * 7 + red)};
        want[i] = HsvDefinition(in[i], c);
      }
      for (TSimdLevel level : kLevels) {
        // Odd lengths and starts exercise the scalar tail after the vectors.
        adjust.Row(in.data(), got.data(), 13, level);
        adjust.Row(in.data() + 13, got.data() + 13, int(in.size()) - 13, level);
        ASSERT_TRUE(got == want) << "hue " << c.hue << " red " << red << " level " << int(level);
      }
    }
  }
}

// The filters through the row kernels: unmasked and masked (the change laid
// over at mask strength, transparent pixels and mask 0 untouched) on a
// tiled image, against the pixel definitions.
TEST(HsvAdjust, FiltersMatchTheirPixelDefinitionsUnderAMask) {
  CImageTile32 source;
  source.Resize(300, 260);
  filter_fixtures::FillRandom(source, 5, [](int c, int r) { return c != 1 || r != 1; });
  CImageTile8 mask;
  mask.Resize(300, 260);
  std::mt19937 random(9);
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 300; ++x)
      if (x > 60) mask.PixelSet(x, y, TBpp8(uint8_t(x < 120 ? 255 : random() % 3 == 0 ? 0 : random())));
  TColorBalance balance;
  balance.red = 90;
  balance.cyan = 400;
  balance.magenta = 33;
  for (int kind = 0; kind < 2; ++kind)
    for (bool masked : {false, true}) {
      CImageTile32 image;
      image.Copy(source);
      CFilterInfo info = filter_fixtures::InfoFor(NRECT(0, 0, 300, 260));
      if (masked) info.mask = &mask;
      const THsvCase c{123.4, 1.7, 0.8};
      if (kind == 0)
        FilterHSV(&info, &image, c.hue, c.saturation, c.value);
      else
        FilterBalance(&info, &image, balance);
      for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
          TBpp32 p = source.PixelGet(x, y);
          if (!source.TileGet(x / 128, y / 128)) {
            ASSERT_EQ(image.TileGet(x / 128, y / 128), nullptr);
            continue;
          }
          TBpp32 changed = p;
          if (kind == 0)
            changed = HsvDefinition(p, c);
          else
            ColorBalance(changed, balance);
          const int m = masked ? mask.PixelGet(x, y).v : 255;
          if (!masked) {
            p = changed;
          } else if (m != 0 && p.a != 0) {
            changed.a = p.a;
            PixelSet(&p, &changed, uint8_t(m));
          }
          ASSERT_EQ(image.PixelGet(x, y).Value(), p.Value()) << kind << masked << " at " << x << "," << y;
        }
    }
}

// Colour balance through its lightness tables equals ColorBalance on every
// colour, for every mode and a mix of pushes.
TEST(ColourBalanceTable, EveryColourMatchesColorBalance) {
  TColorBalance cases[4];
  cases[0].red = 60;
  cases[1].yellow = 255;
  cases[1].blue = 17;
  cases[1].mode = 1;
  cases[2].green = 300;
  cases[2].magenta = 1000;
  cases[2].cyan = 128;
  cases[2].mode = 2;
  cases[3].red = 200;
  cases[3].yellow = 200;
  cases[3].green = 200;
  cases[3].cyan = 200;
  cases[3].blue = 200;
  cases[3].magenta = 200;
  CImage32 image(4096, 256);
  for (const TColorBalance& balance : cases)
    for (int band = 0; band < 16; ++band) {
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4096; ++x)
          image.PixelSetNC(x, y, TBpp32{uint8_t(x), uint8_t(y), uint8_t(band * 16 + (x >> 8)), uint8_t(x + y)});
      FilterBalance(&image, balance);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 4096; ++x) {
          TBpp32 want{uint8_t(x), uint8_t(y), uint8_t(band * 16 + (x >> 8)), uint8_t(x + y)};
          ColorBalance(want, balance);
          ASSERT_EQ(image.PixelGetNC(x, y).Value(), want.Value()) << "mode " << balance.mode << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace neet
