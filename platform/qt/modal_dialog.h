#pragma once
// ModalDialog: the base of every modal dialog. A dialog is created once,
// kept, and shown with ShowModal(), which returns the modal result:
// kModalOk (1) for OK, kModalCancel (2) for Cancel, Escape or the close box.
//
// Order of events while showing: OnShow, then OnActivate (again whenever
// another window of the program hands the focus back, but not when the user
// returns from another program). Closing follows the class library's modal
// result: a button with a result (SetButtonResult) sets it before its own
// click handlers run, code may set it (SetModalResult) or clear it again
// with 0, and once control is back in the loop a non-zero result asks
// OnCloseQuery; when that refuses, the dialog stays open and the result
// returns to 0, otherwise OnClose runs, the dialog hides and ShowModal
// returns the result. The close box closes with Cancel through the same
// questions. QDialog::done() sends no close event, so the protocol lives
// here and not in closeEvent.
//
// Escape clicks the Cancel button (SetCancelButton) and does nothing in a
// dialog without one. The default button (SetDefaultButton) answers Enter and
// takes the focus at each showing while it is enabled. Timers and the other
// windows' painting go on during the modal loop.
//
// Tests answer ShowModal without a nested loop: while a modal answer is
// installed (SetModalAnswer), ShowModal shows the dialog, runs OnShow and
// OnActivate, then calls the answer, which may fill or click controls and
// returns a result (0: none); the result set by then closes the dialog as
// above. When the dialog does not close, the answer is asked again, at most
// kAnswerAttempts times; after that ShowModal hides the dialog and returns 0.
#include <QDialog>
#include <QPointer>
#include <functional>

class QPushButton;

namespace platform {

inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

class ModalDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ModalDialog(QWidget* parent = nullptr);

  // Shows the dialog modally and returns its modal result.
  int ShowModal();
  // The result the last closing gave (0 before one).
  int ModalResult() const { return modalResult_; }
  // Sets the modal result: a non-zero one closes the dialog when control is
  // back in the loop (see above); 0 withdraws a pending one.
  void SetModalResult(int result);

  // A click on the button sets this modal result; connect it before the
  // button's click handlers so that they can withdraw it.
  void SetButtonResult(QPushButton* button, int result);
  // The button that Enter presses and that takes the focus.
  void SetDefaultButton(QPushButton* button);
  // The button that Escape clicks.
  void SetCancelButton(QPushButton* button);

  using Answer = std::function<int(ModalDialog& dialog)>;
  static constexpr int kAnswerAttempts = 8;
  // Installs the process-wide answer of every ShowModal; an empty function
  // restores the real modal loop.
  static void SetModalAnswer(Answer answer);

 protected:
  // The window's handlers; the defaults do nothing and allow closing.
  virtual void OnShow() {}
  virtual void OnActivate() {}
  virtual void OnCloseQuery(bool& canClose) { (void)canClose; }
  virtual void OnClose() {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  // Escape: the Cancel button's click where one exists, else nothing.
  void reject() override;
  // Qt code's accept() and done(r) set the modal result 1 or r.
  void accept() override;
  void done(int result) override;

 private:
  // Closes with the pending result when there is one and the dialog agrees.
  void ApplyModalResult();

  int modalResult_ = kModalNone;  // pending while showing, final after closing
  bool applyQueued_ = false;
  bool activatedSinceShow_ = false;
  bool leftProgram_ = false;  // the last deactivation gave the focus to another program
  QPointer<QPushButton> defaultButton_;
  QPointer<QPushButton> cancelButton_;
};

}  // namespace platform
