/*
 * Translates a scroll bar's range, page and steps into QScrollBar's terms and separates the user's
 * moves from the program's. Setters that can move the value raise a shared flag around their Qt
 * calls; valueChanged arrives inside those calls, so its handler sees the flag and emits nothing.
 * Cached fields stand in once the bar is gone.
 */
#include "platform/qt/qt_scroll_bar.h"

#include <algorithm>

namespace platform {

namespace {

// Marks the adapter busy setting values for as long as it lives.
class SettingScope {
 public:
  // The earlier value is restored, not false, so a nested setter cannot lower the flag while an
  // outer one still runs.
  explicit SettingScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~SettingScope() { flag_ = old_; }
  SettingScope(const SettingScope&) = delete;
  SettingScope& operator=(const SettingScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

QtScrollBar::QtScrollBar(QScrollBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
  if (!bar_) return;
  min_ = bar_->minimum();
  max_ = bar_->maximum();
  page_ = 0;
  small_ = bar_->singleStep();
  large_ = bar_->pageStep();
  visible_ = !bar_->isHidden();
  enabled_ = !bar_->testAttribute(Qt::WA_ForceDisabled);
  connect(bar_, &QScrollBar::valueChanged, this, &QtScrollBar::OnValueChanged);
}

void QtScrollBar::SetRange(int min, int max) {
  min_ = min;
  // A reversed range collapses to its minimum: (5, 2) becomes 5 to 5.
  max_ = std::max(min, max);
  ApplyRange();
}

void QtScrollBar::SetPage(int page) {
  page_ = page;
  ApplyRange();
}

void QtScrollBar::ApplyRange() {
  if (!bar_) return;
  SettingScope scope(setting_);
  bar_->setRange(min_, LastScrollPosition(min_, max_, page_));
  // Without a page, track clicks move by the large step.
  bar_->setPageStep(page_ > 0 ? page_ : large_);
}

int QtScrollBar::Position() const { return bar_ ? bar_->value() : min_; }

void QtScrollBar::SetPosition(int position) {
  if (!bar_) return;
  SettingScope scope(setting_);
  bar_->setValue(position);
}

void QtScrollBar::SetSteps(int small, int large) {
  small_ = small;
  large_ = large;
  if (!bar_) return;
  SettingScope scope(setting_);
  bar_->setSingleStep(small);
  // With a page of 20, a large step of 50 is only stored; SetPage(0) applies it later.
  if (page_ <= 0) bar_->setPageStep(large);
}

// Like Enabled, this reads the bar's own state: isVisible() would also be false under a hidden
// parent.
bool QtScrollBar::Visible() const { return bar_ ? !bar_->isHidden() : visible_; }

void QtScrollBar::SetVisible(bool visible) {
  visible_ = visible;
  if (bar_) bar_->setVisible(visible);
}

// The bar's own flag (setEnabled(false) marks it WA_ForceDisabled), not
// isEnabled(), which is also false while a parent is disabled.
bool QtScrollBar::Enabled() const { return bar_ ? !bar_->testAttribute(Qt::WA_ForceDisabled) : enabled_; }

void QtScrollBar::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (bar_) bar_->setEnabled(enabled);
}

void QtScrollBar::OnValueChanged(int value) {
  if (!setting_) Q_EMIT userMoved(value);
}

}  // namespace platform
