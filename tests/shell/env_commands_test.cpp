// The environment and grid commands, run through their handlers as the menu
// runs them, with the dialogs answered in place of the user.
#include "engine/document/manga_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "app/windows/form_env.h"
#include "app/windows/form_grid_set.h"
#include "tests/shell/save_fixture.h"

namespace {

using EnvCommandTest = SaveFixture;

TEST_F(EnvCommandTest, SettingsCommandKeepsTheLockWhileADocumentIsOpen) {
  TFormEnv dialog(&form);
  FormEnv = &dialog;
  form.LockInfo.SetEnabled(false);
  form.LockInfo.SetUserName(L"owner");
  NewDocument(40, 30, neet::layerType32);
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    EXPECT_FALSE(dialog.CheckBoxLock()->isEnabled());
    dialog.ComboBoxLong()->setEditText(QStringLiteral("4096"));
    dialog.CheckBoxRightSpoit()->setChecked(true);
    return platform::kModalOk;
  });
  form.ActionFileEnvExecute(nullptr);
  EXPECT_FALSE(form.LockInfo.Enabled());
  EXPECT_EQ(form.LockInfo.UserName(), L"owner");
  EXPECT_EQ(form.MainConfig.thumbWidth, 2048);
  EXPECT_TRUE(form.MangaSystem.rightSpoit);

  // Cancel takes nothing back.
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    dialog.CheckBoxRightSpoit()->setChecked(false);
    return platform::kModalCancel;
  });
  form.ActionFileEnvExecute(nullptr);
  EXPECT_TRUE(form.MangaSystem.rightSpoit);
  platform::ModalDialog::SetModalAnswer(nullptr);
  FormEnv = nullptr;
}

TEST_F(EnvCommandTest, GridCommandClampsThePixelSpacing) {
  TFormGridSet dialog(&form);
  FormGridSet = &dialog;
  form.MangaSystem.SetGridPixel(40, 40);
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    dialog.PageControl()->setCurrentIndex(0);
    dialog.EditWidthPixel()->setText(QStringLiteral("3"));
    dialog.EditHeightPixel()->setText(QStringLiteral("2000"));
    return platform::kModalOk;
  });
  form.ActionViewGridSettingsExecute(nullptr);
  EXPECT_EQ(form.MangaSystem.grid.unit, 0);
  EXPECT_EQ(form.MangaSystem.grid.pixelX, 5);
  EXPECT_EQ(form.MangaSystem.grid.pixelY, 1000);
  platform::ModalDialog::SetModalAnswer(nullptr);
  FormGridSet = nullptr;
}

}  // namespace
