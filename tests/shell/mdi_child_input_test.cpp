// The document window's input: pointer, wheel and keys on the canvas reach
// the input hub through the application hook and the canvas's handlers.
#include "app/shell/mdi_child.h"
#include "app/shell/rotate_commands.h"

#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/manga_undo.h"
#include "engine/image/tiled_image.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointingDevice>
#include <QStatusBar>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <atomic>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object3d.h"
#include "app/objects/form_object3d_property.h"
#include "app/registry/window_registry.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "app/shell/app_event_hook.h"
#include "app/shell/main_form.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "platform/os/clock.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/action_list.h"
#include "platform/qt/image_display_widget.h"
#include "tests/support/fake_clock.h"
#include "tests/support/language_scope.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/panel_widget.h"
#include "tests/shell/canvas_input_fixture.h"
#include "tests/shell/recording_services.h"

namespace {

// Counts the key releases that reach a widget's own handlers.
class ReleaseCounter : public QObject {
 public:
  explicit ReleaseCounter(QWidget* widget) { widget->installEventFilter(this); }
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) ++releases;
    return false;
  }
};

// A clock that moves on with every reading, so that a step measured with it
// never takes 0 ms, however fast the machine runs it.
// Render threads read it too.
std::atomic<uint32_t> g_handDragTick{100000};
uint32_t HandDragTick() { return g_handDragTick += 2; }

// The real clock back when the test ends, failed or not.
struct HandDragClock {
  HandDragClock() { platform::SetTickSource(&HandDragTick); }
  ~HandDragClock() { platform::SetTickSource(nullptr); }
};

class MdiChildInputTest : public CanvasInputFixture {
 public:
  MdiChildInputTest() : CanvasInputFixture(10) { OpenDocument(200, 200); }

  QWidget* Canvas() { return child->CanvasWidget; }
  // The client point of an image point.
  QPoint At(double ix, double iy) {
    double cx = 0, cy = 0;
    child->ViewVcl().ImageToClient(ix, iy, cx, cy);
    return QPoint(int(cx), int(cy));
  }
  // A mouse event through the whole route: application filter, canvas.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(Canvas(), &event);
  }
  void Click(QPoint press, QPoint release, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
    Mouse(QEvent::MouseButtonPress, press, button, mods);
    Mouse(QEvent::MouseButtonRelease, release, button, mods);
  }
  void Key(QEvent::Type type, int key, bool repeat = false, QWidget* to = nullptr) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(to ? to : Canvas(), &event);
  }
  void Wheel(QWidget* to, int delta) {
    QWheelEvent event(QPointF(50, 50), to->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &event);
  }
  // The name of the click menu that a click opens, or empty. The timer is
  // bound to this call: when no menu opens it never fires, and so it cannot
  // go off later inside another test's menu and write to this dead frame.
  QString MenuOf(const std::function<void()>& click) {
    QString opened;
    const auto take = [&opened] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        opened = popup->objectName();
        popup->close();
      }
    };
    QObject call;
    QTimer::singleShot(50, &call, take);
    click();
    QApplication::processEvents();
    take();  // a menu shown without waiting is still open here
    return opened;
  }

};

TEST_F(MdiChildInputTest, MouseStrokePaintsTheActiveLayerWithOneUndoRecord) {
  const std::vector<uint32_t> before = LayerPixels(*child->Core()->ActiveLayer());
  const int steps = child->Undo()->EditCount();
  Mouse(QEvent::MouseButtonPress, At(40, 60), Qt::LeftButton);
  for (int i = 1; i <= 20; ++i) Mouse(QEvent::MouseMove, At(40 + 4 * i, 60 + i), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(120, 80), Qt::LeftButton);

  EXPECT_FALSE(child->Hub()->BrushEvent().running);
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
  ASSERT_NE(child->Undo()->NextUndo(), nullptr);
  EXPECT_EQ(std::string(child->Undo()->NextUndo()->name), "Brush");
  const std::vector<uint32_t> after = LayerPixels(*child->Core()->ActiveLayer());
  // Pixels changed along the path, in its middle too, and not far from it.
  const size_t mid = size_t(70) * 200 + 80;
  EXPECT_NE(after[mid], before[mid]);
  EXPECT_EQ(after[199 * 200 + 199], before[199 * 200 + 199]);
}

// A right click under a left stroke is no click of its own: no menu opens
// at it, and the stroke still ends with the left button, in one step.
TEST_F(MdiChildInputTest, ARightClickUnderAStrokeLeavesTheStrokeToTheLeftButton) {
  const int steps = child->Undo()->EditCount();
  Mouse(QEvent::MouseButtonPress, At(40, 60), Qt::LeftButton);
  for (int i = 1; i <= 10; ++i) Mouse(QEvent::MouseMove, At(40 + 4 * i, 60), Qt::LeftButton);
  EXPECT_EQ(MenuOf([&] { Click(At(80, 60), At(80, 60), Qt::RightButton); }).toStdString(), "");
  EXPECT_TRUE(child->Hub()->BrushEvent().running);
  for (int i = 11; i <= 20; ++i) Mouse(QEvent::MouseMove, At(40 + 4 * i, 60), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(120, 60), Qt::LeftButton);
  EXPECT_FALSE(child->Hub()->BrushEvent().running);
  EXPECT_FALSE(child->Hub()->MouseEvent().pressed);
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
}

// The button let go outside the window, its release never seen: the stroke
// ends with its one step when the window loses the focus or the pointer
// comes back with no button held, and draws nothing more.
TEST_F(MdiChildInputTest, AStrokeWhoseReleaseWasLostEndsOnceWithItsStep) {
  struct Case {
    const char* what;
    std::function<void(MdiChildInputTest&)> lose;
  } cases[] = {
      {"window deactivated",
       [](MdiChildInputTest& t) {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(&t.form, &deactivate);
       }},
      {"pointer back with no button held", [](MdiChildInputTest& t) { t.Mouse(QEvent::MouseMove, t.At(150, 150), Qt::NoButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int steps = child->Undo()->EditCount();
    Mouse(QEvent::MouseButtonPress, At(40, 60), Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) Mouse(QEvent::MouseMove, At(40 + 4 * i, 60 + i), Qt::LeftButton);
    ASSERT_TRUE(child->Hub()->BrushEvent().running);
    c.lose(*this);
    EXPECT_FALSE(child->Hub()->BrushEvent().running);
    EXPECT_FALSE(child->Hub()->MousePressed());
    EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
    ASSERT_NE(child->Undo()->NextUndo(), nullptr);
    EXPECT_EQ(std::string(child->Undo()->NextUndo()->name), "Brush");

    const std::vector<uint32_t> drawn = LayerPixels(*child->Core()->ActiveLayer());
    Mouse(QEvent::MouseMove, At(160, 150), Qt::NoButton);
    Mouse(QEvent::MouseMove, At(170, 160), Qt::NoButton);
    Mouse(QEvent::MouseButtonRelease, At(170, 160), Qt::LeftButton);  // late
    EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), drawn);
    EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
  }
  // A right press whose release was lost is no click: no menu opens. The
  // wait lets the guard timer go before the frame it writes to.
  QString opened;
  QTimer::singleShot(50, &form, [&opened] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = popup->objectName();
      popup->close();
    }
  });
  Mouse(QEvent::MouseButtonPress, At(60, 60), Qt::RightButton);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&form, &deactivate);
  QTest::qWait(100);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_FALSE(child->Hub()->MousePressed());
}

TEST_F(MdiChildInputTest, ClickMenusFollowTheReleaseRules) {
  struct Case {
    const char* what;
    std::function<void(MdiChildInputTest&)> setUp;
    std::function<void(MdiChildInputTest&)> click;
    const char* menu;
  };
  const QPoint p = At(60, 60);
  const std::vector<Case> cases = {
      {"right release at its press", {}, [p](MdiChildInputTest& t) { t.Click(p, p, Qt::RightButton); },
       "PopupMenuBrush"},
      {"right release 1 px off", {}, [p](MdiChildInputTest& t) { t.Click(p, p + QPoint(1, 0), Qt::RightButton); },
       ""},
      {"right with Shift held", {},
       [p](MdiChildInputTest& t) {
         t.Key(QEvent::KeyPress, Qt::Key_Shift);
         t.Click(p, p, Qt::RightButton, Qt::ShiftModifier);
         t.Key(QEvent::KeyRelease, Qt::Key_Shift);
       },
       ""},
      {"middle 9 px off", {}, [p](MdiChildInputTest& t) { t.Click(p, p + QPoint(9, -9), Qt::MiddleButton); },
       "PopupMenuBrush"},
      {"middle 10 px off", {}, [p](MdiChildInputTest& t) { t.Click(p, p + QPoint(10, 0), Qt::MiddleButton); }, ""},
      {"middle held 300 ms",
       {},
       [p](MdiChildInputTest& t) {
         t.Mouse(QEvent::MouseButtonPress, p, Qt::MiddleButton);
         QTest::qWait(330);
         t.Mouse(QEvent::MouseButtonRelease, p, Qt::MiddleButton);
       },
       ""},
      {"polygon brush figure", [](MdiChildInputTest& t) { t.form.Control().brushMode = 3; },
       [p](MdiChildInputTest& t) { t.Click(p, p, Qt::RightButton); }, ""},
      {"selection tool", [](MdiChildInputTest&) { neet::MangaTool().SetSelectRect(); },
       [p](MdiChildInputTest& t) { t.Click(p, p, Qt::RightButton); }, "PopupMenuShape"},
      {"hand tool", [](MdiChildInputTest&) { neet::MangaTool().SetViewMove(); },
       [p](MdiChildInputTest& t) { t.Click(p, p, Qt::RightButton); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    neet::MangaTool().SetBrushNormal();
    form.Control().brushMode = 0;
    if (c.setUp) c.setUp(*this);
    EXPECT_EQ(MenuOf([&] { c.click(*this); }).toStdString(), c.menu);
  }
  neet::MangaTool().SetBrushNormal();
  form.Control().brushMode = 0;
}

// A click-menu item acts where the menu was opened: the pointer moving on
// over the canvas before the chosen command runs does not carry it along.
TEST_F(MdiChildInputTest, AClickMenuItemActsWhereTheMenuWasOpened) {
  form.System().frameMarginUnit = 1;
  form.System().frameMarginX = 5;
  form.System().frameMarginY = 5;
  int index = -1;
  neet::CMangaLayer* layer = child->Core()->AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  child->Core()->SetActive(index);
  child->Core()->AddVector(layer, 0)->SetFrameRect(10, 10, 180, 180, 1);
  const QPoint opened = At(100, 40);
  QTimer::singleShot(50, &form, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("RowDivItem2")));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  Click(opened, opened, Qt::RightButton);
  // The hand goes on after choosing: a move reaches the canvas first.
  Mouse(QEvent::MouseMove, At(100, 150), Qt::NoButton);
  QApplication::processEvents();
  ASSERT_EQ(layer->Vectors().count(), 2);
  // The cut lies at row 40: one piece ends above it, the other starts below.
  EXPECT_LT(layer->Vectors()[1]->rect.y + layer->Vectors()[1]->rect.h, 40);
  EXPECT_GT(layer->Vectors()[0]->rect.y, 40);
  EXPECT_LT(layer->Vectors()[0]->rect.y, 60);
}

// The position in the status bar is where the pointer last was over the
// canvas: leaving keeps it, and coming back when a menu or dialog over the
// canvas closes shows the pointer's place before it stirs.
TEST_F(MdiChildInputTest, StatusPositionFollowsThePointerBackFromAMenuOrDialog) {
  const auto status = [&] { return child->StatusPanel[TMDIChild::kStatusPanels - 1]->text(); };
  const QPoint returned = At(120, 130);
  Mouse(QEvent::MouseMove, returned, Qt::NoButton);
  const QString backText = status();
  Mouse(QEvent::MouseMove, At(50, 60), Qt::NoButton);
  const QString last = status();
  ASSERT_NE(last, backText);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Canvas(), &leave);
  EXPECT_EQ(status(), last) << "a pointer that left shows its last place over the canvas";
  const QPointF global = Canvas()->mapToGlobal(QPointF(returned));
  QCursor::setPos(global.toPoint());
  const QPointF local(returned);
  QEnterEvent enter(local, local, global);
  QApplication::sendEvent(Canvas(), &enter);
  EXPECT_EQ(status(), backText) << "back over the canvas without a move";
  QApplication::processEvents();
}

// A zoom, a scroll or a change of the canvas under a pointer that stays
// still moves the image beneath it: the position in the status bar reads at
// once what a move on the spot would read.
TEST_F(MdiChildInputTest, StatusPositionFollowsTheCanvasUnderAStillPointer) {
  const auto status = [&] { return child->StatusPanel[TMDIChild::kStatusPanels - 1]->text(); };
  // Wider than high: the turn changes the canvas's shape on the screen.
  OpenDocument(320, 120);
  const QPoint still = At(250, 30);
  Mouse(QEvent::MouseMove, still, Qt::NoButton);
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"zoom in", [&] { form.ActionViewZoomInExecute(nullptr); }},
      {"zoom in again", [&] { form.ActionViewZoomInExecute(nullptr); }},
      {"scroll", [&] { child->ScrollBarX->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
      {"turn the canvas", [] { Rotate(neet::rotateRight); }},
      {"undo the turn", [&] { form.ActionEditUndoExecute(nullptr); }},
      {"redo the turn", [&] { form.ActionEditRedoExecute(nullptr); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const QString before = status();
    c.change();
    QApplication::processEvents();
    const QString shown = status();
    Mouse(QEvent::MouseMove, still, Qt::NoButton);
    EXPECT_EQ(shown.toStdString(), status().toStdString());
    EXPECT_NE(status().toStdString(), before.toStdString()) << "the change moves the image under the pointer";
  }
}

TEST_F(MdiChildInputTest, TouchpadWheelStepsAddUpToOneZoomStep) {
  const double zoom = child->ViewVcl().info->zoom;
  for (int i = 0; i < 7; ++i) Wheel(Canvas(), -15);
  EXPECT_EQ(child->ViewVcl().info->zoom, zoom);
  Wheel(Canvas(), -15);
  EXPECT_GT(child->ViewVcl().info->zoom, zoom);
  // Over the status bar it zooms too (about the centre: the pointer is not
  // inside the canvas).
  const double zoomed = child->ViewVcl().info->zoom;
  Wheel(child->StatusBar, 120);
  EXPECT_LT(child->ViewVcl().info->zoom, zoomed);
}

// The canvas zooms one step per notch however the notch comes and whatever
// key is held: whole, in the small steps of a free-spinning wheel, with
// Shift, Ctrl or Alt (the toolkit hands a turn under Alt over as a sideways
// one). A tilt to the side is no notch and leaves the zoom.
TEST_F(MdiChildInputTest, EveryNotchZoomsOneStepWhateverKeyIsHeld) {
  const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers mods) {
    QWheelEvent event(QPointF(50, 50), Canvas()->mapToGlobal(QPointF(50, 50)), QPoint(), angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &event);
  };
  // The zoom after n steps in from the start, by the view's own ladder.
  const auto ladder = [&](int in) {
    neet::CMangaViewInfo info(*child->ViewVcl().info->view);
    info.Copy(*child->ViewVcl().info);
    for (int i = 0; i < in; ++i) info.ZoomIn();
    return info.zoom;
  };
  struct Case {
    const char* what;
    QPoint angle;
    int events;
    Qt::KeyboardModifiers mods;
    int stepsIn;
  } cases[] = {
      {"one notch", {0, -120}, 1, Qt::NoModifier, 1},
      {"fifteen eighths", {0, -8}, 15, Qt::NoModifier, 1},
      {"three fortieths", {0, -40}, 3, Qt::NoModifier, 1},
      {"seven and a half sixteenths", {0, -16}, 7, Qt::NoModifier, 0},
      {"with Shift", {0, -120}, 1, Qt::ShiftModifier, 1},
      {"with Ctrl", {0, -120}, 1, Qt::ControlModifier, 1},
      {"with Alt, handed over sideways", {-120, 0}, 1, Qt::AltModifier, 1},
      {"with Alt, small steps", {-8, 0}, 15, Qt::AltModifier, 1},
      {"tilted to the side", {-120, 0}, 1, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double expected = ladder(c.stepsIn);
    for (int i = 0; i < c.events; ++i) wheel(c.angle, c.mods);
    EXPECT_DOUBLE_EQ(child->ViewVcl().info->zoom, expected);
    // Back out by whole notches; what is left over waits for the next turn.
    wheel({0, 120 * c.stepsIn}, Qt::NoModifier);
    wheel({0, -(c.angle.x() + c.angle.y()) * c.events % 120}, Qt::NoModifier);
  }
}

// A part-turn left over the canvas and a notch handed over by a tool window
// are turns of their own: the notch zooms one step, neither swallowed by
// the canvas's rest turned the other way nor hastened by one turned alike.
TEST_F(MdiChildInputTest, ANotchFromAToolWindowZoomsWhateverTheCanvasHasLeft) {
  const auto zoomIndex = [&] {
    int index = 0;
    bool exact = false;
    child->ViewVcl().info->ZoomNearest(child->ViewVcl().info->zoom, index, exact);
    return index;
  };
  Wheel(Canvas(), -120);  // onto a step of the ladder
  for (const int rest : {-48, 48}) {
    SCOPED_TRACE(rest);
    for (int i = 0; i < 6; ++i) Wheel(Canvas(), rest / 6);
    const int before = zoomIndex();
    child->FormMouseWheel(120, 0, 0);  // as the layer window hands a notch over
    EXPECT_EQ(zoomIndex(), before - 1);
    child->FormMouseWheel(-120, 0, 0);
    EXPECT_EQ(zoomIndex(), before);
    for (int i = 0; i < 6; ++i) Wheel(Canvas(), -rest / 6);
  }
}

// Side buttons (back, forward and the rest) are no buttons of the tools: they
// start no stroke, and pressed or let go under a left stroke neither end it
// nor keep it running past the left button's release.
TEST_F(MdiChildInputTest, SideButtonsNeitherStartNorEndNorHoldAStroke) {
  const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &event);
  };
  for (const Qt::MouseButton side : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton4}) {
    SCOPED_TRACE(int(side));
    const int steps = child->Undo()->EditCount();
    const std::vector<uint32_t> blank = LayerPixels(*child->Core()->ActiveLayer());
    // Alone: a drag with the side button draws nothing.
    send(QEvent::MouseButtonPress, At(20, 20), side, side);
    for (int x = 21; x <= 60; x += 4) send(QEvent::MouseMove, At(x, 20), Qt::NoButton, side);
    send(QEvent::MouseButtonRelease, At(60, 20), side, Qt::NoButton);
    EXPECT_FALSE(child->Hub()->BrushEvent().running);
    EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), blank);
    EXPECT_EQ(child->Undo()->EditCount(), steps);

    // Pressed and let go under a stroke: the stroke goes on.
    send(QEvent::MouseButtonPress, At(20, 100), Qt::LeftButton, Qt::LeftButton);
    for (int x = 24; x <= 60; x += 4) send(QEvent::MouseMove, At(x, 100), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonPress, At(60, 100), side, Qt::LeftButton | side);
    for (int x = 64; x <= 80; x += 4) send(QEvent::MouseMove, At(x, 100), Qt::NoButton, Qt::LeftButton | side);
    send(QEvent::MouseButtonRelease, At(80, 100), side, Qt::LeftButton);
    EXPECT_TRUE(child->Hub()->BrushEvent().running);
    for (int x = 84; x <= 100; x += 4) send(QEvent::MouseMove, At(x, 100), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, At(100, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(child->Hub()->BrushEvent().running);
    EXPECT_EQ(child->Undo()->EditCount(), steps + 1);

    // The left button let go while the side button is still held: the
    // stroke ends there, and moves with the side button draw nothing more.
    send(QEvent::MouseButtonPress, At(20, 150), Qt::LeftButton, Qt::LeftButton);
    for (int x = 24; x <= 60; x += 4) send(QEvent::MouseMove, At(x, 150), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonPress, At(60, 150), side, Qt::LeftButton | side);
    send(QEvent::MouseButtonRelease, At(60, 150), Qt::LeftButton, side);
    EXPECT_FALSE(child->Hub()->BrushEvent().running);
    EXPECT_FALSE(child->Hub()->MousePressed());
    EXPECT_EQ(child->Undo()->EditCount(), steps + 2);
    const std::vector<uint32_t> drawn = LayerPixels(*child->Core()->ActiveLayer());
    for (int x = 64; x <= 120; x += 4) send(QEvent::MouseMove, At(x, 180), Qt::NoButton, side);
    send(QEvent::MouseButtonRelease, At(120, 180), side, Qt::NoButton);
    EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), drawn);
    EXPECT_EQ(child->Undo()->EditCount(), steps + 2);
  }
}

// The points of an unfinished polygon hold Undo back; Escape drops them,
// and the undo window offers Undo again as soon as the key comes up.
TEST_F(MdiChildInputTest, EscapeDroppingPolygonPointsGivesUndoBack) {
  TFormUndo undoWindow(&form);
  FormUndo = &undoWindow;
  child->Undo()->PushUndoLayerAdd(0, "edit");
  undoWindow.UpdateControl();
  ASSERT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
  neet::MangaTool().SetSelectPolygon();
  Click(At(40, 40), At(40, 40), Qt::LeftButton);
  Click(At(120, 50), At(120, 50), Qt::LeftButton);
  ASSERT_FALSE(child->Hub()->pressPoints.empty());
  EXPECT_FALSE(undoWindow.ToolButtonUndo()->isEnabled());
  Key(QEvent::KeyPress, Qt::Key_Escape);
  Key(QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_TRUE(child->Hub()->pressPoints.empty());
  EXPECT_TRUE(child->CanUndo());
  EXPECT_TRUE(undoWindow.ToolButtonUndo()->isEnabled());
  FormUndo = nullptr;
  neet::MangaTool().SetBrushNormal();
}

// Two quick right clicks take back two polygon points; only the left
// button's double click finishes the polygon.
TEST_F(MdiChildInputTest, AQuickSecondRightClickTakesBackAnotherPolygonPoint) {
  neet::MangaTool().SetSelectPolygon();
  for (const QPoint p : {At(40, 40), At(120, 50), At(120, 120), At(40, 120)}) Click(p, p, Qt::LeftButton);
  ASSERT_EQ(child->Hub()->pressPoints.size(), 4u);
  Click(At(60, 60), At(60, 60), Qt::RightButton);
  Mouse(QEvent::MouseButtonDblClick, At(60, 60), Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, At(60, 60), Qt::RightButton);
  EXPECT_EQ(child->Hub()->pressPoints.size(), 2u);
  EXPECT_FALSE(child->Undo()->CanUndo());
  // The left double click still closes what is left.
  Click(At(100, 100), At(100, 100), Qt::LeftButton);
  Mouse(QEvent::MouseButtonDblClick, At(100, 100), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(100, 100), Qt::LeftButton);
  EXPECT_TRUE(child->Hub()->pressPoints.empty());
  EXPECT_TRUE(child->Undo()->CanUndo());
  neet::MangaTool().SetBrushNormal();
}

// The navigator's "100%" button is offered whenever the zoom is not 100 %,
// however the zoom changed: the wheel, the menu's zoom steps, a fixed zoom,
// fitting the document into the window.
TEST_F(MdiChildInputTest, NavigatorsHundredPercentButtonFollowsEveryZoom) {
  TFormNavi navi(&form);
  FormNavi = &navi;
  QAbstractButton* hundred = navi.Button(TFormNavi::kZoomDefault);
  child->Zoom(1.0);
  navi.UpdateControl();
  ASSERT_FALSE(hundred->isEnabled());
  Wheel(Canvas(), -120);
  EXPECT_TRUE(hundred->isEnabled());
  child->Zoom(1.0);
  EXPECT_FALSE(hundred->isEnabled());
  child->ZoomOut(true);
  EXPECT_TRUE(hundred->isEnabled());
  child->Zoom(1.0);
  child->ZoomIn(true);
  EXPECT_TRUE(hundred->isEnabled());
  child->Zoom(1.0);
  child->FitWindow();
  EXPECT_NE(child->ViewVcl().info->zoom, 1.0);
  EXPECT_TRUE(hundred->isEnabled());
  FormNavi = nullptr;
}

// While the layer window previews a layer over the canvas, tool keys wait;
// a wheel turn zooms the document, which redraws it whole: the preview is
// over, and the layer window knows it.
TEST_F(MdiChildInputTest, LayerPreviewHoldsKeysAndTheWheelEndsIt) {
  ASSERT_NE(child->Core()->AddLayer32(nullptr, false), nullptr);
  TFormLayer layers(&form);
  FormLayer = &layers;
  layers.ReleaseLostCheck = false;
  layers.Tick = [] { return uint32_t(1000000); };
  form.System().layerPreview = true;
  layers.FormCreate(neet::CConfigFile{});
  layers.resize(300, 400);
  layers.show();
  QApplication::processEvents();
  layers.FormResize();
  layers.UpdateControl();
  QWidget* list = layers.ListHost()->Display();
  QMouseEvent move(QEvent::MouseMove, QPointF(120, 20), list->mapToGlobal(QPointF(120, 20)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list, &move);
  ASSERT_TRUE(layers.LayerPreviewShowing());
  // Tool keys wait while the preview shows.
  Key(QEvent::KeyPress, Qt::Key_Space);
  EXPECT_TRUE(child->Hub()->NoKeydown());
  EXPECT_TRUE(layers.LayerPreviewShowing());
  Key(QEvent::KeyRelease, Qt::Key_Space);
  Wheel(Canvas(), -120);
  EXPECT_FALSE(layers.LayerPreviewShowing());
  FormLayer = nullptr;
}

// Dragging the view with the hand shows in the navigator's status bar how
// long a step took; the release clears it.
TEST_F(MdiChildInputTest, HandDragShowsItsStepTimeInTheNavigator) {
  // Steps that take under a millisecond average to 0, which shows nothing;
  // with the real clock the check would hang on the machine's speed.
  HandDragClock clock;
  TFormNavi navi(&form);
  FormNavi = &navi;
  TMDIChild* big = form.CreateDocument(4000, 4000, 600, neet::layerType32, false, neet::Bpp32(0xffffffff), -1);
  form.SetChildViewSetting(big);
  big->Zoom(2.0);
  child = big;
  neet::MangaTool().SetViewMove();
  Mouse(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton);
  for (int i = 1; i <= 24; ++i) Mouse(QEvent::MouseMove, QPoint(200 + 7 * i, 200 + 5 * i), Qt::LeftButton);
  EXPECT_TRUE(navi.StatusBar()->currentMessage().contains(QStringLiteral("[fps]")));
  Mouse(QEvent::MouseButtonRelease, QPoint(368, 320), Qt::LeftButton);
  EXPECT_TRUE(navi.StatusBar()->currentMessage().isEmpty());
  neet::MangaTool().SetBrushNormal();
  FormNavi = nullptr;
}

TEST_F(MdiChildInputTest, HeldSpaceStaysDownThroughAutoRepeat) {
  Key(QEvent::KeyPress, Qt::Key_Space);
  EXPECT_FALSE(child->Hub()->NoKeydown());
  for (int i = 0; i < 3; ++i) {
    Key(QEvent::KeyRelease, Qt::Key_Space, true);
    EXPECT_FALSE(child->Hub()->NoKeydown());
    Key(QEvent::KeyPress, Qt::Key_Space, true);
  }
  Key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_TRUE(child->Hub()->NoKeydown());
}

// Shift and Alt held down since before the program had the focus give no
// press of their own: the tools learn of them from the events that follow.
TEST_F(MdiChildInputTest, ModifiersHeldSinceBeforeTheFocusReachTheTools) {
  const QPoint p = At(50, 50);
  Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(child->Hub()->keyMode, 10);  // straight line
  Mouse(QEvent::MouseMove, p, Qt::NoButton);
  EXPECT_EQ(child->Hub()->keyMode, 0);

  const int steps = child->Undo()->EditCount();
  Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::AltModifier);
  Click(p, p, Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(child->Hub()->keyMode, 8);  // colour pick, no dab
  EXPECT_EQ(child->Core()->ActiveLayer()->Image32().PixelGet(50, 50).a, 0);
  EXPECT_EQ(child->Undo()->EditCount(), steps);
  Mouse(QEvent::MouseMove, p, Qt::NoButton);
  EXPECT_TRUE(child->Hub()->NoKeydown());
}

TEST_F(MdiChildInputTest, DeactivationForgetsHeldKeys) {
  Key(QEvent::KeyPress, Qt::Key_Space);
  ASSERT_FALSE(child->Hub()->NoKeydown());
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &deactivate);
  EXPECT_TRUE(child->Hub()->NoKeydown());
}

TEST_F(MdiChildInputTest, HeldAltReleaseGoesToTheHubQuickTapPassesOn) {
  ReleaseCounter counter(Canvas());
  for (const auto& [holdMs, consumed] : std::vector<std::pair<int, bool>>{{250, false}, {520, true}}) {
    SCOPED_TRACE(holdMs);
    counter.releases = 0;
    Key(QEvent::KeyPress, Qt::Key_Alt);
    EXPECT_FALSE(child->Hub()->NoKeydown());
    QTest::qWait(holdMs);
    Key(QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_TRUE(child->Hub()->NoKeydown());
    EXPECT_EQ(counter.releases, consumed ? 0 : 1);
  }
}

// A middle click and an Alt tap are timed by the clock's 32-bit difference:
// the clock wrapping between press and release (after 49.7 days up) changes
// nothing.
TEST_F(MdiChildInputTest, ClickAndTapTimesHoldAcrossTheClockWrap) {
  struct Case {
    const char* what;
    uint32_t heldMs;
    const char* menu;  // after a middle click held that long
    bool altPassesOn;  // an Alt held that long opens the menu bar
  } cases[] = {{"quick", 200, "PopupMenuBrush", true}, {"long", 520, "", false}};
  const QPoint p = At(60, 60);
  ReleaseCounter counter(Canvas());
  for (const uint32_t pressAt : {100000u, 0xffffff80u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " from " + std::to_string(pressAt));
      testing_support::FakeClock clock(pressAt);
      EXPECT_EQ(MenuOf([&] {
                  Mouse(QEvent::MouseButtonPress, p, Qt::MiddleButton);
                  clock.Advance(c.heldMs);
                  Mouse(QEvent::MouseButtonRelease, p, Qt::MiddleButton);
                }).toStdString(),
                c.menu);
      clock.Set(pressAt);
      counter.releases = 0;
      Key(QEvent::KeyPress, Qt::Key_Alt);
      clock.Advance(c.heldMs);
      Key(QEvent::KeyRelease, Qt::Key_Alt);
      EXPECT_TRUE(child->Hub()->NoKeydown());
      EXPECT_EQ(counter.releases, c.altPassesOn ? 1 : 0);
    }
  }
}

// Alt pressed and let go alone in the key-capture dialog, then S: the
// dialog shows S and must store S, not Alt+S, whatever document is open.
TEST_F(MdiChildInputTest, ADialogSeesAltComeUpOverADocument) {
  TFormShortcutInput input(form.Shortcut);
  QString shown;
  bool alt = true;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &input;
    QTest::keyPress(to, Qt::Key_Alt, Qt::AltModifier);
    QTest::qWait(int(AppEventHook::kAltHoldMs) + 50);
    QTest::keyRelease(to, Qt::Key_Alt);
    QTest::keyClick(to, Qt::Key_S);
    shown = input.Label1()->text();
    alt = input.Pattern().alt;
    return platform::kModalCancel;
  });
  input.ShowModal();
  platform::ModalDialog::SetModalAnswer(nullptr);
  EXPECT_EQ(shown, QStringLiteral("S"));
  EXPECT_FALSE(alt);
}

TEST_F(MdiChildInputTest, KeysOfOtherWindowsReachTheActiveHubOnce) {
  // A key that no widget takes climbs to the main window, which hands it
  // to the active document; the canvas takes its own keys, so they are not
  // handed over a second time.
  form.OnWheneverKeydown(platform::VK_SPACE);
  EXPECT_FALSE(child->Hub()->NoKeydown());
  form.OnWheneverKeyup(platform::VK_SPACE);
  EXPECT_TRUE(child->Hub()->NoKeydown());
  Key(QEvent::KeyPress, Qt::Key_Space, false, form.statusBar());
  EXPECT_FALSE(child->Hub()->NoKeydown());
  Key(QEvent::KeyRelease, Qt::Key_Space, false, form.statusBar());
  EXPECT_TRUE(child->Hub()->NoKeydown());
}

// Space is the 3D scene editor's held key for the camera: its own boxes and
// buttons never take it, and no document does. The dialogs it opens are
// windows of their own and take Space as typing: an object named "Living
// room", a file name with a blank, a question answered with Space.
TEST_F(MdiChildInputTest, SpaceHeldForTheSceneEditorStillTypesInItsDialogs) {
  TFormObject3D editor(&form);
  TFormObject3DProperty properties(&form);
  FormObject3D = &editor;
  FormObject3DProperty = &properties;
  editor.ObjectRect = neet::NRECT(0, 0, 400, 300);
  editor.InitScene();
  QLineEdit* size = editor.Edit("EditPlaneX");
  QString sizeTyped;
  bool held = false;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& d) {
    if (&d == &properties) {
      properties.EditName()->clear();
      QTest::keyClicks(properties.EditName(), QStringLiteral("Living room"));
      return platform::kModalOk;
    }
    size->setText(QStringLiteral("364"));
    QTest::keyPress(size, Qt::Key_Space);
    held = neet::IsKeydown(platform::VK_SPACE) && editor.View().CameraKeyDown();
    QTest::keyRelease(size, Qt::Key_Space);
    sizeTyped = size->text();
    editor.Prop(0);
    return platform::kModalOk;
  });
  editor.ShowModal();
  platform::ModalDialog::SetModalAnswer(nullptr);
  FormObject3D = nullptr;
  FormObject3DProperty = nullptr;
  EXPECT_TRUE(held);
  EXPECT_EQ(sizeTyped, QStringLiteral("364"));
  EXPECT_TRUE(child->Hub()->NoKeydown());
  EXPECT_EQ(editor.List().at(0)->name, L"Living room");
}

TEST_F(MdiChildInputTest, LongOperationFlagCountsNestedPairsAndRefusesPresses) {
  EXPECT_FALSE(neet::InLongOperation());
  neet::BeforeProgress(true);
  neet::BeforeProgress(true);
  EXPECT_TRUE(neet::InLongOperation());
  const std::vector<uint32_t> before = LayerPixels(*child->Core()->ActiveLayer());
  const int steps = child->Undo()->EditCount();
  Mouse(QEvent::MouseButtonPress, At(40, 60), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(90, 70), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(90, 70), Qt::LeftButton);
  EXPECT_EQ(child->Undo()->EditCount(), steps);
  EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), before);
  neet::AfterProgress();
  EXPECT_TRUE(neet::InLongOperation());
  neet::AfterProgress();
  EXPECT_FALSE(neet::InLongOperation());
  // An unpaired end leaves the count at zero, so the next pair still counts.
  neet::AfterProgress();
  { neet::LongOperationScope scope(false); EXPECT_TRUE(neet::InLongOperation()); }
  EXPECT_FALSE(neet::InLongOperation());
}

TEST_F(MdiChildInputTest, FirstActivationRunsOnceWithoutAnActivationEvent) {
  QApplication::processEvents();
  EXPECT_FALSE(form.FirstActivation);
  EXPECT_FALSE(form.FormActivate());
}

// The pen: with a reader open, every sample reaches the active hub once
// with its own position and pressure, and draws a stroke; a busy document
// draws nothing.
class PenInputTest : public MdiChildInputTest {
 protected:
  void Pen(QEvent::Type type, QPointF p, double pressure, bool eraser = false) {
    SendPen(form, Canvas(), type, p, pressure, eraser);
  }
  PenServices pen;
};

TEST_F(PenInputTest, SamplesReachTheHubOnceEachAndPaint) {
  ASSERT_TRUE(form.Tablet);
  form.Tablet->Initialize(nullptr, 0);
  ASSERT_TRUE(form.Tablet->Opened());
  const std::vector<uint32_t> before = LayerPixels(*child->Core()->ActiveLayer());
  const int steps = child->Undo()->EditCount();
  Pen(QEvent::TabletPress, QPointF(At(40, 60)) + QPointF(0.5, 0), 0.25);
  EXPECT_DOUBLE_EQ(form.Tablet->Pressure(), 0.25);
  EXPECT_DOUBLE_EQ(form.Tablet->ScreenX(), Canvas()->mapToGlobal(QPointF(At(40, 60)) + QPointF(0.5, 0)).x());
  for (int i = 1; i <= 10; ++i) {
    Pen(QEvent::TabletMove, QPointF(At(40 + 6 * i, 60 + i)), 0.5 + i * 0.04);
    EXPECT_DOUBLE_EQ(form.Tablet->Pressure(), 0.5 + i * 0.04);
  }
  Pen(QEvent::TabletRelease, QPointF(At(100, 70)), 0.9);
  EXPECT_DOUBLE_EQ(form.Tablet->Pressure(), 0.0);
  EXPECT_NE(LayerPixels(*child->Core()->ActiveLayer()), before);
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);

  // Busy: the reader keeps up, the layer stays as it is.
  const std::vector<uint32_t> drawn = LayerPixels(*child->Core()->ActiveLayer());
  child->Core()->SetBusy(true);
  Pen(QEvent::TabletPress, QPointF(At(40, 150)), 0.8);
  Pen(QEvent::TabletMove, QPointF(At(120, 150)), 0.8);
  EXPECT_DOUBLE_EQ(form.Tablet->Pressure(), 0.8);
  Pen(QEvent::TabletRelease, QPointF(At(120, 150)), 0.8);
  child->Core()->SetBusy(false);
  EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), drawn);
}

TEST_F(PenInputTest, EraserEndSwitchesToTheEraserUntilTheTipReturns) {
  form.Tablet->Initialize(nullptr, 0);
  form.MainConfig.tailMode = 1;
  Pen(QEvent::TabletMove, QPointF(At(50, 50)), 0.0, true);
  EXPECT_TRUE(neet::MangaTool().IsBrushErase());
  EXPECT_TRUE(form.EraserSwitched());
  Pen(QEvent::TabletMove, QPointF(At(50, 50)), 0.0);
  EXPECT_TRUE(neet::MangaTool().IsBrushBrush());
  EXPECT_FALSE(form.EraserSwitched());
  // With the selection pen the tool stays; the tip still ends the switch.
  neet::MangaTool().SetSelectPen();
  form.MangaSystem.quickMask = true;
  Pen(QEvent::TabletMove, QPointF(At(50, 50)), 0.0, true);
  EXPECT_TRUE(neet::MangaTool().IsSelectPen());
  EXPECT_TRUE(form.EraserSwitched());
  form.MangaSystem.quickMask = false;
  form.MainConfig.tailMode = 0;
  Pen(QEvent::TabletMove, QPointF(At(50, 50)), 0.0);
  EXPECT_FALSE(form.EraserSwitched());
  EXPECT_TRUE(neet::MangaTool().IsSelectPen());
}

// The side button pressed and let go while the tip draws: the stroke goes
// on and stays one step.
TEST_F(PenInputTest, ASideButtonClickUnderAStrokeKeepsItOneStep) {
  form.Tablet->Initialize(nullptr, 0);
  const int steps = child->Undo()->EditCount();
  Pen(QEvent::TabletPress, QPointF(At(20, 60)), 0.7);
  for (int x = 21; x <= 80; ++x) Pen(QEvent::TabletMove, QPointF(At(x, 60)), 0.7);
  // As Qt reports the side button: a press and a release of the right
  // button, the tip held throughout.
  static const QPointingDevice* pen = new QPointingDevice(
      QStringLiteral("pen with a side button"), 80, QInputDevice::DeviceType::Stylus,
      QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  for (const QEvent::Type type : {QEvent::TabletPress, QEvent::TabletRelease}) {
    const QPointF global = Canvas()->mapToGlobal(QPointF(At(80, 60)));
    const Qt::MouseButtons held = type == QEvent::TabletPress ? Qt::LeftButton | Qt::RightButton : Qt::LeftButton;
    QTabletEvent side(type, pen, form.mapFromGlobal(global), global, 0.7, 0, 0,
                      0, 0, 0, Qt::NoModifier, Qt::RightButton, held);
    QApplication::sendEvent(form.windowHandle(), &side);
  }
  EXPECT_TRUE(child->Hub()->BrushEvent().running);
  for (int x = 81; x <= 180; ++x) Pen(QEvent::TabletMove, QPointF(At(x, 60)), 0.7);
  Pen(QEvent::TabletRelease, QPointF(At(180, 60)), 0.7);
  EXPECT_FALSE(child->Hub()->BrushEvent().running);
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
}

// A pen stroke whose lift never came ends when the pen leaves the tablet's
// range or a mouse moves: with its one step, and thinning out at its end as
// a lifted pen's stroke does, not swelling to the full width.
TEST_F(PenInputTest, AStrokeEndedByThePenLeavingThinsOutAtItsEnd) {
  form.Tablet->Initialize(nullptr, 0);
  const auto painted = [this](int x, int y) {
    const neet::CImageTile32& image = child->Core()->ActiveLayer()->Image32();
    int n = 0;
    for (int row = y - 20; row < y + 20; ++row) n += image.PixelGet(x, row).Value() != image.PixelGet(0, 0).Value();
    return n;
  };
  const struct {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"the pen leaves the range",
       [] {
         QTabletEvent leave(QEvent::TabletLeaveProximity, QPointingDevice::primaryPointingDevice(), QPointF(), QPointF(),
                            0.0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
         QApplication::sendEvent(qApp, &leave);
       }},
      {"a mouse moves", [this] { Mouse(QEvent::MouseMove, At(150, 190), Qt::NoButton); }},
  };
  int y = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int steps = child->Undo()->EditCount();
    Pen(QEvent::TabletPress, QPointF(At(20, y)), 0.3);
    for (int x = 21; x <= 120; ++x) Pen(QEvent::TabletMove, QPointF(At(x, y)), 0.3);
    c.end();
    EXPECT_FALSE(child->Hub()->BrushEvent().running);
    EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
    EXPECT_LE(painted(118, y), painted(80, y));
    y += 60;
  }
}

// A window that takes the focus while the pen draws (a message box come up
// under it, another program) ends the stroke where it stood, as it ends a
// mouse stroke: the pen, still down, going on towards that window draws
// nothing behind it, and its late lift adds no step.
TEST_F(PenInputTest, APenStrokeEndsWhenItsWindowLosesTheFocus) {
  form.Tablet->Initialize(nullptr, 0);
  const int steps = child->Undo()->EditCount();
  Pen(QEvent::TabletPress, QPointF(At(20, 60)), 0.7);
  for (int x = 21; x <= 80; ++x) Pen(QEvent::TabletMove, QPointF(At(x, 60)), 0.7);
  ASSERT_TRUE(child->Hub()->BrushEvent().running);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&form, &deactivate);
  EXPECT_FALSE(child->Hub()->BrushEvent().running);
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);

  const std::vector<uint32_t> drawn = LayerPixels(*child->Core()->ActiveLayer());
  for (int y = 61; y <= 150; ++y) Pen(QEvent::TabletMove, QPointF(At(80, y)), 0.7);
  Pen(QEvent::TabletRelease, QPointF(At(80, 150)), 0.7);
  EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), drawn);
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
}

// The reader opens before the settings are read; the mapping they hold
// must still reach it, or the stroke filter of the standard mapping stays on
// under a pen that the menu shows mapped to the primary display.
TEST_F(PenInputTest, TheStoredMappingReachesTheReaderAtStart) {
  form.Tablet->Initialize(nullptr, 0);
  form.MainConfig.tabletMode = 1;
  form.LoadConfig();
  EXPECT_EQ(form.Tablet->MappingMode(), 1);
  Pen(QEvent::TabletPress, QPointF(At(40, 60)), 0.5);
  EXPECT_TRUE(child->Hub()->UsingTablet());
  EXPECT_FALSE(child->Hub()->LowBrushLatency());
  Pen(QEvent::TabletRelease, QPointF(At(40, 60)), 0.5);
}

// The tablet command says the pen is ready only when a reader is open:
// without one nothing was initialized.
TEST_F(PenInputTest, InitializeReportsReadyOnlyWithAnOpenReader) {
  ASSERT_FALSE(form.Tablet->Opened());
  const QString before = QStringLiteral("-");
  form.StatusPanel0->setText(before);
  form.Action("ActionFileTabletInit")->Execute(nullptr);
  EXPECT_EQ(form.StatusPanel0->text(), before);
  EXPECT_FALSE(form.ResetTablet());

  form.Tablet->Initialize(nullptr, 0);
  form.Action("ActionFileTabletInit")->Execute(nullptr);
  EXPECT_NE(form.StatusPanel0->text(), before);
}

TEST_F(PenInputTest, WithoutADocumentTheStatusBarShowsThePen) {
  form.Tablet->Initialize(nullptr, 0);
  child->Core()->SetEdited(false);
  form.MdiArea->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(form.AC(), nullptr);
  const QPointF global(123.6, 45.2);
  static const QPointingDevice* device = new QPointingDevice(
      QStringLiteral("pen2"), 79, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  QTabletEvent event(QEvent::TabletMove, device, form.mapFromGlobal(global), global, 0.5, 0, 0, 0, 0, 0,
                     Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
  QApplication::sendEvent(form.windowHandle(), &event);
  const QString text = form.StatusPanel1->text();
  EXPECT_TRUE(text.endsWith(QStringLiteral(" x 123 y 45 alt 0.000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral(" :  p 512/1024"))) << text.toStdString();
}

// Shift or Space let go while a long operation held the document: the
// window refused the release, but once the operation is over the next click
// on the canvas is a plain stroke with its step, not a straight line from
// the last stroke nor a hand drag.
TEST_F(MdiChildInputTest, KeysLetGoWhileTheDocumentWasBusyDoNotStayHeld) {
  for (const int key : {int(Qt::Key_Shift), int(Qt::Key_Space)}) {
    SCOPED_TRACE(key);
    child->Core()->ActiveLayer()->Image32().Clear();
    Mouse(QEvent::MouseButtonPress, At(30, 30), Qt::LeftButton);
    Mouse(QEvent::MouseMove, At(40, 30), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(40, 30), Qt::LeftButton);
    Key(QEvent::KeyPress, key);
    ASSERT_NE(child->Hub()->keyMode, 0);
    {
      neet::LongOperationScope busy(false);
      Key(QEvent::KeyRelease, key);
    }

    const int steps = child->Undo()->EditCount();
    Mouse(QEvent::MouseMove, At(150, 150), Qt::NoButton);
    Click(At(150, 150), At(150, 150), Qt::LeftButton);
    const neet::CImageTile32& image = child->Core()->ActiveLayer()->Image32();
    EXPECT_NE(image.PixelGet(150, 150).a, 0);  // the dab
    EXPECT_EQ(image.PixelGet(95, 90).a, 0);    // no line back to the stroke
    EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
    EXPECT_EQ(child->Hub()->keyMode, 0);
  }
}

// The eyedropper takes the pixel under the pointer, also when the view
// changed under a pointer that stayed still (a zoom or turn by the menu or a
// key), so that no move told the canvas what now lies beneath it.
TEST_F(MdiChildInputTest, EyedropperTakesThePixelUnderAStillPointerAfterTheViewChanged) {
  neet::CImageTile32& image = child->Core()->ActiveLayer()->Image32();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) image.PixelSet(x, y, neet::TBpp32{0, uint8_t(y), uint8_t(x), 255});
  neet::MangaTool().SetViewSpoit();
  const auto underPointer = [&](QPoint p) {
    double ix = 0, iy = 0;
    child->ViewVcl().ClientToImage(p.x(), p.y(), ix, iy);
    return neet::TBpp32{0, uint8_t(iy), uint8_t(ix), 255};
  };
  const QPoint p = At(40, 150);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"zoom in about the centre", [&] { form.ActionViewZoomInExecute(nullptr); }},
      {"zoom to 200 %", [&] { form.ActionViewConst200Execute(nullptr); }},
      {"zoom out about the centre", [&] { form.ActionViewZoomOutExecute(nullptr); }},
  };
  for (const auto& c : cases) {
    Mouse(QEvent::MouseMove, p, Qt::NoButton);
    c.change();
    Click(p, p, Qt::LeftButton);
    EXPECT_EQ(form.Control().Color(), underPointer(p)) << c.what;
  }
  // The right button's pick on any tool, with its setting on.
  neet::MangaTool().SetBrushNormal();
  form.System().rightSpoit = true;
  Mouse(QEvent::MouseMove, p, Qt::NoButton);
  form.ActionViewZoomInExecute(nullptr);
  MenuOf([&] { Click(p, p, Qt::RightButton); });  // the brush's click menu opens too
  EXPECT_EQ(form.Control().Color(), underPointer(p)) << "right button";
}

// A click of the rectangle fill where the pointer rests fills nothing, also
// after a zoom under it: the rectangle must not run to where the pointer's
// image point lay before the zoom.
TEST_F(MdiChildInputTest, ARectangleClickAfterAZoomUnderAStillPointerFillsNothing) {
  neet::MangaTool().SetFillRect();
  const std::vector<uint32_t> before = LayerPixels(*child->Core()->ActiveLayer());
  const int steps = child->Undo()->EditCount();
  const QPoint p = At(40, 150);
  Mouse(QEvent::MouseMove, p, Qt::NoButton);
  form.ActionViewZoomInExecute(nullptr);
  Click(p, p, Qt::LeftButton);
  EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), before);
  EXPECT_EQ(child->Undo()->EditCount(), steps);
}

// The lasso starts where the button went down, as the window sends a drag:
// a press, moves only once the pointer has moved, then the release. A quick
// drag's first move lies well off the press, and a click sends no move.
TEST_F(MdiChildInputTest, TheLassoStartsWhereTheButtonWentDown) {
  neet::MangaTool().SetSelectRope();
  const neet::CMangaSelect& select = *child->Engine()->ActiveSelect();
  const auto selected = [&](int ix, int iy) { return uint8_t(select.Mask().PixelGet(ix, iy)) != 0; };
  Mouse(QEvent::MouseMove, At(40, 40), Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, At(40, 40), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(120, 40), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(120, 120), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(120, 120), Qt::LeftButton);
  // The triangle from the press through the two moves.
  EXPECT_TRUE(selected(60, 45));
  EXPECT_TRUE(selected(110, 60));
  EXPECT_FALSE(selected(50, 100));

  // A click away from the selection drops it, as one step, as a rectangle
  // click does.
  neet::MangaTool().SetSelectRect();
  Mouse(QEvent::MouseMove, At(10, 10), Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, At(10, 10), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(30, 30), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(30, 30), Qt::LeftButton);
  neet::MangaTool().SetSelectRope();
  ASSERT_TRUE(child->Hub()->SelectPixelExists());
  const int steps = child->Undo()->EditCount();
  Mouse(QEvent::MouseMove, At(150, 160), Qt::NoButton);
  Click(At(150, 160), At(150, 160), Qt::LeftButton);
  EXPECT_FALSE(child->Hub()->SelectPixelExists());
  EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
}

// A drag that a key made the view's (Space pans, Ctrl+Space zooms, Alt picks
// a colour) edits nothing when the key is let go before the button: the
// rest of the drag does not become a stroke, a fill, a gradient or a
// selection from where the pan started.
TEST_F(MdiChildInputTest, AKeyLetGoBeforeTheButtonLeavesTheDragTheKeys) {
  neet::CImageTile32& image = child->Core()->ActiveLayer()->Image32();
  for (int y = 20; y < 180; ++y)
    for (int x = 20; x < 180; ++x) image.PixelSet(x, y, neet::TBpp32{0, 0, 200, 255});
  const std::vector<uint32_t> pixels = LayerPixels(*child->Core()->ActiveLayer());
  const neet::CMangaSelect& select = *child->Engine()->ActiveSelect();
  const struct {
    const char* name;
    std::function<void()> choose;
  } tools[] = {
      {"select rectangle", [] { neet::MangaTool().SetSelectRect(); }},
      {"lasso", [] { neet::MangaTool().SetSelectRope(); }},
      {"magic wand", [] { neet::MangaTool().SetSelectWand(); }},
      {"fill rectangle", [] { neet::MangaTool().SetFillRect(); }},
      {"fill ellipse", [] { neet::MangaTool().SetFillEllipse(); }},
      {"bucket", [] { neet::MangaTool().SetFillBucket(); }},
      {"gradient", [] { neet::MangaTool().SetGrad(); }},
      {"pen", [] { neet::MangaTool().SetBrushNormal(); }},
      {"selection pen", [] { neet::MangaTool().SetSelectPen(); }},
      {"straight pen",
       [this] {
         neet::MangaTool().SetBrushNormal();
         form.Control().brushMode = 1;
       }},
  };
  const struct {
    const char* name;
    std::vector<Qt::Key> keys;
    Qt::KeyboardModifiers mods;
  } keySets[] = {{"Space", {Qt::Key_Space}, {}},
                 {"Ctrl+Space", {Qt::Key_Control, Qt::Key_Space}, Qt::ControlModifier},
                 {"Alt", {Qt::Key_Alt}, Qt::AltModifier}};
  for (const auto& keys : keySets)
    for (const auto& tool : tools) {
      SCOPED_TRACE(std::string(keys.name) + ", " + tool.name);
      form.Control().brushMode = 0;
      tool.choose();
      const int steps = child->Undo()->EditCount();
      for (Qt::Key k : keys.keys) Key(QEvent::KeyPress, k);
      Mouse(QEvent::MouseMove, At(60, 60), Qt::NoButton, keys.mods);
      Mouse(QEvent::MouseButtonPress, At(60, 60), Qt::LeftButton, keys.mods);
      Mouse(QEvent::MouseMove, At(80, 70), Qt::LeftButton, keys.mods);
      for (auto k = keys.keys.rbegin(); k != keys.keys.rend(); ++k) Key(QEvent::KeyRelease, *k);
      for (int i = 1; i <= 4; ++i) Mouse(QEvent::MouseMove, At(80 + 15 * i, 70 + 12 * i), Qt::LeftButton);
      Mouse(QEvent::MouseButtonRelease, At(140, 118), Qt::LeftButton);
      EXPECT_EQ(child->Undo()->EditCount(), steps);
      EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), pixels);
      EXPECT_TRUE(select.Mask().AllocatedRect().IsNull());
      // The next drag is the tool's again.
      EXPECT_FALSE(child->Hub()->MouseEvent().pressForKey);
    }
}

// The pen, too: a pan with Space whose key comes up before the pen lifts
// paints nothing for the rest of the touch.
TEST_F(PenInputTest, APanWhoseKeyComesUpBeforeThePenLiftsPaintsNothing) {
  ASSERT_TRUE(form.Tablet);
  form.Tablet->Initialize(nullptr, 0);
  ASSERT_TRUE(form.Tablet->Opened());
  const std::vector<uint32_t> before = LayerPixels(*child->Core()->ActiveLayer());
  const int steps = child->Undo()->EditCount();
  Key(QEvent::KeyPress, Qt::Key_Space);
  Pen(QEvent::TabletPress, QPointF(At(40, 60)), 0.8);
  Pen(QEvent::TabletMove, QPointF(At(50, 62)), 0.8);
  Key(QEvent::KeyRelease, Qt::Key_Space);
  for (int i = 1; i <= 8; ++i) Pen(QEvent::TabletMove, QPointF(At(50 + 8 * i, 62 + i)), 0.8);
  Pen(QEvent::TabletRelease, QPointF(At(114, 70)), 0.8);
  EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), before);
  EXPECT_EQ(child->Undo()->EditCount(), steps);
}
// A Shift click of the pen draws the straight line from the last stroke's
// end; Shift let go before the button then starts no stroke of its own
// from wherever the pointer is.
TEST_F(MdiChildInputTest, AShiftLineWhoseKeyComesUpFirstPaintsOnlyTheLine) {
  neet::MangaTool().SetBrushNormal();
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "Shift let go first" : "Shift held to the end");
    Mouse(QEvent::MouseMove, At(20, 20), Qt::NoButton);
    Click(At(20, 20), At(20, 20), Qt::LeftButton);
    const int steps = child->Undo()->EditCount();
    const Qt::KeyboardModifiers held = early ? Qt::NoModifier : Qt::ShiftModifier;
    Key(QEvent::KeyPress, Qt::Key_Shift);
    Mouse(QEvent::MouseMove, At(60, 60), Qt::NoButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonPress, At(60, 60), Qt::LeftButton, Qt::ShiftModifier);
    const std::vector<uint32_t> line = LayerPixels(*child->Core()->ActiveLayer());
    Mouse(QEvent::MouseMove, At(70, 62), Qt::LeftButton, Qt::ShiftModifier);
    if (early) Key(QEvent::KeyRelease, Qt::Key_Shift);
    for (int i = 1; i <= 4; ++i) Mouse(QEvent::MouseMove, At(70 + 15 * i, 62 + 12 * i), Qt::LeftButton, held);
    Mouse(QEvent::MouseButtonRelease, At(130, 110), Qt::LeftButton, held);
    if (!early) Key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(child->Undo()->EditCount(), steps + 1);
    EXPECT_EQ(LayerPixels(*child->Core()->ActiveLayer()), line);
  }
}

// Two pages open, the drag starting in the one behind: the press brings
// that window forward and the main window's watch notices the switch while
// the button is still down. The whole drag lands in that page, as one step,
// whatever the tool; the other page is left alone.
TEST_F(MdiChildInputTest, ADragStartedInAWindowBehindLandsWhole) {
  struct Case {
    const char* name;
    void (*choose)(neet::CMangaTool&);
    const char* step;
    int x, y;  // a pixel the drag changes, well away from the press
  };
  const Case cases[] = {
      {"brush", [](neet::CMangaTool& t) { t.SetBrushNormal(); }, "Brush", 100, 90},
      {"rectangle fill", [](neet::CMangaTool& t) { t.SetFillRect(); }, nullptr, 110, 70},
      {"rectangle selection", [](neet::CMangaTool& t) { t.SetSelectRect(); }, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* behind = child;
    OpenDocument(200, 200);
    TMDIChild* front = child;
    form.TimerWatchTimer();  // the watch knows the front window
    c.choose(neet::MangaTool());
    child = behind;
    const std::vector<uint32_t> before = LayerPixels(*behind->Core()->ActiveLayer());
    const int steps = behind->Undo()->EditCount();
    const int frontSteps = front->Undo()->EditCount();
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, At(40, 60));
    ASSERT_EQ(form.MdiArea->activeSubWindow(), behind->parentWidget());
    form.TimerWatchTimer();  // a tick while the button is down
    for (int i = 1; i <= 20; ++i) Mouse(QEvent::MouseMove, At(40 + 4 * i, 60 + 2 * i), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(120, 100), Qt::LeftButton);

    EXPECT_FALSE(behind->Hub()->MouseEvent().pressed);
    EXPECT_EQ(behind->Undo()->EditCount(), steps + 1);
    if (c.step && behind->Undo()->NextUndo()) {
      EXPECT_EQ(std::string(behind->Undo()->NextUndo()->name), c.step);
    }
    EXPECT_EQ(front->Undo()->EditCount(), frontSteps);
    const size_t far = size_t(c.y) * 200 + size_t(c.x);
    if (neet::MangaTool().IsSelect())
      EXPECT_TRUE(behind->Hub()->SelectPixelExists());
    else
      EXPECT_NE(LayerPixels(*behind->Core()->ActiveLayer())[far], before[far]);
    front->Core()->SetEdited(false);
    front->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    child = behind;
  }
  neet::MangaTool().SetBrushNormal();
}

// The pen put down in the page window behind: its press brings that window
// forward, and the samples before and after the switch all belong to it.
// The whole stroke lands in that page as one step; the front page gets
// neither pixels nor a step, and no stroke is left running in either.
TEST_F(PenInputTest, AStrokeStartedInAWindowBehindLandsWhole) {
  form.Tablet->Initialize(nullptr, 0);
  TMDIChild* behind = child;
  OpenDocument(200, 200);
  TMDIChild* front = child;
  form.TimerWatchTimer();
  child = behind;
  const std::vector<uint32_t> before = LayerPixels(*behind->Core()->ActiveLayer());
  const std::vector<uint32_t> frontBefore = LayerPixels(*front->Core()->ActiveLayer());
  const int steps = behind->Undo()->EditCount();
  const int frontSteps = front->Undo()->EditCount();
  // The page behind shows beside the front one, where the pen goes down.
  front->parentWidget()->move(behind->parentWidget()->geometry().right() + 1, 0);
  Pen(QEvent::TabletPress, QPointF(At(40, 60)), 0.6);
  ASSERT_EQ(form.MdiArea->activeSubWindow(), behind->parentWidget());
  form.TimerWatchTimer();  // a tick while the pen is down
  for (int i = 1; i <= 20; ++i) Pen(QEvent::TabletMove, QPointF(At(40 + 4 * i, 60 + 2 * i)), 0.6);
  Pen(QEvent::TabletRelease, QPointF(At(120, 100)), 0.6);

  EXPECT_FALSE(behind->Hub()->BrushEvent().running);
  EXPECT_FALSE(front->Hub()->BrushEvent().running);
  EXPECT_EQ(behind->Undo()->EditCount(), steps + 1);
  EXPECT_EQ(front->Undo()->EditCount(), frontSteps);
  EXPECT_EQ(LayerPixels(*front->Core()->ActiveLayer()), frontBefore);
  const std::vector<uint32_t> after = LayerPixels(*behind->Core()->ActiveLayer());
  // Both ends of the line and its middle are painted.
  for (const auto& [x, y] : {std::pair{42, 61}, std::pair{80, 80}, std::pair{118, 99}})
    EXPECT_NE(after[size_t(y) * 200 + size_t(x)], before[size_t(y) * 200 + size_t(x)]) << x << "," << y;
  front->Core()->SetEdited(false);
}

// The cursor shown after a move is the one for where the pointer now is,
// not for where the move came from: a pointer that jumps in one move from
// a selection to outside it, or off the canvas, must not keep a picture
// that promises what the next press will not do.
TEST_F(MdiChildInputTest, TheCursorAfterAMoveIsTheOneForThePointersNewPlace) {
  neet::MangaTool().SetSelectRect();
  Mouse(QEvent::MouseMove, At(20, 20), Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, At(20, 20), Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(60, 60), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(60, 60), Qt::LeftButton);
  ASSERT_TRUE(child->Hub()->SelectPixelExists());

  const struct {
    const char* what;
    std::function<void()> tool;
    QPoint from, to;
    int shown;
  } cases[] = {
      {"selection: into the selected pixels", [] { neet::MangaTool().SetSelectRect(); }, At(150, 150), At(40, 40),
       TMDIChild::ScreenCursorOf(neet::cursorSelectMove)},
      {"selection: out of the selected pixels", [] { neet::MangaTool().SetSelectRect(); }, At(40, 40),
       At(150, 150), TMDIChild::ScreenCursorOf(neet::cursorSelect)},
      {"brush: out of the selection", [] { neet::MangaTool().SetBrushNormal(); }, At(40, 40), At(150, 150),
       TMDIChild::ScreenCursorOf(neet::cursorBrushDisabled)},
      {"brush: into the selection", [] { neet::MangaTool().SetBrushNormal(); }, At(150, 150), At(40, 40),
       TMDIChild::ScreenCursorOf(neet::cursorBrush)},
      {"wand: off the canvas", [] { neet::MangaTool().SetSelectWand(); }, At(150, 150), At(-5, 150),
       TMDIChild::kCursorForbidden},
      {"eyedropper: off the canvas", [] { neet::MangaTool().SetViewSpoit(); }, At(150, 150), At(150, -5),
       TMDIChild::kCursorForbidden},
  };
  for (const auto& c : cases) {
    c.tool();
    Mouse(QEvent::MouseMove, c.from, Qt::NoButton);
    Mouse(QEvent::MouseMove, c.to, Qt::NoButton);
    EXPECT_EQ(child->CursorNumber(), c.shown) << c.what;
  }
}

}  // namespace

// Every text of the document window's status bar reads whole at the
// window's first size, in each language: the pointer's place and the
// rectangle, ellipse and move drags on a canvas of five-digit sides, with
// the size panels beside them, or in their place while a text needs it.
TEST_F(MdiChildInputTest, StatusTextsOfDragsReadWholeAtTheFirstSize) {
  TMDIChild* large = form.CreateDocument(30000, 20000, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(large, nullptr);
  form.SetChildViewSetting(large);
  large->Zoom(0.015);
  large->ViewVcl().SetViewCenter(15000, 10000);
  child = large;
  QApplication::processEvents();
  struct Drag {
    const char* name;
    void (*tool)();
    QPointF from, to;
  };
  const Drag drags[] = {
      {"pointer", [] { neet::MangaTool().SetBrushNormal(); }, {12345, 12345}, {29876, 19876}},
      {"rectangle selection", [] { neet::MangaTool().SetSelectRect(); }, {12345, 18765}, {29876, 10123}},
      {"ellipse selection", [] { neet::MangaTool().SetSelectEllipse(); }, {29876, 19876}, {12345, 10123}},
      {"move", [] { neet::MangaTool().SetMove(); }, {29876, 19876}, {10234, 10345}},
      {"measure", [] { neet::MangaTool().SetViewRuler(); }, {12345, 18765}, {29876, 10123}},
  };
  const auto checkPanels = [&](const char* when) {
    QApplication::processEvents();
    for (QLabel* panel : child->StatusPanel) {
      if (!panel->isVisible()) continue;
      EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
          << when << ": " << panel->text().toStdString();
    }
  };
  for (int language : {0, 1, 2}) {
    neet::LanguageScope scope(language);
    for (const Drag& d : drags) {
      SCOPED_TRACE(testing::Message() << "language " << language << ", " << d.name);
      d.tool();
      const QPoint from = At(d.from.x(), d.from.y());
      const QPoint to = At(d.to.x(), d.to.y());
      Mouse(QEvent::MouseMove, from, Qt::NoButton);
      checkPanels("before");
      if (std::string(d.name) == "pointer") continue;
      Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
      Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
      Mouse(QEvent::MouseMove, to, Qt::LeftButton);
      EXPECT_FALSE(child->StatusPanel[TMDIChild::kStatusPanels - 1]->text().isEmpty());
      checkPanels("dragging");
      Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
      // A click drops the selection, so that the move drags nothing.
      neet::MangaTool().SetSelectRect();
      Click(At(100, 100), At(100, 100), Qt::LeftButton);
    }
  }
  // A short text again: every size panel is back.
  neet::MangaTool().SetBrushNormal();
  Mouse(QEvent::MouseMove, At(5, 5), Qt::NoButton);
  checkPanels("back");
  for (QLabel* panel : child->StatusPanel) {
    EXPECT_TRUE(panel->isVisible()) << panel->text().toStdString();
    EXPECT_EQ(panel->font(), child->StatusPanel[0]->font()) << "at the bar's own size again";
  }
}
