#include "app/windows/form_undo.h"

#include "engine/base/config_file.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_control.h"
#include "app/windows/form_navi.h"
#include "platform/qt/builtin_pixmaps.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_drag.h"
#include "platform/qt/window_placement.h"

namespace {

constexpr char kUndoSection[] = "UndoWindow";

// The buttons' hints, Japanese, English, Simplified Chinese: the window has
// no captions to translate, so they speak the interface language at once.
constexpr neet::TMessageRow kHints[] = {
    {0, {L"取り消し", L"Undo", L"撤销"}},
    {1, {L"やり直し", L"Redo", L"重做"}},
};

QString Hint(int id) { return neet::ToQString(neet::MessageText(kHints, id, neet::SLocale())); }

}  // namespace

TFormUndo::TFormUndo(QWidget* mainWindow) : ToolWindow(mainWindow) {
  setObjectName(QStringLiteral("FormUndo"));
  // No title bar: the grip moves it.
  SetFrameless();
  setFixedSize(kClientWidth, kClientHeight);
  toolBar_ = new QWidget(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setGeometry(kGripWidth, 0, kClientWidth - kGripWidth, kClientHeight);
  int left = 0;
  auto button = [this, &left](const char* name, const char* picture, const QString& hint) {
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(platform::BuiltinIcon(picture));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setEnabled(false);
    b->setGeometry(left, 0, kClientHeight, kClientHeight);
    left += kClientHeight;
    // Every button acts on its press: QToolButton's own signals know only
    // the left button and the release.
    b->installEventFilter(this);
    return b;
  };
  undo_ = button("ToolButtonUndo", "undo", Hint(0));
  redo_ = button("ToolButtonRedo", "redo", Hint(1));
}

void TFormUndo::FormCreate(const neet::CConfigFile& store) {
  QRect outer = platform::OuterGeometry(this);
  // Read through the shared placement: hostile "Left"/"Top" values land on
  // a connected screen, never off every screen of a window without title.
  if (!platform::ReadPlacement(store, kUndoSection, QSize(kClientWidth, kClientHeight), platform::AvailableScreenAreas(),
                               outer)) {
    InitWindowPos();
    return;
  }
  platform::ApplyPlacement(this, outer, false);
  bool visible = true;
  neet::ConfigGetBool(store, kUndoSection, "Visible", visible);
  SetShown(visible);
  if (visible) ShowTool();
}

void TFormUndo::SaveConfig(neet::CConfigFile& store) const {
  platform::WritePlacement(store, kUndoSection, platform::OuterGeometry(this), false);
  neet::ConfigSetBool(store, kUndoSection, "Visible", Shown());
}

void TFormUndo::InitWindowPos() {
  QRect anchor;
  if (FormControl) {
    // Below the tool options at their tallest: a tool with a taller panel
    // grows that window downward, and it would cover the strip.
    anchor = platform::OuterGeometry(FormControl);
    anchor.setHeight(anchor.height() + std::max(0, FormControl->TallestSize().height() - FormControl->height()));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    anchor = QRect(area.right() - 200, area.top(), 200, 100);
  }
  move(anchor.left() + anchor.width() - kClientWidth, anchor.top() + anchor.height());
  ShowTool();
}

void TFormUndo::UpdateControl() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  undo_->setEnabled(child && child->CanUndo());
  redo_->setEnabled(child && child->CanRedo());
  // The navigator's status names the steps these buttons take. Commands
  // of the tool windows (layers, objects) announce their step here alone,
  // and a name left from before would say Undo takes another step.
  if (FormNavi) FormNavi->UpdateControl();
}

bool TFormUndo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
    return ToolWindow::eventFilter(watched, event);
  auto* button = qobject_cast<QToolButton*>(watched);
  if (!button || !button->isEnabled()) return false;
  // A press while a long operation pumps events would step the history
  // under tiles that operation is still writing.
  if (MainForm && !neet::InLongOperation()) MainForm->UndoRedo(button == undo_ ? 0 : 1);
  UpdateControl();
  // The press is the command; the button neither sinks nor clicks.
  return true;
}

void TFormUndo::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    platform::StartWindowDrag(this);
    event->accept();
    return;
  }
  ToolWindow::mousePressEvent(event);
}
