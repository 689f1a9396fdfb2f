// Printed PDFs as poppler and Ghostscript read them: one lossless image per
// slice or band with ink, at the printer's resolution, on the page where the
// preview puts it. Skipped without pdfimages / gs.
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/span_fill.h"
#include "engine/panels/qt/print_out_info.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/print_document.h"
#include "app/shell/print_job.h"
#include "tests/support/outside_tool.h"

namespace {

// One row of the pdfimages table, reduced to the columns the tests check; encoding stays as the
// tool prints it.
struct ListedImage {
  int width = 0, height = 0;
  std::string encoding;
  int ppiX = 0;
};

// pdfimages -list rows: page num type width height color comp bpc enc interp
// object ID x-ppi y-ppi size ratio.
std::vector<ListedImage> ListImages(const std::string& pdf) {
  std::string out;
  testing_support::RunCommand("pdfimages -list '" + pdf + "'", out);
  std::vector<ListedImage> images;
  std::istringstream lines(out);
  std::string line;
  int row = 0;
  while (std::getline(lines, line)) {
    if (row++ < 2) continue;  // the heading and its rule
    // Splitting on blanks works because no column holds one. The heading "object ID" stands for
    // two numbers, so two strings are read before x-ppi.
    std::istringstream fields(line);
    std::string page, num, type, color, comp, bpc, interp, object, id;
    ListedImage image;
    fields >> page >> num >> type >> image.width >> image.height >> color >> comp >> bpc >> image.encoding >> interp >>
        object >> id >> image.ppiX;
    // Other kinds of row, such as a soft mask, are left out, so the counts in the tests are of
    // pictures alone.
    if (type == "image") images.push_back(image);
  }
  return images;
}

class PrintInterop : public ::testing::Test {
 protected:
  // The page size, margins and resolution are set before GetInfo, which takes its offsets from the
  // printer: 12 / 72 inch * 600 = 100. The tests add these offsets to find places on the rendered
  // page.
  void SetUp() override {
    ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("pdfimages -v") && testing_support::CommandSucceeds("gs -v"),
                     "pdfimages (poppler-utils) and gs (ghostscript)");
    pdf = dir.filePath(QStringLiteral("out.pdf")).toStdString();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // 12 points: 100 device pixels at 600 dpi.
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    ASSERT_TRUE(info.GetInfo(&printer));
    ASSERT_EQ(info.offsetX, 100);
    ASSERT_EQ(info.offsetY, 100);
  }
  // May be called again in one test to start a new document. A failed ASSERT here leaves only this
  // helper, not the test that called it.
  void Make(int w, int h, int dpi) {
    ASSERT_TRUE(document.Initialize(w, h, neet::layerType32));
    document.SetDpi(dpi);
  }
  // Fills an opaque black rectangle, given in document pixels, not printer pixels.
  void Ink(int x, int y, int w, int h) {
    const neet::CFillInfo<neet::TBpp32> black{0, 255, neet::Bpp32(0xff000000u)};
    document.ActiveLayer()->Image32().Fill(&black, x, y, w, h);
    document.ActiveLayer()->OnUpdate();
  }
  // Renders at 600 dpi, the printer's resolution, so one pixel of the result is one device pixel
  // of the page. A picture that can't be read comes back null, which callers check before reading
  // pixels. A4 is about 4960 x 7016 here, some 139 million bytes at four per pixel.
  QImage Render() {
    const std::string png = dir.filePath(QStringLiteral("page.png")).toStdString();
    std::string out;
    EXPECT_TRUE(testing_support::RunCommand(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r600 -o '" + png + "' '" + pdf + "'", out));
    // An A4 page at 600 dpi is larger than Qt reads by default.
    QImageReader::setAllocationLimit(512);
    return QImage(QString::fromStdString(png));
  }

  // Declared before the printer, so the folder is removed only after the printer writing into it
  // is gone.
  QTemporaryDir dir;
  std::string pdf;
  QPrinter printer{QPrinter::HighResolution};
  neet::CPrintOutInfo info;
  neet::CMangaEngine document{nullptr, nullptr};
};

TEST_F(PrintInterop, SlicesAreLosslessImagesWhereThePreviewPutsThem) {
  Make(3000, 4000, 600);
  // Slices are 256 rows high: rows 0 to 255 fall in slice 0 and 256 to 299 in slice 1.
  Ink(0, 0, 40, 300);      // slices 0 and 1
  // Rows 1000 to 1004 lie within 768 to 1023, so the two marks make three images and the blank
  // slices none.
  Ink(2000, 1000, 7, 5);   // slice 3
  ASSERT_TRUE(PrintDocument_Print(printer, document, info, 1));
  const std::vector<ListedImage> images = ListImages(pdf);
  ASSERT_EQ(images.size(), 3u);
  for (const ListedImage& image : images) {
    EXPECT_EQ(image.width, 3000);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(image.encoding, "image");  // Flate, not "jpeg"
    EXPECT_EQ(image.ppiX, 600);
  }
  // The last argument must match the one given to PrintDocument_Print, or the expected place would
  // belong to another layout.
  const print_job::Plan plan =
      print_job::PlanPrint({600, 600, info.printWidth, info.printHeight}, 3000, 4000, 600, 1);
  const QImage page = Render();
  ASSERT_FALSE(page.isNull());
  // The plan counts from the printable corner, the rendered page from the paper's corner, hence
  // the added offsets.
  const int ox = info.offsetX + plan.x, oy = info.offsetY + plan.y;
  auto grey = [&](int x, int y) { return qGray(page.pixel(ox + x, oy + y)); };
  EXPECT_LT(grey(0, 0), 16);
  // The last inked pixel of the 40 x 300 mark; the next two checks step one pixel right and one
  // down onto white.
  EXPECT_LT(grey(39, 299), 16);
  EXPECT_GT(grey(40, 299), 240);
  EXPECT_GT(grey(0, 300), 240);
  EXPECT_LT(grey(2000, 1000), 16);
  EXPECT_LT(grey(2006, 1004), 16);
  EXPECT_GT(grey(2007, 1004), 240);
  EXPECT_GT(grey(1999, 1000), 240);
  EXPECT_GT(grey(-1, 0), 240);
}

TEST_F(PrintInterop, WhiteDocumentIsOnePageWithoutImages) {
  Make(1000, 1000, 600);
  ASSERT_TRUE(PrintDocument_Print(printer, document, info, 0));
  EXPECT_TRUE(ListImages(pdf).empty());
  std::string out;
  testing_support::RunCommand("pdfinfo '" + pdf + "'", out);
  std::istringstream lines(out);
  std::string line;
  // Stays 0 if pdfinfo prints no "Pages:" line, so the check below fails then too.
  int pages = 0;
  while (std::getline(lines, line))
    if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
  EXPECT_EQ(pages, 1) << out;
}

TEST_F(PrintInterop, OtherResolutionPrintsScaledBands) {
  Make(350, 700, 350);
  // 35 / 350 inch * 600 = 60, so the ink covers device pixels 0 to 59 each way.
  Ink(0, 0, 35, 35);  // 60 device pixels at the printable corner
  ASSERT_TRUE(PrintDocument_Print(printer, document, info, 0));
  const std::vector<ListedImage> images = ListImages(pdf);
  ASSERT_EQ(images.size(), 1u);
  // A scaled band spans the whole page width, though the picture itself is only 350 / 350 * 600 =
  // 600 device pixels wide.
  EXPECT_EQ(images[0].width, info.pageWidth);
  EXPECT_EQ(images[0].encoding, "image");
  const QImage page = Render();
  ASSERT_FALSE(page.isNull());
  EXPECT_LT(qGray(page.pixel(info.offsetX, info.offsetY)), 16);
  EXPECT_LT(qGray(page.pixel(info.offsetX + 59, info.offsetY + 59)), 16);
  // Pixel 60, right at the scaled edge, is left unchecked.
  EXPECT_GT(qGray(page.pixel(info.offsetX + 61, info.offsetY + 61)), 240);
  EXPECT_GT(qGray(page.pixel(info.offsetX - 1, info.offsetY)), 240);
}

// A picture larger than the paper reaches every edge of the page, margins
// included, at the printer's own resolution as when scaled.
TEST_F(PrintInterop, LargePictureReachesThePapersEdgesAtEitherScale) {
  // 600 prints pixel for pixel, 350 goes through scaling. Each pass writes the same PDF and PNG
  // again.
  for (const int dpi : {600, 350}) {
    SCOPED_TRACE(dpi);
    // 9 × 12.5 inches.
    Make(dpi * 9, dpi * 25 / 2, dpi);
    Ink(0, 0, document.Width(), document.Height());
    ASSERT_TRUE(PrintDocument_Print(printer, document, info, 1));
    const QImage page = Render();
    ASSERT_FALSE(page.isNull());
    const int w = page.width(), h = page.height();
    // Corners are tested one pixel in from the edge. The point at row 50 lies inside the 100-pixel
    // top margin, so a picture clipped to the printable area would leave it white.
    for (const QPoint& p : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2), QPoint(w / 2, 50)})
      EXPECT_LT(qGray(page.pixel(p)), 16) << p.x() << ", " << p.y();
  }
}

}  // namespace
