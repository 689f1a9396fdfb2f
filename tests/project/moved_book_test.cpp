// Books that travel: a book folder moved, renamed or copied from another
// system, opened where its pages lie now; and a book's pages reached through
// another name of its folder. Every page that came along must be found,
// saved under the name it has here, and exported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/project/manga_project_view.h"
#include "app/project/project_export.h"
#include "engine/base/file_access.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_single_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace moved_book_test {

namespace fs = std::filesystem;

using testing_support::W;

// A name or path as the file system holds it, whatever its bytes.
std::wstring Held(const fs::path& path) { return FromFileSystemPath(path.string()); }

// A page document 100 + k pixels wide, so that every page can be told by
// its size.
void MakePage(const fs::path& path, int k) {
  fs::create_directories(path.parent_path());
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(100 + k, 50, layerType1));
  ASSERT_TRUE(SaveZRPProject(&doc, Held(path), true, nullptr));
}

// A project file naming its pages as given, written as another program or
// system may have written it.
void WriteBook(const fs::path& path, const std::vector<std::string>& names) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project begin=\"1\">\n";
  for (const std::string& name : names) out << "  <Page filename=\"" << name << "\"/>\n";
  out << "</Project>\n";
}

std::set<std::string> Files(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

struct Case {
  const char* what;
  std::vector<std::string> stored;  // page names in the project file
  std::vector<std::string> placed;  // where each document lies, from the book's folder ("": nowhere)
  std::vector<std::string> found;   // each page's name once opened ("": blank)
};

TEST(MovedBook, EveryPageThatCameAlongIsFoundSavedUnderItsNameHereAndExported) {
  const std::vector<Case> cases = {
      {"folder moved and renamed", {"0001.zrp", "0002.zrp"}, {"0001.zrp", "0002.zrp"}, {"0001.zrp", "0002.zrp"}},
      {"whole Windows paths, pages beside the book",
       {"C:\\Users\\aki\\comic\\0001.zrp", "D:\\0002.zrp"},
       {"0001.zrp", "0002.zrp"},
       {"0001.zrp", "0002.zrp"}},
      {"the old machine's whole path", {"/home/old/comic/0001.zrp"}, {"0001.zrp"}, {"0001.zrp"}},
      {"Windows sub-folder",
       {"pages\\0001.zrp", "pages/0002.zrp"},
       {"pages/0001.zrp", "pages/0002.zrp"},
       {"pages/0001.zrp", "pages/0002.zrp"}},
      {"sub-folder emptied beside the book", {"pages\\0001.zrp"}, {"0001.zrp"}, {"0001.zrp"}},
      {"letter case of a case-blind system",
       {"Page01.ZRP", "PAGES\\p2.zrp"},
       {"page01.zrp", "Pages/P2.zrp"},
       {"page01.zrp", "Pages/P2.zrp"}},
      {"two files that differ in case only: none is guessed", {"a.zrp"}, {"A.zrp", "A.ZRP"}, {""}},
      {"Japanese names left as Shift_JIS bytes by an archive",
       {"\xe8\xa1\xa8\xe7\xb4\x99.zrp", "\xe5\x8e\x9f\xe7\xa8\xbf\\0002.zrp"},  // 表紙, 原稿
       {"\x95\x5c\x8e\x86.zrp", "\x8c\xb4\x8d\x65/0002.zrp"},
       {"\x95\x5c\x8e\x86.zrp", "\x8c\xb4\x8d\x65/0002.zrp"}},
      {"a page outside the book stays out",
       {"../outside/0001.zrp", "0002.zrp"},
       {"../outside/0001.zrp", "0002.zrp"},
       {"", "0002.zrp"}},
      {"one page gone, the rest stay",
       {"0001.zrp", "gone.zrp", "0003.zrp"},
       {"0001.zrp", "", "0003.zrp"},
       {"0001.zrp", "", "0003.zrp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    // Made in one folder, then the whole folder moved: "../outside" from
    // where it arrives is a real folder beside it.
    const fs::path made = dir.path() / "made";
    const fs::path arrived = dir.path() / "arrived";
    fs::create_directories(made);
    for (size_t i = 0; i < c.placed.size(); ++i)
      if (!c.placed[i].empty()) MakePage(made / c.placed[i], int(i));
    WriteBook(made / "book.zrps", c.stored);
    fs::rename(made, arrived);
    const std::wstring book = W(arrived / "book.zrps");

    CMangaProjectView p;
    bool missing = false;
    ASSERT_TRUE(p.Open(book, &missing));
    ASSERT_EQ(p.PageNum(), int(c.found.size()));
    std::vector<std::wstring> lost;
    std::set<std::string> exported;
    for (size_t i = 0; i < c.found.size(); ++i) {
      EXPECT_EQ(p.Page(int(i))->filename, Held(c.found[i])) << i;
      if (c.found[i].empty()) {
        lost.push_back(W(c.stored[i]));
        continue;
      }
      EXPECT_EQ(p.Page(int(i))->docWidth, 100 + int(i)) << "read from its document";
      exported.insert("000" + std::to_string(i + 1) + ".png");
    }
    EXPECT_EQ(missing, !lost.empty());
    EXPECT_EQ(p.LostPages(), lost) << "named as the book stored them";

    // Saved and opened again: the names found here, every page still there.
    ASSERT_TRUE(p.Save());
    CMangaProjectView again;
    ASSERT_TRUE(again.Open(book, &missing));
    EXPECT_FALSE(missing);
    for (size_t i = 0; i < c.found.size(); ++i) EXPECT_EQ(again.Page(int(i))->filename, Held(c.found[i])) << i;

    // Every page found is exported.
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    TProjectExportOptions options;
    options.folder = W(out) + L"/";
    options.first = 1;
    options.last = int64_t(c.found.size());
    ProjectExportSink sink;
    EXPECT_TRUE(ExportProjectWeb(again, options, sink).empty());
    EXPECT_EQ(Files(out), exported);
  }
}

// The book opened by one name of its folder and a page by another (a linked
// folder, or "..", as the open dialog or the recent files may give it): the
// page is still the book's, for its number and its picture in the grid.
TEST(MovedBook, APageReachedThroughALinkedFolderIsTheBooks) {
  testing_support::TempDir dir;
  const fs::path real = dir.path() / "real";
  const fs::path link = dir.path() / "link";
  MakePage(real / "0001.zrp", 0);
  MakePage(real / "0002.zrp", 1);
  WriteBook(real / "book.zrps", {"0001.zrp", "0002.zrp", ""});
  std::error_code error;
  fs::create_directory_symlink(real, link, error);
  if (error) GTEST_SKIP() << "no symbolic links here";

  const fs::path spellings[][2] = {
      {real, link},
      {link, real},
      {real, real / ".." / "real"},
  };
  for (const auto& s : spellings) {
    SCOPED_TRACE(s[0].string() + " / " + s[1].string());
    CMangaProjectView p;
    bool missing = false;
    ASSERT_TRUE(p.Open(W(s[0] / "book.zrps"), &missing));
    const std::wstring page = W(s[1] / "0002.zrp");
    EXPECT_TRUE(p.PageIncluded(page));
    int index = -1;
    EXPECT_EQ(p.Page(page, &index), p.Page(1));
    EXPECT_EQ(index, 1);
    // Saved through the other name, wider: the grid reads it again.
    MakePage(s[1] / "0002.zrp", 7);
    EXPECT_TRUE(p.UpdateThumb(page));
    EXPECT_EQ(p.Page(1)->docWidth, 107);
    // A file beside the pages that is none of them, and the blank page's
    // folder itself, stay outside the book.
    EXPECT_FALSE(p.PageIncluded(W(s[1] / "book.zrps")));
    EXPECT_FALSE(p.PageIncluded(W(s[1]) + L"/"));
    EXPECT_FALSE(p.PageIncluded(W(s[1] / "0003.zrp")));
  }
}

}  // namespace moved_book_test
}  // namespace neet
