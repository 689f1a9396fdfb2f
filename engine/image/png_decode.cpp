/*
 * Sizes an image to an opened decoder, then has ReadRows push each row into a sink that copies it
 * or converts it to ink.
 */
#include "engine/image/png_decode.h"

#include <cstring>

namespace neet {

void PngRowToInk(const TBpp32* row, TBpp8* out, int n) noexcept {
  for (int i = 0; i < n; ++i) {
    const TBpp32 p = row[i];
    const unsigned ink = 255u - (unsigned(p.r) + p.g + p.b) / 3u;
    // Adding 127 rounds to nearest: ink 235 at alpha 128 gives 30207 / 255 = 118, where plain
    // division gives 117.
    out[i] = TBpp8(uint8_t((ink * p.a + 127u) / 255u));
  }
}

bool DecodePng32(CPngDecoder* decoder, CImage32* image, ProgressCallback progress) {
  if (!decoder || !image || !decoder->IsOpen()) return false;
  if (!image->Resize(decoder->Width(), decoder->Height())) return false;
  // Captures nothing, so it converts to the plain function pointer RowSink; the image travels as
  // context.
  const auto store = [](void* context, int y, const TBpp32* row) {
    auto* dst = static_cast<CImage32*>(context);
    std::memcpy(dst->PixelAddressNC(0, y), row, size_t(dst->Width()) * sizeof(TBpp32));
    return true;
  };
  return decoder->ReadRows(store, image, progress);
}

bool DecodePng8(CPngDecoder* decoder, CImage8* image, ProgressCallback progress) {
  // Tested before Resize, so a decoder that has already decoded is refused with the image
  // untouched.
  if (!decoder || !image || !decoder->IsOpen() || decoder->Bpp() != 8) return false;
  if (!image->Resize(decoder->Width(), decoder->Height())) return false;
  const auto store = [](void* context, int y, const TBpp32* row) {
    auto* dst = static_cast<CImage8*>(context);
    PngRowToInk(row, dst->PixelAddressNC(0, y), dst->Width());
    return true;
  };
  return decoder->ReadRows(store, image, progress);
}

}  // namespace neet
