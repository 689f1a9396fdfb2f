// Page numbers laid over page documents: where each placement puts the
// number in the trim box, the shifts, spreads, and that a number never
// reaches the page's file or thumbnail.
#include "app/project/page_numbers.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/project/manga_project_view.h"
#include "engine/base/units.h"
#include "engine/document/document_preview.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/files/zri_single_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace neet {
namespace {

const CFontList& Fonts() {
  static const CFontList fonts = [] {
    CFontList list;
    list.ListUpFonts(true);
    return list;
  }();
  return fonts;
}

// A page with the professional template: trim 22 × 31 cm.
CMangaPage TemplatePage() {
  CMangaPage page;
  page.hasTemplate = true;
  InitComicTemplatePro(&page.comicTemplate);
  return page;
}

// The overlay holds the image's pixels.
bool Shows(const COverlayImage& overlay, const CImage32& image) {
  CImageTile32& tiles = const_cast<COverlayImage&>(overlay).Image();
  if (tiles.Width() != image.Width() || tiles.Height() != image.Height()) return false;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (tiles.PixelGet(x, y) != image.PixelGet(x, y)) return false;
  return true;
}

using testing_support::W;

class PageNumbers : public testing::Test {
 protected:
  void SetUp() override {
    if (Fonts().FontNum() == 0) GTEST_SKIP() << "no fonts installed";
    ASSERT_TRUE(project.SetPageNum(4));
    // 600 dpi, room for a 22 × 31 cm trim box: half of it is 2598.425 ×
    // 3661.417 pixels.
    ASSERT_TRUE(document.Initialize(6000, 8000, layerType1));
    document.SetDpi(600);
  }

  // The number of page i with the given record: its image and place.
  bool Number(const CMangaPage& page, int i, CImage32* image, int* x, int* y) {
    return GetNombreImage(project, page, document, Fonts(), image, x, y, i);
  }

  CMangaProjectView project;
  CMangaEngine document{nullptr, nullptr};
};

TEST_F(PageNumbers, PlacementsInTheTrimBox) {
  // Page 0 is a left-hand page with right-side binding, page 1 a right-hand
  // one; with left-side binding the sides swap. Expected x and y are given
  // from the image's width w and height t.
  struct Case {
    int begin;
    int dir;
    int page;
    int pos;  // the page's placement; -1 the project's (2, inside)
    double x0, wx;  // x = trunc(x0 + wx × w), or -(w / 2) when wx is NAN
    double y0, ty;  // y = trunc(y0 + ty × t), or -(t / 2) when ty is NAN
  };
  const double half = 0.5 * Cm2Pixel(22.0, 600), halfH = 0.5 * Cm2Pixel(31.0, 600);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {1, 0, 0, 1, -half, 0, halfH, -1},  // outside: against the left edge
      {1, 0, 0, 2, half, -1, halfH, -1},  // inside: against the binding
      {1, 0, 0, -1, half, -1, halfH, -1},
      {1, 0, 1, 1, half, -1, halfH, -1},
      {1, 0, 1, 2, -half, 0, halfH, -1},
      {1, 1, 0, 1, half, -1, halfH, -1},
      {2, 0, 0, 1, half, -1, halfH, -1},  // number 2: a right-hand page
      {2, 1, 0, 1, -half, 0, halfH, -1},
      {1, 0, 0, 0, 0, nan, halfH, -1},  // centre: 3661.417 − t
      {1, 0, 1, 3, -half, 0, 0, nan},   // hidden: gutter, vertically centred
      {1, 0, 0, 7, 0, 0, 0, 0},         // unknown placement: the centre point
  };
  project.nombreInfo.position = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "begin " << c.begin << " dir " << c.dir << " page " << c.page << " pos "
                                    << c.pos);
    project.SetPageBegin(c.begin);
    project.SetPageDir(c.dir);
    CMangaPage page = TemplatePage();
    page.nombrePos = c.pos;
    CImage32 image;
    int x = 1, y = 1;
    ASSERT_TRUE(Number(page, c.page, &image, &x, &y));
    const int w = image.Width(), t = image.Height();
    EXPECT_GT(t, 20);
    EXPECT_EQ(x, std::isnan(c.wx) ? -(w / 2) : int(std::trunc(c.x0 + c.wx * w)));
    EXPECT_EQ(y, std::isnan(c.ty) ? -(t / 2) : int(std::trunc(c.y0 + c.ty * t)));
  }
}

TEST_F(PageNumbers, ShiftsMoveTowardsTheBindingAndUpExceptHidden) {
  project.nombreInfo.adjustX = 5;
  project.nombreInfo.adjustY = 2;
  CMangaPage page = TemplatePage();
  page.nombreAdjustX = 3;
  const double sx = Cm2Pixel(0.5, 600) + Cm2Pixel(0.3, 600), sy = Cm2Pixel(0.2, 600);
  const double halfH = 0.5 * Cm2Pixel(31.0, 600);
  struct Case {
    int page;
    int pos;
    double dx;  // + right; hidden ignores shifts
    double dy;
  };
  const Case cases[] = {{0, 0, sx, -sy}, {1, 0, -sx, -sy}, {0, 3, 0, 0}, {1, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " pos " << c.pos);
    page.nombrePos = c.pos;
    CImage32 image;
    int x = 0, y = 0, plainX = 0, plainY = 0;
    ASSERT_TRUE(Number(page, c.page, &image, &x, &y));
    CMangaPage plain = page;
    plain.nombreAdjustX = 0;
    CMangaProjectView unshifted;
    ASSERT_TRUE(unshifted.SetPageNum(4));
    ASSERT_TRUE(GetNombreImage(unshifted, plain, document, Fonts(), &image, &plainX, &plainY, c.page));
    const int w = image.Width(), t = image.Height();
    if (c.pos == 0) {
      EXPECT_EQ(x, int(std::trunc(-(w / 2) + c.dx)));
      EXPECT_EQ(y, int(std::trunc(halfH - t + c.dy)));
    } else {
      EXPECT_EQ(x, plainX);
      EXPECT_EQ(y, plainY);
    }
  }
}

TEST_F(PageNumbers, NoNumberWithoutTemplateOrWhenDisabled) {
  CImage32 image(3, 5);
  int x = 9, y = 9;
  CMangaPage page;  // no template
  EXPECT_FALSE(Number(page, 0, &image, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(image.Width(), 3);
  page = TemplatePage();
  page.nombreDisabled = true;
  EXPECT_FALSE(Number(page, 0, &image, &x, &y));
  EXPECT_EQ(image.Width(), 3);

  // SetNombre clears what was there and adds nothing.
  ASSERT_NE(document.Overlay().AddOverlay(), nullptr);
  SetNombre(project, CMangaPage(), document, Fonts(), 0);
  EXPECT_EQ(document.Overlay().OverlayNum(), 0);
}

TEST_F(PageNumbers, FontSizeAndEdgeFromTheStyle) {
  const CMangaPage page = TemplatePage();
  auto render = [&](CImage32& image) {
    int x = 0, y = 0;
    return Number(page, 0, &image, &x, &y);
  };
  CImage32 first, missing, noEdge, zeroEdge, edge, huge, nanSize;
  project.nombreInfo.font = Fonts().FontName(0);
  ASSERT_TRUE(render(first));
  project.nombreInfo.font = L"No Such Face 123";
  ASSERT_TRUE(render(missing));
  EXPECT_TRUE(missing.IsSame(first)) << "an absent face falls back to the first installed one";

  ASSERT_TRUE(render(noEdge));
  project.nombreInfo.edgeEnabled = true;
  project.nombreInfo.edgePixel = 0;
  ASSERT_TRUE(render(zeroEdge));
  EXPECT_TRUE(zeroEdge.IsSame(noEdge));
  project.nombreInfo.edgePixel = 3;
  ASSERT_TRUE(render(edge));
  EXPECT_EQ(edge.Width(), noEdge.Width() + 6);
  bool white = false;
  for (int x = 0; x < edge.Width() && !white; ++x)
    white = edge.PixelGet(x, edge.Height() / 2).r == 255 && edge.PixelGet(x, edge.Height() / 2).a == 255;
  EXPECT_TRUE(white);

  // Sizes and edges as a hostile project file may give them.
  project.nombreInfo.edgePixel = 1 << 30;
  project.nombreInfo.size = 1e300;
  ASSERT_TRUE(render(huge));
  EXPECT_LE(huge.Height(), 3 * 512 + 2 * 64);
  EXPECT_GT(huge.Height(), 512);
  project.nombreInfo.edgeEnabled = false;
  project.nombreInfo.size = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(render(nanSize));
  EXPECT_EQ(nanSize.Height(), noEdge.Height()) << "the default 14 points";
}

TEST_F(PageNumbers, OffsetsStayNearTheCanvas) {
  CMangaPage page = TemplatePage();
  page.comicTemplate.outerWidth = 1e300;
  page.comicTemplate.outerHeight = std::numeric_limits<double>::quiet_NaN();
  page.nombrePos = 1;
  CImage32 image;
  int x = 0, y = 0;
  ASSERT_TRUE(Number(page, 1, &image, &x, &y));
  EXPECT_EQ(x, 6000);
  EXPECT_EQ(y, 0);
  page.spread = true;
  page.comicTemplate.openOffset = -1e300;
  SetNombre(project, page, document, Fonts(), 1);
  ASSERT_EQ(document.Overlay().OverlayNum(), 2);
  for (int k = 0; k < 2; ++k) {
    const COverlayImage& o = *document.Overlay().Overlay(k);
    EXPECT_TRUE(o.X() >= -6000 && o.X() <= 12000) << o.X();
    EXPECT_TRUE(o.Y() >= -8000 && o.Y() <= 16000) << o.Y();
  }
}

TEST_F(PageNumbers, SpreadPlacesBothNumbersByTheirSides) {
  // Page index 1 (number 2) holds the spread of numbers 2 and 3.
  CMangaPage page = TemplatePage();
  page.spread = true;
  page.comicTemplate.openOffset = 1.0;
  const int d = int(Cm2Pixel(1.0, 600)) + int(0.5 * Cm2Pixel(22.0, 600));
  for (int dir = 0; dir < 2; ++dir) {
    SCOPED_TRACE(dir);
    project.SetPageDir(dir);
    SetNombre(project, page, document, Fonts(), 1);
    ASSERT_EQ(document.Overlay().OverlayNum(), 2);
    // With right-side binding 3 is the left page, with left-side binding 2.
    const int leftIndex = dir == 0 ? 2 : 1, rightIndex = dir == 0 ? 1 : 2;
    CImage32 left, right;
    int lx = 0, ly = 0, rx = 0, ry = 0;
    ASSERT_TRUE(Number(page, leftIndex, &left, &lx, &ly));
    ASSERT_TRUE(Number(page, rightIndex, &right, &rx, &ry));
    ASSERT_FALSE(left.IsSame(right));
    const COverlayImage& first = *document.Overlay().Overlay(0);
    const COverlayImage& second = *document.Overlay().Overlay(1);
    EXPECT_EQ(first.X(), 3000 - d + lx);
    EXPECT_EQ(first.Y(), 4000 + ly);
    EXPECT_EQ(second.X(), 3000 + d + rx);
    EXPECT_EQ(second.Y(), 4000 + ry);
    EXPECT_TRUE(Shows(first, left));
    EXPECT_TRUE(Shows(second, right));
  }
  // The partner of a spread must exist: the last page alone gets nothing.
  ASSERT_TRUE(project.SetPageNum(1));
  SetNombre(project, page, document, Fonts(), 0);
  EXPECT_EQ(document.Overlay().OverlayNum(), 0);
}

TEST(PageNumberFiles, NumbersNeverReachTheFileOrItsThumbnail) {
  if (Fonts().FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  // A 22 × 31 cm page at 100 dpi holding one comic page template.
  testing_support::TempDir dir;
  CMangaEngine page(nullptr, nullptr);
  ASSERT_TRUE(page.Initialize(866, 1220, layerType1));
  page.SetDpi(100);
  int at = -1;
  CMangaLayer* layer = page.AddLayerVector(&at, false);
  ASSERT_NE(layer, nullptr);
  CMangaVector* frame = page.AddVector(layer, -1);
  ASSERT_NE(frame, nullptr);
  frame->SetComic(L"page");
  const std::wstring plainPath = W(dir.file("plain.zrp"));
  ASSERT_TRUE(SaveZRPProject(&page, plainPath, true, nullptr));
  CImage32 before(100, 141);
  DrawThumbnail(page, &before);

  CMangaProjectView project;
  ASSERT_TRUE(project.SetPageNum(2));
  CMangaPage record = TemplatePage();
  project.nombreInfo.size = 40;
  SetNombre(project, record, page, Fonts(), 0);
  ASSERT_EQ(page.Overlay().OverlayNum(), 1);
  CImage32 after(100, 141);
  DrawThumbnail(page, &after);
  EXPECT_TRUE(after.IsSame(before));

  const std::wstring numberedPath = W(dir.file("numbered.zrp"));
  ASSERT_TRUE(SaveZRPProject(&page, numberedPath, true, nullptr));
  CMangaEngine reopened(nullptr, nullptr);
  ASSERT_TRUE(OpenZRPProject(&reopened, numberedPath, nullptr, nullptr, nullptr));
  EXPECT_EQ(reopened.Overlay().OverlayNum(), 0);
  CImage32 plainThumb, numberedThumb;
  int w = 0, h = 0;
  ASSERT_TRUE(OpenZRPThumb(&plainThumb, plainPath, &w, &h));
  ASSERT_TRUE(OpenZRPThumb(&numberedThumb, numberedPath, &w, &h));
  EXPECT_TRUE(numberedThumb.IsSame(plainThumb));
}

}  // namespace
}  // namespace neet
