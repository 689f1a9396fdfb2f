#include "app/shell/open_picture.h"

#include "engine/files/bmp_files.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/png_tile_decode.h"
#include "engine/files/tiff_files.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"

#include <cstdint>
#include <type_traits>

namespace {

// Plain pictures take their whole size at once: a header promising more
// than this is refused before anything is allocated. Tiled images allocate
// only the tiles that hold ink, so they are bounded by the side limits.
constexpr uint64_t kPlainPictureBudget = uint64_t(1) << 31;

template <class P>
constexpr bool kPlain = std::is_same_v<P, PlainPicture>;

template <class P>
bool ReadBmp(const std::wstring& path, P& out, neet::ProgressCallback progress) {
  int bits = 0;
  bool compressed = false;
  bool colourPalette = false;
  if (!neet::CheckBitmapHeader(path, &bits, &compressed, &colourPalette)) return false;
  int dpi = 0;
  bool ok = false;
  if (bits == 24) {
    ok = neet::OpenBitmap24(out.image32, path, &dpi, progress);
    out.depth = 32;
  } else if (bits == 8 && colourPalette) {
    ok = neet::OpenBitmap8Color(out.image32, path, &dpi, progress);
    out.depth = 32;
  } else if (bits == 8) {
    ok = neet::OpenBitmap8(out.image8, path, &dpi, progress);
    out.depth = 8;
  } else if (bits == 1) {
    ok = neet::OpenBitmap1(out.image1, path, &dpi, progress);
    out.depth = 1;
  }
  if (ok) out.dpi = dpi;
  return ok;
}

template <class P>
bool ReadTiff(const std::wstring& path, P& out, neet::ProgressCallback progress) {
  int dpi = 600;
  int depth = 32;
  if (!neet::OpenTiff(&out.image32, &out.image8, &out.image1, &dpi, &depth, path, progress)) return false;
  out.dpi = dpi;
  out.depth = depth == 24 ? 32 : depth;
  return out.depth == 32 || out.depth == 8 || out.depth == 1;
}

template <class P>
bool ReadPng(const std::wstring& path, P& out, neet::ProgressCallback progress) {
  neet::CPngDecoder decoder;
  if (!decoder.OpenFile(path)) return false;
  if constexpr (kPlain<P>) {
    if (uint64_t(decoder.Width()) * uint64_t(decoder.Height()) * 4 > kPlainPictureBudget) return false;
  }
  out.dpi = 600;
  if (decoder.Bpp() != 8 || decoder.ColorType() == 3) {
    out.depth = 32;
    return neet::DecodePng32(&decoder, &out.image32, progress);
  }
  out.depth = 8;
  return neet::DecodePng8(&decoder, &out.image8, progress);
}

template <class P>
std::unique_ptr<P> Read(const std::wstring& path, const std::wstring& ext, neet::ProgressCallback progress) {
  auto out = std::make_unique<P>();
  bool ok = false;
  if (ext == L".bmp")
    ok = ReadBmp(path, *out, progress);
  else if (ext == L".tif" || ext == L".tiff")
    ok = ReadTiff(path, *out, progress);
  else if (ext == L".png")
    ok = ReadPng(path, *out, progress);
  if (ok) return out;
  // Whatever a failed reader left behind is dropped.
  out = std::make_unique<P>();
  if (ext == L".psd") return nullptr;
  int dpi = 600;
  if (!neet::LoadImageAuto(&out->plain, path, ext, &dpi)) return nullptr;
  out->depth = 32;
  out->dpi = dpi;
  out->fromFallback = true;
  return out;
}

}  // namespace

std::unique_ptr<TiledPicture> ReadTiledPicture(const std::wstring& path, const std::wstring& ext,
                                               neet::ProgressCallback progress) {
  return Read<TiledPicture>(path, ext, progress);
}

std::unique_ptr<PlainPicture> ReadPlainPicture(const std::wstring& path, const std::wstring& ext,
                                               neet::ProgressCallback progress) {
  return Read<PlainPicture>(path, ext, progress);
}
