// The pattern a paste uses: its depth by file kind, the tiled texture's
// size, the same file kept, and files that must not leave an old picture.
#include "app/brushlayer/pattern_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/image/bmp_file.h"
#include "engine/image/png_writer.h"
#include "tests/files/psd_test_support.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using Load = PatternData::Load;

class PatternDataTest : public ::testing::Test {
 protected:
  std::wstring Png(const char* name, int w, int h) {
    neet::CImage32 image(w, h);
    image.Fill(neet::TBpp32{20, 40, 60, 255});
    const std::wstring path = (dir.path() / name).wstring();
    EXPECT_TRUE(neet::SavePng32(path, &image, nullptr));
    return path;
  }
  testing_support::TempDir dir;
  PatternData data;
};

TEST_F(PatternDataTest, TiledTextureRepeatsSmallPictures) {
  EXPECT_EQ(data.Tiled32().Width(), 32 * 8) << "the start checkerboard";
  struct Case {
    int w, h, tw, th;
  };
  const Case cases[] = {{16, 16, 256, 256}, {40, 40, 320, 320}, {100, 40, 400, 160}, {128, 128, 128, 128}};
  for (const Case& c : cases) {
    const std::wstring path = Png(("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png").c_str(), c.w, c.h);
    ASSERT_EQ(data.UpdateCurrentTexture(path), Load::loaded) << c.w;
    EXPECT_EQ(data.Depth(), 32);
    EXPECT_EQ(data.Tiled32().Width(), c.tw) << c.w;
    EXPECT_EQ(data.Tiled32().Height(), c.th) << c.w;
    EXPECT_EQ(data.Tiled32().PixelGet(c.tw - 1, c.th - 1).b, 20) << "the last cell holds the picture too";
    // The reduced copies are built with the texture, level 0 being itself.
    EXPECT_EQ(data.Level32(0), &data.Tiled32());
    ASSERT_NE(data.Level32(2), nullptr);
    EXPECT_EQ(data.Level32(2)->Width(), c.tw / 4 - (c.tw / 4) % 2) << c.w;
    EXPECT_EQ(data.Level32(2)->PixelGet(0, 0).b, 20) << c.w;
    EXPECT_EQ(data.Level8(1), nullptr) << "no grey levels for a colour pattern";
  }
  EXPECT_EQ(data.UpdateCurrentTexture(data.Path()), Load::same) << "the same file is not read again";
}

// Every texel of the tiled texture is the picture's pixel it repeats, also
// where a cell edge falls inside a tile (40 and 24 do not divide 128).
TEST_F(PatternDataTest, EveryTexelRepeatsItsPixel) {
  neet::CImage32 colour(40, 24);
  neet::CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(40, 24));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      colour.PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), 7, 255});
      grey.PixelSet(x, y, neet::TBpp8{uint8_t(1 + x + 40 * (y % 6))});
    }
  const std::wstring colourPath = (dir.path() / "grid.png").wstring();
  const std::wstring greyPath = (dir.path() / "grid.bmp").wstring();
  ASSERT_TRUE(neet::SavePng32(colourPath, &colour, nullptr));
  ASSERT_TRUE(neet::SaveBitmap8(grey, greyPath, 72, nullptr));

  ASSERT_EQ(data.UpdateCurrentTexture(colourPath), Load::loaded);
  ASSERT_EQ(data.Tiled32().Width(), 320);
  ASSERT_EQ(data.Tiled32().Height(), 192);
  int wrong = 0;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 320; ++x) {
      const neet::TBpp32 t = data.Tiled32().PixelGet(x, y);
      wrong += t.b != x % 40 || t.g != y % 24 || t.a != 255;
    }
  EXPECT_EQ(wrong, 0);

  ASSERT_EQ(data.UpdateCurrentTexture(greyPath), Load::loaded);
  ASSERT_EQ(data.Depth(), 8);
  for (int y = 0; y < data.Tiled8().Height(); ++y)
    for (int x = 0; x < data.Tiled8().Width(); ++x)
      wrong += data.Tiled8().PixelGet(x, y).v != data.Plain8().PixelGet(x % 40, y % 24).v;
  EXPECT_EQ(wrong, 0);
}

// A PNG picture large enough not to repeat is decoded into the texture
// itself; the plain picture the stamp borrows is made from it on demand,
// the same image object, pixel for pixel (tiles cut at 128, 200 and 130 not
// multiples of it).
TEST_F(PatternDataTest, LargePngDecodedIntoTheTextureGivesThePlainPictureOnDemand) {
  neet::CImage32 picture(200, 130);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 200; ++x) picture.PixelSet(x, y, neet::TBpp32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
  const std::wstring path = (dir.path() / "large.png").wstring();
  ASSERT_TRUE(neet::SavePng32(path, &picture, nullptr));
  neet::CImage32* lent = data.StampImage32();
  ASSERT_EQ(data.UpdateCurrentTexture(path), Load::loaded);
  EXPECT_EQ(data.Width(), 200);
  EXPECT_EQ(data.Height(), 130);
  ASSERT_EQ(data.Tiled32().Width(), 200);
  ASSERT_NE(data.Level32(1), nullptr);
  EXPECT_EQ(data.Level32(1)->Width(), 100);
  int wrong = 0;
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 200; ++x) wrong += data.Tiled32().PixelGet(x, y).Value() != picture.PixelGet(x, y).Value();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(data.StampImage32(), lent) << "the stamp keeps borrowing the same object";
  ASSERT_EQ(lent->Width(), 200);
  ASSERT_EQ(lent->Height(), 130);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 200; ++x) wrong += lent->PixelGet(x, y).Value() != picture.PixelGet(x, y).Value();
  EXPECT_EQ(wrong, 0);
  // Built again (as after a change of depth), the texture is still the picture.
  ASSERT_TRUE(data.UpdateTextureT(32));
  EXPECT_EQ(data.Tiled32().PixelGet(199, 129).Value(), picture.PixelGet(199, 129).Value());
}

TEST_F(PatternDataTest, GreyBitmapsStayGreyColourPalettesBecomeColour) {
  neet::CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(20, 10));
  grey.PixelSet(3, 3, neet::TBpp8{200});
  const std::wstring greyPath = (dir.path() / "grey.bmp").wstring();
  ASSERT_TRUE(neet::SaveBitmap8(grey, greyPath, 72, nullptr));
  ASSERT_EQ(data.UpdateCurrentTexture(greyPath), Load::loaded);
  EXPECT_EQ(data.Depth(), 8);
  EXPECT_EQ(data.Width(), 20);
  EXPECT_EQ(data.Tiled8().Width(), 20 * 16) << "both sides below 32: sixteen times";
  EXPECT_EQ(data.Plain32().Width(), 1) << "the other depths are freed";
  ASSERT_NE(data.Level8(1), nullptr);
  EXPECT_EQ(data.Level8(1)->Width(), 160);
  EXPECT_EQ(data.Level32(1), nullptr);

  // An 8-bit BMP whose palette holds a colour is pasted as colour.
  std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1,
                              0,   8,   0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 2, 0, 0, 0, 0, 0, 0, 0,
                              0,   0,   255, 0, 0, 255, 0, 0, 1, 0, 0};
  bmp[2] = uint8_t(bmp.size());
  const std::string colour = (dir.path() / "colour.bmp").string();
  ASSERT_TRUE(testing_support::WriteFileBytes(colour, bmp));
  EXPECT_EQ(PatternData::CheckTextureBpp(std::wstring(colour.begin(), colour.end()), nullptr, nullptr), 32);
}

TEST_F(PatternDataTest, UnusableFilesLeaveNoOldPicture) {
  ASSERT_EQ(data.UpdateCurrentTexture(Png("ok.png", 8, 8)), Load::loaded);
  const std::string text = (dir.path() / "text.png").string();
  std::ofstream(text) << "no picture";
  EXPECT_EQ(data.UpdateCurrentTexture(std::wstring(text.begin(), text.end())), Load::unsupported);
  EXPECT_TRUE(data.Empty());
  EXPECT_EQ(data.Path(), L"");
  EXPECT_EQ(data.Width(), 0);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0,    0,   0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0};
  const std::string huge = (dir.path() / "huge.png").string();
  ASSERT_TRUE(testing_support::WriteFileBytes(huge, png));
  testing_support::AllocationProbe probe;
  EXPECT_EQ(data.UpdateCurrentTexture(std::wstring(huge.begin(), huge.end())), Load::tooLarge);
  EXPECT_LT(probe.Largest(), size_t(1) << 24);
  EXPECT_TRUE(data.Empty());
}

// PSD files keep their depth like BMP files: bitmap mode pastes as 1-bit,
// one-channel greyscale as 8-bit ink; grey with an alpha channel and RGB are
// colour.
TEST_F(PatternDataTest, PsdDepthByModeAndChannels) {
  using namespace psd_fixture;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int depth;
  };
  const Case cases[] = {
      {"bits.psd", File(Header(1, 1, 10, 1, 0), {}, {}, {}, RawMerged({{0xA0, 0x40}})), 1},
      {"grey.psd", File(Header(1, 1, 2, 8, 1), {}, {}, {}, RawMerged({{0x10, 0xF0}})), 8},
      {"grey_alpha.psd", File(Header(2, 1, 2, 8, 1), {}, {}, {}, RawMerged({{0x10, 0xF0}, {255, 255}})), 32},
      {"rgb.psd", File(Header(3, 1, 2, 8, 3), {}, {}, {}, RawMerged({{1, 2}, {3, 4}, {5, 6}})), 32},
  };
  for (const Case& c : cases) {
    const std::wstring path = Save(dir, c.name, c.bytes);
    ASSERT_EQ(data.UpdateCurrentTexture(path), Load::loaded) << c.name;
    EXPECT_EQ(data.Depth(), c.depth) << c.name;
  }
  // The last grey one read as ink: 255 − grey.
  ASSERT_EQ(data.UpdateCurrentTexture(Save(dir, "grey2.psd", File(Header(1, 1, 2, 8, 1), {}, {}, {},
                                                                    RawMerged({{0x10, 0xF0}})))),
            Load::loaded);
  EXPECT_EQ(data.Plain8().PixelGet(0, 0).v, 255 - 0x10);
  EXPECT_EQ(data.Plain8().PixelGet(1, 0).v, 255 - 0xF0);
  EXPECT_EQ(data.Plain32().Width(), 1) << "the colour depth is freed";
}

// A file that failed is remembered, so the stamp's tick does not read it
// again; Forget makes the next load read even the loaded file anew.
TEST_F(PatternDataTest, FailedFileRememberedAndForgetReloads) {
  const std::string text = (dir.path() / "bad.png").string();
  std::ofstream(text) << "no picture";
  const std::wstring bad(text.begin(), text.end());
  EXPECT_EQ(data.UpdateCurrentTexture(bad), Load::unsupported);
  EXPECT_EQ(data.FailedPath(), bad);
  const std::wstring good = Png("good.png", 8, 8);
  EXPECT_EQ(data.UpdateCurrentTexture(good), Load::loaded);
  EXPECT_EQ(data.FailedPath(), L"");
  EXPECT_EQ(data.UpdateCurrentTexture(good), Load::same);
  data.Forget();
  EXPECT_EQ(data.UpdateCurrentTexture(good), Load::loaded);
}

}  // namespace
