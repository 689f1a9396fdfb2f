/*
 * Looks up the four texels around a 16.16 position and hands them with their weights to MixAlpha;
 * the looping samplers share one template that wraps positions, while the clipped 1-bit one tests
 * bounds first.
 */
#include "engine/draw/texture_fill_sampling.h"

#include "engine/image/bilinear.h"

namespace neet {

namespace {

// The remainder takes the sign of v, so a negative one is lifted by n: with n = 4, v = -1 gives 3.
inline int Wrap(int64_t v, int n) {
  const int64_t m = v % n;
  return int(m < 0 ? m + n : m);
}

template <class Tiled, class Out>
bool SampleLoop(const Tiled* image, int64_t u, int64_t v, Out& out) {
  out = Out{};
  if (!image || image->Width() < 1 || image->Height() < 1) return false;
  const int w = image->Width(), h = image->Height();
  const int x0 = Wrap(u >> 16, w), y0 = Wrap(v >> 16, h);
  // The neighbour past the last column or row is the first one, which blends across the seam; a
  // side one texel long pairs with itself.
  const int x1 = x0 + 1 == w ? 0 : x0 + 1, y1 = y0 + 1 == h ? 0 : y0 + 1;
  out = MixAlpha(image->PixelGet(x0, y0), image->PixelGet(x1, y0), image->PixelGet(x0, y1), image->PixelGet(x1, y1),
            WeightsAt(u, v));
  return true;
}

}  // namespace

bool PixelGetAALoop(const CImageTile32* image, int64_t u, int64_t v, TBpp32& out) {
  return SampleLoop(image, u, v, out);
}

bool PixelGetAALoop(const CImageTile8* image, int64_t u, int64_t v, TBpp8& out) {
  return SampleLoop(image, u, v, out);
}

bool PixelGetAALoop1(const CImageTile1* image, int64_t u, int64_t v, TBpp8& out) {
  return SampleLoop(image, u, v, out);
}

bool PixelGetAA1(const CImageTile1* image, int64_t u, int64_t v, TBpp8& out) {
  out = TBpp8(0);
  if (!image || u < 0 || v < 0) return false;
  const int64_t x0 = u >> 16, y0 = v >> 16;
  if (x0 >= image->Width() || y0 >= image->Height()) return false;
  const int x = int(x0), y = int(y0);
  out = MixAlpha(image->PixelGet(x, y), image->PixelGet(x + 1, y), image->PixelGet(x, y + 1),
            image->PixelGet(x + 1, y + 1), WeightsAt(u, v));
  return true;
}

}  // namespace neet
