/*
 * Passes a CImage32's pixels to a platform display and fills images from built-in PNG data or from
 * a display. The shorter Display forms end in the one with a source rectangle, which hands over a
 * pointer to the pixels, not a copy.
 */
#include "engine/image/image_view.h"

#include <cstddef>

#include "engine/image/png_decode.h"
#include "resources/builtin_resource.h"

namespace neet {

// The byte casts in Display and GetDCImage depend on this layout.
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

bool LoadResource(const char* name, CImage32* image) {
  if (!image) return false;
  const std::string_view png = BuiltinPicture(name);
  if (png.empty()) return false;
  CPngDecoder decoder;
  CImage32 picture;
  if (!decoder.OpenBuffer(reinterpret_cast<const unsigned char*>(png.data()), png.size()) ||
      !DecodePng32(&decoder, &picture, nullptr))
    return false;
  // The decoded alpha is discarded before the copy.
  for (int y = 0; y < picture.Height(); ++y) {
    TBpp32* row = picture.PixelAddressNC(0, y);
    for (int x = 0; x < picture.Width(); ++x) row[x].a = 255;
  }
  // image is first touched here, so the earlier failures leave it unchanged.
  return image->Copy(picture);
}

bool GetDCImage(CImage32* image, platform::ImageDisplay& source, int w, int h) {
  // Resize must come first, because Read writes straight into the image's pixels.
  if (!image || !image->Resize(w, h)) return false;
  source.Read(reinterpret_cast<uint8_t*>(image->PixelAddress(0, 0)), image->Width(), image->Height());
  return true;
}

}  // namespace neet
