/*
 * Checks the translation of layer blend modes and anti-aliasing settings to words and back.
 * Unknown values and words never fail: modes fall back to normal, anti-aliasing to each.
 */
#include "engine/files/layer_mode_names.h"

#include <gtest/gtest.h>

#include <string>

namespace neet {
namespace {

TEST(LayerModeNames, ModesBothWays) {
  // The position in this list is the numeric value of the mode, so the order has to follow
  // TLayerMode.
  const char* names[] = {"through", "normal", "mul",  "add",  "inverse", "overlay",
                         "screen",  "light",  "dark", "diff", "dodge",   "burn"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ModeString(TLayerMode(i)), names[i]);
    EXPECT_EQ(StringMode(names[i]), TLayerMode(i));
  }
  // 12 is the first value past the list and -1 the last before it, so both ends of the range are
  // covered.
  EXPECT_EQ(ModeString(TLayerMode(12)), "normal");
  EXPECT_EQ(ModeString(TLayerMode(-1)), "normal");
  EXPECT_EQ(StringMode(ModeString(TLayerMode(40))), layerModeNormal);
  // Only the whole word in its own case matches.
  for (const std::string& word :
       {std::string("BURN"), std::string("burn "), std::string("bur"), std::string("burn\0", 5),
        std::string(), std::string("Normal"), std::string("x")})
    EXPECT_EQ(StringMode(word), layerModeNormal) << word;
}

TEST(LayerModeNames, AntiAliasingBothWays) {
  EXPECT_EQ(AAString(layerAAEach), "each");
  EXPECT_EQ(AAString(layerAAOn), "on");
  EXPECT_EQ(AAString(layerAAOff), "off");
  EXPECT_EQ(AAString(TLayerAA(7)), "each");
  EXPECT_EQ(AAString(TLayerAA(-1)), "each");
  EXPECT_EQ(StringAA("each"), layerAAEach);
  EXPECT_EQ(StringAA("on"), layerAAOn);
  EXPECT_EQ(StringAA("off"), layerAAOff);
  for (const char* word : {"", "ON", "of", "off ", "true"}) EXPECT_EQ(StringAA(word), layerAAEach) << word;
}

}  // namespace
}  // namespace neet
