#pragma once
// What every fuzz target defines, and the helpers the targets share.
//
// A target is one file NAME_fuzz.cpp that defines LLVMFuzzerTestOneInput
// (one input through one reader of untrusted bytes, every path of it) and
// FuzzSeeds (inputs that reach deep into that reader, made with the
// project's own writers or built byte by byte, so that no sample file is
// kept anywhere). A target must not leak, must not print and must stay
// well under a second per input; it may abort (__builtin_trap) when a
// property of the reader is broken, which the fuzzer then reports.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/image/tiled_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds();

// The path of a file in a private temporary folder holding the bytes, for
// readers that take a path; the same file is rewritten by the next call.
// Empty when the file cannot be written.
std::wstring InputFile(const uint8_t* data, size_t size);
// The same under a name of the reader's choosing (a reader that looks for a
// fixed name in a folder); the folder is ScratchFolder().
std::wstring InputFile(const char* name, const uint8_t* data, size_t size);
// The private temporary folder the input files stand in, with a trailing
// separator; empty when there is none.
std::wstring ScratchFolder();
// The whole file's bytes; empty when it cannot be read.
std::string FileBytes(const std::wstring& path);
// The image sized w × h with varied pixels (both bit values on a 1-bit
// image), for seeds that the writers make; false when it cannot be sized.
bool MakePattern(CImageTile32& image, int w, int h);
bool MakePattern(CImageTile8& image, int w, int h);
bool MakePattern(CImageTile1& image, int w, int h);
// Appends the file that write(path) writes, when it succeeds.
void AddWrittenSeed(std::vector<std::string>& seeds, const std::function<bool(const std::wstring& path)>& write);

// For targets whose first byte picks the depth (32, 8, 1 bit) of a tiled
// image: check(std::type_identity<Tile>(), rest, restSize) over the other
// bytes, trapping when it returns false (a broken property).
template <class Check>
void CheckAtPickedDepth(const uint8_t* data, size_t size, Check check) {
  if (size < 1) return;
  bool fine = true;
  switch (data[0] % 3) {
    case 0: fine = check(std::type_identity<CImageTile32>(), data + 1, size - 1); break;
    case 1: fine = check(std::type_identity<CImageTile8>(), data + 1, size - 1); break;
    default: fine = check(std::type_identity<CImageTile1>(), data + 1, size - 1); break;
  }
  if (!fine) __builtin_trap();
}

// True when both images (of one size) have tiles at the same places with the
// same bytes.
template <class Tile>
bool SameTiles(const Tile& a, const Tile& b) {
  for (int r = 0; r < a.TilesDown(); ++r)
    for (int c = 0; c < a.TilesAcross(); ++c) {
      const auto* x = a.TileGet(c, r);
      const auto* y = b.TileGet(c, r);
      if (!x != !y) return false;
      if (x && std::memcmp(x->PixelAddress(0, 0), y->PixelAddress(0, 0), Tile::kTileBytes) != 0) return false;
    }
  return true;
}

}  // namespace neet::fuzz
