// Undo tile packer: the first byte picks the depth (32, 8, 1 bit); the rest
// is laid over the packed stream of a 3 × 2 tile image (missing, flat and
// patterned tiles) by exclusive or, changing its entries in place, before
// the stream is restored into an image whose every tile has other content.
// Restoring must never crash, and an unchanged stream restores exactly.
#include <algorithm>
#include <cstring>

#include "engine/edit/tile_packer.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

template <class Tile>
bool Restores(const uint8_t* data, size_t size) {
  Tile image;
  if (!MakePattern(image, kWidth, kHeight)) return true;
  image.TileFree(2, 0);
  if (auto* flat = image.TileAlloc(0, 1)) std::memset(flat->PixelAddress(0, 0), 0xff, Tile::kTileBytes);
  CTilePacker<Tile> packer;
  if (!packer.Inflate(image, nullptr)) return true;
  bool changed = false;
  for (size_t i = 0; i < std::min(size, packer.Length()); ++i) {
    packer.Data()[i] ^= data[i];
    changed |= data[i] != 0;
  }
  Tile target;
  if (!target.Resize(kWidth, kHeight)) return true;
  for (int r = 0; r < target.TilesDown(); ++r)
    for (int c = 0; c < target.TilesAcross(); ++c)
      if (auto* tile = target.TileAlloc(c, r)) std::memset(tile->PixelAddress(0, 0), 0x5a, Tile::kTileBytes);
  const bool restored = packer.Deflate(target);
  if (changed) return true;
  return restored && SameTiles(image, target);
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  for (char depth = 0; depth < 3; ++depth) {
    std::string seed(1, depth);
    seeds.push_back(seed);
    seed.append(64, '\0').append("\x01\x80\xff");
    seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  neet::fuzz::CheckAtPickedDepth(data, size, [](auto tile, const uint8_t* rest, size_t restSize) {
    return neet::fuzz::Restores<typename decltype(tile)::type>(rest, restSize);
  });
  return 0;
}
