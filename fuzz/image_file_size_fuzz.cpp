// The header size reader of pictures: every kind over the same bytes, read
// from memory. A size it reports is always at least 1 × 1.
#include "engine/base/file_access.h"
#include "engine/files/image_file_size.h"
#include "engine/files/jpeg_files.h"
#include "engine/image/bmp_file.h"
#include "engine/image/image32.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CImageTile32 tiled;
  if (!MakePattern(tiled, 13, 7)) return seeds;
  // Its pixels are not filled, as the reader under test wants only the size.
  CImage32 plain(13, 7);
  AddWrittenSeed(seeds, [&](auto& path) { return SavePng32(path, &plain, nullptr); });
  AddWrittenSeed(seeds, [&](auto& path) { return SaveJpeg(&plain, path, 80); });
  AddWrittenSeed(seeds, [&](auto& path) { return SaveBitmap24(tiled, path, 72, nullptr); });
  AddWrittenSeed(seeds, [&](auto& path) { return SaveTiff24(&tiled, 72, path, nullptr); });
  // A bare PSD header, also 13 × 7: version 1, three channels, height 7, width \15 (octal for 13),
  // depth \10 (8). The explicit length 24 keeps the zeros, at the first of which the literal would
  // otherwise end.
  seeds.push_back(std::string("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\7\0\0\0\15\0\10", 24));
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  for (const wchar_t* ext : {L".png", L".bmp", L".jpg", L".psd", L".tif"}) {
    // A new file for each extension, so that none starts where the one before stopped reading.
    CFileSeek file;
    if (!file.OpenReadMemory(data, size)) return 0;
    // Starting from zero makes a reader that succeeds without setting a size trap below.
    int64_t w = 0, h = 0;
    if (ReadImageFileSize(file, ext, &w, &h) && (w < 1 || h < 1)) __builtin_trap();
  }
  return 0;
}
