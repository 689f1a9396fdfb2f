#pragma once
// A scroll bar for tests: keeps its values like a real bar (positions
// clamped to the last one) and counts position changes.
#include <algorithm>

#include "platform/os/scroll_bar.h"

namespace neet {

// A scroll bar that keeps its values and counts the position changes.
class FakeScrollBar : public platform::ScrollBar {
 public:
  void SetRange(int min, int max) override {
    min_ = min;
    max_ = std::max(min, max);
    Clamp();
  }
  int Min() const override { return min_; }
  int Max() const override { return max_; }
  void SetPage(int page) override {
    page_ = page;
    Clamp();
  }
  int Page() const override { return page_; }
  int Position() const override { return position_; }
  void SetPosition(int position) override {
    ++positionSets;
    position_ = position;
    Clamp();
  }
  void SetSteps(int small, int large) override {
    small_ = small;
    large_ = large;
  }
  int SmallStep() const override { return small_; }
  int LargeStep() const override { return large_; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

  int positionSets = 0;

 private:
  void Clamp() { position_ = std::clamp(position_, min_, platform::LastScrollPosition(min_, max_, page_)); }

  int min_ = 0, max_ = 100, page_ = 0, position_ = 0, small_ = 1, large_ = 10;
  bool visible_ = false;
  bool enabled_ = true;
};

}  // namespace neet
