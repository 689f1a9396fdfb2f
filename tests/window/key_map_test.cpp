/*
 * Feeds hand-built key events to the key mapping and to the application's key-state filter, and
 * compares the virtual key codes that come out. The first tests call the mapping functions
 * directly, with a fake keyboard layout or with none. The fixture tests send events to a widget,
 * which pass the application's filter on the way, and then read the key table with IsKeyDown. The
 * filter, the table and the installed layout are shared by the whole process, so the fixture sets
 * them up before each test and resets them after it.
 */
#include "platform/qt/key_map.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <map>

#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace platform {
namespace {

// X11 core state bits.
constexpr uint32_t kXShift = 1, kXControl = 4;

// A keyboard map of fixed level-0 and level-1 symbols by X key code.
class FakeSymbols : public KeySymbols {
 public:
  explicit FakeSymbols(std::map<uint32_t, uint32_t> level0, std::map<uint32_t, uint32_t> level1 = {})
      : m_level0(std::move(level0)), m_level1(std::move(level1)) {}
  // Only the key code decides; the second argument is ignored here, as these layouts have a single
  // group of symbols.
  uint32_t Level0Symbol(uint32_t keycode, uint32_t) override { return Find(m_level0, keycode); }
  uint32_t Level1Symbol(uint32_t keycode, uint32_t) override { return Find(m_level1, keycode); }

 private:
  static uint32_t Find(const std::map<uint32_t, uint32_t>& map, uint32_t keycode) {
    const auto it = map.find(keycode);
    // Zero means that the layout has no symbol for the key at this level. The punctuation test
    // relies on it to skip keys that a layout lacks.
    return it == map.end() ? 0 : it->second;
  }
  std::map<uint32_t, uint32_t> m_level0;
  std::map<uint32_t, uint32_t> m_level1;
};

// US and Japanese keyboards on evdev key codes (only the keys used here,
// every punctuation key of both).
FakeSymbols& Us() {
  // The map is static because its address is handed out: the test tables and InstallKeySymbols
  // keep a pointer to it, which stays valid from test to test.
  static FakeSymbols map({{10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {20, '-'}, {21, '='},
                          {34, '['}, {35, ']'}, {38, 'a'}, {47, ';'}, {48, '\''}, {49, '`'}, {50, 0xffe1},
                          {51, '\\'}, {59, ','}, {60, '.'}, {61, '/'}, {62, 0xffe2}, {64, 0xffe9}, {71, 0xffc2},
                          {87, 0xff9c}, {108, 0xfe03}},
                         {{20, '_'}, {21, '+'}, {34, '{'}, {35, '}'}, {47, ':'}, {48, '"'}, {49, '~'}, {51, '|'},
                          {59, '<'}, {60, '>'}, {61, '?'}});
  return map;
}
FakeSymbols& Japanese() {
  // Key 47 shows ";" at level 0 here and on the US layout, yet must give VK_OEM_PLUS here and
  // VK_OEM_1 there. Level 1 differs ("+" here, ":" there), so keep both levels filled in when
  // adding keys.
  static FakeSymbols map({{11, '2'}, {20, '-'}, {21, '^'}, {34, '@'}, {35, '['}, {47, ';'}, {48, ':'},
                          {51, ']'}, {59, ','}, {60, '.'}, {61, '/'}, {100, 0xff23}, {102, 0xff22},
                          {132, '\\'}},
                         {{20, '='}, {21, '~'}, {34, '`'}, {35, '{'}, {47, '+'}, {48, '*'}, {51, '}'}, {59, '<'},
                          {60, '>'}, {61, '?'}, {132, '|'}});
  return map;
}
FakeSymbols& French() {
  // The unshifted digit row holds punctuation: key 13 shows an apostrophe but must give '4', while
  // the apostrophe of US key 48 gives VK_OEM_7. Key 24 is "a", which shows that letters go by
  // symbol and not by position.
  static FakeSymbols map({{10, '&'}, {13, '\''}, {24, 'a'}});
  return map;
}
FakeSymbols& Russian() {
  // The map type is written out because, with exactly two entries, bare braces could also be read
  // as the two maps the constructor takes.
  static FakeSymbols map(std::map<uint32_t, uint32_t>{{38, 0x6c6}, {47, 0x6d6}});
  return map;
}

// One key event and the code expected from it. The key-state tests use only the event fields: they
// leave symbols null and vk 0, since the filter works with the installed layout and the result is
// read from the key table.
struct TKeyCase {
  const char* what;
  KeySymbols* symbols;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  uint32_t keycode;  // 0: a synthetic event without native codes
  uint32_t keysym;   // the event's own (shifted) symbol
  uint32_t state;
  uint16_t vk;
};

// Puts keycode, keysym and state where Qt returns them as nativeScanCode, nativeVirtualKey and
// nativeModifiers. The layout and the expected code are not part of the event.
QKeyEvent Event(QEvent::Type type, const TKeyCase& c, bool repeat = false) {
  return QKeyEvent(type, c.qtKey, c.modifiers, c.keycode, c.keysym, c.state, QString(), repeat);
}

TEST(KeyMap, EventsMapToTheirPhysicalKey) {
  const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const uint32_t cs = kXControl | kXShift;
  // The same code can come from different keys: VK_OEM_1 is key 47 on the US layout, also when
  // Shift turns its symbol into ":", and key 48 on the Japanese one. Where the position alone
  // decides, key 47 gives VK_OEM_PLUS, as on the Japanese layout; the Cyrillic and no-map rows
  // hold that choice.
  const TKeyCase cases[] = {
      {"Ctrl+Shift+1", &Us(), Qt::Key_Exclam, ctrlShift, 10, '!', cs, '1'},
      {"Ctrl+Shift+2", &Us(), Qt::Key_At, ctrlShift, 11, '@', cs, '2'},
      {"Ctrl+Shift+3", &Us(), Qt::Key_NumberSign, ctrlShift, 12, '#', cs, '3'},
      {"Ctrl+Shift+4", &Us(), Qt::Key_Dollar, ctrlShift, 13, '$', cs, '4'},
      {"Ctrl+Shift+5", &Us(), Qt::Key_Percent, ctrlShift, 14, '%', cs, '5'},
      {"Ctrl+= (US)", &Us(), Qt::Key_Equal, Qt::ControlModifier, 21, '=', kXControl, VK_OEM_PLUS},
      {"Ctrl+; (US)", &Us(), Qt::Key_Semicolon, Qt::ControlModifier, 47, ';', kXControl, VK_OEM_1},
      {"Ctrl+: is Shift+; (US)", &Us(), Qt::Key_Colon, ctrlShift, 47, ':', cs, VK_OEM_1},
      {"` (US)", &Us(), Qt::Key_QuoteLeft, Qt::NoModifier, 49, '`', 0, VK_OEM_3},
      {"' (US)", &Us(), Qt::Key_Apostrophe, Qt::NoModifier, 48, '\'', 0, VK_OEM_7},
      {"Ctrl+- (US)", &Us(), Qt::Key_Minus, Qt::ControlModifier, 20, '-', kXControl, VK_OEM_MINUS},
      {"Ctrl+[ (US)", &Us(), Qt::Key_BracketLeft, Qt::ControlModifier, 34, '[', kXControl, VK_OEM_4},
      {"\\ (US)", &Us(), Qt::Key_Backslash, Qt::NoModifier, 51, '\\', 0, VK_OEM_5},
      {"Ctrl+; (JP)", &Japanese(), Qt::Key_Semicolon, Qt::ControlModifier, 47, ';', kXControl, VK_OEM_PLUS},
      {"Ctrl+: (JP)", &Japanese(), Qt::Key_Colon, Qt::ControlModifier, 48, ':', kXControl, VK_OEM_1},
      {"@ (JP)", &Japanese(), Qt::Key_At, Qt::NoModifier, 34, '@', 0, VK_OEM_3},
      {"Shift+2 (JP)", &Japanese(), Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, '"', kXShift, '2'},
      {"[ (JP)", &Japanese(), Qt::Key_BracketLeft, Qt::NoModifier, 35, '[', 0, VK_OEM_4},
      {"] (JP)", &Japanese(), Qt::Key_BracketRight, Qt::NoModifier, 51, ']', 0, VK_OEM_6},
      {"\\ (JP)", &Japanese(), Qt::Key_Backslash, Qt::NoModifier, 132, '\\', 0, VK_OEM_5},
      {"- (JP)", &Japanese(), Qt::Key_Minus, Qt::NoModifier, 20, '-', 0, VK_OEM_MINUS},
      {"^ (JP)", &Japanese(), Qt::Key_AsciiCircum, Qt::NoModifier, 21, '^', 0, VK_OEM_7},
      {"A", &Us(), Qt::Key_A, Qt::NoModifier, 38, 'a', 0, 'A'},
      {"Shift+A", &Us(), Qt::Key_A, Qt::ShiftModifier, 38, 'A', kXShift, 'A'},
      {"F5", &Us(), Qt::Key_F5, Qt::NoModifier, 71, 0xffc2, 0, VK_F1 + 4},
      {"keypad 1, Num Lock on", &Us(), Qt::Key_1, Qt::KeypadModifier, 87, 0xffb1, 0x10, VK_NUMPAD0 + 1},
      {"keypad 1, Num Lock off", &Us(), Qt::Key_End, Qt::KeypadModifier, 87, 0xff9c, 0, VK_END},
      {"Muhenkan (JP)", &Japanese(), Qt::Key_Muhenkan, Qt::NoModifier, 102, 0xff22, 0, VK_NONCONVERT},
      {"Henkan (JP)", &Japanese(), Qt::Key_Henkan, Qt::NoModifier, 100, 0xff23, 0, VK_CONVERT},
      {"French digit row", &French(), Qt::Key_Ampersand, Qt::ControlModifier, 10, '&', kXControl, '1'},
      {"French digit row 4", &French(), Qt::Key_Apostrophe, Qt::NoModifier, 13, '\'', 0, '4'},
      {"French A", &French(), Qt::Key_A, Qt::ControlModifier, 24, 'a', kXControl, 'A'},
      {"Cyrillic letter by position", &Russian(), 0x424, Qt::ControlModifier, 38, 0x6c6, kXControl, 'A'},
      {"Cyrillic ; key by position", &Russian(), 0x416, Qt::NoModifier, 47, 0x6d6, 0, VK_OEM_PLUS},
      // Without a keyboard map: letters and non-printing keys by the event's
      // own symbol, everything else by position.
      {"no map: Shift+2", nullptr, Qt::Key_At, Qt::ShiftModifier, 11, '@', kXShift, '2'},
      {"no map: AZERTY A", nullptr, Qt::Key_A, Qt::ControlModifier, 24, 'a', kXControl, 'A'},
      {"no map: Shift+;", nullptr, Qt::Key_Colon, Qt::ShiftModifier, 47, ':', kXShift, VK_OEM_PLUS},
      {"no map, no symbol: Muhenkan by position", nullptr, Qt::Key_Muhenkan, Qt::NoModifier, 102, 0, 0,
       VK_NONCONVERT},
      {"no map: F5", nullptr, Qt::Key_F5, Qt::NoModifier, 71, 0xffc2, 0, VK_F1 + 4},
      // Synthetic events without native codes: the Qt key.
      {"Qt ;", nullptr, Qt::Key_Semicolon, Qt::NoModifier, 0, 0, 0, VK_OEM_PLUS},
      {"Qt :", nullptr, Qt::Key_Colon, Qt::NoModifier, 0, 0, 0, VK_OEM_1},
      {"Qt =", nullptr, Qt::Key_Equal, Qt::NoModifier, 0, 0, 0, VK_OEM_PLUS},
      {"Qt A", nullptr, Qt::Key_A, Qt::NoModifier, 0, 0, 0, 'A'},
      {"Qt keypad 5", nullptr, Qt::Key_5, Qt::KeypadModifier, 0, 0, 0, VK_NUMPAD0 + 5},
      {"Qt Space", nullptr, Qt::Key_Space, Qt::NoModifier, 0, 0, 0, VK_SPACE},
      {"Qt F24", nullptr, Qt::Key_F24, Qt::NoModifier, 0, 0, 0, VK_F1 + 23},
      {"Qt Muhenkan", nullptr, Qt::Key_Muhenkan, Qt::NoModifier, 0, 0, 0, VK_NONCONVERT},
      {"Qt Henkan", nullptr, Qt::Key_Henkan, Qt::NoModifier, 0, 0, 0, VK_CONVERT},
  };
  for (const TKeyCase& c : cases) {
    const QKeyEvent press = Event(QEvent::KeyPress, c);
    EXPECT_EQ(VirtualKeyFromEvent(press, c.symbols), c.vk) << c.what;
  }
}

// Every punctuation key of a layout gives a code of its own, and the menus
// name each code by the symbol its key shows there; the codes the shortcut
// names stand for (";" 0xBB, ":" 0xBA, "@" 0xC0) stay on the same keys of a
// Japanese keyboard.
TEST(KeyMap, PunctuationKeysOfALayoutAreDistinctAndNamedByTheirCaps) {
  for (FakeSymbols* layout : {&Us(), &Japanese()}) {
    std::map<uint16_t, uint32_t> keyOfCode;
    for (uint32_t keycode : {20, 21, 34, 35, 47, 48, 49, 51, 59, 60, 61, 132}) {
      const uint32_t sym = layout->Level0Symbol(keycode, 0);
      // Key 132 is missing from the US layout and key 49 from the Japanese one.
      if (!sym) continue;
      // Key_unknown keeps the Qt key from helping, so the code has to come from the native key
      // code, the symbol and the layout.
      const QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, keycode, sym, 0);
      const uint16_t vk = VirtualKeyFromEvent(press, layout);
      EXPECT_NE(vk, 0) << keycode;
      // emplace refuses a code already in the map, so a second key with the same code fails here,
      // and the message names both keys.
      EXPECT_TRUE(keyOfCode.emplace(vk, keycode).second)
          << "keys " << keyOfCode[vk] << " and " << keycode << " both give " << vk;
    }
  }
  // An empty cap is expected where no key of the layout gives the code, as with VK_OEM_102 on the
  // US layout, and where there is no layout at all.
  const struct {
    KeySymbols* layout;
    uint16_t vk;
    const char* cap;
  } caps[] = {
      {&Us(), VK_OEM_1, ";"},        {&Us(), VK_OEM_PLUS, "="},       {&Us(), VK_OEM_3, "`"},
      {&Us(), VK_OEM_4, "["},        {&Us(), VK_OEM_7, "'"},          {&Us(), VK_OEM_MINUS, "-"},
      {&Japanese(), VK_OEM_1, ":"},  {&Japanese(), VK_OEM_PLUS, ";"}, {&Japanese(), VK_OEM_3, "@"},
      {&Japanese(), VK_OEM_6, "]"},  {&Japanese(), VK_OEM_5, "\\"},   {&Us(), VK_OEM_102, ""},
      {nullptr, VK_OEM_1, ""},
  };
  for (const auto& c : caps) EXPECT_EQ(KeyCapOfVirtualKey(c.vk, c.layout), QString(c.cap)) << c.vk;
}

TEST(KeyMap, SidedModifiers) {
  // With Shift held, key 64 reports 0xffe7 as its own symbol, but its level-0 symbol is 0xffe9, so
  // it must still count as the left Alt. A letter gives 0, and so does a Shift event without
  // native codes, because nothing in it tells the side.
  const TKeyCase cases[] = {
      {"left Shift", &Us(), Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0, VK_LSHIFT},
      {"right Shift", &Us(), Qt::Key_Shift, Qt::ShiftModifier, 62, 0xffe2, kXShift, VK_RSHIFT},
      {"Shift+left Alt (shifted symbol Meta_L)", &Us(), Qt::Key_Meta, Qt::ShiftModifier, 64, 0xffe7, kXShift,
       VK_LMENU},
      {"AltGr", &Us(), Qt::Key_AltGr, Qt::NoModifier, 108, 0xfe03, 0, VK_RMENU},
      {"no map: right Ctrl", nullptr, Qt::Key_Control, Qt::NoModifier, 105, 0xffe4, 0, VK_RCONTROL},
      {"no map, no symbol: left Alt by position", nullptr, Qt::Key_Alt, Qt::NoModifier, 64, 0, 0, VK_LMENU},
      {"a letter", &Us(), Qt::Key_A, Qt::NoModifier, 38, 'a', 0, 0},
      {"synthetic Shift", nullptr, Qt::Key_Shift, Qt::NoModifier, 0, 0, 0, 0},
  };
  for (const TKeyCase& c : cases) {
    const QKeyEvent press = Event(QEvent::KeyPress, c);
    EXPECT_EQ(SidedModifierFromEvent(press, c.symbols), c.vk) << c.what;
  }
}

// The application's key-state filter (installed by the test main) with a
// keyboard map installed for the test.
class KeyStateFilterTest : public testing::Test {
 protected:
  void SetUp() override {
    // The former layout has to be saved before the US one replaces it, or TearDown could not put
    // it back.
    m_saved = InstalledKeySymbols();
    InstallKeySymbols(&Us());
    ClearKeyState();
  }
  void TearDown() override {
    // Sent through the application so that the filter also forgets the keys it holds by key code;
    // a key left down by one test would otherwise reach the next.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    InstallKeySymbols(m_saved);
  }
  void Send(QEvent::Type type, const TKeyCase& c, bool repeat = false) {
    QKeyEvent event = Event(type, c, repeat);
    // sendEvent delivers at once and runs the application's filter before the widget, so the key
    // table is up to date when Send returns.
    QApplication::sendEvent(&m_target, &event);
  }

  QWidget m_target;
  KeySymbols* m_saved = nullptr;
};

// Shift+2 is pressed as "@" and released as "2" after Shift; Shift+keypad 1
// is pressed as End and released as keypad 1: each release clears what its
// press set.
TEST_F(KeyStateFilterTest, ReleaseClearsWhatThePressSet) {
  const TKeyCase shift{"", nullptr, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0, 0};
  const TKeyCase shiftedTwo{"", nullptr, Qt::Key_At, Qt::ShiftModifier, 11, '@', kXShift, 0};
  const TKeyCase two{"", nullptr, Qt::Key_2, Qt::NoModifier, 11, '2', 0, 0};
  Send(QEvent::KeyPress, shift);
  Send(QEvent::KeyPress, shiftedTwo);
  EXPECT_TRUE(IsKeyDown('2'));
  EXPECT_TRUE(IsKeyDown(VK_SHIFT));
  Send(QEvent::KeyRelease, shift);
  // The press came as "@" and this release comes as "2"; both have key code 11, which ties them
  // together. VK_OEM_3, the code of "@" on the Japanese layout, must not be left down either.
  Send(QEvent::KeyRelease, two);
  EXPECT_FALSE(IsKeyDown('2'));
  EXPECT_FALSE(IsKeyDown(VK_OEM_3));
  EXPECT_FALSE(IsKeyDown(VK_SHIFT));

  // The keypad key 87 goes down as 0xff9c and comes up as 0xffb1, which by itself maps to keypad
  // 1. Clearing only that code would leave VK_END down for good, so the release must clear the
  // code its press recorded.
  const TKeyCase end{"", nullptr, Qt::Key_End, Qt::KeypadModifier | Qt::ShiftModifier, 87, 0xff9c, 0x11, 0};
  const TKeyCase one{"", nullptr, Qt::Key_1, Qt::KeypadModifier, 87, 0xffb1, 0x10, 0};
  Send(QEvent::KeyPress, end);
  EXPECT_TRUE(IsKeyDown(VK_END));
  Send(QEvent::KeyRelease, one);
  EXPECT_FALSE(IsKeyDown(VK_END));
  EXPECT_FALSE(IsKeyDown(VK_NUMPAD0 + 1));
}

TEST_F(KeyStateFilterTest, AutoRepeatKeepsTheKeyDown) {
  const TKeyCase a{"", nullptr, Qt::Key_A, Qt::NoModifier, 38, 'a', 0, 0};
  Send(QEvent::KeyPress, a);
  for (int i = 0; i < 3; ++i) {
    // Auto-repeat sends a release and a press for each repetition while the finger stays on the
    // key. A release marked as a repeat must not clear the key; only the unmarked one after the
    // loop does.
    Send(QEvent::KeyRelease, a, true);
    EXPECT_TRUE(IsKeyDown('A'));
    Send(QEvent::KeyPress, a, true);
    EXPECT_TRUE(IsKeyDown('A'));
  }
  Send(QEvent::KeyRelease, a);
  EXPECT_FALSE(IsKeyDown('A'));
}

TEST_F(KeyStateFilterTest, CtrlShiftDigitRecordsTheDigitKey) {
  // The US layout here has no entry for key 37, so the left Ctrl must be recognised without the
  // map's help. Its press sets the sided code and the plain VK_CONTROL alike.
  const TKeyCase ctrl{"", nullptr, Qt::Key_Control, Qt::NoModifier, 37, 0xffe3, 0, 0};
  const TKeyCase shift{"", nullptr, Qt::Key_Shift, Qt::ControlModifier, 50, 0xffe1, kXControl, 0};
  const TKeyCase one{"", nullptr, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10, '!',
                     kXControl | kXShift, 0};
  Send(QEvent::KeyPress, ctrl);
  Send(QEvent::KeyPress, shift);
  Send(QEvent::KeyPress, one);
  EXPECT_TRUE(IsKeyDown('1'));
  EXPECT_TRUE(IsKeyDown(VK_LCONTROL));
  EXPECT_TRUE(IsKeyDown(VK_CONTROL));
  EXPECT_TRUE(IsKeyDown(VK_LSHIFT));
  // Leaving the application forgets every key, also the ones held by code.
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &deactivate);
  EXPECT_FALSE(IsKeyDown('1'));
  EXPECT_FALSE(IsKeyDown(VK_CONTROL));
}

// An input method can keep the release of the Shift that switches its mode:
// the next key or click tells from its own state that Shift is up, so B
// stays B and Ctrl+Z stays Ctrl+Z. A modifier the server still holds stays
// down.
TEST_F(KeyStateFilterTest, AModifierReleaseNeverSeenIsLetGoByTheNextKeyOrClick) {
  // The state of an X key event tells what was held before that event, so the press of a modifier
  // does not list the modifier itself: it is 0 here and kXShift only in the keys that follow.
  const TKeyCase shift{"", nullptr, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0, 0};
  const TKeyCase rightShift{"", nullptr, Qt::Key_Shift, Qt::NoModifier, 62, 0xffe2, 0, 0};
  const TKeyCase ctrl{"", nullptr, Qt::Key_Control, Qt::NoModifier, 37, 0xffe3, 0, 0};
  const TKeyCase b{"", nullptr, Qt::Key_B, Qt::NoModifier, 56, 'b', 0, 0};
  const TKeyCase ctrlZ{"", nullptr, Qt::Key_Z, Qt::ControlModifier, 52, 'z', kXControl, 0};
  const TKeyCase shiftB{"", nullptr, Qt::Key_B, Qt::ShiftModifier, 56, 'B', kXShift, 0};
  struct {
    const char* what;
    TKeyCase lost;  // pressed, its release never seen
    QEvent::Type type;
    std::vector<TKeyCase> next;  // then these, in order
    bool shift, ctrl;            // held with the last of them
  } cases[] = {
      {"B after a lost Shift release", shift, QEvent::KeyPress, {b}, false, false},
      {"right Shift lost", rightShift, QEvent::KeyPress, {b}, false, false},
      {"Ctrl+Z after a lost Shift release", shift, QEvent::KeyPress, {ctrl, ctrlZ}, false, true},
      {"Shift+B after a lost Ctrl release", ctrl, QEvent::KeyPress, {shift, shiftB}, true, false},
      {"a release tells it too", shift, QEvent::KeyRelease, {b}, false, false},
  };
  for (const auto& c : cases) {
    ClearKeyState();
    Send(QEvent::KeyPress, c.lost);
    // Makes sure the lost key was recorded as down; otherwise the expectations that it is up would
    // pass without testing anything.
    ASSERT_TRUE(IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL)) << c.what;
    // In the Ctrl+Z case the Ctrl press has state 0, which lets the lost Shift go, and the Z then
    // has state kXControl, which keeps the Ctrl just pressed.
    for (const TKeyCase& key : c.next) Send(c.type, key);
    const KeyModifiers held = ModifiersOfEvent(Event(QEvent::KeyPress, c.next.back()));
    EXPECT_EQ(held.shift, c.shift) << c.what;
    EXPECT_EQ(held.ctrl, c.ctrl) << c.what;
  }
  // A click tells it too: the layer list reads Shift and Ctrl from the
  // table when it is clicked. A button held with Shift keeps Shift.
  for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    ClearKeyState();
    Send(QEvent::KeyPress, shift);
    // State kXShift keeps the Shift from the line before, so both modifiers are down when the
    // click arrives.
    Send(QEvent::KeyPress, {"", nullptr, Qt::Key_Control, Qt::ShiftModifier, 37, 0xffe3, kXShift, 0});
    // A mouse event has no native key state, so here the Qt modifiers must tell what is held: none
    // in the first round, Shift in the second, and Ctrl in neither.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(&m_target, &press);
    EXPECT_EQ(IsKeyDown(VK_SHIFT), mods == Qt::ShiftModifier);
    EXPECT_FALSE(IsKeyDown(VK_CONTROL));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        mods);
    QApplication::sendEvent(&m_target, &release);
  }
  // Shift pressed again after its lost release is down, and its own
  // release lets it go.
  ClearKeyState();
  Send(QEvent::KeyPress, shift);
  Send(QEvent::KeyPress, b);
  Send(QEvent::KeyRelease, b);
  // This press again has state 0, which must not be taken as a sign that the Shift it reports is
  // up.
  Send(QEvent::KeyPress, shift);
  EXPECT_TRUE(IsKeyDown(VK_SHIFT));
  Send(QEvent::KeyPress, shiftB);
  EXPECT_TRUE(IsKeyDown(VK_LSHIFT)) << "held by the server";
  // The release still lists Shift in its state, as Shift was held until this event. The key must
  // go up all the same, so a modifier's own release counts for more than the state it carries.
  Send(QEvent::KeyRelease, {"", nullptr, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, kXShift, 0});
  EXPECT_FALSE(IsKeyDown(VK_SHIFT));
}

}  // namespace
}  // namespace platform
