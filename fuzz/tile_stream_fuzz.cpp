// Tile streams of documents: the first byte picks the depth (32, 8, 1 bit),
// the rest is read as a tile stream into a 3 × 3 tile image. A stream that
// reads as true must survive writing and reading again unchanged.
#include "engine/files/packed_tile.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 260;

template <class Tile>
bool ReadsBack(const uint8_t* data, size_t size) {
  Tile image;
  if (!image.Resize(kWidth, kHeight) || !ExtractPackedTile2(image, data, size)) return true;
  CBitStream again(1 << 16);
  Tile back;
  if (!GetPackedTile2(image, &again, true) || !back.Resize(kWidth, kHeight) ||
      !ExtractPackedTile2(back, again.Buffer(), again.Position()))
    return false;
  return SameTiles(image, back);
}

template <class Tile>
void AddSeeds(std::vector<std::string>& seeds, char depth) {
  Tile image;
  if (!MakePattern(image, kWidth, kHeight)) return;
  image.TileFree(1, 1);
  for (bool zlib : {true, false}) {
    CBitStream s(1 << 16);
    if (!GetPackedTile2(image, &s, zlib)) continue;
    seeds.push_back(std::string(1, depth) + std::string(reinterpret_cast<const char*>(s.Buffer()), s.Position()));
  }
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds = {std::string(1, '\0'), std::string("\1\0\0\0\0", 5)};
  AddSeeds<CImageTile32>(seeds, 0);
  AddSeeds<CImageTile8>(seeds, 1);
  AddSeeds<CImageTile1>(seeds, 2);
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  neet::fuzz::CheckAtPickedDepth(data, size, [](auto tile, const uint8_t* rest, size_t restSize) {
    return neet::fuzz::ReadsBack<typename decltype(tile)::type>(rest, restSize);
  });
  return 0;
}
