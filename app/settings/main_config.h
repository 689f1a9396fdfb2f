#pragma once
// CMainConfig: the main settings. It owns the settings store "config.xml"
// (every window keeps its own section there) and the label store
// "label.xml" (section "Palette": the six palette-set names), and holds the
// values of section "MainWindow" that belong to no single window. The same
// section carries the engine-wide settings of neet::CMangaSystem, which
// LoadConfig and SaveConfig move between the store and that object.
//
// The stores are read once at start (the main window opens them, then calls
// LoadConfig and LoadConfigLabel) and written once at close (SaveConfig and
// SaveConfigLabel set the values, the caller saves the files). Nothing here
// touches the file system. Values read from a file are checked: each key
// keeps its default when it is missing or of another kind, and values that
// would break later code (a thumbnail side of 0, a rotation step of 0, a
// folder name that climbs out of the document's folder, a grid unit that
// is drawn by nothing, a window place beyond any screen) are replaced.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/config_file.h"

namespace neet {
class CMangaSystem;
}

class CMainConfig {
 public:
  static constexpr const char* kSection = "MainWindow";
  static constexpr const char* kLabelSection = "Palette";
  // Placement of a new document window until the settings say otherwise.
  static constexpr int32_t kDefaultChildSize = 550;
  static constexpr int32_t kChildSizeMin = 100;
  static constexpr int32_t kChildSizeMax = 16384;
  // The environment dialog's ranges.
  static constexpr int32_t kThumbWidthMax = 2048;
  static constexpr int32_t kFrameMarginMax = 100;
  static constexpr int32_t kGridZoomMin = 2;
  static constexpr int32_t kGridZoomMax = 256;

  // Windows the Tab key hides, in the order of tabHide.
  enum TabWindow {
    kTabNavi, kTabLayer, kTabObject, kTabBrush, kTabBrushControl, kTabColor,
    kTabPalette, kTabToolbar, kTabControl, kTabAlign, kTabProject, kTabUndo, kTabCount
  };

  // Both stores empty, both paths and every text empty; LoadConfig gives
  // the values their defaults.
  CMainConfig() = default;

  // Reads section "MainWindow" of the settings store into this object and
  // into system. Once per start: it also scales the layer-thumbnail size by
  // the interface magnification.
  void LoadConfig(neet::CMangaSystem* system);
  // The six palette-set names from section "Palette" of the label store.
  void LoadConfigLabel();
  // Writes every key of section "MainWindow", always all of them, in a
  // fixed order; the caller saves the store.
  void SaveConfig(const neet::CMangaSystem* system);
  void SaveConfigLabel();
  // New document windows at (0, 0), 550 × 550.
  void InitFixedChild();

  std::wstring configPath;     // full path of "config.xml"
  neet::CConfigFile config;
  std::wstring labelPath;      // full path of "label.xml"
  neet::CConfigFile label;
  // Each file's bytes as this run read it (empty when there was none): the
  // close writes what this run changed over what another copy of the
  // program may have written meanwhile (settings_files::SaveStore).
  std::string configAsRead;
  std::string labelAsRead;

  int32_t lastOpenIndex = 0;   // "LastOpenIndex": the open dialog's filter
  std::wstring lastOpenFile;   // "LastOpenFile"
  std::wstring lastSaveFile;   // "LastSaveFile"
  int32_t langIndex = 0;       // "LangIndex": 0 system, 1 Japanese, 2 English, 3 Chinese
  int32_t jpegQuality = 80;    // "JpegQuality"
  bool thumbSave = false;      // "ThumbSave": thumbnail beside saved documents
  bool thumbFolder = true;     // "ThumbFolder": thumbnails in a subfolder
  std::wstring thumbFolderName;  // "ThumbFolderName"
  int32_t thumbWidth = 256;    // "ThumbWidth": longest thumbnail side, 1..2048
  bool textSave = false;       // "TextSave": text objects written beside the document
  bool autoBackup = false;     // "AutoBackup": backup copy before overwriting
  std::wstring autoBackupFolderName;  // "AutoBackupFolderName"
  bool naviHQ = true;          // "NaviHQ": navigator always high quality
  std::array<std::wstring, 6> paletteNames;   // label.xml "Palette"
  std::array<std::wstring, 14> layerNames;    // "LayerName1".."LayerName14"
  std::array<bool, kTabCount> tabHide{};      // "TabNavi".."TabUndo"
  int32_t tabletMode = 0;      // "TabletMode": 0 standard, 1 primary display
  int32_t tailMode = 0;        // "TailMode": 0 current brush erases, 1 eraser tool
  std::array<std::wstring, 10> recentFonts;   // "RecentFont1".."RecentFont10", newest first
  int32_t childLeft = 0;       // "ChildLeft".."ChildHeight": new document windows
  int32_t childTop = 0;
  int32_t childWidth = kDefaultChildSize;
  int32_t childHeight = kDefaultChildSize;
};
