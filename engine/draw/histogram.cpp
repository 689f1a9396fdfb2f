/*
 * Counts how often each 8-bit value occurs in flat or tiled images and draws such counts as bar
 * charts. The counting functions walk the pixels through two shared loops or a loop of their own
 * and add to the caller's arrays, so counts from several images can pile up and the arrays need a
 * defined start. The drawing functions take finished counts, find the largest one and scale the
 * bars from it or from the mean, growing upwards from the bottom row.
 */
#include "engine/draw/histogram.h"

#include <algorithm>

namespace neet {

namespace {

// Calls count(pixel) for every pixel of the tiled image inside its size;
// missing tiles are passed over.
template <class Tile, class Count>
void ForEachStoredPixel(const Tile& image, Count&& count) {
  for (int tr = 0; tr < image.TilesDown(); ++tr)
    for (int tc = 0; tc < image.TilesAcross(); ++tc) {
      const auto* tile = image.TileGet(tc, tr);
      if (!tile) continue;
      // Tiles on the right and bottom edges reach past the image, so they are cut: at width 200
      // the second tile column gives 72 pixels, not 128.
      const int tw = std::min(128, image.Width() - tc * 128), th = std::min(128, image.Height() - tr * 128);
      for (int y = 0; y < th; ++y) {
        const auto* p = tile->PixelAddressNC(0, y);
        for (int x = 0; x < tw; ++x) count(p[x]);
      }
    }
}

template <class Count>
void ForEachPixel(const CImage32& image, Count&& count) {
  for (int y = 0; y < image.Height(); ++y) {
    const TBpp32* p = image.PixelAddressNC(0, y);
    for (int x = 0; x < image.Width(); ++x) count(p[x]);
  }
}

// Counts the channels of a pixel whose alpha is not 0 (one combined
// histogram when the three arrays are one).
inline void CountVisible(uint32_t* red, uint32_t* green, uint32_t* blue, TBpp32 p) {
  if (p.a) ++red[p.r], ++green[p.g], ++blue[p.b];
}

// Bin of column x of a chart `width` pixels wide.
inline int BinOf(int x, int width) { return int(double(x) / width * 256); }

// Bins low and high themselves stay unshaded, so low 0 with high 255 shades nothing.
void ShadeOutside(CImage32* image, int x, int bin, int low, int high) {
  static constexpr TBpp32 kGrey{160, 160, 160, 255};
  if (bin < low) image->DrawYLine(x, 0, image->Height(), kGrey, 64);
  if (bin > high) image->DrawYLine(x, 0, image->Height(), kGrey, 64);
}

}  // namespace

// Passing h for all three channels makes a visible pixel add three counts: values 10, 10 and 40
// put 2 in bin 10 and 1 in bin 40.
void GetHistBuf(uint32_t* h, const CImageTile32* image) {
  ForEachStoredPixel(*image, [&](TBpp32 p) { CountVisible(h, h, h, p); });
}

void GetHistBuf(uint32_t* red, uint32_t* green, uint32_t* blue, const CImageTile32* image) {
  ForEachStoredPixel(*image, [&](TBpp32 p) { CountVisible(red, green, blue, p); });
}

void GetHistBuf(uint32_t* h, const CImageTile8* image) {
  uint64_t stored = 0;
  ForEachStoredPixel(*image, [&](TBpp8 p) { ++h[p.v], ++stored; });
  // Pixels of missing tiles count as value 0. In a 200 × 100 image holding only its first tile,
  // 12800 pixels are stored and the other 7200 go to h[0].
  h[0] += uint32_t(uint64_t(image->Width()) * image->Height() - stored);
}

void GetHistBuf(uint32_t* h, const CImage32* image) {
  ForEachPixel(*image, [&](TBpp32 p) { CountVisible(h, h, h, p); });
}

void GetHistBuf(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32* image) {
  ForEachPixel(*image, [&](TBpp32 p) { CountVisible(red, green, blue, p); });
}

void GetHistBuf(uint32_t* h, const CImage8* image) {
  for (int y = 0; y < image->Height(); ++y) {
    const TBpp8* p = image->PixelAddressNC(0, y);
    for (int x = 0; x < image->Width(); ++x) ++h[p[x].v];
  }
}

// Alpha is ignored here, so fully transparent pixels count too. Only the combined array is cleared
// first; the three channel arrays are added to.
void GetHistogramAll(const CImage32* image, uint32_t* all, uint32_t* red, uint32_t* green, uint32_t* blue,
                     double* mean) {
  std::fill(all, all + 256, 0u);
  double sum = 0.0;
  ForEachPixel(*image, [&](TBpp32 p) {
    ++all[p.r], ++all[p.g], ++all[p.b];
    ++red[p.r], ++green[p.g], ++blue[p.b];
    sum += (p.r + p.g + p.b) / 3.0;
  });
  // Widening before the product keeps large sizes from overflowing int, and an image without
  // pixels gives mean 0.
  const double pixels = double(image->Width()) * image->Height();
  *mean = pixels > 0 ? sum / pixels : 0.0;
}

void DrawHistogram(const uint32_t* h, CImage32* image, double scale, TBpp32 colour, int low, int high) {
  const uint32_t most = *std::max_element(h, h + 256);
  const int width = image->Width(), height = image->Height();
  image->Fill(TBpp32{255, 255, 255, 255});
  for (int x = 0; x < width; ++x) {
    // As x stays below width, the bin stays within 0..255. A chart 128 wide shows every second
    // bin.
    const int bin = BinOf(x, width);
    // All-zero counts would divide by zero, so only the background and shading are drawn.
    if (most != 0)
      image->DrawYLine(x, height - 1, height - 1 - int(height * (double(h[bin]) / most) * scale), colour, 255);
    ShadeOutside(image, x, bin, low, high);
  }
}

void DrawHistogram(const uint32_t* red, const uint32_t* green, const uint32_t* blue, CImage32* image, double scale,
                   int low, int high) {
  // One maximum for all three channels keeps their bar heights comparable.
  const uint32_t most = std::max(
      {*std::max_element(red, red + 256), *std::max_element(green, green + 256), *std::max_element(blue, blue + 256)});
  const int width = image->Width(), height = image->Height();
  image->Fill(TBpp32{64, 64, 64, 255});
  const struct {
    const uint32_t* counts;
    TBpp32 colour;
  } channels[] = {{red, TBpp32{0, 0, 255, 255}}, {green, TBpp32{0, 255, 0, 255}}, {blue, TBpp32{255, 0, 0, 255}}};
  for (int x = 0; x < width; ++x) {
    const int bin = BinOf(x, width);
    if (most != 0)
      for (const auto& channel : channels) {
        const int rows = int(height * (double(channel.counts[bin]) / most) * scale);
        for (int k = 0; k < rows; ++k) image->PixelSetAdd(x, height - 1 - k, channel.colour, 162);
      }
    ShadeOutside(image, x, bin, low, high);
  }
}

// Bin i goes to column i, without stretching to the image width. Mode 1 makes the largest count
// 80% of the height; mode 0 puts the mean count at half height.
void DrawHistogram(const uint32_t* h, int count, CImage32* image, TBpp32 colour, uint8_t opacity, int mode) {
  if (count <= 0 || (mode != 0 && mode != 1)) return;
  uint32_t most = 0;
  uint64_t sum = 0;
  for (int i = 0; i < count; ++i) most = std::max(most, h[i]), sum += h[i];
  const double mean = double(sum) / count;
  if (most == 0 || mean == 0.0) return;
  const int height = image->Height();
  for (int i = 0; i < count; ++i) {
    if (h[i] == 0) continue;
    const double bar = mode == 1 ? h[i] / double(most) * height * 0.8 : h[i] / mean * height * 0.5;
    // In mode 0 a count above twice the mean passes the top: at height 100 and mean 10, a count of
    // 30 gives 150, cut to 100.
    const int r = int(std::min(bar, double(height)));  // rows above the image draw nothing
    // The inclusive bound gives even a tiny nonzero count one row.
    for (int k = 0; k <= r; ++k) image->PixelSet(i, height - 1 - k, colour, opacity);
  }
}

}  // namespace neet
