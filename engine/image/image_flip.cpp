#include "engine/image/image_flip.h"

#include <algorithm>
#include <utility>

namespace neet {

namespace {

// The rectangle cut to the image; false when nothing of it remains.
template <class Image>
bool AreaOf(const Image& image, const NRECT* rect, NRECT& area) {
  area = rect ? *rect : NRECT(0, 0, image.Width(), image.Height());
  area.Clip(image.Width(), image.Height());
  return area.w > 0 && area.h > 0;
}

template <class Image>
void MirrorArea(Image* image, const NRECT* rect, ProgressCallback progress) {
  NRECT a;
  if (!image || !AreaOf(*image, rect, a)) return;
  for (int y = a.y; y < a.y + a.h; ++y) {
    auto* row = image->PixelAddressNC(a.x, y);
    std::reverse(row, row + a.w);
    CallbackPercent(progress, y - a.y, a.h);
  }
}

template <class Image>
void UpsideDownArea(Image* image, const NRECT* rect, ProgressCallback progress) {
  NRECT a;
  if (!image || !AreaOf(*image, rect, a)) return;
  // Row pairs swapped span by span: the same result as column by column,
  // read in memory order.
  for (int k = 0; k < a.h / 2; ++k) {
    auto* top = image->PixelAddressNC(a.x, a.y + k);
    auto* bottom = image->PixelAddressNC(a.x, a.y + a.h - 1 - k);
    std::swap_ranges(top, top + a.w, bottom);
    CallbackPercent(progress, k, a.h / 2);
  }
}

}  // namespace

void Mirror(CImage32* image, const NRECT* rect, ProgressCallback progress) { MirrorArea(image, rect, progress); }
void Mirror(CImage8* image, const NRECT* rect, ProgressCallback progress) { MirrorArea(image, rect, progress); }
void UpsideDown(CImage32* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownArea(image, rect, progress);
}
void UpsideDown(CImage8* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownArea(image, rect, progress);
}

}  // namespace neet
