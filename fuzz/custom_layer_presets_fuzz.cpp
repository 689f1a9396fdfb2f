// The layer window's custom layer presets read from any config.xml: every
// slot keeps an opaque colour, the named slots write and read back as they
// were, and a layer added from each named slot (any kind, blend code,
// opacity or screen ruling the file gave) leaves a sound document.
#include "app/brushlayer/custom_layer_preset.h"
#include "engine/base/config_file.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "fuzz/fuzz_target.h"

namespace {

constexpr char kSection[] = "LayerWindow";

// The halftone line is compared even when the halftone is off, so a disabled setting must survive
// saving too.
bool SamePreset(const TCustomLayerPreset& a, const TCustomLayerPreset& b) {
  return a.type == b.type && a.mode == b.mode && a.alpha == b.alpha && a.color == b.color && a.draft == b.draft &&
         a.halftoneEnabled == b.halftoneEnabled && a.halftoneLine == b.halftoneLine && a.name == b.name;
}

}  // namespace

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  TCustomLayerPresets presets;
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    TCustomLayerPreset& p = presets[size_t(i)];
    // The values vary by slot: slot 3 gets type 3, mode 6, opacity 165, draft on, halftone off and
    // a halftone line of 40.
    p.type = uint8_t(i % 6);
    p.mode = uint8_t(i * 2);
    p.alpha = uint8_t(255 - i * 30);
    // The top byte is the alpha. It stays 0xff because the target traps on any colour that is not
    // opaque.
    p.color = Bpp32(0xff102030u + uint32_t(i));
    p.draft = i % 2 == 1;
    p.halftoneEnabled = i % 3 == 1;
    p.halftoneLine = 10 + i * 10;
    // Slot 5 is left without a name to seed an empty slot, and slot 2 mixes Japanese text with
    // characters that XML must escape.
    if (i != 5) p.name = i == 2 ? L"線画 & <ink>" : L"preset" + std::to_wstring(i);
  }
  CConfigFile store;
  WriteCustomLayerPresets(store, kSection, presets);
  AddWrittenSeed(seeds, [&store](auto& path) { return store.Save(path); });
  // Out of range, of the wrong type, or missing.
  seeds.push_back(
      "<Config><LayerWindow><CustomLayerType0 type=\"num\" value=\"1\"/>"
      "<CustomLayerHalftoneEnabled0 type=\"bool\" value=\"true\"/>"
      "<CustomLayerHalftoneLine0 type=\"num\" value=\"2147483647\"/>"
      "<CustomLayerName0 type=\"str\" value=\"big\"/>"
      "<CustomLayerType1 type=\"num\" value=\"1\"/><CustomLayerHalftoneEnabled1 type=\"bool\" value=\"true\"/>"
      "<CustomLayerHalftoneLine1 type=\"num\" value=\"-2147483648\"/><CustomLayerName1 type=\"str\" value=\"neg\"/>"
      "<CustomLayerMode2 type=\"num\" value=\"300\"/><CustomLayerAlpha2 type=\"str\" value=\"x\"/>"
      "<CustomLayerName2 type=\"num\" value=\"7\"/><CustomLayerName3 type=\"str\" value=\"&#13;&#10;&amp;\"/>"
      "</LayerWindow></Config>");
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  CConfigFile store;
  // The result is not checked: whatever the store holds after a failed open must still read as
  // valid presets.
  store.Open(path);
  TCustomLayerPresets presets;
  ReadCustomLayerPresets(store, kSection, presets);
  // Unnamed slots are checked too, unlike in the loops below.
  for (const TCustomLayerPreset& p : presets)
    if (p.color.a != 255) __builtin_trap();

  // What the window writes at exit reads back the same at the next start.
  const std::wstring scratch = fuzz::ScratchFolder();
  if (!scratch.empty()) {
    CConfigFile written;
    WriteCustomLayerPresets(written, kSection, presets);
    const std::wstring saved = scratch + L"presets.xml";
    // Presets that came from arbitrary input must always be writable, so a failed save or reopen
    // counts as an error.
    if (!written.Save(saved)) __builtin_trap();
    CConfigFile reopened;
    if (!reopened.Open(saved)) __builtin_trap();
    TCustomLayerPresets again;
    ReadCustomLayerPresets(reopened, kSection, again);
    for (int i = 0; i < kCustomLayerSlots; ++i) {
      const TCustomLayerPreset& p = presets[size_t(i)];
      // Only named slots have to survive the round trip; an unnamed one may read back differently.
      if (!p.name.empty() && !SamePreset(p, again[size_t(i)])) __builtin_trap();
    }
  }

  // Declared before the document, which holds its address, so that it is destroyed after it.
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  if (!doc.Initialize(16, 16)) return 0;
  int index = -1;
  // Gives the presets a document that already has a layer in it.
  if (!doc.AddLayer32(&index, false)) return 0;
  CMangaUndo undo;
  for (const TCustomLayerPreset& p : presets) {
    if (p.name.empty()) continue;
    // The count must rise by exactly one on success and stay the same on refusal, which catches a
    // layer left behind by a failed add.
    const int before = doc.LayerNum();
    const bool added = AddCustomLayer(doc, &undo, p);
    if (doc.LayerNum() != before + (added ? 1 : 0)) __builtin_trap();
    if (!added) continue;
    // The new layer is reached as the active one, so adding must also select it, with name and
    // opacity taken over unchanged.
    const CMangaLayer* layer = doc.ActiveLayer();
    if (!layer || layer->Name() != p.name || layer->Alpha() != p.alpha) __builtin_trap();
    // A file can pair any mode with any type, but through mode may only end up on a folder.
    if (layer->Mode() == layerModeThrough && layer->Type() != layerTypeFolder) __builtin_trap();
  }
  return 0;
}
