/*
 * Holds one down bit per key code below 256; higher codes read as up and are ignored when set.
 */
#include "platform/os/key_state.h"

#include <bitset>

#include "platform/os/virtual_keys.h"

namespace platform {
namespace {

std::bitset<256> g_down;

}  // namespace

bool IsKeyDown(uint16_t vk) { return vk < 256 && g_down.test(vk); }

void SetKeyDown(uint16_t vk, bool down) {
  if (vk >= 256) return;
  g_down.set(vk, down);
  // The generic modifier codes follow their left and right keys.
  auto sync = [](uint16_t generic, uint16_t left, uint16_t right) {
    if (g_down.test(left) || g_down.test(right)) g_down.set(generic);
  };
  // The generic bit is cleared, then set again if either side is still down: releasing left Shift
  // while right Shift is held leaves VK_SHIFT down.
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT:
      g_down.set(VK_SHIFT, false); sync(VK_SHIFT, VK_LSHIFT, VK_RSHIFT); break;
    case VK_LCONTROL: case VK_RCONTROL:
      g_down.set(VK_CONTROL, false); sync(VK_CONTROL, VK_LCONTROL, VK_RCONTROL); break;
    case VK_LMENU: case VK_RMENU:
      g_down.set(VK_MENU, false); sync(VK_MENU, VK_LMENU, VK_RMENU); break;
    default: break;
  }
}

void ClearKeyState() { g_down.reset(); }

}  // namespace platform
