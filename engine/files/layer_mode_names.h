#pragma once
// The words layered documents store for a layer's blend mode and for the
// anti-aliasing of a vector layer's objects. Both directions are total, so
// a document holding a word it does not know still opens: an unknown value
// writes as "normal" or "each", an unknown word reads as normal or each.
// Words compare byte for byte (same length, same bytes, case-sensitive).
//
// Modes 0..11: "through", "normal", "mul", "add", "inverse", "overlay",
// "screen", "light", "dark", "diff", "dodge", "burn".
// Anti-aliasing 0..2: "each", "on", "off".
#include <string>

#include "engine/document/manga_layer_kind.h"

namespace neet {

std::string ModeString(TLayerMode mode);
TLayerMode StringMode(std::string name);
std::string AAString(TLayerAA aa);
TLayerAA StringAA(std::string name);

}  // namespace neet
