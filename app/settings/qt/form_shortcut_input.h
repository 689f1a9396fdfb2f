#pragma once
// TFormShortcutInput: the key-capture dialog. The caller puts the edited
// action's entry into Pattern(), shows the dialog and reads Pattern() back
// after OK. Every key-down of a capture (from the first key-down after a
// release to the next real release) renames the key, adds the modifiers
// held and checks the shortcut table at once: a free combination enables
// OK, a taken one names the action holding it and offers Overwrite, which
// moves the key here and closes with OK.
//
// The dialog's own keys come first while Alt is up: Tab, the arrows, Enter
// and Escape move the focus or press buttons and are never captured; with
// Alt the arrows are captured (taken before the focused button, which would
// move the focus on them too).
#include <QString>

#include "app/settings/zarnip_shortcut.h"
#include "platform/qt/modal_dialog.h"

class QLabel;
class QPushButton;

class TFormShortcutInput : public platform::ModalDialog {
  Q_OBJECT
 public:
  // table: the main window's shortcut table, edited in place by Overwrite.
  TFormShortcutInput(CZarnipShortcut& table, QWidget* parent = nullptr);

  CShortcutPattern& Pattern() { return pattern_; }

  // The name a key-down gives its virtual-key code; empty for a key that
  // cannot be a shortcut (Space, Enter, modifiers, the keypad, "-", ...).
  static QString KeyName(uint16_t vk);

  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QPushButton* ButtonOver() const { return buttonOver_; }

  void FormKeyDown(uint16_t vk, bool shift, bool alt, bool ctrl);
  void FormKeyUp();
  void ButtonOverClick();

 protected:
  void OnShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Overwrite is offered only for a captured named key: without one it
  // would clear the entry matched on an empty key and blank this action.
  void SetOverwrite(bool offered);

  CZarnipShortcut& table_;
  CShortcutPattern pattern_;
  int count_ = 0;  // key-downs since the last release; 0 starts a capture
  QLabel* labelInput_;
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
  QPushButton* buttonOver_;
};
