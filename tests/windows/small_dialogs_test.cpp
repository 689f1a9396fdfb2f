#include "engine/base/number_strings.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "app/windows/form_grid_set.h"
#include "app/windows/form_homo.h"
#include "app/windows/form_move.h"
#include "app/windows/form_name.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_zoom.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"
#include "tests/support/process_locale.h"

namespace {

using platform::ModalDialog;

class SmallDialogsTest : public ::testing::Test {
 protected:
  ~SmallDialogsTest() override { ModalDialog::SetModalAnswer(nullptr); }
  // Runs each ShowModal through fill, then presses OK or Cancel.
  static void Answer(std::function<void(ModalDialog&)> fill, bool ok) {
    ModalDialog::SetModalAnswer([fill, ok](ModalDialog& d) {
      if (fill) fill(d);
      auto* button = d.findChild<QPushButton*>(ok ? QStringLiteral("BitBtnOk") : QStringLiteral("BitBtnCancel"));
      QTest::mouseClick(button, Qt::LeftButton);
      return 0;
    });
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(SmallDialogsTest, GridClampsThePageShownAndKeepsUnreadableSizes) {
  struct Case {
    int page;
    const char *w, *h;
    int unit, pixelX, pixelY;
    double cmX, cmY;
  };
  const Case cases[] = {
      {0, "3", "2000", 0, 5, 1000, 2.0, 2.0},
      {1, "0.05", "250", 1, 40, 40, 0.1, 100.0},
      {0, "abc", "50", 1, 40, 40, 2.0, 2.0},  // unreadable: sizes and unit kept
      {1, "1.5", "x", 1, 40, 40, 2.0, 2.0},
      // Whole numbers past the int range are still whole numbers: clamped.
      {0, "99999999999", "-99999999999", 0, 1000, 5, 2.0, 2.0},
  };
  TFormGridSet form;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " " << c.w << " " << c.h);
    neet::CMangaSystem system;
    system.SetGridPixel(40, 40);
    system.SetGridCm(2.0, 2.0);
    system.gridZoom = 8;
    Answer(
        [&](ModalDialog&) {
          form.PageControl()->setCurrentIndex(c.page);
          Type(c.page ? form.EditWidthCm() : form.EditWidthPixel(), QString::fromLatin1(c.w));
          Type(c.page ? form.EditHeightCm() : form.EditHeightPixel(), QString::fromLatin1(c.h));
          Type(form.EditZoom(), QStringLiteral("16"));
        },
        true);
    EXPECT_EQ(form.Execute(system), platform::kModalOk);
    EXPECT_EQ(system.grid.unit, c.unit);
    EXPECT_EQ(system.grid.pixelX, c.pixelX);
    EXPECT_EQ(system.grid.pixelY, c.pixelY);
    EXPECT_DOUBLE_EQ(system.grid.cmX, c.cmX);
    EXPECT_DOUBLE_EQ(system.grid.cmY, c.cmY);
    EXPECT_EQ(system.gridZoom, 16);  // taken from the up-down in every case
  }
}

// The emphasis unit typed beyond 2..256 takes the nearest end, not the
// part of it that was in range on the way ("300" passes through 30).
TEST_F(SmallDialogsTest, GridEmphasisTypedBeyondTheRangeTakesTheNearestEnd) {
  const std::pair<const char*, int> cases[] = {{"300", 256}, {"1", 2}, {"-40", 2}, {"99999999999", 256}, {"x", 8}};
  TFormGridSet form;
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(typed);
    neet::CMangaSystem system;
    system.gridZoom = 8;
    Answer([&](ModalDialog&) { Type(form.EditZoom(), QString::fromLatin1(typed)); }, true);
    EXPECT_EQ(form.Execute(system), platform::kModalOk);
    EXPECT_EQ(system.gridZoom, expected);
    EXPECT_EQ(form.EditZoom()->text(), QString::number(expected));
  }
}

TEST_F(SmallDialogsTest, GridOpensOnTheSettingsAndResetTouchesOnlyTheEdits) {
  TFormGridSet form;
  neet::CMangaSystem system;
  system.SetGridCm(2.5, 3.0);
  system.gridZoom = 300;  // beyond the up-down: shown clamped
  Answer(
      [&](ModalDialog&) {
        EXPECT_EQ(form.PageControl()->currentIndex(), 1);
        EXPECT_EQ(form.EditWidthCm()->text(), QStringLiteral("2.50"));
        EXPECT_TRUE(form.EditWidthCm()->hasFocus());
        EXPECT_EQ(form.EditWidthCm()->selectedText(), QStringLiteral("2.50"));
        QTest::mouseClick(form.ButtonResetCm(), Qt::LeftButton);
        EXPECT_EQ(form.EditWidthCm()->text(), QStringLiteral("1.0"));
        EXPECT_EQ(form.EditHeightCm()->text(), QStringLiteral("1.0"));
      },
      false);
  EXPECT_EQ(form.Execute(system), platform::kModalCancel);
  EXPECT_DOUBLE_EQ(system.grid.cmX, 2.5);
  EXPECT_EQ(system.gridZoom, 300);
  EXPECT_EQ(form.UpDownZoom()->Position(), 256);
}

// The cm sizes show two decimals; OK leaves a size whose text was not
// touched as it was stored, so a finer size is not rounded by an OK given
// for something else.
TEST_F(SmallDialogsTest, GridKeepsAnUntouchedFineCmSize) {
  TFormGridSet form;
  neet::CMangaSystem system;
  system.SetGridCm(0.125, 2.375);
  Answer([&](ModalDialog&) { Type(form.EditZoom(), QStringLiteral("16")); }, true);
  EXPECT_EQ(form.Execute(system), platform::kModalOk);
  EXPECT_EQ(form.EditWidthCm()->text(), QStringLiteral("0.13"));
  EXPECT_DOUBLE_EQ(system.grid.cmX, 0.125);
  EXPECT_DOUBLE_EQ(system.grid.cmY, 2.375);
  EXPECT_EQ(system.gridZoom, 16);
  // A typed size is taken as typed, the other one kept.
  Answer([&](ModalDialog&) { Type(form.EditHeightCm(), QStringLiteral("3")); }, true);
  EXPECT_EQ(form.Execute(system), platform::kModalOk);
  EXPECT_DOUBLE_EQ(system.grid.cmX, 0.125);
  EXPECT_DOUBLE_EQ(system.grid.cmY, 3.0);
  // Retyping the shown text is a change too, and so is "Reset".
  Answer([&](ModalDialog&) { Type(form.EditWidthCm(), QStringLiteral("0.13")); }, true);
  EXPECT_EQ(form.Execute(system), platform::kModalOk);
  EXPECT_DOUBLE_EQ(system.grid.cmX, 0.13);
  system.SetGridCm(0.125, 2.375);
  Answer([&](ModalDialog&) { QTest::mouseClick(form.ButtonResetCm(), Qt::LeftButton); }, true);
  EXPECT_EQ(form.Execute(system), platform::kModalOk);
  EXPECT_DOUBLE_EQ(system.grid.cmX, 1.0);
  EXPECT_DOUBLE_EQ(system.grid.cmY, 1.0);
}

// A user whose locale writes a decimal comma (German, French, Russian,
// Turkish, Brazilian) types sizes with one and gets them; the boxes still
// show points, and whole numbers without grouping.
TEST_F(SmallDialogsTest, GridTakesTheDecimalCommaOfTheUsersLocale) {
  testing_support::ProcessLocale locale(LC_ALL, "de_DE.UTF-8");
  const QLocale qtLocale;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const bool comma = neet::TypedDecimalComma();
  neet::SetTypedDecimalComma(true);
  TFormGridSet form;
  neet::CMangaSystem system;
  system.SetGridPixel(1000, 40);
  system.SetGridCm(2.5, 2.0);
  Answer(
      [&](ModalDialog&) {
        EXPECT_EQ(form.EditWidthPixel()->text(), QStringLiteral("1000"));
        EXPECT_EQ(form.EditWidthCm()->text(), QStringLiteral("2.50"));
        Type(form.EditWidthCm(), QStringLiteral("0,5"));
        Type(form.EditHeightCm(), QStringLiteral("1.25"));
      },
      true);
  EXPECT_EQ(form.Execute(system), platform::kModalOk);
  neet::SetTypedDecimalComma(comma);
  QLocale::setDefault(qtLocale);
  EXPECT_DOUBLE_EQ(system.grid.cmX, 0.5);
  EXPECT_DOUBLE_EQ(system.grid.cmY, 1.25);
}

TEST_F(SmallDialogsTest, HomoFollowsTheColourAndSyncsBarAndEdit) {
  TFormHomo form;
  neet::CMangaControl control;
  control.color = neet::Bpp32(0xff000000);
  form.Init(control);
  EXPECT_EQ(form.EditValue()->text(), QStringLiteral("255"));
  EXPECT_EQ(form.LabelValue()->text(), QStringLiteral("100%"));

  form.show();
  Type(form.EditValue(), QStringLiteral("128"));
  EXPECT_EQ(form.TrackBar()->Position(), 128);
  EXPECT_EQ(form.LabelValue()->text(), QStringLiteral("50%"));
  // 0 puts the bar at 1, whose change writes 1 back.
  Type(form.EditValue(), QStringLiteral("0"));
  EXPECT_EQ(form.TrackBar()->Position(), 1);
  EXPECT_EQ(form.EditValue()->text(), QStringLiteral("1"));
  // Moving the bar writes the edit.
  form.TrackBar()->setFocus();
  QTest::keyClick(form.TrackBar(), Qt::Key_Right);
  EXPECT_EQ(form.EditValue()->text(), QStringLiteral("2"));
  EXPECT_EQ(form.LabelValue()->text(), QStringLiteral("0%"));
  Type(form.EditValue(), QStringLiteral("x"));
  EXPECT_EQ(form.Value(), 255);
  EXPECT_EQ(form.LabelValue()->text(), QStringLiteral("100%"));

  control.color = neet::Bpp32(0xffffffff);
  // White gives 0, which the bar cannot show: its change writes 1 back.
  form.Init(control);
  EXPECT_EQ(form.Value(), 1);
  EXPECT_EQ(form.TrackBar()->Position(), 1);
}

// A value the bar cannot show (0 or below) comes out as 1 however the dialog
// was last left: with the bar already at 1 nothing moved it, and a white
// drawing colour or a typed 0 went to the layer as 0, wiping every pixel.
TEST_F(SmallDialogsTest, HomoBelowTheBarIsOneWhereverTheBarWas) {
  TFormHomo form;
  neet::CMangaControl control;
  form.show();
  control.color = neet::Bpp32(0xffffffff);
  for (int round = 0; round < 2; ++round) {  // the second with the bar left at 1
    form.Init(control);
    EXPECT_EQ(form.Value(), 1) << round;
    EXPECT_EQ(form.EditValue()->text(), QStringLiteral("1")) << round;
    EXPECT_EQ(form.LabelValue()->text(), QStringLiteral("0%")) << round;
  }
  for (const char* typed : {"0", "-5"}) {
    Type(form.EditValue(), QStringLiteral("1"));
    ASSERT_EQ(form.TrackBar()->Position(), 1);
    Type(form.EditValue(), QString::fromLatin1(typed));
    EXPECT_EQ(form.Value(), 1) << typed;
    EXPECT_EQ(form.EditValue()->text(), QStringLiteral("1")) << typed;
  }
}

TEST_F(SmallDialogsTest, MoveConvertsUnitsAndSaturates) {
  TFormMove form;
  double dx = 0, dy = 0;
  Answer(
      [&](ModalDialog&) {
        EXPECT_TRUE(form.EditX()->hasFocus());
        form.ComboBoxX()->setCurrentIndex(1);
        Q_EMIT form.ComboBoxX()->activated(1);
        Type(form.EditX(), QStringLiteral("1"));
        EXPECT_NEAR(form.OffsetX(), 236.22, 0.01);
        form.ComboBoxX()->setCurrentIndex(0);
        Q_EMIT form.ComboBoxX()->activated(0);
        EXPECT_EQ(form.EditX()->text(), QStringLiteral("236"));
        form.ComboBoxY()->setCurrentIndex(1);
        Q_EMIT form.ComboBoxY()->activated(1);
        Type(form.EditY(), QStringLiteral("1e300"));
        Type(form.EditY(), QStringLiteral("junk"));  // keeps the last offset
      },
      true);
  ASSERT_TRUE(form.Execute(600, dx, dy));
  EXPECT_NEAR(dx, 236.22, 0.01);
  EXPECT_EQ(dy, 65520);

  // The next use starts at 0 pixels again; Cancel reports nothing.
  Answer([&](ModalDialog&) { EXPECT_EQ(form.EditX()->text(), QStringLiteral("0")); }, false);
  EXPECT_FALSE(form.Execute(300, dx, dy));
  EXPECT_EQ(form.OffsetX(), 0);
}

TEST_F(SmallDialogsTest, NameSelectsTheProposalAndReturnsTheTyped) {
  TFormName form;
  form.EditName()->setText(QStringLiteral("グループ"));
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    EXPECT_EQ(form.EditName()->selectedText(), QStringLiteral("グループ"));
    QTest::keyClicks(form.EditName(), QStringLiteral("new"));
    QTest::keyClick(form.EditName(), Qt::Key_Return);
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
  EXPECT_EQ(form.EditName()->text(), QStringLiteral("new"));
}

TEST_F(SmallDialogsTest, TabCopiesTheFlagsBackOnlyOnOk) {
  TFormTab form;
  TFormTab::Flags flags{};
  flags[CMainConfig::kTabLayer] = true;
  flags[CMainConfig::kTabUndo] = true;
  const TFormTab::Flags before = flags;
  auto toggle = [&](ModalDialog&) {
    EXPECT_TRUE(form.CheckBox(CMainConfig::kTabLayer)->isChecked());
    EXPECT_FALSE(form.CheckBox(CMainConfig::kTabNavi)->isChecked());
    QTest::mouseClick(form.CheckBox(CMainConfig::kTabNavi), Qt::LeftButton);
    QTest::mouseClick(form.CheckBox(CMainConfig::kTabUndo), Qt::LeftButton);
  };
  Answer(toggle, false);
  EXPECT_EQ(form.Execute(flags), platform::kModalCancel);
  EXPECT_EQ(flags, before);

  Answer(toggle, true);
  EXPECT_EQ(form.Execute(flags), platform::kModalOk);
  EXPECT_TRUE(flags[CMainConfig::kTabNavi]);
  EXPECT_TRUE(flags[CMainConfig::kTabLayer]);
  EXPECT_FALSE(flags[CMainConfig::kTabUndo]);
}

TEST_F(SmallDialogsTest, ZoomCopiesTypedTextWhileTheAspectIsKept) {
  TFormZoom form;
  double x = 0, y = 0;
  Answer(
      [&](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Stretch"));
        Type(form.EditX(), QStringLiteral("150"));
        EXPECT_EQ(form.EditY()->text(), QStringLiteral("150"));
        Type(form.EditY(), QStringLiteral("abc"));
        EXPECT_EQ(form.EditX()->text(), QStringLiteral("abc"));
        QTest::mouseClick(form.CheckBoxAspect(), Qt::LeftButton);
        Type(form.EditX(), QStringLiteral("50"));
        Type(form.EditY(), QStringLiteral("200"));
        EXPECT_EQ(form.EditX()->text(), QStringLiteral("50"));
      },
      true);
  ASSERT_TRUE(form.Execute(QStringLiteral("Stretch"), x, y));
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 200);

  // The caller refuses what the dialog let through.
  for (const char* bad : {"0", "-3", "abc", "inf"}) {
    SCOPED_TRACE(bad);
    Answer([&](ModalDialog&) { Type(form.EditX(), QString::fromLatin1(bad)); }, true);
    EXPECT_FALSE(form.Execute(QStringLiteral("Stretch"), x, y));
  }
  Answer([&](ModalDialog&) { Type(form.EditX(), QStringLiteral("1e7")); }, true);
  ASSERT_TRUE(form.Execute(QStringLiteral("Stretch"), x, y));
  EXPECT_EQ(x, 100000);
}

TEST_F(SmallDialogsTest, EscapeCancelsATitlelessDialog) {
  TFormGridSet form;
  neet::CMangaSystem system;
  system.SetGridPixel(40, 40);
  ModalDialog::SetModalAnswer([&](ModalDialog& d) {
    Type(form.EditWidthPixel(), QStringLiteral("500"));
    QTest::keyClick(&d, Qt::Key_Escape);
    return 0;
  });
  EXPECT_EQ(form.Execute(system), platform::kModalCancel);
  EXPECT_EQ(system.grid.pixelX, 40);
}

}  // namespace
