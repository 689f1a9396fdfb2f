// The menus' drop-down state, the recent lists and the commands the menus
// run on the active document.
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "engine/brush/manga_tool.h"
#include "engine/edit/undo_types.h"
#include "engine/edit/clipboard.h"
#include "engine/document/manga_vector.h"
#include "engine/image/png_writer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/brushlayer/form_brush.h"
#include "app/objects/form_object.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "app/shell/mdi_child.h"
#include "app/shell/menu_captions.h"
#include "platform/qt/action_list.h"
#include "platform/os/clipboard.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/key_state_filter.h"
#include "tests/shell/recording_services.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/language_scope.h"
#include "platform/qt/modal_dialog.h"

namespace {

// Fixture that drives a whole TMainForm without a user: messages are recorded and answered by
// services, key state goes through the filter, and settings live in a temporary directory. A test
// sets up a document state, emits the drop-down signal with Open, reads items by name with Item,
// and ends with Close. Items get their state when the drop-down is about to show, so a changed
// state is visible only after another Open.
class MenuStateTest : public ::testing::Test {
 public:
  MenuStateTest() {
    // Cancel is the answer to a message box unless a test sets another one, so an unexpected
    // question ends in the choice that changes least.
    services.answer = platform::MessageResult::Cancel;
    // Set before FormCreate, so that a configuration path looked up from this variable while the
    // form sets itself up lands in the temporary directory and not in the settings of whoever runs
    // the tests.
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    qApp->installEventFilter(&filter);
    form.FormCreate(&filter);
    // The ruler is turned off explicitly because the state table expects ViewRulerItem to be
    // unchecked.
    form.System().rulerShow = false;
    // Counts the refreshes that follow a menu command. Tests compare the count with the number of
    // commands they ran, so a command that refreshes twice, or not at all, is noticed.
    form.OnAfterSelectMenu = [this] { ++refreshes; };
    form.show();
  }
  // Documents are marked unedited first, so that closing them raises no question about saving. The
  // deferred deletions are then delivered by hand, because no event loop runs here to do it, and
  // the windows are gone while the form still exists. Key state and the environment variable
  // belong to the whole process and are reset for the next test.
  ~MenuStateTest() override {
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList()) {
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    }
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->removeEventFilter(&filter);
    platform::ClearKeyState();
    qunsetenv("XDG_CONFIG_HOME");
  }
  // Makes a 200 by 150 document with one of the layer types and gives its view the form's
  // settings. The result can be null, which is why many callers assert on it before going on.
  TMDIChild* NewDocument(neet::TLayerType type = neet::layerType32) {
    TMDIChild* child = form.CreateDocument(200, 150, 600, type, false, neet::Bpp32(0), -1);
    if (child) form.SetChildViewSetting(child);
    return child;
  }
  // Paints the whole active layer with the drawing colour, selecting nothing.
  void Paint() {
    // With everything selected the fill reaches the whole layer; the second DoSelect then drops
    // the selection. Selecting leaves undo steps behind, so tests that count undo records clear
    // the stack after calling Paint.
    form.DoSelect(0);
    form.LayerFill(0);
    form.DoSelect(1);
  }
  // A missing name fails the test with that name in the message, which tells a renamed item from
  // one in the wrong state.
  QAction* Item(const QString& name) {
    QAction* item = form.MenuItem(name);
    EXPECT_NE(item, nullptr) << name.toStdString();
    return item;
  }
  // Opens a top menu's drop-down as the menu bar does.
  void Open(const char* top) { Q_EMIT form.Menu->Menu(top)->aboutToShow(); }
  // Emits the hide signal, whose handler turns the items on again. Without it the grey state of
  // the last drop-down would stay on the items and on the commands behind them.
  void Close(const char* top) { Q_EMIT form.Menu->Menu(top)->aboutToHide(); }

  // Members are built in this order and destroyed in reverse, so the directory, the language, the
  // message services and the key filter exist before the form is constructed and outlive it.
  // Moving the form up would break that.
  QTemporaryDir home_;
  neet::LanguageScope japanese_{0};
  RecordingServices services;
  platform::KeyStateFilter filter;
  TMainForm form;
  int refreshes = 0;
};

// Enabled ('+'), disabled ('-'), checked ('x'), unchecked ('o') per item.
using Expect = std::map<QString, char>;

// Compares one open drop-down with its expected marks. '+' and '-' test isEnabled; the other marks
// test isChecked, so 'x' wants true and 'o' wants false. The assertion on a missing item leaves
// only this function, so the caller still cleans up and goes on with its next case.
void CheckItems(TMainForm& form, const Expect& expect, const std::string& state) {
  for (const auto& [name, want] : expect) {
    QAction* item = form.MenuItem(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    if (want == '+' || want == '-')
      EXPECT_EQ(item->isEnabled(), want == '+') << state << ": " << name.toStdString();
    else
      EXPECT_EQ(item->isChecked(), want == 'x') << state << ": " << name.toStdString();
  }
}

// Each table row is one document state seen through one drop-down. A row starts with no documents,
// builds its state, opens the menu and compares the items it names; items it does not name are not
// checked.
TEST_F(MenuStateTest, ItemsFollowTheDocumentState) {
  struct Case {
    const char* state;
    std::function<void(MenuStateTest&)> setUp;
    const char* menu;
    Expect expect;
  };
  auto selectAll = [](MenuStateTest& t) { t.form.DoSelect(0); };
  // The lock is set on the layer itself, not through a command, so it adds no undo step and no
  // refresh of its own.
  auto lockLayer = [](MenuStateTest& t) { t.form.AC()->Engine()->ActiveLayer()->SetLocked(true); };
  // The active layer moved into a new folder that is then locked.
  auto lockFolder = [](MenuStateTest& t) {
    neet::CMangaEngine& doc = *t.form.AC()->Engine();
    // Remembered before the folder is added, because adding it can change which layer is active.
    // The same index is used afterwards, so this relies on the new folder leaving the member's
    // index as it was.
    const int member = doc.ActiveIndex();
    int at = -1;
    neet::CMangaLayer* folder = doc.AddLayerFolder(&at, false);
    doc.LayerAt(member)->SetParentID(folder->ID());
    // The member must be active again: the point is a layer that is not locked itself but sits
    // under a locked parent. With the folder active the menus would be judging the folder.
    doc.SetActive(member);
    folder->SetLocked(true);
  };
  // The layer is painted first so that the transform has pixels to pick up. The transform is left
  // pending, and the loop below cancels it.
  auto transform = [](MenuStateTest& t) {
    t.Paint();
    t.form.BeginTransforming();
  };
  // A state comes back once for each menu it is checked on, since a row opens a single drop-down.
  // A locked layer greys Cut and Fill, which change pixels, but not Copy, which only reads them,
  // and a locked parent folder has the same effect. During a transform SelectTransformItem stays
  // on, because it is then the way to apply it.
  const std::vector<Case> cases = {
      {"no document", [](MenuStateTest&) {}, "FileItem",
       {{"FileSaveItem", '-'}, {"FileCloseItem", '-'}, {"FilePrintItem", '-'}, {"FileTabletItem", '+'},
        {"FileRecentFileItem", '-'}, {"FileNewProjectItem", '+'}, {"FileTabletMode0Item", 'x'}}},
      {"no document", [](MenuStateTest&) {}, "EditItem",
       {{"EditUndoItem", '-'}, {"EditCopyItem", '-'}, {"EditPasteItem", '-'}, {"EditResizeItem", '-'},
        {"EditRotateItem", '-'}}},
      {"no document", [](MenuStateTest&) {}, "SelectItem",
       {{"SelectAllItem", '-'}, {"SelectTransformItem", '-'}, {"SelectConvertItem", '-'}}},
      {"no document", [](MenuStateTest&) {}, "ViewItem",
       {{"ViewZoomInItem", '-'}, {"ViewMirrorItem", '-'}, {"ViewCheckerItem", 'o'}, {"ViewRulerItem", 'o'}}},
      {"no document", [](MenuStateTest&) {}, "HelpItem", {{"HelpLangItem", '+'}, {"HelpDevSCItem", '-'}}},
      {"new document", [](MenuStateTest& t) { t.NewDocument(); }, "FileItem",
       {{"FileSaveItem", '+'}, {"FileSaveAsItem", '+'}, {"FileCloseItem", '+'}, {"FileSerialItem", '-'},
        {"FileSaveAsFolderItem", '-'}}},
      {"new document", [](MenuStateTest& t) { t.NewDocument(); }, "EditItem",
       {{"EditUndoItem", '-'}, {"EditRedoItem", '-'}, {"EditCopyItem", '+'}, {"EditCutItem", '-'},
        {"EditFillItem", '+'}, {"EditClearItem", '+'}, {"EditCropItem", '-'}, {"EditLayerMergeItem", '-'},
        {"EditRotateItem", '+'}}},
      {"new document", [](MenuStateTest& t) { t.NewDocument(); }, "SelectItem",
       {{"SelectAllItem", '+'}, {"SelectClearItem", '-'}, {"SelectRectItem", '-'}, {"SelectForeItem", '+'}}},
      {"new document", [](MenuStateTest& t) { t.NewDocument(); }, "ViewItem",
       {{"ViewZoomInItem", '+'}, {"ViewAllEndItem", '-'}, {"ViewMirrorItem", 'o'}, {"ViewCheckerItem", 'x'},
        {"ViewBGColorItem", '-'}}},
      {"new document", [](MenuStateTest& t) { t.NewDocument(); }, "HelpItem",
       {{"HelpLangItem", '-'}, {"HelpDevSCItem", '+'}}},
      {"select all", [&](MenuStateTest& t) { t.NewDocument(); selectAll(t); }, "EditItem",
       {{"EditUndoItem", '+'}, {"EditCutItem", '+'}, {"EditCropItem", '+'}}},
      {"select all", [&](MenuStateTest& t) { t.NewDocument(); selectAll(t); }, "SelectItem",
       {{"SelectClearItem", '+'}, {"SelectInverseItem", '+'}, {"SelectBorderItem", '+'}, {"SelectRectItem", '-'}}},
      {"locked layer", [&](MenuStateTest& t) { t.NewDocument(); selectAll(t); lockLayer(t); }, "EditItem",
       {{"EditCutItem", '-'}, {"EditFillItem", '-'}, {"EditCopyItem", '+'}}},
      {"layer in a locked folder", [&](MenuStateTest& t) { t.NewDocument(); selectAll(t); lockFolder(t); },
       "EditItem", {{"EditCutItem", '-'}, {"EditFillItem", '-'}, {"EditCopyItem", '+'}}},
      {"layer in a locked folder", [&](MenuStateTest& t) { t.NewDocument(); lockFolder(t); }, "FilterItem",
       {{"FilterBlurGaussItem", '-'}, {"FilterPixelNoiseItem", '-'}}},
      {"mirrored view", [](MenuStateTest& t) { t.NewDocument(); t.form.SetView(0); }, "ViewItem",
       {{"ViewMirrorItem", 'x'}, {"ViewAllEndItem", '+'}}},
      {"vector layer", [](MenuStateTest& t) { t.NewDocument(neet::layerTypeVector); }, "EditItem",
       {{"EditCopyItem", '-'}, {"EditCutItem", '-'}, {"EditClearItem", '-'}, {"EditFillItem", '-'}}},
      {"transform", [&](MenuStateTest& t) { t.NewDocument(); transform(t); }, "FileItem",
       {{"FileSaveItem", '-'}, {"FileCloseItem", '-'}, {"FilePrintItem", '-'}}},
      {"transform", [&](MenuStateTest& t) { t.NewDocument(); transform(t); }, "SelectItem",
       {{"SelectTransformItem", '+'}, {"SelectAllItem", '-'}, {"SelectForeItem", '-'}}},
      {"transform", [&](MenuStateTest& t) { t.NewDocument(); transform(t); }, "FilterItem",
       {{"FilterBlurGaussItem", '-'}, {"FilterRetryItem", '-'}}},
  };
  for (const Case& c : cases) {
    // Adds the state and the menu to a failure message, since the same item name occurs in several
    // rows.
    SCOPED_TRACE(std::string(c.state) + " / " + c.menu);
    // Closes what the previous row made, and delivers the deferred deletions, so that a "no
    // document" state really has none.
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    c.setUp(*this);
    Open(c.menu);
    CheckItems(form, c.expect, c.state);
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) {
        // The transform is cancelled and the edited flag cleared so that closing the document at
        // the start of the next row has nothing to ask about.
        if (child->View()->floating->TransformMode()) child->CancelTransform();
        child->Core()->SetEdited(false);
      }
    Close(c.menu);
  }
}

// With no document the whole Edit menu is grey while its drop-down is open, and closing it turns
// the items on again. Separators are left out of the first check because they are not commands.
TEST_F(MenuStateTest, NoDocumentGreysEditUntilTheDropDownCloses) {
  Open("EditItem");
  for (QAction* item : form.Menu->Menu("EditItem")->actions()) {
    if (!item->isSeparator()) {
      EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
  }
  Open("SelectItem");
  // Item text is the caption, a tab and the shortcut; section keeps the part before the first tab.
  // With no transform pending the caption is the one that starts a transform, not "Apply
  // Transform".
  EXPECT_EQ(Item("SelectTransformItem")->text().section(QLatin1Char('\t'), 0, 0), "&Transform selected image");
  Close("EditItem");
  for (QAction* item : form.Menu->Menu("EditItem")->actions()) EXPECT_TRUE(item->isEnabled());
}

// Edit > Pattern Fill is the brush palette's paste: on once a pattern is
// chosen, and running it pastes that pattern as one undo step.
TEST_F(MenuStateTest, PatternFillPastesTheChosenPattern) {
  QTemporaryDir folder;
  const std::wstring base = folder.path().toStdWString() + L"/";
  // The current tool is global and this test switches it, so a copy is kept and put back at the
  // end.
  neet::CMangaTool savedTool;
  savedTool.Copy(&neet::MangaTool());
  TFormBrush brush(nullptr);
  brush.FormCreate(neet::CConfigFile{}, base);
  // The menu code reaches the palette through this global pointer. It points at a local object, so
  // it is set to null again before the test returns.
  FormBrush = &brush;
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  Open("EditItem");
  EXPECT_FALSE(Item("EditFillPatternItem")->isEnabled()) << "no pattern chosen";
  Close("EditItem");

  // An 8 by 8 picture, much smaller than the 200 by 150 document, so that pasting it over the
  // layer has to spread it beyond its own size.
  neet::CImage32 red(8, 8);
  red.Fill(neet::TBpp32{0, 0, 255, 255});
  ASSERT_TRUE(neet::SavePng32(base + L"red.png", &red, nullptr));
  neet::MangaTool().SetSelectRect();  // the selection tools show the pattern page
  // Lets the palette follow the tool chosen on the line before; the pattern is added only after
  // that, to the page the selection tools show.
  brush.ChangeMode();
  {
    // The fake dialogs live only in this block. The queued answer accepts red.png, so
    // TextureAddDialog runs to its end without a window.
    testing_support::FakeFileDialogs dialogs;
    dialogs.answers.push_back({true, {base + L"red.png"}});
    brush.TextureAddDialog();
  }
  // Adding a picture also chooses it, with no separate click on the palette. The rest of the test
  // needs this, so it is an assertion.
  ASSERT_TRUE(brush.PatternChosen());
  Open("EditItem");
  EXPECT_TRUE(Item("EditFillPatternItem")->isEnabled());
  Close("EditItem");

  bool asked = false;
  // Stands in for the user and accepts the dialog that the pattern fill opens; asked proves that
  // it did open. The handler refers to a local variable, so it is removed right after the command.
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    asked = true;
    return platform::kModalOk;
  });
  form.ActionEditFillPatExecute(nullptr);
  platform::ModalDialog::SetModalAnswer({});
  EXPECT_TRUE(asked);
  // Pixel (100, 70) lies well outside one 8 by 8 copy at the corner, so finding opaque red there
  // means the pattern covered the layer.
  const neet::TBpp32 at = child->Engine()->ActiveLayer()->Image32().PixelGet(100, 70);
  EXPECT_EQ(at.r, 255);
  EXPECT_EQ(at.a, 255);
  ASSERT_NE(child->Undo()->NextUndo(), nullptr);
  EXPECT_EQ(child->Undo()->NextUndo()->name, "Fill (Texture)");

  // A layer that takes no pixels: the item stays grey with a pattern chosen.
  const std::vector<std::pair<const char*, std::function<void()>>> refusing = {
      {"locked layer", [&] { child->Engine()->ActiveLayer()->SetLocked(true); }},
      {"vector layer", [&] { NewDocument(neet::layerTypeVector); }},
  };
  for (const auto& [state, setUp] : refusing) {
    setUp();
    Open("EditItem");
    EXPECT_FALSE(Item("EditFillPatternItem")->isEnabled()) << state;
    Close("EditItem");
  }
  // Both globals are put back before the local palette and the saved tool go out of scope.
  FormBrush = nullptr;
  neet::MangaTool().Copy(&savedTool);
}

// Objects copied in the object window are offered by Edit > Paste on a
// vector layer, and pasting them adds the copies.
TEST_F(MenuStateTest, PasteOffersCopiedObjectsOnAVectorLayer) {
  TFormObject object(&form);
  object.FormCreate(form.MainConfig.config);
  // Published for the menu code, which asks the object window whether the clipboard holds objects.
  // It is set to null at the end because the window is local to the test.
  FormObject = &object;
  // The clipboard outlives a single test, so it is emptied first; otherwise the first check could
  // see what an earlier test had copied.
  neet::SetClipboardEmpty();
  TMDIChild* child = NewDocument(neet::layerTypeVector);
  ASSERT_NE(child, nullptr);
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  neet::CMangaVector* rect = child->Engine()->AddVector(layer, -1);
  rect->SetRect(10, 10, 40, 30);
  // Copying takes the selected objects, so the selection is set to exactly the one rectangle,
  // index 0, whatever AddVector left selected.
  layer->Vectors().clear_selection();
  layer->Vectors().set_selected(0, true);
  Open("EditItem");
  EXPECT_FALSE(Item("EditPasteItem")->isEnabled()) << "empty clipboard";
  Close("EditItem");

  object.SetClipboardCopy();
  ASSERT_TRUE(object.ClipboardIsVector());
  Open("EditItem");
  EXPECT_TRUE(Item("EditPasteItem")->isEnabled());
  Close("EditItem");
  // The clipboard still holds the copied object here, so the lock is the only reason left for the
  // item to go grey.
  layer->SetLocked(true);
  Open("EditItem");
  EXPECT_FALSE(Item("EditPasteItem")->isEnabled()) << "locked layer";
  Close("EditItem");
  layer->SetLocked(false);

  Open("EditItem");
  Item("EditPasteItem")->trigger();
  Close("EditItem");
  // The original rectangle and its pasted copy.
  EXPECT_EQ(layer->Vectors().count(), 2);
  FormObject = nullptr;
  neet::SetClipboardEmpty();
}

// XML text is nothing this program pastes: Edit > Paste is not offered for
// it on any layer, and the paste key pastes nothing and leaves the text on
// the clipboard.
TEST_F(MenuStateTest, PasteIsNotOfferedForXmlText) {
  TFormObject object(&form);
  object.FormCreate(form.MainConfig.config);
  FormObject = &object;
  const std::string xml = "<panel width=\"10\"/>";
  // The text is put in both places a paste could read it from: the program's clipboard and the
  // text held by the message services.
  neet::SetClipboard(xml);
  services.clipboardText = L"<panel width=\"10\"/>";
  // If the text were not recognised as XML, the checks below would pass for the wrong reason.
  ASSERT_TRUE(neet::ClipboardIsXML());
  for (const neet::TLayerType type : {neet::layerType32, neet::layerTypeVector}) {
    SCOPED_TRACE(int(type));
    TMDIChild* child = NewDocument(type);
    ASSERT_NE(child, nullptr);
    Open("EditItem");
    EXPECT_FALSE(Item("EditPasteItem")->isEnabled());
    Close("EditItem");
    const int layers = child->Engine()->LayerNum();
    // Calls the paste command directly, as the key does, so it runs even though the menu item is
    // grey. Layers, objects and undo records are then compared with the state before it.
    form.DoPaste();
    EXPECT_EQ(child->Engine()->LayerNum(), layers);
    EXPECT_EQ(child->Engine()->ActiveLayer()->Vectors().count(), 0);
    EXPECT_EQ(child->Undo()->Count(), 0);
    std::string text;
    ASSERT_TRUE(platform::ClipboardService().Read(neet::kMimeText, 1 << 20, text));
    EXPECT_EQ(text, xml);
  }
  FormObject = nullptr;
  services.clipboardText.clear();
  neet::SetClipboardEmpty();
}

// On a vector layer Edit > Clear takes away the selected objects and no
// other, as one step that Edit > Undo gives back.
TEST_F(MenuStateTest, ClearOnAVectorLayerDeletesTheSelectedObjects) {
  TFormObject object(&form);
  object.FormCreate(form.MainConfig.config);
  FormObject = &object;
  TMDIChild* child = NewDocument(neet::layerTypeVector);
  ASSERT_NE(child, nullptr);
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  // The left edges are 10 + 20 * i, that is 10, 30 and 50, and the rectangles are 15 wide, so they
  // do not touch and each can be told apart by its left edge.
  for (int i = 0; i < 3; ++i) child->Engine()->AddVector(layer, -1)->SetRect(10 + 20 * i, 10, 15, 20);
  layer->Vectors().clear_selection();
  layer->Vectors().set_selected(1, true);
  // Reads the left edges in list order, so comparing two results checks which objects are there
  // and also their order.
  auto lefts = [layer] {
    std::vector<int> out;
    for (int i = 0; i < layer->Vectors().count(); ++i) out.push_back(layer->Vectors()[i]->rect.x);
    return out;
  };
  const std::vector<int> before = lefts();

  Open("EditItem");
  ASSERT_TRUE(Item("EditClearItem")->isEnabled());
  Item("EditClearItem")->trigger();
  Close("EditItem");
  // Only index 1 was selected, so the first and third remain, in the same order. Undo must later
  // put the middle one back between them, not at the end.
  EXPECT_EQ(lefts(), (std::vector<int>{before[0], before[2]}));
  EXPECT_TRUE(child->Core()->Edited());

  Open("EditItem");
  Item("EditUndoItem")->trigger();
  Close("EditItem");
  EXPECT_EQ(lefts(), before);
  FormObject = nullptr;
}

// Clear, offered on a locked layer, and Fill, whose key reaches it whatever
// the menu showed, leave a locked layer as it is and say why.
TEST_F(MenuStateTest, ClearAndFillOnALockedLayerSaySo) {
  TMDIChild* child = NewDocument();
  ASSERT_NE(child, nullptr);
  // The layer is painted before it is locked, so a Clear that got through would change the pixel
  // read below.
  Paint();
  neet::CMangaEngine& engine = *child->Engine();
  engine.ActiveLayer()->SetLocked(true);
  // Painting marked the document as edited. The flag is cleared here so that the check at the end
  // speaks only of the two refused commands.
  child->Core()->SetEdited(false);
  const int edits = child->Undo()->EditCount();
  const neet::TBpp32 painted = engine.ActiveLayer()->Image32().PixelGet(5, 5);

  Open("EditItem");
  ASSERT_TRUE(Item("EditClearItem")->isEnabled());
  Item("EditClearItem")->trigger();
  Close("EditItem");
  // Runs the command behind the shortcut, without a drop-down that could have greyed it.
  form.Action("ActionEditFill")->Execute();

  // Exactly two messages, one for Clear and one for Fill, both with the same text. The count of 2
  // also fails the test if either command asks or reports anything more.
  EXPECT_EQ(services.messages, (std::vector<std::wstring>(2, neet::S(neet::TMangaString(59)))));
  EXPECT_EQ(child->Undo()->EditCount(), edits);
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_EQ(engine.ActiveLayer()->Image32().PixelGet(5, 5).Value(), painted.Value());
}

// The counterpart of the caption check with no transform: while one is pending the same item
// applies it. The transform is cancelled at the end so that it is not left for the teardown.
TEST_F(MenuStateTest, TransformItemReadsApplyWhilePending) {
  NewDocument();
  Paint();
  form.BeginTransforming();
  Open("SelectItem");
  EXPECT_EQ(Item("SelectTransformItem")->text().section('\t', 0, 0), "Apply Transform");
  dynamic_cast<TMDIChild*>(form.AC())->CancelTransform();
}

TEST_F(MenuStateTest, SixteenRecentFilesCarryTheirAccelerators) {
  // A newly added path goes to the top of the list, so adding from 15 down to 0 leaves path i at
  // entry i.
  for (int i = 15; i >= 0; --i) form.MRUFiles.Add(L"/p/a&b" + std::to_wstring(i) + L".png");
  Open("FileItem");
  // The key for each entry, in order: nine digits, then 0, then the letters. Entry 12 gets "e" and
  // reads "&e  /p/a&&b12.png"; the "&" of the path is doubled because a single one would mark an
  // accelerator.
  const char* keys = "1234567890qwerty";
  for (int i = 0; i < 16; ++i) {
    QAction* item = Item(QStringLiteral("ReOpenItem%1").arg(i));
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->text(), QStringLiteral("&%1  /p/a&&b%2.png").arg(QChar(keys[i])).arg(i));
  }
  EXPECT_TRUE(Item("FileRecentFileItem")->isEnabled());
  EXPECT_FALSE(Item("ReOpenFolder0")->isVisible());
  // One folder list feeds both the open and the save items. The drop-down is opened again because
  // the captions are written when it is about to show.
  form.MRUFolders.Add(L"/p/");
  Open("FileItem");
  EXPECT_EQ(Item("ReOpenFolder0")->text(), "&1  /p/");
  EXPECT_EQ(Item("ReSaveFolder0")->text(), "&1  /p/");
  EXPECT_TRUE(Item("ReSaveFolder0")->isVisible());
}

TEST_F(MenuStateTest, RecentFilesWithLongPathsFitTheScreenAndShowTheirNames) {
  // Grows the path past 3000 characters. Each piece carries the length reached so far, so the
  // first is "/project_pages_17", and no two folder names in the path are the same.
  std::wstring folder = L"/home/artist/Sync";
  while (folder.size() < 3000) folder += L"/project_pages_" + std::to_wstring(folder.size());
  for (int i = 9; i >= 0; --i) form.MRUFiles.Add(folder + L"/page&" + std::to_wstring(i) + L".png");
  form.MRUFolders.Add(folder + L"/");
  Open("FileItem");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QMenu* recent = Item("FileRecentFileItem")->menu();
  ASSERT_NE(recent, nullptr);
  // The menu must not be wider than the usable screen, so the caption has to be shortened. The
  // checks below ask that the start of the path and the whole file name survive, since the name is
  // what tells the entries apart.
  EXPECT_LE(recent->sizeHint().width(), screen.width());
  QMenu* folders = Item("FileRecentFolderItem")->menu();
  ASSERT_NE(folders, nullptr);
  EXPECT_LE(folders->sizeHint().width(), screen.width());
  for (int i = 0; i < 10; ++i) {
    const QString text = Item(QStringLiteral("ReOpenItem%1").arg(i))->text();
    // Entry numbers go 1 to 9 and then 0: for i = 9, (9 + 1) % 10 gives "&0".
    EXPECT_TRUE(text.startsWith(QStringLiteral("&%1  /home/artist/").arg((i + 1) % 10))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("/page&&%1.png").arg(i))) << text.toStdString();
  }
}

// A preset's name comes from the name dialog or from a document's file,
// whatever its length.
TEST_F(MenuStateTest, SnapPresetsWithLongNamesFitTheScreen) {
  TMDIChild* child = NewDocument();
  // The name starts with "R&D" so that the caption also has to double the "&", and it goes on past
  // 3000 characters so that it has to be shortened.
  std::wstring name = L"R&D ";
  while (name.size() < 3000) name += L"vanishing point of page " + std::to_wstring(name.size()) + L" ";
  neet::CSnapData snap;
  snap.name = name;
  child->Engine()->Snaps().push_back(snap);
  Open("SnapItem");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(form.Menu->Menu("SnapItem")->sizeHint().width(), screen.width());
  const QString text = Item("Snap0Item")->text();
  EXPECT_TRUE(text.startsWith(QString::fromStdWString(L"&1 " + neet::S(83) + L" : R&&D vanishing point")))
      << text.toStdString();
  // The stored name stays whole.
  EXPECT_EQ(child->Engine()->Snaps()[0].name, name);
}

// Checks the caption functions on plain strings, with no form. RemoveKakko takes out an
// accelerator in parentheses and keeps what follows it, such as "...". Where another parenthesis
// comes before the accelerator, as in "A (x) (&G)", the text comes back unchanged.
TEST(MenuCaptions, RemoveKakkoAndPrefixes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases = {{"ガウスぼかし(&G)...", "ガウスぼかし..."},
                                   {"Gaussian Blur...", "Gaussian Blur..."},
                                   {"A (x) (&G)", "A (x) (&G)"},
                                   {"(&G)", ""},
                                   {")(&G)", ")(&G)"}};
  for (const Case& c : cases) EXPECT_EQ(RemoveKakko(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  // The index counts from zero: 8 gives key 9, 9 gives key 0, and 15, the last of the sixteen
  // entries, gives "y".
  EXPECT_EQ(RecentFilePrefix(8), "&9  ");
  EXPECT_EQ(RecentFilePrefix(9), "&0  ");
  EXPECT_EQ(RecentFilePrefix(15), "&y  ");
  EXPECT_EQ(RecentFolderPrefix(7), "&8  ");
  // No text belongs to kind 99, so the place between the key and the colon stays empty and two
  // spaces meet there. The index 9 gives key 0, as for files.
  EXPECT_EQ(SnapPresetCaption(9, 99, L"a&b"), "&0  : a&&b");
}

TEST_F(MenuStateTest, LastFilterCaptionAndStateFollowTheLayer) {
  NewDocument(neet::layerType1);
  form.LastFilter = 10;  // Gauss blur, which one-bit layers do not take
  Open("FilterItem");
  EXPECT_EQ(Item("FilterRetryItem")->text().section('\t', 0, 0), "ガウスぼかし...");
  EXPECT_FALSE(Item("FilterRetryItem")->isEnabled());
  // A filter that one-bit layers do take stays on, so the repeat item is grey because of the
  // filter it would repeat and not because of the layer.
  EXPECT_TRUE(Item("FilterPixelNoiseItem")->isEnabled());
  form.LastFilter = 14;
  Open("FilterItem");
  EXPECT_TRUE(Item("FilterRetryItem")->isEnabled());
  // The last filter still suits the layer type here; the lock alone turns off both the repeat item
  // and the noise filter.
  form.AC()->Engine()->ActiveLayer()->SetLocked(true);
  Open("FilterItem");
  EXPECT_FALSE(Item("FilterRetryItem")->isEnabled());
  EXPECT_FALSE(Item("FilterPixelNoiseItem")->isEnabled());
}

TEST_F(MenuStateTest, WindowMenuListsDocumentsActiveFirst) {
  TMDIChild* a = NewDocument();
  // Titles are set after the documents are made. The menu reads them when it opens, so nothing has
  // to be refreshed in between.
  a->Engine()->SetTitle(L"/a.zri");
  TMDIChild* b = NewDocument();
  b->Engine()->SetTitle(L"/b.zri");
  TMDIChild* c = NewDocument();
  c->Engine()->SetTitle(L"/c.zri");
  // a becomes active again: a, c, b.
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
  ASSERT_EQ(form.AC(), a);
  Open("WindowItem");
  const std::vector<QString> want = {"&1 /a.zri", "&2 /c.zri", "&3 /b.zri"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Item(QStringLiteral("MDIChildItem%1").arg(i))->text(), want[size_t(i)]);
  EXPECT_TRUE(Item("MDIChildItem0")->isChecked());
  EXPECT_FALSE(Item("MDIChildItem1")->isChecked());
  // Three documents use items 0 to 2, and the rest of the numbered items stay hidden.
  EXPECT_FALSE(Item("MDIChildItem3")->isVisible());
  EXPECT_TRUE(Item("MDIChildSepalate")->isVisible());
  // The third item activates b.
  Item("MDIChildItem2")->trigger();
  EXPECT_EQ(form.AC(), b);
}

TEST_F(MenuStateTest, WindowMenuWithManyDocuments) {
  TMDIChild* only = NewDocument();
  Open("WindowItem");
  EXPECT_EQ(Item("MDIChildItem0")->text(), "&1 Untitled");
  EXPECT_TRUE(Item("MDIChildItem0")->isChecked());
  EXPECT_FALSE(Item("MDIChildItem1")->isVisible());
  Close("WindowItem");

  // Twelve documents, the last made is active; names hold "&".
  std::vector<TMDIChild*> docs = {only};
  only->Engine()->SetTitle(L"/R&D 0.zri");
  for (int i = 1; i < 12; ++i) {
    docs.push_back(NewDocument());
    docs.back()->Engine()->SetTitle(L"/R&D " + std::to_wstring(i) + L".zri");
  }
  Open("WindowItem");
  for (int i = 0; i < 5; ++i) {
    QAction* item = Item(QStringLiteral("MDIChildItem%1").arg(i));
    EXPECT_TRUE(item->isVisible()) << i;
    // The newest document comes first: item 0 reads "&1 /R&&D 11.zri" and item 4 reads "&5 /R&&D
    // 7.zri", which is why triggering item 4 activates docs[7].
    EXPECT_EQ(item->text(), QStringLiteral("&%1 /R&&D %2.zri").arg(i + 1).arg(11 - i));
    EXPECT_EQ(item->isChecked(), i == 0) << i;
  }
  Item("MDIChildItem4")->trigger();
  EXPECT_EQ(form.AC(), docs[7]);
  Close("WindowItem");

  // Hiding the tool windows and bringing them back keeps every document and
  // the active one.
  Open("WindowItem");
  // Kept for comparison, because the item changes its caption between hiding the tool windows and
  // bringing them back.
  const QString hideText = Item("WindowTabItem")->text();
  Close("WindowItem");
  form.Action("ActionWindowTab")->Execute();
  Open("WindowItem");
  EXPECT_NE(Item("WindowTabItem")->text(), hideText);
  EXPECT_FALSE(Item("WindowInitItem")->isEnabled());
  EXPECT_TRUE(Item("MDIChildItem0")->isChecked());
  Close("WindowItem");
  form.Action("ActionWindowTab")->Execute();
  EXPECT_EQ(form.AC(), docs[7]);
  EXPECT_EQ(form.MdiArea->subWindowList().size(), 12);

  // A document closed while the list is open: the items chosen after it
  // still bring up the documents they name.
  Open("WindowItem");
  // After docs[7] was activated the order is 7, 11, 10 and then the older ones. The assertion
  // fixes this, because the clicks below depend on it.
  ASSERT_EQ(Item("MDIChildItem2")->text(), "&3 /R&&D 10.zri");
  // The edited flag is cleared so that closing asks nothing, and the deferred deletion is
  // delivered at once so that item 1 now names a document that no longer exists. docs[11] must not
  // be used after this.
  docs[11]->Core()->SetEdited(false);
  docs[11]->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Item("MDIChildItem1")->trigger();  // the closed one
  EXPECT_EQ(form.AC(), docs[7]);
  // Items keep the document they were written for. Looking up position 2 in the shortened list 7,
  // 10, 9 would bring up docs[9] instead of docs[10].
  Item("MDIChildItem2")->trigger();
  EXPECT_EQ(form.AC(), docs[10]);
  Close("WindowItem");
  Open("WindowItem");
  EXPECT_EQ(Item("MDIChildItem0")->text(), "&1 /R&&D 10.zri");
  EXPECT_EQ(Item("MDIChildItem1")->text(), "&2 /R&&D 7.zri");
  Close("WindowItem");
}

// Every item of a menu and its submenus that can be clicked, separators
// aside.
void CollectItems(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* item : menu->actions()) {
    if (item->isSeparator()) continue;
    out.push_back(item);
    // The item that opens a submenu is collected as well as what is inside it, so it too has to be
    // grey in the check that uses this list.
    if (item->menu()) CollectItems(item->menu(), out);
  }
}

TEST_F(MenuStateTest, NoMenuItemActsWhileAnOperationRuns) {
  // A recent file, a recent folder, two documents and two snap presets:
  // something for each numbered item to act on.
  QTemporaryDir dir;
  const QString png = dir.filePath("pic.png");
  // A real picture, because the last step opens it successfully once the operation has ended.
  QImage(8, 8, QImage::Format_ARGB32).save(png, "PNG");
  form.MRUFiles.Add(png.toStdWString());
  form.MRUFolders.Add(dir.path().toStdWString() + L"/");
  std::vector<std::wstring> savedInto;
  // Replaces the save with one that only notes the folder, so a save that wrongly starts shows up
  // in savedInto.
  form.SaveIntoFolder = [&savedInto](const std::wstring& f) {
    savedInto.push_back(f);
    return true;
  };
  testing_support::FakeFileDialogs dialogs;
  TMDIChild* first = NewDocument();
  TMDIChild* second = NewDocument();
  ASSERT_EQ(form.AC(), second);
  // Each preset is inserted at the front, so "new" ends at index 0 and "old" at index 1. Snap1Item
  // therefore stands for "old", and the name at index 0 shows whether it was brought back.
  for (const wchar_t* name : {L"old", L"new"}) {
    neet::CSnapData snap;
    snap.name = name;
    second->Engine()->Snaps().insert(second->Engine()->Snaps().begin(), snap);
  }

  // The progress window of a save or a filter lets the menu bar through.
  neet::BeforeProgress(false);
  for (QMenu* top : form.Menu->TopMenus()) {
    Q_EMIT top->aboutToShow();
    std::vector<QAction*> items;
    CollectItems(top, items);
    for (QAction* item : items)
      EXPECT_FALSE(item->isEnabled()) << top->objectName().toStdString() << ": " << item->objectName().toStdString();
    Q_EMIT top->aboutToHide();
  }
  // Clicked all the same (the menu was open when the operation began).
  for (const char* name : {"ReOpenItem0", "ReOpenFolder0", "ReSaveFolder0", "MDIChildItem1", "Snap1Item"})
    Item(name)->trigger();
  // Ends the operation begun with BeforeProgress. The checks between the two do not leave the
  // function on failure, so the process-wide state is not left set for later tests.
  neet::AfterProgress();

  EXPECT_EQ(form.MdiArea->subWindowList().size(), 2) << "a recent file opened inside the operation";
  EXPECT_TRUE(dialogs.opened.empty()) << "the open dialog showed inside the operation";
  EXPECT_TRUE(savedInto.empty()) << "a save started inside the operation";
  EXPECT_EQ(form.AC(), second) << "another document became active under the operation";
  EXPECT_EQ(second->Engine()->Snaps()[0].name, L"new") << "a preset was brought back inside the operation";
  (void)first;

  // Once it ended the same items act again.
  Open("FileItem");
  EXPECT_TRUE(Item("ReOpenItem0")->isEnabled());
  Close("FileItem");
  Item("ReOpenItem0")->trigger();
  // The two new documents plus the picture opened from the recent list.
  EXPECT_EQ(form.MdiArea->subWindowList().size(), 3);
}

TEST_F(MenuStateTest, CtrlSAfterTheFileMenuSawNoDocument) {
  int saves = 0;
  // The command's handler is replaced by a counter, so nothing is written and no dialog opens.
  form.Action("ActionFileSave")->OnExecute = [&saves](QObject*) { ++saves; };
  // With no document this greys Save. Closing the drop-down has to turn it on again, or the key
  // press below would find a disabled command although a document is open by then.
  Open("FileItem");
  Close("FileItem");
  NewDocument();
  // Ctrl is held through the platform's key state while the event itself carries no modifier, so
  // the shortcut is matched by that state. It is released before the check so that a failure does
  // not leave it down.
  platform::SetKeyDown(platform::VK_CONTROL, true);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
  QApplication::sendEvent(&form, &press);
  platform::SetKeyDown(platform::VK_CONTROL, false);
  EXPECT_EQ(saves, 1);
}

// Lists the layer's pixels row by row as 32-bit values, so that two states can be compared over
// the whole layer, not at a few points.
std::vector<uint32_t> Pixels(const neet::CMangaLayer& layer) {
  std::vector<uint32_t> out;
  const neet::CImageTile32& image = layer.Image32();
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.PixelGet(x, y).Value());
  return out;
}

TEST_F(MenuStateTest, UndoRedoOfAStrokeRestoresThePixels) {
  TMDIChild* child = NewDocument();
  // Leaves the stroke as the only step, so one undo has to return exactly to the pixels taken in
  // before.
  child->Undo()->Clear();
  const neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
  const std::vector<uint32_t> before = Pixels(layer);
  form.SharedAlign()->curve = {{10, 10}, {80, 90}, {150, 20}};
  Item("SnapDrawItem")->trigger();
  const std::vector<uint32_t> drawn = Pixels(layer);
  // If nothing had been drawn, the comparisons after undo and redo would hold without testing
  // anything.
  ASSERT_NE(drawn, before);
  // Counting starts after the stroke: undo makes 1, redo 2, and the undo run through its action 3.
  refreshes = 0;
  Item("EditUndoItem")->trigger();
  EXPECT_EQ(Pixels(layer), before);
  EXPECT_EQ(refreshes, 1);
  Item("EditRedoItem")->trigger();
  EXPECT_EQ(Pixels(layer), drawn);
  form.Action("ActionEditUndo")->Execute();
  EXPECT_EQ(Pixels(layer), before);
  EXPECT_EQ(refreshes, 3);
}

// Draw Curve is offered exactly when the stroke it draws can land: a layer
// that is hidden or locked takes none, nor one whose pixels a pending free
// transform holds, so the item is grey there.
TEST_F(MenuStateTest, DrawCurveIsOfferedOnlyWhereTheStrokeLands) {
  const struct {
    const char* layer;
    neet::TLayerType type;
    bool hidden, locked, transform, offered;
  } cases[] = {
      {"colour", neet::layerType32, false, false, false, true},
      {"grey", neet::layerType8, false, false, false, true},
      {"hidden", neet::layerType32, true, false, false, false},
      {"locked", neet::layerType32, false, true, false, false},
      {"transform", neet::layerType32, false, false, true, false},
      {"vector", neet::layerTypeVector, false, false, false, false},
  };
  // These curve settings belong to the form and are shared by the documents, so they carry over
  // from one round to the next. They are set in each round, and the curve brush is switched off at
  // the end.
  neet::CMangaAlign& align = *form.SharedAlign();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TMDIChild* child = NewDocument(c.type);
    child->Undo()->Clear();
    neet::CMangaLayer& layer = *child->Engine()->ActiveLayer();
    layer.SetVisible(!c.hidden);
    layer.SetLocked(c.locked);
    if (c.transform) {
      Paint();
      // Painting leaves undo records. They are cleared before the transform begins so that
      // NextUndo tells only whether the curve was drawn.
      child->Undo()->Clear();
      form.BeginTransforming();
    }
    align.SetBrush(neet::alignBrushCurve);
    align.editing = false;
    align.curve = {{10, 10}, {80, 90}, {150, 20}};
    Open("SnapItem");
    EXPECT_EQ(Item("SnapDrawItem")->isEnabled(), c.offered);
    Close("SnapItem");
    // Triggered in every round, offered or not, so that the command's own refusal is tested
    // together with the item's state.
    Item("SnapDrawItem")->trigger();
    EXPECT_EQ(child->Undo()->NextUndo() != nullptr, c.offered) << "what the item does matches its state";
    if (c.transform) child->CancelTransform();
    child->Core()->SetEdited(false);
  }
  align.SetBrush(neet::alignBrushNone);
}

TEST_F(MenuStateTest, UndoWaitsForPressesLocksAndLongOperations) {
  TMDIChild* child = NewDocument();
  form.DoSelect(0);
  ASSERT_TRUE(child->Undo()->CanUndo());
  // The position in the undo history. A call that is held back must leave it as it is; the last
  // call, with nothing in the way, must move it.
  const int position = child->Undo()->EditCount();
  struct Case {
    const char* name;
    std::function<void()> begin;
    std::function<void()> end;
  };
  // Each pair puts one obstacle in place and takes it away again. The loop calls end before it
  // checks, so a failed check cannot leave the key, the lock or the operation active for the next
  // case.
  const std::vector<Case> cases = {
      {"space held", [] { platform::SetKeyDown(platform::VK_SPACE, true); }, [] { platform::SetKeyDown(platform::VK_SPACE, false); }},
      {"edit lock", [] { neet::SetEventLocked(true); }, [] { neet::SetEventLocked(false); }},
      {"long operation", [] { neet::BeforeProgress(false); }, [] { neet::AfterProgress(); }},
  };
  for (const Case& c : cases) {
    c.begin();
    form.UndoRedo(0);
    c.end();
    EXPECT_EQ(child->Undo()->EditCount(), position) << c.name;
  }
  EXPECT_FALSE(neet::InLongOperation());
  EXPECT_FALSE(neet::EventLocked());
  EXPECT_TRUE(child->CanUndo());
  form.UndoRedo(0);
  EXPECT_NE(child->Undo()->EditCount(), position);
}

TEST_F(MenuStateTest, ViewTurnsAndMirrorsThenResets) {
  TMDIChild* child = NewDocument();
  const neet::CMangaViewInfo& info = *child->View()->info;
  Item("ViewRightItem")->trigger();
  EXPECT_TRUE(info.UseRM());
  Item("ViewMirrorItem")->trigger();
  EXPECT_TRUE(info.UseMirror());
  // One turn right and two left leave the view turned by one step, so that the reset has a turn to
  // take back.
  Item("ViewLeftItem")->trigger();
  Item("ViewLeftItem")->trigger();
  Item("ViewAllEndItem")->trigger();
  EXPECT_FALSE(info.UseRM());
  // Five commands ran: right, mirror, left twice and reset, each with one refresh. Making the
  // document added none.
  EXPECT_EQ(refreshes, 5);
}

TEST_F(MenuStateTest, EndingATransform) {
  TMDIChild* child = NewDocument();
  Paint();
  child->Undo()->Clear();
  neet::CMangaViewFloating& floating = *child->View()->floating;
  // Unchanged: no question, the transform ends.
  Item("SelectTransformItem")->trigger();
  ASSERT_TRUE(floating.TransformMode());
  EXPECT_TRUE(child->PanelTransform->isVisibleTo(child));
  EXPECT_TRUE(form.EndTransforming());
  EXPECT_FALSE(floating.TransformMode());
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(child->PanelTransform->isVisibleTo(child));

  // One answer to the question about a changed transform, with what EndTransforming returns,
  // whether the transform is still pending, and how many undo records exist afterwards.
  struct Case {
    platform::MessageResult answer;
    bool result;
    bool pending;
    int undoRecords;
  };
  // Cancel keeps the transform and returns false, No drops it without a record, and Yes applies it
  // as one record. Yes comes last because the records add up over the rounds and the earlier rows
  // expect 0.
  const std::vector<Case> cases = {{platform::MessageResult::Cancel, false, true, 0},
                                   {platform::MessageResult::No, true, false, 0},
                                   {platform::MessageResult::Yes, true, false, 1}};
  for (const Case& c : cases) {
    form.BeginTransforming();
    // Turning the floating image makes the transform differ from its start, which is what brings
    // up the question; the unchanged one above ended silently.
    floating.SetTransformRot(0.5);
    services.answer = c.answer;
    services.messages.clear();
    EXPECT_EQ(form.EndTransforming(), c.result);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(floating.TransformMode(), c.pending);
    EXPECT_EQ(child->Undo()->Count(), c.undoRecords);
    // Only the Cancel round gets here with a transform still pending; the next round begins its
    // own.
    if (floating.TransformMode()) child->CancelTransform();
  }
}

TEST_F(MenuStateTest, RecentFileItems) {
  QTemporaryDir dir;
  const QString png = dir.filePath("PIC.PNG");
  QImage(8, 8, QImage::Format_ARGB32).save(png, "PNG");
  // The last path added is on top, so the indices are 0 for gone.png, 1 for notes.txt and 2 for
  // PIC.PNG.
  form.MRUFiles.Add(png.toStdWString());
  form.MRUFiles.Add(L"/x/notes.txt");
  form.MRUFiles.Add((dir.path() + "/gone.png").toStdWString());
  // A vanished file: the open path reports it; nothing opens.
  EXPECT_FALSE(form.OpenMRUFile(0));
  EXPECT_EQ(form.AC(), nullptr);
  // An extension no reader takes: the message, and the entry stays.
  services.messages.clear();
  EXPECT_FALSE(form.OpenMRUFile(1));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Unsupported filename extension");
  // The text file is still at index 1, so neither failed attempt removed an entry or changed the
  // order.
  EXPECT_EQ(form.MRUFiles.Entry(1), L"/x/notes.txt");
  // Capital letters in the extension open, and the file moves to the top.
  EXPECT_TRUE(form.OpenMRUFile(2));
  ASSERT_NE(form.AC(), nullptr);
  EXPECT_EQ(form.MRUFiles.Entry(0), png.toStdWString());
  // The list has entries 0 to 15. An index on either side of that range is refused with false.
  EXPECT_FALSE(form.OpenMRUFile(16));
  EXPECT_FALSE(form.OpenMRUFile(-1));
}

TEST_F(MenuStateTest, SaveIntoRecentFolderNeedsADocument) {
  std::wstring folder;
  // Notes the folder instead of saving, so an empty string means that no save was started.
  form.SaveIntoFolder = [&folder](const std::wstring& f) {
    folder = f;
    return true;
  };
  form.MRUFolders.Add(L"/d/");
  // With no document there is nothing to save, so the click must not reach the handler even though
  // the folder is in the list.
  Item("ReSaveFolder0")->trigger();
  EXPECT_TRUE(folder.empty());
  NewDocument();
  EXPECT_TRUE(form.SaveMRUFolder(0));
  EXPECT_EQ(folder, L"/d/");
  // Only one folder was added, so index 1 has no entry, and the call returns false even with a
  // document open.
  EXPECT_FALSE(form.SaveMRUFolder(1));
}

TEST_F(MenuStateTest, MaxTopKeepsToolWindowsBelowTheMenu) {
  // Asks for a position far above the screen and gets back the highest top edge that a tool window
  // may have.
  const int edge = form.MaxTop(-100000);
  EXPECT_GE(edge, form.geometry().top() + form.menuBar()->height() + 8);
  // Screen coordinates grow downwards, so edge + 50 is already below the limit and comes back
  // unchanged.
  EXPECT_EQ(form.MaxTop(edge + 50), edge + 50);
}

}  // namespace
