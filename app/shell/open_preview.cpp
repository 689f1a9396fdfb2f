#include "app/shell/open_preview.h"

#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/psd_read.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"

#include "app/shell/open_picture.h"

namespace {

bool DecodeJpegThumb(neet::CImage32* image, void* data, int size) {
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
  if (int64_t(decoder.Width()) * decoder.Height() > kPreviewPngMaxPixels) return false;
  if (!neet::DecodePng32(&decoder, &image, nullptr)) return false;
  image.MergeColor(neet::Bpp32(0xFFFFFFFFu));
  return true;
}

bool PicturePreview(const std::wstring& path, const std::wstring& ext, neet::CImage32& image) {
  if (PlainPictureOverBudget(path, ext)) return false;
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
