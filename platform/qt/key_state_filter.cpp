#include "platform/qt/key_state_filter.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/key_map.h"
#include "platform/qt/x11_key_symbols.h"

namespace platform {
namespace {

uint16_t MouseButtonKey(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
  }
}

// Left and right modifier keys by their own codes (the key-state table keeps
// the generic code in step), every other key by its code.
uint16_t RecordedKey(const QKeyEvent& key) {
  KeySymbols* symbols = InstalledKeySymbols();
  if (uint16_t sided = SidedModifierFromEvent(key, symbols)) return sided;
  return VirtualKeyFromEvent(key, symbols);
}

// X core state bits of a key event (the modifiers held before it).
constexpr uint32_t kXShiftMask = 1;
constexpr uint32_t kXControlMask = 4;

}  // namespace

// A release can go astray: an input method keeps the Shift release that
// switches its mode, and the program never sees it. Shift or Ctrl left down
// here would then turn every later key into another shortcut (B into
// Shift+B, Ctrl+Z into Ctrl+Shift+Z) and every click into a Shift or Ctrl
// click (the layer list refuses a double click with Shift, and a click with
// Ctrl selects the layer's pixels). Key and button events of the window
// system tell which modifiers the server holds: those it does not hold are
// let go. Only let go, never set: a modifier held since before the program
// had the focus is the event's own to tell (ModifiersOfEvent). Only where
// an X keyboard map is installed is the event's state the server's.
void KeyStateFilter::DropModifiersNotHeld(bool shift, bool ctrl) {
  if (!InstalledKeySymbols()) return;
  struct Modifier {
    bool held;
    uint16_t generic, left, right;
  };
  for (const Modifier& m : {Modifier{shift, VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                            Modifier{ctrl, VK_CONTROL, VK_LCONTROL, VK_RCONTROL}}) {
    if (m.held || !IsKeyDown(m.generic)) continue;
    for (const uint16_t code : {m.left, m.right, m.generic}) SetKeyDown(code, false);
    for (uint16_t& held : held_)
      if (held == m.left || held == m.right || held == m.generic) held = 0;
  }
}

KeyStateFilter::KeyStateFilter(QObject* parent) : QObject(parent), symbols_(X11KeySymbols::Create()) {
  if (symbols_) InstallKeySymbols(symbols_.get());
}

KeyStateFilter::~KeyStateFilter() {
  if (symbols_ && InstalledKeySymbols() == symbols_.get()) InstallKeySymbols(nullptr);
}

bool KeyStateFilter::eventFilter(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool down = event->type() == QEvent::KeyPress;
      if (key->isAutoRepeat() && !down) break;
      const uint32_t native = key->nativeScanCode();
      // The X state of a key event: the modifiers held before it.
      if (native != 0) {
        const uint32_t state = key->nativeModifiers();
        DropModifiersNotHeld(state & kXShiftMask, state & kXControlMask);
      }
      uint16_t vk = 0;
      if (native == 0 || native >= held_.size()) {
        vk = RecordedKey(*key);
      } else if (down) {
        uint16_t& held = held_[native];
        // An auto-repeat press keeps the code of the first press; a new press
        // replaces a code whose release never came.
        if (!key->isAutoRepeat() || !held) {
          const uint16_t now = RecordedKey(*key);
          if (held && held != now) SetKeyDown(held, false);
          held = now;
        }
        vk = held;
      } else {
        vk = held_[native] ? held_[native] : RecordedKey(*key);
        held_[native] = 0;
      }
      if (vk) SetKeyDown(vk, down);
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::KeyboardModifiers mods = mouse->modifiers();
      if (event->type() != QEvent::MouseButtonRelease)
        DropModifiersNotHeld(mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
      if (uint16_t vk = MouseButtonKey(mouse->button())) SetKeyDown(vk, event->type() != QEvent::MouseButtonRelease);
      break;
    }
    case QEvent::ApplicationDeactivate:
      ClearKeyState();
      held_.fill(0);
      break;
    default:
      break;
  }
  if (hook_ && hook_(target, event)) return true;
  return QObject::eventFilter(target, event);
}

}  // namespace platform
