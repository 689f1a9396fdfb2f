#include "platform/qt/combo_wheel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/form_input.h"

namespace platform {
namespace {

// The part of a box's turn that has not made a whole notch yet.
constexpr char kRestProperty[] = "zarnipWheelRest";

}  // namespace

bool ComboWheelFilter::eventFilter(QObject* target, QEvent* event) {
  if (event->type() != QEvent::Wheel || stepping_) return QObject::eventFilter(target, event);
  auto* combo = qobject_cast<QComboBox*>(target);
  // A disabled box passes the wheel on to what lies under it, as before.
  if (!combo || !combo->isEnabled() || CHookMessage::HandsWheelToForm(combo) ||
      (combo->view() && combo->view()->isVisible()))
    return QObject::eventFilter(target, event);
  const auto* wheel = static_cast<QWheelEvent*>(event);
  WheelSteps steps(combo->property(kRestProperty).toInt());
  const int whole = steps.Add(*wheel);
  combo->setProperty(kRestProperty, steps.Rest());
  const QPointer<QComboBox> alive(combo);
  stepping_ = true;
  for (int i = 0; i < std::abs(whole) && alive; ++i) {
    // One notch straight down or up: the box reads only the vertical delta.
    QWheelEvent notch(wheel->position(), wheel->globalPosition(), QPoint(), QPoint(0, whole > 0 ? 120 : -120),
                      wheel->buttons(), wheel->modifiers() & ~Qt::AltModifier, Qt::NoScrollPhase, false,
                      wheel->source());
    QApplication::sendEvent(combo, &notch);
  }
  stepping_ = false;
  return true;
}

}  // namespace platform
