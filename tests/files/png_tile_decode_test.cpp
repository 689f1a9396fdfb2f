/*
 * Checks PNG decoding into tiled images, at 8 and 32 bits, against two references: the same file
 * decoded into a plain image, and a tiled image saved and read again. Decode picks the decoder
 * from the pixel type, Differences compares the pixels, and TilesOnlyWhereContent checks that
 * blank areas have no tile allocated. Both checks are needed, since equal pixels alone would not
 * reveal needless blank tiles.
 */
#include "engine/files/png_tile_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/image/png_decode.h"
#include "engine/image/png_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = testing_support::TestData("pngsuite");

using testing_support::W;

// Pixels that differ between two images of the same size; -1 for sizes.
template <class A, class B>
int Differences(const A& a, const B& b) {
  // Returning early also keeps the loops below from reading outside the smaller image.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += !(a.PixelGet(x, y) == b.PixelGet(x, y));
  return n;
}

// True when exactly the tiles holding a non-zero pixel exist.
template <class Tiled>
bool TilesOnlyWhereContent(const Tiled& image) {
  for (int r = 0; r < image.TilesDown(); ++r) {
    for (int c = 0; c < image.TilesAcross(); ++c) {
      bool content = false;
      // Tiles at the right and bottom edges are cut to the image: at width 300 the third column
      // covers only x 256 to 299.
      for (int y = r * 128; y < std::min(image.Height(), r * 128 + 128); ++y)
        for (int x = c * 128; x < std::min(image.Width(), c * 128 + 128); ++x)
          content = content || image.PixelGet(x, y) != typename Tiled::Pixel{};
      // This fails both ways: for content without a tile and for a tile without content.
      if (content != (image.TileGet(c, r) != nullptr)) return false;
    }
  }
  return true;
}

// DecodePng32 or DecodePng8 by the image's depth.
template <class Image>
bool Decode(CPngDecoder* decoder, Image* image) {
  // The branch not taken is not instantiated, so an image type needs a decode overload for its own
  // depth only.
  if constexpr (std::is_same_v<typename Image::Pixel, TBpp32>) {
    return DecodePng32(decoder, image, nullptr);
  } else {
    return DecodePng8(decoder, image, nullptr);
  }
}

// The same file decoded into a plain and a tiled image of one depth.
template <class Plain, class Tiled>
void ExpectTiledAsPlain(const fs::path& path) {
  CPngDecoder plainDecoder, tiledDecoder;
  // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next file.
  ASSERT_TRUE(plainDecoder.OpenFile(W(path)));
  ASSERT_TRUE(tiledDecoder.OpenFile(W(path)));
  Plain plain;
  Tiled tiled;
  ASSERT_TRUE(Decode(&plainDecoder, &plain));
  ASSERT_TRUE(Decode(&tiledDecoder, &tiled));
  EXPECT_EQ(Differences(tiled, plain), 0);
  EXPECT_TRUE(TilesOnlyWhereContent(tiled));
}

// Saves the image, decodes the file into a fresh one and compares.
template <class Tiled>
void ExpectRoundTrip(Tiled& source, bool (*save)(const std::wstring&, Tiled*, ProgressCallback),
                     const std::wstring& path, int emptyColumn, int emptyRow) {
  ASSERT_TRUE(save(path, &source, nullptr));
  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenFile(path));
  Tiled back;
  ASSERT_TRUE(Decode(&decoder, &back));
  EXPECT_EQ(Differences(back, source), 0);
  EXPECT_TRUE(TilesOnlyWhereContent(back));
  EXPECT_EQ(back.TileGet(emptyColumn, emptyRow), nullptr);
}

TEST(PngTileDecode, SuiteDecodesAsIntoPlainImages) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  for (const auto& entry : fs::directory_iterator(kSuite)) {
    const fs::path& path = entry.path();
    // In PngSuite, names starting with x mark deliberately corrupt files, which have no picture to
    // compare.
    if (path.extension() != ".png" || path.filename().string()[0] == 'x') continue;
    SCOPED_TRACE(path.filename().string());
    // This decoder only reads the depth; the helper opens the file again for each decode.
    CPngDecoder header;
    ASSERT_TRUE(header.OpenFile(W(path)));
    if (header.Bpp() == 8) {
      ExpectTiledAsPlain<CImage8, CImageTile8>(path);
    } else {
      ExpectTiledAsPlain<CImage32, CImageTile32>(path);
    }
  }
}

// Images of several tiles with empty tiles among them come back equal
// through the writers, with tiles only where something is.
TEST(PngTileDecode, RoundTripKeepsPixelsAndEmptyTiles) {
  testing_support::TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("tiles.png"));
  // 300 x 260 takes 3 x 3 tiles, the last column 44 pixels wide and the last row 4 high.
  constexpr int kW = 300;
  constexpr int kH = 260;

  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(kW, kH));
  // Alpha wraps to 0 where x + y is 0 or 256, yet the 7 keeps such pixels non-zero: their colour
  // must survive full transparency.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < kW; x += 3) colour.PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 7, uint8_t(x + y)});
  // This lone pixel in the last corner needs tile (2, 2), while the rest of the two lower tile
  // rows stays empty.
  colour.PixelSet(299, 259, TBpp32{1, 2, 3, 4});
  ExpectRoundTrip<CImageTile32>(colour, SavePng32, path, 0, 1);

  CImageTile8 ink;
  ASSERT_TRUE(ink.Resize(kW, kH));
  // Row 200 lies in the middle tile row, so the tile rows above and below it stay empty.
  for (int x = 0; x < kW; ++x) ink.PixelSet(x, 200, TBpp8(uint8_t(x)));
  ExpectRoundTrip<CImageTile8>(ink, SavePng8, path, 0, 0);
}

TEST(PngTileDecode, RefusalLeavesTheImage) {
  ZARNIP_NEED_TEST_DATA(kSuite);
  CImageTile8 ink;
  ASSERT_TRUE(ink.Resize(10, 10));
  ink.PixelSet(1, 1, TBpp8(9));
  CPngDecoder colour;
  ASSERT_TRUE(colour.OpenFile(W(kSuite / "basn6a08.png")));
  EXPECT_FALSE(DecodePng8(&colour, &ink, nullptr));
  // The cast gives the null pointer a type, which selects the tiled overload.
  EXPECT_FALSE(DecodePng32(&colour, static_cast<CImageTile32*>(nullptr), nullptr));
  CPngDecoder closed;
  CImageTile32 image;
  EXPECT_FALSE(DecodePng32(&closed, &image, nullptr));
  // The refused colour file must neither resize the image nor clear its pixels.
  EXPECT_EQ(ink.Width(), 10);
  EXPECT_EQ(ink.PixelGet(1, 1), 9);
}

}  // namespace
}  // namespace neet
