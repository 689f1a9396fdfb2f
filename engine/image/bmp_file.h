#pragma once
// BMP files of images: the four readers of one depth each and the writers of
// tiled images.
//
// Readers (templates over the destination: the plain images CImage32,
// CImage8, CImage1 and the tiled images of the same depths): each decodes the
// file with CBmpDecoder (bmp_decoder.h, which states every check) and takes
// only files of its depth:
//   OpenBitmap24      24 bits        → 32-bit image, the file's colours, opaque
//   OpenBitmap8Color  8-bit palette  → 32-bit image, the palette colour, opaque
//   OpenBitmap8       8-bit palette  → 8-bit image, 255 − ARGB2Y2(colour)
//                                      (ink: white 0, black 255)
//   OpenBitmap1       1-bit palette  → 1-bit image, set where the pixel has
//                                      the darker of palette entries 0 and 1
//                                      by ARGB2Y (entry 1 when they tie)
// The image is resized only after the file passed every check of the
// decoder; a read error or memory running out after that returns false and
// leaves the image with what was decoded. Tiled destinations get tiles only
// where a row segment holds a non-zero byte. *dpi (may be null) is set to 96
// first and receives PPM2dpi of the horizontal pixels per metre on success
// (0 when the file stores 0 or has no such field). Progress goes to
// CallbackPercent after every row; its answer is ignored.
//
// Writers: a tiled image as an uncompressed BMP with the 40-byte header,
// bottom-up rows padded to 4 bytes and both resolutions dpi2PPM(dpi):
//   SaveBitmap24  24 bits, each pixel composited over opaque white (PixelSet)
//   SaveBitmap8   8 bits with the 256-entry grey ramp, stored 255 − value
//   SaveBitmap1   1 bit with palette black, white; ink stored as 0 (black),
//                 bits past the right edge 1 (white)
// The file is written through CFileSeek's temporary file and replaces the
// target only when every write succeeded; false for an image of size 0 or
// one too large for the format's 32-bit sizes, or any failed step.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/progress.h"
#include "engine/base/units.h"
#include "engine/image/bmp_decoder.h"
#include "engine/image/bmp_tiff_rows.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tiled_image.h"

namespace neet {

template <class TImage>
bool OpenBitmap24(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback);
template <class TImage>
bool OpenBitmap8Color(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback);
template <class TImage>
bool OpenBitmap8(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback);
template <class TImage>
bool OpenBitmap1(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback);

bool SaveBitmap24(CImageTile32& image, const std::wstring& path, int dpi, ProgressCallback callback);
bool SaveBitmap8(CImageTile8& image, const std::wstring& path, int dpi, ProgressCallback callback);
bool SaveBitmap1(CImageTile1& image, const std::wstring& path, int dpi, ProgressCallback callback);

namespace bmp_detail {

// Decodes every row of an opened file into the image, which it sizes first;
// fill(decoder, row) converts the decoder's current row into the image row.
template <class TImage, class Fill>
bool ReadRows(CBmpDecoder& decoder, TImage& image, int* dpi, ProgressCallback callback, Fill fill) {
  const int h = decoder.Height();
  if (!image.Resize(decoder.Width(), h)) return false;
  file_rows::CRowWriter<TImage> rows(image);
  if (!rows.Ready()) return false;
  for (int i = 0; i < h; ++i) {
    int32_t y;
    if (!decoder.NextRow(&y)) return false;
    fill(decoder, rows.Row(y));
    if (!rows.Commit(y)) return false;
    CallbackPercent(callback, i, h);
  }
  if (dpi) *dpi = PPM2dpi(decoder.XPelsPerMeter());
  return true;
}

}  // namespace bmp_detail

template <class TImage>
bool OpenBitmap24(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback) {
  if (dpi) *dpi = 96;
  CBmpDecoder decoder;
  if (!decoder.Open(path) || decoder.BitCount() != 24) return false;
  return bmp_detail::ReadRows(decoder, image, dpi, callback,
                              [](const CBmpDecoder& d, TBpp32* row) { d.ColourRow(row); });
}

template <class TImage>
bool OpenBitmap8Color(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback) {
  if (dpi) *dpi = 96;
  CBmpDecoder decoder;
  if (!decoder.Open(path) || decoder.BitCount() != 8) return false;
  return bmp_detail::ReadRows(decoder, image, dpi, callback,
                              [](const CBmpDecoder& d, TBpp32* row) { d.ColourRow(row); });
}

template <class TImage>
bool OpenBitmap8(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback) {
  if (dpi) *dpi = 96;
  CBmpDecoder decoder;
  if (!decoder.Open(path) || decoder.BitCount() != 8) return false;
  uint8_t ink[256];
  for (int i = 0; i < 256; ++i) ink[i] = uint8_t(255 - ARGB2Y2(decoder.Palette()[i]));
  const int w = decoder.Width();
  return bmp_detail::ReadRows(decoder, image, dpi, callback, [&ink, w](const CBmpDecoder& d, TBpp8* row) {
    const uint8_t* in = d.IndexRow();
    for (int x = 0; x < w; ++x) row[x] = ink[in[x]];
  });
}

template <class TImage>
bool OpenBitmap1(TImage& image, const std::wstring& path, int* dpi, ProgressCallback callback) {
  if (dpi) *dpi = 96;
  CBmpDecoder decoder;
  if (!decoder.Open(path) || decoder.BitCount() != 1) return false;
  const uint8_t dark = ARGB2Y(decoder.Palette()[0]) < ARGB2Y(decoder.Palette()[1]) ? 0 : 1;
  const int w = decoder.Width();
  return bmp_detail::ReadRows(decoder, image, dpi, callback, [dark, w](const CBmpDecoder& d, TBpp1* row) {
    const uint8_t* in = d.IndexRow();
    std::memset(row, 0, file_rows::Bytes1(w));
    for (int x = 0; x < w; ++x)
      if (in[x] == dark) row[x >> 3].v |= uint8_t(1u << (x & 7));
  });
}

extern template bool OpenBitmap24<CImage32>(CImage32&, const std::wstring&, int*, ProgressCallback);
extern template bool OpenBitmap8Color<CImage32>(CImage32&, const std::wstring&, int*, ProgressCallback);
extern template bool OpenBitmap8<CImage8>(CImage8&, const std::wstring&, int*, ProgressCallback);
extern template bool OpenBitmap1<CImage1>(CImage1&, const std::wstring&, int*, ProgressCallback);

}  // namespace neet
