#include "tests/windows/shell_fixture.h"
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "app/windows/form_bg_color.h"
#include "platform/qt/image_display_widget.h"
#include "tests/support/private_qt_settings.h"

namespace {

using window_test::FakeDocument;
using window_test::FakeServices;
using window_test::FakeShell;
using neet::Bpp32;

class FormBgColorTest : public ::testing::Test {
 protected:
  FormBgColorTest() { shell.document = &document; }
  ~FormBgColorTest() override { platform::ModalDialog::SetModalAnswer({}); }
  neet::TBpp32 DocumentColour() { return document.engine.BGColor(); }
  // The caller's protocol: open with the document's colour, run the user's
  // part, then revert on Cancel.
  int Run(const std::function<void(TFormBgColor&)>& user, bool ok) {
    dialog.InitColor(DocumentColour());
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      user(dialog);
      QTest::mouseClick(ok ? dialog.BitBtnOk() : dialog.BitBtnCancel(), Qt::LeftButton);
      return 0;
    });
    const int result = dialog.ShowModal();
    if (result == platform::kModalCancel) dialog.RevertColor();
    return result;
  }
  QPoint Grad(int x, int y) const { return dialog.PaintBoxGradRect().topLeft() + QPoint(x, y); }

  testing_support::PrivateQtSettings qtSettings;
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  FakeDocument document;
  TFormBgColor dialog{nullptr};
};

TEST_F(FormBgColorTest, CancelAfterSeveralReleasesRestoresTheOpeningColourExactly) {
  // A colour the picker cannot show exactly, and not opaque.
  const neet::TBpp32 opening = Bpp32(0x80123457u);
  document.engine.SetBGColor(opening);
  std::vector<neet::TBpp32> previews;
  const int result = Run(
      [&](TFormBgColor& d) {
        for (const QPoint p : {Grad(10, 10), Grad(100, 60), Grad(135, 20)}) {
          QTest::mouseClick(&d, Qt::LeftButton, {}, p);
          previews.push_back(DocumentColour());
        }
      },
      false);
  EXPECT_EQ(result, platform::kModalCancel);
  ASSERT_EQ(previews.size(), 3u);
  for (const neet::TBpp32 c : previews) EXPECT_EQ(c.a, 255);  // previews are opaque
  EXPECT_NE(previews[0], previews[1]);
  EXPECT_EQ(DocumentColour(), opening);
  EXPECT_GE(document.redraws, 4);  // three previews and the revert
}

TEST_F(FormBgColorTest, EachReleaseWritesThePickedColourAndShowsItsChannels) {
  document.engine.SetBGColor(Bpp32(0xffffffffu));
  const int result = Run(
      [&](TFormBgColor& d) {
        // Press on the hue bar at the top (red), then on the square's top-right.
        const neet::NRECT& bar = d.Palette().HueBarRect();
        QTest::mouseClick(&d, Qt::LeftButton, {}, Grad(bar.x + 5, 0));
        const neet::NRECT& square = d.Palette().GradientRect();
        QTest::mousePress(&d, Qt::LeftButton, {}, Grad(square.x + square.w - 1, 0));
        EXPECT_EQ(DocumentColour(), Bpp32(0xffffffffu)) << "a drag only moves the markers";
        QTest::mouseRelease(&d, Qt::LeftButton, {}, Grad(square.x + square.w - 1, 0));
        EXPECT_EQ(DocumentColour(), Bpp32(0xffff0000u));
        EXPECT_EQ(d.LabelR()->text(), QStringLiteral("R : 255"));
        EXPECT_EQ(d.LabelG()->text(), QStringLiteral("G : 0"));
        // The sample: the colour inside two red frames.
        EXPECT_EQ(d.Sample().PixelGet(16, 16), Bpp32(0xffff0000u));
        EXPECT_EQ(d.Sample().PixelGet(1, 16), Bpp32(0xffff0000u));
      },
      true);
  EXPECT_EQ(result, platform::kModalOk);
  EXPECT_EQ(DocumentColour(), Bpp32(0xffff0000u));
}

// The button let go while another window had taken the pointer: the drag
// ends where it was, and the pointer passing over the picker afterwards,
// with no button, picks nothing.
TEST_F(FormBgColorTest, ALostReleaseEndsTheDragWhereItWas) {
  for (const bool byDeactivation : {false, true}) {
    SCOPED_TRACE(byDeactivation ? "dialog deactivated" : "move with the button up");
    document.engine.SetBGColor(Bpp32(0xffffffffu));
    Run(
        [&](TFormBgColor& d) {
          QTest::mouseClick(&d, Qt::LeftButton, {}, Grad(d.Palette().HueBarRect().x + 5, 0));
          const neet::NRECT& square = d.Palette().GradientRect();
          QTest::mousePress(&d, Qt::LeftButton, {}, Grad(square.x + square.w - 1, 0));
          if (byDeactivation) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&d, &deactivate);
          }
          for (const QPoint at : {Grad(square.x, 0), Grad(square.x + square.w / 2, square.h - 1)}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), d.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &move);
          }
          EXPECT_FALSE(d.Palette().DraggingSquare());
        },
        true);
    EXPECT_EQ(DocumentColour(), Bpp32(0xffff0000u));
  }
}

TEST_F(FormBgColorTest, AReleaseOutsideThePickerWritesTheNearestShownColour) {
  document.engine.SetBGColor(Bpp32(0xff808080u));
  Run([&](TFormBgColor& d) { QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(5, 140)); }, true);
  const neet::TBpp32 written = DocumentColour();
  EXPECT_EQ(written.a, 255);
  EXPECT_LE(neet::Distance(written, Bpp32(0xff808080u)), 3 * 2 * 2);
  // The sample's inside shows the same colour, its edges are red.
  EXPECT_EQ(dialog.Sample().PixelGet(10, 10), written);
  EXPECT_EQ(dialog.Sample().PixelGet(0, 0), Bpp32(0xffff0000u));
}

TEST_F(FormBgColorTest, OkWithoutTouchingAndNoDocumentChangeNothing) {
  document.engine.SetBGColor(Bpp32(0xff123456u));
  EXPECT_EQ(Run([](TFormBgColor&) {}, true), platform::kModalOk);
  EXPECT_EQ(DocumentColour(), Bpp32(0xff123456u));
  EXPECT_EQ(document.redraws, 0);

  shell.document = nullptr;
  dialog.RevertColor();
  dialog.UpdateView();
  QTest::mouseClick(&dialog, Qt::LeftButton, {}, Grad(10, 10));
  EXPECT_EQ(DocumentColour(), Bpp32(0xff123456u));
}

// The dialog opens on the document's colour: before any mouse event its
// channels read that colour and the picker shows its markers there, not as
// the last opening (another document, or a colour since undone) left them.
TEST_F(FormBgColorTest, EachOpeningShowsTheDocumentsColourBeforeAnyMouse) {
  auto* picker = dialog.findChild<platform::ImageDisplayWidget*>(QStringLiteral("PaintBoxGrad"));
  ASSERT_NE(picker, nullptr);
  for (const uint32_t value : {0xff2040e0u, 0xffe0c010u}) {
    const neet::TBpp32 colour = Bpp32(value);
    document.engine.SetBGColor(colour);
    Run(
        [&](TFormBgColor& d) {
          EXPECT_EQ(d.LabelR()->text(), QStringLiteral("R : %1").arg(colour.r));
          EXPECT_EQ(d.LabelG()->text(), QStringLiteral("G : %1").arg(colour.g));
          EXPECT_EQ(d.LabelB()->text(), QStringLiteral("B : %1").arg(colour.b));
          const neet::CImage32& drawn = d.Palette().View();
          std::vector<uint8_t> shown(size_t(drawn.Width()) * drawn.Height() * 4);
          picker->Read(shown.data(), drawn.Width(), drawn.Height());
          int differing = 0;
          for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x) {
              const uint8_t* p = &shown[(size_t(y) * drawn.Width() + x) * 4];
              const neet::TBpp32 c = drawn.PixelGet(x, y);
              differing += p[0] != c.b || p[1] != c.g || p[2] != c.r;
            }
          EXPECT_EQ(differing, 0) << "the picker shows markers the colour does not have";
        },
        false);
  }
}

}  // namespace
