#include "platform/qt/modal_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

#include "platform/qt/caption.h"

namespace platform {
namespace {

ModalDialog::Answer& InstalledAnswer() {
  static ModalDialog::Answer answer;
  return answer;
}

}  // namespace

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) {}

void ModalDialog::SetModalAnswer(Answer answer) { InstalledAnswer() = std::move(answer); }

int ModalDialog::ShowModal() {
  modalResult_ = kModalNone;
  setModal(true);
  if (!InstalledAnswer()) {
    exec();
    return modalResult_;
  }
  // A copy: the answer may install another one for a nested dialog.
  const Answer answer = InstalledAnswer();
  show();
  activateWindow();
  QCoreApplication::processEvents();
  if (!activatedSinceShow_ && isVisible()) {
    // No window manager activated it (offscreen): the order is kept anyway.
    activatedSinceShow_ = true;
    OnActivate();
  }
  for (int attempt = 0; attempt < kAnswerAttempts && isVisible(); ++attempt) {
    const int result = answer(*this);
    if (result != kModalNone) modalResult_ = result;
    ApplyModalResult();
  }
  if (isVisible()) {
    modalResult_ = kModalNone;
    QDialog::done(kModalNone);
  }
  return modalResult_;
}

void ModalDialog::SetModalResult(int result) {
  modalResult_ = result;
  if (result == kModalNone || applyQueued_) return;
  applyQueued_ = true;
  QMetaObject::invokeMethod(this, [this] { ApplyModalResult(); }, Qt::QueuedConnection);
}

void ModalDialog::ApplyModalResult() {
  applyQueued_ = false;
  const int result = modalResult_;
  if (result == kModalNone || !isVisible()) return;
  bool canClose = true;
  OnCloseQuery(canClose);
  if (!canClose) {
    modalResult_ = kModalNone;
    return;
  }
  OnClose();
  modalResult_ = result;
  QDialog::done(result);
}

void ModalDialog::SetButtonResult(QPushButton* button, int result) {
  connect(button, &QPushButton::clicked, this, [this, result] { SetModalResult(result); });
}

void ModalDialog::SetDefaultButton(QPushButton* button) {
  if (defaultButton_) defaultButton_->setDefault(false);
  defaultButton_ = button;
  if (button) button->setDefault(true);
}

void ModalDialog::SetCancelButton(QPushButton* button) { cancelButton_ = button; }

void ModalDialog::showEvent(QShowEvent* event) {
  activatedSinceShow_ = false;
  leftProgram_ = false;
  OnShow();
  // After OnShow, which may set texts; before the window maps, so it maps
  // at the size its captions need.
  FitCaptions(this);
  if (defaultButton_ && defaultButton_->isEnabled()) defaultButton_->setFocus();
  QDialog::showEvent(event);
}

bool ModalDialog::event(QEvent* event) {
  // Coming back from another program is no new activation: the focus must
  // stay where the user was typing, not jump to the dialog's first choice.
  if (event->type() == QEvent::WindowDeactivate) leftProgram_ = !QApplication::activeWindow();
  if (event->type() == QEvent::WindowActivate && isVisible()) {
    const bool fromOtherProgram = leftProgram_ && activatedSinceShow_;
    leftProgram_ = false;
    activatedSinceShow_ = true;
    if (!fromOtherProgram) OnActivate();
  }
  return QDialog::event(event);
}

void ModalDialog::closeEvent(QCloseEvent* event) {
  if (!isVisible()) {
    event->accept();
    return;
  }
  modalResult_ = kModalCancel;
  ApplyModalResult();
  if (isVisible())
    event->ignore();
  else
    event->accept();
}

void ModalDialog::reject() {
  if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) cancelButton_->click();
}

void ModalDialog::accept() { SetModalResult(kModalOk); }

void ModalDialog::done(int result) { SetModalResult(result == QDialog::Rejected ? kModalCancel : result); }

}  // namespace platform
