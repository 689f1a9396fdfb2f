/*
 * Checks bit runs inside byte arrays, where bit 0 is the lowest bit of the first byte. BitCopy and
 * BitFill are compared with a model that moves one bit at a time through BitGet and BitPut, over
 * many offsets, lengths and raster operations. Fixed examples pin down the lookup table, the bit
 * reversal and the base forms, which handle at most one byte per call.
 */
#include "engine/image/bit_flags.h"

#include <bitset>
#include <cstring>

#include <gtest/gtest.h>

namespace neet {
namespace {

// The mask sections differ in which side of bit n they cover: f[8 + 3] = 7 is the bits below bit
// 3, f[16 + 7] = 128 is bit 7 upwards.
TEST(BitFlagsTest, Table) {
  const uint32_t* f = BitFlags();
  EXPECT_EQ(f[3], 8u);
  EXPECT_EQ(f[8 + 3], 7u);
  EXPECT_EQ(f[16], 255u);
  EXPECT_EQ(f[16 + 7], 128u);
  EXPECT_EQ(f[24 + 7], 255u);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(f[kBitCount8 + v], std::bitset<8>(v).count());
  EXPECT_EQ(f[kBitCount4 + 15], 4u);
  EXPECT_EQ(f[kBitCount2 + 3], 2u);
}

TEST(BitFlagsTest, UpsideDown) {
  uint8_t b = 0x01;
  BitUpsideDown8(&b);
  EXPECT_EQ(b, 0x80);
  // 1011 0001 read backwards is 1000 1101, or 0x8D.
  b = 0xB1;
  BitUpsideDown8(&b);
  EXPECT_EQ(b, 0x8D);
}

// BitCopy against a bit-by-bit model for every operation, at source and
// destination offsets across byte boundaries.
TEST(BitFlagsTest, CopyMatchesBitModel) {
  // The furthest run ends at bit 8 + 30 = 38 of 48, so the last byte stays a guard against stray
  // writes.
  uint8_t src[6];
  for (int i = 0; i < 6; ++i) src[i] = uint8_t(0x5A ^ (i * 37));
  // Operation 5 has no case in the model, so it must leave the destination as it was.
  for (int rop = 0; rop <= 5; ++rop)
    for (int srcBit = 0; srcBit < 9; ++srcBit)
      for (int dstBit = 0; dstBit < 9; ++dstBit)
        for (int count = 0; count <= 30; ++count) {
          uint8_t dst[6], expect[6];
          for (int i = 0; i < 6; ++i) dst[i] = expect[i] = uint8_t(0xC3 + 11 * i);
          for (int i = 0; i < count; ++i) {
            const bool s = BitGet(src, srcBit + i), d = BitGet(expect, dstBit + i);
            bool r = d;
            switch (rop) {
              case 0: r = s; break;
              case 1: r = d && s; break;
              case 2: r = d || s; break;
              case 3: r = d && !s; break;
              case 4: r = d != s; break;
            }
            BitPut(expect, dstBit + i, r);
          }
          BitCopy(src, srcBit, count, dst, dstBit, rop);
          ASSERT_EQ(std::memcmp(dst, expect, 6), 0)
              << "rop " << rop << " src " << srcBit << " dst " << dstBit << " count " << count;
        }
}

TEST(BitFlagsTest, FillSetsExactlyTheRun) {
  for (int rop = 0; rop <= 4; ++rop)
    for (int v = 0; v <= 1; ++v)
      for (int dstBit = 0; dstBit < 9; ++dstBit)
        for (int count = 0; count <= 30; ++count) {
          uint8_t dst[6], expect[6];
          for (int i = 0; i < 6; ++i) dst[i] = expect[i] = uint8_t(0x96 + 7 * i);
          for (int i = 0; i < count; ++i) {
            const bool d = BitGet(expect, dstBit + i);
            const bool r = rop == 0 ? v : rop == 1 ? d && v : rop == 2 ? d || v : rop == 3 ? d && !v : d != bool(v);
            BitPut(expect, dstBit + i, r);
          }
          BitFill(dst, dstBit, count, v, rop);
          ASSERT_EQ(std::memcmp(dst, expect, 6), 0) << "rop " << rop << " dst " << dstBit << " count " << count;
        }
  uint8_t row[2] = {0, 0};
  // Bits 3 to 7 of the first byte and 0 to 4 of the second make up the ten.
  BitFill(row, 3, 10, true, ropCopy);
  EXPECT_EQ(row[0], 0xF8);
  EXPECT_EQ(row[1], 0x1F);
}

TEST(BitFlagsTest, BaseFormsStayInTheSourceByte) {
  const uint8_t src[2] = {0xFF, 0xFF};
  uint8_t dst[3] = {0, 0, 0};
  // Those three bits land on bits 6 and 7 and on bit 0 of the next byte.
  BitCopyBase(src, 5, 8, dst, 6, ropCopy);  // only 3 bits are left in the source byte
  EXPECT_EQ(dst[0], 0xC0);
  EXPECT_EQ(dst[1], 0x01);
  EXPECT_EQ(dst[2], 0x00);
  uint8_t fill[3] = {0, 0, 0};
  BitFillBase(fill, 4, 20, true, ropCopy);  // at most 8 bits
  EXPECT_EQ(fill[0], 0xF0);
  EXPECT_EQ(fill[1], 0x0F);
  EXPECT_EQ(fill[2], 0x00);
}

}  // namespace
}  // namespace neet
