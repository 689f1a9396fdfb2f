// Row streams of material and vector-object images: the first byte picks
// the depth (32, 8, 1 bit), the next four the width and height (little-
// endian 16-bit, at most 1024 each), the rest is read as a row stream. A
// stream that reads as true must survive writing and reading again.
#include "engine/files/packed_tile.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

constexpr int kMaxSide = 1024;

template <class Tile>
bool ReadsBack(int width, int height, const uint8_t* data, size_t size) {
  Tile image;
  if (!ExtractRowStream(image, width, height, data, size)) return true;
  CBitStream again(1 << 16);
  Tile back;
  if (!GetPackedTile(image, &again) || !ExtractRowStream(back, width, height, again.Buffer(), again.Position()))
    return false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!(image.PixelGet(x, y) == back.PixelGet(x, y))) return false;
  return true;
}

std::string Head(char depth, int width, int height) {
  return {depth, char(width), char(width >> 8), char(height), char(height >> 8)};
}

template <class Tile>
void AddSeed(std::vector<std::string>& seeds, char depth, int width, int height) {
  Tile image;
  CBitStream s(1 << 16);
  if (!MakePattern(image, width, height) || !GetPackedTile(image, &s)) return;
  seeds.push_back(Head(depth, width, height) + std::string(reinterpret_cast<const char*>(s.Buffer()), s.Position()));
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds = {Head(0, 0, 0), Head(1, 70, 3) + std::string(4 + 128, '\x07')};
  AddSeed<CImageTile32>(seeds, 0, 200, 40);
  AddSeed<CImageTile8>(seeds, 1, 130, 70);
  AddSeed<CImageTile1>(seeds, 2, 300, 20);
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  if (size < 5) return 0;
  const int width = (data[1] | data[2] << 8) % (fuzz::kMaxSide + 1);
  const int height = (data[3] | data[4] << 8) % (fuzz::kMaxSide + 1);
  bool fine = true;
  switch (data[0] % 3) {
    case 0: fine = fuzz::ReadsBack<CImageTile32>(width, height, data + 5, size - 5); break;
    case 1: fine = fuzz::ReadsBack<CImageTile8>(width, height, data + 5, size - 5); break;
    default: fine = fuzz::ReadsBack<CImageTile1>(width, height, data + 5, size - 5); break;
  }
  if (!fine) __builtin_trap();
  return 0;
}
