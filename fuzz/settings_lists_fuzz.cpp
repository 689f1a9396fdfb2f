// The small XML lists kept in the settings folder: palettes, canvas-size
// presets, the brush list and the brush-size list. Each input goes through
// every one of their readers, which must keep what they read in range.
#include "engine/files/brush_list_file.h"
#include "engine/files/brush_size_file.h"
#include "engine/files/canvas_presets.h"
#include "engine/files/palette_file.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  std::vector<CMangaPalette> palette(2);
  palette[1].color = TBpp32{10, 20, 30, 255};
  palette[1].name = L"skin";
  AddWrittenSeed(seeds, [&](auto& path) { return SavePalette(path, palette); });
  CMangaStyles styles;
  styles.Add(TMangaStyle{210, 297, 1, 1, 350});
  styles.Add(TMangaStyle{1200, 800, 0, 0, 72});
  AddWrittenSeed(seeds, [&](auto& path) { return styles.Save(path); });
  std::vector<CBrushInfo> brushes(2);
  std::vector<CBrushListGroup> groups(1);
  groups[0].name = L"ink";
  AddWrittenSeed(seeds, [&](auto& path) { return SaveBrush(path, brushes, groups, 1); });
  AddWrittenSeed(seeds, [&](auto& path) { return SaveBrushSize(path, {1, 2.5, 300}); });
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  std::vector<CMangaPalette> palette;
  OpenPalette(path, palette);
  CMangaStyles styles;
  styles.Open(path);
  if (styles.Styles().size() > CMangaStyles::kMaxStyles) __builtin_trap();
  std::vector<CBrushInfo> brushes;
  std::vector<CBrushListGroup> groups;
  int32_t active = 0;
  OpenBrush(path, brushes, groups, &active);
  if (active < -1 || active >= int32_t(brushes.size())) __builtin_trap();
  std::vector<double> sizes;
  OpenBrushSize(path, sizes);
  return 0;
}
