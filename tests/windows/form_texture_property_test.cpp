// The pattern paste dialog driven headless: slider areas taken in the
// dialog's coordinates, typed values, the offset drag and its captions, the
// resets, and the previews it asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "app/windows/form_texture_property.h"
#include "platform/qt/up_down.h"

namespace {

class FormTexturePropertyTest : public ::testing::Test {
 protected:
  FormTexturePropertyTest() {
    dialog.OnPreview = [this](bool fast) { previews.push_back(fast); };
    dialog.HasDocument = [] { return true; };
    dialog.ViewScale = [] { return 1.0; };
  }
  void Mouse(QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(at), dialog.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &event);
  }
  void Click(QPoint at) {
    Mouse(QEvent::MouseButtonPress, at);
    Mouse(QEvent::MouseButtonRelease, at);
  }
  void Type(QWidget* edit, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    line->setText(text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier);
    QApplication::sendEvent(line, &release);
  }
  TFormTextureProperty dialog;
  std::vector<bool> previews;
};

TEST_F(FormTexturePropertyTest, SlidersTakeThePointerInTheDialogsCoordinates) {
  const QRect zoom = TFormTextureProperty::ZoomRect(), deg = TFormTextureProperty::DegRect();
  for (auto [x, percent] : {std::pair{45, 50}, {135, 250}, {0, 5}, {179, 396}}) {
    Click(zoom.topLeft() + QPoint(x, 5));
    EXPECT_EQ(dialog.ZoomPercent(), percent) << x;
    EXPECT_EQ(dialog.ComboBoxZoom()->currentText(), QString::number(percent));
  }
  for (auto [x, degrees] : {std::pair{0, -180}, {90, 0}, {179, 178}}) {
    Click(deg.topLeft() + QPoint(x, 5));
    EXPECT_EQ(dialog.Angle(), degrees) << x;
  }
  EXPECT_EQ(previews.back(), false) << "a release settles with a full preview";
  EXPECT_EQ(previews[previews.size() - 2], true) << "the press previews fast";

  Type(dialog.EditFillAlpha(), QStringLiteral("33"));
  EXPECT_EQ(dialog.Alpha(), 84);
  Type(dialog.EditFillAlpha(), QStringLiteral("x"));
  EXPECT_EQ(dialog.Alpha(), 84) << "not an integer: unchanged";
  Type(dialog.ComboBoxZoom()->lineEdit(), QStringLiteral("500"));
  EXPECT_EQ(dialog.Zoom(), 5.0);
  Type(dialog.ComboBoxZoom()->lineEdit(), QStringLiteral("20000"));
  EXPECT_EQ(dialog.Zoom(), 100.0);
  Type(dialog.EditDeg(), QStringLiteral("250"));
  EXPECT_EQ(dialog.Angle(), 250) << "a typed angle is taken as typed";
  // Full-width, as a Japanese or Chinese input method types them.
  Type(dialog.EditDeg(), QString::fromUtf16(u"－９０"));
  EXPECT_EQ(dialog.Angle(), -90);
  Type(dialog.ComboBoxZoom()->lineEdit(), QString::fromUtf16(u"２００"));
  EXPECT_EQ(dialog.Zoom(), 2.0);
}

TEST_F(FormTexturePropertyTest, OffsetDragFollowsTheTurnedPattern) {
  const QPoint start = TFormTextureProperty::PaintBoxRect().center();
  Mouse(QEvent::MouseButtonPress, start);
  Mouse(QEvent::MouseMove, start + QPoint(10, 0));
  Mouse(QEvent::MouseButtonRelease, start + QPoint(10, 0));
  EXPECT_DOUBLE_EQ(dialog.OffsetX(), -10);
  EXPECT_EQ(dialog.LabelX()->text(), QStringLiteral("X : 10"));

  dialog.ButtonReset()->click();
  EXPECT_EQ(dialog.OffsetX(), 0);
  Type(dialog.EditDeg(), QStringLiteral("90"));
  Type(dialog.ComboBoxZoom()->lineEdit(), QStringLiteral("200"));
  Mouse(QEvent::MouseButtonPress, start);
  Mouse(QEvent::MouseMove, start + QPoint(10, 0));
  Mouse(QEvent::MouseButtonRelease, start + QPoint(10, 0));
  EXPECT_NEAR(dialog.OffsetX(), 0, 1e-9);
  EXPECT_NEAR(dialog.OffsetY(), 5, 1e-9);
  EXPECT_EQ(dialog.LabelY()->text(), QStringLiteral("Y : -5"));

  // A long drag far beyond the int range stays a defined label.
  Mouse(QEvent::MouseButtonPress, start);
  for (int i = 0; i < 3; ++i) {
    Mouse(QEvent::MouseMove, start + QPoint(0, 1000000));
    Mouse(QEvent::MouseMove, start);
  }
  Mouse(QEvent::MouseButtonRelease, start);
  EXPECT_FALSE(dialog.LabelY()->text().isEmpty());

  dialog.ButtonResetRad()->click();
  EXPECT_EQ(dialog.Angle(), 0);
  EXPECT_NE(dialog.OffsetY(), 0) << "the angle reset keeps the offset";
  dialog.Initialize();
  EXPECT_EQ(dialog.ZoomPercent(), 100);
  EXPECT_EQ(dialog.Alpha(), 255);
  EXPECT_EQ(dialog.Hue(), 0);
}

// An offset drag whose release went to another window (focus taken while
// the button was held, a pen lifted out of range) does not take over the
// next drag, of the zoom slider here: the pattern stays where it was.
TEST_F(FormTexturePropertyTest, ReleaseLostElsewhereEndsTheDrag) {
  const QPoint start = TFormTextureProperty::PaintBoxRect().center();
  const QRect zoom = TFormTextureProperty::ZoomRect();
  for (const bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "released outside");
    dialog.Initialize();
    dialog.ButtonReset()->click();
    Mouse(QEvent::MouseButtonPress, start);
    if (deactivate) {
      QEvent event(QEvent::WindowDeactivate);
      QApplication::sendEvent(&dialog, &event);
    }
    // The pointer comes back with no button held.
    const QPointF back = zoom.topLeft() + QPoint(45, 5);
    QMouseEvent move(QEvent::MouseMove, back, dialog.mapToGlobal(back), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    Mouse(QEvent::MouseButtonPress, zoom.topLeft() + QPoint(45, 5));
    Mouse(QEvent::MouseMove, zoom.topLeft() + QPoint(135, 5));
    Mouse(QEvent::MouseButtonRelease, zoom.topLeft() + QPoint(135, 5));
    EXPECT_EQ(dialog.ZoomPercent(), 250);
    EXPECT_EQ(dialog.OffsetX(), 0);
    EXPECT_EQ(dialog.OffsetY(), 0);
    // The next offset drag is the only one to move the pattern.
    Mouse(QEvent::MouseButtonPress, start);
    Mouse(QEvent::MouseMove, start + QPoint(10, 0));
    Mouse(QEvent::MouseButtonRelease, start + QPoint(10, 0));
    EXPECT_EQ(dialog.ZoomPercent(), 250);
    EXPECT_NE(dialog.OffsetX(), 0);
  }
}

// A value pasted with the mouse (no key involved) is the one the paste
// uses, as typed ones are: what the boxes show is what is pasted.
TEST_F(FormTexturePropertyTest, PastedValuesAreTaken) {
  struct Case {
    QLineEdit* edit;
    const char* text;
  };
  for (const Case& c : {Case{dialog.ComboBoxZoom()->lineEdit(), "250"}, Case{dialog.EditDeg(), "45"},
                        Case{dialog.EditFillAlpha(), "50"}}) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
    previews.clear();
    c.edit->selectAll();
    c.edit->paste();
    ASSERT_EQ(c.edit->text(), QString::fromLatin1(c.text));
    ASSERT_FALSE(previews.empty()) << c.text;
    EXPECT_FALSE(previews.back()) << "a settled value previews fully";
  }
  EXPECT_EQ(dialog.ZoomPercent(), 250);
  EXPECT_EQ(dialog.Angle(), 45);
  EXPECT_EQ(dialog.Alpha(), 128);

  // Typed keys: one preview each, and an angle beyond the up-down's range
  // stays as typed after the keys are released.
  previews.clear();
  dialog.EditDeg()->selectAll();
  QTest::keyClicks(dialog.EditDeg(), QStringLiteral("250"));
  EXPECT_EQ(previews.size(), 3u);
  EXPECT_EQ(dialog.Angle(), 250);
}

// An angle typed beyond the up-down's range is taken as typed, digit after
// digit: the box is not rewritten under the keys (which made "2000" the
// angle 1800 while the box showed 180).
TEST_F(FormTexturePropertyTest, TypedValuesStayAsTheyShow) {
  for (const char* typed : {"2000", "-3600", "99999", "170"}) {
    dialog.EditDeg()->selectAll();
    QTest::keyClicks(dialog.EditDeg(), QString::fromLatin1(typed));
    EXPECT_EQ(dialog.EditDeg()->text(), QString::fromLatin1(typed));
    EXPECT_EQ(dialog.Angle(), QString::fromLatin1(typed).toInt()) << typed;
  }
  // The arrows step from the last angle they could show.
  dialog.UpDownDeg()->Step(platform::UpDown::Button::Next);
  EXPECT_EQ(dialog.Angle(), 171);

  // A density of 0 lies below the up-down's range but is one the slider
  // takes: the box keeps the 0 it shows rather than a 1 over a density 0.
  dialog.EditFillAlpha()->selectAll();
  QTest::keyClicks(dialog.EditFillAlpha(), QStringLiteral("0"));
  EXPECT_EQ(dialog.EditFillAlpha()->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog.Alpha(), 0);
  // Above the range both show the largest.
  dialog.EditFillAlpha()->selectAll();
  QTest::keyClicks(dialog.EditFillAlpha(), QStringLiteral("150"));
  EXPECT_EQ(dialog.EditFillAlpha()->text(), QStringLiteral("100"));
  EXPECT_EQ(dialog.Alpha(), 255);
}

// The density slider's value lands in the box, 0 as well: the box read 1 %
// over a paste of opacity 0 once the slider was dragged to its left end.
TEST_F(FormTexturePropertyTest, DensitySliderShowsItsValueInTheBox) {
  const QRect density = TFormTextureProperty::FillAlphaRect();
  for (auto [x, shown] : {std::pair{density.width() / 2, 50}, {0, 0}, {density.width() / 2, 50}}) {
    Click(density.topLeft() + QPoint(x, 5));
    EXPECT_EQ(int(dialog.Density()), shown) << x;
    EXPECT_EQ(dialog.EditFillAlpha()->text(), QString::number(shown)) << x;
  }
  // From 0 the arrow steps up from the bottom, not from the 50 shown before.
  Click(density.topLeft() + QPoint(0, 5));
  dialog.UpDownFillAlpha()->Step(platform::UpDown::Button::Next);
  EXPECT_GT(dialog.Density(), 0);
  EXPECT_LT(dialog.Density(), 5);
}

TEST_F(FormTexturePropertyTest, NoPreviewWithoutADocument) {
  dialog.HasDocument = [] { return false; };
  Click(TFormTextureProperty::ZoomRect().topLeft() + QPoint(45, 5));
  dialog.CheckBoxSelect()->click();
  EXPECT_TRUE(previews.empty());
}

}  // namespace
