/*
 * Builds a small folder tree and checks which files and folders the two listing classes collect
 * from it. For files, the extension filters are added before ListUp, and the results are then read
 * from the list or by index, where an index outside the list gives an empty string. Full paths
 * come back, made of the given root and the entry's name. Lists of several entries are sorted
 * before comparing, since directory order is not fixed.
 */
#include "engine/base/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/text_encoding.h"
#include "tests/support/process_locale.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

std::vector<std::wstring> Sorted(std::vector<std::wstring> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// gtest makes a new fixture for each test, so each one gets its own tree. root_ ends in a slash
// because the expected paths are formed by appending names to it.
class FolderListing : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = utf8_to_unicode(dir_.path().string()) + L"/";
    fs::create_directories(dir_.path() / "sub" / "deep");
    for (const char* name : {"A.PNG", "b.jpg", "sub/c.png", "sub/deep/d.png"}) {
      std::ofstream(dir_.path() / name) << "x";
    }
    // A link back to the root would loop forever if followed.
    fs::create_directory_symlink(dir_.path(), dir_.path() / "sub" / "loop");
  }
  testing_support::TempDir dir_;
  std::wstring root_;
};

TEST_F(FolderListing, FilesFilteredByLowerCasedExtension) {
  CFileEnum e;
  e.ExtractAdd(L".png");
  e.ListUp(root_, false);
  EXPECT_EQ(e.files, std::vector<std::wstring>{root_ + L"A.PNG"});
  // The empty result below needs both calls: a file left in the list, or a remaining .png filter
  // that matches A.PNG again, would make it non-empty.
  e.Clear();
  e.ExtractClear();
  e.ExtractAdd(L".PNG");  // filter entries are compared as given
  e.ListUp(root_, false);
  EXPECT_TRUE(e.files.empty());
  EXPECT_EQ(e.Filename(-1), L"");
  EXPECT_EQ(e.Filename(0), L"");
}

// Pictures named in capitals by a scanner or camera, listed where a
// Turkish locale lowers 'I' to a dotless i.
TEST(FolderListingLocale, CapitalExtensionsWithAnIAreListedUnderATurkishLocale) {
  testing_support::ProcessLocale locale(LC_ALL, "tr_TR.UTF-8");
  if (!locale.Installed()) GTEST_SKIP() << "no Turkish locale";
  testing_support::TempDir dir;
  for (const char* name : {"SCAN.TIF", "PAGE.ZRI", "note.txt"}) std::ofstream(dir.path() / name) << "x";
  CFileEnum e;
  e.ExtractAdd(L".tif");
  e.ExtractAdd(L".zri");
  e.ListUp(utf8_to_unicode(dir.path().string()) + L"/", false);
  std::vector<std::wstring> names;
  for (const std::wstring& file : e.files) names.push_back(file.substr(file.rfind(L'/') + 1));
  EXPECT_EQ(Sorted(names), (std::vector<std::wstring>{L"PAGE.ZRI", L"SCAN.TIF"}));
}

TEST_F(FolderListing, RecursionSkipsLinkedFolders) {
  CFileEnum e;
  e.ExtractAdd(L".png");
  e.ListUp(root_, true);
  // Following sub/loop would list A.PNG a second time, under sub/loop/.
  EXPECT_EQ(Sorted(e.files),
            Sorted({root_ + L"A.PNG", root_ + L"sub/c.png", root_ + L"sub/deep/d.png"}));
  EXPECT_EQ(e.Filename(static_cast<int>(e.files.size())), L"");
}

TEST_F(FolderListing, Folders) {
  CFolderEnum f;
  f.ListUp(root_);
  EXPECT_EQ(f.folders, std::vector<std::wstring>{root_ + L"sub"});
  f.Clear();
  // The separator is added when missing.
  f.ListUp(root_ + L"sub");
  // The link is listed as a folder here, although the recursive file listing does not enter it.
  EXPECT_EQ(Sorted(f.folders), Sorted({root_ + L"sub/deep", root_ + L"sub/loop"}));
  EXPECT_EQ(f.Folder(5), L"");
  CFolderEnum none;
  // A missing folder gives an empty list.
  none.ListUp(root_ + L"missing/");
  EXPECT_TRUE(none.folders.empty());
}

}  // namespace
}  // namespace neet
