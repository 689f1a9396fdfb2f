#pragma once
// CKeySequence: the keys a document window has seen go down and not yet up,
// with the history of the latest 64 presses and releases.
//
// The history is a ring of 64 slots; head is the slot written next. Each slot
// holds one event (key, down, tick) and the held state of every key code
// 0..255 after it; the current held state is the snapshot of slot head − 1.
// Key codes are Windows virtual keys folded to their low 8 bits. Ticks are
// NTick() values: durations are unsigned 32-bit differences, valid across the
// clock's wrap.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace neet {

class CKeySequence {
 public:
  static constexpr int kSlots = 64;
  using Snapshot = std::array<uint8_t, 256>;  // 1 held, 0 up, by key code

  CKeySequence() { Clear(); }

  // Empties the history: no event, no key held, head 0.
  void Clear();
  // Records a press; false (nothing recorded) when the key is held already,
  // as for an auto-repeat.
  bool OnKeyDown(uint16_t key);
  // Records a release; false (nothing recorded) when the key is not held.
  bool OnKeyUp(uint16_t key);

  // No key held.
  bool NoKeydown() const;
  // Exactly one key held, and it is key.
  bool JustKeydown(uint16_t key) const;
  // Every held key is in keys, and as many keys are held as keys has entries.
  bool JustKeydown(const std::vector<uint16_t>& keys) const;
  // The two latest events are the press and then the release of key; then
  // *duration is the milliseconds between them.
  bool UniqueDownUp(uint16_t key, uint32_t* duration) const;
  // None of the keys that the window can lose a release of is down now by the
  // window system's key state.
  static bool NoKeydownRT();

  // The snapshot after the n-th latest event (0 = current).
  const Snapshot& KeyState(int n) const { return m_snapshots[Index(n)]; }
  // The slot of the n-th latest event (0 = latest), 0..63 for every n.
  int Index(int n) const;
  // The n-th latest event.
  void GetKey(uint16_t* key, bool* down, uint64_t* tick, int n) const;
  // The held keys' decimal codes in ascending order, each followed by ",".
  std::string String() const;

 private:
  struct Event {
    uint16_t key = 0;
    bool down = false;
    uint64_t tick = 0;
  };

  bool Record(uint16_t key, bool down);

  int m_head = 0;
  std::array<Snapshot, kSlots> m_snapshots;
  std::array<Event, kSlots> m_events;
};

}  // namespace neet
