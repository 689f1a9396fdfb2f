// The navigator: buttons and status panels that follow the active document,
// the frame-time caption, and drags that belong to the document they began
// on.
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/mdi_child.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "app/brushlayer/form_layer.h"
#include "platform/qt/image_display_widget.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

namespace {

class NavigatorTest : public ::testing::Test {
 public:
  NavigatorTest() {
    services.answer = platform::MessageResult::Cancel;
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.show();
    FormNavi = &navi;
    navi.resize(220, 220);
    navi.ShowTool();
  }
  ~NavigatorTest() override {
    FormNavi = nullptr;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }
  TMDIChild* NewDocument() {
    TMDIChild* child = form.CreateDocument(600, 400, 600, neet::layerType32, false, neet::Bpp32(0), -1);
    form.SetChildViewSetting(child);
    child->Zoom(2.0);
    navi.UpdateToolbar();
    navi.FormResize();
    return child;
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button) {
    Mouse(type, p, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button));
  }
  // held: the buttons down after the event.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* panel = navi.PanelView();
    QMouseEvent event(type, QPointF(p), panel->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(panel, &event);
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button, const std::function<void()>& between = {}) {
    Mouse(QEvent::MouseButtonPress, from, button);
    if (between) between();
    Mouse(QEvent::MouseMove, (from + to) / 2, button);
    Mouse(QEvent::MouseMove, to, button);
    Mouse(QEvent::MouseButtonRelease, to, button);
  }
  static void Press(QWidget* target, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), target->mapToGlobal(QPointF(4, 4)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  QTemporaryDir home_;
  neet::LanguageScope japanese_{0};
  RecordingServices services;
  TMainForm form;
  TFormNavi navi{&form};
};

TEST_F(NavigatorTest, ButtonsAndPanelsFollowTheDocument) {
  navi.UpdateToolbar();
  EXPECT_FALSE(navi.ToolBar()->isVisibleTo(&navi));
  EXPECT_TRUE(navi.Panel(0)->text().isEmpty());
  TMDIChild* child = NewDocument();
  EXPECT_TRUE(navi.ToolBar()->isVisibleTo(&navi));
  EXPECT_TRUE(navi.Button(TFormNavi::kZoomDefault)->isEnabled());
  EXPECT_FALSE(navi.Button(TFormNavi::kDefault)->isEnabled());
  // "100%" on the press of any button; then it is off.
  Press(navi.Button(TFormNavi::kZoomDefault), Qt::RightButton);
  EXPECT_DOUBLE_EQ(child->View()->info->zoom, 1.0);
  EXPECT_FALSE(navi.Button(TFormNavi::kZoomDefault)->isEnabled());
  Press(navi.Button(TFormNavi::kFlip), Qt::LeftButton);
  EXPECT_TRUE(child->View()->info->UseMirror());
  EXPECT_TRUE(navi.Button(TFormNavi::kDefault)->isEnabled());

  // The names of the steps Undo and Redo would take; an unnamed step shows
  // nothing, not a lone "<< ".
  child->Undo()->Clear();
  form.DoSelect(0);
  const std::string name = child->Undo()->NextUndo()->name;
  EXPECT_EQ(navi.Panel(0)->text(), QStringLiteral("<< ") + QString::fromStdString(name));
  EXPECT_TRUE(navi.Panel(1)->text().isEmpty());
  form.UndoRedo(0);
  EXPECT_EQ(navi.Panel(1)->text(), QStringLiteral(">> ") + QString::fromStdString(name));
  child->Undo()->PushUndoLayer(child->Engine()->ActiveLayer(), child->Engine()->ActiveIndex(), "");
  navi.UpdateControl();
  EXPECT_TRUE(navi.Panel(0)->text().isEmpty());

  // A name longer than its half of the bar ends in an ellipsis inside it;
  // the whole name is the tip.
  const std::string longName = "Layer (Combine all visible layers into one new layer)";
  child->Undo()->PushUndoLayer(child->Engine()->ActiveLayer(), child->Engine()->ActiveIndex(), longName);
  navi.UpdateControl();
  const QLabel* panel = navi.Panel(0);
  EXPECT_TRUE(panel->text().endsWith(QChar(0x2026))) << panel->text().toStdString();
  EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), navi.width() / 2);
  EXPECT_EQ(panel->toolTip(), QStringLiteral("<< ") + QString::fromStdString(longName));
}

// The layer window's commands announce their step to the undo window
// alone: the navigator's status must name it all the same, as the step
// that Undo would take now, not one from before.
TEST_F(NavigatorTest, StatusNamesTheStepOfALayerWindowCommand) {
  TFormUndo undoWindow(&form);
  TFormLayer layers(&form);
  struct Registered {
    Registered(TFormUndo* u, TFormLayer* l) {
      FormUndo = u;
      FormLayer = l;
    }
    ~Registered() {
      FormUndo = nullptr;
      FormLayer = nullptr;
    }
  } registered(&undoWindow, &layers);
  TMDIChild* child = NewDocument();
  child->Undo()->Clear();
  navi.UpdateControl();
  // Consecutive commands with different names: a name left standing shows.
  const std::function<void()> commands[] = {
      [&] { layers.To8bpp(false); },
      [&] { layers.AddLayer32(); },
      [&] { layers.To8bpp(false); },
  };
  for (const auto& command : commands) {
    const int edits = child->Undo()->EditCount();
    command();
    ASSERT_EQ(child->Undo()->EditCount(), edits + 1);
    const neet::TUndoData* step = child->Undo()->NextUndo();
    ASSERT_NE(step, nullptr);
    // The tip holds the whole name; the panel may show it shortened.
    EXPECT_EQ(navi.Panel(0)->toolTip(), QStringLiteral("<< ") + QString::fromStdString(step->name));
  }
}

TEST_F(NavigatorTest, FrameTimeCaption) {
  NewDocument();
  navi.FpsCaption(0);
  EXPECT_TRUE(navi.StatusBar()->currentMessage().isEmpty());
  for (int i = 0; i < 8; ++i) navi.FpsCaption(3);
  EXPECT_EQ(navi.StatusBar()->currentMessage(), "3 [ms] / 333 [fps] ");
  // The ring is never cleared: zeros bring the average down step by step,
  // and an average of 0 leaves the last text.
  for (int i = 0; i < 8; ++i) navi.FpsCaption(0);
  EXPECT_EQ(navi.StatusBar()->currentMessage(), "1 [ms] / 1000 [fps] ");
  navi.ClearCaption();
  EXPECT_TRUE(navi.StatusBar()->currentMessage().isEmpty());
}

TEST_F(NavigatorTest, DragsScrollOrZoomAndRefreshTheBrushWindowsAfterZooming) {
  TMDIChild* child = NewDocument();
  const neet::CMangaViewInfo& info = *child->View()->info;
  const double x = info.viewX, y = info.viewY;
  Drag(QPoint(60, 80), QPoint(150, 140), Qt::LeftButton);
  EXPECT_TRUE(info.viewX != x || info.viewY != y);
  EXPECT_EQ(navi.BrushRefreshes(), 0);
  const double zoom = info.zoom;
  Drag(QPoint(100, 100), QPoint(100, 130), Qt::RightButton);
  EXPECT_NE(info.zoom, zoom);
  EXPECT_GT(info.zoom, 0.0);
  EXPECT_EQ(navi.BrushRefreshes(), 1);
  // A pointer thrown far up in one step gives no zoom at all, not a
  // negative one.
  Drag(QPoint(100, 150), QPoint(100, -400), Qt::RightButton);
  EXPECT_GT(info.zoom, 0.0);
}

// A drag whose release went to another window (focus taken while the
// button was held, a pen lifted out of range) ends there: the pointer
// passing over the panel with no button held neither scrolls nor zooms.
TEST_F(NavigatorTest, ReleaseLostElsewhereEndsTheDrag) {
  TMDIChild* child = NewDocument();
  const neet::CMangaViewInfo& info = *child->View()->info;
  for (const bool deactivate : {true, false}) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      SCOPED_TRACE(std::string(deactivate ? "deactivated" : "released outside") +
                   (button == Qt::LeftButton ? ", left" : ", right"));
      Mouse(QEvent::MouseButtonPress, QPoint(60, 80), button);
      const double x = info.viewX, y = info.viewY, zoom = info.zoom;
      if (deactivate) {
        QEvent event(QEvent::WindowDeactivate);
        QApplication::sendEvent(&navi, &event);
      }
      for (const QPoint p : {QPoint(150, 140), QPoint(100, 200), QPoint(30, 20)})
        Mouse(QEvent::MouseMove, p, Qt::NoButton);
      EXPECT_EQ(info.viewX, x);
      EXPECT_EQ(info.viewY, y);
      EXPECT_EQ(info.zoom, zoom);
      const int refreshes = navi.BrushRefreshes();
      Mouse(QEvent::MouseButtonRelease, QPoint(30, 20), button);
      EXPECT_EQ(navi.BrushRefreshes(), refreshes) << "Qt's late release is dropped";
    }
  }
}

// Every release ends the drag, also one while another button is still held:
// the pointer going on with that button down neither scrolls nor zooms. A
// side button (back, forward) is not a drag button at all.
TEST_F(NavigatorTest, EveryReleaseEndsTheDragAndSideButtonsDoNothing) {
  TMDIChild* child = NewDocument();
  const neet::CMangaViewInfo& info = *child->View()->info;
  for (const bool leftFirst : {true, false}) {
    SCOPED_TRACE(leftFirst ? "left, then right" : "right, then left");
    const Qt::MouseButton first = leftFirst ? Qt::LeftButton : Qt::RightButton;
    const Qt::MouseButton second = leftFirst ? Qt::RightButton : Qt::LeftButton;
    Mouse(QEvent::MouseButtonPress, QPoint(60, 80), first);
    Mouse(QEvent::MouseButtonPress, QPoint(60, 80), second, first | second);
    Mouse(QEvent::MouseButtonRelease, QPoint(60, 80), first, second);
    const double x = info.viewX, y = info.viewY, zoom = info.zoom;
    for (const QPoint p : {QPoint(150, 140), QPoint(100, 200), QPoint(30, 20)})
      Mouse(QEvent::MouseMove, p, Qt::NoButton, second);
    EXPECT_EQ(info.viewX, x);
    EXPECT_EQ(info.viewY, y);
    EXPECT_EQ(info.zoom, zoom);
    Mouse(QEvent::MouseButtonRelease, QPoint(30, 20), second);
  }
  const double x = info.viewX, y = info.viewY;
  Drag(QPoint(60, 80), QPoint(150, 140), Qt::BackButton);
  EXPECT_EQ(info.viewX, x);
  EXPECT_EQ(info.viewY, y);
}

// The drag holds the mouse: past the panel's edges the view goes on
// following the pointer until the document window's scroll bars reach
// their ends, and stops there, so the bars still show where the view is and
// their next step moves it by one step.
TEST_F(NavigatorTest, LeftDragFollowsThePointerPastThePanelUntilTheScrollBarsEnd) {
  TMDIChild* child = NewDocument();
  // Zoomed out, the bars' ends lie well beyond the panel's edges.
  child->Zoom(0.5);
  navi.FormResize();
  const QSize panel = navi.PanelView()->size();
  const QPoint middle(panel.width() / 2, TFormNavi::kToolBarHeight + (panel.height() - TFormNavi::kToolBarHeight) / 2);
  const struct {
    const char* side;
    QPoint edge, outward;
    QScrollBar* bar;
    bool toMinimum;
  } cases[] = {
      {"left", QPoint(0, middle.y()), QPoint(-1, 0), child->ScrollBarX, true},
      {"right", QPoint(panel.width() - 1, middle.y()), QPoint(1, 0), child->ScrollBarX, false},
      {"top", QPoint(middle.x(), TFormNavi::kToolBarHeight), QPoint(0, -1), child->ScrollBarY, true},
      {"bottom", QPoint(middle.x(), panel.height() - 1), QPoint(0, 1), child->ScrollBarY, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    auto centre = [child] {
      double x = 0, y = 0;
      child->View()->GetViewCenter(x, y);
      return QPointF(x, y);
    };
    auto along = [&c](QPointF p) { return c.outward.x() != 0 ? p.x() * c.outward.x() : p.y() * c.outward.y(); };
    Mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    Mouse(QEvent::MouseMove, c.edge, Qt::LeftButton);
    const double atEdge = along(centre());
    ASSERT_NE(c.bar->value(), c.toMinimum ? c.bar->minimum() : c.bar->maximum());
    Mouse(QEvent::MouseMove, c.edge + c.outward * 15, Qt::LeftButton);
    EXPECT_GT(along(centre()), atEdge + 10) << "past the edge the view goes on";
    Mouse(QEvent::MouseMove, c.edge + c.outward * 5000, Qt::LeftButton);
    const double atEnd = along(centre());
    // The hub centres on whole image pixels: at this zoom that may stop
    // the bar one position short of its end, never past it.
    EXPECT_NEAR(c.bar->value(), c.toMinimum ? c.bar->minimum() : c.bar->maximum(), 1);
    Mouse(QEvent::MouseMove, c.edge + c.outward * 9000, Qt::LeftButton);
    EXPECT_EQ(along(centre()), atEnd) << "the view stops where the bar ends";
    Mouse(QEvent::MouseButtonRelease, c.edge + c.outward * 9000, Qt::LeftButton);
    const neet::CMangaViewInfo& info = *child->View()->info;
    const double x = info.viewX, y = info.viewY;
    c.bar->triggerAction(c.toMinimum ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    EXPECT_NEAR(std::abs(info.viewX - x) + std::abs(info.viewY - y), c.bar->singleStep(), 1.0);
  }
}

// A left double click resets the turn and the mirror.
TEST_F(NavigatorTest, DoubleClickResetsTheTurnAndMirror) {
  TMDIChild* child = NewDocument();
  Press(navi.Button(TFormNavi::kFlip), Qt::LeftButton);
  ASSERT_TRUE(child->View()->info->UseRM());
  const QPoint p(100, 100);
  Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
  Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
  EXPECT_FALSE(child->View()->info->UseRM());
  EXPECT_FALSE(navi.Button(TFormNavi::kDefault)->isEnabled());
}

// After a right-drag zoom the document window's scroll bars span the canvas
// at the new zoom: the next step on a bar scrolls by one step, it does not
// throw the view to where the old range had clamped the bar.
TEST_F(NavigatorTest, ScrollBarsFollowAZoomByRightDrag) {
  TMDIChild* child = NewDocument();
  const neet::CMangaViewInfo& info = *child->View()->info;
  Drag(QPoint(100, 100), QPoint(100, 300), Qt::RightButton);
  ASSERT_GT(info.zoom, 6.0);
  for (QScrollBar* bar : {child->ScrollBarX, child->ScrollBarY}) {
    const double x = info.viewX, y = info.viewY;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(std::abs(info.viewX - x) + std::abs(info.viewY - y), bar->singleStep(), 1.0)
        << bar->objectName().toStdString();
  }
}

// The preview is rendered again only once the active layer's edit has
// rested a second and no press is held on the canvas, not at every tick of
// a stroke.
TEST_F(NavigatorTest, PreviewFollowsTheDocumentOnceAnEditHasRested) {
  TMDIChild* child = NewDocument();
  form.TimerWatchTimer();  // the new document's refresh
  neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  ASSERT_NE(layer, nullptr);
  const neet::NRECT* dirty = child->Engine()->Merged().DirtyRect();
  uint32_t now = 0;
  form.TimerClock = [&now] { return now; };
  const struct {
    uint32_t sinceEdit;
    bool held, rendered;
  } cases[] = {{100, false, false}, {900, false, false}, {1500, true, false}, {1500, false, true}};
  for (const auto& c : cases) {
    layer->Edit();
    child->Engine()->Merged().AddDirty(0, 0, 10, 10);
    child->Hub()->MouseEvent().pressed = c.held;
    now = layer->EditTime() + c.sinceEdit;
    form.TimerWatchTimer();
    EXPECT_EQ(dirty->IsNull(), c.rendered) << c.sinceEdit << " " << c.held;
  }
  child->Hub()->MouseEvent().pressed = false;
  form.TimerClock = nullptr;
}

TEST_F(NavigatorTest, ADragActsOnlyOnTheDocumentItBeganOn) {
  TMDIChild* first = NewDocument();
  TMDIChild* second = NewDocument();
  auto activate = [this](TMDIChild* child) {
    form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    QApplication::processEvents();
  };
  // Both windows laid out once, so activation moves neither view.
  activate(first);
  activate(second);
  activate(first);
  activate(second);
  const neet::CMangaViewInfo& a = *first->View()->info;
  const neet::CMangaViewInfo& b = *second->View()->info;
  const double ax = a.viewX, ay = a.viewY;
  double bx = 0, by = 0;
  ASSERT_EQ(form.AC(), second);
  // The press centres the view it began on; then the other window becomes
  // active and the rest of the drag moves neither.
  Drag(QPoint(60, 80), QPoint(150, 140), Qt::LeftButton, [&] {
    bx = b.viewX;
    by = b.viewY;
    activate(first);
  });
  ASSERT_EQ(form.AC(), first);
  EXPECT_EQ(a.viewX, ax);
  EXPECT_EQ(a.viewY, ay);
  EXPECT_EQ(b.viewX, bx);
  EXPECT_EQ(b.viewY, by);
}

}  // namespace
