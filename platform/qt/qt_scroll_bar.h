#pragma once
// platform::ScrollBar over a QScrollBar. A QScrollBar's maximum is its last
// position, so the bar's range [min, max] with a page maps to the Qt range
// [min, LastScrollPosition(min, max, page)] with the page as Qt's page step;
// the small and large steps become Qt's single step and, when a page is set
// there, nothing else (Qt's page step is the page itself).
//
// Values set through this adapter never emit userMoved, not even when Qt
// clamps the position to a new range; userMoved reports only the user's
// drags, arrow and track clicks, keys and wheel turns, with the new position.
#include <QObject>
#include <QPointer>
#include <QScrollBar>

#include "platform/os/scroll_bar.h"

namespace platform {

class QtScrollBar : public QObject, public ScrollBar {
  Q_OBJECT
 public:
  // The bar is not owned; once it is gone the adapter keeps its values and
  // changes nothing.
  explicit QtScrollBar(QScrollBar* bar, QObject* parent = nullptr);

  void SetRange(int min, int max) override;
  int Min() const override { return min_; }
  int Max() const override { return max_; }
  void SetPage(int page) override;
  int Page() const override { return page_; }
  int Position() const override;
  void SetPosition(int position) override;
  void SetSteps(int small, int large) override;
  int SmallStep() const override { return small_; }
  int LargeStep() const override { return large_; }
  bool Visible() const override;
  void SetVisible(bool visible) override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;

 Q_SIGNALS:
  void userMoved(int position);

 private:
  // Brings Qt's range and page step in line with min_, max_, page_.
  void ApplyRange();
  void OnValueChanged(int value);

  QPointer<QScrollBar> bar_;
  int min_ = 0;
  int max_ = 0;
  int page_ = 0;
  int small_ = 1;
  int large_ = 10;
  bool visible_ = true;
  bool enabled_ = true;
  bool setting_ = false;  // a value is being set from code
};

}  // namespace platform
