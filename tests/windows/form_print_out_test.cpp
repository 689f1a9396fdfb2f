// The print options dialog: metrics and labels from the printer, the
// preview following the position, the copies, and the refusals.
#include "engine/base/messages/messages_window.h"
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "app/windows/form_print_out.h"
#include "platform/qt/up_down.h"

namespace {

using window_test::FakeServices;
using window_test::FakeShell;

// Fixture for a document of 2480 by 3508 pixels at 350 dpi, about 7.09 by 10.02 inches. That is
// smaller than A4, so the picture has room to move on the paper. The fakes are declared ahead of
// installed because members are built in that order and it takes both of them.
class PrintOutDialog : public ::testing::Test {
 protected:
  PrintOutDialog() {
    document.Initialize(2480, 3508, neet::layerType32);
    document.SetDpi(350);
  }
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  neet::CMangaEngine document{nullptr, nullptr};
};

TEST_F(PrintOutDialog, A4At600ShowsItsMetricsAndMovesThePictureWithThePosition) {
  neet::CPrintOutInfo info;
  ASSERT_TRUE(info.SetCaps(600, 600, 4960, 7016, 100, 100));
  TFormPrintOut form;
  ASSERT_TRUE(form.Initialize(&document, info, QStringLiteral("Office")));
  EXPECT_EQ(form.LabelPrinterName->text(), QStringLiteral("Office"));
  // 4960 px at 600 dpi is 8.27 inches, or 21.0 cm; the 100 px margins come to 0.42 cm and show as
  // 0.4.
  EXPECT_EQ(form.LabelPaperX->text(), QStringLiteral("21.0 cm (4960 px)"));
  EXPECT_EQ(form.LabelPaperY->text(), QStringLiteral("29.7 cm (7016 px)"));
  EXPECT_EQ(form.LabelMarginX->text(), QStringLiteral("0.4 cm (100 px)"));
  EXPECT_EQ(form.LabelMarginY->text(), QStringLiteral("0.4 cm (100 px)"));
  EXPECT_EQ(form.LabelDpi->text(), QStringLiteral("600 dpi"));
  // At 600 dpi the document needs 2480 * 600 / 350 = 4251 of the 4960 paper pixels. On a preview
  // paper 180 wide that is 154.
  EXPECT_EQ(form.PreviewLayout().docWidth, 154);
  EXPECT_EQ(form.ComboBoxPos->count(), 2);
  EXPECT_EQ(form.Position(), 0);

  // The paper is at (10, 0); the transparent document shows white over
  // the paper, its blue frame at (3, 3) of the paper.
  const neet::TBpp32 upperFrame = form.Surface().PixelGet(13, 50);
  EXPECT_GT(upperFrame.b, 200);
  EXPECT_LT(upperFrame.r, 160);
  // Centring leaves (180 - 154) / 2 = 13 pixels on the left, so the frame moves from x = 10 + 3 to
  // x = 10 + 13 and bare white paper shows at the old place.
  form.ComboBoxPos->setCurrentIndex(1);
  EXPECT_EQ(form.Position(), 1);
  EXPECT_EQ(form.Surface().PixelGet(13, 50).Value(), 0xffffffffu);
  const neet::TBpp32 centreFrame = form.Surface().PixelGet(23, 50);
  EXPECT_GT(centreFrame.b, 200);
  EXPECT_LT(centreFrame.r, 160);
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(PrintOutDialog, WithoutPrinterOrResolutionItRefusesWithTheMessage) {
  TFormPrintOut form;
  EXPECT_FALSE(form.Initialize(&document));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(PrintOutStr(0)), std::wstring::npos);

  struct Case {
    int dpi, pageW, pageH;
  };
  for (const Case& c : {Case{0, 4960, 7016}, Case{600, 0, 7016}, Case{600, 4960, 0}}) {
    neet::CPrintOutInfo info;
    info.SetCaps(600, 600, 4960, 7016, 100, 100);
    // The fields are overwritten after SetCaps so that each case hands Initialize exactly one zero
    // among otherwise valid values.
    info.dpiX = c.dpi;
    info.pageWidth = c.pageW;
    info.pageHeight = c.pageH;
    EXPECT_FALSE(form.Initialize(&document, info, QString()));
  }
  // One message from the missing printer plus one for each of the three cases: a refusal is
  // reported every time, even on the same form.
  EXPECT_EQ(services.messages.size(), 4u);
}

TEST_F(PrintOutDialog, PdfPrinterGivesItsFileAndPage) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
  printer.setResolution(600);
  // A4 is 595 points wide in whole points, and 595 * 600 / 72 = 4958.3, which is why the width
  // below is given a tolerance of 3.
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(false);
  TFormPrintOut form;
  // The form is handed a pointer, so the printer is declared first and outlives it.
  form.SetPrinter(&printer);
  ASSERT_TRUE(form.Initialize(&document));
  EXPECT_EQ(form.LabelPrinterName->text(), dir.filePath(QStringLiteral("out.pdf")));
  EXPECT_EQ(form.Info().dpiX, 600);
  // A4 in whole points at 600 dpi.
  EXPECT_NEAR(form.Info().pageWidth, 4960, 3);
  EXPECT_EQ(form.LabelDpi->text(), QStringLiteral("600 dpi"));
  EXPECT_EQ(form.PreviewLayout().paperWidth, 180);
}

TEST_F(PrintOutDialog, CopiesAreOneAndLockedForProjects) {
  TFormPrintOut form;
  form.EditNum->setText(QStringLiteral("5"));
  EXPECT_EQ(form.Copies(), 5);
  form.EditNum->setText(QStringLiteral("5000"));
  form.UpDownNum->SetPosition(5000);
  EXPECT_EQ(form.Copies(), 1000);
  // Passing false puts the count back to 1, whatever was entered, and disables both controls;
  // passing true enables the box again.
  form.ResetCopies(false);
  EXPECT_EQ(form.Copies(), 1);
  EXPECT_EQ(form.EditNum->text(), QStringLiteral("1"));
  EXPECT_FALSE(form.EditNum->isEnabled());
  EXPECT_FALSE(form.UpDownNum->isEnabled());
  form.ResetCopies(true);
  EXPECT_TRUE(form.EditNum->isEnabled());
}

// A count typed past 1..1000 asks for as many (or as few) copies as can be
// had, never the part typed on the way (150 of 1500); the box then shows
// the count printed.
TEST_F(PrintOutDialog, CopiesTypedBeyondTheRangeTakeItsNearestEnd) {
  TFormPrintOut form;
  form.show();
  const struct {
    const char* typed;
    int copies;
  } cases[] = {{"1500", 1000}, {"0", 1}, {"-4", 1}, {"37", 37}, {"x", 37}, {"99999999999999", 1000}, {"1000", 1000}};
  // The cases share one form and their order matters: "x" is no number, so it leaves the 37 of the
  // case before it. The fourteen-digit entry does not fit a 32-bit int and must still end at 1000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form.EditNum->setFocus();
    // Selecting everything makes the typed keys replace the previous count instead of adding to
    // it.
    form.EditNum->selectAll();
    QTest::keyClicks(form.EditNum, QString::fromLatin1(c.typed));
    // Read as the print command reads it once OK is pressed.
    EXPECT_EQ(form.Copies(), c.copies);
    QTest::keyClick(form.EditNum, Qt::Key_Return);
    EXPECT_EQ(form.EditNum->text(), QString::number(c.copies));
    EXPECT_EQ(form.Copies(), c.copies);
  }
}

}  // namespace
