/*
 * Runs the file operations on real files in a temporary folder and reads the bytes back, so that a
 * false result is checked together with what it left on disk. Copies and renames keep an existing
 * target unless replacing was asked for, and failed copies add no entry to the folder. A free name
 * is claimed by creating its file, and removal reaches only direct entries of the given folder.
 * The last test repeats the no-replace rules on a FAT stick.
 */
#include "engine/base/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/text_encoding.h"
#include "tests/support/fat_stick.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

using testing_support::W;

// A file that cannot be opened reads as an empty string, so a missing file looks like an empty one
// here.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the next step reads it. Existing content is cut off first.
void Spit(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Counts folders and links as well as files, but does not go into subfolders.
int EntriesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(FileOps, RenameNoReplaceKeepsAnExistingTarget) {
  testing_support::TempDir dir;
  const fs::path a = dir.path() / "a", b = dir.path() / "b", c = dir.path() / "c";
  Spit(a, "first");
  Spit(b, "second");
  EXPECT_FALSE(NRenameNoReplace(W(a), W(b)));
  EXPECT_EQ(Slurp(a), "first");
  EXPECT_EQ(Slurp(b), "second");

  EXPECT_TRUE(NRenameNoReplace(W(a), W(c)));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Slurp(c), "first");
  EXPECT_FALSE(NRenameNoReplace(W(a), W(dir.path() / "d"))) << "missing source";
}

TEST(FileOps, CopyReplacesOnlyWhenAskedAndLeavesNoTemporaryFile) {
  testing_support::TempDir dir;
  const fs::path src = dir.path() / "src", dst = dir.path() / "dst";
  // One differing byte inside a long run makes a copy that shifts, drops or repeats data around it
  // compare unequal.
  std::string big(300000, 'x');
  big[123456] = 'y';
  Spit(src, big);
  Spit(dst, "old");
  EXPECT_FALSE(NCopyFile(W(src), W(dst), false));
  EXPECT_EQ(Slurp(dst), "old");
  EXPECT_TRUE(NCopyFile(W(src), W(dst), true));
  EXPECT_EQ(Slurp(dst), big);
  EXPECT_TRUE(NCopyFile(W(src), W(dir.path() / "new"), false));
  EXPECT_EQ(Slurp(dir.path() / "new"), big);

  EXPECT_FALSE(NCopyFile(W(dir.path() / "missing"), W(dir.path() / "x"), true));
  EXPECT_FALSE(NCopyFile(W(dir.path()), W(dir.path() / "x"), true)) << "a folder is no file";
  EXPECT_FALSE(NCopyFile(W(src), W(dir.path() / "no" / "x"), true));
  // The three entries are src, dst and new. A partial x from a failed copy, or a leftover
  // temporary file, would raise the count.
  EXPECT_EQ(EntriesIn(dir.path()), 3);
}

TEST(FileOps, FreeFileNameNeverGivesOneNameTwice) {
  testing_support::TempDir dir;
  std::wstring first, second, third;
  ASSERT_TRUE(FreeFileName(W(dir.path()), L"leaf", L".png", first));
  // Same folder as before, now with a trailing slash. The test writes no leaf.png itself, so
  // leaf_2.png comes back only because the first call already claimed the plain name.
  ASSERT_TRUE(FreeFileName(W(dir.path()) + L"/", L"leaf", L".png", second));
  ASSERT_TRUE(FreeFileName(W(dir.path()), L"leaf", L".png", third));
  EXPECT_EQ(first, L"leaf.png");
  EXPECT_EQ(second, L"leaf_2.png");
  EXPECT_EQ(third, L"leaf_3.png");
  EXPECT_TRUE(fs::exists(dir.path() / "leaf_2.png"));

  std::wstring name = L"kept";
  EXPECT_FALSE(FreeFileName(W(dir.path()), L"../leaf", L".png", name));
  EXPECT_FALSE(FreeFileName(W(dir.path() / "missing"), L"leaf", L".png", name));
  // Both failed calls leave the output argument as it was.
  EXPECT_EQ(name, L"kept");
}

// The limit is 255 bytes in UTF-8, not 255 characters: 255 letters n just fit, while 86 characters
// of three bytes each already make 258.
TEST(FileOps, BareFileNames) {
  const struct {
    // Holds a string object because the case with an embedded null needs its explicit length of 3;
    // read as a plain pointer it would end after the a and pass as bare.
    std::wstring name;
    bool bare;
  } cases[] = {
      {L"a.png", true},
      {L"\u6c34\u7389.bs", true},
      {L".hidden", true},
      {L"", false},
      {L".", false},
      {L"..", false},
      {L"a/b", false},
      {L"../x", false},
      {L"..\\x", false},
      {L"/etc/passwd", false},
      {std::wstring(L"a\0b", 3), false},
      {std::wstring(255, L'n'), true},
      {std::wstring(256, L'n'), false},
      {std::wstring(86, L'\u6c34'), false},  // 258 bytes in UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(IsBareFileName(c.name), c.bare) << unicode_to_utf8(c.name);
}

TEST(FileOps, RemoveInFolderActsOnlyOnItsOwnEntries) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "scripts";
  fs::create_directory(folder);
  const fs::path outside = dir.path() / "user.txt";
  Spit(outside, "keep me");
  Spit(folder / "a.bs", "x");
  fs::create_symlink(outside, folder / "link.bs");
  fs::create_directory(folder / "sub");

  EXPECT_FALSE(NRemoveFileInFolder(W(folder), L"../user.txt"));
  // An absolute path given as the name must not escape the folder either.
  EXPECT_FALSE(NRemoveFileInFolder(W(folder), W(outside)));
  EXPECT_FALSE(NRemoveFileInFolder(W(folder), L"sub"));
  EXPECT_FALSE(NRemoveFileInFolder(W(folder), L"missing.bs"));
  // Removing a link deletes the link itself; its target, user.txt, has to survive, as checked
  // below.
  EXPECT_TRUE(NRemoveFileInFolder(W(folder), L"link.bs"));
  EXPECT_TRUE(NRemoveFileInFolder(W(folder) + L"/", L"a.bs"));
  EXPECT_EQ(Slurp(outside), "keep me");
  // symlink_status looks at the link itself. A plain exists follows it and would report a dangling
  // link as gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link.bs")));
  EXPECT_FALSE(fs::exists(folder / "a.bs"));
  EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST(FileOps, CreateFolder) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "brush_bitmap";
  EXPECT_TRUE(NCreateFolder(W(folder)));
  // A folder that is already there counts as success, but a plain file of that name does not, and
  // missing parents are not created.
  EXPECT_TRUE(NCreateFolder(W(folder) + L"/"));
  EXPECT_TRUE(fs::is_directory(folder));
  Spit(dir.path() / "file", "");
  EXPECT_FALSE(NCreateFolder(W(dir.path() / "file")));
  EXPECT_FALSE(NCreateFolder(W(dir.path() / "a" / "b")));
}

// A stick mounted through FUSE has neither the no-replace rename nor hard
// links: copies and moves that must not replace a file still work there
// (the backups of a document saved on it), and still keep what is there,
// whatever its letter case.
TEST(FileOpsFatInterop, NoReplaceCopyAndRenameWorkWithoutLinks) {
  testing_support::FatStick stick;
  ZARNIP_NEED_FAT_STICK(stick);
  testing_support::TempDir dir;
  const fs::path source = dir.path() / "page.zrp";
  Spit(source, "document");
  const fs::path copy = stick.path() / "page_1.zrp";
  EXPECT_TRUE(NCopyFile(W(source), W(copy), false));
  EXPECT_EQ(Slurp(copy), "document");
  // The source changes so that a wrongly replaced copy would show up as "newer" instead of
  // "document".
  Spit(source, "newer");
  EXPECT_FALSE(NCopyFile(W(source), W(copy), false));
  // FAT ignores letter case when it looks up names, so this target is the existing page_1.zrp.
  EXPECT_FALSE(NCopyFile(W(source), W(stick.path() / "PAGE_1.ZRP"), false));
  EXPECT_EQ(Slurp(copy), "document");

  const fs::path moved = stick.path() / "page_2.zrp";
  EXPECT_TRUE(NRenameNoReplace(W(copy), W(moved)));
  EXPECT_EQ(Slurp(moved), "document");
  // The rename above took page_1.zrp away, so this makes a new source whose content differs from
  // the target's.
  Spit(copy, "other");
  EXPECT_FALSE(NRenameNoReplace(W(copy), W(stick.path() / "Page_2.zrp")));
  EXPECT_EQ(Slurp(copy), "other");
  EXPECT_EQ(Slurp(moved), "document");
  EXPECT_EQ(EntriesIn(stick.path()), 2) << "no claim or temporary file is left";
}

}  // namespace
}  // namespace neet
