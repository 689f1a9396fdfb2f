#include "app/shell/shortcut_dispatch.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "platform/os/virtual_keys.h"
#include "platform/qt/action_list.h"
#include "platform/qt/key_map.h"
#include "platform/qt/tool_window.h"

namespace {

using namespace platform;

constexpr uint16_t kShift = 0x2000;
constexpr uint16_t kCtrl = 0x4000;
constexpr uint16_t kAlt = 0x8000;

bool IsModifierKey(uint16_t vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

// The object the key goes to: the widget itself, or a window's focus.
QObject* KeyReceiver(QObject* target) {
  if (auto* window = qobject_cast<QWindow*>(target)) return window->focusObject();
  return target;
}

// Set while the question below is out: it passes the hook too, and must
// reach the receiver unanswered.
bool g_asking = false;

// Whether the receiver wants the key itself; editors answer the same
// question Qt asks before its own shortcuts.
bool ClaimedByReceiver(QObject* receiver, const QKeyEvent& key) {
  if (!receiver) return false;
  QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
  ask.ignore();
  g_asking = true;
  QCoreApplication::sendEvent(receiver, &ask);
  g_asking = false;
  return ask.isAccepted();
}

// The widget a key press started at: presses go to the focus widget, and
// those it leaves unused on to its parents, each passing the hook again.
QObject* StartOfKey(QObject* receiver) {
  auto* widget = qobject_cast<QWidget*>(receiver);
  QWidget* focus = QApplication::focusWidget();
  return widget && focus && widget->isAncestorOf(focus) ? focus : receiver;
}

}  // namespace

uint16_t ShortcutDispatcher::ShortCutOfKey(const QKeyEvent& key) {
  const uint16_t vk = platform::VirtualKeyFromEvent(key);
  if (vk == 0 || vk > 0xFF || IsModifierKey(vk)) return 0;
  const platform::KeyModifiers held = platform::ModifiersOfEvent(key);
  uint16_t value = vk;
  if (held.shift) value |= kShift;
  if (held.ctrl) value |= kCtrl;
  if (held.alt) value |= kAlt;
  return value;
}

bool ShortcutDispatcher::Dispatch(QObject* target, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    const auto& released = static_cast<const QKeyEvent&>(*event);
    if (!released.isAutoRepeat()) {
      lastReleaseKey_ = released.key();
      lastReleaseTime_ = released.timestamp();
    }
    return false;
  }
  const bool beforePress = event->type() == QEvent::ShortcutOverride && !g_asking;
  if (event->type() != QEvent::KeyPress && !beforePress) return false;
  // A dialog or an open menu owns the keyboard.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  const uint16_t value = ShortCutOfKey(key);
  if (!value) return false;

  platform::TAction* found = nullptr;
  QObject* sender = nullptr;
  for (const auto& list : lists_)
    for (const auto& action : list->Actions())
      if (!found && action->ShortCut() == value) {
          found = action.get();
          sender = found;
        }
  if (!found)
    for (const auto& list : lists_)
      for (const auto& action : list->Actions())
        if (!found && action->ShortCut() == 0)
          for (QAction* item : action->Items())
            if (!found && platform::ItemShortCut(item) == value) {
              found = action.get();
              sender = item;
            }
  if (!found) return false;
  if (beforePress) {
    // The key must arrive as a press: Qt's own shortcuts (the menu bar's
    // Alt+letter) would take it first and the action would never run.
    event->accept();
    return false;
  }
  QObject* receiver = KeyReceiver(target);
  if (ClaimedByReceiver(receiver, key) || platform::FieldKeepsKey(qobject_cast<QWidget*>(StartOfKey(receiver)), key)) return false;
  // The key's repeats still belong to the command (Tab must not walk the
  // focus meanwhile), but an on/off command runs at the press alone. A
  // busy program may get a repeat unmarked, as a release and a press of
  // the same moment: no hand lets go and presses again within one
  // millisecond.
  const bool repeat = key.isAutoRepeat() || (key.timestamp() != 0 && key.key() == lastReleaseKey_ &&
                                             key.timestamp() == lastReleaseTime_);
  if (repeat && !found->repeatsWhileHeld) return true;
  found->Execute(sender);
  return true;
}
