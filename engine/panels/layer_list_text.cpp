/*
 * Composes the strings of a layer row and the shortened name for message boxes. LayerListName
 * supplies the start of both the compact text and the first detail line, while the second detail
 * line is built on its own from the blend mode or mask type. The functions keep no state and read
 * everything from the layer passed in.
 */
#include "engine/panels/layer_list_text.h"

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"

namespace neet {

namespace {

// Engine messages of the blend modes 0 .. 11 and of the two mask types.
constexpr int kMessageModeFirst = 98;
// Mode 11 maps to message 109, directly before the mask messages, so a larger count would make
// mode 12 read as a mask.
constexpr int kModeCount = 12;
constexpr int kMessageMask = 110;
constexpr int kMessageMaskInverted = 111;

bool HasTone(const CMangaLayer& layer) {
  return layer.Type() == layerType8 && layer.HalftoneType() != halftoneNone;
}

}  // namespace

std::wstring LayerListName(const CMangaLayer& layer) {
  std::wstring name = layer.Name();
  const int materials = layer.Materials().Materials().count();
  if (materials > 0) name += L" @" + std::to_wstring(materials);
  return name;
}

std::wstring LayerCompactText(const CMangaLayer& layer) {
  std::wstring text = LayerListName(layer);
  // Tested before the type, so an 8-bit mask layer reads " (Mask)" and its depth is not shown.
  if (layer.Masking()) return text + L" (Mask)";
  switch (layer.Type()) {
    case layerType32:
      return text + L" (32bpp)";
    case layerType8:
      if (HasTone(layer)) return text + L" (8bpp/" + std::to_wstring(layer.HalftoneLine()) + L"L)";
      return text + L" (8bpp)";
    case layerType1:
      return text + L" (1bpp)";
    case layerTypeVector:
      return text + L" (Vector)";
    default:
      return text;
  }
}

std::wstring LayerDetailLine1(const CMangaLayer& layer) {
  // Integer division rounds down: alpha 128 gives 12800 / 255 = 50, and alpha 254 gives 99.
  std::wstring text = LayerListName(layer) + L" [" + std::to_wstring(layer.Alpha() * 100 / 255) + L"%";
  if (HasTone(layer)) text += L" " + std::to_wstring(layer.HalftoneLine()) + L"L";
  return text + L"]";
}

std::wstring LayerDetailLine2(const CMangaLayer& layer) {
  std::wstring text;
  if (layer.Masking())
    text = S(layer.MaskingType() == 1 ? kMessageMaskInverted : kMessageMask);
  else if (layer.Mode() >= 0 && layer.Mode() < kModeCount)  // documents may carry any number
    text = S(kMessageModeFirst + layer.Mode());
  if (layer.TypeBitmap()) text += L" " + std::to_wstring(layer.SizeView()) + L"KB";
  return text;
}

std::wstring LayerNameInMessage(const CMangaLayer& layer) {
  const std::wstring& name = layer.Name();
  if (name.size() <= kMessageNameLength) return name;
  return name.substr(0, kMessageNameLength) + L"\u2026";
}

}  // namespace neet
