#pragma once
// DialogMakers: the dialogs made on first use. Most runs open few of the
// program's dialogs, and making every one at start delayed the first paint
// of the main window; each dialog's global instance gets a maker instead,
// and the dialog, once made, is kept for the run with its last values, its
// texts in the interface language. Saving the settings at close and the
// translation at the main window's first activation touch only the dialogs
// made by then.
#include <memory>
#include <vector>

class QWidget;
class TMainForm;

class DialogMakers {
 public:
  // Installs the makers; the dialogs are made with main as their parent.
  // One at a time.
  explicit DialogMakers(TMainForm& main);
  // Empties the instances and deletes the dialogs made, newest first.
  ~DialogMakers();
  DialogMakers(const DialogMakers&) = delete;
  DialogMakers& operator=(const DialogMakers&) = delete;

 private:
  std::vector<std::unique_ptr<QWidget>> made_;
};
