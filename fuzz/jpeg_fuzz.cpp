// JPEG data: the reader on a memory block and on a file.
// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <climits>
#include <cstdlib>

#include "engine/files/jpeg_files.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

// A small JPEG made with libjpeg: the kinds the project's writer does not
// make (grey, CMYK, progressive, arithmetic, restart markers).
std::string Made(J_COLOR_SPACE space, int components, bool progressive, bool arithmetic, int restartRows) {
  constexpr int kSide = 24;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* block = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &block, &size);
  cinfo.image_width = kSide;
  cinfo.image_height = kSide;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // The defaults depend on the colour space and component count set above, and they reset the
  // coding options, so progression, arithmetic coding and restarts must come after.
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = arithmetic;
  cinfo.restart_in_rows = restartRows;
  jpeg_start_compress(&cinfo, TRUE);
  // One byte for each component: 24 for a grey row, 72 for RGB, 96 for CMYK.
  std::string row(size_t(kSide * components), '\0');
  while (cinfo.next_scanline < cinfo.image_height) {
    // Each row is the one above plus 5, wrapping at 256: byte 2 of row 1 is 26 + 5 = 31.
    for (size_t i = 0; i < row.size(); ++i) row[i] = char(i * 13 + cinfo.next_scanline * 5);
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The block and its size are final only after jpeg_finish_compress. jpeg_destroy_compress does
  // not free the block, so it is copied and freed here.
  std::string out(reinterpret_cast<const char*>(block), size);
  std::free(block);
  return out;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds = {
      Made(JCS_GRAYSCALE, 1, false, false, 0), Made(JCS_RGB, 3, true, false, 0),
      Made(JCS_CMYK, 4, false, false, 0),      Made(JCS_RGB, 3, false, true, 0),
      Made(JCS_GRAYSCALE, 1, false, false, 1),
  };
  CImage32 image(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.PixelSetNC(x, y, TBpp32{uint8_t(x * 16), uint8_t(y * 16), 128, 255});
  unsigned char* block = nullptr;
  int size = 0;
  if (SaveJpegStream(&image, 80, &block, &size)) {
    seeds.emplace_back(reinterpret_cast<const char*>(block), size_t(size));
    std::free(block);
  }
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  // LoadJpegStream takes the size as an int, which could not hold a larger one.
  if (size > size_t(INT_MAX)) return 0;
  CImage32 image;
  LoadJpegStream(&image, data, int(size));
  const std::wstring path = fuzz::InputFile(data, size);
  // Loads into the same image, which the memory load may already have filled. Both results are
  // ignored: a refused input is as good as a decoded one here.
  if (!path.empty()) LoadJpeg(&image, path);
  return 0;
}
