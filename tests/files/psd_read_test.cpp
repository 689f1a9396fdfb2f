/*
 * Builds small PSD files from byte helpers, saves each to a temporary directory and reads it back
 * through the colour, one-channel and thumbnail readers, comparing the result with literal pixel
 * values. Tests are tables whose rows carry a label that is printed when an expectation fails, and
 * rows of one table overwrite the same file name, so a file must be read before the next row is
 * saved. Resource values are checked on the opened front part of the file, followed by a full read
 * of the same file. Blend keys are tested directly on a layer, without a file. The only state
 * outside the tests is the buffer that the fake JPEG decoder fills.
 */
#include "engine/files/psd_read.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/files/psd_read_sections.h"
#include "tests/files/psd_test_support.h"

namespace neet {
namespace {

using namespace psd_fixture;
using testing_support::TempDir;
using Vec = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

// Flattens the image row by row, top row first and left to right, so a whole picture compares with
// one literal list. Each value has alpha in the highest byte, then red, green and blue.
Pixels PixelsOf(const CImage32& image) {
  Pixels out;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.PixelGet(x, y).Value());
  return out;
}

// Colour mode data of n bytes; the red, green and blue thirds differ.
Bytes Palette(size_t n) {
  Bytes b;
  // The second term shifts each block of 256, so a reader that mixes up the thirds gets other
  // colours. Entry 0 takes bytes 0, 256 and 512: 1, 1792 + 50 + 1 = 0x33 and 3584 + 100 + 1 = 0x65
  // after wrapping to 8 bits, hence 0xFF013365.
  for (size_t i = 0; i < n; ++i) b.U8(uint32_t(i * 7 + i / 256 * 50 + 1));
  return b;
}

// Merged pictures of every accepted mode into a 32-bit image.
TEST(PsdOpenFlat, EveryModeIntoColour) {
  TempDir dir;
  // Header takes channels, height, width, depth and mode; planes are stored one after another. In
  // the first row the planes {1, 2}, {3, 4}, {5, 6}, {7, 8} are red, green, blue and alpha, so
  // pixel 0 takes the first byte of each: 0x07010305. In a bitmap a set bit is black: 0xA0 starts
  // black, white, black, and of 0x40 only the top two bits lie inside the width of 10. Palette
  // entries missing from short colour data read as zero.
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    int width;
    Pixels pixels;
  } cases[] = {
      {"RGB with alpha", File(Header(4, 1, 2, 8, 3), {}, {}, {}, RawMerged({{1, 2}, {3, 4}, {5, 6}, {7, 8}})), 2,
       {0x07010305, 0x08020406}},
      {"RGB packed, opaque", File(Header(3, 1, 2, 8, 3), {}, {}, {}, PackedMerged({{1, 1}, {2, 2}, {3, 4}}, 2)), 2,
       {0xFF010203, 0xFF010204}},
      {"RGB extra channels ignored",
       File(Header(5, 1, 1, 8, 3), {}, {}, {}, RawMerged({{1}, {2}, {3}, {4}, {99}})), 1, {0x04010203}},
      // Extra channels that resource 1053 gives non-zero identifiers are
      // saved selections, not transparency; 0 stands for transparency.
      {"RGB, its extra channel a saved selection",
       File(Header(4, 1, 2, 8, 3), {}, Resource(1053, Bytes().U32(1)), {}, RawMerged({{1, 2}, {3, 4}, {5, 6}, {0, 8}})),
       2, {0xFF010305, 0xFF020406}},
      {"RGB, transparency among saved channels",
       File(Header(5, 1, 1, 8, 3), {}, Resource(1053, Bytes().U32(0).U32(3)), {},
            RawMerged({{1}, {2}, {3}, {4}, {99}})),
       1, {0x04010203}},
      {"grey, its extra channel a saved selection",
       File(Header(2, 1, 1, 8, 1), {}, Resource(1053, Bytes().U32(2)), {}, RawMerged({{0x10}, {0x80}})), 1,
       {0xFF101010}},
      {"grey", File(Header(1, 1, 2, 8, 1), {}, {}, {}, RawMerged({{0x10, 0xF0}})), 2, {0xFF101010, 0xFFF0F0F0}},
      {"grey with alpha", File(Header(2, 1, 1, 8, 1), {}, {}, {}, RawMerged({{0x10}, {0x80}})), 1, {0x80101010}},
      {"bitmap, first pixel highest bit", File(Header(1, 1, 10, 1, 0), {}, {}, {}, RawMerged({{0xA0, 0x40}})), 10,
       {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFF000000}},
      {"indexed", File(Header(1, 1, 2, 8, 2), Palette(768), {}, {}, RawMerged({{0, 2}})), 2,
       {0xFF013365, 0xFF0F4173}},
      {"indexed, short palette", File(Header(1, 1, 2, 8, 2), Palette(6), {}, {}, RawMerged({{1, 2}})), 2,
       {0xFF080000, 0xFF0F0000}},
      {"indexed, long colour data", File(Header(1, 1, 1, 8, 2), Palette(800), {}, {}, RawMerged({{0}})), 1,
       {0xFF013365}},
  };
  for (const auto& c : cases) {
    CImage32 image;
    // A failed read has no picture to compare, so it ends the test here instead of reporting
    // misleading pixel differences.
    ASSERT_TRUE(OpenPSD(Save(dir, "f.psd", c.file), &image)) << c.what;
    EXPECT_EQ(image.Width(), c.width) << c.what;
    EXPECT_EQ(PixelsOf(image), c.pixels) << c.what;
  }
}

// Files refused before the image is touched.
TEST(PsdOpenFlat, RefusedFilesLeaveTheImage) {
  TempDir dir;
  // Exactly the data of a 1 × 1 RGB picture, so the rows that keep that size, depth and channel
  // count can fail only through the header field or section length they change.
  const Bytes merged = RawMerged({{1}, {2}, {3}});
  auto rgb = [&](Bytes header) { return File(header, {}, {}, {}, merged); };
  Bytes badSignature = Header(3, 1, 1, 8, 3);
  badSignature.v[3] = 'X';
  std::vector<uint8_t> colourPastEnd = rgb(Header(3, 1, 1, 8, 3));
  // With empty sections the three lengths follow the 26-byte header directly, at offsets 26, 30
  // and 34. Setting the highest byte of a big-endian length to 0x7F makes it 0x7F000000, far more
  // than the file holds.
  colourPastEnd[26] = 0x7F;
  std::vector<uint8_t> resourcesPastEnd = rgb(Header(3, 1, 1, 8, 3));
  resourcesPastEnd[30] = 0x7F;
  std::vector<uint8_t> layersPastEnd = rgb(Header(3, 1, 1, 8, 3));
  layersPastEnd[34] = 0x7F;
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"CMYK", File(Header(4, 1, 1, 8, 4), {}, {}, {}, RawMerged({{1}, {2}, {3}, {4}}))},
      {"signature", rgb(badSignature)},
      {"large document", rgb(Header(3, 1, 1, 8, 3, 2))},
      {"16 bits", rgb(Header(3, 1, 1, 16, 3))},
      {"width 0", rgb(Header(3, 1, 0, 8, 3))},
      {"height 32761", rgb(Header(3, 32761, 1, 8, 3))},
      {"no channels", rgb(Header(0, 1, 1, 8, 3))},
      {"57 channels", rgb(Header(57, 1, 1, 8, 3))},
      {"colour data past the end", colourPastEnd},
      {"resources past the end", resourcesPastEnd},
      {"layer section past the end", layersPastEnd},
      {"raw picture larger than the file", File(Header(3, 30000, 30000, 8, 3), {}, {}, {}, merged)},
      {"packed picture larger than the file",
       File(Header(1, 2, 32760, 8, 1), {}, {}, {}, Bytes().U16(1).U16(2).U16(2).U8(0x81).U8(0))},
      {"only a header", Header(3, 1, 1, 8, 3).v},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    CImage32 image(5, 5);
    // A known size and fill show whether a refused read resized or painted the image. The far
    // corner is the pixel sampled below, and it would not exist in a smaller image.
    image.Fill(Bpp32(0x12345678));
    EXPECT_FALSE(OpenPSD(Save(dir, "r.psd", c.file), &image)) << c.what;
    EXPECT_EQ(image.Width(), 5) << c.what;
    EXPECT_EQ(image.PixelGet(4, 4).Value(), 0x12345678u) << c.what;
  }
  // A file that cannot be opened is a plain failure as well, reported by the return value.
  CImage32 image;
  EXPECT_FALSE(OpenPSD(utf8_to_unicode(dir.file("missing.psd")), &image));
}

// Damaged pixel data fails the read instead of passing for a picture.
TEST(PsdOpenFlat, DamagedMergedDataFails) {
  TempDir dir;
  Bytes shortRaw;
  shortRaw.U16(0).Raw(Vec{1, 2, 3, 4, 5});  // three planes of 2 bytes need 6
  Bytes overshoot;
  overshoot.U16(1).U16(2).U16(2).U16(2).U8(0xFD).U8(9);  // 4 bytes into a 2-byte plane
  Bytes zip;
  zip.U16(2).Zeros(6);
  // Header and sections are valid here, so the reader gets as far as the pixel data before it
  // fails. Only the return value is checked; what the image holds after such a failure is left
  // open.
  for (const Bytes& merged : {shortRaw, overshoot, zip}) {
    CImage32 image;
    EXPECT_FALSE(OpenPSD(Save(dir, "d.psd", File(Header(3, 1, 2, 8, 3), {}, {}, {}, merged)), &image));
  }
}

// The 8-bit image holds ink, the inverse of grey: 0 becomes 255 and 0x40 becomes 255 − 64 = 0xBF.
// The 1-bit image keeps the stored bits as they are.
TEST(PsdOpenOneChannel, GreyAsInkAndBitmapAsBits) {
  TempDir dir;
  const std::wstring grey = Save(dir, "g.psd", File(Header(1, 1, 3, 8, 1), {}, {}, {}, RawMerged({{0, 0x40, 255}})));
  const std::wstring bitmap = Save(dir, "b.psd", File(Header(1, 2, 9, 1, 0), {}, {}, {},
                                                        PackedMerged({{0x81, 0x80, 0x00, 0x00}}, 2)));
  const std::wstring twoChannels =
      Save(dir, "t.psd", File(Header(2, 1, 1, 8, 1), {}, {}, {}, RawMerged({{1}, {2}})));
  CImage8 g;
  CImage1 b;
  ASSERT_TRUE(OpenPSD(grey, &g, nullptr));
  EXPECT_EQ(g.PixelGet(0, 0), 255);
  EXPECT_EQ(g.PixelGet(1, 0), 0xBF);
  EXPECT_EQ(g.PixelGet(2, 0), 0);
  ASSERT_TRUE(OpenPSD(bitmap, nullptr, &b));
  ASSERT_EQ(b.Width(), 9);
  // Nine pixels need two bytes a row. 0x81 gives 1, 0, 0, 0, 0, 0, 0, 1 and the top bit of 0x80
  // gives the ninth; the other seven bits are padding.
  const Vec row0{1, 0, 0, 0, 0, 0, 0, 1, 1};
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(b.PixelGet(x, 0), row0[size_t(x)]) << x;
    EXPECT_EQ(b.PixelGet(x, 1), 0) << x;
  }
  // The caller passes null for the kind it does not want, and a file of that kind is then refused.
  // A second channel is refused even when both images are offered.
  EXPECT_FALSE(OpenPSD(grey, nullptr, &b));
  EXPECT_FALSE(OpenPSD(bitmap, &g, nullptr));
  EXPECT_FALSE(OpenPSD(twoChannels, &g, &b));
}

// Resources are walked by their lengths: another signature is passed over,
// and a block running past the section ends the walk without moving the
// layer section.
TEST(PsdResources, WalkedByLengthsToTheSectionEnd) {
  TempDir dir;
  Bytes target;
  target.U16(3);
  // The target layer is accepted only as a 2-byte block. This one has 4 bytes, so its 3 must not
  // be taken and the target stays −1.
  Bytes longTarget;
  longTarget.U16(3).U16(0);
  const struct {
    const char* what;
    Bytes resources;
    // A dpi of 0 and a target of −1 mean that the file gave none. Resolutions are 16.16 fixed
    // point: 0x00488000 is 72.5 and 0x00480000 is 72, and their mean of 72.25 is reported as 72.
    int dpi, target;
  } cases[] = {
      {"none", {}, 0, -1},
      {"mean resolution", Bytes().Raw(Resolution(0x00488000, 0x00480000)), 72, -1},
      {"zero resolution", Bytes().Raw(Resolution(0, 0)), 0, -1},
      {"after another signature",
       Bytes().Raw(Resource(1005, Bytes().Zeros(5), "MeSa")).Raw(Resolution(300 << 16, 300 << 16)).Raw(
           Resource(1024, target)),
       300, 3},
      {"target of another size", Bytes().Raw(Resource(1024, longTarget)), 0, -1},
      {"block past the section", Bytes().Raw(Resource(1024, target)).U32(0x3842494D).U16(1005).U16(0).U32(999), 0,
       3},
  };
  for (const auto& c : cases) {
    const std::wstring path =
        Save(dir, "r.psd", File(Header(1, 1, 1, 8, 1), {}, c.resources, {}, RawMerged({{0x42}})));
    CPsdFront front;
    ASSERT_TRUE(front.Open(path)) << c.what;
    EXPECT_EQ(front.resources.dpi, c.dpi) << c.what;
    EXPECT_EQ(front.resources.target, c.target) << c.what;
    // The grey 0x42 comes out right only if the reader found the merged picture by the section's
    // declared length, not by where the walk over the blocks stopped.
    CImage32 image;
    ASSERT_TRUE(OpenPSD(path, &image)) << c.what;
    EXPECT_EQ(image.PixelGet(0, 0).Value(), 0xFF424242u) << c.what;
  }
}

// Stand-in for the JPEG decoder: remembers what it was given.
Vec g_decoded;
bool FakeDecoder(CImage32* image, void* data, int size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // Copies the bytes, so the test can look at them after the reader has returned without relying
  // on the reader's buffer.
  g_decoded.assign(p, p + size);
  return image->Resize(7, 7);
}

TEST(PsdThumbnail, RawRowsJpegAndTheCheckerboard) {
  TempDir dir;
  const Vec rgb{10, 20, 30, 40, 50, 60};  // two pixels in file order
  Bytes jpeg;
  // The 28-byte thumbnail header for 7 × 7 pixels of 24 bits: 21 bytes a row padded to 24, 168 for
  // 7 rows, then the compressed size of 3. The decoder must get only the three bytes after it.
  jpeg.U32(1).U32(7).U32(7).U32(24).U32(168).U32(3).U16(24).U16(1).Raw(Vec{0xFF, 0xD8, 0xFF});
  const struct {
    const char* what;
    Bytes resources;
    bool ok;
    Pixels pixels;  // of a raw thumbnail
  } cases[] = {
      {"1036 is R, G, B", Bytes().Raw(RawThumbnail(1036, 2, 1, rgb)), true, {0xFF0A141E, 0xFF28323C}},
      {"1033 is B, G, R", Bytes().Raw(RawThumbnail(1033, 2, 1, rgb)), true, {0xFF1E140A, 0xFF3C3228}},
      {"1036 wins over 1033", Bytes().Raw(RawThumbnail(1036, 2, 1, rgb)).Raw(RawThumbnail(1033, 1, 1, {1, 2, 3})),
       true, {0xFF0A141E, 0xFF28323C}},
      {"JPEG to the decoder", Bytes().Raw(Resource(1036, jpeg)), true, {}},
      {"rows past the block", Bytes().Raw(RawThumbnail(1036, 2, 1, rgb, 500)), false, {}},
      {"no thumbnail", Bytes().Raw(Resolution(0, 0)), false, {}},
  };
  for (const auto& c : cases) {
    const std::wstring path =
        Save(dir, "t.psd", File(Header(1, 33, 44, 8, 1), {}, c.resources, {}, RawMerged({Vec(33 * 44)})));
    CImage32 image;
    int w = 0, h = 0;
    g_decoded.clear();
    EXPECT_EQ(OpenPSDThumb(path, &image, &w, &h, FakeDecoder), c.ok) << c.what;
    // The size reported is that of the document, not of the thumbnail, and it is set even when no
    // thumbnail can be read. Unequal sides would reveal swapped width and height.
    EXPECT_EQ(w, 44) << c.what;
    EXPECT_EQ(h, 33) << c.what;
    // An empty list means that the row has no raw pixels to compare, as for JPEG data and for the
    // failing rows.
    if (!c.pixels.empty()) {
      EXPECT_EQ(PixelsOf(image), c.pixels) << c.what;
    }
    // A failed read still leaves something to show: a checkerboard 128 pixels wide, whose shade
    // differs between x = 0 and x = 16.
    if (!c.ok) {
      ASSERT_EQ(image.Width(), 128) << c.what;
      EXPECT_EQ(image.PixelGet(0, 0).Value(), 0xFFF0F0F0u) << c.what;
      EXPECT_EQ(image.PixelGet(16, 0).Value(), 0xFFD0D0D0u) << c.what;
    }
  }
  const std::wstring path = Save(dir, "j.psd", File(Header(1, 1, 1, 8, 1), {}, Bytes().Raw(Resource(1036, jpeg)), {},
                                                     RawMerged({{0}})));
  CImage32 image;
  // The document size is optional, so both pointers may be null.
  ASSERT_TRUE(OpenPSDThumb(path, &image, nullptr, nullptr, FakeDecoder));
  EXPECT_EQ(g_decoded, (Vec{0xFF, 0xD8, 0xFF}));
  // Without a decoder a JPEG thumbnail cannot be read, and the call reports failure.
  EXPECT_FALSE(OpenPSDThumb(path, &image, nullptr, nullptr, nullptr));
}

TEST(PsdBlendKeys, KeysSetTheModeOthersLeaveIt) {
  const struct {
    const char* key;
    TLayerMode mode;
  } cases[] = {
      {"pass", layerModeThrough}, {"mul ", layerModeMul},     {"lddg", layerModeAdd},    {"over", layerModeOverlay},
      {"scrn", layerModeScreen},  {"lite", layerModeLight},   {"dark", layerModeDark},   {"diff", layerModeDiff},
      {"div ", layerModeDodge},   {"idiv", layerModeBurn},    {"norm", layerModeInverse}, {"hue ", layerModeInverse},
      {"mul_", layerModeInverse}, {"PASS", layerModeInverse},
  };
  for (const auto& c : cases) {
    CMangaLayer layer;
    // No recognised key in the table gives this mode, so finding it afterwards proves that the key
    // left the layer alone. Keys are matched exactly, with case and trailing space: "PASS" and
    // "mul_" change nothing.
    layer.SetMode(layerModeInverse);
    KeyToLayerMode(c.key, &layer);
    EXPECT_EQ(layer.Mode(), c.mode) << c.key;
  }
  // "norm" sets nothing either; a new layer ends up normal because that is the mode it starts
  // with. A layer that already has another mode would keep it.
  CMangaLayer fresh;
  KeyToLayerMode("norm", &fresh);
  EXPECT_EQ(fresh.Mode(), layerModeNormal);
}

}  // namespace
}  // namespace neet
