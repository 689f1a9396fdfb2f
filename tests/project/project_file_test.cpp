// The project file: what Save writes, how Open reads stored files, and
// hostile files that must load within bounds or fail without a trace.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "app/project/manga_project_view.h"
#include "app/project/project_export.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using Attrs = std::vector<std::pair<std::string, std::string>>;

using testing_support::W;

// The bytes go out exactly as held, with the length taken from the string, so a text with zero
// bytes inside, like the UTF-16 case below, reaches the disk whole.
bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Pairs are collected in document order, and comparing two vectors is order-sensitive, so an
// expectation built on this fails for a swapped attribute as well as for a wrong, extra or absent
// one.
Attrs AttributesOf(const tinyxml2::XMLElement* e) {
  Attrs attrs;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) attrs.emplace_back(a->Name(), a->Value());
  return attrs;
}

class ProjectFile : public testing::Test {
 protected:
  TempDir dir;
  // Initialised from dir, so it has to stay declared after it: members are built in declaration
  // order. gtest makes a fresh fixture per test, which gives each test a folder of its own.
  std::string path = dir.file("book.zrps");
};

// The saved file is parsed with tinyxml2 directly instead of Open, so an error shared by writer
// and reader cannot cancel itself out here.
TEST_F(ProjectFile, NewProjectWritesEveryAttributeInOrder) {
  CMangaProjectView p;
  p.InitProject();
  ASSERT_TRUE(p.SetPageNum(3));
  p.SetPath(W(path));
  ASSERT_TRUE(p.Save());

  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* root = doc.RootElement();
  ASSERT_STREQ(root->Name(), "Project");
  EXPECT_EQ(AttributesOf(root), (Attrs{{"begin", "1"},
                                       {"dir", "0"},
                                       {"nombre", "true"},
                                       {"width", "1024"},
                                       {"height", "1024"},
                                       {"unitx", "0"},
                                       {"unity", "0"},
                                       {"dpi", "600"},
                                       {"type", "-1"},
                                       {"nombreFont", ""},
                                       {"nombrePos", "0"},
                                       {"nombreSize", "14"},
                                       {"nombreAdjustX", "0"},
                                       {"nombreAdjustY", "0"},
                                       {"nombreEdgeEnabled", "false"},
                                       {"nombreEdgePixel", "2"}}));
  int pages = 0;
  // Iterates over child elements of whatever name, so a stray element would fail the name check
  // instead of being skipped; the count after the loop then proves one Page per page set.
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement(), ++pages) {
    EXPECT_STREQ(e->Name(), "Page");
    EXPECT_EQ(AttributesOf(e), (Attrs{{"filename", ""},
                                      {"spread", "false"},
                                      {"nombrePos", "-1"},
                                      {"nombreAdjustX", "0"},
                                      {"nombreAdjustY", "0"},
                                      {"nombreDisabled", "false"}}));
  }
  EXPECT_EQ(pages, 3);
  const auto bytes = ReadFileBytes(path);
  // The declaration is 38 characters long and is not an element, so the attribute checks above say
  // nothing about it. The root parsed above guarantees the file is long enough for this range.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // A second parser's opinion, taken where the tool is installed; elsewhere the check is skipped
  // and the test still passes. The single quotes keep a path with spaces as one shell argument.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  }
}

// The values set here differ from those a new project is written with in the test above, so a
// field dropped by Save or Open does not come back right by coincidence.
TEST_F(ProjectFile, RoundTripKeepsEverythingStored) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(4));
  p.SetPageBegin(2);
  p.SetPageDir(1);
  p.SetNombre(false);
  p.width = 25.8;
  p.height = 36.4;
  p.unitx = p.unity = 1;
  p.dpi = 350;
  p.type = 2;
  // Positional initialisation: position, adjustX, adjustY, size, font, edgePixel, edgeEnabled, as
  // the checks after Open confirm. Reordering the fields of the struct would change what this line
  // sets.
  p.nombreInfo = {3, -4, 5, 10.5, L"Noto Sans CJK JP", 7, true};
  CMangaPage& page = *p.Page(1);
  page.spread = true;
  page.nombrePos = 2;
  page.nombreAdjustX = -12;
  page.nombreAdjustY = 9;
  page.nombreDisabled = true;
  p.SetPath(W(path));
  ASSERT_TRUE(p.Save());
  const auto bytes = ReadFileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  // Checks the text itself: 25.8 must be written in its short form. A longer one such as
  // 25.800000000000001 would read back as the same double and pass the comparisons below.
  EXPECT_NE(text.find("width=\"25.8\" height=\"36.4\" unitx=\"1\" unity=\"1\""), std::string::npos) << text;

  CMangaProjectView q;
  // Set before Open, which must leave it as it is; the reading project decides this value, not the
  // file.
  q.layerType = layerType32;
  // Starts as the opposite of the expected answer, so the false below has to come from Open. No
  // page here names a file, hence nothing can be missing.
  bool missing = true;
  ASSERT_TRUE(q.Open(W(path), &missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(q.Path(), W(path));
  EXPECT_EQ(q.Current(), 0);
  EXPECT_EQ(q.Begin(), 2);
  EXPECT_EQ(q.Dir(), 1);
  EXPECT_FALSE(q.Nombre());
  EXPECT_EQ(q.width, 25.8);
  EXPECT_EQ(q.height, 36.4);
  EXPECT_EQ(q.unitx, 1);
  EXPECT_EQ(q.unity, 1);
  EXPECT_EQ(q.dpi, 350);
  EXPECT_EQ(q.type, 2);
  EXPECT_EQ(q.layerType, layerType32) << "the layer kind is not stored";
  const CMangaNombreInfo& s = q.nombreInfo;
  EXPECT_EQ(s.position, 3);
  EXPECT_EQ(s.adjustX, -4);
  EXPECT_EQ(s.adjustY, 5);
  EXPECT_EQ(s.size, 10.5);
  EXPECT_EQ(s.font, L"Noto Sans CJK JP");
  EXPECT_EQ(s.edgePixel, 7);
  EXPECT_TRUE(s.edgeEnabled);
  ASSERT_EQ(q.PageNum(), 4);
  const CMangaPage& back = *q.Page(1);
  EXPECT_TRUE(back.spread);
  EXPECT_EQ(back.nombrePos, 2);
  EXPECT_EQ(back.nombreAdjustX, -12);
  EXPECT_EQ(back.nombreAdjustY, 9);
  EXPECT_TRUE(back.nombreDisabled);
  EXPECT_FALSE(q.Page(0)->spread);
  // Saving what was just read must reproduce the file byte for byte, which also covers stored
  // fields that have no check of their own above.
  ASSERT_TRUE(q.Save());
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

// Stored files are read over the values the project holds, and a value
// that does not convert ends its element.
TEST_F(ProjectFile, ReadingRulesOfStoredFiles) {
  // These held values differ from what the file offers, so each check can tell a kept value from
  // one that was read.
  CMangaProjectView p;
  p.nombreInfo.font = L"Old Font";
  p.nombreInfo.adjustX = 3;
  p.nombreInfo.edgePixel = 5;
  p.nombreInfo.edgeEnabled = true;
  p.type = 1;
  p.dpi = 350;
  // Root trace: type and nombreFont are empty and keep 1 and "Old Font", nombrePos is read as 2,
  // then nombreSize "abc" stops the element. So adjustX stays 3 instead of 7, edgeEnabled stays
  // true and edgePixel stays 5 instead of 1.
  ASSERT_TRUE(WriteText(path,
                        "<Project begin=\"3\" nombre=\"True\" dpi=\"600.9\" type=\"\" nombreFont=\"\" nombrePos=\"2\" "
                        "nombreSize=\"abc\" nombreAdjustX=\"7\" nombreEdgeEnabled=\"false\" nombreEdgePixel=\"1\">"
                        "<Page filename=\"0001.zrp\" spread=\"yes\" nombrePos=\"x\" nombreAdjustX=\"4\"/>"
                        "<Page spread=\"true\" nombrePos=\"1\" nombreAdjustY=\"-2\" nombreDisabled=\"true\"/>"
                        "</Project>"));
  bool missing = false;
  ASSERT_TRUE(p.Open(W(path), &missing));
  EXPECT_TRUE(missing) << "0001.zrp does not exist";
  EXPECT_EQ(p.Begin(), 3);
  EXPECT_EQ(p.Dir(), 0) << "absent: kept";
  EXPECT_FALSE(p.Nombre()) << "only \"true\" is true";
  EXPECT_EQ(p.dpi, 600) << "read as a real, truncated";
  EXPECT_EQ(p.type, 1) << "empty: kept";
  EXPECT_EQ(p.nombreInfo.font, L"Old Font");
  EXPECT_EQ(p.nombreInfo.position, 2);
  EXPECT_EQ(p.nombreInfo.size, 14.0);
  EXPECT_EQ(p.nombreInfo.adjustX, 3) << "after the bad size: kept";
  EXPECT_TRUE(p.nombreInfo.edgeEnabled);
  EXPECT_EQ(p.nombreInfo.edgePixel, 5);
  ASSERT_EQ(p.PageNum(), 2);
  const CMangaPage& first = *p.Page(0);
  EXPECT_FALSE(first.Exists()) << "its file is missing";
  EXPECT_FALSE(first.spread);
  EXPECT_EQ(first.nombrePos, -1);
  EXPECT_EQ(first.nombreAdjustX, 0) << "after the bad position: not read";
  // A value that does not convert ends its own element and no more: the page after the broken one
  // is read in full.
  const CMangaPage& second = *p.Page(1);
  EXPECT_TRUE(second.spread);
  EXPECT_EQ(second.nombrePos, 1);
  EXPECT_EQ(second.nombreAdjustY, -2);
  EXPECT_TRUE(second.nombreDisabled);

  // A project element without pages is a valid file, but opening it leaves the project closed: the
  // two pages held before are gone and the current index is -1.
  const std::string empty = "<?xml version=\"1.0\"?><Project begin=\"2\"/>";
  ASSERT_TRUE(WriteText(path, empty));
  ASSERT_TRUE(p.Open(W(path), &missing));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(p.IsClosed());
  EXPECT_EQ(p.Current(), -1);
  EXPECT_FALSE(p.Save()) << "a closed project writes nothing";
  EXPECT_EQ(ReadFileBytes(path).size(), empty.size());
}

// A sheet whose two pages were both marked as spreads by hand: the lower
// page keeps the spread and the other is inside it, so the sheet is still
// exported once instead of not at all. Lone spread pages read as stored.
TEST_F(ProjectFile, TwoSpreadsOnOneSheetReadAsOne) {
  // With begin 1 the first page stands alone, then indices 1 and 2 share a sheet, as do 3 and 4.
  // Index 2 loses its mark to index 1; index 4 keeps its own because its partner has none.
  ASSERT_TRUE(WriteText(path,
                        "<Project begin=\"1\">"
                        "<Page spread=\"true\"/><Page spread=\"true\"/><Page spread=\"true\"/>"
                        "<Page/><Page spread=\"true\"/></Project>"));
  CMangaProjectView p;
  bool missing = false;
  ASSERT_TRUE(p.Open(W(path), &missing));
  ASSERT_EQ(p.PageNum(), 5);
  const bool expected[5] = {true, true, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.Page(i)->spread, expected[i]) << "page index " << i;
  // The result holds zero-based indices: 2 is inside the spread of 1, and 3 inside that of 4. The
  // pages have no documents and are listed all the same, given the true as last argument.
  EXPECT_EQ(ExportPages(p, 1, 5, true), (std::vector<int>{0, 1, 4}));
}

// A file stored with a spread over a page that has a document of its own
// (written before the pages shifted): that page opens uncovered, so it is
// exported; a blank partner stays covered.
TEST_F(ProjectFile, ASpreadOverAPageWithADocumentOpensUncovered) {
  // Empty files are enough, since what matters here is that a page's document is present beside
  // the project file, not what it contains.
  for (const char* name : {"a.zrp", "b.zrp", "c.zrp"}) ASSERT_TRUE(WriteText(dir.file(name), ""));
  ASSERT_TRUE(WriteText(path,
                        "<Project begin=\"1\"><Page/>"
                        "<Page filename=\"a.zrp\" spread=\"true\"/><Page filename=\"b.zrp\"/>"
                        "<Page filename=\"c.zrp\" spread=\"true\"/><Page/></Project>"));
  CMangaProjectView p;
  bool missing = false;
  ASSERT_TRUE(p.Open(W(path), &missing));
  ASSERT_EQ(p.PageNum(), 5);
  // Index 1 loses its spread because its partner, index 2, has b.zrp; index 3 keeps its spread
  // over the blank index 4.
  const bool expected[5] = {false, false, false, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.Page(i)->spread, expected[i]) << "page index " << i;
  // Both a.zrp and b.zrp are listed now that neither covers the other. With false as last argument
  // the blank index 0 is left out, unlike in the previous test.
  EXPECT_EQ(ExportPages(p, 1, 5, false), (std::vector<int>{1, 2, 3}));
}

TEST_F(ProjectFile, HostileFilesLoadWithinBoundsOrFailWithoutTrace) {
  // The open project, saved: a failed Open must leave it and its file alone.
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(2));
  // Begin 5 serves as a marker: the cases below offer either no begin or a different one, so a 5
  // afterwards means the held value survived.
  p.SetPageBegin(5);
  p.nombreInfo.size = 20;
  const std::string own = dir.file("own.zrps");
  p.SetPath(W(own));
  ASSERT_TRUE(p.Save());
  const auto ownBytes = ReadFileBytes(own);

  // About 700 KB of text, expected to fail with projectTooManyPages and not projectTooLarge, so
  // the page limit has to act on a file that passes the size limit.
  std::string manyPages = "<Project>";
  for (int i = 0; i < 100000; ++i) manyPages += "<Page/>";
  manyPages += "</Project>";
  // The length is given because the literal contains zero bytes and would otherwise end at the
  // first one: 2 bytes of byte order mark plus 10 characters of 2 bytes make 22.
  const std::string utf16 = std::string("\xff\xfe<\0P\0r\0o\0j\0e\0c\0t\0/\0>\0", 22);

  struct Case {
    const char* what;
    std::string text;
    bool opens;
    bool missing;
    // Why a file that fails does (the line where its XML goes wrong).
    TProjectReadError error = projectReadOk;
    // Stays 0 for cases that open and for failures not tied to a place in the XML, such as an
    // empty file or a wrong root.
    int line = 0;
  };
  // Several values sit one step past a limit checked below: edge 65 against 64, adjust 1001
  // against 1000, position 4 against 3. 1e309 is beyond the range of a double. Rows that open have
  // at least one page, which the thumbnail check needs. Filenames with a folder part count as
  // missing, even where such a file exists.
  const std::vector<Case> cases = {
      {"no root", "<Other begin=\"2\"/>", false, false, projectNoRoot},
      {"not XML", "<Project begin=\"2\"", false, false, projectNotXml, 1},
      {"unclosed on line 3", "<Project>\n<Page/>\n<Page filename=\"a.zrp/>\n</Project>", false, false, projectNotXml, 3},
      {"empty", "", false, false, projectEmpty},
      {"white space only", " \n\t\n", false, false, projectEmpty},
      {"UTF-16 with BOM", utf16, false, false, projectNotXml, 1},
      {"100 000 pages", manyPages, false, false, projectTooManyPages},
      {"dpi nan", "<Project dpi=\"nan\" type=\"2\"><Page/></Project>", true, false},
      {"dpi 1e309", "<Project dpi=\"1e309\"><Page/></Project>", true, false},
      {"dpi 0.5", "<Project dpi=\"0.5\"><Page/></Project>", true, false},
      {"width 0", "<Project width=\"0\" height=\"-5\"><Page/></Project>", true, false},
      {"width -5", "<Project width=\"-5\"><Page/></Project>", true, false},
      {"begin INT_MAX", "<Project begin=\"2147483647\"><Page/><Page/></Project>", true, false},
      {"begin -10000", "<Project begin=\"-10000\"><Page/></Project>", true, false},
      {"nombreSize 1e300", "<Project nombreSize=\"1e300\"><Page/></Project>", true, false},
      {"nombreSize 0", "<Project nombreSize=\"0\"><Page/></Project>", true, false},
      {"edge 65", "<Project nombreEdgePixel=\"65\"><Page/></Project>", true, false},
      {"adjust 1001", "<Project nombreAdjustX=\"1001\"><Page nombreAdjustY=\"-1001\"/></Project>", true, false},
      {"positions", "<Project nombrePos=\"4\" unitx=\"3\"><Page nombrePos=\"-2\"/></Project>", true, false},
      {"filename ../x.zrp", "<Project><Page filename=\"../x.zrp\"/></Project>", true, true},
      {"filename /etc/passwd", "<Project><Page filename=\"/etc/passwd\"/></Project>", true, true},
      {"filename a/b.zrp", "<Project><Page filename=\"a/b.zrp\"/></Project>", true, true},
      {"filename ..", "<Project><Page filename=\"..\"/></Project>", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteText(path, c.text));
    bool missing = !c.missing;
    TProjectReadFailure failure{projectTooLarge, -1};
    ASSERT_EQ(p.Open(W(path), &missing, &failure), c.opens);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.line, c.line);
    if (!c.opens) {
      EXPECT_EQ(p.Path(), W(own));
      EXPECT_EQ(p.PageNum(), 2);
      EXPECT_EQ(ReadFileBytes(own), ownBytes);
      // Saving again and comparing bytes checks the stored fields together. Had begin="2" leaked
      // in from a rejected file, the 5 in own.zrps would change.
      ASSERT_TRUE(p.Save());
      EXPECT_EQ(ReadFileBytes(own), ownBytes) << "the project as it was";
      continue;
    }
    EXPECT_EQ(missing, c.missing);
    EXPECT_GE(p.Begin(), -9999);
    EXPECT_LE(p.Begin(), 9999);
    EXPECT_GE(p.dpi, 1);
    EXPECT_LE(p.dpi, 9600);
    EXPECT_GT(p.width, 0);
    EXPECT_GT(p.height, 0);
    EXPECT_GT(p.nombreInfo.size, 0);
    EXPECT_LE(p.nombreInfo.size, 512);
    EXPECT_LE(p.nombreInfo.edgePixel, 64);
    EXPECT_LE(std::abs(p.nombreInfo.adjustX), 1000);
    EXPECT_LE(p.nombreInfo.position, 3);
    EXPECT_LE(p.unitx, 2);
    for (int i = 0; i < p.PageNum(); ++i) {
      EXPECT_FALSE(p.Page(i)->Exists());
      EXPECT_GE(p.Page(i)->nombrePos, -1);
      EXPECT_LE(std::abs(p.Page(i)->nombreAdjustY), 1000);
    }
    // An out-of-range begin is ignored, not clamped: 2147483647 leaves 5 and does not become 9999.
    EXPECT_EQ(p.Begin(), 5) << "as held";
    CImage32 thumb;
    // Uses the loaded values instead of just range-checking them: a page without a document must
    // still yield a picture after odd sizes and resolutions.
    ASSERT_TRUE(p.GetPageThumb(0, thumb));
    EXPECT_GE(thumb.Width(), 1);
    // Back to the open project for the next case.
    ASSERT_TRUE(p.Open(W(own), &missing));
  }
}

TEST_F(ProjectFile, SaveReportsWhatItCouldNotWrite) {
  CMangaProjectView p;
  EXPECT_FALSE(p.Save()) << "closed and without path";
  ASSERT_TRUE(p.SetPageNum(1));
  EXPECT_FALSE(p.Save()) << "no path";
  const std::string blocked = dir.file("blocked.zrps");
  // A folder occupying the target name makes Save fail, and the folder must still be there
  // afterwards.
  std::filesystem::create_directory(blocked);
  p.SetPath(W(blocked));
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  // Save does not create the parent folder; it reports failure.
  p.SetPath(W(dir.file("missing-folder/book.zrps")));
  EXPECT_FALSE(p.Save());
  bool missing = false;
  EXPECT_FALSE(p.Open(W(dir.file("nothing.zrps")), &missing));
  EXPECT_EQ(p.PageNum(), 1);
}

// A file is refused by its size or its place before it is read, saying so.
TEST_F(ProjectFile, FilesNotReadSayWhy) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(1));
  const std::string large = dir.file("large.zrps");
  ASSERT_TRUE(WriteText(large, "<Project/>"));
  // Grows the file to one byte over the limit without building that much text in memory; the added
  // part reads as zero bytes.
  std::filesystem::resize_file(large, kProjectMaxFileBytes + 1);
  const std::string folder = dir.file("folder.zrps");
  std::filesystem::create_directory(folder);
  const struct {
    std::string path;
    TProjectReadError error;
  } cases[] = {
      {dir.file("nothing.zrps"), projectNoFile},
      {folder, projectNoFile},
      {large, projectTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts true so that a refused Open is seen to clear it: with no project read, no page file
    // is reported missing.
    bool missing = true;
    TProjectReadFailure failure;
    EXPECT_FALSE(p.Open(W(c.path), &missing, &failure));
    EXPECT_EQ(failure.error, c.error);
    EXPECT_FALSE(missing);
    EXPECT_EQ(p.PageNum(), 1);
  }
  // At the limit the file is read.
  std::filesystem::resize_file(large, kProjectMaxFileBytes);
  TProjectReadFailure failure;
  // Exactly at the limit the size check must let the file through. What the parser makes of the
  // zero padding is left open, so the return value is not checked; nullptr shows that the missing
  // flag is optional.
  p.Open(W(large), nullptr, &failure);
  EXPECT_NE(failure.error, projectTooLarge);
}

}  // namespace
}  // namespace neet
