/*
 * Fills one palette to its capacity and checks that duplicates are refused, lookups give a
 * position or -1, and a full palette stops growing.
 */
#include "engine/image/palette.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(PaletteTest, AddSearchesAndStopsAtCapacity) {
  CPalette p;
  EXPECT_TRUE(p.Add(Bpp32(0xff102030u)));
  EXPECT_FALSE(p.Add(Bpp32(0xff102030u)));
  EXPECT_TRUE(p.Add(Bpp32(0x80102030u)));  // differs only in alpha
  EXPECT_EQ(p.Count(), 2);
  EXPECT_EQ(p.Index(Bpp32(0x80102030u)), 1);
  EXPECT_EQ(p.Index(Bpp32(0)), -1);

  // Two colours are in already, so i runs from 0 to 253 to reach 256.
  for (uint32_t i = 0; p.Count() < CPalette::kCapacity; ++i) p.AddForce(Bpp32(i));
  EXPECT_TRUE(p.Add(Bpp32(0xdeadbeefu)));  // full: true, nothing added
  EXPECT_EQ(p.Count(), 256);
  EXPECT_EQ(p.Index(Bpp32(0xdeadbeefu)), -1);
  p.AddForce(Bpp32(1));
  EXPECT_EQ(p.Count(), 256);
  p.Clear();
  EXPECT_EQ(p.Count(), 0);
}

}  // namespace
}  // namespace neet
