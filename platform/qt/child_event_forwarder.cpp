#include "platform/qt/child_event_forwarder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <memory>

namespace {

// Controls that take typed characters.
bool TakesText(QObject* control) {
  return qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
         (qobject_cast<QComboBox*>(control) && static_cast<QComboBox*>(control)->isEditable());
}

// A key press that typing turns into a character for the control: printable
// text or a backspace, as opposed to keys that only move or delete.
bool MakesCharacter(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (!c.isPrint() && c != QChar('\b')) return false;
  }
  return true;
}

// The hook of a watched control (and of an editable combo's edit).
constexpr char kHookProperty[] = "zarnipKeyHook";

void Mark(QWidget* control, QObject* hook) {
  if (control) control->setProperty(kHookProperty, QVariant::fromValue(hook));
}

}  // namespace

CHookMessage::~CHookMessage() { Uninstall(); }

namespace {

// The hook that watches a control, if any.
CHookMessage* HookOf(const QWidget* control) {
  return control ? qobject_cast<CHookMessage*>(control->property(kHookProperty).value<QObject*>()) : nullptr;
}

}  // namespace

bool CHookMessage::HandsKeysToForm(const QWidget* control) {
  const CHookMessage* hook = HookOf(control);
  return hook && hook->form_ && (hook->mask_ & kKeyDown);
}

bool CHookMessage::HandsWheelToForm(const QWidget* control) {
  const CHookMessage* hook = HookOf(control);
  return hook && hook->form_ && (hook->mask_ & kWheel);
}

void CHookMessage::Set(QWidget* form, QWidget* control, int mask) {
  Uninstall();
  form_ = form;
  control_ = control;
  mask_ = mask;
  if (!control_) return;
  control_->installEventFilter(this);
  Mark(control_, this);
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
    lineEdit_ = combo->lineEdit();
    lineEdit_->installEventFilter(this);
    Mark(lineEdit_, this);
  }
}

void CHookMessage::Uninstall() {
  // Only controls that still exist.
  for (QWidget* watched : {control_.data(), lineEdit_.data()}) {
    if (!watched) continue;
    watched->removeEventFilter(this);
    if (watched->property(kHookProperty).value<QObject*>() == this) Mark(watched, nullptr);
  }
  control_ = nullptr;
  lineEdit_ = nullptr;
}

bool CHookMessage::eventFilter(QObject* watched, QEvent* event) {
  if (!form_ || (watched != control_ && watched != lineEdit_)) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Wheel: {
      if (!(mask_ & kWheel)) break;
      auto* wheel = static_cast<QWheelEvent*>(event);
      const QPointF global = wheel->globalPosition();
      QWheelEvent moved(form_->mapFromGlobal(global), global, wheel->pixelDelta(), wheel->angleDelta(),
                        wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
      QApplication::sendEvent(form_, &moved);
      return true;
    }
    case QEvent::KeyPress: {
      if (!(mask_ & kKeyDown)) break;
      auto* key = static_cast<QKeyEvent*>(event);
      const QPointer<QObject> target(watched);
      const std::unique_ptr<QKeyEvent> copy(key->clone());
      QApplication::sendEvent(form_, copy.get());
      // The character still reaches a text control that the form's handler
      // left in place.
      return !(target && TakesText(watched) && MakesCharacter(*key));
    }
    case QEvent::KeyRelease: {
      if (!(mask_ & kKeyUp)) break;
      const std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent*>(event)->clone());
      QApplication::sendEvent(form_, copy.get());
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
