/*
 * Writes BMP files with the savers and checks them byte by byte, then feeds the readers files
 * assembled by TBmp, both good and damaged. A test usually starts from FourColours, changes a
 * field or two, builds the bytes, writes them to a temporary directory and opens the result
 * through a reader or CBmpDecoder. Rows are stored bottom first unless the height is negative, and
 * each is padded to a multiple of four bytes. In 8-bit and 1-bit images a higher value means more
 * ink, so dark file colours become high pixel values.
 */
#include "engine/image/bmp_file.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/text_encoding.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using Bytes = std::vector<uint8_t>;

// BMP fields are little-endian, so the low byte goes first.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
// Each byte is widened to unsigned before the shift, since shifting a byte of 128 or more by 24
// would not fit a signed int.
uint32_t Get32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t Get16(const Bytes& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
// Each {offset, value}: the 32-bit field at offset holds value.
void ExpectFields(const Bytes& b, std::initializer_list<std::pair<size_t, uint32_t>> fields) {
  // A wrong field does not stop the loop, so one run reports all of them.
  for (const auto& [at, value] : fields) EXPECT_EQ(Get32(b, at), value) << "offset " << at;
}

// A BMP with a 40-byte information header (or a longer one, zero-filled),
// built field by field.
struct TBmp {
  int32_t width = 4;
  // A negative height marks rows stored from the top down.
  int32_t height = 2;
  uint16_t bits = 8;
  uint16_t planes = 1;
  uint32_t compression = 0;
  uint32_t headerSize = 40;
  // 3780 pixels per metre × 0.0254 is 96 dpi.
  int32_t ppm = 3780;
  // Written as it stands and not derived from the palette, so a test can make the two disagree.
  // The 1-bit test leaves it at 0 with two palette entries.
  uint32_t colourCount = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> masks;    // after the header
  uint32_t gap = 0;               // bytes between the palette and the pixels
  // The 64-bit type leaves room for -1 as a mark beside every value the 32-bit field can hold.
  int64_t dataOffset = -1;        // -1: where the pixels are
  int64_t fileSizeField = -1;     // -1: the real size
  Bytes pixels;                   // as stored

  Bytes Build() const {
    Bytes b = {'B', 'M'};
    // This field, the file size, and the third one, the pixel offset, are placeholders; both are
    // filled in at the end, once the lengths are known.
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, headerSize);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, planes);
    Put16(b, bits);
    Put32(b, compression);
    // The size of the pixel data stays 0 in every file built here, run-length ones included, so
    // the readers have to manage without it.
    Put32(b, 0);
    Put32(b, uint32_t(ppm));
    Put32(b, uint32_t(ppm));
    Put32(b, colourCount);
    Put32(b, 0);
    // 14 + 40 = 54 bytes are written by now. A longer header is extended with zeros, which moves
    // the masks, palette and pixels along with it.
    b.resize(14 + headerSize, 0);
    for (uint32_t m : masks) Put32(b, m);
    for (uint32_t c : palette) Put32(b, c);
    b.resize(b.size() + gap, 0);
    // Taken before the pixels are appended, when the length of the file so far is exactly where
    // they will start.
    const uint32_t offset = dataOffset < 0 ? uint32_t(b.size()) : uint32_t(dataOffset);
    b.insert(b.end(), pixels.begin(), pixels.end());
    const uint32_t size = fileSizeField < 0 ? uint32_t(b.size()) : uint32_t(fileSizeField);
    std::memcpy(&b[2], &size, 4);
    std::memcpy(&b[10], &offset, 4);
    return b;
  }
};

class BmpFileTest : public ::testing::Test {
 protected:
  // Tests that call this in a loop reuse the default name, so each file replaces the last one.
  std::wstring Write(const Bytes& bytes, const char* name = "test.bmp") {
    const std::string path = dir_.file(name);
    testing_support::WriteFileBytes(path, bytes);
    return utf8_to_unicode(path);
  }
  Bytes Read(const std::wstring& path) { return testing_support::ReadFileBytes(unicode_to_utf8(path)); }
  std::wstring Path(const char* name) { return utf8_to_unicode(dir_.file(name)); }

  // Each test gets a fixture of its own and with it a fresh directory.
  testing_support::TempDir dir_;
};

// A 4 × 2 8-bit file with a four-colour palette: bottom row 0 1 2 3, top row
// 3 2 1 0.
TBmp FourColours() {
  TBmp b;
  b.colourCount = 4;
  b.palette = {0x000000, 0xff0000, 0x00ff00, 0xffffff};
  // Four one-byte pixels fill a row exactly, so no padding is needed. Changing the width alone
  // makes the data too long or too short.
  b.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  return b;
}

TEST_F(BmpFileTest, Save24WritesTheLayoutAndCompositesOverWhite) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(3, 2));
  image.PixelSet(0, 0, Bpp32(0xffff0000));  // opaque red
  image.PixelSet(2, 0, Bpp32(0x800000ff));  // half-transparent blue; (1, 0) transparent
  image.PixelSet(0, 1, Bpp32(0xff00ff00));  // opaque green
  const std::wstring path = Path("c.bmp");
  ASSERT_TRUE(SaveBitmap24(image, path, 300, nullptr));

  const Bytes b = Read(path);
  // Three pixels take 9 bytes, padded to 12. The total is 54 + 24 = 78.
  ASSERT_EQ(b.size(), 54u + 12 * 2);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  // 300 dpi is 300 / 0.0254 = 11811 pixels per metre.
  ExpectFields(b, {{2, 78}, {6, 0}, {10, 54}, {14, 40}, {18, 3}, {22, 2}, {30, 0}, {34, 24}, {38, 11811},
                  {42, 11811}, {46, 0}, {50, 0}});
  EXPECT_EQ(Get16(b, 26), 1u);
  EXPECT_EQ(Get16(b, 28), 24u);
  // Bottom row first: green, white, white, 3 zero bytes; then red, white,
  // blue at half over white.
  const Bytes rows = {0, 255, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0,
                      0, 0, 255, 255, 255, 255, 255, 127, 127, 0, 0, 0};
  EXPECT_EQ(Bytes(b.begin() + 54, b.end()), rows);

  CImage32 back;
  int dpi = 0;
  ASSERT_TRUE(OpenBitmap24(back, path, &dpi, nullptr));
  EXPECT_EQ(dpi, 300);
  ASSERT_EQ(back.Width(), 3);
  EXPECT_EQ(back.PixelGet(0, 0), Bpp32(0xffff0000));
  // Transparency does not survive the file: the clear pixel comes back as opaque white.
  EXPECT_EQ(back.PixelGet(1, 0), Bpp32(0xffffffff));
  EXPECT_EQ(back.PixelGet(2, 0), Bpp32(0xff7f7fff));
  EXPECT_EQ(back.PixelGet(0, 1), Bpp32(0xff00ff00));

  CImageTile32 one;
  ASSERT_TRUE(one.Resize(1, 1));
  ASSERT_TRUE(SaveBitmap24(one, path, 96, nullptr));
  // One pixel of 3 bytes is padded to 4, so the file has 54 + 4 bytes.
  EXPECT_EQ(Read(path).size(), 58u);
}

TEST_F(BmpFileTest, Save8WritesInkOverAGreyRampAndReadsBack) {
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(5, 3));
  image.PixelSet(0, 0, 255);
  image.PixelSet(4, 2, 40);
  image.PixelSet(2, 1, 1);
  const std::wstring path = Path("g.bmp");
  ASSERT_TRUE(SaveBitmap8(image, path, 72, nullptr));
  const Bytes b = Read(path);
  // 54 bytes of headers and 256 palette entries of 4 make 1078; rows of 5 pixels are padded to 8.
  ASSERT_EQ(b.size(), 1078u + 8 * 3);
  ExpectFields(b, {{2, 1078 + 24}, {10, 1078}, {34, 24}, {46, 256}, {50, 256}});
  // Entry i is the grey i, so a stored index is also its brightness.
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(Get32(b, 54 + 4 * i), i << 16 | i << 8 | i);
  // Top row (stored last): 255 − value.
  EXPECT_EQ(Bytes(b.begin() + 1078 + 16, b.end()), (Bytes{0, 255, 255, 255, 255, 0, 0, 0}));

  CImage8 plain;
  CImageTile8 tiles;
  int dpi = 0;
  ASSERT_TRUE(OpenBitmap8(plain, path, &dpi, nullptr));
  ASSERT_TRUE(OpenBitmap8(tiles, path, &dpi, nullptr));
  EXPECT_EQ(dpi, 72);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Reading inverts the brightness again, so ink values return unchanged in both plain and
      // tiled images.
      EXPECT_EQ(plain.PixelGet(x, y), image.PixelGet(x, y));
      EXPECT_EQ(tiles.PixelGet(x, y), image.PixelGet(x, y));
    }
  }
}

TEST_F(BmpFileTest, Save1WritesInkAsBlackAndPadsWithWhite) {
  CImageTile1 image;
  ASSERT_TRUE(image.Resize(10, 2));
  image.PixelSet(0, 1, 1);
  image.PixelSet(9, 1, 1);
  const std::wstring path = Path("m.bmp");
  ASSERT_TRUE(SaveBitmap1(image, path, 600, nullptr));
  const Bytes b = Read(path);
  ASSERT_EQ(b.size(), 62u + 4 * 2);
  ExpectFields(b, {{2, 62 + 8}, {10, 62}, {34, 0}, {46, 2}, {54, 0x000000}, {58, 0xffffff}});
  // Bottom row: pixels 0 and 9 black, the spare bits white; top row white.
  EXPECT_EQ(Bytes(b.begin() + 62, b.end()), (Bytes{0x7f, 0xbf, 0, 0, 0xff, 0xff, 0, 0}));

  CImage1 back;
  int dpi = 0;
  ASSERT_TRUE(OpenBitmap1(back, path, &dpi, nullptr));
  EXPECT_EQ(dpi, 600);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(back.PixelGet(x, y), image.PixelGet(x, y)) << x << "," << y;
}

TEST_F(BmpFileTest, WritersRefuseEmptyImagesAndUnwritablePlaces) {
  CImageTile32 empty;
  EXPECT_FALSE(SaveBitmap24(empty, Path("e.bmp"), 72, nullptr));
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(4, 4));
  // The directory does not exist, and the writer is expected to fail and not create it.
  EXPECT_FALSE(SaveBitmap8(grey, Path("missing/g.bmp"), 72, nullptr));
  // A refused write leaves the old file.
  const std::wstring path = Write({'o', 'l', 'd'}, "old.bmp");
  CImageTile1 none;
  // The empty image must be noticed before the file is opened for writing, or the old contents
  // would be lost.
  EXPECT_FALSE(SaveBitmap1(none, path, 72, nullptr));
  EXPECT_EQ(Read(path), (Bytes{'o', 'l', 'd'}));
}

TEST_F(BmpFileTest, ReadersTakeTheirDepthFromAnyLayout) {
  // The palette colours of FourColours, opaque.
  const TBpp32 colour[4] = {Bpp32(0xff000000), Bpp32(0xffff0000), Bpp32(0xff00ff00), Bpp32(0xffffffff)};
  struct TLayoutCase {
    const char* name;
    std::function<void(TBmp&)> change;
  };
  // Each change alters the layout and keeps the picture, so the same expectations hold for all of
  // them.
  const TLayoutCase cases[] = {
      {"plain", [](TBmp&) {}},
      {"gap before the pixels", [](TBmp& b) { b.gap = 6; }},
      {"V5 header", [](TBmp& b) { b.headerSize = 124; }},
      {"top-down", [](TBmp& b) {
         b.height = -2;
         // The rows swap places to match the reversed storage order.
         b.pixels = {3, 2, 1, 0, 0, 1, 2, 3};
       }},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBmp bmp = FourColours();
    c.change(bmp);
    const std::wstring path = Write(bmp.Build());
    CImage32 picture;
    CImage8 grey;
    int dpi = 0;
    ASSERT_TRUE(OpenBitmap8Color(picture, path, &dpi, nullptr));
    ASSERT_TRUE(OpenBitmap8(grey, path, &dpi, nullptr));
    EXPECT_EQ(dpi, 96);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(picture.PixelGet(x, 1), colour[x]);
      EXPECT_EQ(picture.PixelGet(x, 0), colour[3 - x]);
      // Ink is the complement of the colour's luminance, so black reads as 255 and white as 0.
      EXPECT_EQ(grey.PixelGet(x, 1), 255 - ARGB2Y2(colour[x]));
    }
    // Other depths are refused and leave the image alone.
    EXPECT_FALSE(OpenBitmap24(picture, path, &dpi, nullptr));
    // A size that the file does not have shows whether the refused reader resized the image.
    CImage1 mono(7, 7);
    EXPECT_FALSE(OpenBitmap1(mono, path, &dpi, nullptr));
    EXPECT_EQ(mono.Width(), 7);
  }
}

TEST_F(BmpFileTest, ResolutionComesFromPixelsPerMetre) {
  // The result is rounded: 11811 × 0.0254 = 299.9994 must give 300. A resolution of 0 is passed on
  // as 0 and not replaced by the default.
  for (const auto& [ppm, dpi] : {std::pair{3780, 96}, std::pair{11811, 300}, std::pair{0, 0}}) {
    TBmp bmp = FourColours();
    bmp.ppm = ppm;
    CImage32 picture;
    int got = -1;
    ASSERT_TRUE(OpenBitmap8Color(picture, Write(bmp.Build()), &got, nullptr));
    EXPECT_EQ(got, dpi);
  }
  // 96 when the file cannot be read.
  CImage32 picture;
  // Starting from -1 proves that the failing reader wrote the 96 itself.
  int got = -1;
  EXPECT_FALSE(OpenBitmap24(picture, Path("none.bmp"), &got, nullptr));
  EXPECT_EQ(got, 96);
}

// Either palette order gives the same 1-bit image: ink is the darker colour.
// Spare bits set in the file stay out of the image and its tiles.
TEST_F(BmpFileTest, OneBitInkIsTheDarkerColourWithoutSpareBits) {
  TBmp blackFirst;
  blackFirst.width = 10;
  blackFirst.height = 1;
  blackFirst.bits = 1;
  blackFirst.palette = {0x000000, 0xffffff};
  // 0x5f is 0101 1111: bits 7 and 5 are clear, so pixels 0 and 2 take entry 0.
  blackFirst.pixels = {0x5f, 0xff, 0xff, 0xff};  // pixels 0 and 2 black
  TBmp whiteFirst = blackFirst;
  whiteFirst.palette = {0xffffff, 0x000000};
  // 0xa0 sets the same two bits, which now select black. The 0xff padding bytes are black as well,
  // so copying the whole stored row would leave ink beyond the image.
  whiteFirst.pixels = {0xa0, 0x00, 0xff, 0xff};  // the same picture, spare bits black
  for (const TBmp* bmp : {&blackFirst, &whiteFirst}) {
    const std::wstring path = Write(bmp->Build());
    CImage1 plain;
    CImageTile1 tiles;
    int dpi;
    ASSERT_TRUE(OpenBitmap1(plain, path, &dpi, nullptr));
    ASSERT_TRUE(OpenBitmap1(tiles, path, &dpi, nullptr));
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(plain.PixelGet(x, 0), x == 0 || x == 2 ? 1 : 0) << x;
      EXPECT_EQ(tiles.PixelGet(x, 0), x == 0 || x == 2 ? 1 : 0) << x;
    }
    // This byte holds pixels 8 to 15, of which the image owns two. The bits outside the mask must
    // be clear.
    EXPECT_EQ(plain.PixelGet8(8, 0) & ~plain.LastByteMask(), 0);
    const CImage1* tile = tiles.TileGet(0, 0);
    ASSERT_NE(tile, nullptr);
    // The tile extends past the 10 pixels of the image, so its unused part is checked too.
    for (int x = 10; x < 128; ++x) EXPECT_EQ(tile->PixelGet(x, 0), 0) << x;
  }
}

// RLE: runs, literal copies with their padding, jumps (which leave index 0
// behind) and an early end of the image.
TEST_F(BmpFileTest, RunLengthStreamsDecode) {
  TBmp rle8 = FourColours();
  rle8.height = 3;
  rle8.compression = 1;
  // A pair is a count and an index. A count of 0 introduces a command: 0 ends the row, 1 ends the
  // image, 2 jumps right and up by the next two bytes, and 3 or more starts that many literal
  // pixels.
  rle8.pixels = {2, 1,           // bottom row: 1 1
                 0, 2, 1, 1,     // jump to x = 3 of the middle row... one row up
                 1, 3,           // 3 at x = 3
                 0, 0,           // end of row
                 0, 3, 2, 1, 2, 0,  // top row: literal 2 1 2, padded
                 0, 1};          // end of image
  TBmp rle4 = rle8;
  rle4.bits = 4;
  rle4.compression = 2;
  // The same picture with two pixels to a byte, high half first. The literal 2 1 2 fills 0x21
  // 0x20, already an even number of bytes, so no padding follows.
  rle4.pixels = {2, 0x11, 0, 2, 1, 1, 1, 0x30, 0, 0, 0, 3, 0x21, 0x20, 0, 1};
  for (const TBmp* bmp : {&rle8, &rle4}) {
    CImage32 picture;
    int dpi;
    const std::wstring path = Write(bmp->Build());
    if (bmp->bits == 8) {
      ASSERT_TRUE(OpenBitmap8Color(picture, path, &dpi, nullptr));
    } else {
      // 4-bit files have no reader of their own here; compare through
      // the decoder.
      CBmpDecoder decoder;
      ASSERT_TRUE(decoder.Open(path));
      ASSERT_TRUE(picture.Resize(4, 3));
      // NextRow reports which image row it decoded, so the loop need not know the storage order.
      int32_t y;
      while (decoder.NextRow(&y)) decoder.ColourRow(picture.PixelAddress(0, y));
    }
    // Listed from the top, the reverse of the stream. The middle row shows the jump: it starts at
    // x = 3 and the three pixels before it keep index 0.
    const uint8_t expected[3][4] = {{2, 1, 2, 0}, {0, 0, 0, 3}, {1, 1, 0, 0}};
    const uint32_t colours[4] = {0xff000000, 0xffff0000, 0xff00ff00, 0xffffffff};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.PixelGet(x, y), Bpp32(colours[expected[y][x]])) << x << "," << y;
  }
}

// Some encoders fill RLE rows up to the padded length of an uncompressed
// row (5 pixels → 8): those pixels are dropped; past that is damage.
TEST_F(BmpFileTest, RunLengthRowsMayFillTheirPadding) {
  TBmp bmp = FourColours();
  bmp.width = 5;
  bmp.height = 1;
  bmp.compression = 1;
  // The first two streams reach 8 pixels, as 5 + 3 and as a literal of 8. The third reaches 5 + 4
  // = 9 and is refused.
  for (const auto& [stream, accepted] : {std::pair{Bytes{5, 1, 3, 0, 0, 1}, true},
                                         std::pair{Bytes{0, 8, 2, 2, 2, 2, 2, 0, 0, 0, 0, 1}, true},
                                         std::pair{Bytes{5, 1, 4, 0, 0, 1}, false}}) {
    bmp.pixels = stream;
    CImage32 picture;
    int dpi;
    ASSERT_EQ(OpenBitmap8Color(picture, Write(bmp.Build()), &dpi, nullptr), accepted);
    if (accepted) {
      ASSERT_EQ(picture.Width(), 5);
      // The surplus pixels have index 0, which is black, so a black pixel here would mean that
      // padding had entered the image.
      for (int x = 0; x < 5; ++x) EXPECT_NE(picture.PixelGet(x, 0), Bpp32(0xff000000)) << x;
    }
  }
}

// Every rule of the decoder, each broken once on a good file: the file is
// refused and the image keeps its size.
TEST_F(BmpFileTest, DamagedFilesAreRefusedBeforeTheImageIsTouched) {
  struct TCase {
    const char* name;
    std::function<void(TBmp&)> damage;
  };
  // The unchanged file opens in the layout test above, so each refusal comes from the one thing
  // altered. INT_MIN has no positive counterpart in 32 bits, so its height cannot simply be
  // negated.
  const TCase cases[] = {
      {"width 0", [](TBmp& b) { b.width = 0; }},
      {"negative width", [](TBmp& b) { b.width = -4; }},
      {"width 32761", [](TBmp& b) { b.width = 32761; }},
      {"height 0", [](TBmp& b) { b.height = 0; }},
      {"height 32761", [](TBmp& b) { b.height = -32761; }},
      {"height INT_MIN", [](TBmp& b) { b.height = INT_MIN; }},
      {"32760 square in a small file", [](TBmp& b) { b.width = b.height = 32760; }},
      {"two planes", [](TBmp& b) { b.planes = 2; }},
      {"header size 41", [](TBmp& b) { b.headerSize = 41; }},
      {"257 palette entries", [](TBmp& b) { b.colourCount = 257; }},
      {"index past the palette", [](TBmp& b) { b.pixels[5] = 4; }},
      {"pixels missing", [](TBmp& b) { b.pixels.resize(7); }},
      {"pixel offset inside the headers", [](TBmp& b) { b.dataOffset = 40; }},
      {"pixel offset past the end", [](TBmp& b) { b.dataOffset = 5000; }},
      {"file size beyond the file", [](TBmp& b) { b.fileSizeField = 100000; }},
      {"resolution 1000001", [](TBmp& b) { b.ppm = 1000001; }},
      {"negative resolution", [](TBmp& b) { b.ppm = -1; }},
      {"RLE4 on an 8-bit file", [](TBmp& b) { b.compression = 2; }},
      {"bit fields on an 8-bit file", [](TBmp& b) { b.compression = 3; }},
      {"JPEG compression", [](TBmp& b) { b.compression = 4; }},
      {"RLE top-down", [](TBmp& b) {
         b.height = -1;
         b.compression = 1;
         // The stream is correct for a single row of four, which leaves the negative height as the
         // only reason to refuse it.
         b.pixels = {4, 1, 0, 1};
       }},
      {"RLE run past the row", [](TBmp& b) {
         b.compression = 1;
         // A width of 4 has no padding to run into, so the fifth pixel is already too many.
         b.pixels = {5, 1, 0, 1};
       }},
      {"RLE jump past the last row", [](TBmp& b) {
         b.compression = 1;
         // Two rows up from the bottom of a two-row image lies outside it.
         b.pixels = {0, 2, 0, 2, 0, 1};
       }},
      {"RLE literal past the row", [](TBmp& b) {
         b.compression = 1;
         // Three pixels from the run and three literal ones make 6 in a row of 4.
         b.pixels = {3, 1, 0, 3, 1, 1, 1, 0, 0, 1};
       }},
      {"RLE without an end", [](TBmp& b) {
         b.compression = 1;
         // Both rows are complete, but the 0 1 mark that ends the image is required too.
         b.pixels = {4, 1, 0, 0, 4, 1};
       }},
      {"RLE index past the palette", [](TBmp& b) {
         b.compression = 1;
         b.pixels = {4, 9, 0, 1};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBmp bmp = FourColours();
    c.damage(bmp);
    const std::wstring path = Write(bmp.Build());
    // The sizes 3 and 5 differ from the file's 4 × 2, so any resize before the refusal would show.
    CImage32 picture(3, 3);
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(5, 5));
    int dpi = -7;
    EXPECT_FALSE(OpenBitmap8Color(picture, path, &dpi, nullptr));
    EXPECT_FALSE(OpenBitmap8(grey, path, &dpi, nullptr));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(grey.Width(), 5);
    // The resolution is set to its default even on failure, replacing the -7.
    EXPECT_EQ(dpi, 96);
  }
}

TEST_F(BmpFileTest, RunLengthDataMustPlausiblyHoldTheImage) {
  // Rows left by their end marks: 64 KB for 8192 × 8000 pixels (1000 per
  // byte), which took 256 MB of picture.
  TBmp sparse = FourColours();
  sparse.width = 8192;
  sparse.height = 8000;
  sparse.compression = 1;
  sparse.pixels.clear();
  // 7999 row ends and one image end take 16000 bytes. The zeros added after them are not needed
  // for decoding but count towards the amount of data.
  for (int row = 1; row < sparse.height; ++row) sparse.pixels.insert(sparse.pixels.end(), {0, 0});
  sparse.pixels.insert(sparse.pixels.end(), {0, 1});
  sparse.pixels.resize(65536, 0);
  const std::wstring path = Write(sparse.Build());
  {
    testing_support::AllocationProbe probe(size_t(64) << 20);
    CBmpDecoder decoder;
    EXPECT_FALSE(decoder.Open(path));
    CImage32 picture;
    int dpi = 0;
    EXPECT_FALSE(OpenBitmap8Color(picture, path, &dpi, nullptr));
    // No allocation may reach 1 MiB, so the refusal has to come before the picture is sized. The
    // block ends the probe before larger files are accepted below.
    EXPECT_LT(probe.Largest(), size_t(1) << 20);
  }
  // Four times the data is enough.
  sparse.pixels.resize(4 * 65536, 0);
  CBmpDecoder decoder;
  EXPECT_TRUE(decoder.Open(Write(sparse.Build())));
  // A small image needs no more than its end mark.
  TBmp blank = FourColours();
  blank.width = blank.height = 2048;
  blank.compression = 1;
  // Two bytes stand for 4194304 pixels, far beyond the ratio refused above, so that limit must not
  // apply to small images. Pixels the stream does not mention have index 0, black.
  blank.pixels = {0, 1};
  CImage32 picture;
  int dpi = 0;
  ASSERT_TRUE(OpenBitmap8Color(picture, Write(blank.Build()), &dpi, nullptr));
  EXPECT_EQ(picture.Width(), 2048);
  EXPECT_EQ(picture.PixelGet(2047, 0), Bpp32(0xff000000));
}

TEST_F(BmpFileTest, BitFieldMasksMustBeSoundColourRuns) {
  TBmp good;
  good.width = 2;
  good.height = 1;
  good.bits = 16;
  good.compression = 3;
  // Red has the top 5 bits, green the middle 6 and blue the low 5. Two such pixels fill the 4-byte
  // row without padding.
  good.masks = {0xf800, 0x07e0, 0x001f};
  good.pixels = {0x00, 0xf8, 0x10, 0x00};  // pure red; blue 16 of 31
  {
    CBmpDecoder decoder;
    ASSERT_TRUE(decoder.Open(Write(good.Build())));
    int32_t y;
    // NextRow has to come first, as ColourRow converts the row it has just decoded.
    ASSERT_TRUE(decoder.NextRow(&y));
    TBpp32 row[2];
    decoder.ColourRow(row);
    EXPECT_EQ(row[0], Bpp32(0xffff0000));
    EXPECT_EQ(row[1], Bpp32(0xff000084));  // 16 × 255 / 31 rounded
  }
  // Each set spoils one mask and keeps the other two. In the second, green reaches up to 0x0800,
  // which red also uses; in the third, 0x15 is 10101, with gaps between its bits.
  const std::vector<uint32_t> bad[] = {
      {0xf800, 0x07e0, 0x0000},   // no blue
      {0xf800, 0x0fe0, 0x001f},   // red and green overlap
      {0xf800, 0x07e0, 0x0015},   // blue not one run
      {0x1f800, 0x07e0, 0x001f},  // red past 16 bits
  };
  for (const auto& masks : bad) {
    TBmp bmp = good;
    bmp.masks = masks;
    CBmpDecoder decoder;
    EXPECT_FALSE(decoder.Open(Write(bmp.Build())));
  }
}

}  // namespace
}  // namespace neet
