// The document window's own input: the canvas's pointer, wheel, double-click
// and key events go to the input hub, whose flag word goes to the update
// broadcast; a click that draws nothing opens one of the three click menus.
#include "app/shell/mdi_child.h"

#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/frame_division.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/dev/form_debug_log.h"
#include "app/objects/form_object.h"
#include "app/registry/window_registry.h"
#include "app/shell/click_menu_items.h"
#include "app/shell/main_form.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_strings.h"

namespace {

// A middle click opens a menu when its release stays this close to the
// press, in pixels and milliseconds.
constexpr int kMiddleSlack = 9;
constexpr uint32_t kMiddleTime = 299;
constexpr int kKeyModeHandMove = 1;
constexpr int kKeyModeStraight = 10;
constexpr uint16_t kKeyAlt = 0x12;
// The brush figures whose right click closes the figure instead of
// opening a menu: polyline, polygon, curve.
constexpr int64_t kFigurePolyline = 2;
constexpr int64_t kFigurePolygon = 3;
constexpr int64_t kFigureCurve = 6;

QAction* Item(QMenu* menu, const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); }

void SetItem(QMenu* menu, const char* name, int caption, bool checked, bool enabled) {
  QAction* action = Item(menu, name);
  if (!action) return;
  action->setText(neet::ToQString(ChildStr(caption)));
  if (action->isCheckable()) action->setChecked(checked);
  action->setEnabled(enabled);
}

}  // namespace

void TMDIChild::InstallInput() {
  platform::MouseHandlers handlers;
  handlers.down = [this](int x, int y, neet::TButtonType button) { FormMouseDown(button, x, y); };
  handlers.up = [this](int x, int y, neet::TButtonType button) { FormMouseUp(button, x, y); };
  handlers.move = [this](int x, int y) { FormMouseMove(x, y); };
  handlers.doubleClick = [this](int, int, neet::TButtonType) { FormDblClick(); };
  handlers.wheel = [this](int, int, int delta) { ZoomByNotches(wheelSteps_.Add(delta)); };
  mouseOrder_.SetHandlers(std::move(handlers));
  // A button let go outside the window whose release never came would
  // leave the stroke or drag armed: the next move would go on drawing.
  mouseOrder_.SetEndLostReleases(true);
  mouseOrder_.SetDevicePixelsOf(CanvasWidget);
  CanvasWidget->installEventFilter(this);
  // The wheel over the status bar zooms too, about the view centre since
  // the pointer is not inside the canvas.
  StatusBar->installEventFilter(this);
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StatusBar) {
    if (event->type() == QEvent::Wheel) return mouseOrder_.Handle(event);
    return QWidget::eventFilter(watched, event);
  }
  if (watched != CanvasWidget) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // A held key repeats its press only, as the hub expects: a release
      // of a repeat pair would make a held Space flap.
      if (platform::IsRepeatRelease(*key)) return true;
      const uint16_t vk = platform::VirtualKeyFromEvent(*key);
      if (event->type() == QEvent::KeyPress)
        FormKeyDown(vk);
      else
        FormKeyUp(vk);
      // Taken here, so the main window's key handlers (which forward keys
      // of the tool windows) do not hand the same key to the hub again.
      // Tab too: it is a tool key, not a focus move.
      return true;
    }
    case QEvent::ScreenChangeInternal:
      // Moved to a screen of another scale: the same logical size covers
      // another count of screen pixels, and the view must be sized to them.
      if (CanvasWidget->ClientSize() != QSize(view_.ClientWidth(), view_.ClientHeight())) FormResize();
      return false;
    case QEvent::Paint:
      // Moved within the window on a 150 % screen, the canvas may show a
      // screen pixel more or less; the view follows once this paint is done.
      if (CanvasWidget->ClientSize() != QSize(view_.ClientWidth(), view_.ClientHeight()))
        QTimer::singleShot(0, this, [this] {
          if (CanvasWidget->ClientSize() != QSize(view_.ClientWidth(), view_.ClientHeight())) FormResize();
        });
      return false;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      // The main window's hook reads the pen; left unaccepted, Qt makes
      // the mouse events from it.
      event->ignore();
      return true;
    case QEvent::Leave:
      // The status keeps the last place the pointer had over the canvas
      // (a move to a place beside the canvas would show where the pointer
      // never was); only the inside state follows it out.
      CheckCursorInside();
      return true;
    case QEvent::WindowDeactivate:
      // The button held on the canvas ends with the focus, its release
      // going elsewhere. So does a pen stroke, which outlives a release:
      // the pen, still down, would go on drawing behind the window that
      // took the focus (a message box come up under it).
      mouseOrder_.Handle(event);
      if (event_.BrushEvent().running) EndInputLeftBehind();
      return false;
    case QEvent::Enter:
      // Back over the canvas when a menu or dialog over it closes, the
      // pointer sends no move until it stirs: one at its place now keeps
      // the status from showing where it was before.
      if (!event_.MousePressed() && QGuiApplication::mouseButtons() == Qt::NoButton) {
        const QPoint p = mouseOrder_.PointerNow();
        FormMouseMove(p.x(), p.y());
      }
      return false;
    default:
      return mouseOrder_.Handle(event) || QWidget::eventFilter(watched, event);
  }
}

bool TMDIChild::InputRefused() const {
  return Busy() || (view_.filter && view_.filter->Active()) || neet::InLongOperation();
}

void TMDIChild::FormMouseDown(neet::TButtonType button, int x, int y) {
  pressEndsTextPopup_ = std::exchange(textPopupDoubleClick_, false);
  // Another button under a drag: the drag's button stays the one its moves
  // and its release report.
  if (InputRefused() || event_.MouseEvent().OtherButton(button)) return;
  // A key let go while the document was busy, or while another window had
  // the keyboard, would keep the hand or the straight line on for this click;
  // a modifier held since before the program had the focus would be missed.
  event_.FollowKeysHeldElsewhere(Handle());
  const int keyMode = event_.keyMode;
  pressButton_ = button;
  pressOpen_ = true;
  if (button == neet::btnMiddle) middleTime_ = neet::NTick();
  pressX_ = x;
  pressY_ = y;
  // The taper switches follow the brush the stroke is about to use.
  main_.UpdateIriNuki();
  const int flags = event_.OnMouseDown(Handle(), button, x, y, MousePressure);
  if (MainForm) MainForm->FormUpdate(flags);
  UpdateCaption();
  UpdateCursor(event_.Cursor());
  if (keyMode == kKeyModeStraight) {
    if (FormDebugLog) FormDebugLog->PushString("Straight:");
    StrokeDebugLog(true);
  }
}

void TMDIChild::FormMouseMove(int x, int y) {
  // While busy the hub is left alone: its colour caption reads pixels that
  // the running operation is changing.
  if (InputRefused()) {
    UpdateCursor(event_.Cursor());
  } else {
    event_.FollowKeysHeldElsewhere(Handle());
    const uint64_t start = neet::NTick();
    const int flags = event_.OnMouseMove(Handle(), neet::TButtonType(pressButton_), x, y, MousePressure);
    if (MainForm) MainForm->FormUpdate(flags);
    // While the view is dragged the navigator shows how long a step takes.
    if (FormNavi && event_.MouseEvent().HandMode() != 0) FormNavi->FpsCaption(uint32_t(neet::NTick() - start));
    UpdateCaption();
    // The move has taken the handle, the selection and the canvas edge under
    // the new point: the picture must say what a press there will do, not
    // what it would have done where the move came from.
    UpdateCursor(event_.Cursor());
  }
  CheckCursorInside();
  ScrollDebugLog(neet::IsKeydown(platform::VK_SPACE));
}

void TMDIChild::FormMouseUp(neet::TButtonType released, int x, int y) {
  if (InputRefused() || event_.MouseEvent().OtherButton(released)) return;
  // Its press already ended where the drag stood: nothing is placed and no
  // menu opens, here or in the document now active.
  if (!pressOpen_) {
    UpdateCursor(event_.Cursor());
    return;
  }
  pressOpen_ = false;
  if (PanelTransform->isVisible() && view_.floating) BitBtnOk->setEnabled(view_.floating->TransformEnabled());
  const bool stroke = event_.BrushEvent().running;
  const int32_t button = pressButton_;
  const int flags = event_.OnMouseUp(Handle(), neet::TButtonType(button), x, y, MousePressure);
  if (MainForm) MainForm->FormUpdate(flags);
  const QPoint global = platform::GlobalAt(CanvasWidget, QPoint(x, y));

  const neet::CMangaEventMouse& mouse = event_.MouseEvent();
  // A release that never came (the button let go outside the window, or the
  // focus lost) ends the drag, but it is no click: no menu, no new text.
  // Nor is the end of a double click that opened a text's dialog.
  const bool clicked = !mouseOrder_.EndingLostRelease() && !pressEndsTextPopup_;
  bool menuClick = false;
  if (clicked && event_.NoKeydown()) {
    if (button == neet::btnRight)
      menuClick = x == mouse.pressX && y == mouse.pressY;
    else if (button == neet::btnMiddle)
      menuClick = std::abs(pressX_ - x) <= kMiddleSlack && std::abs(pressY_ - y) <= kMiddleSlack &&
                  uint32_t(neet::NTick() - middleTime_) <= kMiddleTime;
  }
  if (menuClick) ClickMenu(button, x, y, global);

  // A click of the text tool whose press and release both lie where no text
  // could be edited places a new text object at the release. The text tool
  // chosen under another tool's drag waits for its own press.
  double pressIx = 0, pressIy = 0, ix = 0, iy = 0;
  view_.ClientToImage(mouse.pressX, mouse.pressY, pressIx, pressIy);
  view_.ClientToImage(x, y, ix, iy);
  if (clicked && FormObject && mouse.pressTool.IsText() && event_.CanAddText(int(pressIx), int(pressIy)) &&
      event_.CanAddText(int(ix), int(iy)))
    FormObject->AddText(int(ix), int(iy));
  if (FormNavi) {
    FormNavi->ClearCaption();
    FormNavi->UpdateControl();
  }
  UpdateCaption();
  UpdateCursor(event_.Cursor());
  StrokeDebugLog(stroke);
  if (FormUndo) FormUndo->UpdateControl();
}

void TMDIChild::ClickMenu(int32_t /*button*/, int /*x*/, int /*y*/, QPoint global) {
  const neet::CMangaEventMouse& mouse = event_.MouseEvent();
  int frame = -1;
  const bool canDivide = neet::CanEventDivFrameRect(&event_, int(mouse.snapImageX), int(mouse.snapImageY), &frame);
  PrepareClickMenus(canDivide);
  const neet::CMangaTool& tool = neet::MangaTool();
  const neet::CMangaAlign& align = *main_.SharedAlign();
  if (tool.IsBrush()) {
    const int64_t figure = main_.Control().brushMode;
    const bool curveSetting = align.Brush() == neet::alignBrushCurve && align.editing;
    const bool figureCloses = figure == kFigurePolyline || figure == kFigurePolygon || figure == kFigureCurve;
    if (!curveSetting && !figureCloses) RunMenu(PopupMenuBrush, global);
  } else if (tool.IsSelect() || tool.IsFill()) {
    if (!tool.IsSelectPolygon() && !tool.IsFillPolygon() && !tool.IsFillLine() && !tool.IsFillFrame())
      RunMenu(PopupMenuShape, global);
  } else if (!tool.IsView()) {
    RunMenu(PopupMenuDiv, global);
  }
}

void TMDIChild::PrepareClickMenus(bool canDivide) {
  const neet::CMangaAlign& align = *main_.SharedAlign();
  const int snap = align.Brush();
  for (int kind = 0; kind < 8; ++kind) SetItem(PopupMenuBrush, kBrushSnapItems[kind], 10 + kind, snap == kind, true);
  const bool curve = snap == neet::alignBrushCurve;
  SetItem(PopupMenuBrush, "ItemSnapWay", 18, false, snap == neet::alignBrushParallel);
  SetItem(PopupMenuBrush, "ItemSnapCenter", 19, false,
          snap == neet::alignBrushRadial || snap == neet::alignBrushCircle);
  SetItem(PopupMenuBrush, "ItemCurveSnapCenter", 24, false, curve);
  SetItem(PopupMenuBrush, "ItemCurveSnapCenterEnd", 25, false, curve && align.fixedCentreSet);
  SetItem(PopupMenuBrush, "ItemCurveSnapFixed", 26, align.noScale, curve);

  const int shape = align.Shape();
  for (int kind = 0; kind < 4; ++kind) SetItem(PopupMenuShape, kShapeSnapItems[kind], 20 + kind, shape == kind, true);

  QMenu* const menus[] = {PopupMenuShape, PopupMenuBrush, PopupMenuDiv};
  for (int i = 0; i < 3; ++i) {
    SetItem(menus[i], kDivisionItems[i].row, 27, false, canDivide);
    SetItem(menus[i], kDivisionItems[i].column, 28, false, canDivide);
    SetItem(menus[i], kDivisionItems[i].koma, 29, false, canDivide);
  }
}

// The chosen item's command runs once the release has finished (text,
// navigator, caption and cursor), as a command posted to the queue would.
// Pointer moves queued before it would shift the hub's positions to where
// the menu item was: the command gets those of the click.
void TMDIChild::RunMenu(QMenu* menu, QPoint global) {
  const MenuPoint point = MenuClickPoint();
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QAction* action : menu->actions()) blockers.push_back(std::make_unique<QSignalBlocker>(action));
  QAction* chosen = menu->exec(global);
  blockers.clear();
  if (!chosen) return;
  QTimer::singleShot(0, chosen, [this, chosen, point] {
    menuPoint_ = point;
    Q_EMIT chosen->triggered(chosen->isChecked());
    menuPoint_.reset();
  });
}

void TMDIChild::FormDblClick() {
  if (InputRefused()) return;
  const int flags = event_.OnMouseDouble(Handle());
  if (MainForm) MainForm->FormUpdate(flags);
  // A double click on a text that can be edited opens its dialog: a text
  // object's in the object window, a text layer's in the layer window.
  int index = -1;
  if (FormObject && event_.CanEditTextVector(&index, true)) {
    FormObject->PopupProp(index);
    event_.SetAfterTextPopup();
    textPopupDoubleClick_ = true;
  }
  index = -1;
  if (FormLayer && FormLayer->PopupProp && event_.CanEditTextLayer(&index)) {
    FormLayer->PopupProp(index);
    event_.SetAfterTextPopup();
    textPopupDoubleClick_ = true;
  }
}

bool TMDIChild::FormMouseWheel(int delta, int /*x*/, int /*y*/) {
  ZoomByNotches(handedWheelSteps_.Add(delta));
  return true;
}

void TMDIChild::ZoomByNotches(int steps) {
  // Touchpads send small deltas: one zoom step per whole notch.
  for (; steps != 0; steps += steps > 0 ? -1 : 1) {
    if (steps > 0)
      FormMouseWheelUp();
    else
      FormMouseWheelDown();
  }
}

bool TMDIChild::StrokeRunning() const {
  return const_cast<neet::CMangaEvent&>(event_).BrushEvent().running;
}

int TMDIChild::EndHeldPress() {
  pressOpen_ = false;
  if (!event_.MousePressed()) return 0;
  const QPoint p = mouseOrder_.PointerNow();
  return event_.OnMouseUp(Handle(), neet::TButtonType(pressButton_), p.x(), p.y(), MousePressure);
}

void TMDIChild::EndInputLeftBehind() {
  if (!core_ || InputRefused()) return;
  EndHeldPress();
  // A pen still on the tablet keeps its stroke past the release.
  if (event_.BrushEvent().running) event_.BrushEvent().EndRunningStroke(Handle());
  UpdateCaption();
  // The stroke's step is in the history now.
  if (FormUndo) FormUndo->UpdateControl();
}

void TMDIChild::FormMouseWheelDown() {
  if (InputRefused()) return;
  ZoomIn(!cursorInside_);
  // The zoom drew the whole document over a layer's hover preview.
  if (FormLayer) FormLayer->ClearLayerPreview();
}

void TMDIChild::FormMouseWheelUp() {
  if (InputRefused()) return;
  ZoomOut(!cursorInside_);
  if (FormLayer) FormLayer->ClearLayerPreview();
}

void TMDIChild::FormKeyDown(uint16_t key) {
  // A tool key would redraw the document over the layer window's hover
  // preview. Releases still pass, so that no key stays held in the hub.
  if (InputRefused() || (FormLayer && FormLayer->LayerPreviewShowing())) return;
  if (key == kKeyAlt && event_.keyMode == 0) altTime_ = neet::NTick();
  const int flags = event_.OnKeyDown(Handle(), key);
  if (MainForm) MainForm->FormUpdate(flags);
  // Escape gives up a pending transform as the panel's Cancel does, from
  // the canvas, the panel or a tool window; not under a held button, whose
  // release still belongs to the handle drag.
  if (key == platform::VK_ESCAPE && TransformPending() && !event_.MousePressed()) CancelTransform();
  UpdateCaption();
  UpdateCursor(event_.Cursor());
}

void TMDIChild::FormKeyUp(uint16_t key) {
  if (InputRefused()) return;
  altTime_ = neet::NTick();
  const int keyMode = event_.keyMode;
  const int flags = event_.OnKeyUp(Handle(), key);
  if (MainForm) MainForm->FormUpdate(flags);
  UpdateCaption();
  // Escape drops the points of an unfinished polygon, which held back Undo;
  // a key also ends a key zoom or turn that the navigator's buttons show.
  if (FormNavi) FormNavi->UpdateControl();
  if (FormUndo) FormUndo->UpdateControl();
  if (keyMode == kKeyModeHandMove && FormNavi) FormNavi->AddLog();
  UpdateCursor(event_.Cursor());
}
