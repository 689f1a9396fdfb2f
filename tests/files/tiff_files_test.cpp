/*
 * Saves an 8-bit and a 1-bit tiled image as TIFF files in a temporary folder and opens each again
 * through one loader that is offered a colour, a grey and a mono layer. The loader reports the
 * file's depth and resolution, and the test checks which layer was filled and how many tiles it
 * holds.
 */
#include "engine/files/tiff_files.h"

#include <gtest/gtest.h>

#include "engine/base/text_encoding.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;

// A layer read back from TIFF gets tiles only where it has ink, and the
// kind of the file picks the layer.
TEST(TiffFiles, LayersReadBackWithTilesOnlyWhereInkIs) {
  testing_support::TempDir dir;
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(300, 300));
  grey.PixelSet(290, 140, 99);
  const std::wstring greyPath = utf8_to_unicode(dir.file("g.tif"));
  ASSERT_TRUE(SaveTiff8(&grey, 144, greyPath, nullptr));
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(200, 20));
  mono.PixelSet(199, 19, 1);
  const std::wstring monoPath = utf8_to_unicode(dir.file("m.tif"));
  ASSERT_TRUE(SaveTiff1(&mono, 144, monoPath, nullptr));

  CImageTile32 colour;
  CImageTile8 greyBack;
  CImageTile1 monoBack;
  int dpi = 0, depth = 0;
  ASSERT_TRUE(OpenTiff(&colour, &greyBack, &monoBack, &dpi, &depth, greyPath, nullptr));
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(dpi, 144);
  EXPECT_EQ(greyBack.PixelGet(290, 140), 99);
  EXPECT_EQ(CountTiles(greyBack), 1);
  // The same layers and variables are passed again, so depth has to be overwritten from 8 to 1.
  ASSERT_TRUE(OpenTiff(&colour, &greyBack, &monoBack, &dpi, &depth, monoPath, nullptr));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(monoBack.PixelGet(199, 19), 1);
  EXPECT_EQ(monoBack.PixelGet(198, 19), 0);
  EXPECT_EQ(CountTiles(monoBack), 1);
  EXPECT_EQ(colour.Width(), 0);
}

}  // namespace
}  // namespace neet
