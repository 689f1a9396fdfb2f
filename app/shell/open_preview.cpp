#include "app/shell/open_preview.h"

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/files/image_file_size.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/psd_read.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool FitsPreview(int64_t width, int64_t height) { return width * height <= kPreviewMaxPixels; }

// A compressed picture can promise a canvas far beyond its bytes; the
// dialog decodes it on the user's every move through the list, so only a
// header that reads and fits is decoded.
bool HeaderFitsPreview(neet::CFileSeek& file, const std::wstring& ext) {
  int64_t width = 0;
  int64_t height = 0;
  return neet::ReadImageFileSize(file, ext, &width, &height) && FitsPreview(width, height);
}

bool DecodeJpegThumb(neet::CImage32* image, void* data, int size) {
  neet::CFileSeek block;
  if (size <= 0 || !block.OpenReadMemory(data, uint64_t(size)) || !HeaderFitsPreview(block, L".jpg")) return false;
  return neet::LoadJpegStream(image, static_cast<const unsigned char*>(data), size);
}

bool ZrpPreview(const std::wstring& path, neet::CImage32& image) {
  int w = 0;
  int h = 0;
  return neet::OpenZRPThumb(&image, path, &w, &h);
}

bool PsdPreview(const std::wstring& path, neet::CImage32& image) {
  int w = 0;
  int h = 0;
  return neet::OpenPSDThumb(path, &image, &w, &h, &DecodeJpegThumb);
}

// A PNG reduced while its rows are decoded: each block of factor × factor
// pixels of the file becomes one, its colour weighted by how much each
// pixel covers, so that flattening the result onto white gives the mean of
// the block flattened. A page scanned at 600 dpi decoded whole took
// seconds and hundreds of megabytes at every step through the list.
struct PreviewShrink {
  neet::CImage32* image = nullptr;
  int factor = 1;
  int fileWidth = 0;
  int fileHeight = 0;
  std::vector<uint64_t> sums;  // per column of the image: b, g, r by coverage, coverage

  static bool TakeRow(void* context, int y, const neet::TBpp32* row) {
    auto& s = *static_cast<PreviewShrink*>(context);
    for (int x = 0; x < s.fileWidth; ++x) {
      const neet::TBpp32 p = row[x];
      uint64_t* sum = &s.sums[size_t(x / s.factor) * 4];
      sum[0] += uint64_t(p.b) * p.a;
      sum[1] += uint64_t(p.g) * p.a;
      sum[2] += uint64_t(p.r) * p.a;
      sum[3] += p.a;
    }
    if ((y + 1) % s.factor != 0 && y + 1 != s.fileHeight) return true;
    const uint64_t rows = uint64_t(y % s.factor + 1);
    neet::TBpp32* out = s.image->PixelAddressNC(0, y / s.factor);
    for (int x = 0; x < s.image->Width(); ++x) {
      uint64_t* sum = &s.sums[size_t(x) * 4];
      const uint64_t pixels = rows * uint64_t(std::min(s.factor, s.fileWidth - x * s.factor));
      neet::TBpp32 p{};
      if (sum[3] != 0) {
        p.b = uint8_t(sum[0] / sum[3]);
        p.g = uint8_t(sum[1] / sum[3]);
        p.r = uint8_t(sum[2] / sum[3]);
        p.a = uint8_t((sum[3] + pixels / 2) / pixels);
      }
      out[x] = p;
      std::fill_n(sum, 4, 0);
    }
    return true;
  }
};

bool PngPreview(const std::wstring& path, neet::CImage32& image) {
  neet::CPngDecoder decoder;
  if (!decoder.OpenFile(path)) return false;
  if (!FitsPreview(decoder.Width(), decoder.Height())) return false;
  PreviewShrink shrink;
  shrink.image = &image;
  shrink.fileWidth = decoder.Width();
  shrink.fileHeight = decoder.Height();
  const int longer = std::max(shrink.fileWidth, shrink.fileHeight);
  shrink.factor = (longer + kPreviewLongSide - 1) / kPreviewLongSide;
  const int width = (shrink.fileWidth + shrink.factor - 1) / shrink.factor;
  const int height = (shrink.fileHeight + shrink.factor - 1) / shrink.factor;
  if (width < 1 || height < 1 || !image.Resize(width, height)) return false;
  shrink.sums.assign(size_t(width) * 4, 0);
  if (!decoder.ReadRows(&PreviewShrink::TakeRow, &shrink, nullptr)) return false;
  image.MergeColor(neet::Bpp32(0xFFFFFFFFu));
  return true;
}

bool PicturePreview(const std::wstring& path, const std::wstring& ext, neet::CImage32& image) {
  {
    neet::CFileSeek file;
    if (!file.OpenRead(path) || !HeaderFitsPreview(file, ext)) return false;
  }
  if (ext == L".bmp") return neet::LoadImageAuto(&image, path, ext, nullptr);
  return neet::LoadJpegReduced(&image, path, kPreviewLongSide);
}

}  // namespace

bool LoadOpenPreview(const std::wstring& path, neet::CImage32& image) {
  std::wstring ext = neet::GetFileExt(path);
  neet::ToLower(ext);
  if (ext == L".zrp") return ZrpPreview(path, image);
  if (ext == L".psd") return PsdPreview(path, image);
  if (ext == L".png") return PngPreview(path, image);
  if (ext == L".bmp" || ext == L".jpg" || ext == L".jpeg") return PicturePreview(path, ext, image);
  return false;
}
