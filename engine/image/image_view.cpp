#include "engine/image/image_view.h"

#include <cstddef>

namespace neet {

static_assert(sizeof(TBpp32) == 4 && offsetof(TBpp32, b) == 0 && offsetof(TBpp32, a) == 3,
              "window surfaces pass pixels on as B, G, R, A bytes");

void CImageViewWin32::Display(platform::ImageDisplay* target) const { Display(target, 0, 0, 0, 0, Width(), Height()); }

void CImageViewWin32::Display(platform::ImageDisplay* target, int x, int y) const {
  Display(target, x, y, 0, 0, Width(), Height());
}

void CImageViewWin32::Display(platform::ImageDisplay* target, int x, int y, int sx, int sy, int w, int h) const {
  const TBpp32* pixels = PixelAddress(0, 0);
  if (!target || !pixels) return;
  platform::PixelSource source{reinterpret_cast<const uint8_t*>(pixels), Width(), Height()};
  target->Show(source, platform::CopyArea{x, y, sx, sy, w, h});
}

void CImageViewWin32::Display(platform::ImageDisplay* target, const NRECT& rect) const {
  Display(target, rect.x, rect.y, rect.x, rect.y, rect.w, rect.h);
}

bool GetDCImage(CImage32* image, platform::ImageDisplay& source, int w, int h) {
  if (!image || !image->Resize(w, h)) return false;
  source.Read(reinterpret_cast<uint8_t*>(image->PixelAddress(0, 0)), image->Width(), image->Height());
  return true;
}

}  // namespace neet
