// PNG data: the decoder opened on a memory block and on a file, decoding
// into plain images and into the tiled images of a new document.
#include <png.h>

#include <csetjmp>

#include "engine/files/png_tile_decode.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_writer.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

// One seed picture: depth is the bits of one channel, colorType a libpng constant. The palette and
// transparency flags add their chunks whatever colorType is, so they must be chosen to suit it.
struct PngKind {
  int width, height, depth, colorType;
  bool interlaced, palette, transparency, gamma;
};

void Append(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// A libpng error below jumps back to the setjmp, which then returns nonzero, and the result is
// false. The caller holds png, info and out, so it can clean up either way.
bool WriteGuarded(png_structp png, png_infop info, const PngKind& k, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, nullptr);
  png_set_IHDR(png, info, png_uint_32(k.width), png_uint_32(k.height), k.depth, k.colorType,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 200, 90}, {255, 255, 255}};
  // One alpha fewer than there are colours: the fourth entry stays opaque.
  png_byte alpha[3] = {255, 0, 128};
  if (k.palette) png_set_PLTE(png, info, palette, 4);
  if (k.transparency) png_set_tRNS(png, info, alpha, 3, nullptr);
  if (k.gamma) png_set_gAMA(png, info, 0.5);
  // Palette, transparency and gamma must be set by now, since their chunks are written here.
  png_write_info(png, info);
  // Rows are packed: nine 2-bit pixels take 18 bits, so 3 bytes; six 16-bit RGBA pixels take 48
  // bytes.
  const size_t rowBytes = png_get_rowbytes(png, info);
  // Seven passes for an interlaced picture, one otherwise. libpng wants the full rows again in
  // each pass and picks the pixels itself, so the row values depend on i and y but not on the
  // pass.
  const int passes = png_set_interlace_handling(png);
  std::string row(rowBytes, '\0');
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < k.height; ++y) {
      // The mask keeps each 2-bit palette index at 0 or 1: for i = 1 and y = 0, 0x1b & 0x55 is
      // 0x11, the indices 0, 1, 0, 1.
      for (size_t i = 0; i < rowBytes; ++i) row[i] = char(k.palette ? (i * 0x1b + y) & 0x55 : i * 29 + y * 7);
      png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
    }
  }
  png_write_end(png, info);
  return true;
}

std::string Made(const PngKind& k) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = info && WriteGuarded(png, info, k, &out);
  // Accepts null pointers, so this one call serves a failed creation, a failed write and a
  // success. Bytes written before an error are dropped below.
  png_destroy_write_struct(&png, &info);
  return ok ? out : std::string();
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const PngKind kinds[] = {
      {5, 4, 8, PNG_COLOR_TYPE_GRAY, false, false, false, false},
      {9, 9, 2, PNG_COLOR_TYPE_PALETTE, true, true, true, false},
      {6, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, false, false, true},
      {7, 5, 16, PNG_COLOR_TYPE_GRAY_ALPHA, true, false, false, false},
      {10, 2, 1, PNG_COLOR_TYPE_GRAY, false, false, false, true},
  };
  for (const PngKind& k : kinds) seeds.push_back(Made(k));
  CImage32 colour(8, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) colour.PixelSetNC(x, y, TBpp32{uint8_t(x * 30), uint8_t(y * 80), 7, uint8_t(x * 31)});
  AddWrittenSeed(seeds, [&colour](auto& path) { return SavePng32(path, &colour, nullptr); });
  AddWrittenSeed(seeds, [&colour](auto& path) { return SavePng24(path, &colour, nullptr); });
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  {
    // Each block has its own decoder and image, so no decode starts from what another left behind.
    CPngDecoder decoder;
    CImage32 image;
    if (decoder.OpenBuffer(data, size)) DecodePng32(&decoder, &image, nullptr);
  }
  {
    CPngDecoder decoder;
    CImage8 image;
    if (decoder.OpenBuffer(data, size)) DecodePng8(&decoder, &image, nullptr);
  }
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  {
    CPngDecoder decoder;
    CImageTile32 image;
    if (decoder.OpenFile(path)) DecodePng32(&decoder, &image, nullptr);
  }
  {
    CPngDecoder decoder;
    CImageTile8 image;
    if (decoder.OpenFile(path)) DecodePng8(&decoder, &image, nullptr);
  }
  return 0;
}
