/*
 * Fills a rectangle with value noise coloured through a 256-entry ramp. ValueNoise32 and
 * ValueNoise8 build the ramp and give Render a function for partly masked pixels; Render first has
 * MakeField compute the noise of the whole rectangle, then turns each value into a ramp entry and
 * writes it. Two passes are needed because the ramp is stretched between the lowest and highest
 * noise value, known only at the end of the first. The random draws follow one seeding in
 * MakeField, so their order decides the picture.
 */
#include "engine/draw/clouds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "engine/draw/bicubic.h"
#include "engine/image/blend_ops.h"
#include "platform/os/random.h"

namespace neet {

namespace {

// The noise value of every pixel of the rectangle, row-major, and its range.
struct NoiseField {
  std::unique_ptr<float[]> values;
  float low = 99999.0f, high = -99999.0f;
};

// Computes the noise for the whole rectangle, even where it lies outside the image, so clipping
// does not change the pattern or its range. It returns false when a buffer cannot be had.
bool MakeField(const CFilterInfo* info, const CValueNoiseInfo* settings, NoiseField& field) {
  const int w = info->rect.w, h = info->rect.h;
  field.values.reset(new (std::nothrow) float[size_t(w) * size_t(h)]);
  if (!field.values) return false;
  Srand(uint32_t(settings->seed));
  const int extent = std::max(w, h);
  long long p = 1;
  while (p < extent) p <<= 1;
  int levels = 1;
  for (long long v = p; v > 1; v >>= 1) ++levels;  // log2(P) + 1
  // For an extent of 300, p is 512 and levels is 10, so a setting of 6 is used in full; an extent
  // of 1 leaves one octave at most. A setting of 0 or less gives no octaves and a noise of 0
  // everywhere.
  const int octaves = std::max(0, std::min(levels, int(settings->octaves)));
  long long half = std::max<long long>(1, p / CValueNoiseInfo::GetTileSize(int(p)));
  std::vector<std::unique_ptr<CImage8>> lattices;
  std::vector<long long> steps;
  for (int k = 0; k < octaves; ++k, half *= 2) {
    auto lattice = std::make_unique<CImage8>();
    if (!lattice->Resize(int(2 * half), int(2 * half)) || lattice->Width() != 2 * half) return false;
    for (int y = 0; y < lattice->Height(); ++y)
      for (int x = 0; x < lattice->Width(); ++x) lattice->PixelSetNC(x, y, TBpp8(uint8_t(Rand() % 255)));
    // The 16.16 lattice step per pixel, chosen so that p pixels span 2 × half − 1 lattice cells.
    // With p = 512 and half = 1 it is 65536 / 512 = 128, and the next octave gets 3 × 128 = 384.
    steps.push_back((2 * half - 1) * 65536 / p);
    lattices.push_back(std::move(lattice));
    CallbackStep(info->callback, k, octaves);
  }
  CEaseFunction ease;
  ease.SetCosine();
  for (int y = 0; y < h; ++y) {
    float* row = field.values.get() + size_t(y) * w;
    for (int x = 0; x < w; ++x) {
      float v = 0.0f, amplitude = 1.0f;
      for (int k = 0; k < octaves; ++k) {
        // Positions stay inside twice the lattice (wrap-around brings them in).
        const long long period = (long long)lattices[k]->Width() << 16;
        const int sx = int((x * steps[k]) % period), sy = int((y * steps[k]) % period);
        TBpp8 s;
        if (settings->bicubic)
          PixelGetBC(lattices[k].get(), sx, sy, s, true);
        else
          PixelGetBL(lattices[k].get(), sx, sy, s, &ease, true);
        v += amplitude * float(int(s.v) - 128);
        amplitude *= settings->persistence;
      }
      row[x] = v;
      field.low = std::min(field.low, v);
      field.high = std::max(field.high, v);
    }
    CallbackPercent(info->callback, 100.0 * y / h);
  }
  return true;
}

// Ramp index 0..255 of a noise value.
inline int RampIndex(const NoiseField& field, float v) {
  // A flat field would divide by zero; with a range of 1 its values all land on index 0.
  float range = field.high - field.low;
  if (range == 0.0f) range = 1.0f;
  return std::clamp(int((v - field.low) / range * 255.5f), 0, 255);
}

template <class Tile, class P, class Ramp, class Lay>
bool Render(const CFilterInfo* info, Tile* image, const CValueNoiseInfo* settings, Ramp ramp, Lay lay) {
  bool result = false;
  const bool enough = FilterGuard([&] {
    result = [&]() -> bool {
      // Missing arguments or an empty rectangle count as success with nothing drawn.
      if (!info || !image || !settings) return true;
      if (info->rect.w <= 0 || info->rect.h <= 0) return true;
      NoiseField field;
      if (!MakeField(info, settings, field)) return false;
      const NRECT& r = info->rect;
      // The end is summed in 64 bits because r.y + r.h may exceed an int. The field index is
      // relative to the rectangle: with r.x = −5, image column 0 reads field column 5.
      for (int y = std::max(r.y, 0); y < std::min<long long>(static_cast<long long>(r.y) + r.h, image->Height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min<long long>(static_cast<long long>(r.x) + r.w, image->Width());
             ++x) {
          const P value = ramp[RampIndex(field, field.values[size_t(y - r.y) * r.w + (x - r.x)])];
          const int m = FilterMaskValue(info, x, y);
          if (m == 255) {
            image->PixelSet(x, y, value);
          } else if (m != 0) {
            lay(x, y, value, m);
          }
        }
      return true;
    }();
  });
  return enough && result;
}

}  // namespace

void CEaseFunction::SetCosine() {
  for (int j = 0; j < 256; ++j) {
    const float t = float(j) / 255.0f;
    // The added 0.5 rounds to nearest, as the cast truncates. Fraction 64 gets weight 38, so
    // samples change slowly near a lattice point and fastest midway.
    weight[j] = int32_t((1.0f - float(std::cos(3.14159265358979323846 * t))) * 0.5f * 255.0f + 0.5f);
  }
}

bool PixelGetBL(const CImage8* image, int x, int y, TBpp8& out, const CEaseFunction* ease, bool wrap) {
  const int xi = x >> 16, yi = y >> 16;
  // Only the top 8 of the 16 fraction bits count. For x = 98304, which is 1.5, columns 0 and 1 are
  // mixed, with linear weights 127 and 128.
  const int fx = (x >> 8) & 255, fy = (y >> 8) & 255;
  const int x0 = WrapAxisOnce(xi - 1, image->Width(), wrap), x1 = WrapAxisOnce(xi, image->Width(), wrap);
  const int y0 = WrapAxisOnce(yi - 1, image->Height(), wrap), y1 = WrapAxisOnce(yi, image->Height(), wrap);
  auto at = [&](int px, int py) -> uint32_t { return px < 0 || py < 0 ? 0 : image->PixelGetNC(px, py).v; };
  const uint32_t u = ease ? uint32_t(ease->weight[fx]) : uint32_t(fx);
  const uint32_t v = ease ? uint32_t(ease->weight[fy]) : uint32_t(fy);
  const uint32_t top = Div255(at(x1, y0) * u + at(x0, y0) * (255 - u));
  const uint32_t bottom = Div255(at(x1, y1) * u + at(x0, y1) * (255 - u));
  out = TBpp8(uint8_t(Div255(bottom * v + top * (255 - v))));
  return true;
}

bool ValueNoise32(const CFilterInfo* info, CImageTile32* image, TBpp32 first, TBpp32 second,
                  const CValueNoiseInfo* settings) {
  TBpp32 ramp[256];
  for (int j = 0; j < 256; ++j) {
    // Runs from b at j = 0 to a at j = 255: with a = 200 and b = 100, j = 51 gives (25500 + 5100)
    // / 255 = 120.
    auto mix = [&](int a, int b) { return uint8_t((b * 255 + j * (a - b)) / 255); };
    ramp[j] = TBpp32{mix(first.b, second.b), mix(first.g, second.g), mix(first.r, second.r), 255};
  }
  return Render<CImageTile32, TBpp32>(info, image, settings, ramp, [&](int x, int y, TBpp32 value, int m) {
    if (CImage32* tile = image->TileAlloc(x >> 7, y >> 7)) tile->PixelSetDA(x & 127, y & 127, value, uint8_t(m));
  });
}

bool ValueNoise8(const CFilterInfo* info, CImageTile8* image, TBpp8 first, TBpp8 second,
                 const CValueNoiseInfo* settings) {
  TBpp8 ramp[256];
  for (int j = 0; j < 256; ++j) ramp[j] = TBpp8(uint8_t((second.v * 255 + j * (first.v - second.v)) / 255));
  return Render<CImageTile8, TBpp8>(info, image, settings, ramp, [&](int x, int y, TBpp8 value, int m) {
    const int old = image->PixelGet(x, y).v;
    image->PixelSet(x, y, TBpp8(uint8_t((m * value.v + (255 - m) * old) / 255)));
  });
}

}  // namespace neet
