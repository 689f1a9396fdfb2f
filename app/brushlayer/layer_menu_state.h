#pragma once
// The layer window's Layer menu: which items are enabled and checked for a
// document state, decided without a window.
#include <array>

#include "app/brushlayer/custom_layer_preset.h"

namespace neet {
class CMangaEngine;
}

struct TLayerMenuState {
  bool add = false;         // the five add items
  bool addFile = false;
  bool addCustom = false;   // the submenu
  std::array<TPresetCaption, kCustomLayerSlots> custom{};
  bool copy = false;
  bool remove = false;
  bool property = false;
  bool raster = false;
  bool mask = false;
  bool maskInverse = false;
  bool maskChecked = false;
  bool maskInverseChecked = false;
};

// engine null: no document. transforming: a free transform of the floating
// selection is pending. Everything is off then; otherwise with n layers and
// the active layer A: adding (and adding from files and presets) while
// n < 1024; copy when the document allows a duplicate; remove when it
// allows a removal and A is not locked; properties when A is not locked;
// rasterize for a vector layer or folder while n < 1024; the mask items for
// a maskable or masked A unless A is clipped, a masked A's kind checked.
TLayerMenuState LayerMenuState(const neet::CMangaEngine* engine, bool transforming, const TCustomLayerPresets& presets);
