// What a layered document will hold once read, found before reading, and
// whether a process of either word size can hold it.
#include "engine/files/zri_memory.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_writer.h"
#include "tests/files/zri_test_support.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_zri::Doc;
using testing_zri::Files;
using testing_zri::Layers;
using testing_zri::W;

// The grid and tiles a read document's raster layers hold.
template <class Tile>
uint64_t Held(const Tile& image) {
  // The grid costs one pointer per cell whether or not the cell has a tile, so the figure depends
  // on the word size of the build. Pixel bytes are added only for cells where TileGet returns a
  // tile.
  uint64_t bytes = uint64_t(image.TileCount()) * sizeof(void*);
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (image.TileGet(c, r)) bytes += Tile::kTileBytes;
  return bytes;
}

// Being a non-template taking a non-const reference, this overload wins over the template for a
// document. A const document would select the template instead and fail to compile.
uint64_t Held(CMangaEngine& doc) {
  uint64_t bytes = 0;
  for (int i = 0; i < doc.LayerNum(); ++i) {
    CMangaLayer& layer = *doc.LayerAt(i);
    // Text layers keep their pixels in a 32-bit image, so they are counted like 32-bit layers.
    // Types not named here, such as vector and folder, add nothing.
    if (layer.Type() == layerType32 || layer.Type() == layerTypeText) bytes += Held(layer.Image32());
    if (layer.Type() == layerType8) bytes += Held(layer.Image8());
    if (layer.Type() == layerType1) bytes += Held(layer.Image1());
  }
  return bytes;
}

TEST(ZRIMemory, SavedDocumentsNeedWhatReadingThemHolds) {
  CMangaEngine doc(nullptr, nullptr);
  testing_zri::BuildRichDocument(doc);
  testing_support::TempDir dir;
  const std::wstring zri = W(dir.file("d.zri")), zrp = W(dir.file("d.zrp"));
  ASSERT_TRUE(SaveZRIProject(&doc, zri, true, nullptr));
  ASSERT_TRUE(SaveZRPProject(&doc, zrp, false, nullptr));

  // Only the single-file form is read back. Both forms are saved from the same document, so one
  // held figure serves as the expected value for both estimates.
  CMangaEngine back(nullptr, nullptr);
  ASSERT_TRUE(OpenZRPProject(&back, zrp, nullptr, nullptr, nullptr));
  const uint64_t held = Held(back);
  ASSERT_GT(held, CImageTile32::kTileBytes);  // painted tiles are counted, not only grids

  TZRIMemory need;
  ASSERT_TRUE(ReadZRIMemory(zri, W(dir.file("d.zribin")), 0, &need));
  // For the two-file form the block is the size of the binary file alone, not of the XML beside
  // it.
  EXPECT_EQ(need.fileBlock, GetFileSize(W(dir.file("d.zribin"))));
  EXPECT_EQ(need.layers, held);
  ASSERT_TRUE(ReadZRPMemory(zrp, &need));
  EXPECT_EQ(need.fileBlock, GetFileSize(zrp));
  EXPECT_EQ(need.layers, held);

  // The XML is the good one saved above, so only the absent binary file can make this call fail.
  EXPECT_FALSE(ReadZRIMemory(zri, W(dir.file("missing.zribin")), 0, &need));
  EXPECT_FALSE(ReadZRPMemory(zri, &need));  // not a single file
}

// A tile stream's count is what its records may create: at most the grid,
// nothing from a compressed chunk, once for a chunk two layers name. A row
// stream creates the tile rows its rows touch.
TEST(ZRIMemory, TileCountsFromTheChunksBoundedAsTheReaderReadsThem) {
  // The count goes in as four bytes, low byte first. No tile records follow the eight bytes, so
  // the expected totals below rest on the declared count, not on the length of the stream.
  auto stream = [](uint32_t count) {
    std::vector<uint8_t> bytes = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24),
                                  128, 0, 0, 0};
    return bytes;
  };
  const uint64_t ptr = sizeof(void*);
  // Tiles are 128 pixels a side and partial tiles count: 32760 / 128 is 255.9, hence 256 each way.
  const uint64_t bigGrid = 256 * 256;  // 32760 × 32760
  struct Case {
    const char* name;
    std::string layers;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    uint64_t expected;
  };
  const std::string big = "width=\"32760\" height=\"32760\" ";
  // A tile takes 65536 bytes at 32 bits, 16384 at 8 bits and 2048 at 1 bit. The 200 × 100 layer
  // needs 2 × 1 tiles, so its count of 4000000000 is cut to 2. The shared chunk is charged two
  // grids but only 2 tiles, not 4. The 300 × 300 layer has a 3 × 3 grid, and its two rows are
  // charged as two tile rows of 3 tiles each.
  const std::vector<Case> cases = {
      {"few tiles on a huge canvas", "<Layer " + big + "type=\"32bpp\" bin=\"a\" binType=\"2\"/>",
       {{"a", stream(3)}}, bigGrid * ptr + 3 * 65536},
      {"every tile, 8-bit", "<Layer " + big + "type=\"8bpp\" bin=\"a\" binType=\"2\"/>",
       {{"a", stream(65536)}}, bigGrid * (ptr + 16384)},
      {"a count past the grid", "<Layer width=\"200\" height=\"100\" type=\"1bpp\" bin=\"a\" binType=\"2\"/>",
       {{"a", stream(4000000000u)}}, 2 * (ptr + 2048)},
      {"compressed tile stream", "<Layer " + big + "type=\"32bpp\" bin=\"zlib\" binType=\"2\"/>",
       {{"zlib", stream(9)}}, bigGrid * ptr},
      {"one chunk, two layers",
       "<Layer " + big + "type=\"text\" bin=\"a\" binType=\"2\"/><Layer " + big + "type=\"32bpp\" bin=\"a\" binType=\"2\"/>",
       {{"a", stream(2)}}, 2 * bigGrid * ptr + 2 * 65536},
      {"row stream of two rows", "<Layer width=\"300\" height=\"300\" type=\"32bpp\" bin=\"a\"/>",
       {{"a", std::vector<uint8_t>(2 * (4 + 320 * 4))}}, 9 * ptr + 2 * 3 * 65536},
      {"vector and folder layers hold no tiles", "<Layer " + big + "type=\"vector\"/><Layer " + big + "type=\"folder\"/>",
       {}, 0},
      {"a side out of range is skipped", "<Layer width=\"100001\" height=\"5\" type=\"32bpp\"/>", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files f(Doc("width=\"32760\" height=\"32760\"", Layers(c.layers)), c.chunks);
    TZRIMemory need;
    ASSERT_TRUE(ReadZRIMemory(W(f.xmlPath), W(f.binPath), 0, &need));
    EXPECT_EQ(need.layers, c.expected);
    EXPECT_EQ(need.fileBlock, GetFileSize(W(f.binPath)));
  }
}

TEST(ZRIMemory, AddressableInEitherWordSize) {
  // The block limit applies to the file, which must fit in one allocation; the space limit applies
  // to file and layers together. Layers may exceed the block limit: half a GiB plus 3 GiB still
  // fits 32 bits, while 1 GiB plus 3 GiB is 4294967296, one past UINT32_MAX.
  constexpr uint64_t kBlock32 = uint64_t(INT32_MAX), kSpace32 = uint64_t(UINT32_MAX);
  constexpr uint64_t kBlock64 = uint64_t(INT64_MAX), kSpace64 = UINT64_MAX;
  constexpr uint64_t kGiB = uint64_t(1) << 30;
  struct Case {
    TZRIMemory need;
    bool fits32, fits64;
  };
  const Case cases[] = {
      {{kGiB, kGiB}, true, true},
      {{kGiB / 2, 3 * kGiB}, true, true},
      {{kGiB, 3 * kGiB}, false, true},  // together past 4 GiB
      {{3 * kGiB, 0}, false, true},     // the file alone is not one block
      {{0, 5 * kGiB}, false, true},     // a 32760² canvas painted all over
      {{UINT64_MAX, 1}, false, false},  // no wrap in the sum
  };
  // The limits are passed in as arguments, so both word sizes are tested whatever the word size of
  // the build.
  for (const Case& c : cases) {
    EXPECT_EQ(ZRIMemoryAddressable(c.need, kBlock32, kSpace32), c.fits32) << c.need.fileBlock << " " << c.need.layers;
    EXPECT_EQ(ZRIMemoryAddressable(c.need, kBlock64, kSpace64), c.fits64) << c.need.fileBlock << " " << c.need.layers;
  }
}

}  // namespace
}  // namespace neet
