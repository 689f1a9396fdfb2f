#pragma once
// Maps key events to virtual-key codes, the numbering of key settings,
// shortcuts and the key-state table.
//
// A key is mapped from the physical key, so that its press and release give
// the same code and a shifted key gives its own key's code (Ctrl+Shift+1 is
// the "1" key, not "!"):
// 1. The digit row (X key codes 10..19) is always "1".."9", "0", whatever
//    the layout puts there unshifted.
// 2. The key's unshifted (level 0) symbol in the current keyboard group, from
//    the window system's keyboard map, through the symbol table. Punctuation
//    follows the Japanese layout that the shortcut names use: ";" 0xBB,
//    ":" 0xBA, "@" 0xC0, "[" 0xDB, "]" 0xDD, "\" 0xDC, "-" 0xBD, "," 0xBC,
//    "." 0xBE, "/" 0xBF; symbols of other layouts take the code of the
//    Windows key that carries them ("=" 0xBB, "'" and "^" 0xDE, "`" 0xC0).
//    The key that carries "+" at either level is 0xBB and one that carries
//    ":" is 0xBA, as the window system numbers them, so the US ";:" key is
//    0xBA (":" stays reachable) and only "=+" is 0xBB. Keypad keys take the
//    event's own symbol, so Num Lock decides between digits and movement.
// 3. Without a keyboard map (no X11 connection), the event's own symbol where
//    Shift cannot change the key's code: letters and non-printing keys.
// 4. The key's position (X key code of an evdev keyboard, Japanese
//    assignment), for layouts whose symbols have no code (Cyrillic, Greek …).
// 5. Only for an event without a native key code (synthetic events): the Qt
//    key.
#include <QKeyEvent>
#include <cstdint>

namespace platform {

// The window system's keyboard map.
class KeySymbols {
 public:
  virtual ~KeySymbols() = default;
  // The unshifted (level 0) symbol of the key with this native key code in
  // the keyboard group given by the event's native modifier state (bits 13
  // and 14 on X11); 0 when unknown.
  virtual uint32_t Level0Symbol(uint32_t keycode, uint32_t nativeModifiers) = 0;
  // The shifted (level 1) symbol of the same key; 0 when unknown.
  virtual uint32_t Level1Symbol(uint32_t, uint32_t) { return 0; }
};

// The map that VirtualKeyFromEvent reads; null (the default) where the
// window system offers none. Not owned.
void InstallKeySymbols(KeySymbols* symbols);
KeySymbols* InstalledKeySymbols();

// The code of a key symbol (X11 keysym numbering); 0 when it has none.
uint16_t VirtualKeyFromSymbol(uint32_t keysym);
// The code of the key at an X key code position; 0 when it has none.
uint16_t VirtualKeyFromKeycode(uint32_t keycode);
// The code of a Qt key; 0 when the key has none.
uint16_t VirtualKeyFromQt(int qtKey);

// The code of the key of an event by the rules above; 0 when it has none.
// The first form reads the installed keyboard map.
uint16_t VirtualKeyFromEvent(const QKeyEvent& event);
uint16_t VirtualKeyFromEvent(const QKeyEvent& event, KeySymbols* symbols);
// VK_LSHIFT … VK_RMENU when the event's key is a left or right Shift, Ctrl
// or Alt key, else 0.
// What the key that gives this code shows on the current layout (its
// unshifted symbol, "=" for 0xBB on a US keyboard); empty without a keyboard
// map or when no key of the layout gives the code.
QString KeyCapOfVirtualKey(uint16_t vk);
QString KeyCapOfVirtualKey(uint16_t vk, KeySymbols* symbols);
uint16_t SidedModifierFromEvent(const QKeyEvent& event, KeySymbols* symbols);

// Shift, Ctrl and Alt with a key: down in the key-state table or named by
// the event. A modifier already held when the program took the focus gives
// no press of its own, so only the event knows it.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
KeyModifiers ModifiersOfEvent(const QKeyEvent& event);

}  // namespace platform
