/*
 * Saves images built in memory to PNG files in a temporary folder, then checks the result twice:
 * the bytes are split into chunks to examine the file's structure, and libpng's simplified reader
 * decodes the same bytes to compare pixels. Expected pixels are worked out by hand beside the
 * source images, since the two differ in channel order and, for ink images, in polarity. A second
 * test makes saves fail or be cancelled and checks that the file already at the target, and the
 * folder around it, stay as they were.
 */
#include "engine/image/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

// A file that cannot be opened gives an empty vector, so a missing output shows up later as a
// failed comparison or chunk count.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The top byte is widened before the shift because 0x80 or more moved up 24 bits does not fit a
// signed int. Bytes 00 00 00 82 (hex) give 130.
uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// One chunk as split by Chunks: the four type letters and the payload, with the length field and
// checksum left out.
struct Chunk {
  std::string name;
  std::vector<uint8_t> data;
};

// The chunks after the signature; empty when the layout is broken.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& file) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<Chunk> chunks;
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return {};
  size_t at = 8;
  while (at < file.size()) {
    // Twelve bytes are the least a chunk can take: length, type and checksum, four each. This test
    // must come before the next one, whose subtraction would otherwise wrap round.
    if (file.size() - at < 12) return {};
    const uint32_t length = BigEndian32(&file[at]);
    // Compared by subtraction, so an enormous length field cannot overflow a sum and slip past the
    // end of the file.
    if (length > file.size() - at - 12) return {};
    chunks.push_back({std::string(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8)),
                      std::vector<uint8_t>(file.begin() + std::ptrdiff_t(at + 8),
                                           file.begin() + std::ptrdiff_t(at + 8 + length))});
    // An IHDR at offset 8 with 13 bytes of data moves on to 8 + 12 + 13 = 33. The checksum is
    // stepped over here; it is not compared.
    at += 12 + length;
  }
  return chunks;
}

// The file's pixels as libpng's simplified API reads them.
std::vector<uint8_t> ReadPixels(const std::vector<uint8_t>& file, uint32_t format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // The structure must be zeroed and given its version before libpng accepts it. The output format
  // is set after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE depends
  // on both.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// One save call and what its file must contain. The tables below fill the fields by position, so
// their order matters.
struct WriterCase {
  const char* name;
  std::function<bool(const std::wstring&)> save;
  int width;
  int height;
  int colorType;
  std::vector<uint8_t> sbit;
  uint32_t format;
  std::vector<uint8_t> pixels;  // expected, in `format`
};

// Two tiles across and down; only a few pixels are set, so most tiles are
// missing and must read as zero pixels.
constexpr int kW = 130;
// With kW this makes (129, 128) the bottom right pixel, which lies in the last tile both across
// and down.
constexpr int kH = 129;

TEST(PngWriter, WritesTheChunksAndPixelsOfEachKind) {
  CImage32 plain(3, 1);
  // TBpp32 lists blue, green, red, alpha, while the expected bytes run red first: {0, 0, 255, 255}
  // is opaque red and is read back as 255, 0, 0, 255.
  plain.PixelSet(0, 0, TBpp32{0, 0, 255, 255});
  plain.PixelSet(1, 0, TBpp32{30, 20, 10, 128});  // half transparent: colour kept
  plain.PixelSet(2, 0, TBpp32{});

  CImageTile32 tiles32;
  ASSERT_TRUE(tiles32.Resize(kW, kH));
  tiles32.PixelSet(0, 0, TBpp32{6, 5, 4, 255});
  tiles32.PixelSet(129, 128, TBpp32{3, 2, 1, 200});
  std::vector<uint8_t> rgba(size_t(kW) * kH * 4, 0);
  std::vector<uint8_t> rgb(size_t(kW) * kH * 3, 0);
  // Enters one pixel in both expected buffers. The three-byte copy drops alpha without blending,
  // so the pixel with alpha 200 keeps its colour 1, 2, 3 in the 24-bit file.
  const auto expect = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const size_t i = size_t(x) + size_t(y) * kW;
    const uint8_t four[4] = {r, g, b, a};
    std::memcpy(&rgba[i * 4], four, 4);
    std::memcpy(&rgb[i * 3], four, 3);
  };
  expect(0, 0, 4, 5, 6, 255);
  expect(129, 128, 1, 2, 3, 200);

  CImageTile8 tiles8;
  ASSERT_TRUE(tiles8.Resize(kW, kH));
  tiles8.PixelSet(5, 0, TBpp8(10));
  tiles8.PixelSet(129, 128, TBpp8(255));
  // Ink is stored inverted as grey: untouched pixels become 255 (white), ink 10 becomes 245 and
  // full ink 255 becomes 0.
  std::vector<uint8_t> grey8(size_t(kW) * kH, 255);
  grey8[5] = 245;
  grey8[129 + 128 * kW] = 0;

  CImageTile1 tiles1;
  ASSERT_TRUE(tiles1.Resize(kW, kH));
  // Columns 7 and 8 lie on either side of a multiple of eight, where a row packed eight pixels to
  // a byte goes on to its next byte.
  tiles1.PixelSet(7, 3, TBpp1(1));
  tiles1.PixelSet(8, 3, TBpp1(1));
  tiles1.PixelSet(129, 128, TBpp1(1));
  std::vector<uint8_t> grey1(size_t(kW) * kH, 255);
  grey1[7 + 3 * kW] = grey1[8 + 3 * kW] = grey1[129 + 128 * kW] = 0;

  // The 1-bit image is expected as 8-bit grey too, so its sBIT is {8} and its set pixels are 0
  // among 255.
  const WriterCase cases[] = {
      {"SavePng32 plain", [&](const std::wstring& p) { return SavePng32(p, &plain, nullptr); }, 3, 1, 6,
       {8, 8, 8, 8}, PNG_FORMAT_RGBA, {255, 0, 0, 255, 10, 20, 30, 128, 0, 0, 0, 0}},
      {"SavePng24 plain", [&](const std::wstring& p) { return SavePng24(p, &plain, nullptr); }, 3, 1, 2,
       {8, 8, 8}, PNG_FORMAT_RGB, {255, 0, 0, 10, 20, 30, 0, 0, 0}},
      {"SavePng32 tiled", [&](const std::wstring& p) { return SavePng32(p, &tiles32, nullptr); }, kW, kH, 6,
       {8, 8, 8, 8}, PNG_FORMAT_RGBA, rgba},
      {"SavePng24 tiled", [&](const std::wstring& p) { return SavePng24(p, &tiles32, nullptr); }, kW, kH, 2,
       {8, 8, 8}, PNG_FORMAT_RGB, rgb},
      {"SavePng8", [&](const std::wstring& p) { return SavePng8(p, &tiles8, nullptr); }, kW, kH, 0, {8},
       PNG_FORMAT_GRAY, grey8},
      {"SavePng1", [&](const std::wstring& p) { return SavePng1(p, &tiles1, nullptr); }, kW, kH, 0, {8},
       PNG_FORMAT_GRAY, grey1},
  };
  testing_support::TempDir dir;
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same name serves all cases, so from the second one on the save has to replace an
    // existing file.
    const std::string path = dir.file("out.png");
    ASSERT_TRUE(c.save(utf8_to_unicode(path)));
    const std::vector<uint8_t> file = ReadBytes(path);
    const std::vector<Chunk> chunks = Chunks(file);
    // IHDR, sBIT, at least one IDAT and IEND. Stopping here when there are fewer keeps the
    // indexing below in range.
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front().name, "IHDR");
    EXPECT_EQ(chunks[1].name, "sBIT");
    EXPECT_EQ(chunks[1].data, c.sbit);
    // The number of IDAT chunks is left open, but nothing else may stand between sBIT and IEND.
    for (size_t i = 2; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i].name, "IDAT");
    EXPECT_EQ(chunks.back().name, "IEND");
    const std::vector<uint8_t>& ihdr = chunks.front().data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(BigEndian32(&ihdr[0]), uint32_t(c.width));
    EXPECT_EQ(BigEndian32(&ihdr[4]), uint32_t(c.height));
    // Bit depth 8, colour type, compression 0, filter 0, no interlacing.
    EXPECT_EQ(std::vector<uint8_t>(ihdr.begin() + 8, ihdr.end()),
              (std::vector<uint8_t>{8, uint8_t(c.colorType), 0, 0, 0}));
    EXPECT_EQ(ReadPixels(file, c.format), c.pixels);
  }
}

TEST(PngWriter, FailureIsReportedAndKeepsTheTarget) {
  testing_support::TempDir dir;
  const std::string target = dir.file("keep.png");
  std::ofstream(target) << "old";
  CImage32 empty;
  empty.Free();
  CImageTile8 emptyTiles;
  EXPECT_FALSE(SavePng32(utf8_to_unicode(target), &empty, nullptr));
  // SavePng24 takes plain and tiled images alike, so the cast says which kind of null pointer is
  // meant.
  EXPECT_FALSE(SavePng24(utf8_to_unicode(target), static_cast<const CImage32*>(nullptr), nullptr));
  EXPECT_FALSE(SavePng8(utf8_to_unicode(target), &emptyTiles, nullptr));
  EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  CImage32 image(2, 2);
  image.Fill(Bpp32(0xff000000));
  // The parent folder does not exist, so the image is valid and the path alone makes this save
  // fail.
  EXPECT_FALSE(SavePng32(utf8_to_unicode(dir.file("missing/folder.png")), &image, nullptr));

  // A progress callback that answers false cancels the write: the target
  // keeps its old bytes and no partial file is left beside it. The first
  // row's report is passed on when the last one was long ago.
  const ProgressCallback cancel = [](CProgressCallbackInfo) { return false; };
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(kW, kH));
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(kW, kH));
  const std::function<bool()> cancelled[] = {
      [&] { return SavePng32(utf8_to_unicode(target), &image, cancel); },
      [&] { return SavePng24(utf8_to_unicode(target), &image, cancel); },
      [&] { return SavePng8(utf8_to_unicode(target), &grey, cancel); },
      [&] { return SavePng1(utf8_to_unicode(target), &mono, cancel); },
  };
  for (const auto& save : cancelled) {
    // Reset before each save because reports are held back by the time since the last one. Without
    // it a small image could be finished before the callback is asked, and the save would succeed.
    g_lastCallbacked = 0;
    EXPECT_FALSE(save());
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
              1);
  }

  // The same target and image succeed once nothing cancels, which shows that the refusals above
  // came from the callback. Four chunks means a single IDAT for 2 x 2 pixels.
  EXPECT_TRUE(SavePng32(utf8_to_unicode(target), &image, nullptr));
  EXPECT_EQ(Chunks(ReadBytes(target)).size(), 4u);
}

}  // namespace
}  // namespace neet
