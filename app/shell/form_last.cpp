#include "app/shell/form_last.h"

#include "app/windows/form_control.h"
#include "app/windows/form_toolbar.h"

#include <QGuiApplication>
#include <QWindow>

#include "app/brushlayer/form_brush.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "platform/qt/tool_window.h"
#include "platform/qt/window_placement.h"

namespace {

// How often and how long the start waits for the window manager's frames.
constexpr int kFrameCheckMs = 50;
constexpr int kFrameChecks = 100;

}  // namespace

TFormLast::TFormLast(TMainForm* mainForm) : QWidget(nullptr), mainForm_(mainForm) {
  setObjectName(QStringLiteral("TFormLast"));
  frameWait_.setInterval(kFrameCheckMs);
  connect(&frameWait_, &QTimer::timeout, this, &TFormLast::CheckFrames);
}

void TFormLast::LayOutOnceFramed() {
  frameChecks_ = 0;
  frameWait_.start();
}

void TFormLast::CheckFrames() {
  // Closed before the windows were framed (a kill at once after the start):
  // placing them now would show them again after the close hid them, and
  // the program would not end.
  if (!mainForm_->isVisible()) {
    frameWait_.stop();
    return;
  }
  // Every tool window showing with a frame: a default place is taken from
  // the frames of the others, and moved by its own. The main window framed
  // too: the places along its top are measured from its client area, which
  // the title bar moves down once the window manager frames it.
  const QWindow* mainHandle = mainForm_->windowHandle();
  bool framed = mainForm_->windowFlags().testFlag(Qt::FramelessWindowHint) ||
                (mainHandle && !mainHandle->frameMargins().isNull());
  for (const platform::ToolWindow* window :
       mainForm_->findChildren<platform::ToolWindow*>(Qt::FindDirectChildrenOnly)) {
    if (!window->isVisible() || window->windowFlags().testFlag(Qt::FramelessWindowHint)) continue;
    const QWindow* handle = window->windowHandle();
    framed &= handle && !handle->frameMargins().isNull();
  }
  if (!framed && ++frameChecks_ < kFrameChecks) return;
  frameWait_.stop();
  if (framed) mainForm_->InitWindowPositions();
}

void TFormLast::FormCreate() {
  const QRect outer = platform::OuterGeometry(mainForm_);
  const bool initPlaces = !platform::CentreOnAScreen(outer) && !QGuiApplication::screens().isEmpty() &&
                          neet::ShowDialog(nullptr, neet::S(1), neet::DT_INFORMATION, neet::DB_YESNO) == neet::DR_YES;
  if (initPlaces) mainForm_->PlaceFullScreenClient();

  if (FormBrush) {
    FormBrush->SetCurrentBrush();
    FormBrush->UpdateControl();
  }
  // The tool windows follow the main window back, once the current brush
  // has given the brush control window the height its default place needs.
  if (initPlaces) mainForm_->InitWindowPositions();
  if (FormControl) {
    FormControl->TimerUpdate.start();
    if (!TFormControl::HasPenTablet()) FormControl->DisablePressureOptions();
  }
  if (FormToolbar) FormToolbar->SetActiveTool(0, false);
  // The palette list follows here as its window comes into the registry.

  mainForm_->TimerWatch.start();
  mainForm_->TimerTablet.start();
  mainForm_->TimerAnt.start();
}
