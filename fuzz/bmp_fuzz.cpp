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


}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const std::wstring path = ScratchPath("seed.bmp");
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 mono;
  if (colour.Resize(13, 7)) {
    FillPattern(colour);
    if (SaveBitmap24(colour, path, 300, nullptr)) seeds.push_back(FileBytes(path));
  }
  if (grey.Resize(9, 5)) {
    FillPattern(grey);
    if (SaveBitmap8(grey, path, 72, nullptr)) seeds.push_back(FileBytes(path));
  }
  if (mono.Resize(17, 3)) {
    FillPattern(mono);
    if (SaveBitmap1(mono, path, 600, nullptr)) seeds.push_back(FileBytes(path));
  }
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
  int bitCount = 0, dpi = 0;
  bool compressed = false, colourPalette = false;
  CheckBitmapHeader(path, &bitCount, &compressed, &colourPalette);
  CImage32 picture;
  OpenBitmapDIB(picture, path);
  CImage32 plain32;
  CImage8 plain8;
  CImage1 plain1;
  OpenBitmap24(plain32, path, &dpi, nullptr);
  OpenBitmap8Color(plain32, path, &dpi, nullptr);
  OpenBitmap8(plain8, path, &dpi, nullptr);
  OpenBitmap1(plain1, path, &dpi, nullptr);
  CImageTile32 tiled32;
  CImageTile8 tiled8;
  CImageTile1 tiled1;
  OpenBitmap24(tiled32, path, &dpi, nullptr);
  OpenBitmap8Color(tiled32, path, &dpi, nullptr);
  OpenBitmap8(tiled8, path, &dpi, nullptr);
  OpenBitmap1(tiled1, path, &dpi, nullptr);
  return 0;
}
