#pragma once
// Fixed-capacity tables of owned objects: the layers of a document, the
// objects of a vector layer or of a 3D scene, the materials of a layer.
//
// class_array<T, N> holds up to N entries in order (index 0 first; for layers
// the bottom of the stack) and a current index. Every entry is a separately
// allocated T owned by the table. Reordering moves pointers, never objects,
// so a pointer to an entry stays valid until that entry is erased or the
// table is cleared or destroyed (the undo history keeps such pointers). The
// slot storage grows with the count, never past N, so an empty table costs a
// few words rather than N pointers.
//
// The current index is a plain number that the owner may set to anything
// (-1, or an index past the end, means "no current entry"). add, insert and
// inserts set it to the entry they placed; erase brings it back into
// 0..count-1 (0 when the table becomes empty); clear leaves it as it is.
//
// Operations given bad arguments return false (add: null) and change
// nothing. Nothing throws: a failed allocation makes add return null.
//
// class_array_sel<T, N> pairs a table of objects with a table of selection
// flags, flag i belonging to object i (see below).
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace neet {

template <typename T, int N>
class class_array {
  static_assert(N > 0, "a table holds at least one entry");

 public:
  class_array() = default;
  class_array(const class_array&) = delete;
  class_array& operator=(const class_array&) = delete;
  class_array(class_array&&) noexcept = default;
  class_array& operator=(class_array&&) noexcept = default;
  ~class_array() = default;

  static constexpr int capacity() { return N; }
  int count() const { return static_cast<int>(slots_.size()); }
  bool empty() const { return slots_.empty(); }
  bool full() const { return count() >= N; }
  bool valid(int i) const { return i >= 0 && i < count(); }

  int current() const { return current_; }
  void set_current(int i) { current_ = i; }

  // The entry at i, null outside 0..count-1.
  T* at(int i) const { return valid(i) ? slots_[static_cast<size_t>(i)].get() : nullptr; }
  // The entry at i, which must be a valid index.
  T* operator[](int i) const { return slots_[static_cast<size_t>(i)].get(); }

  // Slots allocated now (grows on demand up to N; released by clear).
  size_t slots_reserved() const { return slots_.capacity(); }

  // Appends a default-constructed T and makes it current; *index (when given)
  // receives its position. Null, with nothing changed and *index untouched,
  // when the table is full or memory runs out.
  T* add(int* index = nullptr) {
    if (full()) return nullptr;
    try {
      if (slots_.size() == slots_.capacity()) slots_.reserve(GrownCapacity());
      slots_.push_back(std::make_unique<T>());
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    current_ = count() - 1;
    if (index != nullptr) *index = current_;
    return slots_.back().get();
  }

  // Moves the entry at `from` to position `to`, shifting those between by
  // one place; it becomes current. False, changing nothing, when fewer than
  // two entries exist, to == from, or either index is outside 0..count-1.
  bool insert(int to, int from) {
    if (count() < 2 || to == from || !valid(to) || !valid(from)) return false;
    const auto b = slots_.begin();
    if (to < from) {
      std::rotate(b + to, b + from, b + from + 1);
    } else {
      std::rotate(b + from, b + from + 1, b + to + 1);
    }
    current_ = to;
    return true;
  }

  // Moves the block of n entries starting at `from` so that it starts at
  // `to`, counted in the list before the move (to == count moves it to the
  // top); the last entry of the block becomes current. False, changing
  // nothing, when fewer than two entries exist, to == from, an index is out
  // of range (to may equal count), n < 1, the block runs past the end, or
  // `to` falls strictly inside the block: each of those would otherwise
  // duplicate or lose entries.
  bool inserts(int to, int from, int n) {
    const int c = count();
    if (c < 2 || to == from || to < 0 || from < 0 || to > c || from >= c) return false;
    if (n < 1 || n > c - from || (to > from && to < from + n)) return false;
    // Where the block starts once the move is done.
    const int dest = to > from ? to - n : to;
    const auto b = slots_.begin();
    if (dest < from) {
      std::rotate(b + dest, b + from, b + from + n);
    } else if (dest > from) {
      std::rotate(b + from, b + from + n, b + dest + n);
    }
    current_ = dest + n - 1;
    return true;
  }

  // Destroys entry i and closes the gap; current becomes
  // min(current, count - 1), and 0 when that is negative. False for an
  // invalid index.
  bool erase(int i) {
    if (!valid(i)) return false;
    std::unique_ptr<T> gone = std::move(slots_[static_cast<size_t>(i)]);
    slots_.erase(slots_.begin() + i);
    current_ = std::max(0, std::min(current_, count() - 1));
    // Destroyed only now, with the table already consistent.
    gone.reset();
    return true;
  }

  // Destroys every entry and releases the slots; current is kept.
  void clear() {
    std::vector<std::unique_ptr<T>> gone;
    gone.swap(slots_);
  }

  // Exchanges the entry at i with `entry`, which then owns the entry taken
  // out; neither object is destroyed (the undo history swaps layers in and
  // out this way). False, changing nothing, for an invalid index or a null
  // `entry`.
  bool swap_entry(int i, std::unique_ptr<T>& entry) {
    if (!valid(i) || entry == nullptr) return false;
    slots_[static_cast<size_t>(i)].swap(entry);
    return true;
  }

 private:
  size_t GrownCapacity() const {
    const size_t doubled = slots_.capacity() < 8 ? 8 : slots_.capacity() * 2;
    return std::min(doubled, static_cast<size_t>(N));
  }

  // Entries 0..count-1, never null.
  std::vector<std::unique_ptr<T>> slots_;
  int current_ = 0;
};

// A table of objects with one selection flag per object. Owners that erase
// or move entries do so on both halves alike (flags.erase(i), objects.erase(i);
// flags.insert(to, from), objects.insert(to, from)) and then call
// select_adjust. The rule select_adjust keeps: the current object is always
// selected; with nothing selected the current object becomes the selection;
// when the current object is not selected the highest selected one becomes
// current. The flag half keeps a current index of its own, which follows the
// object half where the operations below say so.
template <typename T, int N>
class class_array_sel {
 public:
  class_array<T, N> objects;
  class_array<bool, N> flags;

  int count() const { return objects.count(); }
  int current() const { return objects.current(); }
  T* at(int i) const { return objects.at(i); }
  T* operator[](int i) const { return objects[i]; }

  // Flag i; false outside the flag table.
  bool selected(int i) const {
    const bool* flag = flags.at(i);
    return flag != nullptr && *flag;
  }
  // Sets or clears flag i; nothing outside the flag table.
  void set_selected(int i, bool on) {
    if (bool* flag = flags.at(i)) *flag = on;
  }
  void clear_selection() {
    for (int i = 0; i < flags.count(); ++i) *flags[i] = false;
  }

  // Appends an object and its flag; the new object becomes current and the
  // only selected one. *index (when given) receives its position. Null, with
  // nothing changed, when either half is full or memory runs out.
  T* add(int* index = nullptr) {
    T* entry = Append(index);
    if (entry == nullptr) return nullptr;
    clear_selection();
    select_adjust();
    return entry;
  }

  // As add(int*), then moves the new object and its flag to pos; the objects
  // from pos on move one place up. A pos outside the old 0..count-1 (-1 or
  // the old count included) leaves the new object at the end.
  T* add(int pos) {
    const int oldObjects = objects.count();
    const int oldFlags = flags.count();
    T* entry = Append(nullptr);
    if (entry == nullptr) return nullptr;
    flags.insert(pos, oldFlags);
    objects.insert(pos, oldObjects);
    clear_selection();
    select_adjust();
    return entry;
  }

  // Makes the current object and the flags agree with the rule above.
  void select_adjust() {
    if (objects.empty()) return;
    const int cur = objects.current();
    bool any = false;
    for (int i = 0; i < flags.count() && !any; ++i) any = *flags[i];
    if (!any) {
      if (objects.valid(cur)) {
        clear_selection();
        set_selected(cur, true);
        flags.set_current(cur);
      }
      return;
    }
    if (objects.valid(cur) && selected(cur)) return;
    for (int i = std::min(objects.count(), flags.count()) - 1; i >= 0; --i) {
      if (*flags[i]) {
        objects.set_current(i);
        flags.set_current(i);
        return;
      }
    }
  }

  // Sets (set true) or toggles (set false) the flags of every object from
  // the current one to i inclusive, in either direction; with set true, i
  // becomes current of both halves. Ends with select_adjust. False, changing
  // nothing, when i or the current index is not a valid object or the two
  // halves differ in count.
  bool select_to(int i, bool set) {
    const int cur = objects.current();
    if (!objects.valid(i) || !objects.valid(cur) || flags.count() != objects.count()) {
      return false;
    }
    for (int k = std::min(cur, i); k <= std::max(cur, i); ++k) {
      *flags[k] = set || !*flags[k];
    }
    if (set) {
      objects.set_current(i);
      flags.set_current(i);
    }
    select_adjust();
    return true;
  }

  // Destroys every object and every flag; both current indices are kept.
  void clear() {
    flags.clear();
    objects.clear();
  }

 private:
  // Appends a flag and an object, or neither.
  T* Append(int* index) {
    if (objects.full() || flags.full()) return nullptr;
    const int flagCurrent = flags.current();
    if (flags.add() == nullptr) return nullptr;
    T* entry = objects.add(index);
    if (entry == nullptr) {
      flags.erase(flags.count() - 1);
      flags.set_current(flagCurrent);
    }
    return entry;
  }
};

}  // namespace neet
