// The environment and grid commands, run through their handlers as the menu
// runs them, with the dialogs answered in place of the user.
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "app/windows/form_env.h"
#include "app/windows/form_grid_set.h"
#include "tests/shell/save_fixture.h"

namespace {

using EnvCommandTest = SaveFixture;

// The lock is set up by hand before a document opens. With one open the lock checkbox is disabled,
// so pressing OK must leave both the enabled flag and the user name as they were.
TEST_F(EnvCommandTest, SettingsCommandKeepsTheLockWhileADocumentIsOpen) {
  TFormEnv dialog(&form);
  // FormEnv is a global pointer to a dialog on this test's stack, so it goes back to null before
  // the dialog is destroyed.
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
  // The typed 4096 is above the largest thumbnail side, so OK stores 2048 instead of refusing the
  // input.
  EXPECT_EQ(form.MainConfig.thumbWidth, 2048);
  EXPECT_TRUE(form.MangaSystem.rightSpoit);

  // Cancel takes nothing back.
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    dialog.CheckBoxRightSpoit()->setChecked(false);
    return platform::kModalCancel;
  });
  form.ActionFileEnvExecute(nullptr);
  // The first run left this true, and the box cleared before Cancel must not reach the settings.
  EXPECT_TRUE(form.MangaSystem.rightSpoit);
  platform::ModalDialog::SetModalAnswer(nullptr);
  FormEnv = nullptr;
}

// Every document draws the grid and the rulers from the one set of settings,
// so a command that changes how they show must reach the windows beside the
// active one too.
TEST_F(EnvCommandTest, GridChangesRedrawEveryOpenDocument) {
  TFormEnv env(&form);
  TFormGridSet grid(&form);
  FormEnv = &env;
  FormGridSet = &grid;
  const struct {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"hide the grid under a snapping brush",
       [&] {
         platform::ModalDialog::SetModalAnswer([&env](platform::ModalDialog&) {
           env.CheckBoxSkipGrid()->setChecked(true);
           return platform::kModalOk;
         });
         form.ActionFileEnvExecute(nullptr);
       }},
      {"grid spacing",
       [&] {
         platform::ModalDialog::SetModalAnswer([&grid](platform::ModalDialog&) {
           grid.PageControl()->setCurrentIndex(0);
           grid.EditWidthPixel()->setText(QStringLiteral("25"));
           return platform::kModalOk;
         });
         form.ActionViewGridSettingsExecute(nullptr);
       }},
      {"View > Grid", [&] { form.ActionViewGridExecute(nullptr); }},
      // The rulers are drawn from one setting too.
      {"View > Show Ruler", [&] { form.ActionViewRulerExecute(nullptr); }},
  };
  // The first command hides the grid only while a snapping brush is on. Without this brush it
  // would change nothing visible and fail the first check below.
  form.SharedAlign()->SetBrush(neet::alignBrushParallel);
  TMDIChild* behind = NewDocument(60, 60, neet::layerType32, true);
  TMDIChild* front = NewDocument(60, 60, neet::layerType32, true);
  ASSERT_TRUE(behind && front);
  ASSERT_EQ(Active(), front);
  // Tiling keeps the window behind uncovered, and the events are processed so that its new size is
  // settled before any picture is taken.
  form.MdiArea->tileSubWindows();
  QCoreApplication::processEvents();
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    // Each command leaves the shared settings changed, so every round starts again from a visible
    // grid with 10-pixel spacing. The spacing command then has a real change to make, from 10 to
    // 25.
    form.MangaSystem.grid.visible = true;
    form.MenuItem("ViewGridItem")->setChecked(true);
    form.MangaSystem.skipGrid = false;
    form.MangaSystem.SetGridPixel(10, 10);
    form.MangaSystem.grid.unit = 0;
    // The settings above were written directly, so the view is redrawn by hand to give a true
    // starting picture.
    behind->UpdateView();
    const neet::CImage32 before = ShownView(behind);
    c.run();
    platform::ModalDialog::SetModalAnswer(nullptr);
    // Taken before the forced redraw below, so it holds only what the command itself made the
    // window show.
    const neet::CImage32 afterCommand = ShownView(behind);
    behind->UpdateView();
    // The forced redraw gives the correct picture for the new settings. It must differ from the
    // first picture, or the comparison on the next line would pass for a command that did nothing.
    EXPECT_GT(DifferingPixels(before, ShownView(behind)), 0) << "the command changed nothing to see";
    EXPECT_EQ(DifferingPixels(afterCommand, ShownView(behind)), 0) << "the window behind still shows the old grid or rulers";
  }
  FormEnv = nullptr;
  FormGridSet = nullptr;
}

TEST_F(EnvCommandTest, GridCommandClampsThePixelSpacing) {
  TFormGridSet dialog(&form);
  FormGridSet = &dialog;
  // Starting at 40 keeps both expected limits from being there already: 3 is raised to 5 and 2000
  // is lowered to 1000.
  form.MangaSystem.SetGridPixel(40, 40);
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    // Page 0 is the pixel page, and accepting the dialog on it stores unit 0.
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
