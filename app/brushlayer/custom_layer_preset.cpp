/*
 * Turns layers into presets and presets back into layers, and carries the slots to and from the
 * settings. Capturing maps the engine's kind and blend mode to one-byte codes; adding maps them
 * back, and only there are out-of-range codes dealt with. An empty name marks a free slot, which
 * the captions, the search for a free slot and the writer each test. AddCustomLayer alone changes
 * a document, and it does so under the event lock.
 */
#include "app/brushlayer/custom_layer_preset.h"

#include "engine/base/arith.h"
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/manga_undo.h"

namespace {

// Engine texts 98..109: the blend modes' names, pass-through first.
constexpr int kBlendTextFirst = 98;
// Pass-through sits between screen (5) and lighten (7), so a code below it is the engine's mode
// less one, while a code above it equals the mode.
constexpr uint8_t kThroughCode = 6;
constexpr uint8_t kLastBlendCode = 11;

}  // namespace

// Text layers share code 0 with 1-bit layers, so a preset captured from a text layer adds a 1-bit
// layer.
uint8_t CustomKindCode(neet::TLayerType type) {
  switch (type) {
    case neet::layerType8: return 1;
    case neet::layerType32: return 2;
    case neet::layerTypeVector: return 3;
    case neet::layerTypeFolder: return 4;
    default: return 0;  // 1-bit and text layers
  }
}

// Screen, mode 6, becomes code 5, and the mode after it, 7, stays 7, which leaves 6 for
// pass-through. A mode outside the known range is stored as normal.
uint8_t CustomBlendCode(neet::TLayerMode mode) {
  if (mode == neet::layerModeThrough) return kThroughCode;
  if (mode >= neet::layerModeNormal && mode <= neet::layerModeScreen) return uint8_t(mode - 1);
  if (mode > neet::layerModeScreen && mode <= neet::layerModeBurn) return uint8_t(mode);
  return 0;
}

// The inverse of CustomBlendCode: code 5 gives mode 6, code 7 gives mode 7. The upper bound is
// tested before the last cast, so a stored 200 ends as normal and not as a mode the engine lacks.
neet::TLayerMode CustomBlendMode(uint8_t code, bool folder) {
  if (code == kThroughCode) return folder ? neet::layerModeThrough : neet::layerModeNormal;
  if (code < kThroughCode) return neet::TLayerMode(code + 1);
  if (code <= kLastBlendCode) return neet::TLayerMode(code);
  return neet::layerModeNormal;
}

TPresetCaption CustomPresetCaption(int slot, const TCustomLayerPreset& preset) {
  TPresetCaption caption;
  if (preset.name.empty()) {
    caption.text = L"Undefined" + std::to_wstring(slot);
    return caption;
  }
  // A single '&' in a menu text marks the accelerator and is not drawn, so "A&B" has to become
  // "A&&B" to read as typed.
  std::wstring name;
  for (wchar_t c : preset.name) {
    name += c;
    if (c == L'&') name += L'&';
  }
  caption.text = L"&" + std::to_wstring(slot + 1) + L" " + name;
  caption.enabled = true;
  return caption;
}

// Combo lines have no accelerators, so unlike the menu caption the name goes in unchanged and
// without a number.
std::wstring CustomPresetLine(int slot, const TCustomLayerPreset& preset) {
  return preset.name.empty() ? L"Undefined" + std::to_wstring(slot) : preset.name;
}

// A result of 0 can also mean that slot 0 is taken, so a caller that must not replace a preset has
// to look at the slot's name.
int FirstFreePreset(const TCustomLayerPresets& presets) {
  for (int i = 0; i < kCustomLayerSlots; ++i)
    if (presets[size_t(i)].name.empty()) return i;
  return 0;
}

std::wstring CustomPresetDescription(const neet::CMangaLayer& layer) {
  std::wstring text;
  switch (layer.Type()) {
    case neet::layerType1: text = L"1bpp "; break;
    case neet::layerType8: text = L"8bpp "; break;
    case neet::layerType32: text = L"32bpp "; break;
    case neet::layerTypeVector: text = L"Vector "; break;
    case neet::layerTypeFolder: text = L"Folder "; break;
    default: break;
  }
  // The percentage is cut, not rounded: 128 gives 50.19 and reads 50%, 254 gives 99.6 and reads
  // 99%, so only 255 reads 100%.
  text += std::to_wstring(neet::TruncToInt32(double(layer.Alpha()) / 255.0 * 100.0)) + L"%";
  // The mode is an offset into the engine texts, so one outside the table leaves the brackets
  // empty instead of fetching an unrelated text.
  const int mode = int(layer.Mode());
  text += L" [" + (mode >= 0 && mode <= neet::layerModeBurn ? neet::S(kBlendTextFirst + mode) : std::wstring()) + L"]";
  text += L" ...";
  return text;
}

TCustomLayerPreset CaptureCustomPreset(const neet::CMangaLayer& layer, const std::wstring& name) {
  TCustomLayerPreset preset;
  preset.name = name;
  preset.type = CustomKindCode(layer.Type());
  preset.mode = CustomBlendCode(layer.Mode());
  preset.alpha = layer.Alpha();
  preset.draft = layer.Draft();
  preset.color = layer.Color();
  if (layer.Type() == neet::layerType8) {
    preset.halftoneEnabled = layer.HalftoneType() != neet::halftoneNone;
    preset.halftoneLine = layer.HalftoneLine();
  }
  return preset;
}

bool AddCustomLayer(neet::CMangaEngine& engine, neet::CMangaUndo* undo, const TCustomLayerPreset& preset) {
  neet::CEventLockScope lock;
  if (!lock.Held()) return false;
  // Read before the layer is added, because the undo step takes both the index active before and
  // the one active after.
  const int before = engine.ActiveIndex();
  int index = -1;
  neet::CMangaLayer* layer = nullptr;
  switch (preset.type) {
    case 0: layer = engine.AddLayer1(&index, true); break;
    case 1: layer = engine.AddLayer8(&index, true); break;
    case 2: layer = engine.AddLayer32(&index, true); break;
    case 3: layer = engine.AddLayerVector(&index, true); break;
    case 4: layer = engine.AddLayerFolder(&index, true); break;
    default: return false;
  }
  // Nothing has been recorded yet, so a failed add leaves no undo step behind.
  if (!layer) return false;
  neet::JoinClippingGroup(engine, engine.ActiveIndex());
  if (undo) undo->PushUndoLayerAdd(engine.ActiveIndex(), "Layer Add", before);
  // Also for code 0 (normal): a new folder starts in pass-through, and a
  // preset taken from a normal folder must give a normal one.
  layer->SetMode(CustomBlendMode(preset.mode, layer->Type() == neet::layerTypeFolder));
  layer->SetName(preset.name);
  layer->SetAlpha(preset.alpha);
  layer->SetDraft(preset.draft);
  // Capture stores a colour for every kind, but it is applied to 1-bit and 8-bit layers only.
  if (preset.type == 0 || preset.type == 1) layer->SetColor(preset.color);
  // The preset holds only the switch and the line count, so the screen is always added with
  // circles.
  if (preset.type == 1 && preset.halftoneEnabled) layer->SetHalftone(neet::halftoneCircle, preset.halftoneLine, true);
  engine.Edit();
  return true;
}

void ReadCustomLayerPresets(const neet::CConfigFile& store, const char* section, TCustomLayerPresets& presets) {
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    TCustomLayerPreset& slot = presets[size_t(i)];
    const std::string n = std::to_string(i);
    // A value beyond a byte (a damaged or hand-edited file) keeps the
    // default: cut to a byte it would name another kind, mode or colour.
    auto readByte = [&](const char* key, uint8_t& field) {
      int32_t v = 0;
      if (neet::ConfigGetNum(store, section, key + n, v) && v >= 0 && v <= 255) field = uint8_t(v);
    };
    readByte("CustomLayerType", slot.type);
    readByte("CustomLayerMode", slot.mode);
    readByte("CustomLayerAlpha", slot.alpha);
    readByte("CustomLayerColorR", slot.color.r);
    readByte("CustomLayerColorG", slot.color.g);
    readByte("CustomLayerColorB", slot.color.b);
    // The settings have no key for the colour's alpha, so it is set here whatever the slot held
    // before.
    slot.color.a = 255;
    int32_t v = 0;
    neet::ConfigGetBool(store, section, "CustomLayerDraft" + n, slot.draft);
    neet::ConfigGetBool(store, section, "CustomLayerHalftoneEnabled" + n, slot.halftoneEnabled);
    if (neet::ConfigGetNum(store, section, "CustomLayerHalftoneLine" + n, v)) slot.halftoneLine = v;
    neet::ConfigGetStrN(store, section, "CustomLayerName" + n, slot.name);
  }
}

void WriteCustomLayerPresets(neet::CConfigFile& store, const char* section, const TCustomLayerPresets& presets) {
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    const TCustomLayerPreset& slot = presets[size_t(i)];
    // A free slot writes no keys, and any the store already has for it stay as they are.
    if (slot.name.empty()) continue;
    const std::string n = std::to_string(i);
    neet::ConfigSetNum(store, section, "CustomLayerType" + n, slot.type);
    neet::ConfigSetNum(store, section, "CustomLayerMode" + n, slot.mode);
    neet::ConfigSetNum(store, section, "CustomLayerAlpha" + n, slot.alpha);
    neet::ConfigSetNum(store, section, "CustomLayerColorR" + n, slot.color.r);
    neet::ConfigSetNum(store, section, "CustomLayerColorG" + n, slot.color.g);
    neet::ConfigSetNum(store, section, "CustomLayerColorB" + n, slot.color.b);
    neet::ConfigSetBool(store, section, "CustomLayerDraft" + n, slot.draft);
    neet::ConfigSetBool(store, section, "CustomLayerHalftoneEnabled" + n, slot.halftoneEnabled);
    neet::ConfigSetNum(store, section, "CustomLayerHalftoneLine" + n, slot.halftoneLine);
    neet::ConfigSetStrN(store, section, "CustomLayerName" + n, slot.name);
  }
}
