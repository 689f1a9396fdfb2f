#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/edit/clipboard.h"
#include "engine/edit/clipboard_dib.h"
#include "engine/image/pixel_helpers.h"
#include "platform/os/clipboard.h"
#include "tests/shell/big_png_fixture.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/test_data.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
  return v;
}

void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
}

// A DIB as another program would put it: 40-byte header, masks or palette.
std::string Dib(int w, int h, int bits, uint32_t compression, const std::vector<uint32_t>& extra,
                const std::string& rows) {
  std::string d;
  Put(d, 40, 4);
  Put(d, uint32_t(w), 4);
  Put(d, uint32_t(h), 4);
  Put(d, 1, 2);
  Put(d, uint32_t(bits), 2);
  Put(d, compression, 4);
  Put(d, uint32_t(rows.size()), 4);
  Put(d, 0, 4);
  Put(d, 0, 4);
  Put(d, compression == 3 ? 0 : uint32_t(extra.size()), 4);
  Put(d, 0, 4);
  for (uint32_t v : extra) Put(d, v, 4);
  return d + rows;
}

// Another program takes the clipboard over with a DIB.
void ForeignBmp(const std::string& dib) {
  std::string file = DibToBmpFile(dib);
  if (U32(dib, 16) == 3) {
    // The offset must step over the three masks too.
    const uint32_t offset = U32(file, 10) + 12;
    for (int i = 0; i < 4; ++i) file[10 + size_t(i)] = char(offset >> (8 * i));
  }
  static_cast<platform::MemoryClipboard&>(platform::ClipboardService()).Replace({{kMimeBmp, file}});
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { SetClipboardEmpty(); }
};

TEST_F(Clipboard, PackedDibBytes) {
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(9, 2));
  mono.PixelSet(8, 0, TBpp1(1));
  const std::string dib = GetGlobalHandle1(mono);
  ASSERT_EQ(dib.size(), 48u + 2 * 4);
  EXPECT_EQ(U32(dib, 0), 40u);
  EXPECT_EQ(U32(dib, 4), 9u);
  EXPECT_EQ(U32(dib, 8), 2u);
  EXPECT_EQ(U32(dib, 12), 1u | (1u << 16)) << "planes 1, 1 bit";
  EXPECT_EQ(U32(dib, 32), 2u);
  EXPECT_EQ(U32(dib, 40), 0x000000u);
  EXPECT_EQ(U32(dib, 44), 0xffffffu);
  // Image row 0 is the last DIB row: eight empty pixels (white bits), then
  // the drawn ninth in the top bit of the second byte, as bit 0.
  const size_t top = 48 + 4;
  EXPECT_EQ(uint8_t(dib[top]), 0xff);
  EXPECT_EQ(uint8_t(dib[top + 1]), 0x00);
  EXPECT_EQ(uint8_t(dib[top + 2]), 0x00) << "padding is 0";

  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(3, 1));
  grey.PixelSet(0, 0, TBpp8(200));
  const std::string dib8 = GetGlobalHandle8(grey);
  ASSERT_EQ(dib8.size(), 1064u + 4);
  EXPECT_EQ(U32(dib8, 40 + 4 * 200), 55u * 0x010101u) << "entry i is grey 255 - i";
  EXPECT_EQ(uint8_t(dib8[1064]), 200);
}

TEST_F(Clipboard, RoundTripsKeepDepthAndAlpha) {
  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(5, 3));
  colour.PixelSet(4, 2, TBpp32{10, 20, 30, 77});
  ASSERT_TRUE(SetClipboard(colour));
  EXPECT_TRUE(IsLocalClippedBitmap());
  CImage32 back32;
  int depth = 0;
  ASSERT_TRUE(GetClipImage(&back32, nullptr, nullptr, &depth));
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(back32.PixelGet(4, 2).a, 77);
  EXPECT_EQ(back32.PixelGet(4, 2).r, 30);
  EXPECT_EQ(back32.PixelGet(0, 0).a, 0) << "our own transparent pixels stay transparent";

  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(4, 4));
  grey.PixelSet(1, 2, TBpp8(200));
  ASSERT_TRUE(SetClipboard(grey));
  CImage8 back8;
  ASSERT_TRUE(GetClipImage(nullptr, &back8, nullptr, &depth));
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(back8.PixelGet(1, 2), 200);

  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(9, 2));
  mono.PixelSet(8, 1, TBpp1(1));
  ASSERT_TRUE(SetClipboard(mono));
  CImage1 back1;
  ASSERT_TRUE(GetClipImage(nullptr, nullptr, &back1, &depth));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(back1.PixelGet(8, 1) & 1, 1);
  EXPECT_EQ(back1.PixelGet(7, 1) & 1, 0);

  // Another program replaces the content: the picture is no longer ours.
  static_cast<platform::MemoryClipboard&>(platform::ClipboardService()).Replace({{kMimeText, "x"}});
  EXPECT_FALSE(IsLocalClippedBitmap());
  EXPECT_FALSE(GetClipImage(&back32, nullptr, nullptr, &depth));
}

TEST_F(Clipboard, ForeignDibs) {
  CImage32 image;
  int depth = 0;
  // 16-bit with 5-6-5 bit fields, and plain 16-bit, which is 5-5-5.
  ForeignBmp(Dib(1, 1, 16, 3, {0xf800, 0x07e0, 0x001f}, std::string("\x00\xf8\x00\x00", 4)));
  ASSERT_TRUE(GetClipImage(&image, nullptr, nullptr, &depth));
  EXPECT_EQ(image.PixelGet(0, 0).r, 255 * 31 / 31);
  EXPECT_EQ(image.PixelGet(0, 0).g, 0);
  ForeignBmp(Dib(1, 1, 16, 0, {}, std::string("\x00\x7c\x00\x00", 4)));
  ASSERT_TRUE(GetClipImage(&image, nullptr, nullptr, &depth));
  EXPECT_GT(image.PixelGet(0, 0).r, 240);
  EXPECT_EQ(image.PixelGet(0, 0).g, 0);
  EXPECT_EQ(image.PixelGet(0, 0).a, 255);
  // 32-bit whose alpha byte is unused: opaque.
  ForeignBmp(Dib(1, 1, 32, 0, {}, std::string("\x01\x02\x03\x00", 4)));
  ASSERT_TRUE(GetClipImage(&image, nullptr, nullptr, &depth));
  EXPECT_EQ(image.PixelGet(0, 0).a, 255);
  // A 1-bit picture with white at index 0 keeps its look.
  CImage1 mono;
  ForeignBmp(Dib(2, 1, 1, 0, {0xffffff, 0x000000}, std::string("\x40\x00\x00\x00", 4)));
  ASSERT_TRUE(GetClipImage(nullptr, nullptr, &mono, &depth));
  EXPECT_EQ(mono.PixelGet(0, 0) & 1, 0);
  EXPECT_EQ(mono.PixelGet(1, 0) & 1, 1);
  // Refused: 4-bit, a height beyond the block, a lying size.
  ForeignBmp(Dib(2, 1, 4, 0, {0, 0xffffff}, std::string("\x01\x00\x00\x00", 4)));
  EXPECT_FALSE(GetClipImage(&image, nullptr, nullptr, &depth));
  ForeignBmp(Dib(1, 5000, 32, 0, {}, std::string("\x01\x02\x03\x00", 4)));
  EXPECT_FALSE(GetClipImage(&image, nullptr, nullptr, &depth));
}

// Notes how much heap the program holds when a picture is handed over.
class HeapAtPublish final : public platform::Clipboard {
 public:
  bool Publish(const std::vector<platform::ClipboardItem>& items) override {
    heap = testing_support::HeapBytesInUse();
    return memory.Publish(items);
  }
  bool AddToOwn(const platform::ClipboardItem& item) override { return memory.AddToOwn(item); }
  bool Has(const std::string& mime) override { return memory.Has(mime); }
  bool Read(const std::string& mime, size_t limit, std::string& bytes) override {
    return memory.Read(mime, limit, bytes);
  }
  void Clear() override { memory.Clear(); }
  platform::MemoryClipboard memory;
  size_t heap = 0;
};

TEST_F(Clipboard, LargeLayerIsHeldOnceWhenHandedOver) {
  // A nearly empty 2000 × 2000 colour layer holds one tile, yet its picture
  // is 16 MB: a page many times that must not be copied over and over on its
  // way to the clipboard.
  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(2000, 2000));
  colour.PixelSet(1999, 1999, TBpp32{1, 2, 3, 255});
  const size_t picture = size_t(2000) * 2000 * 4;
  HeapAtPublish board;
  platform::InstallClipboard(&board);
  const size_t before = testing_support::HeapBytesInUse();
  const bool set = SetClipboard(colour);
  platform::InstallClipboard(nullptr);
  ASSERT_TRUE(set);
  EXPECT_LT(board.heap - before, picture + picture / 4);
  std::string file;
  ASSERT_TRUE(board.memory.Read(kMimeBmp, size_t(1) << 30, file));
  ASSERT_EQ(file.size(), 14 + 40 + picture);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(U32(file, 10), 54u);
  EXPECT_EQ(file.substr(54 + 1999 * 4, 4), std::string("\x01\x02\x03\xff", 4)) << "the bottom row comes first";
}

TEST_F(Clipboard, PngPromisingGigabytesIsRefusedBeforeItsPicture) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  // 30000 × 30000 RGBA: 3.6 MB of another program's PNG would make the
  // paste ask for 3.6 GB, more than opening such a file may take.
  static_cast<platform::MemoryClipboard&>(platform::ClipboardService())
      .Replace({{kMimePng, test_fixture::BigPng(30000, 30000, 3600000)}});
  testing_support::AllocationProbe probe(size_t(1) << 30);
  CImage32 image;
  int depth = 0;
  EXPECT_FALSE(GetClipImage(&image, nullptr, nullptr, &depth));
  EXPECT_FALSE(GetClipImage(nullptr, nullptr, nullptr, &depth));
  EXPECT_LT(probe.Largest(), size_t(64) << 20);
}

TEST_F(Clipboard, PrivateRecordAndText) {
  std::string payload(40, 'v');
  TClipboardHeader header;
  header.kind = kClipVectorCopy;
  header.size = 40;
  ASSERT_TRUE(SetClipboardOwn(header, payload.data(), true));
  std::string raw;
  ASSERT_TRUE(platform::ClipboardService().Read(kMimeRecord, 1000, raw));
  EXPECT_EQ(raw.size(), 52u);
  TClipboardHeader read;
  std::string data;
  ASSERT_TRUE(GetClipboardOwn(read, &data));
  EXPECT_EQ(read.kind, kClipVectorCopy);
  EXPECT_EQ(data, payload);

  // A block claiming more than it holds, or without the magic, is absent.
  std::string lying("NEET\x64\x00\x00\x00\xff\x00\x00\x00", 12);
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  board.Replace({{kMimeRecord, lying}});
  EXPECT_FALSE(GetClipboardOwn(read, &data));
  board.Replace({{kMimeRecord, std::string("XEET\0\0\0\0\0\0\0\0", 12)}});
  EXPECT_FALSE(GetClipboardOwn(read, nullptr));
  EXPECT_FALSE(SetClipboardOwn(header, payload.data(), false)) << "not our content to add to";

  ASSERT_TRUE(SetClipboard(std::string("ABC")));
  EXPECT_TRUE(ClipboardIsText());
  ASSERT_TRUE(board.Read(kMimeText, 100, raw));
  EXPECT_EQ(raw, "ABC");
}

// The in-memory clipboard that runs out of memory copying new content fails
// and keeps what it held (and whether it was ours), instead of throwing.
TEST_F(Clipboard, MemoryRunOutKeepsTheHeldContent) {
  if (!testing_support::AllocationProbe::CanRefuse()) GTEST_SKIP() << "the sanitizer's heap refuses nothing";
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  const std::string big(size_t(1) << 20, 'p');
  const auto heldIsOurs = [&] {
    std::string raw;
    EXPECT_TRUE(board.Read(kMimeText, 100, raw));
    EXPECT_EQ(raw, "ours");
    EXPECT_FALSE(board.Has(kMimePng));
    EXPECT_TRUE(board.AddToOwn({kMimeBmp, "b"})) << "no longer counted as ours";
  };
  ASSERT_TRUE(board.Publish({{kMimeText, "ours"}}));
  // Made before memory runs short: only the clipboard's copies are refused.
  const std::vector<platform::ClipboardItem> items{{kMimeText, "x"}, {kMimePng, big}};
  const std::vector<platform::ClipboardItem> theirs{{kMimePng, big}};
  const platform::ClipboardItem added{kMimePng, big};
  {
    testing_support::AllocationProbe probe(size_t(64) << 10);
    EXPECT_FALSE(board.Publish(items));
    EXPECT_FALSE(board.Replace(theirs));
    EXPECT_FALSE(board.AddToOwn(added));
  }
  heldIsOurs();
  // Reading the big item back when memory runs out is a failed read.
  ASSERT_TRUE(board.AddToOwn(added));
  std::string read;
  {
    testing_support::AllocationProbe probe(size_t(64) << 10);
    EXPECT_FALSE(board.Read(kMimePng, big.size(), read));
  }
  EXPECT_TRUE(read.empty());
}

// The good files of the BMP suite at the depths the clipboard reads come in
// as their reference renderings; every bad file is refused.
TEST_F(Clipboard, BmpSuite) {
  const fs::path suite = testing_support::TestData("bmpsuite");
  ZARNIP_NEED_TEST_DATA(suite);
  auto read = [](const fs::path& path, std::string& bytes) {
    FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    char buffer[4096];
    size_t n;
    bytes.clear();
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return true;
  };
  const std::vector<std::pair<std::string, std::string>> good = {
      {"pal1.bmp", "pal1.png"}, {"pal1wb.bmp", "pal1.png"}, {"rgb16.bmp", "rgb16.png"},
      {"rgb16-565.bmp", "rgb16-565.png"}, {"rgb24.bmp", "rgb24.png"}, {"rgb32.bmp", "rgb24.png"},
      {"pal8topdown.bmp", "pal8.png"}};
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  for (const auto& [name, refName] : good) {
    SCOPED_TRACE(name);
    std::string bytes;
    ASSERT_TRUE(read(suite / "g" / name, bytes));
    board.Replace({{kMimeBmp, bytes}});
    png_image ref{};
    ref.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&ref, (suite / "ref" / refName).string().c_str()));
    ref.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(ref));
    ASSERT_TRUE(png_image_finish_read(&ref, nullptr, rgba.data(), 0, nullptr));
    CImage32 colour;
    CImage8 grey;
    CImage1 mono;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(&colour, &grey, &mono, &depth));
    int wrong = 0;
    for (int y = 0; y < int(ref.height); ++y)
      for (int x = 0; x < int(ref.width); ++x) {
        const uint8_t* p = &rgba[(size_t(y) * ref.width + size_t(x)) * 4];
        const TBpp32 expected{p[2], p[1], p[0], p[3]};
        if (depth == 1) {
          wrong += (mono.PixelGet(x, y) & 1) != (ARGB2Y(expected) < 128 ? 1 : 0);
        } else if (depth == 8) {
          wrong += grey.PixelGet(x, y) != 255 - ARGB2Y(expected);
        } else {
          const TBpp32 got = colour.PixelGet(x, y);
          wrong += std::abs(got.r - expected.r) > 8 || std::abs(got.g - expected.g) > 8 ||
                   std::abs(got.b - expected.b) > 8 || got.a != 255;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
  for (const auto& entry : fs::directory_iterator(suite / "b")) {
    std::string bytes;
    ASSERT_TRUE(read(entry.path(), bytes));
    board.Replace({{kMimeBmp, bytes}});
    CImage32 colour;
    CImage8 grey;
    CImage1 mono;
    EXPECT_FALSE(GetClipImage(&colour, &grey, &mono, nullptr)) << entry.path().filename();
  }
}

}  // namespace
}  // namespace neet
