/*
 * Picks a decoder by the extension string and delivers 32-bit pixels. The resolution gets its
 * default before anything can fail, and only the TIFF branch may replace it afterwards.
 */
#include "engine/files/load_image_auto.h"

#include "engine/files/bmp_files.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_read.h"
#include "engine/image/image1.h"
#include "engine/image/image8.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"
#include "engine/image/tiff_file.h"

namespace neet {
namespace {

constexpr int kDefaultDpi = 600;

// A TIFF of any of the three kinds as opaque colour.
bool LoadTiff(CImage32* image, const std::wstring& path, int* dpi) {
  CImage8 grey;
  CImage1 bits;
  int fileDpi = 0, depth = 0;
  if (!OpenTiff(image, &grey, &bits, &fileDpi, &depth, path, nullptr)) return false;
  // At depth 24 the pixels are already in image; otherwise they sit in grey (depth 8) or bits and
  // are expanded here.
  if (depth != 24) {
    const int w = depth == 8 ? grey.Width() : bits.Width();
    const int h = depth == 8 ? grey.Height() : bits.Height();
    if (!image->Resize(w, h)) return false;
    for (int y = 0; y < h; ++y) {
      TBpp32* out = image->PixelAddressNC(0, y);
      for (int x = 0; x < w; ++x) {
        // Ink: 255 is black.
        const uint8_t v = depth == 8 ? uint8_t(255 - grey.PixelGetNC(x, y)) : bits.PixelGetNC(x, y) ? 0 : 255;
        // Grey ink 200 becomes 55 in all three channels.
        out[x] = TBpp32{v, v, v, 255};
      }
    }
  }
  // Reached only after conversion succeeds; a fileDpi still at 0 leaves the caller's 600 in place.
  if (dpi && fileDpi > 0) *dpi = fileDpi;
  return true;
}

}  // namespace

bool LoadImageAuto(CImage32* image, const std::wstring& path, const std::wstring& extension, int* dpi) {
  if (dpi) *dpi = kDefaultDpi;
  if (!image) return false;
  if (extension == L".bmp") return OpenBitmapDIB(*image, path);
  if (extension == L".jpg" || extension == L".jpeg") return LoadJpeg(image, path);
  if (extension == L".png") {
    CPngDecoder decoder;
    // The && keeps decoding from starting on a file that did not open.
    return decoder.OpenFile(path) && DecodePng32(&decoder, image, nullptr);
  }
  if (extension == L".psd") return OpenPSD(path, image);
  if (extension == L".tif" || extension == L".tiff") return LoadTiff(image, path, dpi);
  return false;
}

}  // namespace neet
