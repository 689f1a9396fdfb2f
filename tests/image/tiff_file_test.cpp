/*
 * Tests the TIFF reader and writers down to single bytes. Input for the reader starts as a small
 * description that a case alters and then turns into bytes, so a tag, the byte order or the strip
 * layout can change without offsets being worked out again by hand; damage to headers is done on
 * the finished bytes instead. The fixture stores the bytes in a temporary directory and opens them
 * by path. Files from the writers are compared at fixed offsets and then read back. The refusal
 * tests preset the outputs, so that anything written before a refusal shows up.
 */
#include "engine/image/tiff_file.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/text_encoding.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using Bytes = std::vector<uint8_t>;

// TIFF field type codes. Build gives a kShort value 2 bytes and any other type 4, so a type of
// another size would need a change there.
constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;

// One directory entry; a RATIONAL's values come in numerator, denominator
// pairs. StripOffsets values count from the start of the pixel data.
struct TTag {
  uint16_t tag;
  uint16_t type;
  std::vector<uint32_t> values;
};

// A TIFF laid out as image-writing libraries do: header, pixel data, then
// the directory and the values that do not fit in it.
struct TTiff {
  bool bigEndian = false;
  std::vector<TTag> tags;
  std::vector<TTag> pastCount;  // entries after the counted ones
  Bytes data;

  // Appends the low size bytes of v in the file's byte order: 0x0102 in 2 bytes becomes 02 01 in a
  // little-endian file and 01 02 in a big-endian one.
  void Put(Bytes& b, uint32_t v, int size) const {
    for (int i = 0; i < size; ++i) b.push_back(uint8_t(v >> (8 * (bigEndian ? size - 1 - i : i))));
  }
  // Turns the description into a file. Offsets are worked out before the parts they point at are
  // appended, so the order of the parts here and the sums below have to change together.
  Bytes Build() const {
    Bytes b;
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    Put(b, 42, 2);
    // The directory starts on an even offset, as TIFF asks, with one padding byte after odd-sized
    // data. Grey() has 6 data bytes, which puts it at 8 + 6 = 14.
    const uint32_t directory = uint32_t(8 + data.size() + (data.size() & 1));
    Put(b, directory, 4);
    b.insert(b.end(), data.begin(), data.end());
    b.resize(directory, 0);
    const size_t entries = tags.size() + pastCount.size();
    // Values too long for their entry go right behind the directory: 2 bytes of count, 12 per
    // entry, 4 for the next directory's offset. Grey() gives 14 + 2 + 132 + 4 = 152. The entries
    // in pastCount take up room here although the count written below leaves them out.
    uint32_t valuesAt = uint32_t(directory + 2 + 12 * entries + 4);
    Bytes values;
    Put(b, uint32_t(tags.size()), 2);
    std::vector<TTag> all = tags;
    all.insert(all.end(), pastCount.begin(), pastCount.end());
    for (const TTag& t : all) {
      const int size = t.type == kShort ? 2 : 4;
      const uint32_t count = uint32_t(t.type == kRational ? t.values.size() / 2 : t.values.size());
      Put(b, t.tag, 2);
      Put(b, t.type, 2);
      Put(b, count, 4);
      Bytes field;
      // Tag 273 is StripOffsets. The pixel data follows the 8-byte header, so adding 8 turns a
      // position in data into a file offset, and test cases can count from 0.
      for (uint32_t v : t.values) Put(field, t.tag == 273 ? v + 8 : v, size);
      // Up to 4 bytes of values sit in the entry itself, left-justified with zeros after them: a
      // big-endian SHORT 3 is 00 03 00 00. Longer values are replaced by their file offset.
      if (field.size() <= 4) {
        field.resize(4, 0);
        b.insert(b.end(), field.begin(), field.end());
      } else {
        Put(b, valuesAt + uint32_t(values.size()), 4);
        values.insert(values.end(), field.begin(), field.end());
      }
    }
    // A next-directory offset of 0 ends the chain.
    Put(b, 0, 4);
    b.insert(b.end(), values.begin(), values.end());
    return b;
  }
};

// A 3 × 2 8-bit WhiteIsZero image in one strip, rows 10 20 30 / 40 50 60.
TTiff Grey() {
  TTiff t;
  t.data = {10, 20, 30, 40, 50, 60};
  t.tags = {{256, kShort, {3}}, {257, kLong, {2}},  {258, kShort, {8}}, {259, kShort, {1}},
            {262, kShort, {0}}, {273, kLong, {0}},  {277, kShort, {1}}, {278, kShort, {2}},
            {279, kLong, {6}},  {282, kRational, {300, 1}}, {296, kShort, {2}}};
  return t;
}

// The pointer goes into the tags vector, so it is good only until an entry is added or erased. It
// is null for a missing tag, and the callers use it unchecked: they must ask for tags that Grey()
// sets or that they added themselves.
TTag* Find(TTiff& t, uint16_t tag) {
  for (TTag& e : t.tags)
    if (e.tag == tag) return &e;
  return nullptr;
}
void Erase(TTiff& t, uint16_t tag) {
  std::erase_if(t.tags, [tag](const TTag& e) { return e.tag == tag; });
}

class TiffFileTest : public ::testing::Test {
 protected:
  // The name is the same on each call, so a returned path stands for the bytes written last, not
  // for those of an earlier call.
  std::wstring Write(const Bytes& bytes) {
    const std::string path = dir_.file("t.tif");
    testing_support::WriteFileBytes(path, bytes);
    return utf8_to_unicode(path);
  }
  Bytes Read(const std::wstring& path) { return testing_support::ReadFileBytes(unicode_to_utf8(path)); }
  std::wstring Path(const char* name) { return utf8_to_unicode(dir_.file(name)); }

  // OpenTiff into plain images; returns the grey image's rows.
  bool OpenGrey(const std::wstring& path, CImage8& grey, int& dpi, int& depth) {
    CImage32 colour;
    CImage1 mono;
    return OpenTiff(&colour, &grey, &mono, &dpi, &depth, path, nullptr);
  }

  testing_support::TempDir dir_;
};

uint32_t Le32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t Le16(const Bytes& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }

TEST_F(TiffFileTest, Save24WritesTheLayoutAndReadsBack) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(2, 2));
  image.PixelSet(0, 0, Bpp32(0xff102030));
  image.PixelSet(1, 1, Bpp32(0x800000ff));  // half-transparent blue; the rest transparent
  const std::wstring path = Path("c.tif");
  ASSERT_TRUE(SaveTiff24(&image, 350, path, nullptr));
  const Bytes b = Read(path);
  // 168 is the sum of 8 header bytes, 2 for the entry count, 11 × 12 for the entries, 4 for the
  // next-directory offset, 6 for three BitsPerSample values and 16 for two resolutions. The pixels
  // add 2 × 2 × 3 = 12, with no padding at the row ends.
  ASSERT_EQ(b.size(), 168u + 12);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}));
  EXPECT_EQ(Le16(b, 8), 11u);
  // tag, type, count, value of each entry.
  const uint32_t entries[11][4] = {{256, 4, 1, 2},   {257, 4, 1, 2},   {258, 3, 3, 146}, {259, 3, 1, 1},
                                   {262, 3, 1, 2},   {273, 4, 1, 168}, {277, 3, 1, 3},   {279, 4, 1, 12},
                                   {282, 5, 1, 152}, {283, 5, 1, 160}, {296, 3, 1, 2}};
  for (int i = 0; i < 11; ++i) {
    const size_t at = 10 + 12 * size_t(i);
    EXPECT_EQ(Le16(b, at), entries[i][0]);
    EXPECT_EQ(Le16(b, at + 2), entries[i][1]);
    EXPECT_EQ(Le32(b, at + 4), entries[i][2]);
    EXPECT_EQ(Le32(b, at + 8), entries[i][3]);
  }
  // The next-directory offset follows the last entry, at 10 + 11 × 12 = 142.
  EXPECT_EQ(Le32(b, 142), 0u);
  EXPECT_EQ(Bytes(b.begin() + 146, b.begin() + 152), (Bytes{8, 0, 8, 0, 8, 0}));
  for (size_t at : {152, 160}) {
    EXPECT_EQ(Le32(b, at), 350u);
    EXPECT_EQ(Le32(b, at + 4), 1u);
  }
  // Pixels are stored as R, G, B after blending onto white. Transparent ones become 255 255 255,
  // and blue at alpha 128 keeps 255 in blue while red and green get 255 - 128 = 127.
  EXPECT_EQ(Bytes(b.begin() + 168, b.end()), (Bytes{0x10, 0x20, 0x30, 255, 255, 255, 255, 255, 255, 127, 127, 255}));

  CImage32 colour;
  int dpi = 0, depth = 0;
  // A bare nullptr gives the compiler no image type to deduce, so the template arguments are
  // spelled out.
  ASSERT_TRUE((OpenTiff<CImage32, CImage8, CImage1>(&colour, nullptr, nullptr, &dpi, &depth, path, nullptr)));
  EXPECT_EQ(depth, 24);
  EXPECT_EQ(dpi, 350);
  EXPECT_EQ(colour.PixelGet(0, 0), Bpp32(0xff102030));
  EXPECT_EQ(colour.PixelGet(1, 0), Bpp32(0xffffffff));
  EXPECT_EQ(colour.PixelGet(1, 1), Bpp32(0xff7f7fff));
}

TEST_F(TiffFileTest, Save8AndSave1WriteWhiteIsZeroAndReadBack) {
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(3, 2));
  grey.PixelSet(0, 0, 200);
  grey.PixelSet(2, 1, 1);
  const std::wstring greyPath = Path("g.tif");
  ASSERT_TRUE(SaveTiff8(&grey, 72, greyPath, nullptr));
  Bytes b = Read(greyPath);
  // This is 6 bytes less than the 168 of the 24-bit file: a single BitsPerSample value fits in its
  // entry, so the separate array of three is not needed.
  ASSERT_EQ(b.size(), 162u + 6);
  // The value field of entry i, counted from 0, is at 8 + 2 + 12 × i + 8: past the header, the
  // entry count, the earlier entries and this entry's tag, type and count.
  EXPECT_EQ(Le16(b, 8 + 2 + 12 * 2 + 8), 8u);   // BitsPerSample
  EXPECT_EQ(Le16(b, 8 + 2 + 12 * 4 + 8), 0u);   // WhiteIsZero
  EXPECT_EQ(Le32(b, 8 + 2 + 12 * 5 + 8), 162u);  // StripOffsets
  EXPECT_EQ(Bytes(b.begin() + 162, b.end()), (Bytes{200, 0, 0, 0, 0, 1}));

  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(10, 2));
  mono.PixelSet(0, 0, 1);
  mono.PixelSet(9, 0, 1);
  mono.PixelSet(1, 1, 1);
  const std::wstring monoPath = Path("m.tif");
  ASSERT_TRUE(SaveTiff1(&mono, 600, monoPath, nullptr));
  b = Read(monoPath);
  ASSERT_EQ(b.size(), 162u + 4);
  EXPECT_EQ(Le32(b, 8 + 2 + 12 * 7 + 8), 4u);  // StripByteCounts
  // Ten pixels take 2 bytes per row with the leftmost pixel in the highest bit. Pixel 0 gives 0x80
  // in the first byte, pixel 9 gives 0x40 in the second, and pixel 1 of the next row gives 0x40 in
  // its first byte.
  EXPECT_EQ(Bytes(b.begin() + 162, b.end()), (Bytes{0x80, 0x40, 0x40, 0x00}));

  CImage32 colour;
  CImage8 greyBack;
  CImage1 monoBack;
  int dpi = 0, depth = 0;
  // With an image offered for each depth, the returned depth tells which of them was filled.
  ASSERT_TRUE(OpenTiff(&colour, &greyBack, &monoBack, &dpi, &depth, greyPath, nullptr));
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(dpi, 72);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(greyBack.PixelGet(x, y), grey.PixelGet(x, y));
  ASSERT_TRUE(OpenTiff(&colour, &greyBack, &monoBack, &dpi, &depth, monoPath, nullptr));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(dpi, 600);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(monoBack.PixelGet(x, y), mono.PixelGet(x, y)) << x << "," << y;
}

TEST_F(TiffFileTest, WritersRefuseEmptyImagesAndUnwritablePlaces) {
  CImageTile32 empty;
  EXPECT_FALSE(SaveTiff24(&empty, 72, Path("e.tif"), nullptr));
  EXPECT_FALSE(SaveTiff8(nullptr, 72, Path("e.tif"), nullptr));
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(3, 3));
  // The image itself is fine here; the save fails because the directory "missing" does not exist.
  EXPECT_FALSE(SaveTiff1(&mono, 72, Path("missing/m.tif"), nullptr));
}

// Files laid out as other programs write them.
TEST_F(TiffFileTest, ReaderFollowsTheDirectoryWhereverAndHoweverItIs) {
  struct TCase {
    const char* name;
    std::function<void(TTiff&)> change;
    uint8_t rows[6];
    // -1 stands for a file without a usable resolution: the loop presets dpi to -1 and OpenTiff
    // has to leave it so.
    int dpi;
  };
  // Each change works on a fresh Grey(). Grey images hold ink, so WhiteIsZero samples arrive as
  // they are, while BlackIsZero samples are inverted: 10 becomes 255 - 10 = 245.
  const TCase cases[] = {
      {"as written", [](TTiff&) {}, {10, 20, 30, 40, 50, 60}, 300},
      {"big-endian", [](TTiff& t) { t.bigEndian = true; }, {10, 20, 30, 40, 50, 60}, 300},
      {"BlackIsZero", [](TTiff& t) { Find(t, 262)->values = {1}; }, {245, 235, 225, 215, 205, 195}, 300},
      {"one strip per row, stored in reverse",
       [](TTiff& t) {
         // The bottom row is stored first. Offsets {3, 0} send the first strip to bytes 3 to 5 and
         // the second to bytes 0 to 2, so the rows come out in order only if the reader follows
         // the offsets.
         t.data = {40, 50, 60, 10, 20, 30};
         Find(t, 278)->values = {1};
         Find(t, 273)->values = {3, 0};
         Find(t, 279)->values = {3, 3};
       },
       {10, 20, 30, 40, 50, 60},
       300},
      {"no byte counts, rows per strip past the height",
       [](TTiff& t) {
         // With no StripByteCounts the strip's length has to follow from the image size, and 99
         // rows per strip still means a single strip for a height of 2.
         Erase(t, 279);
         Find(t, 278)->values = {99};
       },
       {10, 20, 30, 40, 50, 60},
       300},
      {"entries past the count are not read",
       [](TTiff& t) { t.pastCount = {{259, kShort, {5}}}; },
       {10, 20, 30, 40, 50, 60},
       300},
      {"Y resolution wins", [](TTiff& t) { t.tags.insert(t.tags.end() - 1, {283, kRational, {150, 1}}); },
       {10, 20, 30, 40, 50, 60}, 150},
      {"resolution over 0 is ignored", [](TTiff& t) { Find(t, 282)->values = {600, 0}; },
       {10, 20, 30, 40, 50, 60}, -1},
      {"centimetres", [](TTiff& t) {
         // 11811 / 100 is 118.11 pixels per centimetre; times 2.54 that is 299.9994, so the result
         // must be rounded and not cut off to 299.
         Find(t, 282)->values = {11811, 100};
         Find(t, 296)->values = {3};
       },
       {10, 20, 30, 40, 50, 60}, 300},
      {"no absolute unit", [](TTiff& t) { Find(t, 296)->values = {1}; }, {10, 20, 30, 40, 50, 60}, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTiff tiff = Grey();
    c.change(tiff);
    CImage8 grey;
    int dpi = -1, depth = 0;
    ASSERT_TRUE(OpenGrey(Write(tiff.Build()), grey, dpi, depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(dpi, c.dpi);
    ASSERT_EQ(grey.Width(), 3);
    ASSERT_EQ(grey.Height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(grey.PixelGet(i % 3, i / 3), c.rows[i]) << i;
  }
}

TEST_F(TiffFileTest, OneBitRowsHonourFillOrderAndPhotometric) {
  TTiff t = Grey();
  // 3 one-bit pixels take one byte per row, so the two rows are 2 bytes. Only the top 3 bits of
  // each byte are pixels when the fill order is 1.
  t.data = {0xc0, 0x00};  // rows of 3 pixels: the top row 1 1 0
  Find(t, 258)->values = {1};
  Find(t, 279)->values = {2};
  struct TCase {
    uint32_t photometric, fillOrder;
    uint8_t top;  // the top row's three pixels as bits 0..2
  };
  // Stored 1 1 0 stays so for WhiteIsZero, which gives 0b011 with pixel 0 in bit 0, and turns into
  // 0 0 1 for BlackIsZero, which gives 0b100. Fill order 2 starts at the lowest bit, where 0xc0
  // has zeros, so its ones fall outside the 3 pixels.
  for (const TCase& c : {TCase{0, 1, 0b011}, TCase{1, 1, 0b100}, TCase{0, 2, 0b000}}) {
    Find(t, 262)->values = {c.photometric};
    // t is shared by the three rounds, so the FillOrder entry of the round before has to go first.
    // The sort then moves the new one from the end to its place between 262 and 273.
    Erase(t, 266);
    t.tags.push_back({266, kShort, {c.fillOrder}});
    std::sort(t.tags.begin(), t.tags.end(), [](const TTag& a, const TTag& b) { return a.tag < b.tag; });
    CImage32 colour;
    CImage1 mono;
    int dpi = 0, depth = 0;
    ASSERT_TRUE((OpenTiff<CImage32, CImage8, CImage1>(&colour, nullptr, &mono, &dpi, &depth, Write(t.Build()), nullptr)));
    EXPECT_EQ(depth, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(mono.PixelGet(x, 0), (c.top >> x) & 1) << x;
    // Bits past the width must be 0. Inverting 0xc0 for BlackIsZero gives 0x3f, whose low five
    // bits lie past column 2 and have to be cleared.
    EXPECT_EQ(mono.PixelGet8(0, 0) & ~mono.LastByteMask(), 0);
  }
}

TEST_F(TiffFileTest, WhatIsNotReadIsRefusedAndTouchesNothing) {
  // otherKind: a sound file of a kind not read, which a refusal names as
  // such rather than as damage.
  struct TCase {
    const char* name;
    bool otherKind;
    std::function<void(TTiff&)> change;
  };
  const TCase cases[] = {
      {"LZW compression", true, [](TTiff& t) { Find(t, 259)->values = {5}; }},
      {"16-bit samples", true, [](TTiff& t) { Find(t, 258)->values = {16}; }},
      {"4 samples", true, [](TTiff& t) {
         // Only the tags change; the 6 data bytes stay, although 3 × 2 pixels of four samples need
         // 24. The expected answer is still "other kind", so the kind takes precedence over the
         // strip's size.
         Find(t, 277)->values = {4};
         Find(t, 258)->values = {8, 8, 8, 8};
       }},
      {"CMYK", true, [](TTiff& t) {
         Find(t, 277)->values = {4};
         Find(t, 258)->values = {8, 8, 8, 8};
         Find(t, 262)->values = {5};
       }},
      {"palette colour", true, [](TTiff& t) { Find(t, 262)->values = {3}; }},
      {"RGB planes apart", true, [](TTiff& t) {
         Find(t, 277)->values = {3};
         Find(t, 258)->values = {8, 8, 8};
         Find(t, 262)->values = {2};
         t.tags.push_back({284, kShort, {2}});
       }},
      {"tiles", true, [](TTiff& t) {
         // The tile tags are what sets this file apart from "no strip offsets" below: both lack
         // tag 273, but that one counts as damage.
         Erase(t, 273);
         Erase(t, 279);
         t.tags.push_back({322, kShort, {16}});
         t.tags.push_back({323, kShort, {16}});
         t.tags.push_back({324, kLong, {0}});
         t.tags.push_back({325, kLong, {6}});
       }},
      {"strip past the end", false, [](TTiff& t) { Find(t, 273)->values = {1000}; }},
      {"byte count too small", false, [](TTiff& t) { Find(t, 279)->values = {5}; }},
      {"no strip offsets", false, [](TTiff& t) { Erase(t, 273); }},
      {"two offsets for one strip", false, [](TTiff& t) { Find(t, 273)->values = {0, 0}; }},
      {"strips on the same bytes", false, [](TTiff& t) {
         Find(t, 278)->values = {1};
         Find(t, 273)->values = {0, 0};
         Find(t, 279)->values = {3, 3};
       }},
      {"strips overlapping", false, [](TTiff& t) {
         // The strips cover data bytes 2 to 4 and 0 to 2. Byte 2 belongs to both, which is enough
         // for a refusal.
         Find(t, 278)->values = {1};
         Find(t, 273)->values = {2, 0};
         Find(t, 279)->values = {3, 3};
       }},
      {"rows per strip 0", false, [](TTiff& t) { Find(t, 278)->values = {0}; }},
      {"width 0", false, [](TTiff& t) { Find(t, 256)->values = {0}; }},
      {"width 32761", false, [](TTiff& t) { Find(t, 256)->values = {32761}; }},
      {"no height", false, [](TTiff& t) { Erase(t, 257); }},
      {"width as a rational", false, [](TTiff& t) { *Find(t, 256) = {256, kRational, {3, 1}}; }},
      {"samples of 0 bits", false, [](TTiff& t) { Find(t, 258)->values = {0}; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTiff tiff = Grey();
    c.change(tiff);
    // A 5 × 5 image and the -1 values differ from anything the file could give, so a change made
    // before the refusal is noticed.
    CImage8 grey(5, 5);
    int dpi = -1, depth = -1;
    const std::wstring path = Write(tiff.Build());
    EXPECT_FALSE(OpenGrey(path, grey, dpi, depth));
    EXPECT_EQ(grey.Width(), 5);
    EXPECT_EQ(dpi, -1);
    EXPECT_EQ(depth, -1);
    EXPECT_EQ(TiffKindUnsupported(path), c.otherKind);
  }

  // Damaged headers and directories.
  const Bytes good = Grey().Build();
  struct TByteCase {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // Offset byte 6 set to 0x10 moves the directory beyond 1 MB, and 0x40 in the count's high byte
  // asks for 0x400b = 16395 entries. The cut at 40 bytes leaves two entries out of eleven.
  const TByteCase byteCases[] = {
      {"not a TIFF", [](Bytes& b) { b[0] = b[1] = 'X'; }},
      {"version 43", [](Bytes& b) { b[2] = 43; }},
      {"directory past the end", [](Bytes& b) { b[6] = 0x10; }},
      {"directory inside the header", [](Bytes& b) { b[4] = 4; }},
      {"no entries", [&good](Bytes& b) { b[good[4]] = b[good[4] + 1] = 0; }},
      {"entry count past the end", [&good](Bytes& b) { b[good[4] + 1] = 0x40; }},
      {"cut inside the directory", [](Bytes& b) { b.resize(40); }},
      {"a count of 3 billion values", [&good](Bytes& b) {
         const size_t count = good[4] + 2 + 12 * 4 + 4;  // PhotometricInterpretation's count
         // The count becomes 0xb0000001. At 2 bytes per value its size no longer fits in 32 bits,
         // so a size worked out in 32 bits would wrap to a smaller number.
         b[count + 3] = 0xb0;
       }},
  };
  for (const TByteCase& c : byteCases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    c.damage(bytes);
    CImage8 grey(5, 5);
    int dpi = -1, depth = -1;
    const std::wstring path = Write(bytes);
    EXPECT_FALSE(OpenGrey(path, grey, dpi, depth));
    EXPECT_EQ(grey.Width(), 5);
    EXPECT_FALSE(TiffKindUnsupported(path));
  }
  // False does not mean that a file can be read: a good file, a damaged one and an absent one all
  // give it.
  EXPECT_FALSE(TiffKindUnsupported(Write(good)));
  EXPECT_FALSE(TiffKindUnsupported(L"/nonexistent/x.tif"));

  // A kind whose image is not given.
  CImage32 colour;
  int dpi = -1, depth = -1;
  EXPECT_FALSE((OpenTiff<CImage32, CImage8, CImage1>(&colour, nullptr, nullptr, &dpi, &depth, Write(good), nullptr)));
  EXPECT_EQ(depth, -1);
  // The casts give the null pointers a type, so here the template arguments can be deduced.
  EXPECT_FALSE(OpenTiff(&colour, static_cast<CImage8*>(nullptr), static_cast<CImage1*>(nullptr), &dpi, &depth,
                        L"/nonexistent/x.tif", nullptr));
}

TEST_F(TiffFileTest, StripsSharingOneRowAreRefusedBeforeTheImageIsSized) {
  // One stored row that every strip of a 32760 × 32760 image points at:
  // 300 KB of file for 1 GB of pixels.
  constexpr uint32_t kSide = 32760;
  TTiff t = Grey();
  t.data.assign(kSide, 0x55);
  Find(t, 256)->values = {kSide};
  Find(t, 257)->values = {kSide};
  // Taken alone each strip is in order: one row of 32760 bytes, inside the file, with a matching
  // byte count. Only the sharing of the bytes gives a reason to refuse.
  Find(t, 278)->values = {1};
  Find(t, 273)->values.assign(kSide, 0);
  *Find(t, 279) = {279, kLong, std::vector<uint32_t>(kSide, kSide)};
  const std::wstring path = Write(t.Build());
  testing_support::AllocationProbe probe(size_t(64) << 20);
  CImage8 grey;
  int dpi = -1, depth = -1;
  EXPECT_FALSE(OpenGrey(path, grey, dpi, depth));
  // The two strip tables take 32760 × 4 = 131040 bytes each and stay below this limit; the pixel
  // buffer would be about a thousand times over it.
  EXPECT_LT(probe.Largest(), size_t(1) << 20);
}

}  // namespace
}  // namespace neet
