// The tool window with the pen and the pointer: turning the pen over to its
// eraser end is a passing switch, the tip brings back the tool the user
// chose, and a tool chosen under the resting pointer shows its cursor.
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/input/tablet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QWindow>

#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_toolbar.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_state_filter.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace tool_window_pen_test {

// Reports a pen attached, so the tablet reader opens.
class AttachedPen : public RecordingServices {
 public:
  bool TabletPresent() override { return true; }
};

class ToolWindowPenTest : public ::testing::Test {
 public:
  ToolWindowPenTest() {
    services.answer = platform::MessageResult::Cancel;
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    saved_.Copy(&neet::MangaTool());
    // The pen reaches the main window's hook through the key filter.
    qApp->installEventFilter(&keyFilter);
    form.FormCreate(&keyFilter);
    form.show();
    FormToolbar = &toolbar;
    toolbar.FormCreate(neet::CConfigFile());
    toolbar.SetActiveTool(0, false);
    child = form.CreateDocument(200, 200, 600, neet::layerType32, true, neet::Bpp32(0xffffffff), -1);
    form.SetChildViewSetting(child);
    QApplication::processEvents();
    form.Tablet->Initialize(nullptr, 0);
    form.MainConfig.tailMode = 1;  // the eraser end erases
  }
  ~ToolWindowPenTest() override {
    FormToolbar = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* c = dynamic_cast<TMDIChild*>(sub->widget())) c->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->removeEventFilter(&keyFilter);
    neet::MangaTool().Copy(&saved_);
    qunsetenv("XDG_CONFIG_HOME");
  }
  // The pen hovering over the canvas with its tip or its eraser end.
  void Hover(bool eraser) {
    static const QPointingDevice* tip = new QPointingDevice(
        QStringLiteral("pen"), 87, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    static const QPointingDevice* end = new QPointingDevice(
        QStringLiteral("eraser"), 88, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const QPointF global = child->CanvasWidget->mapToGlobal(QPointF(50, 50));
    QTabletEvent event(QEvent::TabletMove, eraser ? end : tip, form.mapFromGlobal(global), global, 0.0, 0, 0, 0, 0, 0,
                       Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(form.windowHandle(), &event);
  }

  QTemporaryDir home_;
  neet::LanguageScope japanese_{0};
  AttachedPen services;
  platform::KeyStateFilter keyFilter;
  neet::CMangaTool saved_;
  TMainForm form;
  TFormToolbar toolbar{&form};
  TMDIChild* child = nullptr;
};

TEST_F(ToolWindowPenTest, TheTipBringsBackTheChosenToolAfterTheEraserEnd) {
  const struct {
    int tool;
    bool (neet::CMangaTool::*is)() const;
  } cases[] = {{0, &neet::CMangaTool::IsBrushBrush}, {16, &neet::CMangaTool::IsSelectRect}, {24, &neet::CMangaTool::IsViewMove}};
  for (const auto& c : cases) {
    toolbar.SetActiveTool(c.tool, false);
    for (int turn = 0; turn < 2; ++turn) {
      Hover(true);
      ASSERT_TRUE(form.EraserSwitched()) << c.tool;
      EXPECT_TRUE(neet::MangaTool().IsBrushErase()) << c.tool;
      EXPECT_EQ(TFormToolbar::ToolIndex(), 1);
      Hover(false);
      ASSERT_FALSE(form.EraserSwitched()) << c.tool;
      EXPECT_TRUE((neet::MangaTool().*c.is)()) << c.tool << " turn " << turn;
      EXPECT_EQ(TFormToolbar::ToolIndex(), c.tool);
    }
  }
}

// A tool chosen by its key while the pointer rests on the canvas shows its
// own picture there at once, the one a move in place would show.
TEST_F(ToolWindowPenTest, AToolChosenUnderTheRestingPointerShowsItsCursor) {
  const QPoint rest(60, 60);
  auto move = [&] {
    QMouseEvent event(QEvent::MouseMove, QPointF(rest), child->CanvasWidget->mapToGlobal(QPointF(rest)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(child->CanvasWidget, &event);
  };
  move();
  int before = child->CursorNumber();
  for (const char* action : {"ActionToolSelectRect", "ActionToolEraser", "ActionToolHandMove", "ActionToolBrush"}) {
    ASSERT_TRUE(form.Action(QString::fromLatin1(action))->Execute()) << action;
    const int shown = child->CursorNumber();
    move();
    EXPECT_EQ(shown, child->CursorNumber()) << action;
    EXPECT_NE(shown, before) << action;
    before = child->CursorNumber();
  }
}

}  // namespace tool_window_pen_test
