#include "engine/image/image1.h"

#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/image/image_memory.h"

namespace neet {
namespace {

TEST(Image1Test, PackedLayout) {
  CImage1 img(10, 3);
  EXPECT_EQ(img.LineBytes(), 2);
  img.Fill(0);
  img.PixelSet(9, 1, 1);
  const uint8_t* block = &img.PixelAddressY(0)->v;
  EXPECT_EQ(block[3], 0x02);  // pixel 9 of row 1: bit 1 of byte 3
  int bit = -1;
  EXPECT_EQ(img.PixelAddress(9, 1, &bit), img.PixelAddressY(1) + 1);
  EXPECT_EQ(bit, 1);
  EXPECT_EQ(img.PixelGet(9, 1), 1);
  EXPECT_EQ(img.PixelGet8(9, 1), 0x02);
  img.PixelSet(9, 1, 2);  // only bit 0 counts
  EXPECT_EQ(img.PixelGet(9, 1), 0);
  EXPECT_EQ(img.PixelAddressY(3), nullptr);
  EXPECT_EQ(img.PixelAddress(10, 0), nullptr);
  EXPECT_EQ(img.PixelGet(-1, 0), 0);
}

TEST(Image1Test, SpareBitsStayZero) {
  CImage1 img(10, 2);
  img.Fill(1);
  EXPECT_EQ(img.PixelAddressY(0)[1].v, 0x03);
  EXPECT_TRUE(img.IsFlat(TBpp1(1)));
  EXPECT_FALSE(img.IsNULL());
  img.PixelSet8(8, 1, 0xFF);
  EXPECT_EQ(img.PixelAddressY(1)[1].v, 0x03);

  // Spare bits set by a raw row write do not change any test.
  img.Fill(0);
  img.PixelAddressY(1)[1].v = 0xFC;
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(img.IsFlat(TBpp1(0)));
  CImage1 other(10, 2);
  other.Fill(0);
  EXPECT_TRUE(img.IsSame(other));
  other.PixelSet(9, 0, 1);
  EXPECT_FALSE(img.IsSame(other));
  CImage1 copy(img);
  EXPECT_EQ(copy.PixelAddressY(1)[1].v, 0x00);
}

TEST(Image1Test, FlatOnWidthsAroundByteBoundaries) {
  for (int w : {1, 7, 8, 9, 64, 250}) {
    CImage1 img(w, 3);
    img.Fill(1);
    TBpp1 v;
    EXPECT_TRUE(img.IsFlat(&v)) << w;
    EXPECT_EQ(v, 1);
    img.PixelSet(w - 1, 2, 0);
    EXPECT_FALSE(img.IsFlat()) << w;
    EXPECT_FALSE(img.IsFlat(TBpp1(1))) << w;
  }
}

TEST(Image1Test, WrapAndFailure) {
  CImage1 img(10, 3);
  img.Fill(0);
  img.PixelSet(9, 2, 1);
  EXPECT_EQ(img.PixelGetLoop(-1, -1), 1);
  EXPECT_EQ(img.PixelGetLoop(19, 5), 1);
  EXPECT_EQ(img.PixelGetLoop(10, 0), 0);

  EXPECT_FALSE(img.Resize(INT_MAX, INT_MAX));
  EXPECT_TRUE(NImageMallocFailed());
  EXPECT_EQ(img.Width(), 0);
  EXPECT_EQ(img.PixelGetLoop(1, 1), 0);
  EXPECT_EQ(img.PixelAddressY(0), nullptr);
}

// Pixels in the caller's block: the image reads and writes them in place and
// never frees them; resizing to another size, a copy of another size or
// Free leave them untouched for a block of the image's own, and a copy of
// the image has its own pixels.
TEST(Image1Test, PixelsInTheCallersBlock) {
  std::vector<uint8_t> block(3 * 20, 0x5a);
  auto* pixels = reinterpret_cast<TBpp1*>(block.data());
  CImage1 img(4, 4);
  img.UseBlock(pixels, 20, 3);  // 3 bytes a row
  ASSERT_TRUE(img.UsesBlock());
  ASSERT_EQ(img.Width(), 20);
  ASSERT_EQ(img.LineBytes(), 3);
  EXPECT_EQ(img.PixelAddressY(1), pixels + 3);
  img.Fill(TBpp1(1));
  EXPECT_EQ(block[3], 0xff);
  EXPECT_EQ(block[5], 0x0f);  // spare bits cleared in place
  EXPECT_TRUE(img.Resize(20, 3));  // same size: in place
  EXPECT_TRUE(img.UsesBlock());

  CImage1 copy(img);
  EXPECT_FALSE(copy.UsesBlock());
  EXPECT_TRUE(copy.IsSame(img));
  copy.PixelSet(0, 0, TBpp1(0));
  EXPECT_EQ(block[0], 0xff);

  img = copy;  // a copy of the same size lands in the block
  EXPECT_TRUE(img.UsesBlock());
  EXPECT_EQ(block[0], 0xfe);

  const std::vector<uint8_t> kept = block;
  struct Leave {
    const char* name;
    void (*leave)(CImage1&);
    int w, h;
  } const leaves[] = {
      {"resize", [](CImage1& i) { ASSERT_TRUE(i.Resize(9, 2)); }, 9, 2},
      {"copy of another size", [](CImage1& i) { ASSERT_TRUE(i.Copy(CImage1(5, 5))); }, 5, 5},
      {"free", [](CImage1& i) { i.Free(); }, 0, 0},
  };
  for (const Leave& leave : leaves) {
    SCOPED_TRACE(leave.name);
    CImage1 user;
    user.UseBlock(pixels, 20, 3);
    leave.leave(user);
    EXPECT_FALSE(user.UsesBlock());
    EXPECT_EQ(user.Width(), leave.w);
    EXPECT_EQ(user.Height(), leave.h);
    if (user.Width() > 0) {
      user.Fill(TBpp1(0));
      EXPECT_NE(user.PixelAddressY(0), pixels);
    }
    EXPECT_EQ(block, kept);
  }
}

}  // namespace
}  // namespace neet
