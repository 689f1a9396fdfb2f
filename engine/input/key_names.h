#pragma once
// The names by which keys are named in messages to the user, by Windows
// virtual-key code. The names are fixed (not translated); codes without a
// name, and every code outside 0x01..0xB7, give the empty text.
#include <cstdint>
#include <string>

namespace neet {

std::wstring VKString(uint16_t key);

}  // namespace neet
