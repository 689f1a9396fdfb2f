// Every writer of documents and pictures, when its file cannot be written:
// the disk full, the folder a plain file, a folder in the target's place.
// Each reports failure, the old file keeps every byte and nothing is left
// beside it, so a failed save never costs the last good copy.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/file_access.h"
#include "engine/base/file_ops.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_writer.h"
#include "engine/image/bmp_file.h"
#include "engine/image/image32.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "tests/files/tile_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

// The tests keep narrow paths for std::filesystem, while the writers take wide ones.
std::wstring Wide(const std::string& utf8) { return fs::path(utf8).wstring(); }

// Lists files and folders at any depth by their path below the folder. Being a set, two listings
// compare equal whatever order the directory gives. It sees names alone, so contents are checked
// separately.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().lexically_relative(folder));
  return names;
}

// Noise compresses badly: every file below is far larger than the limit.
struct Pictures {
  // The members' own initialisers have run by now, so copySource already names a file in an
  // existing folder.
  Pictures() {
    tiled32.Resize(kSide, kSide);
    tiled8.Resize(kSide, kSide);
    tiled1.Resize(kSide, kSide);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        // The seeds run from 1 to 4 here, 5 to 8 and 9 to 12 below, and 13 to 16 for the document,
        // so no two tiles share one.
        testing_tiles::NoiseTile(tiled32, c, r, uint32_t(1 + c + 2 * r));
        testing_tiles::NoiseTile(tiled8, c, r, uint32_t(5 + c + 2 * r));
        testing_tiles::NoiseTile(tiled1, c, r, uint32_t(9 + c + 2 * r));
      }
    flat.Resize(kSide, kSide);
    // The channels wrap at 256 and so change quickly from pixel to pixel. At x = 3, y = 2 they are
    // 21 ^ 2 = 23, 26 + 3 = 29 and 6, with full alpha.
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        *flat.PixelAddress(x, y) = TBpp32{uint8_t(x * 7 ^ y), uint8_t(y * 13 + x), uint8_t(x * y), 255};
    // 65536 bytes, sixteen times the 4096-byte limit, so the copy cannot finish under it either.
    std::vector<uint8_t> bytes(64 << 10);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 2654435761u >> 13);
    testing_support::WriteFileBytes(copySource, bytes);
    doc.Initialize(kSide, kSide, layerType32);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) testing_tiles::NoiseTile(doc.ActiveLayer()->Image32(), c, r, uint32_t(13 + c + 2 * r));
  }
  // A constructor cannot use the ASSERT macros, which return from the function. The fixture
  // asserts this in SetUp instead, so a failed preparation is not taken for a failed writer.
  bool Ready() const { return tiled32.Width() == kSide && doc.LayerNum() == 1 && fs::exists(copySource); }

  static constexpr int kSide = 256;
  CImageTile32 tiled32;
  CImageTile8 tiled8;
  CImageTile1 tiled1;
  CImage32 flat;
  CMangaEngine doc{nullptr, nullptr};
  // A folder apart from the tests' target folder, so the copy source does not show in its
  // listings. It must stay declared before copySource, which is initialised from it.
  TempDir sources;
  const std::string copySource = sources.file("source.bin");
};

// One shape for writers whose signatures differ. The extension goes into the target path, and
// write returns what the writer reports.
struct Writer {
  const char* name;
  const char* ext;
  std::function<bool(Pictures&, const std::wstring&)> write;
};

// Both tests walk this table, so a writer added as a row is covered by both. The lambdas capture
// nothing and get the pictures as an argument, which lets one static table serve each test's own
// fixture.
const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"png 32 tiled", ".png", [](Pictures& p, const std::wstring& f) { return SavePng32(f, &p.tiled32, nullptr); }},
      {"png 32 flat", ".png", [](Pictures& p, const std::wstring& f) { return SavePng32(f, &p.flat, nullptr); }},
      {"png 24 tiled", ".png", [](Pictures& p, const std::wstring& f) { return SavePng24(f, &p.tiled32, nullptr); }},
      {"png 24 flat", ".png", [](Pictures& p, const std::wstring& f) { return SavePng24(f, &p.flat, nullptr); }},
      {"png 8", ".png", [](Pictures& p, const std::wstring& f) { return SavePng8(f, &p.tiled8, nullptr); }},
      {"png 1", ".png", [](Pictures& p, const std::wstring& f) { return SavePng1(f, &p.tiled1, nullptr); }},
      {"bmp 24", ".bmp", [](Pictures& p, const std::wstring& f) { return SaveBitmap24(p.tiled32, f, 72, nullptr); }},
      {"bmp 8", ".bmp", [](Pictures& p, const std::wstring& f) { return SaveBitmap8(p.tiled8, f, 72, nullptr); }},
      {"bmp 1", ".bmp", [](Pictures& p, const std::wstring& f) { return SaveBitmap1(p.tiled1, f, 72, nullptr); }},
      {"tiff 24", ".tif", [](Pictures& p, const std::wstring& f) { return SaveTiff24(&p.tiled32, 72, f, nullptr); }},
      {"tiff 8", ".tif", [](Pictures& p, const std::wstring& f) { return SaveTiff8(&p.tiled8, 72, f, nullptr); }},
      {"tiff 1", ".tif", [](Pictures& p, const std::wstring& f) { return SaveTiff1(&p.tiled1, 72, f, nullptr); }},
      {"jpeg", ".jpg", [](Pictures& p, const std::wstring& f) { return SaveJpeg(&p.flat, f, 95); }},
      {"psd", ".psd",
       [](Pictures& p, const std::wstring& f) { return SavePSD(f, &p.doc, nullptr, &p.flat, nullptr, nullptr); }},
      {"zrp", ".zrp", [](Pictures& p, const std::wstring& f) { return SaveZRPProject(&p.doc, f, true, nullptr); }},
      {"zri", ".zri", [](Pictures& p, const std::wstring& f) { return SaveZRIProject(&p.doc, f, true, nullptr); }},
      // Backups and imported files are copies.
      {"copy", ".bin", [](Pictures& p, const std::wstring& f) { return NCopyFile(Wide(p.copySource), f, true); }},
  };
  return writers;
}

// The single-file writer works in a folder under TMPDIR: the test's own,
// so that what it leaves there is seen too.
class Unwritable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied at once, because setenv may invalidate the pointer getenv gave.
    if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old, hadTmp_ = true;
    // The fixture's folders were made before this, as members, so they lie under the former TMPDIR
    // and not inside work.
    setenv("TMPDIR", work.path().c_str(), 1);
    ASSERT_TRUE(pictures.Ready());
  }
  // Runs after a failed assertion too, so later tests in the process get their own TMPDIR back. A
  // variable that was not set is removed again, which differs from setting it to an empty string.
  void TearDown() override {
    if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  TempDir dir;
  TempDir work;
  Pictures pictures;

 private:
  std::string oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(Unwritable, DiskFullKeepsTheOldFileWholeAndLeavesNothing) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    const std::string path = dir.file(std::string("old") + w.ext);
    // This save runs without a limit and makes the old file that the failing save must not harm.
    ASSERT_TRUE(w.write(pictures, Wide(path)));
    // A layered document is a pair: both files must stay as they were.
    const std::string companion = fs::path(path).replace_extension(".zribin").string();
    const auto oldBytes = ReadFileBytes(path);
    const auto oldCompanion = ReadFileBytes(companion);
    // The save fails only if it has to pass the limit. The larger of the two sizes counts, since a
    // layered document may have small XML beside a large companion.
    ASSERT_GT(std::max(oldBytes.size(), oldCompanion.size()), 4096u);
    const auto before = Entries(dir.path());
    {
      testing_support::FileSizeLimit limit(4096);
      // Without a working limit the next write would succeed and the failure below would blame the
      // writer.
      ASSERT_TRUE(limit.active());
      EXPECT_FALSE(w.write(pictures, Wide(path)));
    }
    // Read after the block has ended, with the limit object gone. Comparing as a bool keeps a
    // failure from printing whole files.
    EXPECT_TRUE(ReadFileBytes(path) == oldBytes);
    EXPECT_TRUE(ReadFileBytes(companion) == oldCompanion);
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_TRUE(fs::is_empty(work.path()));
    // Six rows share "old.png", so each must start without the last one's file. Removing a
    // companion that does not exist is not an error.
    fs::remove(path);
    fs::remove(companion);
  }
}

TEST_F(Unwritable, AFileForAFolderOrAFolderForAFileIsRefused) {
  const std::string plain = dir.file("plain");
  ASSERT_TRUE(testing_support::WriteFileBytes(plain, {1, 2, 3}));
  const std::string folder = dir.file("folder");
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    const std::string taken = folder + w.ext;
    // For a repeated extension the folder is already there; create_directory then returns false
    // without an error, and the file inside is written again.
    fs::create_directory(taken);
    ASSERT_TRUE(testing_support::WriteFileBytes(taken + "/inside", {4}));
    const auto before = Entries(dir.path());
    // Nothing can exist below a plain file, so this target's folder can be neither opened nor
    // created.
    EXPECT_FALSE(w.write(pictures, Wide(plain + "/x" + w.ext)));
    // Here the folder is sound but the name is taken by a directory with a file in it, so the
    // finished file cannot be put in place.
    EXPECT_FALSE(w.write(pictures, Wide(taken)));
    EXPECT_EQ(ReadFileBytes(plain), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes(taken + "/inside"), (std::vector<uint8_t>{4}));
    // For the layered document this also shows that no companion was left behind without its XML.
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_TRUE(fs::is_empty(work.path()));
  }
}

}  // namespace
}  // namespace neet
