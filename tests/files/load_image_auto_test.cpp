/*
 * Checks that an image loader picks its reader from the extension argument alone and reports a
 * resolution along with the pixels. The fixture writes the sample files with the engine's own
 * savers, apart from a hand-built PSD and a PNG cut short. A table then pairs files with
 * extensions and lists the expected success, dpi and pixels. A second test covers JPEG opacity and
 * refusals that must leave the image alone.
 */
#include "engine/files/load_image_auto.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/text_encoding.h"
#include "engine/files/jpeg_files.h"
#include "engine/image/bmp_file.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "tests/files/psd_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

using testing_support::TempDir;

using testing_support::W;

// One file of every kind the loader knows, each 2 × 1 pixels.
class LoadImageAutoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(2, 1));
    colour.PixelSet(0, 0, Bpp32(0xFF204060));
    // Half-transparent red. Formats without alpha get it over white: green and blue become 255 -
    // 128 = 127, hence 0xFFFF7F7F in the table.
    colour.PixelSet(1, 0, Bpp32(0x80FF0000));
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(2, 1));
    // Values in this tile count ink, not light: 200 reads back as 255 - 200 = 55 = 0x37, and the
    // unset second pixel as white.
    grey.PixelSet(0, 0, 200);
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(2, 1));
    bits.PixelSet(1, 0, 1);
    // The table expects 600 dpi for this file, not 350; among the cases only the TIFF files report
    // a resolution of their own.
    ASSERT_TRUE(SaveBitmap24(colour, W(dir.file("a.bmp")), 350, nullptr));
    CImage32 plain(2, 1);
    plain.PixelSet(0, 0, Bpp32(0xFF204060));
    plain.PixelSet(1, 0, Bpp32(0x80FF0000));
    ASSERT_TRUE(SaveJpeg(&plain, W(dir.file("a.jpg")), 95));
    ASSERT_TRUE(SavePng32(W(dir.file("a.png")), &plain, nullptr));
    ASSERT_TRUE(SaveTiff24(&colour, 300, W(dir.file("c.tif")), nullptr));
    ASSERT_TRUE(SaveTiff8(&grey, 144, W(dir.file("g.tif")), nullptr));
    ASSERT_TRUE(SaveTiff1(&bits, 72, W(dir.file("b.tif")), nullptr));
    using namespace psd_fixture;
    // The colour planes are stored one after another, so the first pixel takes 1, 3 and 5 and the
    // second 2, 4 and 6.
    const auto psd = File(Header(3, 1, 2, 8, 3), {}, Bytes().Raw(Resolution(300 << 16, 300 << 16)), {},
                          RawMerged({{1, 2}, {3, 4}, {5, 6}}));
    testing_support::WriteFileBytes(dir.file("a.psd"), psd);
    // A PNG that opens (its header is whole) but whose image data is cut.
    auto png = testing_support::ReadFileBytes(dir.file("a.png"));
    // The closing IEND chunk takes 12 bytes, so the other 8 come off the chunk before it.
    png.resize(png.size() - 20);
    testing_support::WriteFileBytes(dir.file("cut.png"), png);
  }

  TempDir dir;
};

TEST_F(LoadImageAutoTest, PicksTheReaderByTheExactExtension) {
  // The extension passed in need not match the file name. Capitals are not accepted, and a JPEG
  // announced as .png is refused.
  const struct {
    const char* file;
    const wchar_t* extension;
    bool ok;
    int dpi;
    uint32_t first, second;  // pixels; 0 when not checked
  } cases[] = {
      {"a.bmp", L".bmp", true, 600, 0xFF204060, 0xFFFF7F7F},  // composited over white when written
      {"a.png", L".png", true, 600, 0xFF204060, 0x80FF0000},
      {"a.psd", L".psd", true, 600, 0xFF010305, 0xFF020406},
      {"c.tif", L".tif", true, 300, 0xFF204060, 0xFFFF7F7F},
      {"c.tif", L".tiff", true, 300, 0xFF204060, 0xFFFF7F7F},
      {"g.tif", L".tif", true, 144, 0xFF373737, 0xFFFFFFFF},
      {"b.tif", L".tiff", true, 72, 0xFFFFFFFF, 0xFF000000},
      {"a.jpg", L".jpg", true, 600, 0, 0},
      {"a.jpg", L".jpeg", true, 600, 0, 0},
      {"a.jpg", L".JPG", false, 600, 0, 0},
      {"a.png", L".gif", false, 600, 0, 0},
      {"cut.png", L".png", false, 600, 0, 0},
      {"a.jpg", L".png", false, 600, 0, 0},
      {"missing.bmp", L".bmp", false, 600, 0, 0},
  };
  for (const auto& c : cases) {
    CImage32 image(3, 3);
    // Starting from 1 shows that dpi is set even when loading fails: refused cases must still
    // report 600.
    int dpi = 1;
    EXPECT_EQ(LoadImageAuto(&image, W(dir.file(c.file)), c.extension, &dpi), c.ok) << c.file;
    EXPECT_EQ(dpi, c.dpi) << c.file;
    // JPEG is lossy, so its rows carry 0 and their exact pixels are not compared.
    if (!c.ok || c.first == 0) continue;
    ASSERT_EQ(image.Width(), 2) << c.file;
    EXPECT_EQ(image.PixelGet(0, 0).Value(), c.first) << c.file;
    EXPECT_EQ(image.PixelGet(1, 0).Value(), c.second) << c.file;
  }
}

TEST_F(LoadImageAutoTest, JpegIsOpaqueAndRefusalsLeaveTheImage) {
  CImage32 image;
  ASSERT_TRUE(LoadImageAuto(&image, W(dir.file("a.jpg")), L".jpeg", nullptr));
  EXPECT_FALSE(image.IncludeTransparency());
  CImage32 untouched(3, 3);
  untouched.Fill(Bpp32(0x01020304));
  EXPECT_FALSE(LoadImageAuto(&untouched, W(dir.file("a.jpg")), L".JPG", nullptr));
  EXPECT_FALSE(LoadImageAuto(&untouched, W(dir.file("a.jpg")), L".tif", nullptr));
  EXPECT_EQ(untouched.Width(), 3);
  EXPECT_EQ(untouched.PixelGet(2, 2).Value(), 0x01020304u);
}

}  // namespace
}  // namespace neet
