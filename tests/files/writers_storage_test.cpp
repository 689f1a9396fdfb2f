// The image writers give the same bytes for a picture whether its empty
// tiles are stored or not: which empty tiles exist follows from a layer's
// history (strokes, erasing, undo, files), not from anything a user sees.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/text_encoding.h"
#include "engine/files/psd_write.h"
#include "engine/image/bmp_file.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "tests/document/storage_twin_document.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using namespace testing_tiles;

// The bytes written for each storage of the picture equal those of the
// sparse one.
template <class Tile>
void ExpectSameBytes(const std::function<bool(Tile&, const std::wstring&)>& write) {
  // Each call has its own folder, so the writers tested one after another do not meet each other's
  // files.
  testing_support::TempDir dir;
  // The images and names run in parallel: entry i of one describes entry i of the other.
  auto twins = MakeStorageTwins<Tile>(21, TwinContent::kCheckerboard);
  std::vector<uint8_t> want;
  for (size_t i = 0; i < twins.images.size(); ++i) {
    SCOPED_TRACE(twins.names[i]);
    const std::string path = dir.file("out" + std::to_string(i));
    ASSERT_TRUE(write(*twins.images[i], utf8_to_unicode(path)));
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Two empty results would compare equal, so an empty file has to fail on its own.
    ASSERT_FALSE(bytes.empty());
    // The first twin sets the reference and the later ones are held against it. The comparison is
    // made as a bool so that a failure prints one short message and not two whole files.
    if (i == 0)
      want = bytes;
    else
      EXPECT_TRUE(bytes == want) << "the files differ";
  }
}

// A fatal failure inside ExpectSameBytes returns from that call alone, so the remaining writers
// are still tried.
TEST(WritersStorage, EmptyTilesStoredOrNotWriteTheSameBytes) {
  {
    SCOPED_TRACE("colour");
    // The tile type is spelt out because it cannot be deduced from a lambda passed as a
    // std::function. The lambdas also bring the writers' differing argument orders to one shape.
    ExpectSameBytes<CImageTile32>([](CImageTile32& i, const std::wstring& p) { return SavePng32(p, &i, nullptr); });
    ExpectSameBytes<CImageTile32>([](CImageTile32& i, const std::wstring& p) { return SavePng24(p, &i, nullptr); });
    ExpectSameBytes<CImageTile32>([](CImageTile32& i, const std::wstring& p) { return SaveTiff24(&i, 350, p, nullptr); });
    ExpectSameBytes<CImageTile32>([](CImageTile32& i, const std::wstring& p) { return SaveBitmap24(i, p, 350, nullptr); });
  }
  {
    SCOPED_TRACE("grey");
    ExpectSameBytes<CImageTile8>([](CImageTile8& i, const std::wstring& p) { return SavePng8(p, &i, nullptr); });
    ExpectSameBytes<CImageTile8>([](CImageTile8& i, const std::wstring& p) { return SaveTiff8(&i, 350, p, nullptr); });
    ExpectSameBytes<CImageTile8>([](CImageTile8& i, const std::wstring& p) { return SaveBitmap8(i, p, 350, nullptr); });
  }
  {
    SCOPED_TRACE("1-bit");
    ExpectSameBytes<CImageTile1>([](CImageTile1& i, const std::wstring& p) { return SavePng1(p, &i, nullptr); });
    ExpectSameBytes<CImageTile1>([](CImageTile1& i, const std::wstring& p) { return SaveTiff1(&i, 350, p, nullptr); });
    ExpectSameBytes<CImageTile1>([](CImageTile1& i, const std::wstring& p) { return SaveBitmap1(i, p, 350, nullptr); });
  }
}

TEST(WritersStorage, LayeredFilesOfEmptyTilesStoredOrNotAreTheSame) {
  testing_support::TempDir dir;
  for (const bool packBits : {true, false}) {
    SCOPED_TRACE(packBits ? "packed" : "raw");
    // The reference is kept for one packing at a time: packed and raw files hold the same picture
    // in different bytes, so they are not compared with each other.
    std::vector<uint8_t> want;
    for (size_t storage : {0u, 1u, 2u}) {
      SCOPED_TRACE(storage);
      // The document is built afresh for each storage, so nothing a save changes in it carries
      // over to the next.
      CMangaEngine doc(nullptr, nullptr);
      testing_flatten::BuildStorageTwinDocument(doc, storage);
      CSavePSDInfo info;
      info.packBits = packBits;
      // The second packing reuses these names and writes over the first one's files. That does no
      // harm, as each file is read back right after its save.
      const std::string path = dir.file("page" + std::to_string(storage) + ".psd");
      ASSERT_TRUE(SavePSD(utf8_to_unicode(path), &doc, &info, nullptr, nullptr, nullptr));
      const std::vector<uint8_t> bytes = ReadFileBytes(path);
      // Storage 0 gives the reference; 1 and 2 must match it.
      if (storage == 0)
        want = bytes;
      else
        EXPECT_TRUE(bytes == want) << "the files differ";
    }
  }
}

}  // namespace
}  // namespace neet
