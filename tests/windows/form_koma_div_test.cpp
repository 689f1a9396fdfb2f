/*
 * These tests drive a modal dialog that divides an area into rows and columns with gaps between
 * them. The fixture installs a fake shell whose settings supply the gaps. Each test passes a
 * lambda that acts as the user while the dialog is open, and most read the chosen values back from
 * the form after it closes. The form outlives each showing, so a second showing in the same test
 * starts from what the first left behind.
 */
#include "engine/draw/line_draw.h"
#include "engine/image/image_view.h"
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/windows/form_koma_div.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/up_down.h"

namespace {

using platform::ModalDialog;

class FormKomaDivTest : public ::testing::Test {
 protected:
  // The form member is already constructed when this body runs, so these margins reach it only
  // because it reads the settings on opening.
  FormKomaDivTest() {
    shell.system.frameMarginX = 4;
    shell.system.frameMarginY = 9;
    shell.system.frameMarginUnit = 1;
  }
  // The answer is held statically and its lambda refers to this fixture's form, so it must not
  // outlast the fixture.
  ~FormKomaDivTest() override { ModalDialog::SetModalAnswer(nullptr); }
  // Selecting everything makes the first key replace the old text. The keys arrive one at a time,
  // so the edit passes through every prefix of the text.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Shows the dialog, runs fill, closes with the button given.
  int Run(std::function<void()> fill, bool ok) {
    // The clicked button decides the modal result; the 0 returned here does not stand for OK or
    // Cancel.
    ModalDialog::SetModalAnswer([&, fill, ok](ModalDialog&) {
      fill();
      QTest::mouseClick(ok ? form.BitBtnOk() : form.BitBtnCancel(), Qt::LeftButton);
      return 0;
    });
    return form.ShowModal();
  }

  // Declaration order matters: the fakes are installed before the form is built and stay installed
  // until it is destroyed.
  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  TFormKomaDiv form;
};

TEST_F(FormKomaDivTest, OkOnlyForARealDivision) {
  Run(
      [&] {
        EXPECT_TRUE(form.BitBtnOk()->isEnabled());  // 2 × 1 by default
        EXPECT_TRUE(form.EditRow()->hasFocus());
        // One row with the default single column is 1 × 1, which divides nothing, so OK goes grey
        // until the column count steps up to 2.
        Type(form.EditRow(), QStringLiteral("1"));
        EXPECT_FALSE(form.BitBtnOk()->isEnabled());
        form.UpDownColumn()->Step(platform::UpDown::Button::Next);
        EXPECT_TRUE(form.BitBtnOk()->isEnabled());
        EXPECT_EQ(form.Columns(), 2);
      },
      false);
}

// A count typed beyond 1..100 takes the nearest end, not the part of it
// that was in range on the way ("150" passes through 15).
TEST_F(FormKomaDivTest, CountsTypedBeyondTheRangeTakeTheNearestEnd) {
  struct Case {
    const char *rows, *columns;
    int expectRows, expectColumns;
  };
  // For 1 × 1 OK is disabled and its click does nothing, yet the counts must still read 1 and 1.
  // The eleven-digit count exceeds a 32-bit int and must still end at 100.
  const Case cases[] = {
      {"150", "250", 100, 100},
      {"0", "-7", 1, 1},
      {"99999999999", "3", 100, 3},
      {"x", "1", 2, 1},  // not a number: the last count stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " " << c.columns);
    // The form is shared by all cases, so each starts again from 2 × 1; the "x" case relies on
    // that 2.
    form.UpDownRow()->SetPosition(2);
    form.UpDownColumn()->SetPosition(1);
    Run(
        [&] {
          Type(form.EditRow(), QString::fromLatin1(c.rows));
          Type(form.EditColumn(), QString::fromLatin1(c.columns));
          // While typing: what OK would take, in the preview and OK's state.
          EXPECT_EQ(form.BitBtnOk()->isEnabled(), c.expectRows * c.expectColumns > 1);
        },
        true);
    EXPECT_EQ(form.Rows(), c.expectRows);
    EXPECT_EQ(form.Columns(), c.expectColumns);
    EXPECT_EQ(form.EditRow()->text(), QString::number(c.expectRows));
    EXPECT_EQ(form.EditColumn()->text(), QString::number(c.expectColumns));
  }
}

TEST_F(FormKomaDivTest, PreviewDrawsTheDivisionLines) {
  Run(
      [&] {
        Type(form.EditRow(), QStringLiteral("3"));
        Type(form.EditColumn(), QStringLiteral("2"));
        const QImage shown = form.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The oracle: the same lines drawn straight into a surface.
        neet::CImageViewWin32 oracle(75, 80);
        oracle.Fill(neet::Bpp32(0xffffffff));
        const neet::TBpp32 k = neet::Bpp32(0xff000000);
        neet::DrawLine(&oracle, 0, 0, 74, 0, k, 255);
        neet::DrawLine(&oracle, 0, 79, 74, 79, k, 255);
        neet::DrawLine(&oracle, 0, 1, 0, 78, k, 255);
        neet::DrawLine(&oracle, 74, 1, 74, 78, k, 255);
        // Inner lines fall at equal fractions of the 75 × 80 area: 75 / 2 = 37.5 across, 80 / 3 ≈
        // 26.67 and 160 / 3 ≈ 53.33 down.
        neet::DrawLine(&oracle, 37.5, 0, 37.5, 80, k, 255);
        neet::DrawLine(&oracle, 0, 80.0 / 3, 75, 80.0 / 3, k, 255);
        neet::DrawLine(&oracle, 0, 160.0 / 3, 75, 160.0 / 3, k, 255);
        // A failed assertion leaves only this lambda, before any pixel is read out of range; the
        // button is still clicked.
        ASSERT_EQ(shown.size(), QSize(75, 80));
        int differ = 0, blackRows = 0;
        for (int y = 0; y < 80; ++y) {
          bool wholeRow = true;
          for (int x = 0; x < 75; ++x) {
            const neet::TBpp32 o = oracle.PixelGet(x, y);
            const QRgb s = shown.pixel(x, y);
            if (qRed(s) != o.r || qGreen(s) != o.g || qBlue(s) != o.b) ++differ;
            if (qRed(s) != 0) wholeRow = false;
          }
          // Counting full black rows, borders excluded, checks the picture without relying on the
          // oracle, which shares its line drawing with no other check here.
          if (wholeRow && y > 0 && y < 79) ++blackRows;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(blackRows, 2);  // two inner horizontal lines
      },
      true);
  EXPECT_EQ(form.Rows(), 3);
  EXPECT_EQ(form.Columns(), 2);
}

TEST_F(FormKomaDivTest, GapsComeFromTheSettingsOnlyAtTheFirstOpening) {
  Run(
      [&] {
        EXPECT_EQ(form.EditFrameMarginX()->text(), QStringLiteral("4"));
        EXPECT_EQ(form.EditFrameMarginY()->text(), QStringLiteral("9"));
        EXPECT_EQ(form.Unit(), 1);
        Type(form.EditFrameMarginX(), QStringLiteral("2147483647"));
        Type(form.EditFrameMarginY(), QStringLiteral("12"));
        form.ComboBoxFrameMarginUnit()->setCurrentIndex(0);
      },
      true);
  EXPECT_EQ(form.Gaps().horizontal, dialog_values::kFrameGapMax);
  EXPECT_EQ(form.Gaps().vertical, 12);
  EXPECT_EQ(form.Unit(), 0);
  // The changed setting must not show by itself at the second opening; only the ButtonInit click
  // brings in 1, and puts 9 back over the typed 12.
  shell.system.frameMarginX = 1;
  Run(
      [&] {
        EXPECT_EQ(form.EditFrameMarginY()->text(), QStringLiteral("12"));
        QTest::mouseClick(form.ButtonInit(), Qt::LeftButton);
        EXPECT_EQ(form.EditFrameMarginX()->text(), QStringLiteral("1"));
        EXPECT_EQ(form.EditFrameMarginY()->text(), QStringLiteral("9"));
        EXPECT_EQ(form.Unit(), 1);
        // Unlike a row count, a gap that is not a number becomes 0 instead of keeping its last
        // value.
        Type(form.EditFrameMarginX(), QStringLiteral("x"));
      },
      true);
  EXPECT_EQ(form.Gaps().horizontal, 0);
}

}  // namespace
