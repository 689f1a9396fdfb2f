// The undo window: its buttons follow the active document and act on the
// press of any mouse button; its place survives a damaged settings file.
#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view_floating.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_control.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_undo.h"
#include "platform/qt/action_list.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/up_down.h"
#include "platform/qt/window_placement.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

// Brings up a real main window with the undo window registered in the global FormUndo, so a test
// can run commands on the form and then look at the buttons without refreshing them itself.
class UndoWindowTest : public ::testing::Test {
 public:
  UndoWindowTest() {
    services.answer = platform::MessageResult::Cancel;
    // Set before FormCreate, so that settings looked up under the XDG config folder come from the
    // temporary one and not from the user's own.
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.show();
    FormUndo = &undo;
  }
  ~UndoWindowTest() override {
    // Cleared first, so that nothing run while the documents close can reach the undo window
    // through the global.
    FormUndo = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    // No event loop runs here to carry out deferred deletes, so they are delivered by hand, while
    // the main window and the services still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }
  // Sends the event straight to the widget and returns once it is handled, so a caller can check
  // the result on the next line. A release reports no button as still held, as Qt does for a real
  // one.
  static void Press(QWidget* target, Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonPress) {
    const QPointF at(5, 5);
    QMouseEvent event(type, at, target->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  // Members are destroyed in reverse order: the undo window leaves its parent form before the form
  // goes, and the services and the temporary folder outlast both.
  QTemporaryDir home_;
  neet::LanguageScope japanese_{0};
  RecordingServices services;
  TMainForm form;
  TFormUndo undo{&form};
};

TEST_F(UndoWindowTest, ButtonsFollowTheHistoryAndActOnThePress) {
  undo.UpdateControl();
  EXPECT_FALSE(undo.ToolButtonUndo()->isEnabled());
  EXPECT_FALSE(undo.ToolButtonRedo()->isEnabled());
  TMDIChild* child = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  // Drops whatever steps creating the document left, so that the two selections below are the
  // whole history.
  child->Undo()->Clear();
  form.DoSelect(0);
  form.DoSelect(1);
  // The menu command's end refreshed the buttons.
  EXPECT_TRUE(undo.ToolButtonUndo()->isEnabled());
  EXPECT_FALSE(undo.ToolButtonRedo()->isEnabled());

  // EditCount falls by one for each undo and rises by one for each redo. The left press gives
  // edits - 1, the right press edits - 2, where nothing is left to undo, and the middle press on
  // redo returns to edits - 1.
  const int edits = child->Undo()->EditCount();
  Press(undo.ToolButtonUndo(), Qt::LeftButton);
  EXPECT_EQ(child->Undo()->EditCount(), edits - 1);
  EXPECT_TRUE(undo.ToolButtonUndo()->isEnabled());
  EXPECT_TRUE(undo.ToolButtonRedo()->isEnabled());
  // The release does nothing more; a right press is a press like any.
  Press(undo.ToolButtonUndo(), Qt::LeftButton, QEvent::MouseButtonRelease);
  EXPECT_EQ(child->Undo()->EditCount(), edits - 1);
  Press(undo.ToolButtonUndo(), Qt::RightButton);
  EXPECT_EQ(child->Undo()->EditCount(), edits - 2);
  EXPECT_FALSE(undo.ToolButtonUndo()->isEnabled());
  // While a long operation pumps events a press changes nothing.
  neet::BeforeProgress(false);
  Press(undo.ToolButtonRedo(), Qt::LeftButton);
  neet::AfterProgress();
  EXPECT_EQ(child->Undo()->EditCount(), edits - 2);
  Press(undo.ToolButtonRedo(), Qt::MiddleButton);
  EXPECT_EQ(child->Undo()->EditCount(), edits - 1);
}

// A pending free transform refuses undo, and the Edit menu shows it: so do
// the buttons, until the transform panel's own buttons end it.
TEST_F(UndoWindowTest, ButtonsWaitForAPendingTransformAsTheMenuDoes) {
  TMDIChild* child = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  child->Engine()->ActiveLayer()->Image32().PixelSet(10, 10, neet::TBpp32{1, 2, 3, 255});
  child->Engine()->ActiveLayer()->OnUpdate();
  // Cleared after the pixel is painted, so only the two selections count as steps.
  child->Undo()->Clear();
  form.DoSelect(0);
  form.DoSelect(1);
  // One step back leaves one to undo and one to redo, so both buttons have a reason to be enabled
  // before the transform starts.
  Press(undo.ToolButtonUndo(), Qt::LeftButton);
  QAction* menuUndo = form.findChild<QAction*>(QStringLiteral("EditUndoItem"));
  QAction* menuRedo = form.findChild<QAction*>(QStringLiteral("EditRedoItem"));
  ASSERT_TRUE(menuUndo && menuRedo);
  // Cancelling must come first: it keeps the redo step, while applying adds a step and drops it.
  // The other way round, the cancelled turn would find nothing to redo.
  for (const bool apply : {false, true}) {
    SCOPED_TRACE(apply ? "applied" : "cancelled");
    form.Action(QStringLiteral("ActionSelectTransform"))->Execute(nullptr);
    ASSERT_TRUE(child->View()->floating->TransformMode());
    // Refreshes the menu items' state, which is read just below.
    form.EditItemClick();
    EXPECT_FALSE(menuUndo->isEnabled());
    EXPECT_FALSE(menuRedo->isEnabled());
    EXPECT_FALSE(undo.ToolButtonUndo()->isEnabled());
    EXPECT_FALSE(undo.ToolButtonRedo()->isEnabled());
    const int steps = child->Undo()->Count();
    Press(undo.ToolButtonUndo(), Qt::LeftButton);
    EXPECT_EQ(child->Undo()->Count(), steps);
    if (apply) {
      child->View()->floating->SetTransformRot(0.5);
      // click() does nothing on a disabled button, so OK is enabled by hand after the rotation is
      // set directly.
      child->BitBtnOk->setEnabled(true);
    }
    (apply ? child->BitBtnOk : child->BitBtnCancel)->click();
    ASSERT_FALSE(child->View()->floating->TransformMode());
    EXPECT_TRUE(undo.ToolButtonUndo()->isEnabled());
    // The applied transform is a new step: nothing is left to redo.
    EXPECT_EQ(undo.ToolButtonRedo()->isEnabled(), !apply);
  }
}

TEST_F(UndoWindowTest, ButtonsFollowTheDocumentThatBecomesActive) {
  TMDIChild* edited = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  edited->Undo()->Clear();
  form.DoSelect(0);
  TMDIChild* fresh = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  fresh->Undo()->Clear();
  // Goes back to the edited document at the end, so the button is seen to switch off and then on
  // again.
  for (const auto& [child, canUndo] : {std::pair{edited, true}, std::pair{fresh, false}, std::pair{edited, true}}) {
    form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    QApplication::processEvents();
    ASSERT_EQ(form.AC(), child);
    form.TimerWatchTimer();  // the main window notices the switch
    EXPECT_EQ(undo.ToolButtonUndo()->isEnabled(), canUndo);
  }
}

// The canvas's click menu runs its command after the release has refreshed
// the buttons: a frame divided from it must still show its step.
TEST_F(UndoWindowTest, ButtonsShowTheStepOfAFrameDividedFromTheClickMenu) {
  // Gutters of 5 pixels.
  form.System().frameMarginUnit = 1;
  form.System().frameMarginX = 5;
  form.System().frameMarginY = 5;
  TFormKomaDiv komaDiv(&form);
  FormKomaDiv = &komaDiv;
  // Stands in for the user in the dialog. It holds komaDiv by reference, so it is taken out again
  // before komaDiv goes out of scope.
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    komaDiv.UpDownRow()->SetPosition(2);
    return platform::kModalOk;
  });
  for (const char* item : {"RowDivItem3", "ColumnDivItem3", "KomaDivItem3"}) {
    SCOPED_TRACE(item);
    TMDIChild* child = form.CreateDocument(400, 300, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    neet::CMangaEngine& engine = *child->Engine();
    engine.AddVector(engine.ActiveLayer(), 0)->SetFrameRect(10, 10, 200, 100, 1);
    child->Undo()->Clear();
    // The click point (100, 60) lies inside the frame added above, so the command has a frame to
    // divide.
    child->Hub()->MouseEvent().snapImageX = 100;
    child->Hub()->MouseEvent().snapImageY = 60;
    // Sets the disabled starting state. Nothing calls UpdateControl after the trigger, so an
    // enabled button there comes from the command itself.
    undo.UpdateControl();
    ASSERT_FALSE(undo.ToolButtonUndo()->isEnabled());
    child->PopupMenuDiv->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    ASSERT_EQ(child->Undo()->Count(), 1);
    EXPECT_TRUE(undo.ToolButtonUndo()->isEnabled());
  }
  platform::ModalDialog::SetModalAnswer({});
  FormKomaDiv = nullptr;
}

TEST_F(UndoWindowTest, HostilePlacesLandOnAScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // One place far beyond the top left and one far beyond the bottom right; the window need only
  // overlap the screen in part.
  for (const auto& [left, top] : std::vector<std::pair<int, int>>{{-99999, -99999}, {1000000000, 1000000000}}) {
    neet::CConfigFile store;
    neet::ConfigSetNum(store, "UndoWindow", "Left", left);
    neet::ConfigSetNum(store, "UndoWindow", "Top", top);
    TFormUndo window(&form);
    window.FormCreate(store);
    const QRect outer = platform::OuterGeometry(&window);
    EXPECT_TRUE(screen.intersects(outer)) << left << " " << top;
    EXPECT_TRUE(window.isVisible());
  }
}

TEST_F(UndoWindowTest, ClosedStaysClosedAndFirstStartSitsUnderTheToolOptions) {
  TFormControl control(&form);
  // Registered before the undo window's FormCreate, which places the window by it when the
  // settings hold no place.
  FormControl = &control;
  control.setGeometry(400, 300, 200, 150);
  control.show();
  neet::CConfigFile empty;
  TFormUndo window(&form);
  window.FormCreate(empty);
  EXPECT_TRUE(window.isVisible());
  const QRect anchor = platform::OuterGeometry(&control);
  // Right-aligned below them; how far below, the first-start layout tests.
  EXPECT_EQ(window.pos().x(), anchor.left() + anchor.width() - TFormUndo::kClientWidth);
  EXPECT_GT(window.pos().y(), anchor.bottom());
  window.close();
  neet::CConfigFile store;
  window.SaveConfig(store);
  // Starts as true, so that a read which left it untouched could not pass for a stored false.
  bool visible = true;
  ASSERT_TRUE(neet::ConfigGetBool(store, "UndoWindow", "Visible", visible));
  EXPECT_FALSE(visible);
  TFormUndo again(&form);
  again.FormCreate(store);
  EXPECT_FALSE(again.isVisible());
  FormControl = nullptr;
}

}  // namespace
