#include "platform/qt/tool_window.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include "engine/base/long_operation.h"
#include "platform/qt/caption.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/form_input.h"
#include "platform/qt/key_map.h"

namespace platform {
namespace {

ToolWindowHost* g_host = nullptr;

bool NeedsTyping(const QWidget* widget) {
  if (IsTextField(widget) || qobject_cast<const QAbstractItemView*>(widget)) return true;
  // The viewport of an item view or a text edit takes the focus for its view.
  if (const QWidget* parent = widget->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(parent) && NeedsTyping(parent)) return true;
  return false;
}

// The program's icon at title-bar sizes only. A window that has none of its
// own sends its owner's whole icon to the window system when it is first
// shown; for the main window's full set (up to 256 pixels) that was a third
// of a megabyte per tool window, much of the start-up time.
QIcon TitleBarIcon(const QIcon& full) {
  QIcon icon;
  if (full.isNull()) return icon;
  for (int size : {16, 32}) icon.addPixmap(full.pixmap(size));
  return icon;
}

// The progress window of a save, a filter or a resample pumps events while
// the operation runs, and the tool windows stay on screen: a press there,
// or a menu opened from the keyboard, would choose a brush, add, hide or
// delete a layer or step the history in the document the operation is
// still writing. Presses are dropped, each with its release (controls that
// act on the release, such as the clipping box, would otherwise act), and
// so are keys and menu mnemonics; the windows still redraw and scroll.
class LongOperationInputGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (!neet::InLongOperation() || !InToolWindow(target)) {
          droppedButtons_ &= ~button;
          return false;
        }
        droppedButtons_ |= button;
        return true;
      }
      case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (!(droppedButtons_ & button) || !InToolWindow(target)) return false;
        droppedButtons_ &= ~button;
        return true;
      }
      case QEvent::ContextMenu:
      case QEvent::KeyPress:
      case QEvent::Shortcut:
        return neet::InLongOperation() && InToolWindow(target);
      default:
        return false;
    }
  }

 private:
  static bool InToolWindow(QObject* target) {
    const QWidget* widget = qobject_cast<QWidget*>(target);
    return widget && qobject_cast<const ToolWindow*>(widget->window());
  }

  Qt::MouseButtons droppedButtons_;
};

void GuardAgainstLongOperations() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  qApp->installEventFilter(new LongOperationInputGuard(qApp));
}

// Tool windows stay on top, so on X they sit in the window manager's layer
// above ordinary windows, and a modal window (a dialog, a message box, a
// file or colour chooser) would open under them with its buttons covered,
// while the tool windows it blocks stay in front. Every modal window is
// raised to that layer while it is shown; mapped after the tool windows, it
// comes out above them, and a modal window opened from it above it in turn.
// The hint goes on the platform window at the show event, which comes before
// the window is mapped: QWidget::setWindowFlags would hide and re-create it.
class ModalAboveToolWindows : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous()) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    QWindow* window = widget && widget->isWindow() ? widget->windowHandle() : nullptr;
    if (!window) return false;
    if (event->type() == QEvent::Show) {
      if (!IsModalWindow(*widget)) return false;
      KeepAboveActiveWindow(*widget, *window);
      if (window->flags() & Qt::WindowStaysOnTopHint) return false;
      window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
      widget->setProperty(kRaisedProperty, true);
      return false;
    }
    if (widget->property(kTransientProperty).toBool()) {
      // Back to the transient parent Qt gave it from its parent widget, so
      // that a later showing from elsewhere is not tied to this tool window.
      widget->setProperty(kTransientProperty, QVariant());
      const QWidget* parent = widget->parentWidget();
      window->setTransientParent(parent ? parent->window()->windowHandle() : nullptr);
    }
    if (widget->property(kRaisedProperty).toBool()) {
      // Hidden again: it goes back to what it was, should it be shown
      // without modality later.
      widget->setProperty(kRaisedProperty, QVariant());
      window->setFlags(window->flags() & ~Qt::WindowStaysOnTopHint);
    }
    return false;
  }

 private:
  static constexpr const char* kRaisedProperty = "zarnipModalRaised";
  static constexpr const char* kTransientProperty = "zarnipModalOverTool";

  // Both stay on top, so the window manager orders the modal window and the
  // tool window it was opened from (a menu of the object or the layer
  // window) like any two windows of one layer: a click on the tool window,
  // or its raising as its menu closes, covered the dialog's buttons, and
  // raising the dialog from here was not obeyed. A transient window is kept
  // above the window it is transient for, so the modal window becomes
  // transient for the active tool window while it is shown. The same holds
  // for a modal window opened from another one (the 3D scene editor's
  // property dialog, which belongs to the main window): tied to the main
  // window, it opened under the modal window it was opened from, which then
  // took no input.
  static void KeepAboveActiveWindow(QWidget& widget, QWindow& window) {
    QWidget* active = QApplication::activeWindow();
    if (!active || active == &widget || !(qobject_cast<ToolWindow*>(active) || IsModalWindow(*active))) return;
    QWindow* tool = active->windowHandle();
    if (!tool || window.transientParent() == tool) return;
    window.setTransientParent(tool);
    widget.setProperty(kTransientProperty, true);
  }

  static bool IsModalWindow(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.windowModality() != Qt::NonModal && type != Qt::Popup && type != Qt::ToolTip;
  }
};

void RaiseModalWindowsAboveToolWindows() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  qApp->installEventFilter(new ModalAboveToolWindows(qApp));
}

}  // namespace

bool IsTextField(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
    return true;
  auto* list = qobject_cast<const QComboBox*>(widget);
  return list && list->isEditable();
}

bool FieldKeepsKey(const QWidget* widget, const QKeyEvent& key) {
  if (!widget || CHookMessage::HandsKeysToForm(widget)) return false;
  if (!IsTextField(widget)) return false;
  const KeyModifiers held = ModifiersOfEvent(key);
  if (held.ctrl || held.alt) return false;
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
      return true;
    default:
      return false;
  }
}

void SetToolWindowHost(ToolWindowHost* host) { g_host = host; }
ToolWindowHost* InstalledToolWindowHost() { return g_host; }

void ApplyToolFocusRules(QWidget* window) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    // A dialog the window owns keeps its own rules: Tab must still walk
    // through its fields and buttons.
    if (child->window() != window) continue;
    if (!NeedsTyping(child))
      child->setFocusPolicy(Qt::NoFocus);
    else if (child->focusPolicy() != Qt::NoFocus)
      // No tab focus: activating the window must not put the focus into an
      // edit (Qt focuses the first tab stop of a window activated without a
      // focus widget), or a click on a slider would route keys to the edit.
      child->setFocusPolicy(Qt::ClickFocus);
  }
}

namespace {

// A tool window's frame: a title and at most a close box. Without the
// customize hint Qt asks the window manager for its full set of buttons, and
// openbox gives a tool window minimise and maximise buttons that only hide it
// from reach or stretch it over the document.
Qt::WindowFlags ToolWindowFlags(bool closeButton) {
  Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeButton) flags |= Qt::WindowCloseButtonHint;
  return flags;
}

}  // namespace

ToolWindow::ToolWindow(QWidget* mainWindow) : QWidget(mainWindow, ToolWindowFlags(true)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  GuardAgainstLongOperations();
  RaiseModalWindowsAboveToolWindows();
  if (mainWindow) {
    const QIcon icon = TitleBarIcon(mainWindow->windowIcon());
    if (!icon.isNull()) setWindowIcon(icon);
  }
}

void ToolWindow::ShowTool() {
  shown_ = true;
  show();
}

void ToolWindow::SetCloseButton(bool visible) {
  const bool wasVisible = isVisible();
  setWindowFlags(ToolWindowFlags(visible));  // hides the window
  if (wasVisible) show();
}

void ToolWindow::SetFrameless() {
  // Qt drops the frameless hint from a window that asks for a close box.
  const bool wasVisible = isVisible();
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
  if (wasVisible) show();
}

void ToolWindow::showEvent(QShowEvent* event) {
  if (!firstShowDone_) {
    firstShowDone_ = true;
    OnFirstShow();
  }
  ApplyToolFocusRules(this);
  // A desktop font larger than the designed one cuts no caption.
  FitCaptions(this);
  QWidget::showEvent(event);
}

void ToolWindow::setVisible(bool visible) {
  // Asked before hiding: the window system takes the activation away while
  // the window hides.
  const QWidget* focus = QApplication::focusWidget();
  const bool heldFocus = !visible && isVisible() &&
                         (QApplication::activeWindow() == this || (focus && isAncestorOf(focus)));
  QWidget::setVisible(visible);
  // After the hiding is done, or the window system's own move of the
  // activation away from the unmapped window would undo ours.
  if (heldFocus && g_host)
    QMetaObject::invokeMethod(this, [] { if (g_host) g_host->RestoreFocus(); }, Qt::QueuedConnection);
}

void ToolWindow::closeEvent(QCloseEvent* event) {
  shown_ = false;
  event->accept();  // a tool window is never destroyed by closing: it only hides
}

void ToolWindow::keyPressEvent(QKeyEvent* event) {
  const uint16_t vk = VirtualKeyFromEvent(*event);
  if (!g_host || !vk) return QWidget::keyPressEvent(event);
  // Escape that ends the typing in a field would also drop the document's
  // polygon points or give up its transform.
  const QWidget* focus = QApplication::focusWidget();
  if (focus && isAncestorOf(focus) && FieldKeepsKey(focus, *event)) return QWidget::keyPressEvent(event);
  g_host->ToolKeyDown(vk);
}

void ToolWindow::keyReleaseEvent(QKeyEvent* event) {
  const uint16_t vk = VirtualKeyFromEvent(*event);
  if (!g_host || !vk) return QWidget::keyReleaseEvent(event);
  if (!IsRepeatRelease(*event)) g_host->ToolKeyUp(vk);
}

}  // namespace platform
