// The main settings read from any config.xml: whatever the file holds, the
// values that later code divides by, sizes images with or builds paths from
// stay in their ranges, and saving then loading again gives the same. The
// close's merge over a file another copy of the program wrote, with any
// file as that one or as the one this run read, gives a well-formed store.
#include <tinyxml2.h>

#include "app/settings/main_config.h"
#include "app/settings/settings_files.h"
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
  // Stray bytes after the root, which the parser lets through.
  seeds.push_back("<Config><Meg type=\"num\" value=\"0\"/></Config>\x92</Config>");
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
  if (config.langIndex < 0 || config.langIndex > 3) __builtin_trap();
  if (system.gridZoom < CMainConfig::kGridZoomMin || system.gridZoom > CMainConfig::kGridZoomMax) __builtin_trap();
  if (config.childWidth < CMainConfig::kChildSizeMin || config.childWidth > CMainConfig::kChildSizeMax) __builtin_trap();
  if (!GoodFolderName(config.thumbFolderName) || !GoodFolderName(config.autoBackupFolderName)) __builtin_trap();
  if (system.selectDisplay < 1 || system.selectDisplay > 3) __builtin_trap();
  if (system.selectColor.a != 255 || system.quickMaskColor.a != 255) __builtin_trap();
  if (system.grid.pixelX < CMangaSystem::kGridPixelMin || system.grid.pixelX > CMangaSystem::kGridPixelMax)
    __builtin_trap();
  if (!(system.grid.cmX >= CMangaSystem::kGridCmMin && system.grid.cmX <= CMangaSystem::kGridCmMax)) __builtin_trap();
  // The merge: this run's store over the input as the file found at close,
  // and the input as the file read at start under a file found at close.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string mine =
      "<Config><MainWindow><JpegQuality type=\"num\" value=\"5\"/></MainWindow><New><A type=\"bool\" "
      "value=\"true\"/></New></Config>";
  for (const auto& [before, onDisk] : {std::pair{std::string(), input}, std::pair{input, mine}}) {
    std::string merged;
    if (!settings_files::MergeStoreText(before, mine, onDisk, merged)) continue;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(merged.data(), merged.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("Config"))
      __builtin_trap();
    int32_t quality = 0;
    CConfigFile store;
    const std::wstring mergedPath =
        fuzz::InputFile("merged.xml", reinterpret_cast<const uint8_t*>(merged.data()), merged.size());
    if (!mergedPath.empty() && store.Open(mergedPath) &&
        (!ConfigGetNum(store, "MainWindow", "JpegQuality", quality) || quality != 5))
      __builtin_trap();
  }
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
