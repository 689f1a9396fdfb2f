#pragma once
// Which keys and mouse buttons are down now, by virtual-key code.
// The window side feeds it from every key and button event and clears it when
// the application loses focus; tests set it directly. Read and written on the
// UI thread only.
#include <cstdint>

namespace platform {

bool IsKeyDown(uint16_t vk);
void SetKeyDown(uint16_t vk, bool down);
void ClearKeyState();

}  // namespace platform
