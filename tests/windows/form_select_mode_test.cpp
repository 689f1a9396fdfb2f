/*
 * Opens the dialog through Execute on a fake shell and lets a callback play the user while it is
 * modal. The constructor puts known opacities and colours into shell.system. The callback drags
 * sliders, clicks swatches and ends with OK or Cancel, and the test then compares shell.system
 * with what was shown. Execute has to come after SetModalAnswer, because the callback runs inside
 * it.
 */
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/windows/form_select_mode.h"
#include "platform/qt/image_display_widget.h"

namespace {

using platform::ModalDialog;

class FormSelectModeTest : public ::testing::Test {
 protected:
  // The form is already built when this body runs, so these values reach it through Execute, not
  // through its constructor.
  FormSelectModeTest() {
    shell.document = &document;
    shell.system.selectAlpha = 96;
    shell.system.selectColor = neet::Bpp32(0xff0000ff);
    shell.system.quickMaskAlpha = 50;
    shell.system.quickMaskColor = neet::Bpp32(0xffff0000);
  }
  // The answers capture locals of the test by reference, so the static hook must not outlive the
  // test.
  ~FormSelectModeTest() override { ModalDialog::SetModalAnswer(nullptr); }
  // Answers the next colour chooser with colour, or cancels it.
  static void AnswerChooser(const QColor* colour) {
    // Queued before the click, since the chooser's own event loop blocks the caller; the timer
    // fires inside that loop. The colour is held by pointer and must live until then. If no colour
    // dialog is active, nothing happens.
    QTimer::singleShot(0, [colour] {
      if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
        if (colour) {
          chooser->setCurrentColor(*colour);
          chooser->accept();
        } else {
          chooser->reject();
        }
      }
    });
  }

  // Declared before installed, which takes references to shell and services, so they are built
  // first and destroyed last.
  window_test::FakeShell shell;
  window_test::FakeDocument document;
  window_test::FakeServices services;
  window_test::Installed installed{shell, services};
  TFormSelectMode form;
};

// The settings keep opacities of 16 to 240: an arrow dragged past either
// end stops there and shows what OK then keeps.
TEST_F(FormSelectModeTest, DraggingPastTheEndsShowsAndStoresTheOpacitiesKept) {
  const auto drag = [&](int y, int fromX, int toX) {
    QWidget* s = form.Surface();
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(fromX, y));
    // Built by hand so that buttons() reports the left button held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), s->mapToGlobal(QPointF(toX, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &move);
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(toX, y));
  };
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.LabelAlpha()->text(), QStringLiteral("96"));
    EXPECT_EQ(form.LabelAlpha2()->text(), QStringLiteral("50"));
    drag(46, 180, 20);
    EXPECT_EQ(form.LabelAlpha()->text(), QStringLiteral("16"));
    EXPECT_EQ(form.LabelAlpha2()->text(), QStringLiteral("50"));  // the other slider stays
    drag(138, 120, 280);
    EXPECT_EQ(form.LabelAlpha2()->text(), QStringLiteral("240"));
    // The answers return 0 after OK and after Cancel alike; Execute's result follows the button
    // clicked.
    QTest::mouseClick(form.BitBtnOk(), Qt::LeftButton);
    return 0;
  });
  EXPECT_EQ(form.Execute(shell.system), platform::kModalOk);
  EXPECT_EQ(shell.system.selectAlpha, 16);
  EXPECT_EQ(shell.system.quickMaskAlpha, 240);
  // Two drags and OK add up to a single redraw of the document.
  EXPECT_EQ(document.redraws, 1);
}

TEST_F(FormSelectModeTest, SwatchesOpenTheChooserAndCancelKeepsTheColour) {
  const QColor green(10, 200, 30);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    AnswerChooser(nullptr);
    QTest::mouseClick(form.PaintBox(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form.Colour(0).Value(), 0xff0000ffu);
    AnswerChooser(&green);
    QTest::mouseClick(form.PaintBox2(), Qt::LeftButton, {}, QPoint(5, 5));
    // The channels in hexadecimal: 10 is 0a, 200 is c8 and 30 is 1e, under an alpha of ff.
    EXPECT_EQ(form.Colour(1).Value(), 0xff0ac81eu);
    EXPECT_EQ(form.PaintBox2()->grab().toImage().pixel(8, 8), qRgb(10, 200, 30));
    QTest::mouseClick(form.BitBtnOk(), Qt::LeftButton);
    return 0;
  });
  EXPECT_EQ(form.Execute(shell.system), platform::kModalOk);
  EXPECT_EQ(shell.system.selectColor.Value(), 0xff0000ffu);
  EXPECT_EQ(shell.system.quickMaskColor.Value(), 0xff0ac81eu);
}

// The same form object is opened twice, so a value left over from the cancelled click would show
// in the second opening instead of the stored 50.
TEST_F(FormSelectModeTest, CancelStoresNothingAndTheNextOpeningRefills) {
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    QTest::mouseClick(form.Surface(), Qt::LeftButton, {}, QPoint(90, 138));
    EXPECT_NE(form.LabelAlpha2()->text(), QStringLiteral("50"));
    QTest::mouseClick(form.BitBtnCancel(), Qt::LeftButton);
    return 0;
  });
  EXPECT_EQ(form.Execute(shell.system), platform::kModalCancel);
  EXPECT_EQ(shell.system.quickMaskAlpha, 50);
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.LabelAlpha2()->text(), QStringLiteral("50"));
    QTest::mouseClick(form.BitBtnCancel(), Qt::LeftButton);
    return 0;
  });
  form.Execute(shell.system);
}

}  // namespace
