// The print preview's arithmetic and picture: the paper in the surface, the
// document at its printed size and place, and a large document rendered
// only where it shows.
#include "app/windows/print_preview.h"

#include <gtest/gtest.h>

#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/span_fill.h"

namespace {

using namespace print_preview;

// A4 at 600 dots per inch: horizontal and vertical resolution, paper width and height in printer
// dots, then the unprintable margin on each axis.
const Metrics kA4At600{600, 600, 4960, 7016, 100, 100};

TEST(PrintPreviewTest, A4LayoutAndPlaces) {
  Layout layout;
  // The paper takes the full height of 256, so its width is 4960 * 256 / 7016 = 180.98, cut to
  // 180. The document is 2480 / 350 inches wide, or 4251 printer dots, which scale by 180 / 4960
  // to 154; its height comes to 219 in the same way.
  ASSERT_TRUE(ComputeLayout(kA4At600, 2480, 3508, 350, layout));
  EXPECT_EQ(layout.paperWidth, 180);
  EXPECT_EQ(layout.paperHeight, 256);
  EXPECT_EQ(layout.paperX, 10);
  EXPECT_EQ(layout.paperY, 0);
  EXPECT_EQ(layout.docWidth, 154);
  EXPECT_EQ(layout.docHeight, 219);
  int x = 0, y = 0;
  // The upper left place is the unprintable margin scaled to the preview: 100 * 180 / 4960 = 3.6,
  // cut to 3.
  DocumentOrigin(layout, kA4At600, kUpperLeft, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
  // Centring subtracts whole halves: 90 - 77 = 13 across and 128 - 109 = 19 down. Halving the
  // difference instead, (256 - 219) / 2, would give 18.
  DocumentOrigin(layout, kA4At600, kCenter, x, y);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 19);

  // Landscape fills the width and is centred vertically.
  const Metrics landscape{600, 600, 7016, 4960, 100, 100};
  // Here the width of 200 is the limit: the height is 200 * 4960 / 7016 = 141, and the top is 128
  // - 70 = 58.
  ASSERT_TRUE(ComputeLayout(landscape, 2480, 3508, 350, layout));
  EXPECT_EQ(layout.paperWidth, 200);
  EXPECT_EQ(layout.paperHeight, 141);
  EXPECT_EQ(layout.paperX, 0);
  EXPECT_EQ(layout.paperY, 58);

  // No unprintable margin: the picture sits in the paper's corner.
  const Metrics noMargin{600, 600, 4960, 7016, 0, 0};
  ASSERT_TRUE(ComputeLayout(noMargin, 2480, 3508, 350, layout));
  DocumentOrigin(layout, noMargin, kUpperLeft, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(PrintPreviewTest, UnusableNumbersGiveNoLayout) {
  struct Case {
    Metrics metrics;
    int docDpi;
  };
  const Case cases[] = {{{0, 600, 4960, 7016, 0, 0}, 350},
                        {{600, 0, 4960, 7016, 0, 0}, 350},
                        {{600, 600, 0, 7016, 0, 0}, 350},
                        {{600, 600, 4960, -5, 0, 0}, 350},
                        {kA4At600, 0},
                        {kA4At600, -72}};
  for (const Case& c : cases) {
    Layout layout;
    // A stale value put in beforehand: a refused layout must be reset to 0, not merely left
    // untouched.
    layout.paperWidth = 7;
    EXPECT_FALSE(ComputeLayout(c.metrics, 2480, 3508, c.docDpi, layout));
    EXPECT_EQ(layout.paperWidth, 0);
  }
}

TEST(PrintPreviewTest, VisiblePartIsTheDocumentOnThePaper) {
  Layout layout;
  // A document twice the paper at the printer's resolution.
  ASSERT_TRUE(ComputeLayout(kA4At600, 9920, 14032, 600, layout));
  EXPECT_EQ(layout.docWidth, 360);
  EXPECT_EQ(layout.docHeight, 512);
  // The origin is the margin of 3, so 3 columns and 3 rows of the paper stay free and the document
  // shows from its own corner.
  neet::NRECT upper = VisiblePart(layout, kA4At600, kUpperLeft);
  EXPECT_EQ(upper.x, 0);
  EXPECT_EQ(upper.y, 0);
  EXPECT_EQ(upper.w, 180 - 3);
  EXPECT_EQ(upper.h, 256 - 3);
  // Centred, the origin is 90 - 180 = -90 across and 128 - 256 = -128 down. The visible part
  // therefore starts at 90, 128 within the document and covers the whole paper.
  neet::NRECT centre = VisiblePart(layout, kA4At600, kCenter);
  EXPECT_EQ(centre.x, 90);
  EXPECT_EQ(centre.y, 128);
  EXPECT_EQ(centre.w, 180);
  EXPECT_EQ(centre.h, 256);
}

// A document with a black square on white, rendered whole and by window.
TEST(PrintPreviewTest, WindowRenderingMatchesTheWholeThumbnail) {
  neet::CMangaEngine document(nullptr, nullptr);
  ASSERT_TRUE(document.Initialize(2048, 2048, neet::layerType32));
  // At half size this square covers columns 450 to 549 and rows 350 to 649 of the thumbnail.
  for (int y = 700; y < 1300; ++y)
    for (int x = 900; x < 1100; ++x) document.ActiveLayer()->Image32().PixelSet(x, y, neet::Bpp32(0xff000000u));
  document.ActiveLayer()->OnUpdate();
  neet::CImage32 whole(1024, 1024);
  neet::DrawThumbnail(document, &whole);
  neet::CImage32 part(300, 200);
  // The window shows columns 400 to 699 and rows 300 to 499 of the same 1024 by 1024 thumbnail, so
  // its pixel (x, y) must equal the whole one's (400 + x, 300 + y).
  neet::DrawThumbnailWindow(document, &part, 1024, 1024, 400, 300);
  int worst = 0;
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) {
      const neet::TBpp32 a = part.PixelGet(x, y);
      const neet::TBpp32 b = whole.PixelGet(400 + x, 300 + y);
      worst = std::max({worst, std::abs(int(a.r) - b.r), std::abs(int(a.g) - b.g), std::abs(int(a.b) - b.b)});
    }
  EXPECT_EQ(worst, 0);
  // The square's left edge is in the window.
  EXPECT_EQ(part.PixelGet(440 - 400, 450 - 300).r, 255);
  // Thumbnail column 460 lies inside the square and column 440, checked above, lies left of its
  // edge at 450.
  EXPECT_EQ(part.PixelGet(460 - 400, 450 - 300).r, 0);
}

TEST(PrintPreviewTest, LargeDocumentRendersOnlyWhatShows) {
  neet::CMangaEngine document(nullptr, nullptr);
  ASSERT_TRUE(document.Initialize(32760, 32760, neet::layerType8));
  document.SetDpi(72);
  ASSERT_EQ(document.Dpi(), 72);
  const Metrics pdf1200{1200, 1200, 9921, 14031, 0, 0};
  Layout layout;
  // 32760 pixels at 72 dpi are 455 inches, or 546000 dots at 1200 dpi. On a preview paper 181 wide
  // that makes a document about 9960 pixels across.
  ASSERT_TRUE(ComputeLayout(pdf1200, document.Width(), document.Height(), document.Dpi(), layout));
  EXPECT_GT(layout.docWidth, 9000);
  DocumentParts parts;
  ASSERT_TRUE(parts.Render(document, layout, pdf1200));
  // Each position has its own image, as large as its visible part and never larger than the paper,
  // however big the scaled document is.
  for (int p = 0; p < kPositions; ++p) {
    EXPECT_LE(parts.Image(p).Width(), layout.paperWidth);
    EXPECT_LE(parts.Image(p).Height(), layout.paperHeight);
    EXPECT_EQ(parts.Image(p).Width(), parts.Part(p).w);
  }
  // The white document covers the whole paper.
  neet::CImage32 surface(kSurfaceWidth, kSurfaceHeight);
  Compose(&surface, layout, pdf1200, parts, kCenter);
  EXPECT_EQ(surface.PixelGet(kSurfaceWidth / 2, kSurfaceHeight / 2).Value(), 0xffffffffu);
}

TEST(PrintPreviewTest, PictureHasCheckerPaperDocumentAndFrames) {
  neet::CMangaEngine document(nullptr, nullptr);
  ASSERT_TRUE(document.Initialize(2480, 3508, neet::layerType32));
  document.SetDpi(350);
  const neet::CFillInfo<neet::TBpp32> black{0, 255, neet::Bpp32(0xff000000u)};
  document.ActiveLayer()->Image32().Fill(&black, 0, 0, document.Width(), document.Height());
  document.ActiveLayer()->OnUpdate();
  Layout layout;
  // The same numbers as in the A4 test: the paper starts at column 10, and the document, 154 by
  // 219, at 3, 3 on the paper.
  ASSERT_TRUE(ComputeLayout(kA4At600, document.Width(), document.Height(), document.Dpi(), layout));
  DocumentParts parts;
  ASSERT_TRUE(parts.Render(document, layout, kA4At600));
  neet::CImage32 surface(kSurfaceWidth, kSurfaceHeight);
  Compose(&surface, layout, kA4At600, parts, kUpperLeft);
  // Checkerboard of 4-pixel squares left of the paper.
  EXPECT_EQ(surface.PixelGet(0, 0).Value(), 0xffffffffu);
  EXPECT_EQ(surface.PixelGet(4, 0).Value(), 0xffe8e8e8u);
  EXPECT_EQ(surface.PixelGet(4, 4).Value(), 0xffffffffu);
  // The paper frame: black at half opacity over white.
  const neet::TBpp32 paperFrame = surface.PixelGet(10, 100);
  EXPECT_NEAR(paperFrame.r, 127, 1);
  EXPECT_EQ(paperFrame.r, paperFrame.b);
  // White paper beside the picture, the black picture inside its blue frame.
  EXPECT_EQ(surface.PixelGet(10 + 170, 100).Value(), 0xffffffffu);
  // The picture covers paper columns 3 to 156, so column 50 is inside it and column 170, checked
  // above, is bare paper.
  EXPECT_EQ(surface.PixelGet(10 + 50, 100).Value(), 0xff000000u);
  const neet::TBpp32 docFrame = surface.PixelGet(10 + 3, 100);
  EXPECT_GT(docFrame.b, 100);
  EXPECT_LT(docFrame.r, 20);
  // Centred, the picture moves.
  neet::CImage32 centred(kSurfaceWidth, kSurfaceHeight);
  Compose(&centred, layout, kA4At600, parts, kCenter);
  // The centred picture starts at 13, 19 on the paper, so this point at 5, 10 is still white; in
  // the upper left place it is already inside the picture.
  EXPECT_EQ(centred.PixelGet(10 + 5, 10).Value(), 0xffffffffu);
  EXPECT_EQ(surface.PixelGet(10 + 5, 10).Value(), 0xff000000u);
}

}  // namespace
