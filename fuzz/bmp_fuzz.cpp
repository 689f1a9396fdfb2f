// BMP files: the header check, the picture loader and every document
// reader, into plain and tiled images.
#include "engine/files/bmp_files.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

// The little-endian bytes of v.
void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
}

// A BMP with a 40-byte header and a 4-entry palette around the pixel bytes.
std::string Handmade(int width, int height, int bits, uint32_t compression, const std::string& pixels) {
  std::string info;
  Put(info, 40, 4);
  Put(info, uint32_t(width), 4);
  Put(info, uint32_t(height), 4);
  Put(info, 1, 2);
  Put(info, uint32_t(bits), 2);
  Put(info, compression, 4);
  Put(info, uint32_t(pixels.size()), 4);
  Put(info, 3780, 4);
  Put(info, 3780, 4);
  Put(info, bits <= 8 ? 4 : 0, 4);
  Put(info, 0, 4);
  if (bits == 16 && compression == 3) {
    for (uint32_t mask : {0xf800u, 0x07e0u, 0x001fu}) Put(info, mask, 4);
  }
  if (bits <= 8) {
    for (uint32_t colour : {0x000000u, 0xff0000u, 0x00ff00u, 0xffffffu}) Put(info, colour, 4);
  }
  std::string file = "BM";
  Put(file, uint32_t(14 + info.size() + pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, uint32_t(14 + info.size()), 4);
  return file + info + pixels;
}

// The document readers of every depth into one kind of image.
template <class TImage32, class TImage8, class TImage1>
void ReadEveryKind(const std::wstring& path) {
  int dpi = 0;
  TImage32 colour;
  TImage8 grey;
  TImage1 mono;
  OpenBitmap24(colour, path, &dpi, nullptr);
  OpenBitmap8Color(colour, path, &dpi, nullptr);
  OpenBitmap8(grey, path, &dpi, nullptr);
  OpenBitmap1(mono, path, &dpi, nullptr);
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 mono;
  if (MakePattern(colour, 13, 7))
    AddWrittenSeed(seeds, [&](auto& path) { return SaveBitmap24(colour, path, 300, nullptr); });
  if (MakePattern(grey, 9, 5))
    AddWrittenSeed(seeds, [&](auto& path) { return SaveBitmap8(grey, path, 72, nullptr); });
  if (MakePattern(mono, 17, 3))
    AddWrittenSeed(seeds, [&](auto& path) { return SaveBitmap1(mono, path, 600, nullptr); });
  // Run-length streams with a run, a literal, a jump, line ends and the
  // end mark; 16-bit colour with masks; 4-bit and 2-bit palettes.
  seeds.push_back(Handmade(
      4, 3, 8, 1, std::string("\x01\x01\x00\x03\x01\x02\x03\x00\x00\x00\x00\x02\x01\x01\x02\x02\x00\x01", 18)));
  seeds.push_back(Handmade(4, 2, 4, 2, std::string("\x04\x12\x00\x00\x00\x04\x31\x20\x00\x01", 10)));
  seeds.push_back(Handmade(2, 1, 16, 3, std::string("\x00\xf8\x10\x00", 4)));
  seeds.push_back(Handmade(3, 2, 4, 0, std::string("\x12\x30\x00\x00\x32\x10\x00\x00", 8)));
  seeds.push_back(Handmade(5, 1, 2, 0, std::string("\x1b\x40\x00\x00", 4)));
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  int bitCount = 0;
  bool compressed = false, colourPalette = false;
  CheckBitmapHeader(path, &bitCount, &compressed, &colourPalette);
  CImage32 picture;
  OpenBitmapDIB(picture, path);
  fuzz::ReadEveryKind<CImage32, CImage8, CImage1>(path);
  fuzz::ReadEveryKind<CImageTile32, CImageTile8, CImageTile1>(path);
  return 0;
}
