// The pattern caches as ImageMagick reads them: 32-bit PNGs with alpha of
// 50 × 50 and 256 × 128, named after the pattern's name and extension.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/brushlayer/pattern_library.h"
#include "engine/files/jpeg_files.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PatternCacheInterop, CachesAreRgbaPngsOfTheirSizes) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("identify -version"), "ImageMagick identify");
  testing_support::TempDir dir;
  PatternLibrary library((dir.path() / "pattern").wstring());
  fs::create_directories(dir.path() / "pattern");
  // The root is still empty, so this creates the default groups. It must run before the picture is
  // saved, which needs the "--" folder.
  library.ListUpTextureFolder(true);
  neet::CImage32 photo(40, 30);
  photo.Fill(neet::TBpp32{10, 200, 30, 255});
  const fs::path group = dir.path() / "pattern" / "--";
  // JPEG has no alpha channel, yet both caches must have one. The upper-case extension also has to
  // survive in the cache name, photo_JPG.png.
  ASSERT_TRUE(neet::SaveJpeg(&photo, (group / "photo.JPG").wstring(), 90));
  std::vector<neet::CTextureInfo> list;
  // Groups come in the file system's order, so the index is looked up by name.
  int g = 0;
  while (library.Groups()[size_t(g)] != L"--") ++g;
  // Listing the group is what writes the two caches checked below.
  ASSERT_TRUE(library.ListUpTexture(g, list));
  ASSERT_EQ(list.size(), 1u);
  for (auto [sub, expected] : {std::pair{"thumb", "50 50 srgba"}, std::pair{"loop", "256 128 srgba"}}) {
    const fs::path cache = group / sub / "photo_JPG.png";
    ASSERT_TRUE(fs::exists(cache)) << sub;
    std::string out;
    ASSERT_TRUE(testing_support::RunCommand("identify -format '%w %h %[channels]' '" + cache.string() + "'", out));
    EXPECT_EQ(out, expected) << sub;
  }
}

}  // namespace
