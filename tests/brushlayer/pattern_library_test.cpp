// The pattern library on disk: default groups, cache names and pictures,
// caches built once (again when spoilt) and reused, and names and sizes that
// must not harm the user's files.
#include "app/brushlayer/pattern_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/file_access.h"
#include "engine/image/png_writer.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/colours.h"

namespace {

namespace fs = std::filesystem;
using Result = PatternLibrary::Result;

class PatternLibraryTest : public ::testing::Test {
 protected:
  PatternLibraryTest() : library((dir.path() / "pattern").wstring()) { fs::create_directories(dir.path() / "pattern"); }
  fs::path Group(const char* name) const { return dir.path() / "pattern" / name; }
  // Groups come in the order the file system lists them.
  int G(const char* name) const {
    const auto& groups = library.Groups();
    const std::wstring wanted(name, name + std::strlen(name));
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i] == wanted) return int(i);
    return -1;
  }
  // A w × h picture of one colour, saved as PNG at path.
  static void Picture(const fs::path& path, int w, int h, neet::TBpp32 colour) {
    neet::CImage32 image(w, h);
    image.Fill(colour);
    ASSERT_TRUE(neet::SavePng32(path.wstring(), &image, nullptr));
  }
  // The default groups, and a small red picture at source added to "--".
  void AddLeaf(const fs::path& source, neet::CImage32& decoded, neet::CTextureInfo& added) {
    library.ListUpTextureFolder(true);
    Picture(source, 4, 4, testing_support::kRed);
    ASSERT_TRUE(PatternLibrary::OpenImage(&decoded, source.wstring()));
    ASSERT_EQ(library.AddTexture(G("--"), decoded, source.wstring(), added), Result::done);
  }
  testing_support::TempDir dir;
  PatternLibrary library;
  std::vector<neet::CTextureInfo> list;
};

using testing_support::kRed;
using testing_support::kBlue;

TEST_F(PatternLibraryTest, CacheNames) {
  EXPECT_EQ(PatternLibrary::Texture2Tmp(L"stone.jpg"), L"stone_jpg.png");
  EXPECT_EQ(PatternLibrary::Texture2Tmp(L"a.b.png"), L"a.b_png.png");
  EXPECT_EQ(PatternLibrary::Texture2Tmp(L"plain"), L"plain_.png");
  EXPECT_EQ(PatternLibrary::Texture2Tmp(L"photo.JPG"), L"photo_JPG.png");
  EXPECT_TRUE(PatternLibrary::IsPatternFile(L"photo.JPG"));
  EXPECT_TRUE(PatternLibrary::IsPatternFile(L"x.tga"));
  EXPECT_TRUE(PatternLibrary::IsPatternFile(L"x.TIFF"));
  EXPECT_FALSE(PatternLibrary::IsPatternFile(L"x.gif"));
  EXPECT_FALSE(PatternLibrary::IsPatternFile(L"png"));
}

TEST_F(PatternLibraryTest, FirstStartMakesTheDefaultGroupsWithTheirCaches) {
  library.ListUpTextureFolder(true);
  ASSERT_EQ(library.Groups().size(), 4u);
  for (const char* name : {"--", "A", "B", "C"}) {
    EXPECT_TRUE(fs::is_directory(Group(name) / "thumb")) << name;
    EXPECT_TRUE(fs::is_directory(Group(name) / "loop")) << name;
  }
  fs::remove_all(Group("A"));
  library.ListUpTextureFolder(true);
  EXPECT_EQ(library.Groups().size(), 3u) << "defaults only when there is no group at all";
  EXPECT_EQ(library.TextureFolder(3), L"");
}

TEST_F(PatternLibraryTest, ThumbnailsFitCentreAndFrame) {
  neet::CImage32 source(20, 10), thumb;
  source.Fill(kRed);
  PatternLibrary::CreateThumb(source, thumb);
  ASSERT_EQ(thumb.Width(), 50);
  ASSERT_EQ(thumb.Height(), 50);
  EXPECT_EQ(thumb.PixelGet(25, 12).a, 0) << "above the placed picture";
  EXPECT_EQ(thumb.PixelGet(25, 38).a, 0) << "below it";
  EXPECT_EQ(thumb.PixelGet(25, 25).r, 255);
  // The frame: black at 128 over the corners (0, 13) and (49, 37).
  EXPECT_LT(thumb.PixelGet(0, 13).r, 200);
  EXPECT_LT(thumb.PixelGet(49, 37).r, 200);
  EXPECT_EQ(thumb.PixelGet(25, 25).a, 255);

  neet::CImage32 dot(1, 1);
  dot.Fill(kBlue);
  PatternLibrary::CreateThumb(dot, thumb);
  EXPECT_EQ(thumb.PixelGet(25, 25).b, 255) << "a 1 × 1 picture is enlarged";
  EXPECT_EQ(thumb.PixelGet(1, 1).a, 255);

  neet::CImage32 loop;
  PatternLibrary::CreateLoop(source, loop);
  EXPECT_EQ(loop.Width(), 256);
  EXPECT_EQ(loop.Height(), 128);
  EXPECT_EQ(loop.PixelGet(255, 127).r, 255);
  EXPECT_EQ(loop.PixelGet(255, 127).a, 255) << "an opaque pattern repeats opaque";
}

TEST_F(PatternLibraryTest, ListingBuildsMissingCachesOnceAndReusesThem) {
  library.ListUpTextureFolder(true);
  Picture(Group("--") / "photo.JPG", 8, 8, kRed);  // PNG bytes: the reader goes by header kind
  Picture(Group("--") / "photo.png", 8, 8, kRed);
  std::ofstream(Group("--") / "notes.txt") << "no pattern";
  fs::remove(Group("--") / "photo.JPG");
  ASSERT_TRUE(library.ListUpTexture(G("--"), list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, L"photo.png");
  EXPECT_EQ(list[0].thumbnail.Width(), 50);
  EXPECT_EQ(list[0].loopImage.Width(), 256);
  EXPECT_TRUE(fs::exists(Group("--") / "thumb" / "photo_png.png"));
  EXPECT_TRUE(fs::exists(Group("--") / "loop" / "photo_png.png"));

  // The file changes under the same name: the cached pictures stay.
  Picture(Group("--") / "photo.png", 8, 8, kBlue);
  ASSERT_TRUE(library.ListUpTexture(G("--"), list));
  EXPECT_EQ(list[0].thumbnail.PixelGet(25, 25).r, 255);

  // Spoilt caches, and pictures of another size in their place, are made
  // again from the pattern, not kept blank or drawn over the neighbours.
  for (const bool spoilt : {true, false}) {
    for (const char* cache : {"thumb", "loop"}) {
      const fs::path path = Group("--") / cache / "photo_png.png";
      if (spoilt)
        std::ofstream(path) << "spoilt";
      else
        Picture(path, 300, 200, kRed);
    }
    ASSERT_TRUE(library.ListUpTexture(G("--"), list));
    const char* kind = spoilt ? "spoilt" : "another size";
    ASSERT_EQ(list[0].thumbnail.Width(), 50) << kind;
    ASSERT_EQ(list[0].thumbnail.Height(), 50) << kind;
    ASSERT_EQ(list[0].loopImage.Width(), 256) << kind;
    ASSERT_EQ(list[0].loopImage.Height(), 128) << kind;
    EXPECT_EQ(list[0].thumbnail.PixelGet(25, 25).b, 255) << kind;
    EXPECT_EQ(list[0].loopImage.PixelGet(200, 100).b, 255) << kind;
    for (const char* cache : {"thumb", "loop"}) {
      neet::CImage32 written;
      EXPECT_TRUE(PatternLibrary::OpenImage(&written, (Group("--") / cache / "photo_png.png").wstring())) << cache;
      EXPECT_EQ(written.Width(), std::strcmp(cache, "loop") == 0 ? 256 : 50) << cache;
    }
  }
  // A tiled picture left wholly transparent by earlier versions is made
  // again, so the preview box shows the pattern; the thumbnail stays.
  Picture(Group("--") / "loop" / "photo_png.png", 256, 128, neet::TBpp32{0, 0, 255, 0});
  Picture(Group("--") / "thumb" / "photo_png.png", 50, 50, kRed);
  ASSERT_TRUE(library.ListUpTexture(G("--"), list));
  EXPECT_EQ(list[0].loopImage.PixelGet(200, 100).a, 255);
  EXPECT_EQ(list[0].thumbnail.PixelGet(25, 25).r, 255);
  neet::CImage32 rewritten;
  ASSERT_TRUE(PatternLibrary::OpenImage(&rewritten, (Group("--") / "loop" / "photo_png.png").wstring()));
  EXPECT_EQ(rewritten.PixelGet(0, 0).a, 255);

  EXPECT_FALSE(library.ListUpTexture(9, list));
  EXPECT_EQ(list.size(), 1u) << "an unknown group leaves the list";
}

TEST_F(PatternLibraryTest, HugeOrBrokenPicturesAreListedEmptyWithoutDecoding) {
  library.ListUpTextureFolder(true);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0,    0,   0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0};
  ASSERT_TRUE(testing_support::WriteFileBytes((Group("A") / "huge.png").string(), png));
  std::ofstream(Group("A") / "text.bmp") << "not a picture";
  {
    testing_support::AllocationProbe probe;
    ASSERT_TRUE(library.ListUpTexture(G("A"), list));
    EXPECT_LT(probe.Largest(), size_t(1) << 24);
  }
  ASSERT_EQ(list.size(), 2u);
  for (const auto& info : list) {
    EXPECT_LE(info.thumbnail.Width(), 1) << std::string(info.name.begin(), info.name.end());
    EXPECT_FALSE(fs::exists(Group("A") / "thumb" / PatternLibrary::Texture2Tmp(info.name)));
  }
}

TEST_F(PatternLibraryTest, NamesNotInUtf8AreLeftAloneAndUnlisted) {
  // Folders and files named on another system, in another encoding.
  const std::string root = (dir.path() / "pattern").string();
  fs::create_directories(fs::path(root + "/Ton\xe9"));
  fs::create_directories(fs::path(root + "/A"));
  std::ofstream(fs::path(root + "/A/Gr\xfcn.png"), std::ios::binary) << "any bytes";
  Picture(Group("A") / "ok.png", 4, 4, kBlue);
  library.ListUpTextureFolder(true);
  EXPECT_EQ(library.Groups(), std::vector<std::wstring>{L"A"});
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "pattern")) entries += entry.is_directory();
  EXPECT_EQ(entries, 2u);  // no folder of a look-alike name was made
  ASSERT_TRUE(library.ListUpTexture(G("A"), list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, L"ok.png");
}

TEST_F(PatternLibraryTest, GroupNamesStayInsideTheRoot) {
  for (const wchar_t* name : {L"../x", L"a/b", L"", L"..", L"c:d"}) {
    EXPECT_FALSE(library.CreateTextureFolder(name, true));
  }
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
  EXPECT_FALSE(fs::exists(dir.path() / "pattern" / "a"));
  EXPECT_TRUE(library.CreateTextureFolder(L"Tones", true));
  EXPECT_TRUE(fs::is_directory(Group("Tones") / "loop"));
}

TEST_F(PatternLibraryTest, AddMoveRenameDeleteKeepEveryOtherFile) {
  const fs::path source = dir.path() / "leaf.png";
  neet::CImage32 decoded;
  neet::CTextureInfo added;
  ASSERT_NO_FATAL_FAILURE(AddLeaf(source, decoded, added));
  EXPECT_EQ(added.path, (Group("--") / "leaf.png").wstring());
  EXPECT_EQ(library.AddTexture(G("--"), decoded, source.wstring(), added), Result::exists);
  // A name that leaves no room for its cache names is refused, not copied.
  const fs::path longName = (dir.path() / std::wstring(248, L'n')).replace_extension(".png");
  fs::copy_file(source, longName);
  EXPECT_EQ(library.AddTexture(G("--"), decoded, longName.wstring(), added), Result::invalid);
  EXPECT_FALSE(fs::exists(Group("--") / longName.filename()));

  // Moving: the target's stale caches of that name go, the source's too.
  Picture(Group("A") / "thumb" / "leaf_png.png", 50, 50, kBlue);
  ASSERT_EQ(library.MoveTexture(G("--"), L"leaf.png", G("A")), Result::done);
  EXPECT_TRUE(fs::exists(Group("A") / "leaf.png"));
  EXPECT_FALSE(fs::exists(Group("--") / "thumb" / "leaf_png.png"));
  EXPECT_FALSE(fs::exists(Group("A") / "thumb" / "leaf_png.png"));
  Picture(Group("--") / "leaf.png", 4, 4, kBlue);
  EXPECT_EQ(library.MoveTexture(G("A"), L"leaf.png", G("--")), Result::exists);
  EXPECT_TRUE(fs::exists(Group("A") / "leaf.png"));
  EXPECT_TRUE(fs::exists(Group("--") / "leaf.png"));

  // Renaming onto a taken name, to a name too long for its cache, to a
  // path: refused, both files kept.
  ASSERT_TRUE(library.ListUpTexture(G("A"), list));
  Picture(Group("A") / "other.png", 4, 4, kBlue);
  EXPECT_EQ(library.RenameTexture(G("A"), L"leaf.png", L"other"), Result::exists);
  EXPECT_EQ(library.RenameTexture(G("A"), L"leaf.png", std::wstring(248, L'n')), Result::invalid);
  EXPECT_EQ(library.RenameTexture(G("A"), L"leaf.png", L"../leaf"), Result::invalid);
  EXPECT_TRUE(fs::exists(Group("A") / "leaf.png"));
  EXPECT_EQ(library.RenameTexture(G("A"), L"leaf.png", std::wstring(247, L'n')), Result::done);
  ASSERT_EQ(library.RenameTexture(G("A"), std::wstring(247, L'n') + L".png", L"fern"), Result::done);
  EXPECT_TRUE(fs::exists(Group("A") / "fern.png"));
  EXPECT_TRUE(fs::exists(Group("A") / "thumb" / "fern_png.png"));
  EXPECT_TRUE(fs::exists(Group("A") / "other.png"));

  EXPECT_TRUE(library.DeleteTexture(G("A"), L"fern.png"));
  EXPECT_FALSE(fs::exists(Group("A") / "fern.png"));
  EXPECT_FALSE(fs::exists(Group("A") / "thumb" / "fern_png.png"));
  EXPECT_FALSE(library.DeleteTexture(G("A"), L"../leaf.png"));
  EXPECT_TRUE(fs::exists(Group("--") / "leaf.png"));
}

// What the file system refuses is reported as a failure, never as done or
// as a taken name, and leaves the files that were there (the test runs as
// any user, so the refusals are made by folders and files gone underneath).
TEST_F(PatternLibraryTest, RefusedFileOperationsReportFailureAndKeepTheFiles) {
  const fs::path source = dir.path() / "leaf.png";
  neet::CImage32 decoded;
  neet::CTextureInfo added;
  ASSERT_NO_FATAL_FAILURE(AddLeaf(source, decoded, added));
  const struct Case {
    const char* name;
    Result (*run)(PatternLibrary&, int from, int to);
    const char* gone;  // removed before the operation
  } cases[] = {
      {"moved into a group folder gone",
       [](PatternLibrary& l, int from, int to) { return l.MoveTexture(from, L"leaf.png", to); }, "A"},
      {"added to a group folder gone",
       [](PatternLibrary& l, int, int to) {
         neet::CImage32 image(2, 2);
         neet::CTextureInfo out;
         return l.AddTexture(to, image, l.TextureFolder(0) + L"leaf.png", out);
       },
       "B"},
      {"renamed after the file went", [](PatternLibrary& l, int, int to) { return l.RenameTexture(to, L"fern.png", L"moss"); },
       "C/fern.png"},
  };
  Picture(Group("C") / "fern.png", 4, 4, kBlue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gone = c.gone;
    const int to = G(gone.substr(0, 1).c_str());
    fs::remove_all(dir.path() / "pattern" / gone);
    EXPECT_EQ(c.run(library, G("--"), to), Result::failed);
    EXPECT_TRUE(fs::exists(Group("--") / "leaf.png"));
    EXPECT_TRUE(fs::exists(Group("--") / "thumb" / "leaf_png.png"));
  }
  EXPECT_FALSE(fs::exists(Group("C") / "moss.png"));
}

}  // namespace
