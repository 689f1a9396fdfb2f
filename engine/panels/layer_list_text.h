#pragma once
// The texts of a layer list row, in the interface language: the one-line
// form, and the two lines of the detail form; and the name as the layer
// window's questions show it.
//
//   name        the layer's name, then " @" and the material count when it
//               has materials
//   compact     name + kind suffix: " (Mask)" for a mask layer, else
//               " (32bpp)", " (8bpp)" or " (8bpp/<lines>L)" with a screen
//               tone, " (1bpp)", " (Vector)"; text layers and folders none
//   line 1      name + " [" + opacity·100/255 (truncated) + "%"
//               (+ " <lines>L" for an 8-bit layer with a screen tone) + "]"
//   line 2      the blend mode's name, or for a mask layer "Mask" / "Mask
//               (Invert)" by its mask type; bitmap layers append " <size>KB"
//               (CMangaLayer::SizeView)
#include <cstddef>
#include <string>

namespace neet {

class CMangaLayer;

std::wstring LayerListName(const CMangaLayer& layer);
std::wstring LayerCompactText(const CMangaLayer& layer);
std::wstring LayerDetailLine1(const CMangaLayer& layer);
std::wstring LayerDetailLine2(const CMangaLayer& layer);

// The layer's name in a question about it. A name pasted from a whole page
// would make the message box taller than the screen, its buttons out of
// reach: past kMessageNameLength characters it is cut and ends in "…".
constexpr size_t kMessageNameLength = 100;
std::wstring LayerNameInMessage(const CMangaLayer& layer);

}  // namespace neet
