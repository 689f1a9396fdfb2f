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

namespace {

constexpr const char* kExtensions[] = {"zrp", "psd", "png", "bmp", "jpg"};
constexpr size_t kKinds = sizeof kExtensions / sizeof kExtensions[0];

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
