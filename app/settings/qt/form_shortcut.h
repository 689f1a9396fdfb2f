#pragma once
// TFormShortcut: the shortcut settings dialog. It lists the shortcut-able
// commands of one category with their keys and assigns (through the capture
// dialog), clears or resets keys, writing each change into the main
// window's shortcut table at once. There is no Cancel: the close box ends
// with Cancel and Escape does nothing; the caller keeps a copy of the table
// and puts it back unless the dialog ends with OK.
#include <vector>

#include "app/settings/zarnip_shortcut.h"
#include "platform/qt/modal_dialog.h"

class QListWidget;
class QPushButton;
class QTreeWidget;
class TFormShortcutInput;

class TFormShortcut : public platform::ModalDialog {
  Q_OBJECT
 public:
  TFormShortcut(CZarnipShortcut& table, TFormShortcutInput& input, QWidget* parent = nullptr);

  // The ten categories, "File" chosen, and every entry's category text and
  // display name in the interface language (fixed for the run).
  void FormCreate();

  QListWidget* ListBoxMenu() const { return listBoxMenu_; }
  QTreeWidget* ListView() const { return listView_; }
  QPushButton* ButtonEdit() const { return buttonEdit_; }
  QPushButton* ButtonClear() const { return buttonClear_; }
  QPushButton* ButtonInit() const { return buttonInit_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

  // Copies of the chosen category's entries, in table order.
  std::vector<CShortcutPattern> GetCurrentList() const;
  void UpdateList();
  void ButtonEditClick();
  void ButtonClearClick();
  void ButtonInitClick();

 protected:
  void OnShow() override;
  void OnActivate() override;

 private:
  int SelectedRow() const;
  void UpdateButton();

  CZarnipShortcut& table_;
  TFormShortcutInput& input_;
  QListWidget* listBoxMenu_;
  QTreeWidget* listView_;
  QPushButton* buttonEdit_;
  QPushButton* buttonClear_;
  QPushButton* buttonInit_;
  QPushButton* bitBtnOk_;
};
