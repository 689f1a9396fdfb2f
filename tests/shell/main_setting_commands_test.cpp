// The main window's Save command and its display, tablet, window and
// printer commands, driven through their handlers as the menu runs them.
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"
#include "engine/edit/select_edit.h"
#include "engine/view/manga_view.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/shell/main_printer.h"
#include "app/windows/form_align.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_select_mode.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_undo.h"
#include "platform/qt/action_list.h"
#include "tests/shell/save_fixture.h"

#include <QCheckBox>

namespace {

using SaveCommandTest = SaveFixture;

// Saves twice. The first save has no file yet, so it takes its path from the queued dialog answer
// and makes it the title; the second must leave the recorded dialogs at one.
TEST_F(SaveCommandTest, SaveOfANewDocumentOpensTheSaveDialog) {
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  Touch(child);
  dialogs.answers.push_back({true, {Temp("first.zri")}, 0});
  form.Action("ActionFileSave")->Execute(nullptr);
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(child->Core()->Title(), Temp("first.zri"));
  EXPECT_FALSE(child->Core()->Edited());

  // A document with a file saves to it without asking.
  Touch(child);
  form.Action("ActionFileSave")->Execute(nullptr);
  EXPECT_EQ(dialogs.saved.size(), 1u);
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_TRUE(services.messages.empty());
}

// The failure message comes after the window has redrawn; a stop by the
// user brings none.
TEST_F(SaveCommandTest, FailedSaveIsReportedAfterTheRefresh) {
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  // Temp only joins the name to the scratch folder and creates nothing, so the folder "gone" does
  // not exist and the write has to fail.
  const std::wstring broken = Temp("gone/page.zrp");
  child->Core()->SetTitle(broken);
  std::vector<size_t> messagesAtRefresh;
  // Each refresh records how many messages had been shown by then. One entry holding 0 therefore
  // proves a single refresh that ran before the failure message.
  form.OnAfterSelectMenu = [&] { messagesAtRefresh.push_back(services.messages.size()); };
  form.Action("ActionFileSave")->Execute(nullptr);
  ASSERT_EQ(messagesAtRefresh.size(), 1u);
  EXPECT_EQ(messagesAtRefresh[0], 0u);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Failed to save the file");
  EXPECT_EQ(child->Core()->Title(), broken);

  services.messages.clear();
  // A second layer makes the flat format ask about merging. Cancel at that question stops the
  // save, which must leave neither a file nor a failure message.
  ASSERT_NE(child->Core()->AddLayer32(nullptr, false), nullptr);
  child->Core()->SetTitle(Temp("flat.png"));
  services.answer = platform::MessageResult::Cancel;
  form.Action("ActionFileSave")->Execute(nullptr);
  ASSERT_EQ(services.messages.size(), 1u);  // the merge question only
  EXPECT_FALSE(std::filesystem::exists(TempUtf8("flat.png")));
  // The hook captures a local vector by reference, and the form outlives this test body, so it is
  // removed before the vector goes.
  form.OnAfterSelectMenu = nullptr;
}

TEST_F(SaveCommandTest, SelectionDisplaySwitchesKeepOneDisplayOn) {
  // A reference to the form's own field, so each check reads what the handler has just written.
  uint32_t& mode = form.MangaSystem.selectDisplay;
  mode = 3;
  form.ActionSelectAntsExecute(nullptr);
  EXPECT_EQ(mode, 2u);
  form.ActionSelectAntsExecute(nullptr);
  EXPECT_EQ(mode, 3u);
  form.ActionSelectColorExecute(nullptr);
  EXPECT_EQ(mode, 1u);
  form.ActionSelectColorExecute(nullptr);
  EXPECT_EQ(mode, 3u);
  // Bit 1 is the ants and bit 2 the overlay. With only the ants on, switching them off would leave
  // 0, so the overlay comes on instead: 1 becomes 2. The colour command does the reverse, 2 to 1.
  mode = 1;
  form.ActionSelectAntsExecute(nullptr);
  EXPECT_EQ(mode, 2u);
  form.ActionSelectColorExecute(nullptr);
  EXPECT_EQ(mode, 1u);
}

TEST_F(SaveCommandTest, ColourSettingsKeepTheOpacitiesVisible) {
  TFormSelectMode dialog(&form);
  FormSelectMode = &dialog;
  // The callback plays the user: it runs in place of the modal wait, moves the sliders to their
  // ends, and its return value is the button pressed. The settings then hold 16 instead of 0 and
  // 240 instead of 255.
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    dialog.Slider(0).SetPosForce(0, 0);
    dialog.Slider(1).SetPosForce(0, 255);
    return platform::kModalOk;
  });
  form.ActionSelectSettingsExecute(nullptr);
  EXPECT_EQ(form.MangaSystem.selectAlpha, 16);
  EXPECT_EQ(form.MangaSystem.quickMaskAlpha, 240);
  FormSelectMode = nullptr;
}

// How a selection shows is shared by every document: a command that changes
// it must reach the windows beside the active one too, each showing its own
// selection the new way.
TEST_F(SaveCommandTest, SelectionDisplayChangesRedrawEveryOpenDocument) {
  TFormSelectMode dialog(&form);
  FormSelectMode = &dialog;
  // Each from the display it starts from (1 ants, 2 overlay, 3 both).
  const struct {
    const char* name;
    uint32_t from;
    std::function<void()> run;
  } commands[] = {
      {"overlay off", 3, [&] { form.ActionSelectColorExecute(nullptr); }},
      {"ants off, so the overlay on", 1, [&] { form.ActionSelectAntsExecute(nullptr); }},
      {"overlay opacity", 3,
       [&] {
         platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
           // 240 is well away from the 96 that every round starts with, so accepting the dialog
           // must visibly change the overlay.
           dialog.Slider(0).SetPosForce(0, 240);
           return platform::kModalOk;
         });
         form.ActionSelectSettingsExecute(nullptr);
         // The answer refers to the local dialog, so it is taken out again once the command has
         // run.
         platform::ModalDialog::SetModalAnswer(nullptr);
       }},
  };
  TMDIChild* behind = NewDocument(60, 60, neet::layerType32, true);
  TMDIChild* front = NewDocument(60, 60, neet::layerType32, true);
  ASSERT_TRUE(behind && front);
  ASSERT_EQ(Active(), front);
  // Only the window behind gets a selection here, which gives its view something that a change of
  // display can alter.
  neet::EventSelectRect(behind->Hub(), 10, 10, 20, 20, 20, 20, neet::selectOpNew);
  form.MdiArea->tileSubWindows();
  QCoreApplication::processEvents();
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    // Every round sets its own start, because the command before it leaves the shared display
    // changed; the first one, for example, turns 3 into 1.
    form.MangaSystem.selectDisplay = c.from;
    form.MangaSystem.selectAlpha = 96;
    behind->UpdateView();
    const neet::CImage32 before = ShownView(behind);
    c.run();
    // Copied before the test calls UpdateView itself, so this picture holds only what the command
    // redrew.
    const neet::CImage32 afterCommand = ShownView(behind);
    behind->UpdateView();
    // Without this check a command that did nothing would pass the next one. DifferingPixels gives
    // -1 for pictures of unequal size, which fails both checks.
    EXPECT_GT(DifferingPixels(before, ShownView(behind)), 0) << "the command changed nothing to see";
    EXPECT_EQ(DifferingPixels(afterCommand, ShownView(behind)), 0) << "the window behind still shows the old display";
  }
  FormSelectMode = nullptr;
}

TEST_F(SaveCommandTest, TabSettingsAreStoredOnOk) {
  TFormTab dialog(&form);
  FormTab = &dialog;
  // All tabs start as not hidden and just one box is ticked, so the navigator's entry staying
  // false shows that the boxes are stored separately.
  form.MainConfig.tabHide.fill(false);
  platform::ModalDialog::SetModalAnswer([&dialog](platform::ModalDialog&) {
    dialog.CheckBox(CMainConfig::kTabLayer)->setChecked(true);
    return platform::kModalOk;
  });
  form.ActionWindowTabSettingsExecute(nullptr);
  EXPECT_TRUE(form.MainConfig.tabHide[CMainConfig::kTabLayer]);
  EXPECT_FALSE(form.MainConfig.tabHide[CMainConfig::kTabNavi]);
  FormTab = nullptr;
}

TEST_F(SaveCommandTest, InitializePositionsPutsToolWindowsBack) {
  TFormNavi navi(&form);
  FormNavi = &navi;
  TFormAlign align(&form);
  FormAlign = &align;
  TFormUndo undo(&form);
  FormUndo = &undo;
  // The positions set here are the expected ones, recorded in `first` before anything moves.
  navi.InitWindowPos();
  align.InitWindowPos();
  undo.InitWindowPos();
  const std::vector<platform::ToolWindow*> windows = {&navi, &align, &undo};
  std::vector<QPoint> first;
  for (platform::ToolWindow* w : windows) first.push_back(w->pos());
  // A value other than the default 0, so that a reset, or its absence after Cancel, can be told
  // apart.
  form.MainConfig.childLeft = 77;

  // Moved and closed by the user.
  for (platform::ToolWindow* w : windows) {
    w->move(w->pos() + QPoint(-150, 90));
    w->close();
  }
  // With the question refused, the windows stay where they were moved and the stored 77 survives.
  services.answer = platform::MessageResult::Cancel;
  form.ActionWindowInitExecute(nullptr);
  for (size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(windows[i]->pos(), first[i] + QPoint(-150, 90)) << i;
  EXPECT_EQ(form.MainConfig.childLeft, 77);

  services.answer = platform::MessageResult::Ok;
  // After OK the windows must be back in place and also open again, although each was closed
  // above.
  form.ActionWindowInitExecute(nullptr);
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(windows[i]->pos(), first[i]) << i;
    EXPECT_TRUE(windows[i]->isVisible()) << i;
    EXPECT_TRUE(windows[i]->Shown()) << i;
  }
  EXPECT_EQ(form.MainConfig.childLeft, 0);
  EXPECT_EQ(form.MainConfig.childWidth, CMainConfig::kDefaultChildSize);
  // These globals point at locals of this test, so they are cleared before the windows are
  // destroyed.
  FormUndo = nullptr;
  FormAlign = nullptr;
  FormNavi = nullptr;
}

TEST_F(SaveCommandTest, CanvasPositionIsTakenOnlyFromANormalWindow) {
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  QMdiSubWindow* sub = form.MdiArea->currentSubWindow();
  ASSERT_NE(sub, nullptr);
  sub->setGeometry(30, 40, 320, 240);
  form.ActionWindowCanvasFixExecute(nullptr);
  EXPECT_EQ(form.MainConfig.childLeft, 30);
  EXPECT_EQ(form.MainConfig.childTop, 40);
  EXPECT_EQ(form.MainConfig.childWidth, 320);
  EXPECT_EQ(form.MainConfig.childHeight, 240);
  // The maximized size must not replace the stored one, so the width is still the 320 taken from
  // the normal window.
  sub->showMaximized();
  form.ActionWindowCanvasFixExecute(nullptr);
  EXPECT_EQ(form.MainConfig.childWidth, 320);
  (void)child;
}

TEST_F(SaveCommandTest, TabletMouseItemFlipsTheDrawingState) {
  // The starting state is read, not assumed; the menu's check mark and the drawing flag must both
  // end up opposite to it.
  const bool before = form.TabletMouseItem->isChecked();
  form.ActionFileTabletMouseExecute(nullptr);
  EXPECT_EQ(form.TabletMouseItem->isChecked(), !before);
  EXPECT_EQ(form.Control().tabletMouse, !before);
  // Mapping items store the mode even without a tablet reader.
  form.ActionFileTabletPrimaryExecute(nullptr);
  EXPECT_EQ(form.MainConfig.tabletMode, 1);
  form.ActionFileTabletStdExecute(nullptr);
  EXPECT_EQ(form.MainConfig.tabletMode, 0);
}

TEST_F(SaveCommandTest, ChoosingTheCurrentLanguageDoesNothing) {
  // The clicked index equals the current one, so no message may appear and the main window must
  // stay open.
  form.MainConfig.langIndex = 2;
  form.HelpLangItemClick(2);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(SaveCommandTest, PrinterSettingsWorkOnTheKeptPrinter) {
  QPrinter* seen = nullptr;
  // Queued beforehand because the next call blocks in the dialog's own event loop, where this
  // timer fires. Rejecting the dialog lets that call return. If no print dialog is active, `seen`
  // stays null and the comparison fails.
  QTimer::singleShot(0, [&seen] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = dialog->printer();
    dialog->reject();
  });
  form.ActionFilePrintSettingsExecute(nullptr);
  // The dialog set up the one printer that printing reads.
  EXPECT_EQ(seen, &MainPrinter());
  // Two calls must give the same object, or settings made in the dialog would not reach a later
  // print.
  EXPECT_EQ(&MainPrinter(), &MainPrinter());
}

}  // namespace
