#include "app/shell/open_preview.h"

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/files/image_file_size.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_read.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/bmp_decoder.h"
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

// A picture reduced while it is decoded: each block of factor × factor
// pixels of the file becomes one, its colour weighted by how much each
// pixel covers, so that flattening the result onto white gives the mean of
// the block flattened. The pixels may come in any order (a BMP's rows
// bottom up, an interlaced PNG pass by pass), so the sums of every block
// are kept until the end: a few megabytes, where a page scanned at 600 dpi
// decoded whole took seconds and some 200 MB at every step through the list.
class PreviewShrink {
 public:
  bool Start(neet::CImage32& image, int fileWidth, int fileHeight) {
    if (fileWidth < 1 || fileHeight < 1 || !FitsPreview(fileWidth, fileHeight)) return false;
    image_ = &image;
    fileWidth_ = fileWidth;
    fileHeight_ = fileHeight;
    factor_ = (std::max(fileWidth, fileHeight) + kPreviewLongSide - 1) / kPreviewLongSide;
    width_ = (fileWidth + factor_ - 1) / factor_;
    height_ = (fileHeight + factor_ - 1) / factor_;
    sums_.assign(size_t(width_) * size_t(height_) * 4, 0);
    return true;
  }

  void Add(int y, int x0, int step, int count, const neet::TBpp32* pixels) {
    if (y < 0 || y >= fileHeight_) return;
    uint64_t* row = &sums_[size_t(y / factor_) * size_t(width_) * 4];
    for (int i = 0, x = x0; i < count && x < fileWidth_; ++i, x += step) {
      const neet::TBpp32 p = pixels[i];
      uint64_t* sum = row + size_t(x / factor_) * 4;
      sum[0] += uint64_t(p.b) * p.a;
      sum[1] += uint64_t(p.g) * p.a;
      sum[2] += uint64_t(p.r) * p.a;
      sum[3] += p.a;
    }
  }

  static bool TakePixels(void* context, int y, int x0, int step, int count, const neet::TBpp32* pixels) {
    static_cast<PreviewShrink*>(context)->Add(y, x0, step, count, pixels);
    return true;
  }

  // Writes the reduced picture flattened onto white.
  bool Finish() {
    if (!image_->Resize(width_, height_)) return false;
    for (int y = 0; y < height_; ++y) {
      const uint64_t rows = uint64_t(std::min(factor_, fileHeight_ - y * factor_));
      neet::TBpp32* out = image_->PixelAddressNC(0, y);
      for (int x = 0; x < width_; ++x) {
        const uint64_t* sum = &sums_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
        const uint64_t pixels = rows * uint64_t(std::min(factor_, fileWidth_ - x * factor_));
        neet::TBpp32 p{};
        if (sum[3] != 0) {
          p.b = uint8_t(sum[0] / sum[3]);
          p.g = uint8_t(sum[1] / sum[3]);
          p.r = uint8_t(sum[2] / sum[3]);
          p.a = uint8_t((sum[3] + pixels / 2) / pixels);
        }
        out[x] = p;
      }
    }
    image_->MergeColor(neet::Bpp32(0xFFFFFFFFu));
    return true;
  }

 private:
  neet::CImage32* image_ = nullptr;
  int factor_ = 1;
  int fileWidth_ = 0;
  int fileHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint64_t> sums_;  // per pixel of the preview: b, g, r by coverage, coverage
};

bool PngPreview(const std::wstring& path, neet::CImage32& image) {
  neet::CPngDecoder decoder;
  PreviewShrink shrink;
  return decoder.OpenFile(path) && shrink.Start(image, decoder.Width(), decoder.Height()) &&
         decoder.ReadPixels(&PreviewShrink::TakePixels, &shrink) && shrink.Finish();
}

bool BmpPreview(const std::wstring& path, neet::CImage32& image) {
  neet::CBmpDecoder decoder;
  PreviewShrink shrink;
  if (!decoder.Open(path) || !shrink.Start(image, decoder.Width(), decoder.Height())) return false;
  std::vector<neet::TBpp32> row(size_t(decoder.Width()));
  for (int32_t done = 0; done < decoder.Height(); ++done) {
    int32_t y = 0;
    if (!decoder.NextRow(&y)) return false;
    decoder.ColourRow(row.data());
    shrink.Add(y, 0, 1, decoder.Width(), row.data());
  }
  return shrink.Finish();
}

bool JpegPreview(const std::wstring& path, neet::CImage32& image) {
  {
    neet::CFileSeek file;
    if (!file.OpenRead(path) || !HeaderFitsPreview(file, L".jpg")) return false;
  }
  return neet::LoadJpegReduced(&image, path, kPreviewLongSide);
}

}  // namespace

bool LoadOpenPreview(const std::wstring& path, neet::CImage32& image) {
  const std::wstring ext = neet::LowerFileExt(path);
  if (ext == L".zrp") return ZrpPreview(path, image);
  if (ext == L".psd") return PsdPreview(path, image);
  if (ext == L".png") return PngPreview(path, image);
  if (ext == L".bmp") return BmpPreview(path, image);
  if (ext == L".jpg" || ext == L".jpeg") return JpegPreview(path, image);
  return false;
}
