// The page-number style dialog on its own: what each control writes into
// the project's style and when, the sample, and the ranges typed values
// must keep.
#include "app/project/qt/form_project_export.h"

#include "engine/document/text/font_list.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/project/manga_project_view.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/registry/shell_host.h"
#include "tests/project/qt/dialog_driving.h"
#include "platform/qt/up_down.h"
#include "tests/support/fake_shell.h"

namespace {

// The whole text at once, as a paste, then a key so the key-up runs.
void Paste(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  QTest::keyClick(edit, Qt::Key_End);
}
void Paste(QComboBox* list, const QString& text) { Paste(list->lineEdit(), text); }

class FontShell : public FakeShell {
 public:
  FontShell() { fonts.ListUpFonts(true); }
  neet::CFontList* Fonts() override { return &fonts; }
  neet::CFontList fonts;
};

class NombreDialog : public ::testing::Test {
 protected:
  NombreDialog() {
    MainForm = &shell;
    dialog.FirstInit();
    dialog.Initialize(&project);
  }
  ~NombreDialog() override { MainForm = nullptr; }

  // Pixels of the sample that are white: the edge around the digits.
  int WhitePixels() const {
    int n = 0;
    const neet::CImageViewWin32& s = dialog.Sample();
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if ((s.PixelGet(x, y).Value() & 0xffffffu) == 0xffffffu) ++n;
    return n;
  }

  FontShell shell;
  neet::CMangaProjectView project;
  TFormProjectExport dialog;
};

TEST_F(NombreDialog, EdgeShowsInTheSampleAtOnceAndReachesTheStyleOnRelease) {
  if (shell.fonts.FontNum() == 0) GTEST_SKIP() << "no fonts installed";
  ASSERT_TRUE(dialog.FontListFilled());
  EXPECT_EQ(WhitePixels(), 0);
  EXPECT_FALSE(dialog.ComboBoxEdge->isEnabled());
  dialog.show();
  QTest::mouseClick(dialog.CheckBoxEdge, Qt::LeftButton, {}, QPoint(6, dialog.CheckBoxEdge->height() / 2));
  EXPECT_TRUE(dialog.CheckBoxEdge->isChecked());
  EXPECT_GT(WhitePixels(), 0);
  EXPECT_TRUE(dialog.ComboBoxEdge->isEnabled());
  // The style takes the flag from the release handler, which runs after
  // the box has toggled.
  QCoreApplication::processEvents();
  EXPECT_TRUE(project.nombreInfo.edgeEnabled);

  // An edge width beyond the renderer's range draws no edge at all.
  Paste(dialog.ComboBoxEdge, QStringLiteral("99999"));
  EXPECT_EQ(WhitePixels(), 0);
  EXPECT_EQ(project.nombreInfo.edgePixel, 3);  // the list's text before
}

// The box ticked from the keyboard reaches the style as a click does; ticked
// by the project window while it prepares the dialog, it writes nothing.
TEST_F(NombreDialog, EdgeTickedWithTheSpaceKeyReachesTheStyle) {
  dialog.show();
  for (const bool want : {true, false}) {
    QTest::keyClick(dialog.CheckBoxEdge, Qt::Key_Space);
    ASSERT_EQ(dialog.CheckBoxEdge->isChecked(), want);
    EXPECT_EQ(project.nombreInfo.edgeEnabled, want);
  }
  dialog.CheckBoxEdge->setChecked(true);
  EXPECT_FALSE(project.nombreInfo.edgeEnabled);
}

TEST_F(NombreDialog, SizeAndEdgeParseInOrderWithinTheirRanges) {
  struct Case {
    const char* size;
    const char* edge;
    double wantSize;
    int wantEdge;
  };
  const Case cases[] = {
      {"18", "5", 18.0, 5},
      {"abc", "6", 18.0, 5},   // no size: the edge after it is kept too
      {"0", "6", 18.0, 5},     // not above 0
      {"600", "6", 18.0, 5},   // beyond 512 points
      {"12.5", "x", 12.5, 5},  // the size counts, the edge does not
      {"12", "65", 12.0, 5},   // edges 0..64
      {"12", "64", 12.0, 64},
  };
  for (const Case& c : cases) {
    dialog.ComboBoxEdge->setEditText(QString::fromLatin1(c.edge));
    dialog.ComboBoxAlign->setCurrentIndex(2);
    dialog.UpDownInside->SetPosition(7);
    Paste(dialog.ComboBoxPt, QString::fromLatin1(c.size));
    EXPECT_EQ(project.nombreInfo.size, c.wantSize) << c.size << " " << c.edge;
    EXPECT_EQ(project.nombreInfo.edgePixel, c.wantEdge) << c.size << " " << c.edge;
    // Placement and shifts go in whatever the numbers say.
    EXPECT_EQ(project.nombreInfo.position, 2);
    EXPECT_EQ(project.nombreInfo.adjustX, 7);
  }
}

TEST_F(NombreDialog, HiddenPlacementTurnsTheShiftsOff) {
  testing_support::Choose(dialog.ComboBoxAlign, 3);
  EXPECT_EQ(project.nombreInfo.position, 3);
  EXPECT_FALSE(dialog.EditInsideMm->isEnabled());
  EXPECT_FALSE(dialog.UpDownUpper->isEnabled());
  testing_support::Choose(dialog.ComboBoxAlign, 1);
  EXPECT_TRUE(dialog.EditInsideMm->isEnabled());
  EXPECT_TRUE(dialog.LabelUpper->isEnabled());
}

TEST(NombreAdjustDialog, ShiftsGoIntoThePageWithinTheirRange) {
  neet::CMangaPage page;
  TFormNombreAdjust dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ノンブル位置の調整 (ページ補正)"));
  testing_support::TypeInto(dialog.EditInsideMm, QStringLiteral("5"));
  EXPECT_EQ(page.nombreAdjustX, 0);  // no page yet
  dialog.Initialize(&page);
  testing_support::TypeInto(dialog.EditInsideMm, QStringLiteral("5"));
  testing_support::TypeInto(dialog.EditUpperMm, QStringLiteral("-3"));
  EXPECT_EQ(page.nombreAdjustX, 5);
  EXPECT_EQ(page.nombreAdjustY, -3);
  Paste(dialog.EditUpperMm, QStringLiteral("5000"));  // beyond the range: the nearest end
  EXPECT_EQ(page.nombreAdjustY, 1000);
}

}  // namespace
