#pragma once
// ValueDialog: what the small dialogs that only collect values share. Each
// is created once and kept; the caller writes its controls, shows it and
// reads them after OK, so the dialog itself changes nothing.
//
// - OK and Cancel buttons with their modal results; Enter is OK, Escape is
//   Cancel.
// - A dialog without title-bar buttons ignores closes that do not come from
//   the program (the window manager's close shortcut), since the user has no
//   close box to expect one from; Escape still cancels.
// - Edits take any text (the handlers expect texts that are not numbers) and
//   refuse input-method composition, since they hold numbers.
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ValueDialog : public platform::ModalDialog {
  Q_OBJECT
 public:
  ValueDialog(QWidget* parent, bool titleButtons);

  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }

 protected:
  // OK and Cancel at (x, y), 75 × 25 each, 8 pixels apart.
  void PlaceButtons(int x, int y);
  // A number edit at the rectangle.
  QLineEdit* NumberEdit(int x, int y, int w, int h);
  // A label named name with its top-left at (x, y) of parent.
  static QLabel* Caption(QWidget* parent, const char* name, const QString& text, int x, int y);
  // A check box named name at (x, y) of parent, sized to its text.
  static QCheckBox* CheckBoxAt(QWidget* parent, const char* name, const QString& text, int x, int y);
  // Focus and select the whole text.
  static void FocusAll(QLineEdit* edit);
  // Focus OK when it is enabled.
  void FocusOk();

  void closeEvent(QCloseEvent* event) override;

 private:
  bool titleButtons_;
  QPushButton* bitBtnOk_;
  QPushButton* bitBtnCancel_;
};
