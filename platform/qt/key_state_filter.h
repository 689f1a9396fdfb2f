#pragma once
// The application-wide event filter that keeps the key-state table: every key
// and mouse-button event updates it, and it is cleared when the application
// loses focus (a key released elsewhere would otherwise stay down).
// The main window can install a hook that sees every event first.
//
// Keys are recorded by the code of the physical key (key_map.h). A release
// clears the code that its key's press set, also when the mapping would now
// give another one (a modifier or Num Lock changed in between); the releases
// of X11 auto-repeat (release and press pairs marked as repeats) leave the
// key down. On X11 the filter also reads and installs the keyboard map for
// as long as it lives, and a key event or a button press lets go of a Shift
// or Ctrl that the server no longer holds (its release went elsewhere).
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class X11KeySymbols;

class KeyStateFilter : public QObject {
  Q_OBJECT
 public:
  using Hook = std::function<bool(QObject* target, QEvent* event)>;

  explicit KeyStateFilter(QObject* parent = nullptr);
  ~KeyStateFilter() override;

  // The hook returns true to consume the event.
  void setHook(Hook hook) { hook_ = std::move(hook); }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;

 private:
  // Lets go of Shift and Ctrl when the event says they are up.
  void DropModifiersNotHeld(bool shift, bool ctrl);

  Hook hook_;
  std::unique_ptr<X11KeySymbols> symbols_;
  // The code each native key code's press recorded, until its release.
  std::array<uint16_t, 256> held_{};
};

}  // namespace platform
