#include "engine/base/document_lock.h"
#include "engine/document/manga_system.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "app/settings/main_config.h"
#include "app/windows/form_env.h"
#include "platform/qt/qt_strings.h"
#include "tests/support/language_scope.h"
#include "tests/support/pasted_names.h"

namespace {

using platform::ModalDialog;

class FormEnvTest : public ::testing::Test {
 protected:
  FormEnvTest() {
    config.thumbFolderName = L"_thumb_";
    config.autoBackupFolderName = L"_backup_";
  }
  ~FormEnvTest() override { ModalDialog::SetModalAnswer(nullptr); }
  // Runs the command's dialog through fill, then presses OK or Cancel.
  int Run(std::function<void()> fill, bool ok, bool documentOpen = false) {
    ModalDialog::SetModalAnswer([&, fill, ok](ModalDialog& d) {
      if (fill) fill();
      auto* button = d.findChild<QPushButton*>(ok ? QStringLiteral("BitBtnOk") : QStringLiteral("BitBtnCancel"));
      QTest::mouseClick(button, Qt::LeftButton);
      return 0;
    });
    return form.Execute(config, system, lock, documentOpen);
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  QString Status() const { return form.StatusBar()->currentMessage(); }

  neet::LanguageScope english{neet::ML_ENGLISH};
  TFormEnv form;
  CMainConfig config;
  neet::CMangaSystem system;
  neet::CLockInfo lock;
};

// The enabling and name checks over thumbnails on/off, the folder box, the
// thumbnail folder name and backups on/off with a good or refused name.
TEST_F(FormEnvTest, UpdateControlTruthTable) {
  const QString bad = QStringLiteral("The folder name is inappropriate.");
  struct Case {
    bool thumb, folder;
    const char* thumbName;
    bool backup;
    const char* backupName;
    bool ok;
    bool note;  // the bad-name note in the status bar
  };
  const Case cases[] = {
      {true, true, "_thumb_", false, "", true, false},
      {true, true, "", false, "x", false, true},
      {true, true, "a/b", false, "x", false, true},
      {true, true, ".", false, "x", false, true},
      {true, true, "..", false, "x", false, true},
      {true, true, " .. ", false, "x", false, true},
      {false, true, "..", false, "x", false, true},  // off, yet the box is checked
      {true, false, "..", false, "x", true, false},  // no folder: the name is not used
      {false, false, "", false, "", true, false},
      {true, true, "_thumb_", true, "a:b", false, false},  // backup name: no note
      {true, true, "_thumb_", true, "..", false, false},
      {true, true, "_thumb_", true, "_backup_", true, false},
      {true, true, "..", true, "_backup_", false, true},  // a good backup never enables OK
      {true, true, "_thumb_", false, "a:b", true, false},  // backups off: name unused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.thumb << c.folder << " '" << c.thumbName << "' " << c.backup << " '"
                                    << c.backupName << "'");
    form.CheckBoxThumb()->setChecked(c.thumb);
    form.CheckBoxThumbFolder()->setChecked(c.folder);
    form.EditFolderThumb()->setText(QString::fromUtf8(c.thumbName));
    form.CheckBoxBackup()->setChecked(c.backup);
    form.EditFolderBackup()->setText(QString::fromUtf8(c.backupName));
    form.UpdateControl();
    EXPECT_EQ(form.BitBtnOk()->isEnabled(), c.ok);
    EXPECT_EQ(Status(), c.note ? bad : QString());
    EXPECT_EQ(form.CheckBoxThumbFolder()->isEnabled(), c.thumb);
    EXPECT_EQ(form.ComboBoxLong()->isEnabled(), c.thumb);
    EXPECT_EQ(form.EditFolderThumb()->isEnabled(), c.thumb && c.folder);
    EXPECT_EQ(form.EditFolderBackup()->isEnabled(), c.backup);
  }
}

TEST_F(FormEnvTest, TypingAndClickingCheckTheNamesAndLeaveNotes) {
  config.thumbSave = true;
  config.autoBackup = true;
  Run(
      [&] {
        EXPECT_TRUE(form.BitBtnOk()->isEnabled());
        Type(form.EditFolderThumb(), QStringLiteral(".."));
        EXPECT_FALSE(form.BitBtnOk()->isEnabled());
        EXPECT_EQ(Status(), QStringLiteral("The folder name is inappropriate."));
        // The folder box's note replaces the check's, OK stays off.
        Click(form.CheckBoxThumbFolder());
        Click(form.CheckBoxThumbFolder());
        EXPECT_EQ(Status(), QStringLiteral("Create a folder to save a file."));
        EXPECT_FALSE(form.BitBtnOk()->isEnabled());
        Click(form.CheckBoxThumbFolder());
        EXPECT_EQ(Status(), QStringLiteral("Save a file as filename_t.png."));
        EXPECT_TRUE(form.BitBtnOk()->isEnabled());
        Type(form.EditFolderBackup(), QStringLiteral("a:b"));
        EXPECT_FALSE(form.BitBtnOk()->isEnabled());
        Click(form.CheckBoxBackup());
        EXPECT_TRUE(form.BitBtnOk()->isEnabled());
      },
      false);
}

TEST_F(FormEnvTest, OkStoresEveryControl) {
  lock.SetUserName(L"someone");
  const int result = Run(
      [&] {
        EXPECT_TRUE(form.CheckBoxLock()->isEnabled());
        Click(form.CheckBoxThumb());
        Click(form.CheckBoxText());
        Click(form.CheckBoxBackup());
        Type(form.EditFolderThumb(), QStringLiteral("thumbs"));
        Type(form.EditFolderBackup(), QStringLiteral("old"));
        form.ComboBoxTail()->setCurrentIndex(1);
        Type(form.EditFrameMarginX(), QStringLiteral("10"));
        Type(form.EditFrameMarginY(), QStringLiteral("12"));
        form.ComboBoxFrameMarginUnit()->setCurrentIndex(1);
        Click(form.CheckBoxSkipGrid());
        Click(form.CheckBoxNavi());
        Click(form.CheckBoxLock());
        Type(form.EditLockUser(), QStringLiteral("painter"));
        Type(form.EditPalette(2), QStringLiteral("Skin"));
        Type(form.EditLayer(13), QStringLiteral("Ink"));
        form.ComboBoxRotDeg()->setCurrentIndex(3);
        form.ComboBoxDragType()->setCurrentIndex(1);
        form.ComboBoxDragDir()->setCurrentIndex(1);
        Click(form.CheckBoxRightSpoit());
      },
      true);
  EXPECT_EQ(result, platform::kModalOk);
  EXPECT_TRUE(config.thumbSave);
  EXPECT_TRUE(config.textSave);
  EXPECT_TRUE(config.autoBackup);
  EXPECT_EQ(config.thumbFolderName, L"thumbs");
  EXPECT_EQ(config.autoBackupFolderName, L"old");
  EXPECT_EQ(config.tailMode, 1);
  EXPECT_EQ(system.frameMarginX, 10);
  EXPECT_EQ(system.frameMarginY, 12);
  EXPECT_EQ(system.frameMarginUnit, 1);
  EXPECT_TRUE(system.skipGrid);
  EXPECT_FALSE(config.naviHQ);
  EXPECT_TRUE(lock.Enabled());
  EXPECT_EQ(lock.UserName(), L"painter");
  EXPECT_EQ(config.paletteNames[2], L"Skin");
  EXPECT_EQ(config.layerNames[13], L"Ink");
  EXPECT_EQ(system.viewRotDeg, 15);
  EXPECT_EQ(system.dragZoomType, 1);
  EXPECT_EQ(system.dragZoomDir, 1);
  EXPECT_TRUE(system.rightSpoit);
}

// Palette set names, layer name candidates and the lock user's name are
// names like any other: pasted text is kept on one line, as each field
// showed it.
TEST_F(FormEnvTest, PastedNamesAreKeptOnOneLine) {
  const std::vector<testing_support::PastedName> cases = testing_support::PastedNames();
  for (const testing_support::PastedName& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    QApplication::clipboard()->setText(c.pasted);
    const int result = Run(
        [&] {
          for (QLineEdit* edit : {form.EditPalette(1), form.EditLayer(0), form.EditLockUser()}) {
            edit->selectAll();
            edit->paste();
          }
        },
        true);
    ASSERT_EQ(result, platform::kModalOk);
    EXPECT_EQ(neet::ToQString(config.paletteNames[1]), c.kept);
    EXPECT_EQ(neet::ToQString(config.layerNames[0]), c.kept);
    EXPECT_EQ(neet::ToQString(lock.UserName()), c.kept);
  }
}

TEST_F(FormEnvTest, CancelAndInitializeLeaveTheSettings) {
  config.paletteNames = {L"x", L"y", L"z", L"w", L"v", L"u"};
  Run(
      [&] {
        EXPECT_EQ(form.EditPalette(1)->text(), QStringLiteral("y"));
        QTest::mouseClick(form.ButtonLabelInit(), Qt::LeftButton);
        const char* expected[] = {"--", "A", "B", "C", "D", "E"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(form.EditPalette(i)->text(), QString::fromLatin1(expected[i]));
        Click(form.CheckBoxThumb());
      },
      false);
  EXPECT_EQ(config.paletteNames[0], L"x");
  EXPECT_FALSE(config.thumbSave);
}

TEST_F(FormEnvTest, ThumbWidthIsClampedAndLettersKeepIt) {
  struct Case {
    const char* text;
    int32_t stored;
  };
  const Case cases[] = {{"4096", 2048}, {"-5", 1}, {"0", 1}, {"512", 512}, {"abc", 300}, {"", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    config.thumbSave = true;
    config.thumbWidth = 300;
    Run(
        [&] {
          EXPECT_EQ(form.ComboBoxLong()->currentText(), QStringLiteral("300"));
          form.ComboBoxLong()->lineEdit()->setFocus();
          Type(form.ComboBoxLong()->lineEdit(), QString::fromLatin1(c.text));
        },
        true);
    EXPECT_EQ(config.thumbWidth, c.stored);
  }
}

// A size typed and confirmed with Enter is the setting, not a new entry of
// the list of suggested sizes.
TEST_F(FormEnvTest, ThumbWidthTypedWithEnterLeavesTheList) {
  config.thumbSave = true;
  Run(
      [&] {
        Type(form.ComboBoxLong()->lineEdit(), QStringLiteral("300"));
        QTest::keyClick(form.ComboBoxLong()->lineEdit(), Qt::Key_Return);
      },
      true);
  EXPECT_EQ(config.thumbWidth, 300);
  QStringList items;
  for (int i = 0; i < form.ComboBoxLong()->count(); ++i) items << form.ComboBoxLong()->itemText(i);
  EXPECT_EQ(items, QStringList({"1024", "512", "256", "128"}));
}

// Frame gaps typed beyond the range are taken as its nearest end, not
// dropped for the old gap while the box showed the typed one.
TEST_F(FormEnvTest, FrameGapsTypedOutOfRangeTakeTheNearestEnd) {
  struct Case {
    const char* typed;
    int32_t stored;
  };
  const Case cases[] = {{"150", CMainConfig::kFrameMarginMax}, {"-3", 0}, {"abc", 7}, {"", 7}, {"40", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    system.frameMarginX = system.frameMarginY = 7;
    Run(
        [&] {
          Type(form.EditFrameMarginX(), QString::fromLatin1(c.typed));
          Type(form.EditFrameMarginY(), QString::fromLatin1(c.typed));
        },
        true);
    EXPECT_EQ(system.frameMarginX, c.stored);
    EXPECT_EQ(system.frameMarginY, c.stored);
  }
}

TEST_F(FormEnvTest, RotationStepMapsBothWays) {
  struct Case {
    int32_t stored;
    int index;
  };
  const Case cases[] = {{90, 0}, {45, 1}, {30, 2}, {15, 3}, {60, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    system.viewRotDeg = c.stored;
    Run([&] { EXPECT_EQ(form.ComboBoxRotDeg()->currentIndex(), c.index); }, true);
    EXPECT_EQ(system.viewRotDeg, c.stored == 60 ? 90 : c.stored);
  }
  // No selection keeps the stored step.
  system.viewRotDeg = 45;
  Run([&] { form.ComboBoxRotDeg()->setCurrentIndex(-1); }, true);
  EXPECT_EQ(system.viewRotDeg, 45);
}

// A stored choice that no entry of its list stands for (an edited or foreign
// settings file) shows the entry the program acts on, the first, instead
// of an empty list; Cancel leaves the stored value.
TEST_F(FormEnvTest, StoredChoicesOutsideTheListsShowTheFirstEntry) {
  for (int32_t stored : {7, -1}) {
    SCOPED_TRACE(stored);
    config.tailMode = stored;
    system.frameMarginUnit = stored;
    system.dragZoomType = stored;
    system.dragZoomDir = stored;
    Run(
        [&] {
          for (QComboBox* list : {form.ComboBoxTail(), form.ComboBoxFrameMarginUnit(), form.ComboBoxDragType(),
                                  form.ComboBoxDragDir()}) {
            EXPECT_EQ(list->currentIndex(), 0) << list->objectName().toStdString();
            EXPECT_FALSE(list->currentText().isEmpty()) << list->objectName().toStdString();
          }
        },
        false);
    EXPECT_EQ(config.tailMode, stored);
    EXPECT_EQ(system.frameMarginUnit, stored);
  }
}

TEST_F(FormEnvTest, LockControlsAreFrozenWithADocumentOpen) {
  lock.SetEnabled(true);
  lock.SetUserName(L"owner");
  Run(
      [&] {
        EXPECT_FALSE(form.CheckBoxLock()->isEnabled());
        EXPECT_FALSE(form.EditLockUser()->isEnabled());
        EXPECT_FALSE(form.LabelLockUser()->isEnabled());
        EXPECT_TRUE(form.CheckBoxLock()->isChecked());
        EXPECT_EQ(form.EditLockUser()->text(), QStringLiteral("owner"));
        Click(form.CheckBoxLock());  // disabled: nothing happens
      },
      true, true);
  EXPECT_TRUE(lock.Enabled());
  EXPECT_EQ(lock.UserName(), L"owner");
}

// Activation gives OK the focus; switching to another program and back is
// no new activation of the dialog and leaves the focus in the edit the user
// was typing in.
TEST_F(FormEnvTest, ComingBackFromAnotherProgramKeepsTheFocus) {
  Run(
      [&] {
        QApplication::setActiveWindow(&form);
        form.PageControl()->setCurrentIndex(2);
        Type(form.EditLayer(3), QStringLiteral("Ink"));
        QApplication::setActiveWindow(nullptr);  // another program takes the focus
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(form.focusWidget(), form.EditLayer(3));
        // A window of this program in between (a message box) activates it anew.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(form.focusWidget(), form.BitBtnOk());
      },
      false);
}

TEST_F(FormEnvTest, ListsAreInTheInterfaceLanguage) {
  EXPECT_EQ(form.ComboBoxTail()->itemText(1), QStringLiteral("Switch to the Eraser Tool"));
  EXPECT_EQ(form.ComboBoxDragType()->itemText(0), QStringLiteral("Constant Zoom"));
  EXPECT_EQ(form.ComboBoxDragDir()->itemText(1), QStringLiteral("Left/Right Drag"));
}

}  // namespace
