#pragma once
// Keys and wheel turns as the windows' key and wheel handlers expect them.
//
// X11 sends a held key as pairs of release and press, both marked as
// auto-repeat. A form sees only the presses: the release of a pair is
// dropped (IsRepeatRelease), so a held Space stays down for its handlers as
// it does in the key-state table.
//
// Wheels send 120 per notch; touchpads send many small deltas. A form's
// wheel handler runs once per whole step of 120: WheelSteps keeps the
// remainder between events, as the class library's wheel accumulator does.
// While Alt is held Qt hands a vertical turn over as a sideways one (X11,
// Wayland, Windows); WheelTurn takes the turn as the user made it.
#include <QKeyEvent>
#include <QWheelEvent>

namespace platform {

inline bool IsRepeatRelease(const QKeyEvent& event) {
  return event.type() == QEvent::KeyRelease && event.isAutoRepeat();
}

// The vertical turn of a wheel event, positive away from the user: under
// Alt Qt has swapped the axes, and the turn is in the horizontal delta.
inline int WheelTurn(const QWheelEvent& event) {
  return (event.modifiers() & Qt::AltModifier) ? event.angleDelta().x() : event.angleDelta().y();
}

class WheelSteps {
 public:
  static constexpr int kStep = 120;

  WheelSteps() = default;
  // Goes on from a rest kept elsewhere (Rest of an earlier accumulator).
  explicit WheelSteps(int rest) : rest_(rest % kStep) {}

  // Adds a vertical delta (positive away from the user) and returns the
  // whole steps it completes, signed; the rest waits for the next delta.
  int Add(int delta) {
    const long long sum = static_cast<long long>(rest_) + delta;  // |rest_| < kStep: no overflow
    const long long steps = sum / kStep;                              // truncates toward zero
    rest_ = static_cast<int>(sum - steps * kStep);
    return static_cast<int>(steps);
  }
  // The steps of a wheel event's vertical turn.
  int Add(const QWheelEvent& event) { return Add(WheelTurn(event)); }
  void Reset() { rest_ = 0; }
  // The part of the turn that has not made a whole step yet.
  int Rest() const { return rest_; }

 private:
  int rest_ = 0;
};

}  // namespace platform
