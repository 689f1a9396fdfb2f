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

}  // namespace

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
