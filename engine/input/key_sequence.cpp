/*
 * Turns key presses and releases into a ring of events, with a full snapshot of the held keys
 * beside each one. Record adds an entry: it starts from the current snapshot, changes one code,
 * stores event and snapshot in the head slot and moves the head on. The queries look back from the
 * head through Index, except NoKeydownRT, which asks the system's key state and not the history.
 */
#include "engine/input/key_sequence.h"

#include <algorithm>

#include "engine/base/system_services.h"
#include "platform/os/virtual_keys.h"

namespace neet {

void CKeySequence::Clear() {
  m_head = 0;
  for (Snapshot& s : m_snapshots) s.fill(0);
  m_events.fill(Event{});
}

// Counts n back from the slot before the head. The C++ remainder keeps the sign, so with head 0
// and n = 0 the -1 has to be lifted to 63.
int CKeySequence::Index(int n) const {
  const int i = (m_head - 1 - n) % kSlots;
  return i < 0 ? i + kSlots : i;
}

bool CKeySequence::Record(uint16_t key, bool down) {
  const uint8_t code = static_cast<uint8_t>(key);
  Snapshot next = KeyState(0);
  if ((next[code] != 0) == down) return false;
  next[code] = down ? 1 : 0;
  m_events[m_head] = Event{key, down, NTick()};
  m_snapshots[m_head] = next;
  m_head = (m_head + 1) % kSlots;
  return true;
}

bool CKeySequence::OnKeyDown(uint16_t key) { return Record(key, true); }
bool CKeySequence::OnKeyUp(uint16_t key) { return Record(key, false); }

bool CKeySequence::NoKeydown() const {
  const Snapshot& s = KeyState(0);
  return std::all_of(s.begin(), s.end(), [](uint8_t v) { return v == 0; });
}

bool CKeySequence::JustKeydown(uint16_t key) const { return JustKeydown(std::vector<uint16_t>{key}); }

bool CKeySequence::JustKeydown(const std::vector<uint16_t>& keys) const {
  const Snapshot& s = KeyState(0);
  size_t held = 0;
  for (int code = 0; code < 256; ++code) {
    if (!s[code]) continue;
    ++held;
    if (std::none_of(keys.begin(), keys.end(), [code](uint16_t k) { return uint8_t(k) == code; })) return false;
  }
  // The count catches a listed key that is up. A list with a repeated code cannot match: {16, 16}
  // with 16 held gives 1 against 2.
  return held == keys.size();
}

bool CKeySequence::UniqueDownUp(uint16_t key, uint32_t* duration) const {
  const Event& up = m_events[Index(0)];
  const Event& down = m_events[Index(1)];
  const uint8_t code = static_cast<uint8_t>(key);
  if (up.down || uint8_t(up.key) != code || !down.down || uint8_t(down.key) != code) return false;
  // Both ticks are cut to 32 bits before the subtraction: a press at 0xFFFFFFFB and a release at 5
  // give 10.
  if (duration) *duration = static_cast<uint32_t>(up.tick) - static_cast<uint32_t>(down.tick);
  return true;
}

bool CKeySequence::NoKeydownRT() {
  using namespace platform;
  static constexpr uint16_t kOthers[] = {
      VK_BACK, VK_TAB,   VK_CLEAR,  VK_RETURN, VK_SHIFT,  VK_CONTROL, VK_MENU,     VK_ESCAPE, VK_SPACE,
      VK_LEFT, VK_UP,    VK_RIGHT,  VK_DOWN,   VK_INSERT, VK_DELETE,  VK_ADD,      VK_SUBTRACT,
      VK_NONCONVERT,     VK_PRIOR,  VK_NEXT};
  for (uint16_t k = 'A'; k <= 'Z'; ++k)
    if (IsKeydown(k)) return false;
  for (uint16_t k = '0'; k <= '9'; ++k)
    if (IsKeydown(k)) return false;
  for (uint16_t k : kOthers)
    if (IsKeydown(k)) return false;
  for (int i = 0; i < 10; ++i)
    if (IsKeydown(static_cast<uint16_t>(VK_F1 + i))) return false;
  return true;
}

void CKeySequence::GetKey(uint16_t* key, bool* down, uint64_t* tick, int n) const {
  const Event& e = m_events[Index(n)];
  if (key) *key = e.key;
  if (down) *down = e.down;
  if (tick) *tick = e.tick;
}

std::string CKeySequence::String() const {
  std::string text;
  const Snapshot& s = KeyState(0);
  for (int code = 0; code < 256; ++code)
    if (s[code]) text += std::to_string(code) + ",";
  return text;
}

}  // namespace neet
