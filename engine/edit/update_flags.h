#pragma once
// The update flag words that edits hand to the main window's update
// broadcast: which panels and views must refresh after the edit. Each is
// named for the edit that returns it; the bit meanings belong to the
// broadcast.
#include <cstdint>

namespace neet {

constexpr int32_t kUpdateNone = 0;
// Selection fill, border stroke and clear.
constexpr int32_t kUpdateFillSelect = 0x221;
// Layer mirror and upside-down flip.
constexpr int32_t kUpdateLayerMirror = 0x121;

}  // namespace neet
