#include "app/shell/app_event_hook.h"

#include "app/shell/mdi_child.h"
#include "app/objects/form_object3d.h"

#include "engine/base/file_access.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/tablet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabletEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <charconv>
#include <cmath>

#include "app/registry/form_update.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_toolbar.h"
#include "app/shell/main_form.h"
#include "app/shell/shortcut_dispatch.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_map.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/qt_strings.h"
#include "app/lang/translators.h"

namespace {

constexpr int kMainStrTabletInfo = 24;
constexpr int kMainStrPenMissing = 25;
constexpr int kTailModeEraser = 1;

TMDIChild* ActiveChild(TMainForm& main) { return dynamic_cast<TMDIChild*>(main.AC()); }

// The document window whose canvas lies under a screen point, if any.
TMDIChild* PenOverCanvas(QPoint global) {
  QWidget* hit = QApplication::widgetAt(global);
  for (QWidget* w = hit; w; w = w->parentWidget())
    if (auto* child = dynamic_cast<TMDIChild*>(w))
      return hit == child->CanvasWidget || child->CanvasWidget->isAncestorOf(hit) ? child : nullptr;
  return nullptr;
}

bool IsTabletEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return true;
    default:
      return false;
  }
}

// v in fixed notation with 3 decimals and a '.', whatever the locale.
QString Fixed3(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  return QString::fromLatin1(buffer, result.ec == std::errc() ? result.ptr - buffer : 0);
}

}  // namespace

AppEventHook::AppEventHook(TMainForm& main, platform::KeyStateFilter* keyFilter)
    : main_(main), keyFilter_(keyFilter), rememberedTool_(std::make_unique<neet::CMangaTool>()) {
  tablet_.setSink(nullptr, [this](const platform::TabletMessage& m, QPointF client) { TabletSample(m, client); });
  altHold_.setSingleShot(true);
  altHold_.setInterval(int(kAltHoldMs));
  QObject::connect(&altHold_, &QTimer::timeout, [this] {
    if (neet::IsKeydown(platform::VK_MENU) && ActiveChild(main_)) DisarmMenuBarAlt();
  });
  // Through the main window's hook: its shortcut dispatch comes first.
  if (keyFilter_) keyFilter_->setHook([this](QObject* target, QEvent* event) { return main_.AppMessage(target, event); });
  platform::SetToolWindowHost(this);
}

AppEventHook::~AppEventHook() {
  if (keyFilter_) keyFilter_->setHook(nullptr);
  if (platform::InstalledToolWindowHost() == this) platform::SetToolWindowHost(nullptr);
}

void AppEventHook::ToolKeyDown(uint16_t vk) { main_.OnWheneverKeydown(vk); }

void AppEventHook::ToolKeyUp(uint16_t vk) { main_.OnWheneverKeyup(vk); }

void AppEventHook::RestoreFocus() {
  main_.activateWindow();
  if (TMDIChild* child = ActiveChild(main_)) child->CanvasWidget->setFocus();
}

bool AppEventHook::FirstDelivery(QObject* /*target*/, QEvent* event) {
  const auto* input = static_cast<QInputEvent*>(event);
  const int key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                      ? static_cast<QKeyEvent*>(event)->key()
                      : 0;
  if (event == lastEvent_ && int(event->type()) == lastType_ && input->timestamp() == lastStamp_ && key == lastKey_)
    return false;
  lastEvent_ = event;
  lastType_ = int(event->type());
  lastStamp_ = input->timestamp();
  lastKey_ = key;
  return true;
}

bool AppEventHook::Handle(QObject* target, QEvent* event) {
  const QEvent::Type type = event->type();
  if (target == &main_) {
    if (type == QEvent::WindowActivate) {
      main_.FormActivate();
    } else if (type == QEvent::Show && !activationQueued_) {
      activationQueued_ = true;
      QTimer::singleShot(0, &main_, [this] { main_.FormActivate(); });
    } else if (type == QEvent::WindowStateChange) {
      const auto* change = static_cast<QWindowStateChangeEvent*>(event);
      if ((change->oldState() & Qt::WindowMinimized) && !main_.isMinimized()) main_.AppRestore();
    }
  }
  if (!main_.Tablet) return false;
  TMDIChild* child = ActiveChild(main_);
  if (type == QEvent::ApplicationDeactivate) {
    if (child) child->Hub()->ClearKeyState(child->Handle());
    return false;
  }
  if (IsTabletEvent(type)) {
    // The pen put down on the canvas of a window behind: that window comes
    // forward only with the mouse press made of this sample, and the
    // sample is already the start of the stroke there. Given to the front
    // window, it would be lost from the line.
    if (type == QEvent::TabletPress && target->isWindowType())
      if (TMDIChild* under = PenOverCanvas(static_cast<const QTabletEvent*>(event)->globalPosition().toPoint()))
        child = under;
    QWidget* canvas = child ? child->CanvasWidget : nullptr;
    if (canvas != tabletCanvas_) {
      tabletCanvas_ = canvas;
      tablet_.setSink(canvas, [this](const platform::TabletMessage& m, QPointF client) { TabletSample(m, client); });
    }
    sampleChild_ = child;
    tablet_(target, event);
    sampleChild_ = nullptr;
    return false;
  }
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && child && FirstDelivery(target, event))
    return HandleKey(child, event);
  return false;
}

bool AppEventHook::HandleKey(TMDIChild* child, QEvent* event) {
  // A dialog owns the keyboard: it must see Alt come up (the key-capture
  // dialog ends its capture there, or the next key would keep its Alt). A
  // hub that still holds Alt lets go at its next key or pointer event.
  if (QApplication::activeModalWidget()) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  neet::CMangaEvent& hub = *child->Hub();
  if (event->type() == QEvent::KeyPress) {
    const uint16_t vk = platform::VirtualKeyFromEvent(*key);
    if (vk == platform::VK_MENU && !key->isAutoRepeat()) altHold_.start();
    // Alt with Space would open the window menu; on a document both are
    // tool keys.
    if ((vk == platform::VK_SPACE || vk == platform::VK_MENU) && neet::IsKeydown(platform::VK_MENU) &&
        neet::IsKeydown(platform::VK_SPACE)) {
      if (!child->InputRefused()) hub.OnKeyDown(child->Handle(), vk);
      child->UpdateCursor(hub.Cursor());
      return true;
    }
    return false;
  }
  if (key->isAutoRepeat() || key->key() != Qt::Key_Alt) return false;
  // A held Alt was a tool modifier: its release goes to the hub and opens
  // no menu bar. A quick tap passes on.
  if (uint32_t(neet::NTick() - child->AltTime()) < kAltHoldMs) return false;
  if (!child->InputRefused()) hub.OnKeyUp(child->Handle(), platform::VK_MENU);
  child->UpdateCursor(hub.Cursor());
  return true;
}

// The menu bar arms its Alt navigation when Alt goes down and opens on the
// release, seeing the release before any other filter; an activation change
// in between disarms it. So a held Alt, whose release will go to the
// document, opens no menu bar, while a quick tap still does.
void AppEventHook::DisarmMenuBarAlt() {
  QEvent change(QEvent::ActivationChange);
  QCoreApplication::sendEvent(&altHold_, &change);
}

void AppEventHook::TabletSample(const platform::TabletMessage& message, QPointF client) {
  CTablet& reader = *main_.Tablet;
  TMDIChild* child = sampleChild_ ? sampleChild_ : ActiveChild(main_);
  bool read = false;
  if (child) {
    if (child->InputRefused()) {
      // A busy document's hub is left alone; the reader keeps up.
      read = reader.OnMessage(message);
      child->UpdateCursor(child->Hub()->Cursor());
      child->CheckCursorInside();
    } else {
      const int flags = child->Hub()->OnAppMessage(child->Handle(), message, client.x(), client.y(), &read);
      if (flags) main_.FormUpdate(flags);
      child->UpdateCursor(child->Hub()->Cursor());
    }
  } else {
    read = reader.OnMessage(message);
  }
  if (!read || !reader.Opened()) return;
  if (!child) TabletStatus();
  EraserSwitch(child);
}

void AppEventHook::TabletStatus() {
  const CTablet& reader = *main_.Tablet;
  QString text;
  if (reader.InProximity()) {
    // The maximum is the reader's scale: pressures arrive as 0..1.
    text = neet::ToQString(MainStr(kMainStrTabletInfo)) + QStringLiteral(" :  p ") +
           QString::number(int(reader.RawPressure() * 1024.0)) + QStringLiteral("/1024 x ") +
           QString::number(int(reader.ScreenX())) + QStringLiteral(" y ") + QString::number(int(reader.ScreenY())) +
           QStringLiteral(" alt ") + Fixed3(reader.Altitude());
  } else {
    text = neet::ToQString(MainStr(kMainStrPenMissing));
  }
  if (main_.StatusPanel1->text() != text) main_.StatusPanel1->setText(text);
}

void AppEventHook::EraserSwitch(TMDIChild* child) {
  const CTablet& reader = *main_.Tablet;
  constexpr int kToolFlags = update_flags::kToolbar | update_flags::kToolMode | update_flags::kBrushList;
  if (eraserSwitched_ && reader.Altitude() >= 0.0) {
    // The tool the user last chose: the toolbar's when it exists.
    neet::MangaTool().Copy(FormToolbar ? &FormToolbar->RememberedTool() : rememberedTool_.get());
    eraserSwitched_ = false;
    if (FormToolbar) FormToolbar->SetActiveTool();
    main_.FormUpdate(kToolFlags);
  }
  const bool held = child && child->Hub()->MouseEvent().pressed;
  if (main_.MainConfig.tailMode == kTailModeEraser && !eraserSwitched_ && !held && reader.Altitude() < 0.0) {
    rememberedTool_->Copy(&neet::MangaTool());
    // The selection pen stays: turning the pen over there erases the mask.
    if (!main_.MangaSystem.quickMask) neet::MangaTool().SetBrushEraser();
    eraserSwitched_ = true;
    // Applied without being remembered: the pen tip brings the user's
    // choice back. The broadcast's tool bit would apply it again as a
    // choice of the user's, and the tip would then bring back the eraser.
    if (FormToolbar) FormToolbar->SetActiveToolAuto();
    main_.FormUpdate(FormToolbar ? kToolFlags & ~update_flags::kToolMode : kToolFlags);
  }
}

// ---- TMainForm's input routing ----

void TMainForm::InstallAppHook(platform::KeyStateFilter* keyFilter) {
  ownTablet_ = std::make_unique<CTablet>();
  ownTablet_->Initialize(this, MainConfig.tabletMode);
  Tablet = ownTablet_.get();
  appHook_ = std::make_unique<AppEventHook>(*this, keyFilter);
}

bool TMainForm::AppMessage(QObject* target, QEvent* event) {
  // Space belongs to the open 3D scene editor as a held key: none of its
  // controls takes it (the editor is modal, so no document can).
  // Only an editor already made can be open.
  if (FormObject3D.Made() && AC() && event->type() == QEvent::KeyPress &&
      FormObject3D->IgnoreKeyMessage(target, platform::VirtualKeyFromEvent(*static_cast<QKeyEvent*>(event))))
    return true;
  // A key that runs an action through its shortcut goes no further.
  if (Dispatcher && Dispatcher->Dispatch(target, event)) return true;
  return appHook_ && appHook_->Handle(target, event);
}

bool TMainForm::EraserSwitched() const { return appHook_ && appHook_->EraserSwitched(); }

void TMainForm::OnWheneverKeydown(uint16_t key) {
  auto* child = dynamic_cast<TMDIChild*>(AC());
  if (!child) return;
  child->FormKeyDown(key);
}

void TMainForm::OnWheneverKeyup(uint16_t key) {
  auto* child = dynamic_cast<TMDIChild*>(AC());
  if (!child) return;
  // The document window's key release refreshes the navigator's and the
  // undo window's buttons itself.
  child->FormKeyUp(key);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  OnWheneverKeydown(platform::VirtualKeyFromEvent(*event));
  QMainWindow::keyPressEvent(event);
}

void TMainForm::keyReleaseEvent(QKeyEvent* event) {
  if (!platform::IsRepeatRelease(*event)) OnWheneverKeyup(platform::VirtualKeyFromEvent(*event));
  QMainWindow::keyReleaseEvent(event);
}

bool TMainForm::ResetTablet() {
  if (!Tablet) return false;
  if (auto* child = dynamic_cast<TMDIChild*>(AC()); child && child->Hub()->BrushEvent().running) return false;
  const int cursor = neet::BeginWaitCursor();
  Tablet->Reset(this, MainConfig.tabletMode);
  neet::EndWaitCursor(cursor);
  // Without a pen the reader stays closed: nothing was initialized, and the
  // tablet command must not say so.
  return Tablet->Opened();
}

void TMainForm::AppRestore() {
  ResetTablet();
  if (auto* child = dynamic_cast<TMDIChild*>(AC())) child->Hub()->InitStates(true);
}

bool TMainForm::FormActivate() {
  if (!FirstActivation) return false;
  FirstActivation = false;
  // The menu and every dialog, shown yet or not, in the interface language.
  if (neet::SLocale() != 0) ZarnipMenuTranslate();
  OpenCommandLineFile(CommandLineFile);
  return true;
}

bool TMainForm::OpenCommandLineFile(const std::wstring& path) {
  // The name comes absolute: one relative to the shell's folder would name
  // another file (or none) once it is read back from the recent list or the
  // lock list.
  if (path.empty() || !neet::IsFileExists(path) || neet::IsFolderExists(path)) return false;
  return OpenProject(path, true, false);
}
