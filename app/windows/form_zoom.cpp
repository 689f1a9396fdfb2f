/*
 * Asks for a horizontal and a vertical scale in percent through one modal dialog. The constructor
 * builds the two edits, the aspect box and the handlers that mirror typing between the edits;
 * Execute resets the texts, runs the dialog and turns them into numbers only after OK.
 */
#include "app/windows/form_zoom.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/windows/small_dialog_values.h"

TFormZoom::TFormZoom(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormZoom"));
  setFixedSize(206, 127);
  auto* labelX = new QLabel(QStringLiteral("X"), this);
  labelX->setObjectName(QStringLiteral("LabelX"));
  labelX->move(16, 14);
  auto* labelY = new QLabel(QStringLiteral("Y"), this);
  labelY->setObjectName(QStringLiteral("LabelY"));
  labelY->move(16, 40);
  editX_ = NumberEdit(36, 10, 80, 21);
  editX_->setObjectName(QStringLiteral("EditX"));
  editX_->setText(QStringLiteral("100"));
  editY_ = NumberEdit(36, 36, 80, 21);
  editY_->setObjectName(QStringLiteral("EditY"));
  editY_->setText(QStringLiteral("100"));
  for (int y : {14, 40}) {
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->move(122, y);
  }
  checkBoxAspect_ = new QCheckBox(QStringLiteral("縦横比を合わせる"), this);
  checkBoxAspect_->setObjectName(QStringLiteral("CheckBoxAspect"));
  checkBoxAspect_->setGeometry(16, 64, 184, 20);
  checkBoxAspect_->setChecked(true);
  PlaceButtons(24, 94);

  // The text goes across as typed, numbers or not.
  connect(editX_, &QLineEdit::textEdited, this, [this] {
    // setText does not emit textEdited, which only the user's typing does, so the two handlers
    // cannot set each other off.
    if (checkBoxAspect_->isChecked()) editY_->setText(editX_->text());
  });
  connect(editY_, &QLineEdit::textEdited, this, [this] {
    if (checkBoxAspect_->isChecked()) editX_->setText(editY_->text());
  });
}

bool TFormZoom::Execute(const QString& caption, double& percentX, double& percentY) {
  // Only the texts start afresh; the aspect box stays as the last run left it.
  editX_->setText(QStringLiteral("100"));
  editY_->setText(QStringLiteral("100"));
  setWindowTitle(caption);
  if (ShowModal() != platform::kModalOk) return false;
  double x = 0, y = 0;
  // Parsed into locals first, so a refused Y leaves the caller's X unchanged as well.
  if (!dialog_values::ParseZoomPercent(editX_->text().trimmed().toStdString(), x) ||
      !dialog_values::ParseZoomPercent(editY_->text().trimmed().toStdString(), y))
    return false;
  percentX = x;
  percentY = y;
  return true;
}

void TFormZoom::OnActivate() { FocusAll(editX_); }
