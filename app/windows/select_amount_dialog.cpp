#include "engine/document/manga_engine.h"

#include "app/windows/select_amount_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/small_dialog_values.h"
#include "platform/qt/up_down.h"

SelectAmountDialog::SelectAmountDialog(QWidget* parent, int width, int height) : ValueDialog(parent, false) {
  resize(width, height);
  edit_ = NumberEdit(12, 12, 50, 21);
  edit_->setObjectName(QStringLiteral("Edit"));
  upDownPixel_ = new platform::UpDown(this);
  upDownPixel_->setObjectName(QStringLiteral("UpDownPixel"));
  upDownPixel_->setGeometry(62, 12, 16, 21);
  upDownPixel_->SetBuddy(edit_);
  upDownPixel_->SetMin(1);
  upDownPixel_->SetMax(100);
  upDownPixel_->SetPosition(1);
  // 150 typed means as much as the dialog allows, not the 15 on the way.
  upDownPixel_->SetLimitsTyped(true);
  label1_ = new QLabel(QStringLiteral("pixel"), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->move(84, 16);
  labelMm_ = new QLabel(QStringLiteral("( xx mm )"), this);
  labelMm_->setObjectName(QStringLiteral("LabelMm"));
  labelMm_->setGeometry(12, 38, 120, 16);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, height - 12, width, 12);

  upDownPixel_->OnMouseDown = [this](Qt::MouseButton, int, int) { UpdateCaption(); };
  // The arrows also step from the keyboard; the text follows every step.
  upDownPixel_->OnClick = [this](platform::UpDown::Button) { UpdateCaption(); };
  connect(edit_, &QLineEdit::textEdited, this, [this] { UpdateCaption(); });
  // Finished typing may have taken the nearest end of the range.
  connect(edit_, &QLineEdit::editingFinished, this, [this] { UpdateCaption(); });
}

int SelectAmountDialog::Amount() { return upDownPixel_->TakeTyped(); }

void SelectAmountDialog::UpdateCaption() {
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  if (!document || !document->Engine()) return;
  // While typing too: the amount OK would apply.
  labelMm_->setText(
      QString::fromStdString(dialog_values::MillimetreText(upDownPixel_->TypedLimited(), document->Engine()->Dpi())));
}

void SelectAmountDialog::OnActivate() { FocusAll(edit_); }
