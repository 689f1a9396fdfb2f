/*
 * Follows CImage32 from size records through allocation, pixel access and whole-image tests to a
 * subclass that supplies its own storage. Size and storage go together: after Free or a failed
 * Resize the image is 0 by 0, so checked reads give a null address or a zero pixel, and writes do
 * nothing. A later Resize makes it usable again.
 */
#include "engine/image/image32.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/image/image_memory.h"

namespace neet {
namespace {

TEST(Image32Test, SizeRecord) {
  CImage32 def;
  EXPECT_EQ(def.Width(), 1);
  EXPECT_EQ(def.Height(), 1);
  EXPECT_TRUE(def.IsSquarePow2());
  EXPECT_EQ(def.LoopMask(), 0);
  struct Case {
    int w, h, ew, eh;
    bool flag;
    int mask;
  };
  // Sizes below 1 are raised to 1. The mask is side minus 1 for any square, so it can wrap by
  // itself only when the flag is set: for side 3, 3 & 2 is 2 where the wrapped value is 0.
  for (const Case& c : {Case{64, 64, 64, 64, true, 63}, Case{64, 32, 64, 32, false, 0},
                        Case{3, 3, 3, 3, false, 2}, Case{0, -5, 1, 1, true, 0}}) {
    CImage32 img;
    ASSERT_TRUE(img.Resize(c.w, c.h));
    EXPECT_EQ(img.Width(), c.ew);
    EXPECT_EQ(img.Height(), c.eh);
    EXPECT_EQ(img.LineBytes(), 4 * c.ew);
    EXPECT_EQ(img.IsSquarePow2(), c.flag);
    EXPECT_EQ(img.LoopMask(), c.mask);
  }
}

TEST(Image32Test, FailedAllocationLeavesAnEmptyImage) {
  CImage32 img(4, 4);
  // The old 4 by 4 pixels are not kept when the new allocation fails.
  EXPECT_FALSE(img.Resize(INT_MAX, INT_MAX));
  EXPECT_TRUE(NImageMallocFailed());
  EXPECT_EQ(img.Width(), 0);
  EXPECT_EQ(img.Height(), 0);
  EXPECT_EQ(img.PixelAddress(0, 0), nullptr);
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32{});
  EXPECT_EQ(img.PixelGetLoop(5, 5), TBpp32{});
  img.PixelSet(0, 0, Bpp32(1));  // nothing to write into
  ASSERT_TRUE(img.Resize(2, 2));
  EXPECT_NE(img.PixelAddress(1, 1), nullptr);
}

TEST(Image32Test, ResizeKeepsPixelsOnlyWithStorage) {
  CImage32 img(3, 2);
  img.PixelSet(2, 1, Bpp32(0x12345678u));
  ASSERT_TRUE(img.Resize(3, 2));
  EXPECT_EQ(img.PixelGet(2, 1), Bpp32(0x12345678u));
  img.Free();
  EXPECT_EQ(img.Width(), 0);
  ASSERT_TRUE(img.Resize(3, 2));  // same size as before Free: storage again
  ASSERT_NE(img.PixelAddress(2, 1), nullptr);
  img.PixelSet(2, 1, Bpp32(7));
  EXPECT_EQ(img.PixelGet(2, 1), Bpp32(7));
}

TEST(Image32Test, AddressingAndChecks) {
  CImage32 img(4, 3);
  img.Fill(Bpp32(0));
  // Rows follow each other without padding, so (1, 2) is pixel 2 * 4 + 1 = 9.
  EXPECT_EQ(img.PixelAddress(1, 2), img.PixelAddressNC(0, 0) + 2 * 4 + 1);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, 0}}) {
    EXPECT_EQ(img.PixelAddress(x, y), nullptr);
    EXPECT_EQ(img.PixelGet(x, y), TBpp32{});
    // This write must be dropped; the IsFlat check after the loop would show a stray one.
    img.PixelSet(x, y, Bpp32(0xffffffffu));
  }
  EXPECT_TRUE(img.IsFlat(Bpp32(0)));
  EXPECT_EQ(img.CachePush(0, 1, 4), img.PixelAddress(0, 1));
  EXPECT_EQ(img.CachePush(0, 3, 4), nullptr);
  // Blue comes first, so this is pure red, whose luma of about 0.299 * 255 = 76.2 gives 76.
  img.PixelSet(0, 0, TBpp32{0, 0, 255, 255});
  EXPECT_EQ(img.PixelGetY(0, 0), 76);
  EXPECT_EQ(img.PixelGetY(-1, 0), 0);
}

TEST(Image32Test, PixelGetLoopWraps) {
  // One size is not square and the other is a square power of two, so both kinds of wrapping are
  // covered.
  for (auto [w, h] : {std::pair{4, 3}, {4, 4}}) {
    CImage32 img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.PixelSetNC(x, y, Bpp32(uint32_t(y * 16 + x)));
    EXPECT_EQ(img.PixelGetLoop(-1, -1), img.PixelGet(w - 1, h - 1));
    EXPECT_EQ(img.PixelGetLoop(w, 0), img.PixelGet(0, 0));
    EXPECT_EQ(img.PixelGetLoop(-w, 0), img.PixelGet(0, 0));
    EXPECT_EQ(img.PixelGetLoop(2 * w + 1, -h - 1), img.PixelGet(1, h - 1));
    // INT_MIN has no positive counterpart, so wrapping must not negate it. For height 3 the
    // remainder is -2, and adding 3 gives row 1.
    EXPECT_EQ(img.PixelGetLoop(INT_MIN, INT_MIN), img.PixelGet(((INT_MIN % w) + w) % w, ((INT_MIN % h) + h) % h));
  }
}

TEST(Image32Test, WholeImageTests) {
  CImage32 img(5, 3);
  // IsNULL looks at alpha alone, whereas IsFlat reports the full pixel value.
  img.Fill(Bpp32(0x00ffffffu));  // colour in fully transparent pixels
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(img.IncludeTransparency());
  TBpp32 first;
  EXPECT_TRUE(img.IsFlat(&first));
  EXPECT_EQ(first, Bpp32(0x00ffffffu));

  img.Fill(Bpp32(0xff000000u));
  EXPECT_FALSE(img.IsNULL());
  EXPECT_FALSE(img.IncludeTransparency());
  // One pixel with alpha 254 in the last position is enough, so a scan may not stop early.
  img.PixelSet(4, 2, Bpp32(0xfe000000u));
  EXPECT_TRUE(img.IncludeTransparency());
  EXPECT_FALSE(img.IsFlat(Bpp32(0xff000000u)));

  CImage32 copy(img);
  EXPECT_TRUE(copy.IsSame(img));
  copy.PixelSet(0, 0, Bpp32(1));
  EXPECT_FALSE(copy.IsSame(img));
  // Both images have 15 pixels, but a different shape already makes them unequal.
  CImage32 other(3, 5);
  EXPECT_FALSE(other.IsSame(img));
  other = img;
  EXPECT_TRUE(other.IsSame(img));
}

// An image that keeps its pixels elsewhere supplies them through the hooks.
class CountingImage : public CImage32 {
 public:
  // Free must run here, while the FreePixels override is still in force; in the base destructor a
  // virtual call would reach the base version, although the vector owns these pixels.
  ~CountingImage() override { Free(); }
  int allocs = 0;
  int frees = 0;
  std::vector<TBpp32> store;

 protected:
  TBpp32* AllocPixels(int w, int h) override {
    ++allocs;
    store.assign(size_t(w) * size_t(h), TBpp32{});
    return store.data();
  }
  // Only counts, since the vector releases the memory itself.
  void FreePixels(TBpp32*) noexcept override { ++frees; }
};

TEST(Image32Test, DerivedStorageHooks) {
  CountingImage img;
  ASSERT_TRUE(img.Resize(8, 8));
  EXPECT_EQ(img.allocs, 1);
  EXPECT_EQ(img.PixelAddress(0, 0), img.store.data());
  // Resizing to the same size keeps the storage, so no hook runs.
  ASSERT_TRUE(img.Resize(8, 8));
  EXPECT_EQ(img.allocs, 1);
  // Copying another size releases the old block once and allocates once.
  ASSERT_TRUE(img.Copy(CImage32(2, 3)));
  EXPECT_EQ(img.allocs, 2);
  EXPECT_EQ(img.frees, 1);
  EXPECT_EQ(img.Width(), 2);
}

}  // namespace
}  // namespace neet
