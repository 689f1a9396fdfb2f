/*
 * Splits path strings into name, folder and extension, then tries the helpers that swap an
 * extension, end a folder with a delimiter and reject bad names. Slash and backslash both count as
 * separators, and the last one in the path decides where the name begins, even when the two are
 * mixed. The tests work on strings alone and set up no files.
 */
#include "engine/base/file_names.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(FileNames, PartsOfAPath) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* folder;
    const wchar_t* ext;
  } cases[] = {
      {L"C:\\a\\b.txt", L"b.txt", L"C:\\a\\", L".txt"},
      {L"/home/u/b.tar.GZ", L"b.tar.GZ", L"/home/u/", L".GZ"},
      {L"C:\\a.b\\c", L"c", L"C:\\a.b\\", L""},
      {L"/x.y/z", L"z", L"/x.y/", L""},
      {L"mixed/a\\b.png", L"b.png", L"mixed/a\\", L".png"},
      {L"plain", L"plain", L"", L""},
      {L"dir/", L"", L"dir/", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
  }
}

TEST(FileNames, ChangeFileExt) {
  EXPECT_EQ(ChangeFileExt(L"C:\\a\\b.txt", L".png"), L"C:\\a\\b.png");
  EXPECT_EQ(ChangeFileExt(L"/a/b.tar.gz", L".zip"), L"/a/b.tar.zip");
  // The dot belongs to the folder, so this path has no extension to change and comes back as it
  // was.
  EXPECT_EQ(ChangeFileExt(L"C:\\a.b\\c", L".png"), L"C:\\a.b\\c");
  EXPECT_EQ(ChangeFileExt(L"/a.b/", L".png"), L"/a.b/");
}

TEST(FileNames, AddFolderDelimiter) {
  EXPECT_EQ(AddFolderDelimiter(L""), L"/");
  EXPECT_EQ(AddFolderDelimiter(L"/home/u/pages"), L"/home/u/pages/");
  EXPECT_EQ(AddFolderDelimiter(L"/home/u/pages/"), L"/home/u/pages/");
  EXPECT_EQ(AddFolderDelimiter(L"C:\\pages\\"), L"C:\\pages\\");
}

TEST(FileNames, IsGoodFilename) {
  // A double quote passes, although Windows forbids it in names.
  EXPECT_TRUE(IsGoodFilename(L"say \"hi\".png"));
  EXPECT_TRUE(IsGoodFilename(L"日本語.zri"));
  for (const wchar_t* bad : {L"", L"a|b", L"a/b", L"a\\b", L"a:b", L"a*b", L"a?b", L"a<b", L"a>b"}) {
    EXPECT_FALSE(IsGoodFilename(bad)) << bad;
  }
}

}  // namespace
}  // namespace neet
