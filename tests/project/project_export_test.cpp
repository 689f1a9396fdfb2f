// What a project export decides before flattening: names, the pages
// written, the trim box and the web size.
#include "app/project/project_export.h"

#include <gtest/gtest.h>

#include <set>

#include "app/project/manga_page.h"
#include "app/project/manga_project_view.h"
#include "engine/base/units.h"

namespace neet {
namespace {

TEST(ProjectExport, NamesFollowThePageNumber) {
  CMangaProjectView project;
  project.SetPageNum(3);
  project.SetPageBegin(1);
  EXPECT_EQ(ExportPSDName(project, 0), L"0001.psd");
  project.SetPageBegin(42);
  EXPECT_EQ(ExportPNGName(project, 0), L"0042.png");
  project.SetPageBegin(998);
  EXPECT_EQ(ExportJpegName(project, 2), L"1000.jpg");
}

// Five pages from 1: page 2 holds the spread of pages 2 and 3 (page 3 has
// no document of its own), page 4 is blank.
class FivePages : public ::testing::Test {
 protected:
  FivePages() {
    project.SetPageNum(5);
    project.SetPageBegin(1);
    for (int i : {0, 1, 4}) project.Page(i)->filename = L"p" + std::to_wstring(i) + L".zrp";
    project.Page(1)->spread = true;
    project.UpdateSpreadPage();
  }
  CMangaProjectView project;
};

TEST_F(FivePages, SpreadPartnersAndBlankPagesAreLeftOut) {
  ASSERT_EQ(project.NeighborIndex(1), 2);
  EXPECT_EQ(ExportPages(project, 1, 5, false), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(ExportPages(project, 1, 5, true), (std::vector<int>{0, 1, 3, 4}));
  // A range within the project, one beyond it, one reversed.
  EXPECT_EQ(ExportPages(project, 2, 4, true), (std::vector<int>{1, 3}));
  EXPECT_EQ(ExportPages(project, -10, 100, false), (std::vector<int>{0, 1, 4}));
  EXPECT_TRUE(ExportPages(project, 4, 3, true).empty());
}

TEST_F(FivePages, OverwriteQuestionLooksAtEveryPage) {
  std::set<std::wstring> files = {L"/out/0005.jpg"};
  auto exists = [&files](const std::wstring& path) { return files.count(path) != 0; };
  EXPECT_TRUE(AnyExportNameTaken(project, L"/out/", {&ExportPNGName, &ExportJpegName}, exists));
  EXPECT_FALSE(AnyExportNameTaken(project, L"/out/", {&ExportPSDName}, exists));
  // A name of a page the filter leaves out still counts.
  files = {L"/out/0003.psd"};
  EXPECT_TRUE(AnyExportNameTaken(project, L"/out/", {&ExportPSDName}, exists));
}

TEST(ProjectExport, TrimBoxOnlyWhenSound) {
  CMangaPage page;
  int w = 0, h = 0, a = 0;
  EXPECT_FALSE(ExportTrimSize(page, 600, true, w, h, a));
  page.hasTemplate = true;
  InitComicTemplatePro(&page.comicTemplate);
  EXPECT_FALSE(ExportTrimSize(page, 600, false, w, h, a));
  ASSERT_TRUE(ExportTrimSize(page, 600, true, w, h, a));
  EXPECT_EQ(w, int(Cm2Pixel(22, 600)));
  EXPECT_EQ(h, int(Cm2Pixel(31, 600)));
  EXPECT_EQ(a, 1);
  page.comicTemplate.open = true;
  ASSERT_TRUE(ExportTrimSize(page, 600, true, w, h, a));
  EXPECT_EQ(w, int(Cm2Pixel(2 * 22 + 0.3, 600)));
  EXPECT_EQ(a, 2);
  // Zero, negative or huge sizes from a template: the whole page.
  for (double outer : {0.0, -5.0, 1e9}) {
    page.comicTemplate.open = false;
    page.comicTemplate.outerWidth = outer;
    EXPECT_FALSE(ExportTrimSize(page, 600, true, w, h, a)) << outer;
    EXPECT_EQ(a, 1);
  }
}

TEST(ProjectExport, WebSizeKeepsTheAspectAndAtLeastOnePixel) {
  struct Case {
    int maxW, maxH, a, imageW, imageH, w, h;
  };
  const Case cases[] = {
      {512, 512, 1, 2000, 3000, 341, 512},
      {512, 512, 1, 1, 5000, 1, 512},
      {512, 512, 1, 5000, 1, 512, 1},
      {512, 724, 2, 9922, 7016, 1023, 724},  // a spread: twice as wide
      {512, 512, 1, 100, 100, 512, 512},  // scaled up too
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    ExportWebSize(c.maxW, c.maxH, c.a, c.imageW, c.imageH, w, h);
    EXPECT_EQ(w, c.w) << c.imageW << "x" << c.imageH;
    EXPECT_EQ(h, c.h) << c.imageW << "x" << c.imageH;
  }
  EXPECT_EQ(ClampWebSide(6000), 5000);
  EXPECT_EQ(ClampWebSide(0), 1);
  EXPECT_EQ(ClampWebSide(800), 800);
}

}  // namespace
}  // namespace neet
