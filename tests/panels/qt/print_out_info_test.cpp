/*
 * Checks how page size, resolution and margins become a printable area, first from plain numbers
 * and then from a PDF printer, and when an image can be printed. SetCaps works on the numbers it
 * is given, GetInfo takes them from a QPrinter, and PrintMax reports whether printing succeeded.
 */
#include "engine/panels/qt/print_out_info.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>
#include <filesystem>

#include "engine/image/image_view.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

TEST(PrintOutInfo, PageOffsetAndPrintableArea) {
  CPrintOutInfo info;
  ASSERT_TRUE(info.SetCaps(100, 100, 500, 700, 10, 20));
  // The offset comes off both sides: 500 - 2 * 10 = 480 and 700 - 2 * 20 = 660 pixels. At 100 dpi,
  // 480 pixels are 4.8 inches, and 4.8 * 2.54 = 12.192 cm.
  EXPECT_EQ(info.printWidth, 480);
  EXPECT_EQ(info.printHeight, 660);
  EXPECT_DOUBLE_EQ(info.printWidthInch, 4.8);
  EXPECT_DOUBLE_EQ(info.printHeightInch, 6.6);
  EXPECT_NEAR(info.printWidthCm, 12.192, 1e-9);
  EXPECT_NEAR(info.printHeightCm, 16.764, 1e-9);
  EXPECT_DOUBLE_EQ(info.offsetYCm, 0.508);

  // The object still holds the good values from above, so the zeros show that a failed call clears
  // them.
  for (int dpi : {0, -300}) {
    EXPECT_FALSE(info.SetCaps(dpi, 100, 500, 700, 10, 20));
    EXPECT_EQ(info.dpiX, 0);
    EXPECT_EQ(info.printWidthInch, 0);
    EXPECT_EQ(info.pageHeightCm, 0);
  }
  EXPECT_FALSE(info.GetInfo(nullptr));
}

TEST(PrintOutInfo, APdfPrinterGivesItsMargins) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(100);
  printer.setPageMargins(QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter);
  CPrintOutInfo info;
  ASSERT_TRUE(info.GetInfo(&printer));
  const QMargins margins = printer.pageLayout().marginsPixels(100);
  EXPECT_EQ(info.dpiX, 100);
  EXPECT_EQ(info.offsetX, margins.left());
  EXPECT_EQ(info.offsetY, margins.top());
  EXPECT_EQ(info.printWidth, info.pageWidth - margins.left() - margins.right());
  EXPECT_EQ(info.printHeight, info.pageHeight - margins.top() - margins.bottom());
}

TEST(PrintOutInfo, PrintMaxOnlyWhenPrintingCanBegin) {
  CImageViewWin32 image(40, 20);
  QPrinter noFile;  // a PDF or default printer without a file name
  noFile.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_FALSE(CPrintOutInfo().PrintMax(&noFile, &image));
  EXPECT_FALSE(CPrintOutInfo().PrintMax(nullptr, &image));
  // Qt stacks override cursors, so null here means that each one set during the failed calls was
  // restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor is gone

  testing_support::TempDir dir;
  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(QString::fromStdString(dir.file("page.pdf")));
  EXPECT_FALSE(CPrintOutInfo().PrintMax(&pdf, nullptr));
  EXPECT_TRUE(CPrintOutInfo().PrintMax(&pdf, &image));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_GT(std::filesystem::file_size(dir.path() / "page.pdf"), 0u);
}

}  // namespace
}  // namespace neet
