#pragma once
// ComboWheelFilter: QComboBox moves one entry for every wheel event however
// small its turn, so a free-spinning wheel (8 or 16 a event) or a touchpad
// ran through up to fifteen entries per notch. Installed on the application,
// the filter lets a combo box step once per whole notch (120, WheelSteps),
// keeping what is left of each box's turn for its next event. Combo boxes
// whose wheel a CHookMessage hands to their form, disabled ones and those
// whose list is open are left to their own handling.
#include <QObject>

namespace platform {

class ComboWheelFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;

 private:
  bool stepping_ = false;  // the filter's own whole steps are on their way
};

}  // namespace platform
