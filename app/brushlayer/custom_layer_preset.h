#pragma once
// The eight custom layer presets of the layer window: the record, its codes
// for layer kinds and blend modes, the captions of the preset menus, the
// description of a layer to be captured, capturing a layer into a preset and
// adding a layer from one.
//
// Kind codes: 0 1-bit (captured from 1-bit and text layers), 1 8-bit,
// 2 32-bit, 3 vector, 4 folder. Blend codes: 0..5 the modes normal ..
// screen, 6 pass-through, 7..11 the modes lighten .. burn. Both are kept as
// read from the settings and written back unchanged; only their use checks
// them: a blend code above 11 adds a normal layer, pass-through is given to
// folders only, and a kind code above 4 adds nothing.
#include <array>
#include <cstdint>
#include <string>

#include "engine/document/manga_layer_kind.h"
#include "engine/image/pixel.h"

namespace neet {
class CConfigFile;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
}  // namespace neet

// One custom-layer slot; a slot with an empty name is free.
struct TCustomLayerPreset {
  uint8_t type = 0;
  uint8_t mode = 0;
  uint8_t alpha = 255;
  neet::TBpp32 color = neet::Bpp32(0xff000000u);
  bool draft = false;
  bool halftoneEnabled = false;
  int32_t halftoneLine = 60;
  std::wstring name;
};

constexpr int kCustomLayerSlots = 8;
using TCustomLayerPresets = std::array<TCustomLayerPreset, kCustomLayerSlots>;

uint8_t CustomKindCode(neet::TLayerType type);
uint8_t CustomBlendCode(neet::TLayerMode mode);
// The mode a blend code gives a new layer of the kind (see above).
neet::TLayerMode CustomBlendMode(uint8_t code, bool folder);

// A menu entry of slot i: "&<i + 1> <name>" ('&' in the name doubled, so
// the digit is the accelerator) and enabled, or "Undefined<i>" and disabled.
struct TPresetCaption {
  std::wstring text;
  bool enabled = false;
};
TPresetCaption CustomPresetCaption(int slot, const TCustomLayerPreset& preset);
// The combo line of slot i in the capture dialog: the name or "Undefined<i>".
std::wstring CustomPresetLine(int slot, const TCustomLayerPreset& preset);
// The first slot without a name, 0 when all have one.
int FirstFreePreset(const TCustomLayerPresets& presets);

// "8bpp 100% [Normal] ...": kind prefix (none for text layers), opacity as
// the layer window writes it, the blend mode's name from the engine texts.
std::wstring CustomPresetDescription(const neet::CMangaLayer& layer);

// The layer as a preset named name: the record's defaults, then kind and
// blend codes, opacity, draft and colour (alpha included) of every kind, and
// the screen (on, line count) of an 8-bit layer only.
TCustomLayerPreset CaptureCustomPreset(const neet::CMangaLayer& layer, const std::wstring& name);

// Adds a layer from the preset above the active layer (as the add commands
// place one, clipped when the layer right above it is), records "Layer Add"
// and sets the preset's properties on it.
// False, nothing recorded, for an unknown kind code, a full document, or
// while another edit holds the edit lock (its progress window lets the
// menus through, and a new layer would shift the indices it works by).
bool AddCustomLayer(neet::CMangaEngine& engine, neet::CMangaUndo* undo, const TCustomLayerPreset& preset);

// The slots in a settings section: keys "CustomLayerType<i>" ..
// "CustomLayerName<i>" per slot. Reading overwrites a field only from a key
// of the right type and range (a byte field out of 0..255 keeps what it
// had), and the colour's alpha is 255 afterwards. Writing puts out the named
// slots only.
void ReadCustomLayerPresets(const neet::CConfigFile& store, const char* section, TCustomLayerPresets& presets);
void WriteCustomLayerPresets(neet::CConfigFile& store, const char* section, const TCustomLayerPresets& presets);
