/*
 * Moves the program's settings between the key stores and the fields of CMainConfig and
 * CMangaSystem. LoadConfig reads key by key and falls back where a key is missing or its value is
 * refused; SaveConfig writes the same keys from the same fields, so a key renamed on one side
 * loses its setting. The palette names take the same path through a store of their own, label.
 * Both stores must hold their contents before loading starts.
 */
#include "app/settings/main_config.h"

#include <algorithm>

#include "engine/base/file_names.h"
#include "engine/base/ui_style.h"
#include "engine/document/manga_system.h"
#include "engine/image/pixel.h"

namespace {

using neet::CConfigFile;

// Entry i is the key of tabHide[i] for loading and saving alike, so reordering the list would hand
// stored choices to other windows. A list shorter than kTabCount would end in null keys.
constexpr const char* kTabKeys[CMainConfig::kTabCount] = {
    "TabNavi", "TabLayer", "TabObject", "TabBrush", "TabBrushControl", "TabColor", "TabPalette", "TabToolbar", "TabControl", "TabAlign",
    "TabProject", "TabUndo"};
// Shares its index with kPaletteDefaults and paletteNames: slot 0 is stored under "__" and slot 1
// under "A".
constexpr const char* kPaletteKeys[6] = {"__", "A", "B", "C", "D", "E"};
constexpr const wchar_t* kPaletteDefaults[6] = {L"--", L"A", L"B", L"C", L"D", L"E"};
constexpr const wchar_t* kThumbFolderDefault = L"_thumb_";
constexpr const wchar_t* kBackupFolderDefault = L"_backup_";
constexpr int32_t kViewRotDegDefault = 30;

// Callers pass the array index plus one, so layerNames[0] is kept under "LayerName1".
std::string Numbered(const char* key, int n) { return key + std::to_string(n); }

// Reads a key of the section; the value is left alone when it is missing or
// of another kind.
class SectionReader {
 public:
  explicit SectionReader(const CConfigFile& store) : store_(store) {}
  bool Num(const char* key, int32_t& value) const {
    return neet::ConfigGetNum(store_, CMainConfig::kSection, key, value);
  }
  bool Bool(const char* key, bool& value) const {
    return neet::ConfigGetBool(store_, CMainConfig::kSection, key, value);
  }
  bool Real(const char* key, double& value) const {
    return neet::ConfigGetReal(store_, CMainConfig::kSection, key, value);
  }
  bool Str(const std::string& key, std::wstring& value) const {
    return neet::ConfigGetStrN(store_, CMainConfig::kSection, key, value);
  }

 private:
  // Borrowed, so the store must outlive the reader.
  const CConfigFile& store_;
};

// A folder name kept beside documents: one plain name, never a path or a
// reference to the document's own folder or its parent.
void ReadFolderName(const SectionReader& in, const char* key, const wchar_t* fallback,
                    std::wstring& value) {
  // The stored name goes into a separate string first, so a refused one never reaches value: a
  // stored ".." leaves the fallback.
  value = fallback;
  std::wstring stored;
  if (in.Str(key, stored) && neet::IsGoodFilename(stored) && stored != L"." && stored != L"..")
    value = stored;
}

// Colours are stored as the signed 32-bit form of 0xAARRGGBB.
neet::TBpp32 OpaqueColour(int32_t stored) {
  // Forces the alpha byte to 255 whatever was stored: 0x00112233 becomes 0xFF112233. The strength
  // of the selection and quick mask colours has its own keys.
  return neet::Bpp32(static_cast<uint32_t>(stored) | 0xff000000u);
}

// The reverse of OpaqueColour: opaque white, 0xFFFFFFFF, is stored as -1.
int32_t StoredColour(neet::TBpp32 colour) {
  return static_cast<int32_t>(colour.Value());
}

}  // namespace

// system must not be null. A field given a default just before its read returns to that default
// when the key is missing; one read without a default, such as rulerShow or gridZoom, keeps what
// it held before the call.
void CMainConfig::LoadConfig(neet::CMangaSystem* system) {
  const SectionReader in(config);
  neet::CMangaSystem& sys = *system;

  // A place far beyond any screen would open every new document out of
  // sight (the workspace does not scroll) and overflow the cascade step.
  for (auto [key, value] : {std::pair{"ChildLeft", &childLeft}, std::pair{"ChildTop", &childTop}}) {
    *value = 0;
    if (in.Num(key, *value) && (*value < -kChildSizeMax || *value > kChildSizeMax)) *value = 0;
  }
  // A size out of range goes back to the default and not to the nearest limit, unlike GridZoom and
  // ThumbWidth, which are clamped.
  for (auto [key, value] : {std::pair{"ChildWidth", &childWidth}, std::pair{"ChildHeight", &childHeight}}) {
    *value = kDefaultChildSize;
    if (in.Num(key, *value) && (*value < kChildSizeMin || *value > kChildSizeMax))
      *value = kDefaultChildSize;
  }

  in.Bool("RulerShow", sys.rulerShow);
  in.Bool("BrushsizeShow", sys.brushSizeShow);
  in.Bool("SkipGrid", sys.skipGrid);
  in.Bool("LayerPreview", sys.layerPreview);
  // Scales the size that system already holds, and no key here stores it, so LoadConfig should run
  // once per system or the factor is applied again. The cast cuts the fraction: 50 at a factor of
  // 1.25 gives 62.
  sys.SetLayerThumb(static_cast<int>(sys.LayerThumb() * neet::UIMag()));
  sys.fitZoom = true;
  in.Bool("FitZoom", sys.fitZoom);
  sys.multiThread = true;
  in.Bool("MultiThread", sys.multiThread);
  if (in.Num("GridZoom", sys.gridZoom)) sys.gridZoom = std::clamp(sys.gridZoom, kGridZoomMin, kGridZoomMax);
  in.Bool("GridZoomEnabled", sys.gridZoomEnabled);

  // Grid: a spacing key read sets the unit it is given in and re-clamps
  // both axes of that unit; "GridUnit", read last, overrides the unit.
  sys.grid.visible = false;
  in.Bool("GridShow", sys.grid.visible);
  int32_t pixels = 0;
  // Each call passes the other axis as it stands, so the Y call must see the X just set. With 10
  // and 20 stored over a grid of 5 by 5, the calls are (10, 5) and then (10, 20).
  if (in.Num("GridPixelX", pixels)) sys.SetGridPixel(pixels, sys.grid.pixelY);
  if (in.Num("GridPixelY", pixels)) sys.SetGridPixel(sys.grid.pixelX, pixels);
  double cm = 0.0;
  if (in.Real("GridCmX", cm)) sys.SetGridCm(cm, sys.grid.cmY);
  if (in.Real("GridCmY", cm)) sys.SetGridCm(sys.grid.cmX, cm);
  // Only pixels (0) and centimetres (1) are drawn: any other stored unit
  // would leave a shown grid invisible, so it counts as missing.
  int32_t unit = 0;
  // SaveConfig writes the spacings of both units, so without this key the centimetre keys, read
  // after the pixel ones, would decide the unit.
  if (in.Num("GridUnit", unit) && (unit == 0 || unit == 1)) sys.grid.unit = unit;

  // A missing key counts as shown; with both off the ants stay, so the
  // selection never becomes invisible.
  bool ants = true;
  bool colour = true;
  in.Bool("SelectAnts", ants);
  in.Bool("SelectColor", colour);
  // Joins the two choices into one set of bits. SelectAnts false with SelectColor missing gives
  // kSelectColor alone; both false gives kSelectAnts.
  if (ants || colour)
    sys.selectDisplay = (ants ? neet::CMangaSystem::kSelectAnts : 0) | (colour ? neet::CMangaSystem::kSelectColor : 0);
  else
    sys.selectDisplay = neet::CMangaSystem::kSelectAnts;

  // Shared by several keys below. It is used only after Num returns true, so a value left by an
  // earlier key never stands in for a missing one.
  int32_t stored = 0;
  // Keeps the low byte and does not clamp: 300 becomes 44 and -1 becomes 255.
  if (in.Num("SelectColorAlpha", stored)) sys.selectAlpha = static_cast<uint8_t>(stored & 0xff);
  if (in.Num("SelectColorValue", stored)) sys.selectColor = OpaqueColour(stored);
  if (in.Num("QuickMaskAlpha", stored)) sys.quickMaskAlpha = static_cast<uint8_t>(stored & 0xff);
  if (in.Num("QuickMaskColor", stored)) sys.quickMaskColor = OpaqueColour(stored);

  lastOpenIndex = 0;
  in.Num("LastOpenIndex", lastOpenIndex);
  lastOpenFile.clear();
  in.Str("LastOpenFile", lastOpenFile);
  lastSaveFile.clear();
  in.Str("LastSaveFile", lastSaveFile);
  langIndex = 0;
  // A choice outside the list follows the system language, as the start
  // reads it: so it is stored, and the language menu marks that item.
  if (in.Num("LangIndex", langIndex) && (langIndex < 0 || langIndex > 3)) langIndex = 0;
  jpegQuality = 80;
  in.Num("JpegQuality", jpegQuality);
  thumbSave = false;
  in.Bool("ThumbSave", thumbSave);
  thumbFolder = true;
  in.Bool("ThumbFolder", thumbFolder);
  ReadFolderName(in, "ThumbFolderName", kThumbFolderDefault, thumbFolderName);
  thumbWidth = 256;
  // Clamped, so a stored 0 becomes 1 and the width is never zero or negative.
  if (in.Num("ThumbWidth", thumbWidth)) thumbWidth = std::clamp(thumbWidth, 1, kThumbWidthMax);
  textSave = false;
  in.Bool("TextSave", textSave);
  autoBackup = false;
  in.Bool("AutoBackup", autoBackup);
  ReadFolderName(in, "AutoBackupFolderName", kBackupFolderDefault, autoBackupFolderName);
  for (size_t i = 0; i < layerNames.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // The default is set first because Str leaves it alone when the key is missing.
    layerNames[i] = L"Undefined " + std::to_wstring(n);
    in.Str(Numbered("LayerName", n), layerNames[i]);
  }
  // No default is set here, so a slot without a key keeps the font name it already had.
  for (size_t i = 0; i < recentFonts.size(); ++i) in.Str(Numbered("RecentFont", static_cast<int>(i) + 1), recentFonts[i]);
  tabletMode = 0;
  // Clamped to the two modes: a stored 5 counts as 1 and a stored -3 as 0.
  if (in.Num("TabletMode", tabletMode)) tabletMode = std::clamp(tabletMode, 0, 1);
  tailMode = 0;
  in.Num("TailMode", tailMode);
  if (in.Num("FrameMarginX", sys.frameMarginX)) sys.frameMarginX = std::clamp(sys.frameMarginX, 0, kFrameMarginMax);
  if (in.Num("FrameMarginY", sys.frameMarginY)) sys.frameMarginY = std::clamp(sys.frameMarginY, 0, kFrameMarginMax);
  in.Num("FrameMarginUnit", sys.frameMarginUnit);
  naviHQ = true;
  in.Bool("NaviHQ", naviHQ);
  // The rotation step divides a full turn later: 0 must never get there.
  if (in.Num("ViewRotDeg", sys.viewRotDeg) && (sys.viewRotDeg < 1 || sys.viewRotDeg > 360))
    sys.viewRotDeg = kViewRotDegDefault;
  in.Bool("ZoomCenter", sys.zoomCenter);
  sys.dragZoomType = 1;
  // A type other than 0 or 1 is ignored and leaves the 1 set above, whereas for the direction
  // below everything but 1 counts as 0.
  if (in.Num("DragZoomType", stored) && (stored == 0 || stored == 1)) sys.dragZoomType = stored;
  if (in.Num("DragZoomDir", stored)) sys.dragZoomDir = stored == 1 ? 1 : 0;
  sys.rightSpoit = false;
  in.Bool("RightSpoit", sys.rightSpoit);
  for (int i = 0; i < kTabCount; ++i) {
    // A window without a stored key starts with tabHide true. The flag is stored as it is, not
    // inverted.
    tabHide[i] = true;
    in.Bool(kTabKeys[i], tabHide[i]);
  }
}

// Needs no system and reads label, not config, so it can run apart from LoadConfig. A missing key
// gives the slot its default name.
void CMainConfig::LoadConfigLabel() {
  for (int i = 0; i < 6; ++i) {
    paletteNames[i] = kPaletteDefaults[i];
    neet::ConfigGetStrN(label, kLabelSection, kPaletteKeys[i], paletteNames[i]);
  }
}

// system must not be null. Values are written even when they equal their defaults, so a default
// changed later in LoadConfig does not reach a store that was saved before.
void CMainConfig::SaveConfig(const neet::CMangaSystem* system) {
  const neet::CMangaSystem& sys = *system;
  CConfigFile& out = config;
  // These helpers fix the store and the section, so the lines below differ only in key and value.
  // The key is a std::string to take both literals and the results of Numbered.
  auto num = [&](const std::string& key, int32_t v) { neet::ConfigSetNum(out, kSection, key, v); };
  auto flag = [&](const std::string& key, bool v) { neet::ConfigSetBool(out, kSection, key, v); };
  auto real = [&](const std::string& key, double v) { neet::ConfigSetReal(out, kSection, key, v); };
  auto text = [&](const std::string& key, const std::wstring& v) { neet::ConfigSetStrN(out, kSection, key, v); };

  num("ChildLeft", childLeft);
  num("ChildTop", childTop);
  num("ChildWidth", childWidth);
  num("ChildHeight", childHeight);
  flag("GridShow", sys.grid.visible);
  num("GridZoom", sys.gridZoom);
  flag("GridZoomEnabled", sys.gridZoomEnabled);
  num("GridUnit", sys.grid.unit);
  num("GridPixelX", sys.grid.pixelX);
  num("GridPixelY", sys.grid.pixelY);
  real("GridCmX", sys.grid.cmX);
  real("GridCmY", sys.grid.cmY);
  flag("RulerShow", sys.rulerShow);
  flag("BrushsizeShow", sys.brushSizeShow);
  flag("SkipGrid", sys.skipGrid);
  flag("FitZoom", sys.fitZoom);
  flag("LayerPreview", sys.layerPreview);
  flag("MultiThread", sys.multiThread);
  // Splits selectDisplay back into the two flags that LoadConfig joins.
  flag("SelectAnts", (sys.selectDisplay & neet::CMangaSystem::kSelectAnts) != 0);
  flag("SelectColor", (sys.selectDisplay & neet::CMangaSystem::kSelectColor) != 0);
  num("SelectColorAlpha", sys.selectAlpha);
  // The alpha byte is stored along with the colour, but OpaqueColour replaces it on loading;
  // SelectColorAlpha carries the strength.
  num("SelectColorValue", StoredColour(sys.selectColor));
  num("QuickMaskAlpha", sys.quickMaskAlpha);
  num("QuickMaskColor", StoredColour(sys.quickMaskColor));
  num("LastOpenIndex", lastOpenIndex);
  num("TabletMode", tabletMode);
  num("TailMode", tailMode);
  num("FrameMarginX", sys.frameMarginX);
  num("FrameMarginY", sys.frameMarginY);
  num("FrameMarginUnit", sys.frameMarginUnit);
  num("LangIndex", langIndex);
  num("JpegQuality", jpegQuality);
  flag("ThumbSave", thumbSave);
  flag("ThumbFolder", thumbFolder);
  text("ThumbFolderName", thumbFolderName);
  num("ThumbWidth", thumbWidth);
  flag("TextSave", textSave);
  flag("AutoBackup", autoBackup);
  text("AutoBackupFolderName", autoBackupFolderName);
  flag("NaviHQ", naviHQ);
  num("ViewRotDeg", sys.viewRotDeg);
  flag("ZoomCenter", sys.zoomCenter);
  num("DragZoomType", sys.dragZoomType);
  num("DragZoomDir", sys.dragZoomDir);
  flag("RightSpoit", sys.rightSpoit);
  text("LastOpenFile", lastOpenFile);
  text("LastSaveFile", lastSaveFile);
  for (int i = 0; i < kTabCount; ++i) flag(kTabKeys[i], tabHide[i]);
  // The numbering from 1 must match the loops in LoadConfig, or names would move by one slot at
  // each start.
  for (size_t i = 0; i < layerNames.size(); ++i) text(Numbered("LayerName", static_cast<int>(i) + 1), layerNames[i]);
  for (size_t i = 0; i < recentFonts.size(); ++i) text(Numbered("RecentFont", static_cast<int>(i) + 1), recentFonts[i]);
}

// Writes to label only; SaveConfig does not cover the palette names, so a change to them needs
// this call.
void CMainConfig::SaveConfigLabel() {
  for (int i = 0; i < 6; ++i) neet::ConfigSetStrN(label, kLabelSection, kPaletteKeys[i], paletteNames[i]);
}

// Sets the same place and size that LoadConfig uses when the keys are missing. Only the fields
// change; config keeps the old numbers until SaveConfig runs.
void CMainConfig::InitFixedChild() {
  childLeft = 0;
  childTop = 0;
  childWidth = kDefaultChildSize;
  childHeight = kDefaultChildSize;
}
