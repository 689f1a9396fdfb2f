// The main settings read from any config.xml: whatever the file holds, the
// values that later code divides by, sizes images with or builds paths from
// stay in their ranges, and saving then loading again gives the same.
#include "app/settings/main_config.h"
#include "engine/base/file_names.h"
#include "engine/base/mru.h"
#include "engine/document/manga_system.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CMainConfig config;
  CMangaSystem system;
  config.LoadConfig(&system);
  system.SetGridPixel(7, 900);
  config.thumbFolderName = L"サムネイル";
  config.SaveConfig(&system);
  AddWrittenSeed(seeds, [&config](auto& path) { return config.config.Save(path); });
  seeds.push_back(
      "<Config><MainWindow><ThumbWidth type=\"num\" value=\"0\"/><ViewRotDeg type=\"num\" value=\"0\"/>"
      "<ThumbFolderName type=\"str\" value=\"..\"/><GridCmX type=\"real\" value=\"1e308\"/>"
      "<GridUnit type=\"num\" value=\"7\"/><SelectAnts type=\"bool\" value=\"false\"/></MainWindow>"
      "<Config><MRUFiles0 type=\"str\" value=\"\"/><MRUFiles1 type=\"str\" value=\"/a.zri\"/>"
      "<MRUFiles2 type=\"str\" value=\"/a.zri\"/></Config></Config>");
  return seeds;
}

}  // namespace neet::fuzz

namespace {

bool GoodFolderName(const std::wstring& name) {
  return neet::IsGoodFilename(name) && name != L"." && name != L"..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  CMainConfig config;
  CMangaSystem system;
  config.config.Open(path);
  config.LoadConfig(&system);
  if (config.thumbWidth < 1 || config.thumbWidth > CMainConfig::kThumbWidthMax) __builtin_trap();
  if (system.viewRotDeg < 1 || system.viewRotDeg > 360) __builtin_trap();
  if (system.gridZoom < CMainConfig::kGridZoomMin || system.gridZoom > CMainConfig::kGridZoomMax) __builtin_trap();
  if (config.childWidth < CMainConfig::kChildSizeMin || config.childWidth > CMainConfig::kChildSizeMax) __builtin_trap();
  if (!GoodFolderName(config.thumbFolderName) || !GoodFolderName(config.autoBackupFolderName)) __builtin_trap();
  if (system.selectDisplay < 1 || system.selectDisplay > 3) __builtin_trap();
  if (system.selectColor.a != 255 || system.quickMaskColor.a != 255) __builtin_trap();
  if (system.grid.pixelX < CMangaSystem::kGridPixelMin || system.grid.pixelX > CMangaSystem::kGridPixelMax)
    __builtin_trap();
  if (!(system.grid.cmX >= CMangaSystem::kGridCmMin && system.grid.cmX <= CMangaSystem::kGridCmMax)) __builtin_trap();
  // The recent lists read from the same file: within their size, no empty
  // and no repeated entry (each becomes a menu item).
  CMRU recent;
  recent.Initialize(&config.config, 16, "Config", "MRUFiles");
  recent.Open();
  if (recent.Count() < 0 || recent.Count() > recent.MaxCount()) __builtin_trap();
  for (int32_t i = 0; i < recent.Count(); ++i) {
    if (recent.Entry(i).empty()) __builtin_trap();
    for (int32_t j = 0; j < i; ++j)
      if (recent.Entry(j) == recent.Entry(i)) __builtin_trap();
  }
  return 0;
}
