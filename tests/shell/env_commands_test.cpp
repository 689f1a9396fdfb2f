// The environment and grid commands, run through their handlers as the menu
// runs them, with the dialogs answered in place of the user.
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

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

// Every document shows the grid under the one snap state, so hiding it
// while a brush snaps must reach the windows beside the active one too.
TEST_F(EnvCommandTest, SettingsCommandRedrawsEveryOpenDocument) {
  TFormEnv dialog(&form);
  FormEnv = &dialog;
  form.MangaSystem.grid.visible = true;
  form.MangaSystem.SetGridPixel(10, 10);
  form.MangaSystem.grid.unit = 0;
  form.SharedAlign()->SetBrush(neet::alignBrushParallel);
  TMDIChild* behind = NewDocument(60, 60, neet::layerType32, true);
  TMDIChild* front = NewDocument(60, 60, neet::layerType32, true);
  ASSERT_TRUE(behind && front);
  ASSERT_EQ(Active(), front);
  form.MdiArea->tileSubWindows();
  QCoreApplication::processEvents();
  auto shown = [](TMDIChild* child) { return neet::CImage32(*child->View()->viewImage); };
  auto differing = [](const neet::CImage32& a, const neet::CImage32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) count += a.PixelGet(x, y).Value() != b.PixelGet(x, y).Value();
    return count;
  };
  behind->UpdateView();
  const neet::CImage32 withGrid = shown(behind);

  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    dialog.CheckBoxSkipGrid()->setChecked(true);
    return platform::kModalOk;
  });
  form.ActionFileEnvExecute(nullptr);
  platform::ModalDialog::SetModalAnswer(nullptr);
  FormEnv = nullptr;
  ASSERT_TRUE(form.MangaSystem.skipGrid);
  const neet::CImage32 afterOk = shown(behind);
  behind->UpdateView();
  EXPECT_GT(differing(withGrid, shown(behind)), 0) << "the grid was not drawn to begin with";
  EXPECT_EQ(differing(afterOk, shown(behind)), 0) << "the window behind still shows the grid";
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
