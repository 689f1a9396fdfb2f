#include "engine/image/packed_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"

namespace neet {
namespace {

namespace fs = std::filesystem;
const fs::path kSuite = fs::path(ZARNIP_TESTDATA) / "bmpsuite";

// A BMP file's packed DIB in a block of exactly its size (so AddressSanitizer
// sees any read past it), and the file's offset of the pixel data.
struct Dib {
  std::vector<uint8_t> block;
  uint32_t bitsOffset = 0;  // from the DIB's start
};

Dib LoadDib(const std::string& name) {
  const std::vector<uint8_t> file = testing_support::ReadFileBytes((kSuite / name).string());
  Dib dib;
  if (file.size() < 14) return dib;
  uint32_t offBits;
  std::memcpy(&offBits, file.data() + 10, 4);
  dib.block.assign(file.begin() + 14, file.end());
  dib.bitsOffset = offBits - 14;
  return dib;
}

// Offset of DibBits in the block, or -1 for null.
long BitsAt(const std::vector<uint8_t>& block, bool* is565 = nullptr) {
  const uint8_t* bits = DibBits(block.data(), block.size(), is565);
  return bits ? long(bits - block.data()) : -1;
}

TEST(PackedDib, EveryGoodFileLocatesItsBitsWhereItsFileHeaderSays) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kSuite / "g")) {
    const Dib dib = LoadDib("g/" + entry.path().filename().string());
    EXPECT_EQ(BitsAt(dib.block), long(dib.bitsOffset)) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 20);
}

TEST(PackedDib, MasksInsideLongHeadersAndTheExact565Layout) {
  struct Case {
    const char* name;
    int is565;  // -1: left untouched
  } cases[] = {
      {"q/rgb32h52.bmp", -1},       {"q/rgba32h56.bmp", -1},   {"q/rgba32-1.bmp", -1},
      {"q/rgba32-1010102.bmp", -1}, {"q/rgba16-5551.bmp", 0},  {"q/rgba16-4444.bmp", 0},
      {"g/rgb16-565.bmp", 1},       {"g/rgb16-565pal.bmp", 1}, {"g/rgb16bfdef.bmp", 0},
      {"g/rgb16.bmp", -1},          {"g/rgb32bf.bmp", -1},
  };
  for (const Case& c : cases) {
    const Dib dib = LoadDib(c.name);
    for (bool start : {false, true}) {
      bool is565 = start;
      EXPECT_EQ(BitsAt(dib.block, &is565), long(dib.bitsOffset)) << c.name;
      EXPECT_EQ(is565, c.is565 < 0 ? start : bool(c.is565)) << c.name;
    }
  }
}

TEST(PackedDib, BadHeadersAndShortBlocksGiveNoBits) {
  // Faults of the DIB itself; badfilesize (the file header), the RLE streams
  // and pal8badindex (the pixel values) are faults for the decoder, not for
  // finding the bits.
  for (const char* name : {"badbitcount", "badbitssize", "baddens1", "baddens2", "badheadersize",
                           "badpalettesize", "badplanes", "badwidth", "reallybig", "rgb16-880",
                           "rletopdown", "shortfile"}) {
    const Dib dib = LoadDib(std::string("b/") + name + ".bmp");
    EXPECT_EQ(BitsAt(dib.block), -1) << name;
  }
  for (const char* name : {"g/pal1.bmp", "g/pal8os2.bmp", "g/rgb16-565.bmp", "g/rgb24.bmp", "q/rgba32h56.bmp"}) {
    const Dib dib = LoadDib(name);
    // Every cut of the rows, colour table, masks or header.
    for (size_t cut : {dib.block.size() - 1, size_t(dib.bitsOffset), size_t(dib.bitsOffset) - 1, size_t(39), size_t(11),
                       size_t(3), size_t(0)}) {
      const std::vector<uint8_t> shortBlock(dib.block.begin(), dib.block.begin() + long(cut));
      EXPECT_EQ(BitsAt(shortBlock), -1) << name << " cut to " << cut;
      EXPECT_LE(DibNumPals(shortBlock.data(), shortBlock.size()), 256);
    }
  }
  EXPECT_EQ(DibBits(nullptr, 100, nullptr), nullptr);
}

// A block of header, table and rows made by hand.
std::vector<uint8_t> Handmade(uint32_t headerSize, int bits, uint32_t colours, uint32_t compression, size_t tail) {
  std::vector<uint8_t> b(headerSize + tail, 0);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put(0, headerSize, 4);
  if (headerSize == 12) {
    put(4, 3, 2), put(6, 2, 2), put(8, 1, 2), put(10, uint32_t(bits), 2);
  } else {
    put(4, 3, 4), put(8, 2, 4), put(12, 1, 2), put(14, uint32_t(bits), 2);
    put(16, compression, 4), put(32, colours, 4);
  }
  return b;
}

TEST(PackedDib, ColourTablesOfEachHeaderKind) {
  struct Case {
    uint32_t headerSize;
    int bits;
    uint32_t colours;
    int pals;
    long bitsAt;
  } cases[] = {
      {40, 8, 0, 256, 40 + 1024},  // no count: what the depth indexes
      {40, 8, 16, 16, 40 + 64},    {40, 1, 0, 2, 40 + 8},   {40, 24, 0, 0, 40},
      {40, 24, 3, 3, 40 + 12},     {12, 8, 0, 256, 12 + 768}, {12, 24, 0, 0, 12},
      {40, 8, 257, 0, -1},         // more than 256 colours: refused
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = Handmade(c.headerSize, c.bits, c.colours, 0, 2000);
    EXPECT_EQ(DibNumPals(b.data(), b.size()), c.pals) << c.headerSize << "/" << c.bits << "/" << c.colours;
    EXPECT_EQ(BitsAt(b), c.bitsAt) << c.headerSize << "/" << c.bits << "/" << c.colours;
  }
}

}  // namespace
}  // namespace neet
