// The project model: pairing of pages into sheets, the page list and the
// grid pictures of pages.
#include "app/project/manga_project_view.h"
#include "app/project/project_export.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace neet {
namespace {

// Marks every page with its original index as file name, so reorderings
// and insertions can be read back.
void NamePages(CMangaProjectView& p) {
  for (int i = 0; i < p.PageNum(); ++i) p.Page(i)->filename = std::to_wstring(i);
}
std::string Order(const CMangaProjectView& p) {
  std::string s;
  for (int i = 0; i < p.PageNum(); ++i) {
    const std::wstring& name = p.Page(i)->filename;
    // A blank page shows as "_". Copying wide characters one by one into a narrow string is enough
    // here because the names are digits.
    s += name.empty() ? std::string("_") : std::string(name.begin(), name.end());
  }
  return s;
}

// 's' where a page carries the spread flag, and 'x' where an export writes
// the page (blank pages included).
void SpreadsAndExports(const CMangaProjectView& p, std::string& spreads, std::string& exported) {
  // Results are appended, so callers pass empty strings. A page hidden under its partner's spread
  // gets '_' in exported.
  for (int i = 0; i < p.PageNum(); ++i) {
    spreads += p.Page(i)->spread ? 's' : '_';
    exported += ExportPage(p, i, true) ? 'x' : '_';
  }
}

TEST(ProjectPairing, SheetsPartnersAndSides) {
  // Page i has number begin + i. An even number opens a sheet and the following odd one joins it,
  // so a start of 1 leaves page 0 alone and a start of 2 pairs 0 with 1. Odd numbers have side 1
  // in the table. In C++ -1 % 2 is -1, so the row starting at -1 catches a parity test that
  // compares with 1.
  struct Case {
    int begin;
    int pages;
    const char* sheets;  // page indices grouped by sheet
    const char* sides;   // with right-side binding: 1 left, 0 right
  };
  const Case cases[] = {
      {1, 3, "0|12", "101"},       {1, 4, "0|12|3", "1010"},  {1, 5, "0|12|34", "10101"},
      {2, 3, "01|2", "010"},       {2, 4, "01|23", "0101"},   {2, 5, "01|23|4", "01010"},
      {-1, 3, "0|12", "101"},  // page numbers -1, 0, 1: -1 is odd like 1
      {9999, 2, "0|1", "10"},
  };
  for (const Case& c : cases) {
    for (int dir : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "begin " << c.begin << ", " << c.pages << " pages, dir " << dir);
      CMangaProjectView p;
      ASSERT_TRUE(p.SetPageNum(c.pages));
      p.SetPageBegin(c.begin);
      p.SetPageDir(dir);
      // Splits the expected sheets at '|': "0|12|3" becomes "0", "12" and "3", whose count is the
      // expected LayerNum and whose order the expected LayerPos.
      std::vector<std::string> sheets(1);
      for (const char* s = c.sheets; *s; ++s) {
        if (*s == '|')
          sheets.emplace_back();
        else
          sheets.back() += *s;
      }
      EXPECT_EQ(p.LayerNum(), int(sheets.size()));
      for (int sheet = 0; sheet < int(sheets.size()); ++sheet) {
        for (char page : sheets[size_t(sheet)]) {
          const int i = page - '0';
          const std::string& group = sheets[size_t(sheet)];
          // The partner is the other digit of a two-page group, or -1 when the page is alone.
          const int partner = group.size() == 2 ? (group[0] - '0' == i ? group[1] : group[0]) - '0' : -1;
          EXPECT_EQ(p.NeighborIndex(i), partner) << "page " << i;
          EXPECT_EQ(p.IsSinglePage(i), partner == -1) << "page " << i;
          EXPECT_EQ(p.LayerPos(i), sheet) << "page " << i;
          // The table holds the sides for direction 0; the exclusive or swaps left and right for
          // direction 1.
          EXPECT_EQ(p.Side(i), (c.sides[i] - '0') ^ dir) << "page " << i;
        }
      }
      // The index just before the first page and the one just after the last belong to no sheet.
      for (int outside : {-1, c.pages}) {
        EXPECT_EQ(p.NeighborIndex(outside), -1);
        EXPECT_EQ(p.LayerPos(outside), -1);
        EXPECT_FALSE(p.SpreadLayer(outside));
      }
    }
  }
  CMangaProjectView empty;
  EXPECT_EQ(empty.LayerNum(), 1) << "an odd start counts one sheet";
  empty.SetPageBegin(2);
  EXPECT_EQ(empty.LayerNum(), 0);
}

TEST(ProjectPairing, SpreadKeptByTheLowerPartnerOnly) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(4));  // sheets {0} {1 2} {3}
  for (int i = 0; i < 4; ++i) p.Page(i)->spread = true;
  p.UpdateSpreadPage();
  EXPECT_FALSE(p.Page(0)->spread) << "alone on its sheet";
  EXPECT_TRUE(p.Page(1)->spread);
  EXPECT_FALSE(p.Page(2)->spread);
  EXPECT_FALSE(p.Page(3)->spread) << "a lone last page";
  // SpreadLayer answers for the whole sheet: page 2's own flag is gone, but its partner, page 1,
  // still has one.
  EXPECT_TRUE(p.SpreadLayer(2));
  EXPECT_FALSE(p.SpreadLayer(3));
}

TEST(ProjectPages, RemoveNeverEmptiesNorRunsPastTheEnd) {
  struct Case {
    int pages, current, n;
    // Remove starts at the current page and returns how many pages went. With 3 pages and page 1
    // current, asking for 5 erases pages 1 and 2 only.
    int erased;
    const char* order;
    // The current index stays where it is, now on the page that moved up, unless it falls off the
    // end: 5 pages with 4 current become 4 pages with 3 current.
    int currentAfter;
  };
  const Case cases[] = {
      {5, 4, 3, 1, "0123", 3},  // the last page current: one page can go
      {3, 1, 5, 2, "0", 0},     // stops at the last remaining page
      {5, 1, 2, 2, "034", 1},
      {1, 0, 1, 0, "0", 0},
      {4, -1, 2, 0, "0123", -1},  // no current page
      {4, 1, 0, 0, "0123", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages << " pages, current " << c.current << ", n " << c.n);
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(c.pages));
    NamePages(p);
    p.SetCurrent(c.current);
    EXPECT_EQ(p.Remove(c.n), c.erased);
    EXPECT_EQ(Order(p), c.order);
    EXPECT_EQ(p.Current(), c.currentAfter);
  }
}

TEST(ProjectPages, InsertWithinTheListAndTheLimit) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(3));
  NamePages(p);
  EXPECT_TRUE(p.Insert(3, 2));
  EXPECT_EQ(Order(p), "012__") << "at the count appends";
  EXPECT_TRUE(p.Insert(0, 1));
  EXPECT_EQ(Order(p), "_012__");
  // With six pages, 6 would still append; -1 and 7 are the nearest positions that are refused.
  for (int at : {-1, 7}) EXPECT_FALSE(p.Insert(at, 1)) << at;
  EXPECT_FALSE(p.Insert(2, 0));
  EXPECT_FALSE(p.Insert(1)) << "no current page";
  // Insert with only a count puts the pages before the current one: index 2 holds old page 1, so
  // the blank page lands between 0 and 1.
  p.SetCurrent(2);
  EXPECT_TRUE(p.Insert(1));
  EXPECT_EQ(Order(p), "_0_12__");

  ASSERT_TRUE(p.SetPageNum(kProjectMaxPages));
  EXPECT_FALSE(p.Insert(0, 1)) << "the 10000th page";
  EXPECT_FALSE(p.SetPageNum(kProjectMaxPages + 1));
  EXPECT_FALSE(p.SetPageNum(-1));
  EXPECT_EQ(p.PageNum(), kProjectMaxPages);
  // Room is left for two pages, and a request for three is refused whole instead of being cut to
  // two.
  ASSERT_TRUE(p.SetPageNum(kProjectMaxPages - 2));
  EXPECT_FALSE(p.Insert(0, 3));
  EXPECT_EQ(p.PageNum(), kProjectMaxPages - 2);
}

TEST(ProjectPages, MoveDropsIntoTheShortenedList) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(5));
  NamePages(p);
  p.Page(2)->filename.clear();
  p.Page(4)->filename.clear();
  p.Page(3)->spread = true;  // pages 3 and 4 share a sheet
  // The target index counts after the page is taken out: "01_3_" without page 0 is "1_3_", and
  // putting it at index 3 gives "1_30_". The moved page becomes the current one.
  ASSERT_TRUE(p.Move(0, 3));
  EXPECT_EQ(Order(p), "1_30_");
  EXPECT_EQ(p.Current(), 3);
  // Old page 3 now shares index 1-2's sheet with the blank old page 2 and
  // keeps its flag.
  EXPECT_TRUE(p.Page(2)->spread);
  // Moving a page onto itself, past the last index 4 or from a negative index returns false and
  // leaves the order alone.
  EXPECT_FALSE(p.Move(1, 1));
  EXPECT_FALSE(p.Move(0, 5));
  EXPECT_FALSE(p.Move(-1, 0));
  EXPECT_EQ(Order(p), "1_30_");
  ASSERT_TRUE(p.Move(2, 0));  // the spread page becomes the lone first page
  EXPECT_FALSE(p.Page(0)->spread);
}

TEST(ProjectPages, InsertAndRemoveNeverLeaveTwoSpreadsOnOneSheet) {
  // Six pages, sheets {0} {1 2} {3 4} {5}: page 2's spread covers the
  // blank page 1, page 3's covers the blank page 4. Two spreads that meet
  // on one sheet each have a document: neither covers the other.
  struct Case {
    const char* what;
    bool insert;
    int at, n;
    const char* order;
    const char* spreads;   // 's' where the flag stays
    const char* exported;  // 'x' where an export writes the page
  };
  // One page more or less in front puts documents 2 and 3 on one sheet, so both flags go. Two more
  // in front shift them to indices 4 and 5, still on separate sheets with blank partners at 3 and
  // 6, so both stay. Removing the last two leaves document 3 alone on its sheet, and only its flag
  // goes.
  const Case cases[] = {
      {"one page before both", true, 0, 1, "_0_23_5", "_______", "xxxxxxx"},
      {"one page removed before both", false, 0, 1, "_23_5", "_____", "xxxxx"},
      {"two pages before both keep the pairs", true, 0, 2, "__0_23_5", "____ss__", "xxx_xx_x"},
      {"the last pages removed leave a lone spread", false, 4, 2, "0_23", "__s_", "x_xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(6));
    NamePages(p);
    p.Page(1)->filename.clear();
    p.Page(4)->filename.clear();
    // Setting the flags directly checks nothing; the Insert or Remove below has to bring them into
    // line with the new sheets.
    p.Page(2)->spread = p.Page(3)->spread = true;
    if (c.insert)
      ASSERT_TRUE(p.Insert(c.at, c.n));
    else
      ASSERT_EQ(p.Remove(c.at, c.n), c.n);
    EXPECT_EQ(Order(p), c.order);
    std::string spreads, exported;
    SpreadsAndExports(p, spreads, exported);
    EXPECT_EQ(spreads, c.spreads);
    EXPECT_EQ(exported, c.exported);
  }
}

TEST(ProjectPages, ANewStartPageNeverLeavesTwoSpreadsOnOneSheet) {
  // Sheets {0} {1 2} {3 4} {5} as above; an even start pairs {0 1} {2 3}
  // {4 5}, where pages 2 and 3 would hide each other from every export.
  struct Case {
    int begin;
    const char* spreads;
    const char* exported;
  };
  // A start of 3 is odd like the default, so the pairs stay the same: both spreads survive and the
  // blank pages 1 and 4 remain unexported.
  const Case cases[] = {{2, "______", "xxxxxx"}, {3, "__ss__", "x_xx_x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin);
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(6));
    NamePages(p);
    p.Page(1)->filename.clear();
    p.Page(4)->filename.clear();
    p.Page(2)->spread = p.Page(3)->spread = true;
    p.SetPageBegin(c.begin);
    std::string spreads, exported;
    SpreadsAndExports(p, spreads, exported);
    EXPECT_EQ(spreads, c.spreads);
    EXPECT_EQ(exported, c.exported);
  }
}

// Pages 0 1 3 4 have documents; page 1's spread covers the blank page 2
// (sheets {0} {1 2} {3 4}). Whatever shifts the pairing, a spread whose new
// partner has a document of its own stops being one, so both documents are
// exported as they are; a blank new partner is still covered.
TEST(ProjectPages, ASpreadNeverCoversAPageWithItsOwnDocument) {
  struct Case {
    const char* what;
    void (*change)(CMangaProjectView&);
    const char* order;
    const char* spreads;
    const char* exported;
  };
  // One page in front gives sheets {0} {1 2} {3 4} {5} and moves document 1 to index 2, beside
  // document 0, so its flag goes. Two in front move it to index 3 beside the blank page at 4,
  // which stays covered. Deleting the blank page brings document 3 in as the partner, and moving
  // the last page to the front or starting at 2 brings document 0.
  const Case cases[] = {
      {"a page inserted before", [](CMangaProjectView& p) { p.Insert(0, 1); }, "_01_34", "______", "xxxxxx"},
      {"two pages inserted before", [](CMangaProjectView& p) { p.Insert(0, 2); }, "__01_34", "___s___", "xxxx_xx"},
      {"the covered page deleted", [](CMangaProjectView& p) { p.Remove(2, 1); }, "0134", "____", "xxxx"},
      {"the last page moved to the front", [](CMangaProjectView& p) { p.Move(4, 0); }, "401_3", "_____", "xxxxx"},
      {"an even start number", [](CMangaProjectView& p) { p.SetPageBegin(2); }, "01_34", "_____", "xxxxx"},
      {"an odd start number", [](CMangaProjectView& p) { p.SetPageBegin(3); }, "01_34", "_s___", "xx_xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(5));
    NamePages(p);
    p.Page(2)->filename.clear();
    p.Page(1)->spread = true;
    c.change(p);
    EXPECT_EQ(Order(p), c.order);
    std::string spreads, exported;
    SpreadsAndExports(p, spreads, exported);
    EXPECT_EQ(spreads, c.spreads);
    EXPECT_EQ(exported, c.exported);
  }
}

TEST(ProjectPages, PathsOfPages) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(2));
  p.Page(1)->filename = L"0002.zrp";
  EXPECT_EQ(p.PagePath(1), L"") << "no project path yet";
  // The path is normalised when set: "./" disappears and "one/../" cancels itself out.
  p.SetPath(L"/books/./one/../two/story.zrps");
  EXPECT_EQ(p.Path(), L"/books/two/story.zrps");
  // A blank page inside the list yields just the folder, while an index outside it yields an empty
  // path.
  EXPECT_EQ(p.PagePath(0), L"/books/two/");
  EXPECT_EQ(p.PagePath(1), L"/books/two/0002.zrp");
  EXPECT_EQ(p.PagePath(2), L"");
  // Starting at 7 shows that the lookup writes the index both ways: the page's own when found, -1
  // when not.
  int index = 7;
  EXPECT_EQ(p.Page(L"/books/two/0002.zrp", &index), p.Page(1));
  EXPECT_EQ(index, 1);
  // This equals the path PagePath gives for blank page 0, so the lookup has to skip pages without
  // a document instead of comparing paths alone.
  EXPECT_EQ(p.Page(L"/books/two/", &index), nullptr) << "a blank page has no document";
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(p.PageIncluded(L"/books/two/0002.zrp"));
  // The comparison is case-sensitive.
  EXPECT_FALSE(p.PageIncluded(L"/books/two/0002.ZRP"));
  // A relative path is made absolute when it is set.
  p.SetPath(L"relative.zrps");
  EXPECT_EQ(p.Path().front(), L'/');
}

TEST(ProjectPages, ClearKeepsWhatABlankPageDoesNotUse) {
  CMangaPage page;
  EXPECT_EQ(page.sourceThumb.Width(), 0);
  page.filename = L"a.zrp";
  page.rect.Set(1, 2, 3, 4);
  page.sourceThumb.Resize(5, 5);
  page.thumb.Resize(9, 9);
  page.spread = page.nombreDisabled = page.hasTemplate = true;
  page.nombrePos = 2;
  page.nombreAdjustX = 3;
  page.docDpi = 350;
  page.comicTemplate.outerWidth = 22;
  page.Clear();
  EXPECT_FALSE(page.Exists());
  EXPECT_EQ(page.thumb.Width(), 1);
  EXPECT_FALSE(page.spread || page.nombreDisabled || page.hasTemplate);
  EXPECT_EQ(page.nombrePos, -1);
  // Clearing sets defaults, not zeros throughout: the number position goes back to -1, the dpi to
  // 600 and the thumbnail to 1 pixel wide.
  EXPECT_EQ(page.nombreAdjustX, 0);
  EXPECT_EQ(page.docDpi, 600);
  EXPECT_TRUE(page.rect.Same(NRECT(1, 2, 3, 4)));
  EXPECT_EQ(page.sourceThumb.Width(), 5);
  // The template's sizes stay behind although hasTemplate is now false, so that flag must be asked
  // before they are used.
  EXPECT_EQ(page.comicTemplate.outerWidth, 22);
}

TEST(ProjectThumbs, PlaceholderHasThePageAspectAndAFrame) {
  struct Case {
    double width, height;
    // Unit 0 means pixels and 1 centimetres.
    int unit;
    // The longer side becomes 64 and the shorter follows, rounded down but at least 1: 64 * 6094 /
    // 8598 = 45.4 gives 45, and 64 / 32760 gives 1.
    int w, t;
  };
  const Case cases[] = {
      {1024, 2048, 0, 32, 64},
      {2048, 1024, 0, 64, 32},
      {25.8, 36.4, 1, 45, 64},  // 6094 x 8598 pixels at 600 dpi
      {1, 32760, 0, 1, 64},
      {-5, 100, 0, 1, 64},       // sizes below 1 count as 1
      {1e300, 1, 1, 64, 1},      // sizes above the canvas limit count as it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " unit " << c.unit);
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(1));
    p.width = c.width;
    p.height = c.height;
    p.unitx = p.unity = c.unit;
    CImage32 image;
    ASSERT_TRUE(p.GetPageThumb(0, image));
    ASSERT_EQ(image.Width(), c.w);
    ASSERT_EQ(image.Height(), c.t);
    for (int x = 0; x < c.w; ++x) {
      EXPECT_EQ(image.PixelGet(x, 0).Value(), 0xff000000u);
      EXPECT_EQ(image.PixelGet(x, c.t - 1).Value(), 0xff000000u);
    }
    for (int y = 0; y < c.t; ++y) EXPECT_EQ(image.PixelGet(c.w - 1, y).Value(), 0xff000000u);
  }
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(1));
  CImage32 image;
  ASSERT_TRUE(p.GetPageThumb(0, image));
  // Inside the frame the squares alternate from the top left: (1, 1) is in the first, white; (5,
  // 1) and (1, 5) are one square over, grey; (5, 5) is one over both ways, white again.
  EXPECT_EQ(image.PixelGet(1, 1).Value(), 0xffffffffu);
  EXPECT_EQ(image.PixelGet(5, 1).Value(), 0xffe8e8e8u) << "squares of 4 pixels";
  EXPECT_EQ(image.PixelGet(1, 5).Value(), 0xffe8e8e8u);
  EXPECT_EQ(image.PixelGet(5, 5).Value(), 0xffffffffu);
  EXPECT_FALSE(p.GetPageThumb(1, image));
}

TEST(ProjectThumbs, DocumentThumbnailFittedAndRefitted) {
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(1));
  CMangaPage& page = *p.Page(0);
  page.filename = L"a.zrp";
  CImage32 source(256, 51);
  // The braces list blue, green, red and alpha, so 10, 20, 30, 255 reads back as 0xff1e140a.
  source.Fill(TBpp32{10, 20, 30, 255});
  p.SetThumbnail(page, source);
  EXPECT_EQ(page.sourceThumb.Width(), 256);
  EXPECT_EQ(page.thumb.Width(), 64);
  // The scale is 64 / 256, and 51 / 4 = 12.75 is cut to 12.
  EXPECT_EQ(page.thumb.Height(), 12);
  EXPECT_EQ(page.thumb.PixelGet(30, 6).Value(), 0xff1e140au);
  CImage32 image;
  ASSERT_TRUE(p.GetPageThumb(0, image));
  EXPECT_EQ(image.Width(), 64);
  EXPECT_EQ(image.PixelGet(0, 6).Value(), 0xff000000u) << "framed";
  EXPECT_EQ(page.thumb.PixelGet(0, 6).Value(), 0xff1e140au) << "the page's own thumbnail is not framed";

  p.SetH(150);
  // The refit starts from the kept 256 x 51 source: 138 * 51 / 256 = 27.5, cut to 27. Enlarging
  // the old 64 x 12 thumbnail would give only 25.
  p.UpdateThumb();
  EXPECT_EQ(page.thumb.Width(), 138);
  EXPECT_EQ(page.thumb.Height(), 27);
  CImage32 needle(1, 4096);
  p.SetThumbnail(page, needle);
  EXPECT_EQ(page.thumb.Width(), 1) << "every side at least 1";
}

}  // namespace
}  // namespace neet
