#include "engine/image/colour_transform_table.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(ColourTransformTableTest, HsvToRgbTable) {
  CColorTransformTable table;
  table.CreateHSV2RGB();
  TBpp32 c{1, 2, 3, 99};
  table.HSV2RGB(0, 0, 65535, c);  // saturation index 0, value index 31
  EXPECT_EQ(c, (TBpp32{247, 247, 247, 99}));
  table.HSV2RGB(0, 65535, 65535, c);
  EXPECT_EQ(c.r, 247);
  EXPECT_EQ(c.b, 247 / 32);
  // Inputs outside the table are clamped to its edges, not read past them.
  TBpp32 edge{}, beyond{};
  table.HSV2RGB(359, 65535, 65535, edge);
  table.HSV2RGB(720, 1 << 20, 1 << 20, beyond);
  EXPECT_EQ(edge, beyond);
  table.HSV2RGB(-50, -1, -1, beyond);
  EXPECT_EQ(beyond, (TBpp32{}));
}

TEST(ColourTransformTableTest, RgbToHsvTable) {
  CColorTransformTable table;
  table.CreateRGB2HSV();
  int h, s, v;
  table.RGB2HSV(TBpp32{0, 0, 255, 255}, &h, &s, &v);  // red
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 65536);
  EXPECT_EQ(v, 65536);
  table.RGB2HSV(TBpp32{100, 100, 100, 0}, &h, &s, &v);
  EXPECT_EQ(h, -65536);
  EXPECT_EQ(s, 0);
}

}  // namespace
}  // namespace neet
