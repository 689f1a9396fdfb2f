#pragma once
// Maps Qt's key codes to virtual-key codes, the numbering of key settings and
// the key-state table.
#include <QKeyEvent>
#include <cstdint>

namespace platform {

// 0 when the key has no virtual-key code.
uint16_t VirtualKeyFromQt(int qtKey);

// Like VirtualKeyFromQt, but tells left and right modifier keys apart where
// the event says which one it was.
uint16_t VirtualKeyFromEvent(const QKeyEvent& event);

}  // namespace platform
