#include "engine/brush/manga_control.h"
#include "engine/image/pixel_helpers.h"

#include "app/windows/form_homo.h"

#include <QLabel>
#include <QLineEdit>

#include "app/windows/small_dialog_values.h"
#include "platform/qt/track_bar.h"

TFormHomo::TFormHomo(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormHomo"));
  setWindowTitle(QStringLiteral("領域の均一化 (0以外)"));
  setFixedSize(258, 102);

  labelOpacity_ = new QLabel(QStringLiteral("不透明度"), this);
  labelOpacity_->setObjectName(QStringLiteral("LabelOpacity"));
  labelOpacity_->move(8, 14);
  editValue_ = NumberEdit(70, 10, 40, 21);
  editValue_->setObjectName(QStringLiteral("EditValue"));
  editValue_->setText(QStringLiteral("255"));
  trackBar_ = new platform::TrackBar(this);
  trackBar_->setObjectName(QStringLiteral("TrackBar"));
  trackBar_->setGeometry(112, 8, 100, 30);
  trackBar_->setRange(1, 255);
  trackBar_->setTickInterval(64);
  trackBar_->SetPosition(255);
  labelValue_ = new QLabel(QStringLiteral("100%"), this);
  labelValue_->setObjectName(QStringLiteral("LabelValue"));
  labelValue_->setGeometry(214, 14, 40, 16);
  PlaceButtons(46, 66);

  connect(trackBar_, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
  connect(editValue_, &QLineEdit::textEdited, this, [this] { EditValueKeyUp(); });
}

int TFormHomo::Value() const { return dialog_values::HomoValue(editValue_->text().trimmed().toStdString()); }

int TFormHomo::Per() const { return dialog_values::HomoPer(editValue_->text().trimmed().toStdString()); }

void TFormHomo::UpdateCaption() { labelValue_->setText(QString::number(Per()) + QLatin1Char('%')); }

void TFormHomo::Init(const neet::CMangaControl& control) {
  const int value = 255 - neet::ARGB2Y2(control.Color());
  editValue_->setText(QString::number(value));
  FollowOnBar(value);
}

void TFormHomo::FollowOnBar(int value) {
  trackBar_->SetPosition(value);
  // The bar stops at 1: below it, a bar already at 1 does not move, so its
  // change would not write the 1 back and a 0 would reach the layer or not
  // depending on where the bar was left.
  TrackBarChange();
}

void TFormHomo::TrackBarChange() {
  if (trackBar_->Position() != Value()) editValue_->setText(QString::number(trackBar_->Position()));
  UpdateCaption();
}

void TFormHomo::EditValueKeyUp() {
  // The bar keeps its range 1..255: a typed 0 puts it at 1, and 1 is
  // written into the edit.
  FollowOnBar(Value());
}

void TFormHomo::OnActivate() { FocusAll(editValue_); }
