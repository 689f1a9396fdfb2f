/*
 * Turns a virtual-key code into the key name shown as text. VKString forms the names of digits,
 * letters, keypad digits and function keys from the code itself and takes the others from a table.
 * A code with no name gives an empty string.
 */
#include "engine/input/key_names.h"

#include <array>

namespace neet {
namespace {

// Names of 0x00..0xB7; generated ranges (digits, letters, keypad digits,
// function keys) are filled in by VKString.
constexpr int kNamed = 0xB8;

// The table is built once, on the first call, and shared afterwards. Entries not set below stay
// null, which VKString has to check.
const std::array<const wchar_t*, kNamed>& Names() {
  static const std::array<const wchar_t*, kNamed> names = [] {
    std::array<const wchar_t*, kNamed> t{};
    t[0x03] = L"Break";
    t[0x08] = L"BackSpace";
    t[0x09] = L"Tab";
    t[0x0D] = L"Enter";
    t[0x10] = L"Shift";
    t[0x11] = L"Ctrl";
    t[0x12] = L"Alt";
    t[0x13] = L"Pause";
    t[0x1B] = L"Esc";
    t[0x1C] = L"変換";
    t[0x1D] = L"無変換";
    const wchar_t* from20[] = {L"Space", L"PageUp", L"PageDown", L"End", L"Gine", L"Left", L"Up", L"Right", L"Down"};
    for (int i = 0; i < 9; ++i) t[0x20 + i] = from20[i];
    const wchar_t* from2a[] = {L"Print", L"Execute", L"Snapshot", L"Insert", L"Delete", L"Help"};
    for (int i = 0; i < 6; ++i) t[0x2A + i] = from2a[i];
    t[0x5B] = L"Windows(Left)";
    t[0x5C] = L"Windows(Right)";
    t[0x5D] = L"Application";
    t[0x5F] = L"Sleep";
    const wchar_t* pad[] = {L"*", L"+", L",", L"-", L".", L"/"};
    for (int i = 0; i < 6; ++i) t[0x6A + i] = pad[i];
    t[0x90] = L"NumLock";
    t[0x91] = L"ScrollLock";
    const wchar_t* fromA0[] = {L"Shift(L)",        L"Shift(R)",        L"Ctrl(L)",          L"Ctrl(R)",
                               L"Alt(L)",          L"Alt(R)",          L"Browser Back",     L"Browser Forward",
                               L"Browser Refresh", L"Browser Stop",    L"Browser Search",   L"Browser Favorite",
                               L"Browser Home",    L"Volume Mute",     L"Volume Down",      L"Volume Up",
                               L"Media Next",      L"Media Prev",      L"Media Stop",       L"Media Play/Stop",
                               L"Launch Mail",     L"Launch Select",   L"App1",             L"App2"};
    // Fills 0xA0 to 0xB7, the last entry of the table; a longer list needs a larger kNamed.
    for (int i = 0; i < 24; ++i) t[0xA0 + i] = fromA0[i];
    return t;
  }();
  return names;
}

}  // namespace

std::wstring VKString(uint16_t key) {
  if (key >= '0' && key <= '9') return std::wstring(1, wchar_t(key));
  if (key >= 'A' && key <= 'Z') return std::wstring(1, wchar_t(key));
  if (key >= 0x60 && key <= 0x69) return L"Num" + std::to_wstring(key - 0x60);
  // Counted from 1: 0x70 gives F1 and 0x87 gives F24.
  if (key >= 0x70 && key <= 0x87) return L"F" + std::to_wstring(key - 0x70 + 1);
  // Keeps the lookup below inside the table, as key can be any 16-bit value.
  if (key >= kNamed) return {};
  const wchar_t* name = Names()[key];
  // A wide string must not be constructed from a null pointer, so an unnamed code is turned into
  // empty text first.
  return name ? name : L"";
}

}  // namespace neet
