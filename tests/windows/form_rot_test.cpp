/*
 * Drives the rotation dialog through its angle box, direction box and mouse, then checks the angle
 * in radians and the pixels of the preview. The fixture gives the form a two-coloured source, and
 * each test changes the angle or the smoothing before looking at the result. Expected pictures are
 * drawn separately over the same checkerboard, using the angle the form reports, so a wrong angle
 * has to be caught by the checks on Rad rather than by the picture comparison.
 */
#include "engine/image/image_view.h"
#include "engine/image/rotate.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "app/windows/form_rot.h"
#include "engine/base/geometry.h"
#include "platform/qt/image_display_widget.h"

namespace {

using platform::ModalDialog;

class FormRotTest : public ::testing::Test {
 protected:
  FormRotTest() {
    // A source whose halves differ, so that smoothing shows at the edges.
    form.Source().Resize(120, 80);
    form.Source().Fill(neet::Bpp32(0xff2040c0));
    // Covers the left half after the whole was filled, so the colour edge runs through x = 60, the
    // column of the pivot.
    form.Source().Fill(0, 0, 60, 80, neet::Bpp32(0xffe0a010));
  }
  ~FormRotTest() override { ModalDialog::SetModalAnswer(nullptr); }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The preview as the paint box shows it, against an oracle drawn with the
  // given smoothing.
  bool PreviewIs(bool smooth) {
    // The oracle turns the source about its own centre, (60, 40) of 120 by 80, at scale 1. One
    // differing pixel is enough to return false; alpha is not compared.
    neet::CImageViewWin32 oracle(300, 300);
    oracle.FillChecker(neet::Bpp32(0xfff0f0f0), neet::Bpp32(0xffe0e0e0), 16);
    neet::BltRotSlow(&oracle, &form.Source(), form.Rad(), 1.0, smooth, nullptr, 0, 0, 300, 300, 60, 40, nullptr);
    const QImage shown = form.PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        const neet::TBpp32 o = oracle.PixelGet(x, y);
        const QRgb s = shown.pixel(x, y);
        if (qRed(s) != o.r || qGreen(s) != o.g || qBlue(s) != o.b) return false;
      }
    return true;
  }

  TFormRot form;
};

// Clockwise degrees are negative radians: 90 gives -pi/2 while the box is checked, and the click
// that unchecks it turns the same text into +pi/2. Text that is no number leaves the angle alone.
TEST_F(FormRotTest, TypedAngleFollowsTheDirectionBox) {
  form.show();
  Type(form.EditDeg(), QStringLiteral("90"));
  EXPECT_DOUBLE_EQ(form.Rad(), -neet::kPi / 2);
  QTest::mouseClick(form.CheckBoxClock(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(form.Rad(), neet::kPi / 2);
  Type(form.EditDeg(), QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(form.Rad(), neet::kPi / 2);
}

TEST_F(FormRotTest, QuarterTurnDragShowsNinetyInTheChosenDirection) {
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise);
    form.CheckBoxClock()->setChecked(clockwise);
    // Both passes start from zero, so the same drag must give the same radians and only the sign
    // of the shown degrees differs.
    form.SetRad(0);
    form.show();
    QWidget* box = form.PaintBox();
    // From the right of the centre to below it: a quarter turn clockwise on
    // screen.
    QTest::mouseMove(box, QPoint(250, 150));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(250, 150));
    // The event is built by hand to state that the left button is held during the move; the move
    // itself has no button of its own, hence NoButton.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 250), box->mapToGlobal(QPointF(150, 250)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(150, 250));
    EXPECT_NEAR(form.Rad(), -neet::kPi / 2, 1e-9);
    EXPECT_EQ(form.EditDeg()->text(), clockwise ? QStringLiteral("90.0") : QStringLiteral("-90.0"));
    EXPECT_TRUE(PreviewIs(true));
  }
}

TEST_F(FormRotTest, SmoothOnlyAwayFromZeroWithFiltering) {
  form.show();
  form.SetRad(0);
  form.UpdateView();
  EXPECT_TRUE(PreviewIs(false));  // AA checked, yet nearest-pixel at 0
  Type(form.EditDeg(), QStringLiteral("30"));
  EXPECT_TRUE(PreviewIs(true));
  // Proves that the two oracles differ at this angle, without which the check above would say
  // nothing about smoothing.
  EXPECT_FALSE(PreviewIs(false));
  QTest::mouseClick(form.CheckBoxAA(), Qt::LeftButton);
  EXPECT_TRUE(PreviewIs(false));
}

TEST_F(FormRotTest, EmptySourceDrawsOnlyTheBackground) {
  // Only the width is zero, and the angle set below is not, so the empty source meets a real
  // rotation.
  form.Source().Resize(0, 300);
  form.show();
  form.SetRad(1);
  form.UpdateView();
  neet::CImageViewWin32 checker(300, 300);
  checker.FillChecker(neet::Bpp32(0xfff0f0f0), neet::Bpp32(0xffe0e0e0), 16);
  const QImage shown = form.PaintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(qRed(shown.pixel(0, 0)), checker.PixelGet(0, 0).r);
  EXPECT_EQ(qRed(shown.pixel(12, 0)), checker.PixelGet(12, 0).r);
}

}  // namespace
