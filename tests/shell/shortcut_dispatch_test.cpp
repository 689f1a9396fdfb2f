// Keys reach the main window's actions through the application hook: from
// start-up, whatever the menus left their items in, never past a modal
// dialog or a text editor's own keys. Keys that no control of a tool window
// takes go on to the active document.
#include "app/shell/mdi_child.h"

#include "engine/document/manga_engine.h"
#include "engine/input/manga_event.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <string>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <list>

#include "app/settings/zarnip_shortcut.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "app/windows/form_control.h"
#include "engine/brush/manga_tool.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/action_list.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_map.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/tool_window.h"
#include "platform/qt/up_down.h"
#include "tests/support/us_keyboard.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

using platform::VK_CONTROL;
using platform::VK_SHIFT;

// Every key name of a shortcut entry, with "-": text → value → text.
TEST(ShortcutText, EveryEntryKeyNameRoundTrips) {
  std::vector<uint16_t> codes;
  for (uint16_t vk = '0'; vk <= '9'; ++vk) codes.push_back(vk);
  for (uint16_t vk = 'A'; vk <= 'Z'; ++vk) codes.push_back(vk);
  for (uint16_t vk = 0x70; vk <= 0x7B; ++vk) codes.push_back(vk);
  for (uint16_t vk : {0x08, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 0xBA, 0xBB, 0xBC, 0xBE,
                      0xC0, 0xDB, 0xDC, 0xDD})
    codes.push_back(vk);
  ASSERT_EQ(codes.size(), 67u);
  codes.push_back(0xBD);
  for (uint16_t vk : codes) {
    const QString name = platform::ShortCutToText(vk);
    ASSERT_FALSE(name.isEmpty()) << vk;
    EXPECT_EQ(platform::TextToShortCut(name), vk) << name.toStdString();
    EXPECT_EQ(platform::TextToShortCut("Alt+Shift+Ctrl+" + name), vk | 0xE000) << name.toStdString();
  }
  const struct {
    const char* text;
    uint16_t value;
  } cases[] = {{"", 0},        {"Ctrl+", 0},         {"Ctrl+Shift+", 0},   {"Tab", 0},           {"Space", 0},
               {"F13", 0},     {"Num +", 0},         {"ctrl+S", 0},        {"Ctrl+S+", 0},       {"S+Ctrl", 0},
               {"Ctrl+;", 0x40BB}, {"Shift+Ctrl+S", 0x6053}, {"Ctrl+-", 0x40BD}, {"\\", 0xDC}};
  for (const auto& c : cases) EXPECT_EQ(platform::TextToShortCut(c.text), c.value) << c.text;
}

class ShortcutDispatchTest : public ::testing::Test {
 protected:
  ShortcutDispatchTest() {
    services.answer = platform::MessageResult::Cancel;
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    qApp->installEventFilter(&filter);
    form.FormCreate(&filter);
    form.show();
    QApplication::setActiveWindow(&form);
    platform::ClearKeyState();
  }
  ~ShortcutDispatchTest() override {
    qApp->removeEventFilter(&filter);
    platform::ClearKeyState();
    qunsetenv("XDG_CONFIG_HOME");
  }
  // Counts the runs of the action.
  int* Count(const char* name) {
    platform::TAction* action = form.Action(name);
    EXPECT_NE(action, nullptr) << name;
    auto* count = &counts_.emplace_back(0);
    if (action) action->OnExecute = [count](QObject*) { ++*count; };
    return count;
  }
  // A press and release with the modifiers held in the key-state table,
  // as the window system's keys give them.
  // mods: the modifiers the event itself names.
  void Press(QWidget* widget, Qt::Key key, std::initializer_list<uint16_t> held = {}, const QString& text = {},
             quint32 native = 0, Qt::KeyboardModifiers mods = {}) {
    for (uint16_t vk : held) platform::SetKeyDown(vk, true);
    QKeyEvent press(QEvent::KeyPress, key, mods, native, 0, 0, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, native, 0, 0, text);
    QApplication::sendEvent(widget, &release);
    for (uint16_t vk : held) platform::SetKeyDown(vk, false);
  }

  QTemporaryDir home_;
  neet::LanguageScope japanese_{0};
  RecordingServices services;
  platform::KeyStateFilter filter;
  TMainForm form;
  std::list<int> counts_;
};

TEST_F(ShortcutDispatchTest, StartUpBindsTheDefaults) {
  EXPECT_EQ(form.Action("ActionFileSaveAs")->ShortCut(), 0x6053);
  EXPECT_EQ(form.Action("ActionViewZoomIn")->ShortCut(), 0x40BB);
  EXPECT_EQ(form.Action("ActionViewZoomOut")->ShortCut(), 0x40BD);
  EXPECT_EQ(form.Action("ActionSnapShapeGrid")->ShortCut(), 0x70);
  EXPECT_EQ(form.Action("ActionColorForeBg")->ShortCut(), 0);
  // Every id names an existing action.
  for (const CShortcutPattern& entry : form.Shortcut.table) {
    form.Shortcut.Overwrite(CShortcutPattern(entry.id, false, false, false, L""));
  }
  form.Shortcut.SetDefault();
  form.Shortcut.Overwrite(CShortcutPattern(L"EditUndo", false, false, false, L""));
  form.Shortcut.Overwrite(CShortcutPattern(L"ColorForeBG", true, false, true, L"Q"));
  form.ApplyShortcuts();
  EXPECT_EQ(form.Action("ActionEditUndo")->ShortCut(), 0);
  EXPECT_EQ(form.Action("ActionColorForeBg")->ShortCut(), 0xC051);
  EXPECT_EQ(form.Action("ActionWindowTab")->ShortCut(), 0x09);  // not in the table: untouched
}

TEST_F(ShortcutDispatchTest, KeysRunActionsWhateverTheMenuShowed) {
  int* save = Count("ActionFileSave");
  int* saveAs = Count("ActionFileSaveAs");
  // As the File menu leaves its items without a document.
  form.MenuItem("FileSaveItem")->setEnabled(false);
  form.MenuItem("FileSaveAsItem")->setEnabled(false);
  Press(&form, Qt::Key_S, {VK_CONTROL}, "s");
  EXPECT_EQ(*save, 1);
  EXPECT_EQ(*saveAs, 0);
  Press(&form, Qt::Key_S, {VK_CONTROL, VK_SHIFT}, "S");
  EXPECT_EQ(*saveAs, 1);
  Press(&form, Qt::Key_S, {}, "s");  // plain S: the selection pen, not Save
  EXPECT_EQ(*save, 1);
}

TEST_F(ShortcutDispatchTest, PhysicalKeysOfShiftedDigitsAndPunctuation) {
  int* add1 = Count("ActionLayerAdd1");
  int* zoomIn = Count("ActionViewZoomIn");
  int* snapOff = Count("ActionSnapOff");
  // Ctrl+Shift+1 gives "!" on the "1" key (X key code 10).
  Press(&form, Qt::Key_Exclam, {VK_CONTROL, VK_SHIFT}, "!", 10);
  EXPECT_EQ(*add1, 1);
  EXPECT_EQ(*snapOff, 0);
  Press(&form, Qt::Key_1, {}, "1", 10);
  EXPECT_EQ(*snapOff, 1);
  Press(&form, Qt::Key_Semicolon, {VK_CONTROL}, ";");
  EXPECT_EQ(*zoomIn, 1);
}

// On a US keyboard every punctuation default is run by the key its menu item
// names, and ";" and "=" are two keys: the brush shrinks on ";" (":" of the
// stored table), grows on "`" ("@"), and Ctrl+";" no longer zooms in.
TEST_F(ShortcutDispatchTest, AUsKeyboardRunsEachDefaultByTheKeyItsMenuNames) {
  testing_support::UsKeyboardScope us;
  form.ApplyShortcuts();
  const struct {
    const char* action;
    Qt::Key key;
    const char* text;
    uint32_t keycode;
    bool ctrl;
    const char* shown;
  } cases[] = {
      {"ActionBrushSmall", Qt::Key_Semicolon, ";", 47, false, ";"},
      {"ActionBrushLarge", Qt::Key_QuoteLeft, "`", 49, false, "`"},
      {"ActionViewZoomIn", Qt::Key_Equal, "=", 21, true, "Ctrl+="},
      {"ActionViewZoomOut", Qt::Key_Minus, "-", 20, true, "Ctrl+-"},
  };
  // A key with the X state that names Ctrl (bit 2) when it is held, as the
  // window system sends it.
  const auto press = [this](Qt::Key key, const char* text, uint32_t keycode, bool ctrl) {
    if (ctrl) platform::SetKeyDown(VK_CONTROL, true);
    const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, mods, keycode, 0, ctrl ? 4 : 0, QString::fromLatin1(text));
      QApplication::sendEvent(&form, &event);
    }
    if (ctrl) platform::SetKeyDown(VK_CONTROL, false);
  };
  for (const auto& c : cases) {
    int* runs = Count(c.action);
    press(c.key, c.text, c.keycode, c.ctrl);
    EXPECT_EQ(*runs, 1) << c.action;
    // As the main and the brush window's menus link their items.
    QAction item(QStringLiteral("item"));
    platform::LinkMenuItem(&item, form.Action(c.action));
    EXPECT_EQ(item.text().section('\t', 1).toStdString(), c.shown) << c.action;
  }
  int* zoomIn = Count("ActionViewZoomIn");
  press(Qt::Key_Semicolon, ";", 47, true);
  EXPECT_EQ(*zoomIn, 0);
}

// A modifier held down while the program took the focus (Ctrl kept down
// from copying in another program) gives no press of its own: only the
// key's event names it, and the key must not run the unmodified command.
TEST_F(ShortcutDispatchTest, AModifierHeldSinceBeforeTheFocusCounts) {
  int* paste = Count("ActionEditPaste");
  int* move = Count("ActionToolMove");
  int* saveAs = Count("ActionFileSaveAs");
  int* resize = Count("ActionEditResize");
  Press(&form, Qt::Key_V, {}, "\x16", 0, Qt::ControlModifier);
  EXPECT_EQ(*paste, 1);
  EXPECT_EQ(*move, 0);
  // Ctrl from the key-state table, Shift from the event.
  Press(&form, Qt::Key_S, {VK_CONTROL}, "S", 0, Qt::ShiftModifier);
  EXPECT_EQ(*saveAs, 1);
  Press(&form, Qt::Key_C, {}, {}, 0, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(*resize, 1);
}

TEST_F(ShortcutDispatchTest, TabAndTheShapeSnapKeys) {
  int* tab = Count("ActionWindowTab");
  int* grid = Count("ActionSnapShapeGrid");
  int* mm = Count("ActionSnapShapeMm");
  Press(&form, Qt::Key_Tab);
  EXPECT_EQ(*tab, 1);
  Press(&form, Qt::Key_F1);
  EXPECT_EQ(*grid, 1);
  Press(&form, Qt::Key_F3);
  EXPECT_EQ(*mm, 1);
  // With the table's key cleared, F3 runs it no more.
  form.Shortcut.Delete(CShortcutPattern(L"SnapMm"));
  form.ApplyShortcuts();
  Press(&form, Qt::Key_F3);
  EXPECT_EQ(*mm, 1);
}

// A held key repeats: the commands that step (zoom, undo) run at every
// repeat, those that switch something on and off only at the press, so
// that holding Tab hides the windows and leaves them hidden.
TEST_F(ShortcutDispatchTest, AHeldKeyRepeatsStepsButNotSwitches) {
  const struct {
    const char* action;
    Qt::Key key;
    std::initializer_list<uint16_t> held;
    int runs;
  } cases[] = {
      {"ActionWindowTab", Qt::Key_Tab, {}, 1},
      {"ActionViewGrid", Qt::Key_G, {VK_CONTROL}, 1},
      {"ActionColorSwap", Qt::Key_X, {}, 1},
      {"ActionViewZoomIn", Qt::Key_Semicolon, {VK_CONTROL}, 4},
      {"ActionEditUndo", Qt::Key_Z, {VK_CONTROL}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    int* runs = Count(c.action);
    for (uint16_t vk : c.held) platform::SetKeyDown(vk, true);
    for (int i = 0; i < 4; ++i) {
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, {}, i > 0);
      QApplication::sendEvent(&form, &press);
      QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, {}, i < 3);
      QApplication::sendEvent(&form, &release);
    }
    for (uint16_t vk : c.held) platform::SetKeyDown(vk, false);
    EXPECT_EQ(*runs, c.runs);
  }
  // A busy program may get the repeats unmarked, each as a release and a
  // press of the same moment; a fresh press comes later.
  int* tab = Count("ActionWindowTab");
  const std::pair<QEvent::Type, ulong> events[] = {
      {QEvent::KeyPress, 1000},   {QEvent::KeyRelease, 1500}, {QEvent::KeyPress, 1500},   {QEvent::KeyRelease, 1530},
      {QEvent::KeyPress, 1530},   {QEvent::KeyRelease, 1560}, {QEvent::KeyPress, 2400},   {QEvent::KeyRelease, 2500},
  };
  for (const auto& [type, time] : events) {
    QKeyEvent key(type, Qt::Key_Tab, Qt::NoModifier);
    key.setTimestamp(time);
    QApplication::sendEvent(&form, &key);
  }
  EXPECT_EQ(*tab, 2);
}

TEST_F(ShortcutDispatchTest, NothingRunsUnderAModalDialog) {
  int* save = Count("ActionFileSave");
  QDialog dialog(&form);
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  Press(&form, Qt::Key_S, {VK_CONTROL}, "s");
  Press(&dialog, Qt::Key_S, {VK_CONTROL}, "s");
  EXPECT_EQ(*save, 0);
  dialog.hide();
  Press(&form, Qt::Key_S, {VK_CONTROL}, "s");
  EXPECT_EQ(*save, 1);
}

TEST_F(ShortcutDispatchTest, AnEditKeepsTheKeysItTypes) {
  int* snapOff = Count("ActionSnapOff");
  int* clear = Count("ActionEditClear");
  int* left = Count("ActionViewLeft");
  int* save = Count("ActionFileSave");
  platform::ToolWindow tool(&form);
  auto* edit = new QLineEdit(&tool);
  auto* layout = new QVBoxLayout(&tool);
  layout->addWidget(edit);
  tool.show();
  edit->setFocus();
  edit->setText("ab");
  QTest::keyClick(edit, Qt::Key_1, Qt::NoModifier);
  EXPECT_EQ(edit->text(), "ab1");
  QTest::keyClick(edit, Qt::Key_Left);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), "ab");
  EXPECT_EQ(*snapOff + *clear + *left, 0);
  // A command key the edit has no use for still runs its action.
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(*save, 1);
  EXPECT_EQ(edit->text(), "ab");
}

// Keys Qt's editors leave unclaimed but a field uses: the arrows step a
// number, Enter and Escape end the typing, Tab and Insert do nothing there. None of them may run the main window's
// command (hide the windows, flip the view, fill the layer). A control whose
// keys are handed to its window keeps the commands.
TEST_F(ShortcutDispatchTest, AFieldKeepsTheKeysItMovesAndStepsWith) {
  const char* names[] = {"ActionWindowTab", "ActionViewFlipInit", "ActionViewFlip", "ActionEditFill"};
  std::vector<int*> counts;
  for (const char* name : names) counts.push_back(Count(name));
  auto ran = [&] {
    std::string out;
    for (size_t i = 0; i < counts.size(); ++i)
      if (*counts[i]) out += std::string(names[i]) + " ";
    return out;
  };
  platform::ToolWindow tool(&form);
  auto* layout = new QVBoxLayout(&tool);
  auto* number = new QLineEdit(&tool);
  auto* arrows = new platform::UpDown(&tool);
  auto* next = new QLineEdit(&tool);
  auto* spin = new QSpinBox(&tool);
  auto* hooked = new QLineEdit(&tool);
  for (QWidget* w : std::initializer_list<QWidget*>{number, arrows, next, spin, hooked}) layout->addWidget(w);
  arrows->SetBuddy(number);
  arrows->SetPosition(5);
  spin->setValue(5);
  CHookMessage hook;
  hook.Set(&tool, hooked, CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  tool.show();
  auto focus = [&](QWidget* w) {
    tool.activateWindow();
    w->setFocus();
    return QTest::qWaitFor([&] { return w->hasFocus(); });
  };
  ASSERT_TRUE(focus(number));
  QTest::keyClick(number, Qt::Key_Up);
  QTest::keyClick(number, Qt::Key_Up);
  QTest::keyClick(number, Qt::Key_Down);
  EXPECT_EQ(number->text(), "6");
  for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Escape}) QTest::keyClick(number, key);
  EXPECT_EQ(number->text(), "6");
  // The tool windows' fields take no tab focus: Tab leaves the focus there.
  QTest::keyClick(number, Qt::Key_Tab);
  QTest::keyClick(number, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(tool.isVisible());
  ASSERT_TRUE(focus(spin));
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->value(), 6);
  EXPECT_EQ(ran(), "");
  // Up in the hooked field is the document's, as over the canvas.
  ASSERT_TRUE(focus(hooked));
  QTest::keyClick(hooked, Qt::Key_Up);
  EXPECT_EQ(ran(), "ActionViewFlipInit ");
}

// The same in the tool options over a document: the bucket's expand field
// steps with the arrows and the view stays as it was.
TEST_F(ShortcutDispatchTest, TheToolOptionsExpandFieldStepsWithTheArrows) {
  TMDIChild* child = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(child, nullptr);
  int* flips = Count("ActionViewFlip");
  int* flipInits = Count("ActionViewFlipInit");
  TFormControl control(&form);
  FormControl = &control;
  control.FormCreate(form.MainConfig.config);
  neet::CMangaTool saved;
  saved.Copy(&neet::MangaTool());
  neet::MangaTool().SetFillBucket();
  control.UpdatePanel();
  control.show();
  auto* expand = control.findChild<QLineEdit*>("EditBucketExtend");
  ASSERT_TRUE(expand && expand->isVisible());
  expand->setText("3");
  control.activateWindow();
  expand->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return expand->hasFocus(); }));
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab}) QTest::keyClick(expand, key);
  EXPECT_EQ(expand->text(), "4");
  EXPECT_EQ(*flips + *flipInits, 0);
  EXPECT_TRUE(control.isVisible());
  FormControl = nullptr;
  neet::MangaTool().Copy(&saved);
}

TEST_F(ShortcutDispatchTest, KeysAToolWindowLeavesReachTheDocument) {
  TMDIChild* child = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(child, nullptr);
  platform::ToolWindow tool(&form);
  auto* edit = new QLineEdit(&tool);
  auto* layout = new QVBoxLayout(&tool);
  layout->addWidget(edit);
  tool.show();
  // Space held over the tool window is the document's hand key, as over the
  // canvas; its release lets it go.
  for (const auto& [type, held] : {std::pair{QEvent::KeyPress, true}, std::pair{QEvent::KeyRelease, false}}) {
    QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&tool, &key);
    EXPECT_EQ(child->Hub()->NoKeydown(), !held);
  }
  // A Space typed into the edit stays there.
  edit->setFocus();
  QTest::keyPress(edit, Qt::Key_Space);
  EXPECT_TRUE(child->Hub()->NoKeydown());
  QTest::keyRelease(edit, Qt::Key_Space);
  EXPECT_EQ(edit->text(), " ");
  // Closed while its edit has the focus, the tool window hands the focus
  // back to the canvas, so the next keys draw again.
  tool.activateWindow();
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  tool.close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return child->CanvasWidget->hasFocus(); }));
}

// Escape or Enter that end the typing in a tool window's field stay there:
// the polygon being built keeps its points and the free transform stays.
// Pressed on the window itself, Escape still gives them up.
TEST_F(ShortcutDispatchTest, KeysThatEndTypingInAToolWindowFieldStayThere) {
  TMDIChild* child = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(child, nullptr);
  platform::ToolWindow tool(&form);
  auto* edit = new QLineEdit(&tool);
  auto* layout = new QVBoxLayout(&tool);
  layout->addWidget(edit);
  tool.show();
  // A polygon being built with its own tool: a pointer move that reaches the
  // canvas while the windows settle keeps its points, as it would a user's.
  neet::MangaTool().SetSelectPolygon();
  std::vector<neet::CVector2<double>>& points = child->Hub()->pressPoints;
  points = {{10, 10}, {40, 10}, {40, 30}};
  tool.activateWindow();
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
    QTest::keyClick(edit, key);
    EXPECT_EQ(points.size(), 3u) << key;
    EXPECT_TRUE(child->Hub()->NoKeydown()) << key;
  }
  edit->clearFocus();
  QTest::keyClick(&tool, Qt::Key_Escape);
  EXPECT_TRUE(points.empty()) << "Escape on the window itself";
  neet::MangaTool().SetBrushNormal();
}

TEST_F(ShortcutDispatchTest, HeldAltIsAToolModifierAndATapOpensTheMenuBar) {
  TMDIChild* child = form.CreateDocument(120, 80, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(child, nullptr);
  QApplication::setActiveWindow(&form);
  for (const auto& [holdMs, opens] : {std::pair{100, true}, std::pair{600, false}}) {
    SCOPED_TRACE(holdMs);
    child->CanvasWidget->setFocus();
    QApplication::processEvents();
    QTest::keyPress(child->CanvasWidget, Qt::Key_Alt, Qt::AltModifier);
    QTest::qWait(holdMs);
    QTest::keyRelease(child->CanvasWidget, Qt::Key_Alt);
    EXPECT_EQ(form.menuBar()->activeAction() != nullptr, opens);
    EXPECT_TRUE(child->Hub()->NoKeydown());
    // Escape leaves the menu bar and gives the canvas its focus back.
    if (form.menuBar()->activeAction()) QTest::keyClick(form.menuBar(), Qt::Key_Escape);
  }
}

}  // namespace
