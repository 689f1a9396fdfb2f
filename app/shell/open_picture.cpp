#include "app/shell/open_picture.h"

#include "engine/files/bmp_files.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/png_tile_decode.h"
#include "engine/files/tiff_files.h"
#include "engine/base/messages/messages_window.h"
#include "engine/image/bmp_decoder.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace {

// Plain pictures take their whole size at once: a header promising more
// than this is refused before anything is allocated. Tiled images allocate
// only the tiles that hold ink, so they are bounded by the side limits.
constexpr uint64_t kPlainPictureBudget = uint64_t(1) << 31;

// The images one read fills; fallback receives the general loader's
// picture.
template <class I32, class I8, class I1>
struct Target {
  I32& image32;
  I8& image8;
  I1& image1;
  neet::CImage32& fallback;
  int depth = 0;
  int dpi = 600;
};

template <class P>
constexpr bool kPlain = std::is_same_v<P, Target<neet::CImage32, neet::CImage8, neet::CImage1>>;

// True when the header of a PNG or BMP promises a plain picture larger than
// the budget (TIFF sides are checked by its reader, which reads nothing
// before; other kinds are small enough by their loaders' own limits).
bool HeaderOverBudget(const std::wstring& path, const std::wstring& ext) {
  uint64_t w = 0;
  uint64_t h = 0;
  if (ext == L".png") {
    neet::CPngDecoder decoder;
    if (!decoder.OpenFile(path)) return false;
    w = uint64_t(decoder.Width());
    h = uint64_t(decoder.Height());
  } else if (ext == L".bmp") {
    neet::CBmpDecoder decoder;
    if (!decoder.Open(path)) return false;
    w = uint64_t(std::abs(int64_t(decoder.Width())));
    h = uint64_t(std::abs(int64_t(decoder.Height())));
  }
  return w * h * 4 > kPlainPictureBudget;
}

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
  out.dpi = 600;
  if (decoder.Bpp() != 8 || decoder.ColorType() == 3) {
    out.depth = 32;
    return neet::DecodePng32(&decoder, &out.image32, progress);
  }
  out.depth = 8;
  return neet::DecodePng8(&decoder, &out.image8, progress);
}

// False leaves out.depth 0: whatever a failed reader left behind is not
// used.
template <class P>
bool Read(const std::wstring& path, const std::wstring& ext, P& out, bool* fromFallback,
          neet::ProgressCallback progress) {
  *fromFallback = false;
  out.depth = 0;
  // A plain picture is allocated whole: a header asking too much is refused
  // before any reader (the general loader included) allocates it.
  if constexpr (kPlain<P>) {
    if (HeaderOverBudget(path, ext)) return false;
  }
  bool ok = false;
  if (ext == L".bmp")
    ok = ReadBmp(path, out, progress);
  else if (ext == L".tif" || ext == L".tiff")
    ok = ReadTiff(path, out, progress);
  else if (ext == L".png")
    ok = ReadPng(path, out, progress);
  if (ok) return true;
  out.depth = 0;
  out.dpi = 600;
  if (ext == L".psd") return false;
  int dpi = 600;
  if (!neet::LoadImageAuto(&out.fallback, path, ext, &dpi)) return false;
  out.depth = 32;
  out.dpi = dpi;
  *fromFallback = true;
  return true;
}

}  // namespace

std::unique_ptr<TiledPicture> ReadTiledPicture(const std::wstring& path, const std::wstring& ext,
                                               neet::ProgressCallback progress) {
  auto picture = std::make_unique<TiledPicture>();
  Target<neet::CImageTile32, neet::CImageTile8, neet::CImageTile1> target{
      picture->image32, picture->image8, picture->image1, picture->plain};
  if (!Read(path, ext, target, &picture->fromFallback, progress)) return nullptr;
  picture->depth = target.depth;
  picture->dpi = target.dpi;
  return picture;
}

bool ReadPlainPicture(const std::wstring& path, const std::wstring& ext, neet::CImage32& colour,
                      neet::CImage8& grey, neet::CImage1& mono, int* depth, neet::ProgressCallback progress) {
  Target<neet::CImage32, neet::CImage8, neet::CImage1> target{colour, grey, mono, colour};
  bool fromFallback = false;
  const bool ok = Read(path, ext, target, &fromFallback, progress);
  if (depth) *depth = target.depth;
  return ok;
}

std::wstring UnreadPictureText(const std::wstring& path, const std::wstring& ext) {
  constexpr int kMainStrReadFailed = 34;
  constexpr int kMainStrTiffKind = 49;
  const bool tiff = ext == L".tif" || ext == L".tiff";
  return MainStr(tiff && neet::TiffKindUnsupported(path) ? kMainStrTiffKind : kMainStrReadFailed);
}
