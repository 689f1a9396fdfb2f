#include "platform/qt/key_map.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace platform {
namespace {

KeySymbols* g_symbols = nullptr;

struct TSymbolKey {
  uint32_t sym;
  uint16_t vk;
};

// Symbols outside the ranges of VirtualKeyFromSymbol, sorted by symbol.
constexpr TSymbolKey kSymbolKeys[] = {
    {0x0020, VK_SPACE},
    {0x0027, VK_OEM_7},       // apostrophe
    {0x002b, VK_OEM_PLUS},    // plus
    {0x002c, VK_OEM_COMMA},   // comma
    {0x002d, VK_OEM_MINUS},   // minus
    {0x002e, VK_OEM_PERIOD},  // period
    {0x002f, VK_OEM_2},       // slash
    {0x003a, VK_OEM_1},       // colon
    {0x003b, VK_OEM_PLUS},    // semicolon
    {0x003d, VK_OEM_PLUS},    // equal
    {0x0040, VK_OEM_3},       // at
    {0x005b, VK_OEM_4},       // bracketleft
    {0x005c, VK_OEM_5},       // backslash
    {0x005d, VK_OEM_6},       // bracketright
    {0x005e, VK_OEM_7},       // asciicircum
    {0x005f, VK_OEM_102},     // underscore
    {0x0060, VK_OEM_3},       // grave
    {0x00a5, VK_OEM_5},       // yen
    {0xfe03, VK_MENU},        // ISO_Level3_Shift (AltGr)
    {0xfe20, VK_TAB},         // ISO_Left_Tab
    {0xff08, VK_BACK},
    {0xff09, VK_TAB},
    {0xff0b, VK_CLEAR},
    {0xff0d, VK_RETURN},
    {0xff13, VK_PAUSE},
    {0xff14, VK_SCROLL},
    {0xff1b, VK_ESCAPE},
    {0xff22, VK_NONCONVERT},  // Muhenkan
    {0xff23, VK_CONVERT},     // Henkan_Mode
    {0xff50, VK_HOME},
    {0xff51, VK_LEFT},
    {0xff52, VK_UP},
    {0xff53, VK_RIGHT},
    {0xff54, VK_DOWN},
    {0xff55, VK_PRIOR},
    {0xff56, VK_NEXT},
    {0xff57, VK_END},
    {0xff61, VK_SNAPSHOT},
    {0xff63, VK_INSERT},
    {0xff67, VK_APPS},
    {0xff6a, VK_HELP},
    {0xff7f, VK_NUMLOCK},
    {0xff8d, VK_RETURN},     // KP_Enter
    {0xff95, VK_HOME},       // KP_Home
    {0xff96, VK_LEFT},
    {0xff97, VK_UP},
    {0xff98, VK_RIGHT},
    {0xff99, VK_DOWN},
    {0xff9a, VK_PRIOR},
    {0xff9b, VK_NEXT},
    {0xff9c, VK_END},
    {0xff9d, VK_CLEAR},      // KP_Begin
    {0xff9e, VK_INSERT},
    {0xff9f, VK_DELETE},
    {0xffaa, VK_MULTIPLY},
    {0xffab, VK_ADD},
    {0xffac, VK_SEPARATOR},
    {0xffad, VK_SUBTRACT},
    {0xffae, VK_DECIMAL},
    {0xffaf, VK_DIVIDE},
    {0xffe1, VK_SHIFT},      // Shift_L
    {0xffe2, VK_SHIFT},
    {0xffe3, VK_CONTROL},    // Control_L
    {0xffe4, VK_CONTROL},
    {0xffe5, VK_CAPITAL},
    {0xffe7, VK_MENU},       // Meta_L
    {0xffe8, VK_MENU},
    {0xffe9, VK_MENU},       // Alt_L
    {0xffea, VK_MENU},
    {0xffeb, VK_LWIN},       // Super_L
    {0xffec, VK_RWIN},
    {0xffff, VK_DELETE},
};
static_assert(std::is_sorted(std::begin(kSymbolKeys), std::end(kSymbolKeys),
                             [](const TSymbolKey& a, const TSymbolKey& b) { return a.sym < b.sym; }));

// Codes of the keys of an evdev keyboard by X key code (Linux key code + 8),
// punctuation as on a Japanese keyboard.
constexpr std::array<uint16_t, 256> kKeycodeKeys = [] {
  std::array<uint16_t, 256> t{};
  t[9] = VK_ESCAPE;
  for (int i = 0; i < 9; ++i) t[10 + i] = uint16_t('1' + i);
  t[19] = '0';
  t[20] = VK_OEM_MINUS;
  t[21] = VK_OEM_7;  // ^
  t[22] = VK_BACK;
  t[23] = VK_TAB;
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int starts[] = {24, 38, 52};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i) t[starts[r] + i] = uint16_t(rows[r][i]);
  t[34] = VK_OEM_3;     // @
  t[35] = VK_OEM_4;     // [
  t[36] = VK_RETURN;
  t[37] = VK_CONTROL;
  t[47] = VK_OEM_PLUS;  // ;
  t[48] = VK_OEM_1;     // :
  t[50] = VK_SHIFT;
  t[51] = VK_OEM_6;     // ]
  t[59] = VK_OEM_COMMA;
  t[60] = VK_OEM_PERIOD;
  t[61] = VK_OEM_2;     // /
  t[62] = VK_SHIFT;
  t[63] = VK_MULTIPLY;
  t[64] = VK_MENU;
  t[65] = VK_SPACE;
  t[66] = VK_CAPITAL;
  for (int i = 0; i < 10; ++i) t[67 + i] = uint16_t(VK_F1 + i);
  t[77] = VK_NUMLOCK;
  t[78] = VK_SCROLL;
  const int pad[] = {7, 8, 9, -1, 4, 5, 6, -2, 1, 2, 3, 0};  // key codes 79..90
  for (int i = 0; i < 12; ++i)
    t[79 + i] = pad[i] >= 0 ? uint16_t(VK_NUMPAD0 + pad[i]) : uint16_t(pad[i] == -1 ? VK_SUBTRACT : VK_ADD);
  t[91] = VK_DECIMAL;
  t[94] = VK_OEM_102;   // the extra key left of Z
  t[95] = uint16_t(VK_F1 + 10);
  t[96] = uint16_t(VK_F1 + 11);
  t[97] = VK_OEM_102;   // \ _ (ro)
  t[100] = VK_CONVERT;     // Henkan
  t[102] = VK_NONCONVERT;  // Muhenkan
  t[104] = VK_RETURN;   // keypad Enter
  t[105] = VK_CONTROL;
  t[106] = VK_DIVIDE;
  t[107] = VK_SNAPSHOT;
  t[108] = VK_MENU;
  t[110] = VK_HOME;
  t[111] = VK_UP;
  t[112] = VK_PRIOR;
  t[113] = VK_LEFT;
  t[114] = VK_RIGHT;
  t[115] = VK_END;
  t[116] = VK_DOWN;
  t[117] = VK_NEXT;
  t[118] = VK_INSERT;
  t[119] = VK_DELETE;
  t[127] = VK_PAUSE;
  t[132] = VK_OEM_5;    // yen
  t[133] = VK_LWIN;
  t[134] = VK_RWIN;
  t[135] = VK_APPS;
  return t;
}();

constexpr uint32_t kDigitRowFirst = 10;
constexpr uint32_t kDigitRowLast = 19;

bool IsKeypadSymbol(uint32_t sym) { return sym >= 0xff80 && sym <= 0xffbd; }
bool IsLetterSymbol(uint32_t sym) { return (sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z'); }

uint16_t SidedFromSymbol(uint32_t sym) {
  switch (sym) {
    case 0xffe1: return VK_LSHIFT;
    case 0xffe2: return VK_RSHIFT;
    case 0xffe3: return VK_LCONTROL;
    case 0xffe4: return VK_RCONTROL;
    case 0xffe9: case 0xffe7: return VK_LMENU;
    case 0xffea: case 0xffe8: case 0xfe03: return VK_RMENU;
    default: return 0;
  }
}

uint16_t SidedFromKeycode(uint32_t keycode) {
  switch (keycode) {
    case 50: return VK_LSHIFT;
    case 62: return VK_RSHIFT;
    case 37: return VK_LCONTROL;
    case 105: return VK_RCONTROL;
    case 64: return VK_LMENU;
    case 108: return VK_RMENU;
    default: return 0;
  }
}

// The symbol that decides the key's code: the unshifted one from the map,
// or without a map the event's own where Shift cannot change the code; 0
// when neither applies.
uint32_t DecidingSymbol(const QKeyEvent& event, KeySymbols* symbols) {
  const uint32_t own = event.nativeVirtualKey();
  if (!symbols) return IsLetterSymbol(own) || own >= 0xfe00 ? own : 0;
  const uint32_t level0 = symbols->Level0Symbol(event.nativeScanCode(), event.nativeModifiers());
  return IsKeypadSymbol(level0) && IsKeypadSymbol(own) ? own : level0;
}

// The code of a key from its unshifted symbol and, for the keys whose code
// depends on the layout, its shifted one: "+" at either level makes 0xBB,
// ":" makes 0xBA. The Japanese ";+" and ":*" keys and the US "=+" and ";:"
// keys thus give four codes for four keys, instead of the US ";" and "="
// sharing one and no US key giving ":".
uint16_t VirtualKeyFromSymbols(uint32_t level0, uint32_t level1) {
  if (level0 == '+' || level1 == '+') return VK_OEM_PLUS;
  if (level0 == ':' || level1 == ':') return VK_OEM_1;
  return VirtualKeyFromSymbol(level0);
}

uint16_t VirtualKeyFromQtEvent(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  return VirtualKeyFromQt(key);
}

}  // namespace

void InstallKeySymbols(KeySymbols* symbols) { g_symbols = symbols; }
KeySymbols* InstalledKeySymbols() { return g_symbols; }

uint16_t VirtualKeyFromSymbol(uint32_t sym) {
  if (sym >= '0' && sym <= '9') return static_cast<uint16_t>(sym);
  if (sym >= 'A' && sym <= 'Z') return static_cast<uint16_t>(sym);
  if (sym >= 'a' && sym <= 'z') return static_cast<uint16_t>(sym - 'a' + 'A');
  if (sym >= 0xffb0 && sym <= 0xffb9) return static_cast<uint16_t>(VK_NUMPAD0 + (sym - 0xffb0));
  if (sym >= 0xffbe && sym <= 0xffd5) return static_cast<uint16_t>(VK_F1 + (sym - 0xffbe));  // F1..F24
  const auto* it = std::lower_bound(std::begin(kSymbolKeys), std::end(kSymbolKeys), sym,
                                    [](const TSymbolKey& k, uint32_t s) { return k.sym < s; });
  return it != std::end(kSymbolKeys) && it->sym == sym ? it->vk : 0;
}

uint16_t VirtualKeyFromKeycode(uint32_t keycode) { return keycode < kKeycodeKeys.size() ? kKeycodeKeys[keycode] : 0; }

uint16_t VirtualKeyFromQt(int key) {
  // Qt numbers printable Latin-1 keys by their (capital) character, as the
  // key symbols do; Asterisk keeps its keypad meaning.
  if (key == Qt::Key_Asterisk) return VK_MULTIPLY;
  if (key >= 0x20 && key <= 0xff) return VirtualKeyFromSymbol(uint32_t(key));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Henkan: return VK_CONVERT;
    case Qt::Key_Muhenkan: return VK_NONCONVERT;
    default: return 0;
  }
}

uint16_t VirtualKeyFromEvent(const QKeyEvent& event) { return VirtualKeyFromEvent(event, g_symbols); }

uint16_t VirtualKeyFromEvent(const QKeyEvent& event, KeySymbols* symbols) {
  const uint32_t keycode = event.nativeScanCode();
  if (keycode == 0) return VirtualKeyFromQtEvent(event);
  // Every layout's digit row gives the digit codes (the default shortcuts
  // Ctrl+Shift+1 … 5 rely on them), also where it types other symbols
  // unshifted.
  if (keycode >= kDigitRowFirst && keycode <= kDigitRowLast) return VirtualKeyFromKeycode(keycode);
  const uint32_t level0 = DecidingSymbol(event, symbols);
  const uint32_t level1 =
      symbols && level0 >= 0x20 && level0 < 0x7f ? symbols->Level1Symbol(keycode, event.nativeModifiers()) : 0;
  if (uint16_t vk = VirtualKeyFromSymbols(level0, level1)) return vk;
  return VirtualKeyFromKeycode(keycode);
}

QString KeyCapOfVirtualKey(uint16_t vk) { return KeyCapOfVirtualKey(vk, g_symbols); }

QString KeyCapOfVirtualKey(uint16_t vk, KeySymbols* symbols) {
  if (!symbols || vk == 0) return {};
  // X key codes run from 8; the first key of the layout that gives the code
  // names it, by the same rules as a press of that key in group 0.
  for (uint32_t keycode = 8; keycode < 256; ++keycode) {
    const uint32_t level0 = symbols->Level0Symbol(keycode, 0);
    if (level0 <= 0x20 || level0 >= 0x7f) continue;
    if (keycode >= kDigitRowFirst && keycode <= kDigitRowLast) continue;
    if (VirtualKeyFromSymbols(level0, symbols->Level1Symbol(keycode, 0)) == vk)
      return QString(QChar(char16_t(level0)));
  }
  return {};
}

uint16_t SidedModifierFromEvent(const QKeyEvent& event, KeySymbols* symbols) {
  const uint32_t keycode = event.nativeScanCode();
  if (keycode == 0) return 0;
  const uint32_t sym = DecidingSymbol(event, symbols);
  if (uint16_t vk = SidedFromSymbol(sym)) return vk;
  // The position decides only for a key whose symbol has no code.
  return VirtualKeyFromSymbol(sym) ? 0 : SidedFromKeycode(keycode);
}

KeyModifiers ModifiersOfEvent(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  KeyModifiers held;
  held.shift = IsKeyDown(VK_SHIFT) || (mods & Qt::ShiftModifier);
  held.ctrl = IsKeyDown(VK_CONTROL) || (mods & Qt::ControlModifier);
  held.alt = IsKeyDown(VK_MENU) || (mods & Qt::AltModifier);
  return held;
}

}  // namespace platform
