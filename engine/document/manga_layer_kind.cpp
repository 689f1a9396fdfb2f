/*
 * Turns a layer's stored blend mode into a blit kind by picking one column of a constant table,
 * through a single range-checked lookup.
 */
#include "engine/document/manga_layer_kind.h"

namespace neet {
namespace {

// Rows pair up by position with the TLayerMode values, so reordering them would change how
// existing documents blend.
struct TModeOps {
  TBltType merge;
  TBltType clip;
};

// Indexed by mode 0..11.
constexpr TModeOps kModeOps[] = {
    {bltNormalDA, bltNormal},    // through
    {bltNormalDA, bltNormal},    // normal
    {bltMulDA, bltMul},          // multiply
    {bltAddDA, bltAdd},          // add
    {bltInverseDA, bltInverse},  // inverse
    {bltOverlayDA, bltOverlay},  // overlay
    {bltScreenDA, bltScreen},    // screen
    {bltLightDA, bltLight},      // lighten
    {bltDarkDA, bltDark},        // darken
    {bltDiffDA, bltDiff},        // difference
    {bltDodgeDA, bltDodge},      // dodge
    {bltBurnDA, bltBurn},        // burn
};

const TModeOps& OpsOf(int32_t mode) {
  constexpr int32_t count = int32_t(sizeof(kModeOps) / sizeof(kModeOps[0]));
  // Mode 12 or -1 falls back to row 1, keeping the index inside the table.
  return kModeOps[(mode >= 0 && mode < count) ? mode : layerModeNormal];
}

}  // namespace

TBltType MergeOp(int32_t mode) { return OpsOf(mode).merge; }

TBltType ClipOp(int32_t mode) { return OpsOf(mode).clip; }

}  // namespace neet
