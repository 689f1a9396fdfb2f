#include "app/shell/open_preview.h"

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/files/image_file_size.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/psd_read.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"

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

bool PngPreview(const std::wstring& path, neet::CImage32& image) {
  neet::CPngDecoder decoder;
  if (!decoder.OpenFile(path)) return false;
  if (!FitsPreview(decoder.Width(), decoder.Height())) return false;
  if (!neet::DecodePng32(&decoder, &image, nullptr)) return false;
  image.MergeColor(neet::Bpp32(0xFFFFFFFFu));
  return true;
}

bool PicturePreview(const std::wstring& path, const std::wstring& ext, neet::CImage32& image) {
  {
    neet::CFileSeek file;
    if (!file.OpenRead(path) || !HeaderFitsPreview(file, ext)) return false;
  }
  return neet::LoadImageAuto(&image, path, ext, nullptr);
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
