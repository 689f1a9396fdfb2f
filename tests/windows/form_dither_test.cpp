/*
 * Drives the dither dialog against a real engine and system and checks when the halftone dither is
 * rebuilt. A rebuild is seen through the wait cursor, which the installed window services count.
 * DitherUpdate is tested directly, while Execute runs with a modal answer that edits the controls
 * and returns the button result in the user's place. Settings are then read back from the system's
 * dither, which the fixture shares with the engine.
 */
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/windows/form_dither.h"
#include "platform/os/window_services.h"
#include "tests/support/language_scope.h"

namespace {

using neet::CDither;
using neet::TDither;

// Counts the wait cursors: each rebuild of the dither shows one.
class CountingServices : public platform::WindowServices {
 public:
  int waits = 0;
  void ProcessMessages() override {}
  // The count doubles as the returned token; ending a wait never lowers it, so a test zeroes it
  // just before the call it measures.
  int BeginWaitCursor() override { return ++waits; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring&,
                                         platform::MessageIcon, platform::MessageButtons) override {
    return platform::MessageResult::Ok;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
};

class FormDitherTest : public ::testing::Test {
 protected:
  FormDitherTest() : engine(&align, &system) { platform::InstallWindowServices(&services); }
  ~FormDitherTest() override {
    // Runs before the members are destroyed, so the services pointer is withdrawn while its object
    // still exists. The modal answer is cleared too, because the tests' lambdas capture their
    // locals by reference.
    platform::InstallWindowServices(nullptr);
    platform::ModalDialog::SetModalAnswer(nullptr);
  }
  CDither& Dither() { return system.Dither(); }

  CountingServices services;
  neet::CMangaAlign align;
  neet::CMangaSystem system;
  // Declared after align and system, whose addresses its constructor takes, so it is built after
  // them and destroyed before them.
  neet::CMangaEngine engine;
  TFormDither form;
};

TEST_F(FormDitherTest, RebuildsUnlessTheHalftoneIsCurrent) {
  struct Case {
    bool force;
    int style;
    TDither type;
    bool sameDpi;
    bool rebuilt;
  };
  // Without force, only a halftone selected in the list, already set in the dither and at the
  // engine's resolution is kept. Bayer with Bayer selected at the same resolution is still
  // rebuilt. In the third row the dither starts at 600 against the engine's 300, and ends at 300
  // with its ruling still 60.
  const Case cases[] = {
      {false, 0, neet::ditherHalftone, true, false},  // the only case kept
      {true, 0, neet::ditherHalftone, true, true},
      {false, 0, neet::ditherHalftone, false, true},
      {false, 0, neet::ditherBayer, true, true},
      {false, 1, neet::ditherHalftone, true, true},
      {false, 2, neet::ditherBayer, true, true},
      {false, 3, neet::ditherXLine, true, true},
      {false, 4, neet::ditherYLine, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "force " << c.force << " style " << c.style << " type " << c.type
                                    << " same dpi " << c.sameDpi);
    engine.SetDpi(300);
    Dither().SetHalftoneInfo(60, c.sameDpi ? 300 : 600);
    Dither().SetType(c.type);
    form.ComboBoxStyle()->setCurrentIndex(c.style);
    // Reset after the setup, so that only waits from DitherUpdate count.
    services.waits = 0;
    form.DitherUpdate(&engine, c.force);
    EXPECT_EQ(services.waits > 0, c.rebuilt);
    if (c.rebuilt) {
      EXPECT_EQ(Dither().Type(), c.style);
      EXPECT_EQ(Dither().Resolution(), 300);
      EXPECT_EQ(Dither().ScreenLines(), 60);
    }
  }
}

TEST_F(FormDitherTest, RulingIsEnabledOnlyForTheHalftoneAlsoWhenCodeSelects) {
  {
    // The style names come from the interface language at creation.
    neet::LanguageScope english(neet::ML_ENGLISH);
    TFormDither englishForm;
    EXPECT_EQ(englishForm.ComboBoxStyle()->count(), 5);
    EXPECT_EQ(englishForm.ComboBoxStyle()->itemText(0), QStringLiteral("Halftone"));
    EXPECT_EQ(englishForm.ComboBoxStyle()->itemText(4), QStringLiteral("Vertical Line (4x4 Dither)"));
  }
  // Qt gives an editable combo box a completer by default; without one, a typed ruling is not
  // completed to a list entry.
  EXPECT_EQ(form.ComboBoxHalftoneLine()->completer(), nullptr);
  // Returning to 0 between the other styles checks that the ruling is enabled again as well as
  // disabled.
  for (int style : {1, 0, 3, 0, 4}) {
    form.ComboBoxStyle()->setCurrentIndex(style);
    EXPECT_EQ(form.ComboBoxHalftoneLine()->isEnabled(), style == 0) << style;
  }
}

// The style names are those of the interface language at creation; the
// longest English one was cut off by a list of the layout's width.
TEST_F(FormDitherTest, EveryStyleNameShowsWholeInEachLanguage) {
  for (int language : {neet::ML_JAPANESE, neet::ML_ENGLISH, neet::ML_CHINESE}) {
    SCOPED_TRACE(language);
    neet::LanguageScope scope(language);
    TFormDither shown;
    const QComboBox* styles = shown.ComboBoxStyle();
    // The size hint follows the item texts, so it differs with the language.
    EXPECT_GE(styles->width(), styles->sizeHint().width());
    EXPECT_TRUE(shown.rect().contains(styles->geometry()));
    for (const QPushButton* button : shown.findChildren<QPushButton*>())
      EXPECT_TRUE(shown.rect().contains(button->geometry())) << button->text().toStdString();
  }
}

TEST_F(FormDitherTest, OkStoresAWholePositiveRulingAndRebuilds) {
  engine.SetDpi(600);
  struct Case {
    const char* text;
    int lines;  // the ruling after OK, from 45 before
  };
  // Text that is not a whole number above zero keeps the old ruling: "12.5" leaves 45 and is not
  // cut to 12.
  const Case cases[] = {{"30", 30}, {"0", 45}, {"-3", 45}, {"12.5", 45}, {"abc", 45}, {"", 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Dither().SetHalftoneInfo(45, 600);
    Dither().SetType(neet::ditherHalftone);
    QString shownRuling;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      shownRuling = form.ComboBoxHalftoneLine()->currentText();
      form.ComboBoxHalftoneLine()->setEditText(QString::fromLatin1(c.text));
      return platform::kModalOk;
    });
    services.waits = 0;
    EXPECT_EQ(form.Execute(&engine), platform::kModalOk);
    // The form is reused across the rows, so this also shows that Execute reloads the ruling over
    // text left from the previous row, such as "abc".
    EXPECT_EQ(shownRuling, QStringLiteral("45"));
    EXPECT_EQ(Dither().ScreenLines(), c.lines);
    // For a refused ruling nothing differs from the current halftone, which an unforced update
    // would keep; the one wait therefore shows that OK forces the rebuild.
    EXPECT_EQ(services.waits, 1);  // forced
  }
}

// A ruling typed and confirmed with Enter is taken, and the list of rulings
// stays as it was.
TEST_F(FormDitherTest, RulingTypedWithEnterLeavesTheList) {
  engine.SetDpi(600);
  QComboBox* lines = form.ComboBoxHalftoneLine();
  const int count = lines->count();
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    lines->lineEdit()->selectAll();
    QTest::keyClicks(lines->lineEdit(), QStringLiteral("45"));
    // By default, Enter in an editable combo box inserts the typed text as a new item, which the
    // count and findText checks below rule out.
    QTest::keyClick(lines->lineEdit(), Qt::Key_Return);
    return platform::kModalOk;
  });
  EXPECT_EQ(form.Execute(&engine), platform::kModalOk);
  EXPECT_EQ(Dither().ScreenLines(), 45);
  EXPECT_EQ(lines->count(), count);
  EXPECT_EQ(lines->findText(QStringLiteral("45")), -1);
}

TEST_F(FormDitherTest, CancelChangesNothingNowNorAtTheNextRebuild) {
  engine.SetDpi(600);
  Dither().SetHalftoneInfo(45, 600);
  Dither().SetType(neet::ditherBayer);
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    EXPECT_EQ(form.ComboBoxStyle()->currentIndex(), 2);  // the dither's own style
    EXPECT_FALSE(form.ComboBoxHalftoneLine()->isEnabled());
    form.ComboBoxStyle()->setCurrentIndex(1);
    return platform::kModalCancel;
  });
  services.waits = 0;
  EXPECT_EQ(form.Execute(&engine), platform::kModalCancel);
  EXPECT_EQ(services.waits, 0);
  EXPECT_EQ(Dither().Type(), neet::ditherBayer);
  // The next document switch rebuilds from the list: still the dither's
  // own style, not the cancelled one.
  form.DitherUpdate(&engine, false);
  // Bayer is always rebuilt from the list's selection, so an index left at the cancelled 1 would
  // change the type here.
  EXPECT_EQ(Dither().Type(), neet::ditherBayer);
  EXPECT_EQ(form.ComboBoxStyle()->currentIndex(), 2);
}

}  // namespace
