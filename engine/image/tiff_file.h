#pragma once
// TIFF files of images: the writers of tiled images and the reader of
// uncompressed images of three kinds.
//
// Writers: one little-endian baseline file, the only directory at offset 8
// with eleven entries in ascending tag order (ImageWidth, ImageLength,
// BitsPerSample, Compression 1, PhotometricInterpretation, StripOffsets,
// SamplesPerPixel, StripByteCounts, XResolution, YResolution,
// ResolutionUnit 2 = inch), the values that do not fit an entry after it,
// then one strip of rows top to bottom without padding:
//   SaveTiff24  RGB 8-8-8 (values at 146, strip at 168), each pixel
//               composited over opaque white (PixelSet)
//   SaveTiff8   8-bit WhiteIsZero (strip at 162), the value unchanged
//   SaveTiff1   1-bit WhiteIsZero (strip at 162), ink 1, leftmost pixel in
//               the most significant bit, bits past the right edge 0
// Both resolutions are dpi/1 (dpi below 1 written as 1). The file is written
// through CFileSeek's temporary file and replaces the target only when every
// write succeeded; false for an image of size 0, one too large for 32-bit
// offsets, or any failed step.
//
// Reader OpenTiff: the first directory of a file in either byte order ("II"
// or "MM", version 42, the directory anywhere in the file), exactly the
// entry count of entries. It reads uncompressed images of one of three kinds
// into the image of that kind (the others may be null):
//   1   1 sample of 1 bit   → image1; set where the pixel is black
//   8   1 sample of 8 bits  → image8; ink (white 0, black 255)
//   24  3 samples of 8 bits, RGB, interleaved → image32, opaque
// WhiteIsZero samples are taken as they are and BlackIsZero ones inverted;
// FillOrder 2 (1-bit rows with the leftmost pixel in the least significant
// bit) is honoured. Rows come from the strips that StripOffsets and
// RowsPerStrip give (the StripByteCounts, when present, must cover each
// strip). Everything is checked before the image is resized: sizes
// 1..32760, one strip offset per strip, every strip inside the file and no
// two strips sharing bytes (so the pixels read are at most the file's). Any
// other kind (compression, palette, alpha, 16-bit samples, planar storage,
// tiles) and any damage return false, as does a kind whose image pointer is
// null. On success *depth receives the kind and *dpi the resolution: the
// YResolution, else the XResolution, in dots per inch (ResolutionUnit 2
// inch: numerator / denominator rounded down; 3 centimetre: converted and
// rounded to the nearest); *dpi is left as it was when the file gives no
// usable absolute resolution. On failure neither output is touched; a failure
// after the image was resized leaves what was read. Progress goes to
// CallbackPercent after every row; its answer is ignored.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/base/progress.h"
#include "engine/image/bmp_tiff_rows.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

bool SaveTiff24(CImageTile32* image, int dpi, const std::wstring& path, ProgressCallback callback);
bool SaveTiff8(CImageTile8* image, int dpi, const std::wstring& path, ProgressCallback callback);
bool SaveTiff1(CImageTile1* image, int dpi, const std::wstring& path, ProgressCallback callback);

template <class TImage32, class TImage8, class TImage1>
bool OpenTiff(TImage32* image32, TImage8* image8, TImage1* image1, int* dpi, int* depth, const std::wstring& path,
              ProgressCallback callback);

// True when the file is a TIFF whose first directory is sound but names a
// kind OpenTiff does not read (compressed, tiled, planar, alpha, palette,
// CMYK or other colour spaces, sample sizes other than 1 and 8 bits), so
// that a refusal can say so rather than call the file damaged.
bool TiffKindUnsupported(const std::wstring& path);

namespace tiff_detail {

constexpr int32_t kMaxSide = 32760;

struct TStrip {
  uint32_t offset = 0;
  int32_t rows = 0;
};

// What the first directory says about the image, checked.
struct TLayout {
  int32_t width = 0;
  int32_t height = 0;
  int depth = 0;             // 1, 8 or 24
  bool invert = false;       // BlackIsZero
  bool lsbFirst = false;     // FillOrder 2
  int32_t dpi = 0;           // 0: no usable resolution
  size_t rowBytes = 0;
  std::vector<TStrip> strips;
};

// Reads and checks the header and first directory of an open file. On
// false, *unsupported (when given) tells whether the directory was sound
// but of a kind not read.
bool ReadLayout(CFileSeek& file, TLayout& layout, bool* unsupported = nullptr);

// Sizes the image and reads every strip into it; fill(fileRow, imageRow)
// converts one row.
template <class TImage, class Fill>
bool ReadStrips(CFileSeek& file, const TLayout& layout, TImage& image, ProgressCallback callback, Fill fill) {
  if (!image.Resize(layout.width, layout.height)) return false;
  file_rows::CRowWriter<TImage> rows(image);
  std::vector<uint8_t> buffer;
  if (!rows.Ready()) return false;
  buffer.resize(layout.rowBytes);
  int y = 0;
  for (const TStrip& strip : layout.strips) {
    if (!file.SeekSet() || !file.Seek(strip.offset)) return false;
    for (int r = 0; r < strip.rows; ++r, ++y) {
      if (!file.Read(buffer.data(), int32_t(layout.rowBytes))) return false;
      fill(buffer.data(), rows.Row(y));
      if (!rows.Commit(y)) return false;
      CallbackPercent(callback, y, layout.height);
    }
  }
  return true;
}

}  // namespace tiff_detail

template <class TImage32, class TImage8, class TImage1>
bool OpenTiff(TImage32* image32, TImage8* image8, TImage1* image1, int* dpi, int* depth, const std::wstring& path,
              ProgressCallback callback) {
  CFileSeek file;
  tiff_detail::TLayout layout;
  if (!file.OpenRead(path) || !tiff_detail::ReadLayout(file, layout)) return false;
  const int w = layout.width;
  bool ok = false;
  switch (layout.depth) {
    case 1:
      ok = image1 && tiff_detail::ReadStrips(file, layout, *image1, callback, [&](const uint8_t* in, TBpp1* row) {
        file_rows::UnpackFileBits(in, w, layout.invert, layout.lsbFirst, reinterpret_cast<uint8_t*>(row));
      });
      break;
    case 8: {
      const uint8_t flip = layout.invert ? 0xff : 0x00;
      ok = image8 && tiff_detail::ReadStrips(file, layout, *image8, callback, [&](const uint8_t* in, TBpp8* row) {
        for (int x = 0; x < w; ++x) row[x] = uint8_t(in[x] ^ flip);
      });
      break;
    }
    default:
      ok = image32 && tiff_detail::ReadStrips(file, layout, *image32, callback, [&](const uint8_t* in, TBpp32* row) {
        for (int x = 0; x < w; ++x, in += 3) row[x] = TBpp32{in[2], in[1], in[0], 255};
      });
      break;
  }
  if (!ok) return false;
  if (depth) *depth = layout.depth;
  if (dpi && layout.dpi > 0) *dpi = layout.dpi;
  return true;
}

extern template bool OpenTiff<CImage32, CImage8, CImage1>(CImage32*, CImage8*, CImage1*, int*, int*,
                                                         const std::wstring&, ProgressCallback);

}  // namespace neet
