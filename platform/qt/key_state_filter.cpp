#include "platform/qt/key_state_filter.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"
#include "platform/qt/key_map.h"

namespace platform {
namespace {

// X11 key symbols of the left and right modifier keys.
uint16_t SidedModifier(quint32 keysym) {
  switch (keysym) {
    case 0xFFE1: return VK_LSHIFT;
    case 0xFFE2: return VK_RSHIFT;
    case 0xFFE3: return VK_LCONTROL;
    case 0xFFE4: return VK_RCONTROL;
    case 0xFFE9: return VK_LMENU;
    case 0xFFEA: return VK_RMENU;
    default: return 0;
  }
}

uint16_t MouseButtonKey(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
  }
}

}  // namespace

KeyStateFilter::KeyStateFilter(QObject* parent) : QObject(parent) {}

bool KeyStateFilter::eventFilter(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool down = event->type() == QEvent::KeyPress;
      if (!key->isAutoRepeat() || down) {
        if (uint16_t sided = SidedModifier(key->nativeVirtualKey())) {
          SetKeyDown(sided, down);
        } else if (uint16_t vk = VirtualKeyFromEvent(*key)) {
          SetKeyDown(vk, down);
        }
      }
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
      break;
    default:
      break;
  }
  if (hook_ && hook_(target, event)) return true;
  return QObject::eventFilter(target, event);
}

}  // namespace platform
