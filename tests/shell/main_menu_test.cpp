// The view header comes before any Qt header (its member "slots").
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/dev/form_debug_log.h"
#include "app/registry/document_window.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "app/shell/mdi_child.h"
#include "platform/qt/action_list.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

// Drives the main window's menus without a user: each fixture test builds a form on a private
// settings folder, then triggers menu items or executes actions by name. The effect is read back
// from the form, its system settings, the shared snap state or the active document. The member
// refreshes counts calls of the form's OnAfterSelectMenu hook, which is how the tests tell
// commands that refresh from those that do not. An item and its action are two ways to the same
// command, so several tests go through both. One test builds its own form, because its settings
// file must exist before the form is created.
class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() {
    services.answer = platform::MessageResult::Cancel;
    // Must come before FormCreate, which reads the settings: the path is then inside the temporary
    // folder and not in the settings of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    // Hooked up only after FormCreate, so nothing done while the form is being built is counted
    // and the tests can compare with exact numbers from zero.
    form.OnAfterSelectMenu = [this] { ++refreshes; };
    form.show();
  }
  // Documents are marked unedited first, so that closing them raises no question about saving. No
  // event loop runs here, so the deletions that closing puts off are delivered by hand while the
  // form still exists.
  ~MainMenuTest() override {
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList()) {
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    }
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }
  TMDIChild* NewDocument() {
    return form.CreateDocument(200, 150, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  }
  // An unknown name is recorded as a failure but the null pointer is still returned, since EXPECT
  // does not end the test. Loops over many names therefore check the pointer before using it.
  QAction* Item(const char* name) {
    QAction* item = form.MenuItem(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
  }
  platform::TAction* Action(const char* name) {
    platform::TAction* action = form.Action(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The order of these members matters. The language is set before the form is constructed,
  // because captions are compared in Japanese below, and the form, declared after the services and
  // the folder, is destroyed before them.
  QTemporaryDir home_;
  neet::LanguageScope japanese_{0};
  RecordingServices services;
  TMainForm form;
  int refreshes = 0;
};

TEST_F(MainMenuTest, EveryActionExistsOnceInItsList) {
  struct List {
    const char* name;
    size_t count;
  };
  const std::vector<List> lists = {{"ActionListFile", 23},   {"ActionListEdit", 20},  {"ActionListSelect", 15},
                                   {"ActionListFilter", 24}, {"ActionListView", 28},  {"ActionListSnap", 16},
                                   {"ActionListColor", 8},   {"ActionListTool", 29},  {"ActionListWindow", 12},
                                   {"ActionListEtc", 27}};
  // Actions that carry a caption but no handler. They are 16 of the 202, so the other 186 must
  // have one.
  const std::set<QString> captionOnly = {
      "ActionFileRecentFile", "ActionFileRecentFolder", "ActionFileRasterize", "ActionFileTablet",
      "ActionEditRotate",     "ActionFilterColor",      "ActionFilterBlur",    "ActionFilterPixel",
      "ActionFilterDraw",     "ActionViewConst",        "ActionSnapBrush",     "ActionSnapShape",
      "ActionToolBrushGroup", "ActionToolShapeGroup",   "ActionToolSelectGroup", "ActionHelpDev"};
  const auto& built = form.Menu->Lists();
  // Has to stop the test on a mismatch, because the loop below indexes the built lists by the
  // length of the expected table.
  ASSERT_EQ(built.size(), lists.size());
  std::set<QString> names;
  size_t total = 0;
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(lists[i].name);
    EXPECT_EQ(built[i]->objectName(), lists[i].name);
    EXPECT_EQ(built[i]->Actions().size(), lists[i].count);
    for (const auto& action : built[i]->Actions()) {
      EXPECT_TRUE(action->Name().startsWith("Action")) << action->Name().toStdString();
      EXPECT_EQ(action->Category(), lists[i].name);
      EXPECT_FALSE(action->Caption().isEmpty());
      // One set serves all the lists, so a name used again in another list fails as well as one
      // repeated within its own.
      EXPECT_TRUE(names.insert(action->Name()).second) << "twice: " << action->Name().toStdString();
      // Compares two truth values, so it works both ways: an action missing its handler fails
      // unless listed above, and a listed action that gained a handler fails too.
      EXPECT_EQ(action->OnExecute == nullptr, captionOnly.count(action->Name()) == 1)
          << action->Name().toStdString();
      EXPECT_EQ(form.Action(action->Name()), action.get());
    }
    total += built[i]->Actions().size();
  }
  EXPECT_EQ(total, 202u);
}

TEST_F(MainMenuTest, MenuBarInOrderWithCaptionsAndKeys) {
  const std::vector<QString> tops = {"ファイル(&F)", "編集(&E)", "選択範囲(&S)", "フィルタ(&L)", "表示(&V)",
                                     "スナップ(&N)", "カラー(&C)", "ツール(&T)", "ウィンドウ(&W)", "&Help"};
  const QList<QAction*> bar = form.menuBar()->actions();
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(tops.size()));
  for (size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(bar[i]->text(), tops[i]);

  struct Text {
    const char* item;
    QString text;
  };
  // The part after the tab is the key text, and an entry without a tab expects no key. Comparison
  // is exact, so the blank at the end of the tablet initialising caption counts.
  const std::vector<Text> texts = {
      {"FileSaveItem", "保存(&S)\tCtrl+S"},  // bound from the shortcut table at start
      {"FileTabletItem", "タブレットの設定(&W)"},
      {"FileTabletInitItem", "タブレットの初期化(&I) "},
      {"ColorTransItem", "透明色 (ブラシ・図形)"},
      {"WindowTabItem", "ウィンドウを一時的に隠す(&T)\tTab"},
      {"SnapShapeGridItem", "グリッド\tF1"},
      {"SnapShapeMmItem", "mm\tF3"},
      {"ViewConstItem", "表示倍率設定(&Z)"},
      {"EditRotateItem", "画像の回転(&K)"},
  };
  for (const Text& t : texts) {
    if (QAction* item = Item(t.item)) {
      EXPECT_EQ(item->text(), t.text) << t.item;
    }
  }
  // The form's own items sit in their menus.
  EXPECT_EQ(form.Menu->Menu("FileTabletItem")->actions().last(), form.TabletMouseItem);
  EXPECT_EQ(form.Menu->Menu("FileTabletItem")->menuAction(), form.FileTabletItem->menu()->menuAction());
  EXPECT_TRUE(form.Menu->Menu("SelectItem")->actions().contains(form.SelectConvertItem));
  // Only the part before the tab is compared, so this holds whatever key is bound to the item.
  EXPECT_EQ(form.SelectConvertItem->text().section('\t', 0, 0), "レイヤーの選択範囲化(&L)");
  EXPECT_EQ(form.SelectConvertAddItem->text().section('\t', 0, 0), "レイヤーを選択範囲に追加(&M)");
  // Numbered items wait hidden for their drop-downs.
  for (const char* name : {"ReOpenItem15", "ReOpenFolder7", "ReSaveFolder7", "Snap9Item", "MDIChildItem4"}) {
    if (QAction* item = Item(name)) {
      EXPECT_FALSE(item->isVisible()) << name;
    }
  }
  // A key bound later shows on every item of the action.
  platform::TAction* zoom100 = Action("ActionViewConst100");
  ASSERT_EQ(zoom100->Items().size(), 2u);
  zoom100->SetShortCut(0x4000 | '1');
  for (QAction* item : zoom100->Items()) EXPECT_EQ(item->text(), "100%\tCtrl+1");
}

// The low byte is the key and the high bits are the modifiers: 0x4000 gives Ctrl, 0x8000 Alt, and
// 0x6000 Ctrl with Shift. So 0x6000 | 'Z', which is 0x605A, reads "Ctrl+Shift+Z". A key without a
// name, such as 0x07, gives an empty text even with Ctrl set, never a lone "Ctrl+".
TEST(ActionList, ShortCutText) {
  struct Case {
    uint16_t value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, ""},           {0x4000 | 'S', "Ctrl+S"},       {0x09, "Tab"},     {0x70, "F1"},
      {0x7B, "F12"},     {0x6000 | 'Z', "Ctrl+Shift+Z"}, {0x8000 | '0', "Alt+0"}, {0x6B, "Num +"},
      {0x4000 | 0xBD, "Ctrl+-"}, {0xC0, "@"},            {0x2E, "Del"},     {0x4000 | 0x07, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ShortCutToText(c.value), QString(c.text)) << c.value;
  EXPECT_EQ(platform::MenuItemText("保存(&S)", 0x4000 | 'S'), "保存(&S)\tCtrl+S");
  // Zero means no key, and then the caption comes back without a trailing tab.
  EXPECT_EQ(platform::MenuItemText("保存(&S)", 0), "保存(&S)");
}

TEST_F(MainMenuTest, TwoHundredPercentItemsRunOneAction) {
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  for (const char* name : {"ViewZoom100Item", "ViewZoom100bItem"}) {
    // Set back to 2.0 for each item, otherwise the second one would find the zoom already at 1.0
    // and pass without doing anything.
    child->Zoom(2.0);
    ASSERT_DOUBLE_EQ(child->View()->info->zoom, 2.0);
    const int before = refreshes;
    Item(name)->trigger();
    EXPECT_DOUBLE_EQ(child->View()->info->zoom, 1.0) << name;
    EXPECT_EQ(refreshes, before + 1) << name;
  }
  Item("ViewZoom25Item")->trigger();
  EXPECT_DOUBLE_EQ(child->View()->info->zoom, 0.25);
}

TEST_F(MainMenuTest, ViewSwitchesFlipOnceAndTheSettingFollows) {
  neet::CMangaSystem& system = form.System();
  QAction* grid = Item("ViewGridItem");
  ASSERT_TRUE(grid->isCheckable());
  // Mark and setting start out equal. Qt flips a checkable item's mark by itself on trigger, so a
  // handler that flipped it once more would leave it where it was, which the checks below would
  // catch.
  grid->setChecked(false);
  system.grid.visible = false;
  grid->trigger();
  EXPECT_TRUE(grid->isChecked());
  EXPECT_TRUE(system.grid.visible);
  grid->trigger();
  EXPECT_FALSE(grid->isChecked());
  EXPECT_FALSE(system.grid.visible);

  // The same from the action (a key): the mark follows as well.
  Action("ActionViewMT")->Execute();
  // The starting value is not fixed here, so only the agreement of mark and setting is tested.
  EXPECT_EQ(system.multiThread, Item("ViewMultiThreadItem")->isChecked());

  // The ruler inverts its setting even when mark and setting disagree.
  QAction* ruler = Item("ViewRulerItem");
  ruler->setChecked(false);
  // Mark off and setting on. The trigger turns the mark on and the setting off, so they still
  // disagree; a handler that copied the mark would have left the setting on.
  system.rulerShow = true;
  ruler->trigger();
  EXPECT_TRUE(ruler->isChecked());
  EXPECT_FALSE(system.rulerShow);
  // Refresh always, with or without a document.
  EXPECT_EQ(refreshes, 4);

  // An item without action flips once too: checked, the scroll caches are off.
  QAction* devView = Item("HelpDevViewItem");
  ASSERT_FALSE(devView->isChecked());
  devView->trigger();
  EXPECT_TRUE(devView->isChecked());
  EXPECT_FALSE(system.scrollCache);
}

// The switches' keys right after start, before the View menu ever dropped
// down, with every setting read as on: each key turns its setting off.
TEST(MainMenuStart, ViewSwitchKeysTurnTheStoredSettingsOver) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  QDir().mkpath(home.path() + "/zarnip++");
  std::string values;
  for (const char* key :
       {"FitZoom", "RulerShow", "GridShow", "GridZoomEnabled", "BrushsizeShow", "LayerPreview", "MultiThread"})
    values += std::string("<") + key + " type=\"bool\" value=\"true\"/>";
  std::ofstream((home.path() + "/zarnip++/config.xml").toStdString())
      << "<Config><MainWindow>" << values << "</MainWindow></Config>";
  {
    // The inner block destroys the form before the variable is unset and the temporary folder is
    // removed.
    RecordingServices services;
    TMainForm form;
    form.FormCreate(nullptr);
    neet::CMangaSystem& system = form.System();
    const struct {
      const char* action;
      bool* setting;
    } switches[] = {{"ActionViewOpenFit", &system.fitZoom},        {"ActionViewRuler", &system.rulerShow},
                    {"ActionViewGrid", &system.grid.visible},      {"ActionViewPixelGrid", &system.gridZoomEnabled},
                    {"ActionViewBrushSize", &system.brushSizeShow}, {"ActionViewLayerPreview", &system.layerPreview},
                    {"ActionViewMT", &system.multiThread}};
    for (const auto& s : switches) {
      // Proves that the stored value was really read. Without it, a setting that was off from the
      // start would pass the next check even if the key did nothing.
      ASSERT_TRUE(*s.setting) << s.action;
      form.Action(s.action)->Execute();
      EXPECT_FALSE(*s.setting) << s.action;
    }
  }
  qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(MainMenuTest, DocumentBoundActionsWithoutDocumentDoNotRefresh) {
  ASSERT_EQ(form.AC(), nullptr);
  for (const char* name : {"ActionViewZoomIn", "ActionViewConst50", "ActionEditCopyMerged", "ActionEditDeleteDraft",
                           "ActionSelectConvert", "ActionSelectConvertAdd", "ActionSelectTransform", "ActionViewOnion",
                           "ActionFilterRetry", "ActionFileSaveAs"}) {
    // Execute returns true although the command has no document to work on, so its result does not
    // tell whether anything was done; the refresh count does.
    EXPECT_TRUE(Action(name)->Execute()) << name;
    EXPECT_EQ(refreshes, 0) << name;
  }
  // Fill and Fill (Pattern) run nothing without a document but refresh.
  Action("ActionEditFill")->Execute();
  Action("ActionEditFillPat")->Execute();
  EXPECT_EQ(refreshes, 2);

  // With a document the same action refreshes.
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  const double zoom = child->View()->info->zoom;
  Action("ActionViewZoomIn")->Execute();
  EXPECT_GT(child->View()->info->zoom, zoom);
  EXPECT_EQ(refreshes, 3);
}

TEST_F(MainMenuTest, LastFilterRunsOnlyAfterAFilter) {
  NewDocument();
  platform::TAction* retry = Action("ActionFilterRetry");
  // A document is open, so nothing happens here purely because no filter has run yet, which
  // LastFilter shows as 0.
  retry->Execute();
  EXPECT_EQ(form.LastFilter, 0);
  EXPECT_EQ(refreshes, 0);
  Item("FilterDrawSandItem")->trigger();
  EXPECT_EQ(form.LastFilter, 19);
  EXPECT_EQ(refreshes, 1);
  Item("FilterColorLevelItem")->trigger();
  EXPECT_EQ(form.LastFilter, 1);
  // "Last Filter" keeps the number and does not refresh.
  Item("FilterRetryItem")->trigger();
  EXPECT_EQ(form.LastFilter, 1);
  // Only the two filters chosen from the menu are counted; neither of the two retries adds to it.
  EXPECT_EQ(refreshes, 2);
}

TEST_F(MainMenuTest, DisabledItemDoesNotStopItsAction) {
  NewDocument();  // Save does nothing without a document
  QAction* save = Item("FileSaveItem");
  save->setEnabled(false);
  save->trigger();  // a disabled item ignores clicks
  EXPECT_EQ(refreshes, 0);
  // A key reaches the action whatever the item was left as.
  EXPECT_TRUE(Action("ActionFileSave")->Execute());
  EXPECT_EQ(refreshes, 1);
  // Running the action does not enable the item again.
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(MainMenuTest, SnapItems) {
  neet::CMangaAlign& align = *form.SharedAlign();
  NewDocument();
  struct Case {
    const char* item;
    neet::TMangaAlignBrush brush;
    bool editingAfter;  // a definition under way survives
  };
  // Parallel starts picking its direction, whatever was being defined.
  const std::vector<Case> cases = {{"SnapBrushParaItem", neet::alignBrushParallel, true},
                                   {"SnapBrushXyItem", neet::alignBrushCrisscross, false},
                                   {"SnapBrushCurveItem", neet::alignBrushCurve, true},
                                   {"SnapBrush3DItem", static_cast<neet::TMangaAlignBrush>(7), false}};
  for (const Case& c : cases) {
    // Set again for each case, because some of the commands clear it.
    align.editing = true;
    Item(c.item)->trigger();
    EXPECT_EQ(align.Brush(), c.brush) << c.item;
    EXPECT_EQ(align.editing, c.editingAfter) << c.item;
  }
  Item("SnapShapeCmItem")->trigger();
  EXPECT_EQ(align.Shape(), neet::alignShapeCm);
  // Brush and shape snapping are both on at this point, so the one command is seen to clear both.
  Item("SnapOffItem")->trigger();
  EXPECT_EQ(align.Brush(), neet::alignBrushNone);
  EXPECT_EQ(align.Shape(), neet::alignShapeNone);
  // No snap command refreshes.
  EXPECT_EQ(refreshes, 0);
}

TEST_F(MainMenuTest, DrawCurveSnapWithoutDocumentRefreshesOnly) {
  form.SharedAlign()->curve = {{10, 10}, {50, 60}, {90, 20}};
  Item("SnapDrawItem")->trigger();
  EXPECT_EQ(refreshes, 1);
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  // Empties the history, so the count checked below comes from the drawn curve alone.
  child->Undo()->Clear();
  Item("SnapDrawIriItem")->trigger();
  EXPECT_EQ(refreshes, 2);
  // The stroke went into the document as one undo step.
  EXPECT_EQ(child->Undo()->Count(), 1);
}

TEST_F(MainMenuTest, OnionSkinSwitchesTheDocument) {
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  ASSERT_FALSE(child->Core()->Animation().On());
  Item("ViewOnionItem")->trigger();
  EXPECT_TRUE(child->Core()->Animation().On());
  Action("ActionViewOnion")->Execute();
  EXPECT_FALSE(child->Core()->Animation().On());
  EXPECT_EQ(refreshes, 0);
}

TEST_F(MainMenuTest, CloseAndQuit) {
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  Item("FileCloseItem")->trigger();
  // The closed window is only scheduled for deletion; it has to be delivered before the form is
  // checked for having no document.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form.AC(), nullptr);
  EXPECT_TRUE(form.MdiArea->subWindowList().isEmpty());
  Item("FileQuitItem")->trigger();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace

namespace {

TEST_F(MainMenuTest, DebugLogItemTogglesTheWindowAndShowsItsState) {
  TFormDebugLog log(&form);
  FormDebugLog = &log;
  QAction* item = Item("HelpDebugViewItem");
  item->trigger();
  EXPECT_TRUE(log.Shown());
  EXPECT_TRUE(item->isChecked());
  Action("ActionHelpDebug")->Execute();
  EXPECT_FALSE(log.Shown());
  EXPECT_FALSE(item->isChecked());
  // The Help menu's drop-down reads the window's state.
  log.Toggle();
  // Sent by hand in place of opening the menu. The window was toggled directly just before, past
  // both item and action, so the mark has to be taken from the window here.
  Q_EMIT form.Menu->Menu("HelpItem")->aboutToShow();
  EXPECT_TRUE(item->isChecked());
  log.Toggle();
  // The global pointer is cleared before the local window goes out of scope, and this also sets up
  // the case without a window.
  FormDebugLog = nullptr;
  // Without the window the item does nothing.
  item->trigger();
  EXPECT_EQ(refreshes, 0);
}

// The stored index follows the order of the items table: 0 is automatic, 1 Japanese, 2 English, 3
// Chinese. It is not the numbering of the fixture's language scope, where 0 gives Japanese.
TEST_F(MainMenuTest, LanguageItemsStoreTheChoiceAndClose) {
  const int current = form.Config().langIndex;
  const char* items[] = {"HelpLangAutoItem", "HelpLangJapaneseItem", "HelpLangEnglishItem", "HelpLangChineseItem"};
  // The language in force changes nothing.
  Item(items[current])->trigger();
  EXPECT_TRUE(form.isVisible());
  // Picks an index that is sure to differ from the current one: 2 becomes 3, and anything else,
  // such as 0, becomes 2.
  const int other = current == 2 ? 3 : 2;
  Item(items[other])->trigger();
  EXPECT_EQ(form.Config().langIndex, other);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
