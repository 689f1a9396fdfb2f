// The environment settings across a close and the next start: what the
// dialog stores is what the next start reads.
#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/windows/form_env.h"
#include "engine/base/document_lock.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

// Replaces the text through key events, as a user would. Unlike setText, typing passes through the
// field's validator and emits textEdited. The Delete removes the old selection first, so an empty
// text would leave the field empty.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

TEST(EnvironmentRoundTrip, EverySettingComesBackAtTheNextStart) {
  neet::LanguageScope english{1};
  QTemporaryDir home;
  // Both starts share this folder; it is the only link between the two main windows.
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  RecordingServices services;
  {
    TMainForm main;
    main.FormCreate(nullptr);
    TFormEnv env;
    // Called while the dialog is being shown. The controls get values that differ from the
    // defaults where the defaults are known, such as 512 for the width 256, so a setting that was
    // not stored would show up after the restart.
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      env.CheckBoxThumb()->setChecked(true);
      env.CheckBoxThumbFolder()->setChecked(false);
      env.EditFolderThumb()->setText(QStringLiteral("thumbs"));
      env.ComboBoxLong()->setEditText(QStringLiteral("512"));
      env.CheckBoxText()->setChecked(true);
      env.CheckBoxBackup()->setChecked(true);
      env.EditFolderBackup()->setText(QStringLiteral("old"));
      Type(env.EditPalette(5), QStringLiteral("Sky"));
      Type(env.EditLayer(0), QStringLiteral("Ink"));
      Type(env.EditFrameMarginX(), QStringLiteral("9"));
      Type(env.EditFrameMarginY(), QStringLiteral("11"));
      env.ComboBoxFrameMarginUnit()->setCurrentIndex(1);
      env.CheckBoxSkipGrid()->setChecked(true);
      env.CheckBoxNavi()->setChecked(false);
      env.CheckBoxLock()->setChecked(true);
      Type(env.EditLockUser(), QStringLiteral("painter"));
      env.ComboBoxTail()->setCurrentIndex(1);
      env.ComboBoxRotDeg()->setCurrentIndex(1);
      env.ComboBoxDragType()->setCurrentIndex(0);
      env.ComboBoxDragDir()->setCurrentIndex(1);
      env.CheckBoxRightSpoit()->setChecked(true);
      // The click on OK decides the result: Execute reports kModalOk although the handler returns
      // 0.
      QTest::mouseClick(env.findChild<QPushButton*>(QStringLiteral("BitBtnOk")), Qt::LeftButton);
      return 0;
    });
    ASSERT_EQ(env.Execute(main.MainConfig, main.MangaSystem, main.LockInfo, false), platform::kModalOk);
    // The handler refers to env, which dies with this block, so it is removed beforehand.
    platform::ModalDialog::SetModalAnswer(nullptr);
    main.show();
    // Closing the window stores the settings, and the end of the block destroys it, so the next
    // window can only learn them from disk.
    main.close();
  }
  TMainForm next;
  next.FormCreate(nullptr);
  // Unset only now, because FormCreate above still had to find the folder of the first start.
  qunsetenv("XDG_CONFIG_HOME");
  const CMainConfig& c = next.MainConfig;
  const neet::CMangaSystem& s = next.MangaSystem;
  EXPECT_TRUE(c.thumbSave);
  EXPECT_FALSE(c.thumbFolder);
  EXPECT_EQ(c.thumbFolderName, L"thumbs");
  EXPECT_EQ(c.thumbWidth, 512);
  EXPECT_TRUE(c.textSave);
  EXPECT_TRUE(c.autoBackup);
  EXPECT_EQ(c.autoBackupFolderName, L"old");
  EXPECT_EQ(c.paletteNames[5], L"Sky");
  EXPECT_EQ(c.layerNames[0], L"Ink");
  EXPECT_EQ(s.frameMarginX, 9);
  EXPECT_EQ(s.frameMarginY, 11);
  EXPECT_EQ(s.frameMarginUnit, 1);
  EXPECT_TRUE(s.skipGrid);
  EXPECT_FALSE(c.naviHQ);
  EXPECT_TRUE(next.LockInfo.Enabled());
  EXPECT_EQ(next.LockInfo.UserName(), L"painter");
  EXPECT_EQ(c.tailMode, 1);
  // The dialog was given a list index and the setting holds degrees: entry 1 stands for 45, which
  // also differs from the fallback of 30.
  EXPECT_EQ(s.viewRotDeg, 45);
  EXPECT_EQ(s.dragZoomType, 0);
  EXPECT_EQ(s.dragZoomDir, 1);
  EXPECT_TRUE(s.rightSpoit);
  // Neither the close nor the second start may have asked or reported anything.
  EXPECT_TRUE(services.messages.empty());
}

}  // namespace
