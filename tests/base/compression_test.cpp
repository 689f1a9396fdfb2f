#include "engine/base/compression.h"

#include <gtest/gtest.h>

#include <vector>

#include <zlib.h>

namespace {

std::vector<uint8_t> Sample(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return v;
}

TEST(Compression, RoundTripAndExactCapacity) {
  const std::vector<uint8_t> src = Sample(10000);
  std::vector<uint8_t> packed(ZlibEncodeBound(10000));
  int32_t packedSize = -1;
  ASSERT_TRUE(ZlibEncode(src.data(), 10000, packed.data(), packedSize,
                         static_cast<int32_t>(packed.size())));
  ASSERT_GT(packedSize, 0);
  EXPECT_EQ(packed[0], 0x78);  // zlib wrapper

  std::vector<uint8_t> out(10000);
  int32_t outSize = -1;
  ASSERT_TRUE(ZlibDecode(packed.data(), packedSize, out.data(), outSize, 10000));
  EXPECT_EQ(outSize, 10000);
  EXPECT_EQ(out, src);
  // One byte short of room fails.
  EXPECT_FALSE(ZlibDecode(packed.data(), packedSize, out.data(), outSize, 9999));
  EXPECT_EQ(outSize, 0);
}

TEST(Compression, FailuresGiveZeroSize) {
  const std::vector<uint8_t> src = Sample(5000);
  std::vector<uint8_t> packed(ZlibEncodeBound(5000));
  int32_t packedSize = 0;
  ASSERT_TRUE(ZlibEncode(src.data(), 5000, packed.data(), packedSize,
                         static_cast<int32_t>(packed.size())));
  int32_t out = -1;
  std::vector<uint8_t> small(10);
  EXPECT_FALSE(ZlibEncode(src.data(), 5000, small.data(), out, 10));
  EXPECT_EQ(out, 0);

  std::vector<uint8_t> dst(5000);
  out = -1;
  EXPECT_FALSE(ZlibDecode(packed.data(), packedSize - 1, dst.data(), out, 5000));  // truncated
  EXPECT_EQ(out, 0);
  packed[packedSize / 2] ^= 0x55;
  EXPECT_FALSE(ZlibDecode(packed.data(), packedSize, dst.data(), out, 5000));  // corrupt
  EXPECT_FALSE(ZlibDecode(src.data(), 5000, dst.data(), out, 5000));          // not zlib

  // An empty input makes a complete empty stream.
  ASSERT_TRUE(ZlibEncode(nullptr, 0, packed.data(), packedSize, static_cast<int32_t>(packed.size())));
  EXPECT_TRUE(ZlibDecode(packed.data(), packedSize, nullptr, out, 0));
  EXPECT_EQ(out, 0);
}

// Each thread keeps one deflate state for every buffer it packs: whatever
// it packed before, also a pack that ran out of room half way, the next
// buffer gets exactly the bytes of a new stream at the default level.
TEST(Compression, EveryBufferGetsTheBytesOfANewStream) {
  const std::vector<uint8_t> first = Sample(70000), second = Sample(30000);
  std::vector<uint8_t> packed(ZlibEncodeBound(70000));
  int32_t packedSize = 0;
  ASSERT_TRUE(ZlibEncode(first.data(), 70000, packed.data(), packedSize, static_cast<int32_t>(packed.size())));
  std::vector<uint8_t> small(100);
  EXPECT_FALSE(ZlibEncode(second.data(), 30000, small.data(), packedSize, 100));

  for (const std::vector<uint8_t>* src : {&second, &first}) {
    const uLong n = static_cast<uLong>(src->size());
    std::vector<uint8_t> expected(compressBound(n));
    uLongf expectedSize = static_cast<uLongf>(expected.size());
    ASSERT_EQ(compress2(expected.data(), &expectedSize, src->data(), n, Z_DEFAULT_COMPRESSION), Z_OK);
    expected.resize(expectedSize);
    ASSERT_TRUE(ZlibEncode(src->data(), static_cast<int32_t>(n), packed.data(), packedSize,
                           static_cast<int32_t>(packed.size())));
    EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + packedSize), expected);
  }
}

}  // namespace
