/*
 * Adds random noise to the part of info->rect that lies on the image, one row at a time. Core
 * serves 32- and 8-bit images: it reads a row, makes a noisy copy, blends the two by the mask and
 * writes the result, while Core1 flips bits pixel by pixel. Both restart the generator from the
 * shared seed, so the pattern depends on the order and number of draws, and any change to either
 * alters the output for a given seed.
 */
#include "engine/draw/noise.h"

#include <algorithm>
#include <vector>

#include "platform/os/random.h"

namespace neet {

namespace {

// Set by NoiseSeed and left alone by the filters, so repeated calls with the same input repeat the
// same pattern.
uint64_t g_noiseSeed = 0;

// floor(amount) kept within [low, high] (NaN gives low).
int Whole(double amount, int low, int high) {
  // The negated test also catches NaN, and the upper limit is checked before the cast because
  // converting an out-of-range double to int is undefined.
  if (!(amount >= low)) return low;
  return amount >= high ? high : int(amount);
}

// 250 + 20 becomes 255 here, where a plain cast to uint8_t would wrap to 14.
inline uint8_t Clamp255(int v) { return uint8_t(std::clamp(v, 0, 255)); }

struct Rows {
  // Half-open ranges: x1 and y1 are one past the last pixel.
  int x0, x1, y0, y1;
};

Rows RowsOf(const CFilterInfo* info, int width, int height) {
  const NRECT& r = info->rect;
  // The far edges are summed in 64 bits so that a huge rectangle cannot overflow before it is cut
  // to the image.
  return Rows{std::max(r.x, 0), int(std::min<long long>(static_cast<long long>(r.x) + r.w, width)), std::max(r.y, 0),
              int(std::min<long long>(static_cast<long long>(r.y) + r.h, height))};
}

void Report(const CFilterInfo* info, int y) {
  // Progress is measured on the uncut rectangle: with y = -50 and h = 200, image row 0 already
  // reports 25.
  if (info->rect.h > 0) CallbackPercent(info->callback, 100.0 * (y - info->rect.y) / info->rect.h);
}

TBpp32 Noisy(TBpp32 p, int m, int h, int mode) {
  // Returning before any draw means that a transparent pixel shifts the random sequence for the
  // pixels after it.
  if (p.a == 0) return p;
  if (mode == 1) {
    // For draws of 0 or more, m = 5 and h = 2 give offsets -2..2, m = 4 gives -2..1, and m = 1
    // gives 0.
    const int d = Rand() % m - h;
    p.r = Clamp255(p.r + d), p.g = Clamp255(p.g + d), p.b = Clamp255(p.b + d);
  } else if (mode == 0) {
    // Separate statements fix the draw order as R, G, B.
    p.r = Clamp255(p.r + Rand() % m - h);
    p.g = Clamp255(p.g + Rand() % m - h);
    p.b = Clamp255(p.b + Rand() % m - h);
  }
  return p;
}

TBpp8 Noisy(TBpp8 p, int m, int h, int) { return TBpp8(Clamp255(p.v + Rand() % m - h)); }

template <class Tile>
bool Core(const CFilterInfo* info, Tile* src, Tile* dst, double amount, int mode) {
  return FilterGuard([&] {
    using P = typename Tile::PixelType;
    if (!info || !src || !dst) return;
    Srand(uint32_t(g_noiseSeed));
    const Rows a = RowsOf(info, src->Width(), src->Height());
    // Without this return a negative width would turn into an enormous vector size.
    if (a.x1 <= a.x0) return;
    const int m = Whole(amount, 1, 1 << 30), h = m / 2;
    const int n = a.x1 - a.x0;
    std::vector<P> row(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    std::vector<uint8_t> mask(static_cast<size_t>(n));
    for (int y = a.y0; y < a.y1; ++y) {
      ReadTileSpan(*src, a.x0, y, n, row.data());
      // The whole row gets its noise before the mask is read; skipping masked pixels here would
      // change the draws of later ones. row keeps the source values for the blend.
      for (int j = 0; j < n; ++j) out[j] = Noisy(row[j], m, h, mode);
      if (info->mask) {
        FilterMaskSpan(info, a.x0, y, n, mask.data());
        for (int j = 0; j < n; ++j) out[j] = FilterMaskBlend(out[j], row[j], mask[j]);
      }
      WriteTileSpan(*dst, a.x0, y, n, out.data());
      Report(info, y);
    }
  });
}

bool Core1(const CFilterInfo* info, CImageTile1* src, CImageTile1* dst, double amount) {
  return FilterGuard([&] {
    if (!info || !src || !dst) return;
    Srand(uint32_t(g_noiseSeed));
    const Rows a = RowsOf(info, src->Width(), src->Height());
    const int odds = Whole(amount, 1, 128);
    for (int y = a.y0; y < a.y1; ++y) {
      for (int x = a.x0; x < a.x1; ++x) {
        // Drawn before the mask test to keep the sequence independent of it. An amount of 64 flips
        // on 64 of the 256 remainders.
        const bool flip = Rand() % 256 < odds;
        if (FilterMaskValue(info, x, y) < 128) continue;
        dst->PixelSet(x, y, TBpp1(uint8_t(src->PixelGet(x, y).v ^ (flip ? 1 : 0))));
      }
      Report(info, y);
    }
  });
}

}  // namespace

void NoiseSeed(uint64_t seed) { g_noiseSeed = seed; }

// Each pixel depends only on itself, so the in-place forms need no copy.
bool Noise(const CFilterInfo* info, CImageTile32* image, double amount, int mode) {
  return Core(info, image, image, amount, mode);
}
// The mode 0 passed here is ignored by the 8-bit Noisy.
bool Noise(const CFilterInfo* info, CImageTile8* image, double amount) { return Core(info, image, image, amount, 0); }
bool Noise(const CFilterInfo* info, CImageTile1* image, double amount) { return Core1(info, image, image, amount); }
bool Noise(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double amount, int mode) {
  return Core(info, source, destination, amount, mode);
}
bool Noise(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double amount) {
  return Core(info, source, destination, amount, 0);
}
bool Noise(const CFilterInfo* info, CImageTile1* source, CImageTile1* destination, double amount) {
  return Core1(info, source, destination, amount);
}

}  // namespace neet
