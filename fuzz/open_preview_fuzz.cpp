// The picture the open dialog shows beside its list for the file under the
// cursor: any file the user passes over, read as the extension says (the
// first byte picks it; the rest is the file). A preview stays within the
// size the dialog decodes for a glance.
#include "app/shell/open_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/bmp_file.h"
#include "engine/image/png_writer.h"
#include "fuzz/fuzz_target.h"

#include <png.h>

namespace {

constexpr const char* kExtensions[] = {"zrp", "psd", "png", "bmp", "jpg"};
constexpr size_t kKinds = sizeof kExtensions / sizeof kExtensions[0];

void AppendPreviewSeed(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// An interlaced 13 × 7 picture with alpha, whose passes the preview takes
// one by one.
std::string InterlacedPreviewSeed() {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set after setjmp and read after a longjmp may have come back through it.
  volatile bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &out, AppendPreviewSeed, nullptr);
    png_set_IHDR(png, info, 13, 7, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_byte row[13 * 4];
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < 7; ++y) {
        for (int i = 0; i < 13 * 4; ++i) row[i] = png_byte(i * 29 + y * 7);
        png_write_row(png, row);
      }
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok ? out : std::string();
}

}  // namespace

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  auto add = [&](char kind, const std::function<bool(const std::wstring&)>& write) {
    const size_t before = seeds.size();
    AddWrittenSeed(seeds, write);
    if (seeds.size() > before) seeds.back().insert(seeds.back().begin(), kind);
  };
  CImage32 plain(13, 7);
  CImageTile32 tiled;
  if (!MakePattern(tiled, 13, 7)) return seeds;
  CMangaEngine doc(nullptr, nullptr);
  if (!doc.Initialize(13, 7, layerType32) || !MakePattern(doc.LayerAt(0)->Image32(), 13, 7)) return seeds;
  CImage32 thumb(9, 5);
  add(0, [&](auto& path) { return SaveZRPProject(&doc, path, true, nullptr); });
  // The thumbnail as JPEG (what our own saves write) and as raw rows.
  add(1, [&](auto& path) { return SavePSD(path, &doc, nullptr, &thumb, EncodePsdThumbnail, nullptr); });
  add(1, [&](auto& path) { return SavePSD(path, &doc, nullptr, &thumb, nullptr, nullptr); });
  add(2, [&](auto& path) { return SavePng32(path, &plain, nullptr); });
  if (std::string interlaced = InterlacedPreviewSeed(); !interlaced.empty()) seeds.push_back('\2' + interlaced);
  add(3, [&](auto& path) { return SaveBitmap24(tiled, path, 72, nullptr); });
  add(4, [&](auto& path) { return SaveJpeg(&plain, path, 80); });
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string name = std::string("preview.") + kExtensions[data[0] % kKinds];
  const std::wstring path = neet::fuzz::InputFile(name.c_str(), data + 1, size - 1);
  if (path.empty()) return 0;
  neet::CImage32 image;
  if (LoadOpenPreview(path, image)) {
    if (image.Width() < 1 || image.Height() < 1) __builtin_trap();
    if (int64_t(image.Width()) * image.Height() > kPreviewMaxPixels) __builtin_trap();
  }
  return 0;
}
