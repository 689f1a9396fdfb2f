#include "engine/image/png_decode.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = testing_support::TestData("pngsuite");

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

using testing_support::W;

// The suite's valid files, or (corrupt) those whose name starts with x.
std::vector<fs::path> SuiteFiles(bool corrupt) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kSuite)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupt) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// libpng's simplified reading API: 8-bit pixels in the given format,
// composited over `background` when the format drops alpha; 16-bit files
// without gAMA taken as sRGB.
bool ReadReference(const std::vector<uint8_t>& file, uint32_t format, const png_color* background, int* width,
                   int* height, std::vector<uint8_t>* pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  image.format = format;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;  // untagged 16-bit files are sRGB
  pixels->assign(PNG_IMAGE_SIZE(image), 0);
  *width = int(image.width);
  *height = int(image.height);
  return png_image_finish_read(&image, background, pixels->data(), 0, nullptr) != 0;
}

template <class Image>
std::vector<uint8_t> BytesOf(const Image& image) {
  const auto* p = reinterpret_cast<const uint8_t*>(image.PixelAddressNC(0, 0));
  return std::vector<uint8_t>(p, p + image.BlockBytes());
}

// "" when equal, else where they first differ.
std::string Difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size())
    return "size " + std::to_string(got.size()) + " != " + std::to_string(want.size());
  const auto m = std::mismatch(got.begin(), got.end(), want.begin());
  if (m.first == got.end()) return "";
  return "byte " + std::to_string(m.first - got.begin()) + ": " + std::to_string(*m.first) +
         " != " + std::to_string(*m.second);
}

// libpng's simplified API gives wrong pixels for Adam7-interlaced 16-bit
// files read as 8-bit (libpng issue 853). For these the reference is the
// same image stored without interlacing.
const std::map<std::string, std::string> kInterlaced16Twins = {
    {"basi0g16.png", "basn0g16.png"}, {"basi2c16.png", "basn2c16.png"}, {"basi4a16.png", "basn4a16.png"},
    {"basi6a16.png", "basn6a16.png"}, {"bgai4a16.png", "basn4a16.png"},
};

bool IsInterlaced16(const std::vector<uint8_t>& file) { return file.size() > 28 && file[24] == 16 && file[28] == 1; }

TEST(PngSuite, ValidFilesDecodeAsLibpngSimplifiedApiReadsThem) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  const auto files = SuiteFiles(false);
  ASSERT_GT(files.size(), 100u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> file = ReadBytes(path);
    std::vector<uint8_t> referenceFile = file;
    if (IsInterlaced16(file)) {
      const auto twin = kInterlaced16Twins.find(path.filename().string());
      ASSERT_NE(twin, kInterlaced16Twins.end());
      referenceFile = ReadBytes(kSuite / twin->second);
    }
    int w = 0, h = 0;
    std::vector<uint8_t> want;
    ASSERT_TRUE(ReadReference(referenceFile, PNG_FORMAT_BGRA, nullptr, &w, &h, &want));

    CPngDecoder fromFile;
    ASSERT_TRUE(fromFile.OpenFile(W(path)));
    CImage32 image;
    ASSERT_TRUE(DecodePng32(&fromFile, &image, nullptr));
    ASSERT_EQ(image.Width(), w);
    ASSERT_EQ(image.Height(), h);
    EXPECT_EQ(Difference(BytesOf(image), want), "");

    CPngDecoder fromMemory;
    ASSERT_TRUE(fromMemory.OpenBuffer(file.data(), file.size()));
    CImage32 image2;
    ASSERT_TRUE(DecodePng32(&fromMemory, &image2, nullptr));
    EXPECT_EQ(Difference(BytesOf(image2), want), "");

    // Grey files as ink: 255 minus the grey laid over white.
    if (fromFile.ColorType() == PNG_COLOR_TYPE_GRAY) {
      const png_color white{255, 255, 255};
      std::vector<uint8_t> grey;
      ASSERT_TRUE(ReadReference(referenceFile, PNG_FORMAT_GRAY, &white, &w, &h, &grey));
      for (uint8_t& v : grey) v = uint8_t(255 - v);
      CPngDecoder decoder;
      ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
      CImage8 ink;
      ASSERT_TRUE(DecodePng8(&decoder, &ink, nullptr));
      EXPECT_EQ(Difference(BytesOf(ink), grey), "");
    }
  }
}

TEST(PngSuite, CorruptFilesAreRefused) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  const auto files = SuiteFiles(true);
  ASSERT_GE(files.size(), 14u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    CPngDecoder fromFile;
    CImage32 image;
    EXPECT_FALSE(fromFile.OpenFile(W(path)) && DecodePng32(&fromFile, &image, nullptr));
    const std::vector<uint8_t> file = ReadBytes(path);
    CPngDecoder fromMemory;
    EXPECT_FALSE(fromMemory.OpenBuffer(file.data(), file.size()) && DecodePng32(&fromMemory, &image, nullptr));
  }
}

TEST(PngDecoder, HeaderGivesKindOfPixel) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  struct Case {
    const char* file;
    int bpp;
    int colorType;
  };
  const Case cases[] = {
      {"basn0g01.png", 8, 0}, {"basn0g16.png", 8, 0},  {"basn2c16.png", 24, 2}, {"basn3p04.png", 8, 3},
      {"tbbn3p08.png", 8, 3}, {"basn4a08.png", 32, 4}, {"basn6a16.png", 32, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenFile(W(kSuite / c.file)));
    EXPECT_EQ(decoder.Bpp(), c.bpp);
    EXPECT_EQ(decoder.ColorType(), c.colorType);
    EXPECT_EQ(decoder.Width(), 32);
    EXPECT_EQ(decoder.Height(), 32);
  }
}

// A prefix of a file decodes only where libpng's simplified API decodes it
// too (every row's data present; the checksum and IEND may be cut off), and
// then to the same pixels. Each prefix is its own allocation of exactly its
// size, so the memory reader must stay inside it.
TEST(PngDecoder, TruncatedDataDecodesOnlyWhenComplete) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  for (const char* name : {"basn6a08.png", "basi3p02.png", "oi9n2c16.png"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> file = ReadBytes(kSuite / name);
    size_t accepted = 0;
    for (size_t length = 0; length < file.size(); ++length) {
      std::unique_ptr<uint8_t[]> prefix(new uint8_t[std::max<size_t>(length, 1)]);
      std::memcpy(prefix.get(), file.data(), length);
      CPngDecoder decoder;
      CImage32 image;
      const bool decoded = decoder.OpenBuffer(prefix.get(), length) && DecodePng32(&decoder, &image, nullptr);
      int w = 0, h = 0;
      std::vector<uint8_t> want;
      const bool referenceDecoded =
          ReadReference(std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(length)), PNG_FORMAT_BGRA,
                        nullptr, &w, &h, &want);
      ASSERT_EQ(decoded, referenceDecoded) << "length " << length;
      if (decoded) {
        ASSERT_EQ(Difference(BytesOf(image), want), "") << "length " << length;
        ++accepted;
      }
    }
    EXPECT_LT(accepted, 60u);  // only the tail after the last row's data
  }
}

// ---- Files made here with libpng's writing API.

struct PngLayout {
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_GRAY;
  int bitDepth = 8;  // 16: two bytes per sample, most significant first
  std::vector<png_color> palette;
  std::vector<png_byte> transparency;  // tRNS alpha of palette entries
  double gamma = 0;                    // gAMA written when above 0
};

void AppendBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

bool WriteGuarded(png_structp png, png_infop info, const PngLayout& layout, const std::vector<uint8_t>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.gamma > 0) png_set_gAMA(png, info, layout.gamma);
  if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
  if (!layout.transparency.empty())
    png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
  png_write_info(png, info);
  const size_t stride = rows.size() / size_t(layout.height);
  for (int y = 0; y < layout.height; ++y) png_write_row(png, rows.data() + size_t(y) * stride);
  png_write_end(png, info);
  return true;
}

// A PNG of the given rows (one byte per sample, two for 16 bits).
std::vector<uint8_t> MakePng(const PngLayout& layout, const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  const bool ok = WriteGuarded(png, info, layout, rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

TEST(PngDecoder, SidesAbove32760AreRefused) {
  struct Case {
    int width;
    int height;
    bool opens;
  };
  for (const Case c : {Case{32760, 1, true}, Case{32761, 1, false}, Case{1, 32760, true}, Case{1, 32761, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    PngLayout layout;
    layout.width = c.width;
    layout.height = c.height;
    const std::vector<uint8_t> file = MakePng(layout, std::vector<uint8_t>(size_t(c.width) * size_t(c.height), 0));
    ASSERT_FALSE(file.empty());
    CPngDecoder decoder;
    EXPECT_EQ(decoder.OpenBuffer(file.data(), file.size()), c.opens);
    CImage32 image;
    EXPECT_EQ(DecodePng32(&decoder, &image, nullptr), c.opens);
  }
}

// tRNS of a palette: alpha for DecodePng32, and for DecodePng8 the ink of
// the palette colour's mean scaled by its alpha (no ink where transparent).
TEST(PngDecoder, PaletteTransparencyIsApplied) {
  PngLayout layout;
  layout.width = 4;
  layout.colorType = PNG_COLOR_TYPE_PALETTE;
  layout.palette = {{30, 60, 90}, {200, 100, 0}, {90, 90, 90}, {0, 0, 0}};
  layout.transparency = {255, 0, 128};  // entry 3 stays opaque
  const std::vector<uint8_t> file = MakePng(layout, {0, 1, 2, 3});

  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
  CImage32 colour;
  ASSERT_TRUE(DecodePng32(&decoder, &colour, nullptr));
  EXPECT_EQ(colour.PixelGet(0, 0), (TBpp32{90, 60, 30, 255}));
  EXPECT_EQ(colour.PixelGet(1, 0), (TBpp32{0, 100, 200, 0}));
  EXPECT_EQ(colour.PixelGet(2, 0), (TBpp32{90, 90, 90, 128}));
  EXPECT_EQ(colour.PixelGet(3, 0), (TBpp32{0, 0, 0, 255}));

  CPngDecoder decoder8;
  ASSERT_TRUE(decoder8.OpenBuffer(file.data(), file.size()));
  CImage8 ink;
  ASSERT_TRUE(DecodePng8(&decoder8, &ink, nullptr));
  EXPECT_EQ(BytesOf(ink), (std::vector<uint8_t>{195, 0, 83, 255}));
}

// 16-bit samples are sRGB unless gAMA says otherwise, as for 8-bit files:
// the half-way sample 0x8080 gives 128 (ink 127), not the much lighter
// value of a linear sample; a file tagged linear is still re-encoded.
TEST(PngDecoder, SixteenBitSamplesAreSrgbUnlessTaggedOtherwise) {
  struct Case {
    int colorType;
    double gamma;
    int grey;  // expected value of every colour channel
  };
  for (const Case c : {Case{PNG_COLOR_TYPE_GRAY, 0, 128}, Case{PNG_COLOR_TYPE_RGB, 0, 128},
                       Case{PNG_COLOR_TYPE_GRAY_ALPHA, 0, 128}, Case{PNG_COLOR_TYPE_GRAY, 1 / 2.2, 128},
                       Case{PNG_COLOR_TYPE_RGB, 1.0, 186}}) {
    SCOPED_TRACE(std::to_string(c.colorType) + " gamma " + std::to_string(c.gamma));
    PngLayout layout;
    layout.colorType = c.colorType;
    layout.bitDepth = 16;
    layout.gamma = c.gamma;
    const int samples = c.colorType == PNG_COLOR_TYPE_RGB ? 3 : c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    std::vector<uint8_t> row(size_t(samples) * 2, 0x80);
    if (c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) row[2] = row[3] = 0xff;  // opaque
    const std::vector<uint8_t> file = MakePng(layout, row);
    ASSERT_FALSE(file.empty());

    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
    CImage32 colour;
    ASSERT_TRUE(DecodePng32(&decoder, &colour, nullptr));
    const TBpp32 p = colour.PixelGet(0, 0);
    EXPECT_NEAR(p.r, c.grey, 1);
    EXPECT_NEAR(p.g, c.grey, 1);
    EXPECT_NEAR(p.b, c.grey, 1);
    EXPECT_EQ(p.a, 255);
    if (c.colorType == PNG_COLOR_TYPE_GRAY) {
      CPngDecoder decoder8;
      ASSERT_TRUE(decoder8.OpenBuffer(file.data(), file.size()));
      CImage8 ink;
      ASSERT_TRUE(DecodePng8(&decoder8, &ink, nullptr));
      EXPECT_NEAR(ink.PixelGet(0, 0), 255 - c.grey, 1);
    }
  }
}

// ---- Hostile files built chunk by chunk.

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// A chunk of the given data whose length field says declaredLength (the
// data's own length when 0); the CRC covers what is there.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data,
                 uint32_t declaredLength = 0) {
  Put32(out, declaredLength ? declaredLength : uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The signature and an IHDR chunk.
std::vector<uint8_t> PngHead(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, 0});
  AppendChunk(out, "IHDR", ihdr);
  return out;
}

// Refusals must come before the large allocation: no block beyond this
// while a hostile file is read.
constexpr size_t kSmallBlock = size_t(1) << 20;
constexpr size_t kRefusedBlock = size_t(64) << 20;

TEST(PngDecoder, HugeAncillaryChunksAreSkippedUnread) {
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT"}) {
    SCOPED_TRACE(type);
    // 42 bytes whose text chunk claims 2 GB.
    std::vector<uint8_t> file = PngHead(1, 1, 8, PNG_COLOR_TYPE_GRAY);
    Put32(file, 0x7ffffff0u);
    file.insert(file.end(), type, type + 4);
    file.push_back('k');
    ASSERT_EQ(file.size(), 42u);
    testing_support::AllocationProbe probe(kRefusedBlock);
    CPngDecoder decoder;
    EXPECT_FALSE(decoder.OpenBuffer(file.data(), file.size()));
    EXPECT_LT(probe.Largest(), kSmallBlock);
  }
  // Well-formed text chunks are passed over as before.
  PngLayout layout;
  layout.width = 2;
  const std::vector<uint8_t> plain = MakePng(layout, {10, 200});
  std::vector<uint8_t> file(plain.begin(), plain.begin() + 33);  // signature and IHDR
  AppendChunk(file, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
  file.insert(file.end(), plain.begin() + 33, plain.end());
  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
  CImage8 ink;
  ASSERT_TRUE(DecodePng8(&decoder, &ink, nullptr));
  EXPECT_EQ(BytesOf(ink), (std::vector<uint8_t>{245, 55}));
}

TEST(PngDecoder, HeaderClaimingMoreThanTheDataHoldsIsRefused) {
  testing_support::TempDir dir;
  struct Case {
    uint8_t depth;
    uint8_t colorType;
  };
  // 4.3 GB of pixels, and 134 MB of 1-bit data, from a few dozen bytes.
  for (const Case c : {Case{8, PNG_COLOR_TYPE_RGB_ALPHA}, Case{1, PNG_COLOR_TYPE_GRAY}}) {
    SCOPED_TRACE(int(c.depth));
    std::vector<uint8_t> file = PngHead(32760, 32760, c.depth, c.colorType);
    AppendChunk(file, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    AppendChunk(file, "IEND", {});
    const std::string path = dir.file("huge.png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    testing_support::AllocationProbe probe(kRefusedBlock);
    CPngDecoder fromMemory, fromFile;
    CImage32 image;
    EXPECT_FALSE(fromMemory.OpenBuffer(file.data(), file.size()));
    EXPECT_FALSE(DecodePng32(&fromMemory, &image, nullptr));
    EXPECT_FALSE(fromFile.OpenFile(W(path)));
    EXPECT_FALSE(DecodePng32(&fromFile, &image, nullptr));
    EXPECT_LT(probe.Largest(), kSmallBlock);
  }
}

TEST(PngDecoder, RefusesWithoutTouchingTheImage) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  testing_support::TempDir dir;
  const std::string notPng = dir.file("text.png");
  std::ofstream(notPng) << "not a png file at all";

  CImage32 image(3, 3);
  image.Fill(Bpp32(0x11223344));
  CImage8 image8(3, 3);
  image8.Fill(TBpp8(7));
  const auto unchanged = [&] {
    return image.Width() == 3 && image.IsFlat(Bpp32(0x11223344)) && image8.Width() == 3 &&
           image8.PixelGet(2, 2) == 7;
  };

  CPngDecoder missing;
  EXPECT_FALSE(missing.OpenFile(W(dir.path() / "missing.png")));
  CPngDecoder text;
  EXPECT_FALSE(text.OpenFile(W(notPng)));
  EXPECT_FALSE(DecodePng32(&text, &image, nullptr));
  EXPECT_FALSE(DecodePng32(nullptr, &image, nullptr));

  CPngDecoder colour;
  ASSERT_TRUE(colour.OpenFile(W(kSuite / "basn2c08.png")));
  EXPECT_FALSE(DecodePng8(&colour, &image8, nullptr));  // colour files are not 8-bit
  EXPECT_FALSE(DecodePng32(&colour, nullptr, nullptr));
  EXPECT_TRUE(unchanged());

  // A decoder decodes once.
  CImage32 decoded;
  EXPECT_TRUE(DecodePng32(&colour, &decoded, nullptr));
  EXPECT_FALSE(colour.IsOpen());
  EXPECT_FALSE(DecodePng32(&colour, &image, nullptr));
  EXPECT_TRUE(unchanged());
}

}  // namespace
}  // namespace neet
