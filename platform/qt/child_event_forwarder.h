#pragma once
// CHookMessage: sends chosen input events that reach a child control (an
// edit, combo box, spin box, button or check box) to the form that holds it,
// so the wheel and the form's keyboard shortcuts keep working while the
// control has the focus.
//
// Mask bits: 1 wheel, 2 key press, 4 key release. A chosen event goes to
// the form (the wheel at the form's position of the pointer) and not to the
// control; every other event goes to the control as before. Text controls
// still receive the characters of a sent key press afterwards (as typing
// delivers a character to the control), but not keys that only move or
// delete (arrows, Home, End, Delete), which go to the form alone. An
// editable combo's line edit is watched as well. Form and control may be
// destroyed before the hook.
#include <QObject>
#include <QPointer>
#include <QWidget>

class CHookMessage : public QObject {
  Q_OBJECT
 public:
  static constexpr int kWheel = 1;
  static constexpr int kKeyDown = 2;
  static constexpr int kKeyUp = 4;

  CHookMessage() = default;
  ~CHookMessage() override;
  CHookMessage(const CHookMessage&) = delete;
  CHookMessage& operator=(const CHookMessage&) = delete;

  // Watches control for form (a second Set moves the hook).
  void Set(QWidget* form, QWidget* control, int mask);
  void SetMask(int mask) { mask_ = mask; }

  // Whether a hook sends the control's key presses to its form: the form's
  // shortcuts then count for it as for the form itself.
  static bool HandsKeysToForm(const QWidget* control);
  // Whether a hook sends the control's wheel turns to its form.
  static bool HandsWheelToForm(const QWidget* control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Uninstall();

  QPointer<QWidget> form_;
  QPointer<QWidget> control_;
  QPointer<QWidget> lineEdit_;  // an editable combo's edit
  int mask_ = 0;
};
