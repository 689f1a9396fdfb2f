/*
 * Checks the growing byte buffer: its capacity steps, its terminating zero, and the byte order and
 * padding of binary fields.
 */
#include "engine/base/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace neet {
namespace {

std::string Content(const CStringMerge& b) {
  // Passing the length keeps zero bytes inside the content, where a plain C string would stop at
  // the first.
  return std::string(b.c_str(), static_cast<size_t>(b.Length()));
}

TEST(StringMerge, GrowsByDoublingAndStaysTerminated) {
  CStringMerge b;
  EXPECT_EQ(b.Length(), 0u);
  EXPECT_STREQ(b.c_str(), "");
  // Sixteen bytes need a seventeenth for the terminator, hence 32. Later 116 + 1 bytes pass 64 and
  // end at 128.
  for (int i = 0; i < 16; ++i) b.AddBYTE('x');
  EXPECT_EQ(b.Capacity(), 32u);
  EXPECT_EQ(b.Buffer()[16], 0);
  b.Add(std::string(100, 'y').c_str());
  EXPECT_EQ(b.Capacity(), 128u);
  EXPECT_EQ(b.Length(), 116u);
  EXPECT_EQ(std::strlen(b.c_str()), 116u);
  b.Extend();
  EXPECT_EQ(b.Capacity(), 256u);
  EXPECT_EQ(b.Length(), 116u);
  b.Clear();
  EXPECT_EQ(b.Capacity(), 16u);
  EXPECT_STREQ(b.c_str(), "");
}

TEST(StringMerge, LittleEndianFieldsAndAlignment) {
  CStringMerge b;
  b.AddDWORD(1);
  b.AddWORD(0x1234);
  b.AddCRLF();
  b.AddBYTE(0xff);
  EXPECT_EQ(Content(b), std::string("\x01\x00\x00\x00\x34\x12\r\n\xff", 9));
  b.Clear();
  b.Add("abcde");
  // Neither 3 nor 8 pads the five bytes; the later 4 pads them to 8.
  b.Align(3);
  b.Align(8);
  EXPECT_EQ(b.Length(), 5u);
  b.Align(4);
  EXPECT_EQ(Content(b), std::string("abcde\0\0\0", 8));
  b.Align(2);
  EXPECT_EQ(b.Length(), 8u);
}

}  // namespace
}  // namespace neet
