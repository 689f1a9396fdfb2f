/*
 * Exercises a growable stream with one cursor, made of a byte position and a bit position, shared
 * by reads, writes and seeks. Writes enlarge the buffer in steps of the constructor's argument,
 * while reads are limited by the allocated size and not by how much was written. Once a bit write
 * leaves the cursor off a byte boundary, later whole values are stored across bytes, so they must
 * be read back in the same order and widths.
 */
#include "engine/image/bit_stream.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(BitStreamTest, ByteModeWritesLittleEndianAndGrowsInSteps) {
  CBitStream s(1024);
  EXPECT_EQ(s.Size(), 0u);
  ASSERT_TRUE(s.WriteDWORD(0x11223344u));
  EXPECT_EQ(s.Size(), 1024u);
  EXPECT_EQ(s.Position(), 4u);
  EXPECT_EQ(s.Buffer()[0], 0x44);
  EXPECT_EQ(s.Buffer()[3], 0x11);

  std::vector<uint8_t> big(2048 - 4, 7);
  ASSERT_TRUE(s.WriteBufferByte(big.data(), ptrdiff_t(big.size())));
  EXPECT_EQ(s.Size(), 3072u);  // 1024 + 1024 × (2044 / 1024 + 1)
  // An empty write succeeds, unlike the empty read in the next test.
  EXPECT_TRUE(s.WriteBufferByte(big.data(), 0));
  EXPECT_EQ(s.Position(), 2048u);

  CBitStream t(1024);
  std::vector<uint8_t> packed(2048, 1);
  // 1024 × (2048 / 1024 + 1) = 3072, although 2048 would have held the data.
  ASSERT_TRUE(t.WriteBufferByte(packed.data(), 2048));
  EXPECT_EQ(t.Size(), 3072u);  // a large request grows by whole steps beyond it

  s.SeekSet();
  EXPECT_EQ(s.ReadDWORD(), 0x11223344u);
  EXPECT_EQ(s.ReadWORD(), 0x0707);
  s.Free();
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_EQ(s.Position(), 0u);
}

TEST(BitStreamTest, ReadsStopAtTheAllocatedSize) {
  CBitStream s(8);
  EXPECT_EQ(s.ReadBYTE(), 0);
  uint8_t target[4] = {9, 9, 9, 9};
  EXPECT_FALSE(s.ReadBufferByte(target, 1));
  ASSERT_TRUE(s.WriteDWORD(5));
  ASSERT_TRUE(s.SeekByte(2));  // position 6 of 8
  // Four bytes are wanted and two are left: the read gives 0 and the cursor stays.
  EXPECT_EQ(s.ReadDWORD(), 0u);
  EXPECT_EQ(s.Position(), 6u);
  EXPECT_FALSE(s.ReadBufferByte(target, 3));
  EXPECT_TRUE(s.ReadBufferByte(target, 2));
  EXPECT_FALSE(s.ReadBufferByte(target, 0));
  EXPECT_EQ(s.Position(), 8u);
  EXPECT_EQ(s.ReadBYTE(), 0);
}

TEST(BitStreamTest, BitModeRoundTrip) {
  CBitStream s(16);
  ASSERT_TRUE(s.WriteBit(5, 3));
  // The value 101 fills the low three bits and the alignment sets the five above: 1111 1101 =
  // 0xFD.
  ASSERT_TRUE(s.WriteAlignBYTE(true));
  EXPECT_EQ(s.Buffer()[0], 0xFD);
  EXPECT_EQ(s.Position(), 1u);
  EXPECT_EQ(s.BitPosition(), 0);

  s.SeekSet();
  ASSERT_TRUE(s.WriteBit(1, 1));  // now unaligned
  ASSERT_TRUE(s.WriteDWORD(0xCAFEBABEu));
  ASSERT_TRUE(s.WriteWORD(0x1234));
  const uint8_t bytes[3] = {0xA1, 0xB2, 0xC3};
  ASSERT_TRUE(s.WriteBufferByte(bytes, 3));
  ASSERT_TRUE(s.WriteBit(3, 3));  // 0b011
  ASSERT_TRUE(s.WriteBit(5, 3));  // 0b101
  // 1 + 32 + 16 + 24 + 3 + 3 = 79 bits are written, so the cursor moves up to byte 12.
  ASSERT_TRUE(s.WriteAlignDWORD(false));
  EXPECT_EQ(s.BitPosition(), 0);
  EXPECT_EQ(s.Position() % 4, 0u);

  s.SeekSet();
  EXPECT_EQ(s.ReadBit(1), 1u);
  EXPECT_EQ(s.ReadDWORD(), 0xCAFEBABEu);
  EXPECT_EQ(s.ReadWORD(), 0x1234);
  uint8_t back[3] = {};
  ASSERT_TRUE(s.ReadBufferByte(back, 2));
  EXPECT_EQ(s.BitPosition(), 1);  // advanced by exactly 16 bits
  EXPECT_EQ(s.ReadBYTE(), 0xC3);
  EXPECT_EQ(back[0], 0xA1);
  EXPECT_EQ(back[1], 0xB2);
  EXPECT_EQ(s.ReadBitS(3), 3);
  // Sign extension turns 0b101 into 5 - 8 = -3.
  EXPECT_EQ(s.ReadBitS(3), -3);
}

TEST(BitStreamTest, Seeks) {
  CBitStream s(16);
  ASSERT_TRUE(s.SeekByte(10));
  // Seeking before the start stops at 0 and still succeeds.
  ASSERT_TRUE(s.SeekByte(-100));
  EXPECT_EQ(s.Position(), 0u);

  ASSERT_TRUE(s.SeekByte(3));
  ASSERT_TRUE(s.SeekBit(-1));
  EXPECT_EQ(s.Position(), 2u);
  EXPECT_EQ(s.BitPosition(), 7);
  // Bit 2 × 8 + 7 = 23 plus 4 is 27, which is byte 3, bit 3.
  ASSERT_TRUE(s.SeekBit(4));
  EXPECT_EQ(s.Position(), 3u);
  EXPECT_EQ(s.BitPosition(), 3);

  ASSERT_TRUE(s.SeekByte(2));  // position 5, bit 3
  ASSERT_TRUE(s.SeekAlign(4));
  EXPECT_EQ(s.Position(), 8u);
  EXPECT_EQ(s.BitPosition(), 0);
  ASSERT_TRUE(s.SeekBit(-200));
  EXPECT_EQ(s.Position(), 0u);
  EXPECT_EQ(s.BitPosition(), 0);
  EXPECT_FALSE(s.WriteBufferBit(nullptr, 0));
  // A request for more than 32 bits yields 0.
  EXPECT_EQ(s.ReadBit(33), 0u);
}

}  // namespace
}  // namespace neet
