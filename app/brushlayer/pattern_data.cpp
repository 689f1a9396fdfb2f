/*
 * Decodes one pattern file at a time and repeats it into a tiled texture with reduced levels.
 * UpdateCurrentTexture runs the sequence: check the size from the header, decode, drop the other
 * depths with KeepOnly, then build texture and levels with UpdateTextureT. A PNG large enough not
 * to repeat goes directly into the texture; plainInTexture_ then marks plain32_ as still to be
 * made, which MakePlain32 does on demand. A load that fails ends in Clear, with its path kept in
 * failed_.
 */
#include "app/brushlayer/pattern_data.h"

#include "app/brushlayer/pattern_library.h"
#include "app/brushlayer/pattern_texture.h"
#include "engine/base/file_names.h"
#include "engine/base/number_strings.h"
#include "engine/files/bmp_files.h"
#include "engine/files/image_file_size.h"
#include "engine/files/psd_read.h"
#include "engine/files/psd_util.h"
#include "engine/image/bmp_file.h"
#include "engine/image/png_decoder.h"
#include "engine/image/blt_info.h"
#include "engine/image/tile_blit.h"

#include <algorithm>
#include <cstring>

namespace {

// The plain picture copied into each of n × n cells of the tiled texture,
// tile by tile: every texture row of a tile is the plain row it repeats,
// copied in spans that wrap at the picture's right edge. One copy of the
// pixels, where a blit through a line cache would copy each row three times
// (a 2048 × 2048 pattern is 16 MB).
template <class Tile, class Plain>
bool RepeatByTiles(Tile& tiled, const Plain& plain) {
  using Pixel = typename Tile::PixelType;
  const int w = plain.Width(), h = plain.Height();
  if (w < 1 || h < 1) return false;
  const int n = pattern_texture::TileRepeat(w, h);
  if (!tiled.Resize(n * w, n * h)) return false;
  constexpr int T = Tile::kTileSize;
  const int tw = tiled.Width(), th = tiled.Height();
  for (int row = 0; row < tiled.TilesDown(); ++row)
    for (int column = 0; column < tiled.TilesAcross(); ++column) {
      auto* tile = tiled.TileAlloc(column, row);
      if (!tile) return false;
      const int x0 = column * T, y0 = row * T;
      // Tiles at the right and bottom edges are filled only as far as the texture reaches.
      const int cw = std::min(T, tw - x0), ch = std::min(T, th - y0);
      for (int y = 0; y < ch; ++y) {
        const Pixel* source = plain.PixelAddressNC(0, (y0 + y) % h);
        Pixel* out = tile->PixelAddressNC(0, y);
        for (int x = 0; x < cw;) {
          // With w = 48 and x0 = 128 the first sx is 32, so the first span is 16 pixels and the
          // later ones start at 0 and run up to 48.
          const int sx = (x0 + x) % w;
          const int span = std::min(cw - x, w - sx);
          std::memcpy(static_cast<void*>(out + x), source + sx, size_t(span) * sizeof(Pixel));
          x += span;
        }
      }
    }
  return true;
}

// 1-bit pictures pack eight pixels a byte: copied through the blit.
template <class Tile, class Plain>
bool Repeat(Tile& tiled, const Plain& plain) {
  const int w = plain.Width(), h = plain.Height();
  if (w < 1 || h < 1) return false;
  const int n = pattern_texture::TileRepeat(w, h);
  if (!tiled.Resize(n * w, n * h)) return false;
  neet::CBltInfo<typename Tile::PixelType> copy;
  copy.type = neet::bltCopy;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (!neet::BltT(&copy, tiled, i * w, j * h, &plain, 0, 0, w, h)) return false;
  return true;
}

}  // namespace

// The defaults of depth_ and empty_ make this checkerboard a usable pattern, while the empty path_
// makes the first load read its file.
PatternData::PatternData() {
  plain32_.Resize(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // White where both coordinates fall in the same half: (0, 0) and (20, 20) are white, (20, 0)
      // is black.
      const bool white = (x < 16) == (y < 16);
      *plain32_.PixelAddress(x, y) = white ? neet::TBpp32{255, 255, 255, 255} : neet::TBpp32{0, 0, 0, 255};
    }
  plain8_.Resize(32, 32);
  plain1_.Resize(32, 32);
  UpdateTextureT(32);
}

// 1 or 8 is returned only after the pixels were read into that image. A null image or a failed
// read gives 32, and whatever the read left behind goes when the caller runs KeepOnly or Clear.
int PatternData::CheckTextureBpp(const std::wstring& path, neet::CImage1* bits, neet::CImage8* grey) {
  const std::wstring ext = neet::LowerFileExt(path);
  if (ext == L".psd") {
    int bpp = 32;
    if (!neet::CPSDUtil::CheckPSDHeader(path, &bpp)) return 32;
    if (bpp == 1 && bits && neet::OpenPSD(path, nullptr, bits)) return 1;
    if (bpp == 8 && grey && neet::OpenPSD(path, grey, nullptr)) return 8;
    return 32;
  }
  if (ext != L".bmp") return 32;
  int bitCount = 0;
  bool compressed = false, colourPalette = false;
  if (!neet::CheckBitmapHeader(path, &bitCount, &compressed, &colourPalette)) return 32;
  if (bitCount == 1 && bits && neet::OpenBitmap1(*bits, path, nullptr, nullptr)) return 1;
  if (bitCount == 8 && !colourPalette && grey && neet::OpenBitmap8(*grey, path, nullptr, nullptr)) return 8;
  return 32;
}

int PatternData::Width() const {
  if (empty_) return 0;
  // plain32_ is only 1 × 1 at this point; the texture has the picture's size because it was not
  // repeated, so asking for the size does not force the plain copy.
  if (depth_ == 32 && plainInTexture_) return tiled32_.Width();
  return depth_ == 1 ? plain1_.Width() : depth_ == 8 ? plain8_.Width() : plain32_.Width();
}

int PatternData::Height() const {
  if (empty_) return 0;
  if (depth_ == 32 && plainInTexture_) return tiled32_.Height();
  return depth_ == 1 ? plain1_.Height() : depth_ == 8 ? plain8_.Height() : plain32_.Height();
}

bool PatternData::DecodeIntoTexture(const std::wstring& path) {
  neet::CPngDecoder decoder;
  if (!decoder.OpenFile(path) || pattern_texture::TileRepeat(decoder.Width(), decoder.Height()) != 1) return false;
  if (!tiled32_.Resize(decoder.Width(), decoder.Height())) return false;
  const auto store = [](void* context, int y, const neet::TBpp32* row) {
    auto& tiled = *static_cast<neet::CImageTile32*>(context);
    constexpr int T = neet::CImageTile32::kTileSize;
    // One decoded row crosses all tiles of a tile row, so it is cut into pieces of T pixels, the
    // last one shorter.
    for (int column = 0; column < tiled.TilesAcross(); ++column) {
      neet::CImage32* tile = tiled.TileAlloc(column, y / T);
      if (!tile) return false;
      const int n = std::min(T, tiled.Width() - column * T);
      std::memcpy(static_cast<void*>(tile->PixelAddressNC(0, y % T)), row + column * T,
                  size_t(n) * sizeof(neet::TBpp32));
    }
    return true;
  };
  if (!decoder.ReadRows(store, &tiled32_, nullptr)) {
    // Drops the rows decoded so far; the caller then tries the ordinary decoder.
    tiled32_.Resize(1, 1);
    return false;
  }
  plain32_.Resize(1, 1);
  plainInTexture_ = true;
  return true;
}

void PatternData::MakePlain32() const {
  if (!plainInTexture_) return;
  // Lowered before the copy, so the copy is made at most once per load, and Width and Height read
  // plain32_ from here on.
  plainInTexture_ = false;
  constexpr int T = neet::CImageTile32::kTileSize;
  const int w = tiled32_.Width(), h = tiled32_.Height();
  if (!plain32_.Resize(w, h)) return;
  for (int y = 0; y < h; ++y)
    for (int column = 0; column < tiled32_.TilesAcross(); ++column) {
      const int n = std::min(T, w - column * T);
      neet::TBpp32* out = plain32_.PixelAddressNC(column * T, y);
      if (const neet::CImage32* tile = tiled32_.TileGet(column, y / T))
        std::memcpy(static_cast<void*>(out), tile->PixelAddressNC(0, y % T), size_t(n) * sizeof(neet::TBpp32));
      else
        std::memset(static_cast<void*>(out), 0, size_t(n) * sizeof(neet::TBpp32));
    }
}

void PatternData::KeepOnly(int depth) {
  // For depth 32 the flag stays as it is, since DecodeIntoTexture may just have set it.
  if (depth != 32) plainInTexture_ = false;
  // The levels of the depths going away are emptied with their textures.
  if (depth != 32) mip32_.Clear();
  if (depth != 8) mip8_.Clear();
  if (depth != 1) mip1_.Clear();
  if (depth != 32) {
    plain32_.Resize(1, 1);
    tiled32_.Resize(1, 1);
  }
  if (depth != 8) {
    plain8_.Resize(1, 1);
    tiled8_.Resize(1, 1);
  }
  if (depth != 1) {
    plain1_.Resize(1, 1);
    tiled1_.Resize(1, 1);
  }
}

void PatternData::Clear() {
  // 0 matches no depth, so all three are emptied. failed_ is left alone: UpdateCurrentTexture has
  // set it for the caller.
  KeepOnly(0);
  depth_ = 32;
  empty_ = true;
  path_.clear();
}

bool PatternData::UpdateTextureT(int depth) {
  if (depth == 1) {
    if (!Repeat(tiled1_, plain1_)) return false;
    mip1_.SetSource(&tiled1_);
    neet::UpdateMipmapFast(mip1_);
    return true;
  }
  if (depth == 8) {
    if (!RepeatByTiles(tiled8_, plain8_)) return false;
    mip8_.SetSource(&tiled8_);
    neet::UpdateMipmapFast(mip8_);
    return true;
  }
  // A texture decoded in place is already the picture.
  if (!plainInTexture_ && !RepeatByTiles(tiled32_, plain32_)) return false;
  mip32_.SetSource(&tiled32_);
  neet::UpdateMipmapFast(mip32_);
  return true;
}

// The picture itself stays usable. Emptying failed_ as well lets a caller that skips FailedPath
// try that file again.
void PatternData::Forget() {
  path_.clear();
  failed_.clear();
}

PatternData::Load PatternData::UpdateCurrentTexture(const std::wstring& path) {
  // After Clear path_ is empty, and without the first test an empty path would count as loaded.
  if (!path_.empty() && path == path_) return Load::same;
  // Set before the first check so that each failing return below leaves it in place; success
  // empties it at the end.
  failed_ = path;
  int64_t w = 0, h = 0;
  if (!neet::ReadImageFileSize(path, neet::LowerFileExt(path), &w, &h)) {
    Clear();
    return Load::unsupported;
  }
  if (!pattern_texture::SizeAllowed(w, h)) {
    Clear();
    return Load::tooLarge;
  }
  int depth = CheckTextureBpp(path, &plain1_, &plain8_);
  // The flag may remain from an earlier PNG. Left set, UpdateTextureT would skip the repeat and
  // keep the old texture in place of the newly opened plain32_.
  plainInTexture_ = false;
  if (depth == 32 && !(neet::LowerFileExt(path) == L".png" && DecodeIntoTexture(path)) &&
      !PatternLibrary::OpenImage(&plain32_, path)) {
    Clear();
    return Load::unsupported;
  }
  // Runs before the texture is built, so the pixels of the previous depth are released first.
  KeepOnly(depth);
  depth_ = depth;
  if (!UpdateTextureT(depth)) {
    Clear();
    return Load::unsupported;
  }
  empty_ = false;
  path_ = path;
  failed_.clear();
  return Load::loaded;
}
