#include "engine/files/png_tile_decode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/image/png_decode.h"

namespace neet {

namespace {

// Writes one row of Width() pixels into the tiles: a tile column whose part
// of the row is all zero is skipped (a fresh tile is zero already, and a
// missing one stays missing). False when a tile cannot be created.
template <class Tiled>
bool StoreRow(Tiled& image, int y, const typename Tiled::Pixel* row) {
  using Pixel = typename Tiled::Pixel;
  constexpr int kSide = Tiled::kTileSize;
  const int width = image.Width();
  for (int x = 0; x < width; x += kSide) {
    const size_t bytes = size_t(std::min(kSide, width - x)) * sizeof(Pixel);
    const auto* segment = reinterpret_cast<const uint8_t*>(row + x);
    if (std::all_of(segment, segment + bytes, [](uint8_t b) { return b == 0; })) continue;
    auto* tile = image.TileAlloc(x / kSide, y / kSide);
    if (!tile) return false;
    std::memcpy(tile->PixelAddressNC(0, y % kSide), segment, bytes);
  }
  return true;
}

struct InkTarget {
  CImageTile8* image;
  TBpp8* ink;  // one row of Width() values
};

}  // namespace

bool DecodePng32(CPngDecoder* decoder, CImageTile32* image, ProgressCallback progress) {
  if (!decoder || !image || !decoder->IsOpen()) return false;
  if (!image->Resize(decoder->Width(), decoder->Height())) return false;
  const auto store = [](void* context, int y, const TBpp32* row) {
    return StoreRow(*static_cast<CImageTile32*>(context), y, row);
  };
  return decoder->ReadRows(store, image, progress);
}

bool DecodePng8(CPngDecoder* decoder, CImageTile8* image, ProgressCallback progress) {
  if (!decoder || !image || !decoder->IsOpen() || decoder->Bpp() != 8) return false;
  std::unique_ptr<TBpp8[]> ink(new (std::nothrow) TBpp8[size_t(decoder->Width())]);
  if (!ink || !image->Resize(decoder->Width(), decoder->Height())) return false;
  InkTarget target{image, ink.get()};
  const auto store = [](void* context, int y, const TBpp32* row) {
    auto* t = static_cast<InkTarget*>(context);
    PngRowToInk(row, t->ink, t->image->Width());
    return StoreRow(*t->image, y, t->ink);
  };
  return decoder->ReadRows(store, &target, progress);
}

}  // namespace neet
