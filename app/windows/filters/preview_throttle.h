#pragma once
// The settle rule of the throttled canvas previews (blurs, mosaic): a
// control's change only notes the time; a timer asks Due() on every tick,
// which says yes once the dialog is shown, its preview box is checked, more
// than 500 ms have passed since the last change, and the parameters differ
// from those last previewed, and then takes them as the last previewed.
// A preview thus follows the last movement by 0.5 to 0.6 s and never runs
// twice in a row for the same values. Ticks are 32-bit milliseconds that
// wrap; their unsigned difference is the elapsed time.
#include <cstdint>

template <class P>
class PreviewThrottle {
 public:
  static constexpr uint32_t kSettleMs = 500;

  // A control changed at now.
  void Changed(uint32_t now) { lastChange_ = now; }
  // The parameters were just previewed outside the timer (at show).
  void Previewed(const P& p) {
    last_ = p;
    shown_ = true;
  }
  // The canvas shows the layer unfiltered (the dialog opened with its box
  // off): the first due tick previews whatever the values are, so that
  // checking the box alone brings the preview.
  void Forget() { shown_ = false; }
  bool Due(uint32_t now, bool visible, bool checked, const P& p) {
    if (!visible || !checked || uint32_t(now - lastChange_) <= kSettleMs || (shown_ && p == last_)) return false;
    last_ = p;
    shown_ = true;
    return true;
  }
  const P& LastPreviewed() const { return last_; }

 private:
  uint32_t lastChange_ = 0;
  P last_{};
  bool shown_ = true;
};
