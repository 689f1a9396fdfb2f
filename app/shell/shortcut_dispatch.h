#pragma once
// ShortcutDispatcher: turns key presses into the main window's actions. The
// main window's application hook feeds it every event, before any widget
// sees it, so keys work from start-up, in every window of the program, and
// whatever state a menu left its items in (an item disabled while its menu
// was open never blocks its action). Qt's own shortcuts are not used for
// the actions: they would follow the items' enabled state. A key bound to an
// action is kept from Qt's shortcuts (the menu bar's Alt+letter) so that its
// press arrives here.
//
// A key press gives the value: the code of the physical key (key_map.h) and
// the modifier bits of the keys held down, by the key-state table or by the
// event itself. The first action whose shortcut is that value runs, else the
// first menu item that shows that shortcut itself (the shape snaps' F1 to
// F3) while its action has none. A held key runs its action again at every
// repeat, unless the action switches something on and off
// (TAction::repeatsWhileHeld). Nothing runs while a modal dialog or a
// popup menu is up, and a focused text editor keeps the keys it claims
// (typing, Delete, Backspace, arrows): those never become commands. A
// field also keeps Tab, Up, Down, the page keys, Enter, Escape and Insert,
// which Qt's editors leave unclaimed, unless its keys are handed to its
// window (CHookMessage).
#include <cstdint>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QObject;
namespace platform {
class TActionList;
}  // namespace platform

class ShortcutDispatcher {
 public:
  using Lists = std::vector<std::unique_ptr<platform::TActionList>>;
  explicit ShortcutDispatcher(const Lists& lists) : lists_(lists) {}

  // True when the event ran an action and is consumed.
  bool Dispatch(QObject* target, QEvent* event);

  // The value of a key press with the modifiers held (ModifiersOfEvent,
  // key_map.h); 0 for a modifier key alone or a key without code.
  static uint16_t ShortCutOfKey(const QKeyEvent& key);

 private:
  const Lists& lists_;
  // The last key let go and when (the window system's time), to tell a
  // repeat that arrives unmarked from a fresh press.
  int lastReleaseKey_ = 0;
  unsigned long long lastReleaseTime_ = 0;
};
