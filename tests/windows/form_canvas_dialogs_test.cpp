// The image-size and canvas-size dialogs, driven as their commands use them:
// the caller loads the sizes, the user types and picks, the caller reads.
#include "engine/base/units.h"
#include "engine/document/manga_layer.h"
#include "tests/windows/shell_fixture.h"
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "app/windows/canvas_size_outline.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/small_dialog_values.h"
#include "platform/qt/image_display_widget.h"
#include "tests/support/private_qt_settings.h"

namespace {

using window_test::FakeDocument;
using window_test::FakeServices;
using window_test::FakeShell;

// Replaces the edit's text as a user does: select all, type.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Text pasted over the whole edit: one change, as a paste gives.
void Paste(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  Q_EMIT edit->textEdited(text);
}

// A unit picked from the list as a user does (the activated signal).
void Pick(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

class CanvasDialogsTest : public ::testing::Test {
 protected:
  CanvasDialogsTest() {
    shell.document = &document;
    document.engine.Initialize(400, 300, neet::layerType32);
    document.engine.SetDpi(254);  // 100 px per cm
  }
  ~CanvasDialogsTest() override { platform::ModalDialog::SetModalAnswer({}); }
  // The resample command's loading protocol.
  void LoadReso(int kind = 0) {
    reso.updating = true;
    reso.document = &document.engine;
    reso.Usm().Set(0, 0, document.engine.Width(), document.engine.Height(), document.engine.Dpi());
    reso.updating = false;
    reso.kind = kind;
    reso.EditDpi()->setText(QString::number(document.engine.Dpi()));
  }
  void LoadSize() {
    size.document = &document.engine;
    size.Usm().Set(0, 0, document.engine.Width(), document.engine.Height(), document.engine.Dpi());
    size.Initialize();
  }

  testing_support::PrivateQtSettings qtSettings;
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed{shell, services};
  FakeDocument document;
  TFormCanvasReso reso{nullptr};
  TFormCanvasSize size{nullptr};
};

TEST_F(CanvasDialogsTest, ResoConstrainedHalfWidthGivesHalfHeightInTheHeightsUnit) {
  LoadReso();
  reso.show();
  Type(reso.EditWidth(), QStringLiteral("200"));
  EXPECT_DOUBLE_EQ(reso.Usm().heightPixels, 150);
  EXPECT_EQ(reso.EditHeight()->text(), QStringLiteral("150"));
  // In cm (both lists follow): 2 cm wide gives 1.5 cm high.
  Pick(reso.ComboBoxX(), 1);
  EXPECT_EQ(reso.ComboBoxY()->currentIndex(), 1);
  EXPECT_EQ(reso.EditWidth()->text(), QStringLiteral("2"));
  EXPECT_EQ(reso.EditHeight()->text(), QStringLiteral("1.5"));
  Type(reso.EditHeight(), QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(reso.Usm().widthPixels, 400);
  EXPECT_EQ(reso.EditWidth()->text(), QStringLiteral("4"));
  // Picked from the height list: the width list follows too.
  Pick(reso.ComboBoxY(), 0);
  EXPECT_EQ(reso.ComboBoxX()->currentIndex(), 0);
  EXPECT_EQ(reso.EditWidth()->text(), QStringLiteral("400"));
  // Unconstrained: the other side stays.
  reso.CheckBoxAspect()->setChecked(false);
  Type(reso.EditWidth(), QStringLiteral("100"));
  EXPECT_DOUBLE_EQ(reso.Usm().heightPixels, 300);
  reso.hide();
}

TEST_F(CanvasDialogsTest, ResoDpiKeepsCentimetresAndCountsBadTextAs600) {
  LoadReso();
  Pick(reso.ComboBoxX(), 1);  // 4 cm × 3 cm at 254 dpi
  Type(reso.EditDpi(), QStringLiteral("508"));
  EXPECT_EQ(reso.Dpi(), 508);
  EXPECT_DOUBLE_EQ(reso.Usm().widthPixels, 800);
  EXPECT_DOUBLE_EQ(reso.Usm().heightPixels, 600);
  struct Case {
    const char* text;
    int dpi;
  };
  for (const Case& c : {Case{"abc", 600}, Case{"0", 600}, Case{"-72", 600}, Case{"1.5", 600},
                        Case{"2147483647", neet::kMaxDpi}, Case{"350", 350}}) {
    reso.EditDpi()->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(reso.Dpi(), c.dpi) << c.text;
  }
}

// As a Japanese or Chinese input method hands them over: full-width digits.
TEST_F(CanvasDialogsTest, ResoTakesFullWidthSizesAndResolution) {
  LoadReso();
  reso.show();
  Paste(reso.EditWidth(), QString::fromUtf16(u"２００"));
  EXPECT_DOUBLE_EQ(reso.Usm().widthPixels, 200);
  EXPECT_DOUBLE_EQ(reso.Usm().heightPixels, 150);
  EXPECT_EQ(reso.EditHeight()->text(), QStringLiteral("150"));
  reso.EditDpi()->setText(QString::fromUtf16(u"５０８"));
  EXPECT_EQ(reso.Dpi(), 508);
  reso.hide();
}

TEST_F(CanvasDialogsTest, ResoHostileSizesReachTheCallerClamped) {
  LoadReso();
  Paste(reso.EditWidth(), QStringLiteral("1e9"));  // height follows at 3:4
  EXPECT_EQ(reso.WidthPixels(), 32760);
  EXPECT_EQ(reso.HeightPixels(), 32760);
  Paste(reso.EditWidth(), QStringLiteral("1e300"));  // not a size: the last one stays
  EXPECT_EQ(reso.WidthPixels(), 32760);
  Paste(reso.EditWidth(), QStringLiteral("0"));
  EXPECT_EQ(reso.WidthPixels(), 1);
  EXPECT_EQ(reso.HeightPixels(), 1);
  Pick(reso.ComboBoxX(), 3);
  Paste(reso.EditWidth(), QStringLiteral("1e9"));  // percent beyond the int range: refused
  EXPECT_EQ(reso.WidthPixels(), 1);
  EXPECT_EQ(dialog_values::CanvasSide(reso.WidthPixels()), 1);
}

// A side typed as 0, below zero or under half a pixel left a 1-pixel canvas
// without a word: OK now tells the sizes allowed and the dialog stays open
// until a usable size is typed.
TEST_F(CanvasDialogsTest, OkRefusesSidesBelowOnePixel) {
  struct Case {
    bool reso;
    bool width;
    int unit;
    const char* text;
  } cases[] = {
      {true, true, 0, "0"},   {true, false, 0, "-5"},  {true, true, 1, "0.001"},
      {false, true, 0, "0"},  {false, false, 0, "0.4"}, {false, false, 3, "0"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.reso ? "image size " : "canvas size ") + (c.width ? "width " : "height ") +
                             std::to_string(c.unit) + " " + c.text;
    reso.CheckBoxAspect()->setChecked(false);
    size.CheckBoxAspect()->setChecked(false);
    LoadReso();
    LoadSize();
    ValueDialog& dialog = c.reso ? static_cast<ValueDialog&>(reso) : static_cast<ValueDialog&>(size);
    QLineEdit* edit = c.reso ? (c.width ? reso.EditWidth() : reso.EditHeight())
                             : (c.width ? size.EditWidth() : size.EditHeight());
    QComboBox* units = c.reso ? (c.width ? reso.ComboBoxX() : reso.ComboBoxY())
                              : (c.width ? size.ComboBoxX() : size.ComboBoxY());
    services.messages.clear();
    int asked = 0;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      ++asked;
      if (asked == 1) {
        Pick(units, c.unit);
        Paste(edit, QString::fromLatin1(c.text));
      } else {
        Pick(units, 0);
        Paste(edit, QStringLiteral("200"));
      }
      return platform::kModalOk;
    });
    EXPECT_EQ(dialog.ShowModal(), platform::kModalOk) << what;
    EXPECT_EQ(asked, 2) << what;
    ASSERT_EQ(services.messages.size(), 1u) << what;
    EXPECT_NE(services.messages[0].find(L"32760"), std::wstring::npos) << what;
    const double side = c.reso ? (c.width ? reso.WidthPixels() : reso.HeightPixels())
                               : (c.width ? size.WidthPixels() : size.HeightPixels());
    EXPECT_EQ(side, 200) << what;
  }
  reso.CheckBoxAspect()->setChecked(true);
  size.CheckBoxAspect()->setChecked(true);
}

TEST_F(CanvasDialogsTest, ResoLayerKindKeepsTheLayersProportions) {
  document.engine.ActiveLayer()->Image32().Resize(100, 400);
  LoadReso(1);
  Type(reso.EditWidth(), QStringLiteral("50"));
  EXPECT_DOUBLE_EQ(reso.Usm().heightPixels, 200);
}

TEST(CanvasDialogValues, SidesAndProportions) {
  struct Side {
    double in;
    int out;
  };
  for (const Side& c : {Side{1000.5, 1001}, Side{1000.49, 1000}, Side{99.5, 100}, Side{0, 1}, Side{-5, 1},
                        Side{40000, 32760}, Side{1e300, 32760}, Side{INFINITY, 32760}, Side{NAN, 1}})
    EXPECT_EQ(dialog_values::CanvasSide(c.in), c.out) << c.in;
  double out = -1;
  EXPECT_TRUE(dialog_values::AspectSide(200, 300, 400, out));
  EXPECT_EQ(out, 150);
  EXPECT_TRUE(dialog_values::AspectSide(2e9, 4, 1, out));
  EXPECT_EQ(out, 2147483647.0);
  out = -1;
  EXPECT_FALSE(dialog_values::AspectSide(200, 300, 0, out));
  EXPECT_FALSE(dialog_values::AspectSide(200, 0, 400, out));
  EXPECT_EQ(out, -1);
}

TEST(CanvasSizeOutline, OutlineOfTheNewCanvasOverTheThumbnail) {
  // 400 × 300 fits the 125 × 137 box as 125 × 93 at (0, 22).
  const neet::NRECT fit = canvas_size::ThumbnailPlace(400, 300);
  ASSERT_EQ(fit.x, 0);
  ASSERT_EQ(fit.y, 22);
  ASSERT_EQ(fit.w, 125);
  ASSERT_EQ(fit.h, 93);
  struct Case {
    double w, h;
    int anchor;
    canvas_size::Outline outline;
  };
  const Case cases[] = {
      {400, 300, 4, {0, 22, 124, 114}},    // the same size: on the thumbnail's border
      {800, 600, 0, {0, 22, 249, 207}},    // grows right and down from the top-left
      {800, 600, 8, {-125, -71, 124, 114}},  // grows left and up from the bottom-right
      {200, 100, 4, {31, 53, 92, 83}},     // shrinks about the centre by integer halves
      {1, 1, 0, {0, 22, 1, 23}},           // an extent below 2 is drawn as 1
      {1e300, -1e300, 0, {0, 22, 10236, 23}},  // typed nonsense: 32760 × 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " @" << c.anchor);
    EXPECT_EQ(canvas_size::CanvasSizeOutline(400, 300, c.w, c.h, c.anchor, fit), c.outline);
  }
}

TEST(CanvasSizeOutline, AnchorOfAPressClampsToTheGrid) {
  struct Case {
    int x, y, anchor;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{59, 59, 8}, Case{25, 5, 1}, Case{5, 45, 6}, Case{30, 30, 4},
                        Case{89, 89, 8}, Case{500, 10, 2}, Case{-3, -3, 0}})
    EXPECT_EQ(canvas_size::AnchorAt(c.x, c.y, 60), c.anchor) << c.x << "," << c.y;
}

TEST_F(CanvasDialogsTest, SizePickerPressChoosesTheAnchorAndKeepsIt) {
  LoadSize();
  EXPECT_EQ(size.Anchor(), 4);
  size.show();
  QTest::mouseClick(size.PaintBox(), Qt::LeftButton, {}, QPoint(59, 59));
  EXPECT_EQ(size.Anchor(), 8);
  // The picker shows the chosen cell.
  EXPECT_EQ(size.Picker().PixelGet(40, 40).r, 255);
  EXPECT_NE(size.Picker().PixelGet(40, 40).g, 255);
  EXPECT_EQ(size.Picker().PixelGet(20, 20).g, 255);
  // A widget larger than its image (scaled interface): still a cell.
  size.PaintBox()->resize(90, 90);
  QTest::mouseClick(size.PaintBox(), Qt::LeftButton, {}, QPoint(85, 2));
  EXPECT_EQ(size.Anchor(), 2);
  size.hide();
  // The next use keeps it.
  LoadSize();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  EXPECT_EQ(size.ShowModal(), platform::kModalOk);
  EXPECT_EQ(size.Anchor(), 2);
}

TEST_F(CanvasDialogsTest, SizePreviewDrawsTheOutlineAndFollowsTyping) {
  LoadSize();
  const neet::TBpp32 red{0, 0, 255, 255};
  // Same size: the outline lies on the thumbnail's border.
  EXPECT_EQ(size.Preview().PixelGet(0, 22), red);
  EXPECT_EQ(size.Preview().PixelGet(124, 114), red);
  EXPECT_EQ(size.Preview().PixelGet(5, 5), (neet::TBpp32{128, 128, 128, 255}));
  size.show();
  size.SetAnchor(0);
  Type(size.EditWidth(), QStringLiteral("800"));
  EXPECT_DOUBLE_EQ(size.Usm().heightPixels, 300);  // proportions not kept by default
  EXPECT_EQ(size.Preview().PixelGet(124, 22), red);  // the outline reaches beyond the thumbnail
  size.CheckBoxAspect()->setChecked(true);
  Pick(size.ComboBoxX(), 3);
  EXPECT_EQ(size.ComboBoxY()->currentIndex(), 0);  // each list its own axis
  Type(size.EditWidth(), QStringLiteral("50"));
  EXPECT_DOUBLE_EQ(size.Usm().widthPixels, 200);
  EXPECT_DOUBLE_EQ(size.Usm().heightPixels, 150);
  EXPECT_EQ(size.EditHeight()->text(), QStringLiteral("150"));
  Paste(size.EditWidth(), QStringLiteral("1e300"));  // refused: the preview keeps the last size
  EXPECT_EQ(size.WidthPixels(), 200);
  size.hide();
}

}  // namespace
