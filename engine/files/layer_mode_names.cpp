/*
 * Converts layer settings to and from their stored words through two tables in which a value's
 * number is its position. Writing indexes a table and reading searches it, so moving an entry
 * changes the meaning of documents already saved.
 */
#include "engine/files/layer_mode_names.h"

#include <iterator>
#include <string_view>

namespace neet {

namespace {

// Indexed by TLayerMode.
constexpr std::string_view kModeNames[] = {"through", "normal", "mul",  "add",  "inverse", "overlay",
                                           "screen",  "light",  "dark", "diff", "dodge",   "burn"};
// Indexed by TLayerAA.
constexpr std::string_view kAANames[] = {"each", "on", "off"};

}  // namespace

std::string ModeString(TLayerMode mode) {
  const int32_t i = mode;
  // The range check comes before the indexing: 12 or -1 gives "normal" instead of reading outside
  // the table.
  return std::string(i >= 0 && i < int32_t(std::size(kModeNames)) ? kModeNames[i]
                                                                  : kModeNames[layerModeNormal]);
}

TLayerMode StringMode(std::string name) {
  // "mul" matches at index 2, which is cast straight back to the mode.
  for (size_t i = 0; i < std::size(kModeNames); ++i)
    if (name == kModeNames[i]) return TLayerMode(i);
  return layerModeNormal;
}

std::string AAString(TLayerAA aa) {
  const int32_t i = aa;
  return std::string(i >= 0 && i < int32_t(std::size(kAANames)) ? kAANames[i] : kAANames[layerAAEach]);
}

TLayerAA StringAA(std::string name) {
  for (size_t i = 0; i < std::size(kAANames); ++i)
    if (name == kAANames[i]) return TLayerAA(i);
  return layerAAEach;
}

}  // namespace neet
