#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/long_operation.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/mouse_up_after.h"
#include "platform/qt/tool_window.h"

namespace {

// The main window's side: a canvas that should hold the focus, and the keys
// handed over by tool windows.
class MainWindow : public QWidget, public platform::ToolWindowHost {
 public:
  MainWindow() {
    canvas = new QLineEdit(this);
    platform::SetToolWindowHost(this);
  }
  ~MainWindow() override { platform::SetToolWindowHost(nullptr); }
  void ToolKeyDown(uint16_t vk) override { keys.push_back("down " + std::to_string(vk)); }
  void ToolKeyUp(uint16_t vk) override { keys.push_back("up " + std::to_string(vk)); }
  void RestoreFocus() override {
    ++restores;
    activateWindow();
    canvas->setFocus();
  }
  QLineEdit* canvas;
  std::vector<std::string> keys;
  int restores = 0;
};

class BrushWindow : public platform::ToolWindow {
 public:
  explicit BrushWindow(QWidget* main) : ToolWindow(main) {
    resize(200, 120);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setGeometry(10, 10, 180, 20);
    check = new QCheckBox("lock", this);
    check->move(10, 40);
    name = new QLineEdit(this);
    name->move(10, 70);
    list = new QComboBox(this);
    list->setEditable(true);
    list->move(100, 70);
    auto* dialog = new QDialog(this);
    dialogEdit = new QLineEdit(dialog);
    dialogButton = new QPushButton(QStringLiteral("OK"), dialog);
  }
  QSlider* slider;
  QLineEdit* dialogEdit;
  QPushButton* dialogButton;
  QCheckBox* check;
  QLineEdit* name;
  QComboBox* list;
  int firstShows = 0;

 protected:
  void OnFirstShow() override { ++firstShows; }
};

TEST(ToolWindow, KeysGoToTheMainWindowAndFocusComesBack) {
  MainWindow main;
  main.resize(400, 300);
  main.show();
  main.activateWindow();
  main.canvas->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  BrushWindow tool(&main);
  tool.ShowTool();
  EXPECT_TRUE(tool.Shown());
  EXPECT_EQ(tool.firstShows, 1);
  EXPECT_TRUE(tool.windowFlags() & Qt::Tool);
  EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
  // Only what takes typing keeps a focus policy.
  EXPECT_EQ(tool.slider->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(tool.check->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(tool.name->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(tool.list->focusPolicy(), Qt::ClickFocus);
  // A dialog the window owns keeps its tab stops, its buttons their focus.
  EXPECT_EQ(tool.dialogEdit->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(tool.dialogButton->focusPolicy(), Qt::StrongFocus);

  // The user clicks the slider; the window manager activates the tool window.
  QTest::mouseClick(tool.slider, Qt::LeftButton, Qt::NoModifier, QPoint(170, 10));
  tool.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &tool; }));
  EXPECT_FALSE(tool.slider->hasFocus());
  EXPECT_GT(tool.slider->value(), 0);

  // Keys go where the window system sends them: the active window, which
  // has no focus widget left to take them.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_EQ(target, &tool);
  for (auto [type, repeat] : {std::pair{QEvent::KeyPress, false}, {QEvent::KeyPress, true},
                              {QEvent::KeyRelease, true}, {QEvent::KeyRelease, false}}) {
    QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
    QApplication::sendEvent(target, &key);
  }
  QTest::keyClick(target, Qt::Key_B, Qt::ShiftModifier);  // Shift is pressed around B
  const std::string space = std::to_string(platform::VK_SPACE), b = std::to_string('B'),
                    shift = std::to_string(platform::VK_SHIFT);
  const std::vector<std::string> want = {"down " + space, "down " + space, "up " + space, "down " + shift,
                                         "down " + b,     "up " + b,         "up " + shift};
  EXPECT_EQ(main.keys, want);

  // Closing hides, clears the shown flag and hands the focus back.
  tool.close();
  EXPECT_FALSE(tool.isVisible());
  EXPECT_FALSE(tool.Shown());
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.restores == 1; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
  EXPECT_TRUE(main.canvas->hasFocus());
  tool.ShowTool();
  EXPECT_EQ(tool.firstShows, 1);
}

// A save or a filter pumps events while it runs, and the tool windows stay
// on screen: no press there, nor the release of one (controls acting on
// their release), nor a key or a menu opened from the keyboard, reaches a
// control until the operation has ended.
// What the window manager is asked to draw: a title with a close box (or
// none), never minimise or maximise; a frameless window stays frameless.
TEST(ToolWindow, FrameOffersTheCloseBoxAlone) {
  QWidget main;
  for (const bool closeButton : {true, false}) {
    SCOPED_TRACE(closeButton);
    platform::ToolWindow tool(&main);
    if (!closeButton) tool.SetCloseButton(false);
    tool.ShowTool();
    ASSERT_TRUE(tool.windowHandle());
    const Qt::WindowFlags asked = tool.windowHandle()->flags();
    EXPECT_TRUE(asked & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(asked & Qt::CustomizeWindowHint) << "without it the window manager adds its own buttons";
    EXPECT_FALSE(asked & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(bool(asked & Qt::WindowCloseButtonHint), closeButton);
    EXPECT_FALSE(asked & Qt::FramelessWindowHint);
  }
  platform::ToolWindow grip(&main);
  grip.SetFrameless();
  grip.ShowTool();
  ASSERT_TRUE(grip.windowHandle());
  EXPECT_TRUE(grip.windowHandle()->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(grip.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST(ToolWindow, InputWaitsForALongOperationToEnd) {
  MainWindow main;
  main.show();
  BrushWindow tool(&main);
  auto* bar = new QMenuBar(&tool);
  bar->setGeometry(100, 30, 100, 20);
  QMenu* menu = bar->addMenu(QStringLiteral("&Layer"));
  int added = 0;
  QObject::connect(menu->addAction(QStringLiteral("&Add")), &QAction::triggered, [&] { ++added; });
  int released = 0;
  platform::OnMouseUpAfter(tool.check, [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++released; });
  tool.ShowTool();
  tool.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &tool; }));
  const auto use = [&] {
    QTest::mouseClick(tool.check, Qt::LeftButton);
    // A double click on a widget from QTest is the double-click event alone;
    // the user's release follows it, and without it the application would
    // go on counting the left button as held into later tests.
    QTest::mouseDClick(tool.slider, Qt::LeftButton, Qt::NoModifier, QPoint(170, 10));
    QTest::mouseRelease(tool.slider, Qt::LeftButton, Qt::NoModifier, QPoint(170, 10));
    QTest::keyClick(&tool, Qt::Key_L, Qt::AltModifier);
    if (menu->isVisible()) QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();  // the release watcher acts once its event is handled
  };
  {
    neet::LongOperationScope saving(true);
    use();
  }
  EXPECT_FALSE(tool.check->isChecked());
  EXPECT_EQ(tool.slider->value(), 0);
  EXPECT_EQ(released, 0);
  EXPECT_EQ(added, 0);
  // Releases pass, so that no key stays held.
  for (const std::string& key : main.keys) EXPECT_EQ(key.rfind("up ", 0), 0u) << key;
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a dropped press leaves no button held";
  use();
  EXPECT_TRUE(tool.check->isChecked()) << "once the operation has ended";
  EXPECT_GT(tool.slider->value(), 0);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(added, 1);
}

bool StaysOnTop(const QWidget& window) {
  return window.windowHandle() && (window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// The tool windows stay on top; a modal window would open under them, its
// buttons covered, unless it stays on top too while it is shown. Popups and
// windows without modality keep their own place, and a window with the hint
// of its own keeps it when it hides.
TEST(ToolWindow, ModalWindowsStandAboveTheToolWindowsWhileShown) {
  MainWindow main;
  main.show();
  BrushWindow tool(&main);
  tool.ShowTool();
  ASSERT_TRUE(StaysOnTop(tool));

  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    bool raised;        // stays on top while shown
    bool keptAfterHide;  // and after hiding
  };
  const auto modal = [](QWidget* window) {
    window->setWindowModality(Qt::ApplicationModal);
    return std::unique_ptr<QWidget>(window);
  };
  const std::vector<Case> cases = {
      {"modal dialog", [&] { return modal(new QDialog(&main)); }, true, false},
      {"window-modal dialog",
       [&] {
         auto dialog = std::make_unique<QDialog>(&main);
         dialog->setWindowModality(Qt::WindowModal);
         return std::unique_ptr<QWidget>(dialog.release());
       },
       true, false},
      {"dialog without modality", [&] { return std::make_unique<QDialog>(&main); }, false, false},
      {"message box", [&] { return modal(new QMessageBox(QMessageBox::Warning, "t", "text", QMessageBox::Ok, &main)); },
       true, false},
      {"file dialog",
       [&] {
         auto* dialog = new QFileDialog(&main);
         dialog->setOption(QFileDialog::DontUseNativeDialog);
         return modal(dialog);
       },
       true, false},
      {"modal dialog that stays on top of its own",
       [&] { return modal(new QDialog(&main, Qt::Dialog | Qt::WindowStaysOnTopHint)); }, true, true},
      {"another tool window", [&] { return std::make_unique<BrushWindow>(&main); }, true, true},
      {"popup menu",
       [&] {
         auto menu = std::make_unique<QMenu>(&main);
         menu->addAction(QStringLiteral("item"));
         return std::unique_ptr<QWidget>(menu.release());
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> window = c.make();
    window->show();
    ASSERT_TRUE(window->windowHandle());
    EXPECT_EQ(StaysOnTop(*window), c.raised);
    window->hide();
    EXPECT_EQ(StaysOnTop(*window), c.keptAfterHide);
  }
  EXPECT_TRUE(StaysOnTop(tool));

  // A dialog of the program's own, and one it opens in turn: both on top
  // while shown, the inner one mapped after, so above, the outer one.
  platform::ModalDialog outer(&main), inner(&outer);
  std::vector<bool> seen;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& dialog) {
    if (&dialog == &outer) inner.ShowModal();
    seen.push_back(StaysOnTop(dialog));
    return platform::kModalOk;
  });
  outer.ShowModal();
  platform::ModalDialog::SetModalAnswer({});
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(StaysOnTop(outer));
  EXPECT_FALSE(StaysOnTop(inner));
}

// Opened from a tool window's menu, or from another modal window, a modal
// window is transient for that window while shown, so the window manager
// keeps it above it; opened from the main window it keeps the parent Qt gave
// it. Afterwards each goes back to its own parent's window.
TEST(ToolWindow, AModalWindowOpenedFromAToolWindowIsTransientForIt) {
  MainWindow main;
  main.show();
  BrushWindow tool(&main);
  tool.ShowTool();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
  platform::ModalDialog dialog(&main);
  dialog.setModal(true);
  QMessageBox box(QMessageBox::Warning, "t", "text", QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  platform::ModalDialog opener(&main);
  opener.setModal(true);
  struct Case {
    const char* name;
    QWidget* active;
    QWidget* shown;
    QWindow* whileShown;
    QWindow* afterwards;
  } cases[] = {
      {"dialog from the tool window", &tool, &dialog, tool.windowHandle(), main.windowHandle()},
      {"dialog from the main window", &main, &dialog, main.windowHandle(), main.windowHandle()},
      {"message box without a parent from the tool window", &tool, &box, tool.windowHandle(), nullptr},
      {"dialog of the main window from another modal window", &opener, &dialog, nullptr, main.windowHandle()},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool opened = !c.active->isVisible();
    if (opened) c.active->show();
    if (!c.whileShown) c.whileShown = c.active->windowHandle();
    c.active->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.active; }));
    c.shown->show();
    ASSERT_TRUE(c.shown->windowHandle());
    EXPECT_EQ(c.shown->windowHandle()->transientParent(), c.whileShown);
    c.shown->hide();
    EXPECT_EQ(c.shown->windowHandle()->transientParent(), c.afterwards);
    if (opened) c.active->hide();
  }
}

}  // namespace
