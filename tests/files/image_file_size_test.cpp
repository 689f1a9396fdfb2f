// The declared size of picture files, read from the header alone: files of
// the project's own writers, hand-made headers claiming huge sizes, and
// short, foreign or damaged files.
#include "engine/files/image_file_size.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/jpeg_files.h"
#include "engine/image/bmp_file.h"
#include "engine/image/image32.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "engine/image/tiled_image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

using ByteVector = std::vector<uint8_t>;

using testing_support::W;

// Checks ReadImageFileSize against files written to a temporary directory, both where it must
// report a width and height and where it must refuse. Be32 and PngHeader build header bytes in
// memory, most significant byte first as PNG and PSD store numbers. The fixture's Write puts such
// bytes on disk and returns the wide path that the reader takes. The extension is handed over
// apart from the path and decides which format is tried, so a test can pair a file with a foreign
// one.
void Be32(ByteVector& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// Gives the 33 bytes of a PNG up to the end of its IHDR chunk: 16 fixed bytes, the two sizes, then
// depth 8, colour type 6, three zero settings and four zero bytes in place of the checksum. The
// tests that expect success therefore rely on the reader not verifying that checksum.
ByteVector PngHeader(uint32_t w, uint32_t h) {
  ByteVector b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  Be32(b, w);
  Be32(b, h);
  for (uint8_t x : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(x);
  return b;
}

class ImageFileSizeTest : public ::testing::Test {
 protected:
  // A failed write is recorded with EXPECT, because ASSERT returns without a value and can't be
  // used in a function that returns one. The test then goes on with the path.
  std::wstring Write(const std::string& name, const ByteVector& bytes) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
    return W(path);
  }
  // GoogleTest builds a new fixture for each test, so files of one test can't be picked up by
  // another.
  testing_support::TempDir dir;
};

TEST_F(ImageFileSizeTest, FilesOfTheProjectsWriters) {
  // The sides differ so that a reader swapping width and height fails.
  CImage32 plain(37, 21);
  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Resize(37, 21));
  ASSERT_TRUE(SavePng32(W(dir.file("a.png")), &plain, nullptr));
  ASSERT_TRUE(SaveJpeg(&plain, W(dir.file("a.jpg")), 90));
  ASSERT_TRUE(SaveBitmap24(tiled, W(dir.file("a.bmp")), 72, nullptr));
  ASSERT_TRUE(SaveTiff24(&tiled, 72, W(dir.file("a.tif")), nullptr));
  for (const char* name : {"a.png", "a.jpg", "a.bmp", "a.tif"}) {
    const std::wstring path = W(dir.file(name));
    const std::wstring ext = path.substr(path.rfind(L'.'));
    int64_t w = 0, h = 0;
    ASSERT_TRUE(ReadImageFileSize(path, ext, &w, &h)) << name;
    EXPECT_EQ(w, 37) << name;
    EXPECT_EQ(h, 21) << name;
  }
  int64_t w = 0, h = 0;
  EXPECT_TRUE(ReadImageFileSize(W(dir.file("a.jpg")), L".jpeg", &w, &h));
  EXPECT_FALSE(ReadImageFileSize(W(dir.file("a.png")), L".jpg", &w, &h)) << "the kind the extension names";
  EXPECT_FALSE(ReadImageFileSize(W(dir.file("a.png")), L".gif", &w, &h));
}

TEST_F(ImageFileSizeTest, HugeClaimsAreReportedNotDecoded) {
  int64_t w = 0, h = 0;
  // Decoded at four bytes a pixel this would take 14.4 GB, while the file itself has 33 bytes.
  ASSERT_TRUE(ReadImageFileSize(Write("huge.png", PngHeader(60000, 60000)), L".png", &w, &h));
  EXPECT_EQ(w, 60000);
  EXPECT_EQ(h, 60000);

  // Signature, version 1, six reserved bytes and three channels make 14 bytes. PSD then stores the
  // height before the width, the reverse of PNG.
  ByteVector psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
  Be32(psd, 30000);  // height
  Be32(psd, 20000);  // width
  psd.push_back(0);
  psd.push_back(8);
  ASSERT_TRUE(ReadImageFileSize(Write("huge.psd", psd), L".psd", &w, &h));
  EXPECT_EQ(w, 20000);
  EXPECT_EQ(h, 30000);

  // A top-down BMP: negative height.
  ByteVector bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x10, 0x27, 0, 0, 0x18, 0xfc, 0xff, 0xff};
  // The little-endian height bytes 18 fc ff ff are 0xfffffc18, which is -1000 as a signed number;
  // the reader must report 1000. The width bytes 10 27 give 0x2710, or 10000.
  ASSERT_TRUE(ReadImageFileSize(Write("down.bmp", bmp), L".bmp", &w, &h));
  EXPECT_EQ(w, 10000);
  EXPECT_EQ(h, 1000);

  // The shortest OS/2 2.x header, which the bitmap reader decodes too.
  ByteVector os2 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 16, 0, 0, 0, 0x20, 0x4e, 0, 0, 0x20, 0x4e, 0, 0};
  ASSERT_TRUE(ReadImageFileSize(Write("os2.bmp", os2), L".bmp", &w, &h));
  EXPECT_EQ(w, 20000);
  EXPECT_EQ(h, 20000);
}

TEST_F(ImageFileSizeTest, DamagedAndForeignFilesAreRefused) {
  const ByteVector png = PngHeader(5, 5);
  ByteVector zeroWidth = PngHeader(0, 5);
  // One more than the largest signed 32-bit value. It must be refused although the result
  // variables are 64-bit and could hold it.
  ByteVector huge = PngHeader(0x80000000u, 1);
  // A JPEG of segments only, whose lengths lead past the end.
  ByteVector jpegNoFrame = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                       0xff, 0xda, 0x00, 0x08};
  ByteVector jpegLong = {0xff, 0xd8, 0xff, 0xe1, 0xff, 0xff, 1, 2, 3};
  // A JPEG segment length counts its own two bytes, so zero is invalid, and a reader stepping by
  // it alone would not move on.
  ByteVector jpegZeroLength = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00};
  // A TIFF whose directory lies beyond the file, and one with a cycle-free
  // but over-long entry count.
  ByteVector tiffFar = {'I', 'I', 42, 0, 0xff, 0xff, 0xff, 0x7f};
  // Big-endian: the directory is at offset 8 and claims 65535 entries, but the file ends right
  // after the count.
  ByteVector tiffMany = {'M', 'M', 0, 42, 0, 0, 0, 8, 0xff, 0xff};
  struct Case {
    const char* name;
    ByteVector bytes;
    const wchar_t* ext;
  };
  // The first case keeps 20 bytes, which cuts the PNG after its width and before its height.
  const std::vector<Case> cases = {
      {"short.png", ByteVector(png.begin(), png.begin() + 20), L".png"},
      {"zero.png", zeroWidth, L".png"},
      {"huge.png", huge, L".png"},
      {"text.png", ByteVector{'h', 'e', 'l', 'l', 'o'}, L".png"},
      {"noframe.jpg", jpegNoFrame, L".jpg"},
      {"long.jpg", jpegLong, L".jpg"},
      {"zero.jpg", jpegZeroLength, L".jpg"},
      {"far.tif", tiffFar, L".tif"},
      {"many.tif", tiffMany, L".tif"},
      {"short.bmp", ByteVector{'B', 'M', 0, 0}, L".bmp"},
      {"empty.psd", ByteVector{}, L".psd"},
  };
  for (const Case& c : cases) {
    int64_t w = -1, h = -1;
    EXPECT_FALSE(ReadImageFileSize(Write(c.name, c.bytes), c.ext, &w, &h)) << c.name;
  }
  int64_t w = 0, h = 0;
  EXPECT_FALSE(ReadImageFileSize(W(dir.file("missing.png")), L".png", &w, &h));
}

}  // namespace
}  // namespace neet
