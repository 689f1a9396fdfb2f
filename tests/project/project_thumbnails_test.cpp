// Pages read their thumbnail, size, resolution and comic template from
// their page documents.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "app/project/manga_project_view.h"
#include "app/project/project_export.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"
#include "engine/files/zri_single_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

using testing_support::TempDir;

using testing_support::W;

// A 600 × 300 page at 350 dpi whose vector layer holds `templates` comic
// page templates, the last one 25.7 cm wide.
bool WritePage(const std::string& path, int templates) {
  CMangaEngine doc(nullptr, nullptr);
  if (!doc.Initialize(600, 300, layerType1)) return false;
  doc.SetDpi(350);
  int at = -1;
  CMangaLayer* layer = doc.AddLayerVector(&at, false);
  if (!layer) return false;
  for (int i = 0; i < templates; ++i) {
    CMangaVector* v = doc.AddVector(layer, -1);
    if (!v) return false;
    v->SetComic(L"page");
    v->prop.outerWidth = 20.0 + i * 5.7;
  }
  return SaveZRPProject(&doc, W(path), true, nullptr);
}

TEST(ProjectPageFiles, ThumbnailSizeAndTemplateFromTheDocument) {
  TempDir dir;
  ASSERT_TRUE(WritePage(dir.file("one.zrp"), 1));
  ASSERT_TRUE(WritePage(dir.file("two.zrp"), 2));
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(4));
  p.SetPath(W(dir.file("book.zrps")));
  p.Page(0)->filename = L"one.zrp";
  p.Page(1)->filename = L"two.zrp";
  p.Page(2)->filename = L"gone.zrp";
  bool missing = false;
  p.UpdateThumbnail(&missing);

  const CMangaPage& one = *p.Page(0);
  EXPECT_EQ(one.docWidth, 600);
  EXPECT_EQ(one.docHeight, 300);
  EXPECT_EQ(one.docDpi, 350);
  EXPECT_EQ(one.sourceThumb.Width(), 256);
  EXPECT_EQ(one.thumb.Width(), 64);
  EXPECT_EQ(one.thumb.Height(), 32);
  EXPECT_EQ(one.thumb.PixelGet(30, 16).a, 255);
  EXPECT_TRUE(one.hasTemplate);
  EXPECT_EQ(one.comicTemplate.outerWidth, 20.0);
  EXPECT_EQ(one.comicTemplate.outerHeight, 31.0);

  const CMangaPage& two = *p.Page(1);
  EXPECT_EQ(two.thumb.Width(), 64);
  EXPECT_FALSE(two.hasTemplate) << "two templates: none is the page's";

  EXPECT_TRUE(missing);
  EXPECT_FALSE(p.Page(2)->Exists());
  EXPECT_FALSE(p.Page(3)->Exists());

  // After the page's document is saved again, its thumbnail is read again.
  ASSERT_TRUE(WritePage(dir.file("two.zrp"), 1));
  EXPECT_TRUE(p.UpdateThumb(W(dir.file("two.zrp"))));
  EXPECT_TRUE(p.Page(1)->hasTemplate);
  EXPECT_FALSE(p.UpdateThumb(W(dir.file("gone.zrp"))));
}

// A backslash is part of a name here: a book whose file name holds one
// finds its pages beside it when reopened and when exported, instead of
// reporting them all missing and blanking them at the next save.
TEST(ProjectPageFiles, ABookWhoseNameHoldsABackslashFindsItsPages) {
  TempDir dir;
  ASSERT_TRUE(WritePage(dir.file("one.zrp"), 1));
  const std::wstring book = W(dir.file("vol\\1.zrps"));
  {
    CMangaProjectView p;
    ASSERT_TRUE(p.SetPageNum(2));
    p.SetPath(book);
    p.Page(0)->filename = L"one.zrp";
    ASSERT_TRUE(p.Save());
  }
  CMangaProjectView p;
  bool missing = true;
  ASSERT_TRUE(p.Open(book, &missing));
  EXPECT_FALSE(missing);
  ASSERT_TRUE(p.Page(0)->Exists());
  EXPECT_EQ(p.Page(0)->docWidth, 600);
  EXPECT_EQ(p.PagePath(0), W(dir.file("one.zrp")));
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(SetExportCore(p, doc, *p.Page(0), nullptr, nullptr));
  EXPECT_EQ(doc.Width(), 600);
}

TEST(ProjectPageFiles, UnreadablePageKeepsWhatItHad) {
  TempDir dir;
  const std::string bad = dir.file("bad.zrp");
  {
    FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a page document", f);
    std::fclose(f);
  }
  CMangaProjectView p;
  ASSERT_TRUE(p.SetPageNum(1));
  p.SetPath(W(dir.file("book.zrps")));
  CMangaPage& page = *p.Page(0);
  page.filename = L"bad.zrp";
  page.docDpi = 72;
  bool missing = false;
  p.UpdateThumbnail(0, &missing);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(page.Exists());
  EXPECT_EQ(page.thumb.Width(), 1);
  EXPECT_EQ(page.docDpi, 72);
  EXPECT_FALSE(page.hasTemplate);
  // The grid shows it as large as a blank page, where a click can pick it
  // (to open it and learn why, or to clear it), not as a dot.
  CImage32 shown, blank;
  ASSERT_TRUE(p.GetPageThumb(0, shown));
  ASSERT_TRUE(p.Insert(1, 1));
  ASSERT_TRUE(p.GetPageThumb(1, blank));
  EXPECT_EQ(shown.Width(), blank.Width());
  EXPECT_EQ(shown.Height(), blank.Height());
  EXPECT_GT(shown.Width(), 1);
}

}  // namespace
}  // namespace neet
