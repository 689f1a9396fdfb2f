/*
 * Keeps one angle, rad_, in step with a typed text and with a mouse drag, and previews it on a
 * thumbnail. Typing or changing the direction box parses the text into rad_; dragging goes the
 * other way, changing rad_ and writing the text from it. Both paths end in UpdateView, which
 * redraws the preview. Filling Source() redraws nothing by itself, so the caller does it before
 * the dialog is shown and OnActivate draws it.
 */
#include "engine/base/geometry.h"
#include "engine/image/rotate.h"

#include "app/windows/form_rot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/windows/small_dialog_values.h"
#include "platform/qt/image_display_widget.h"

namespace {
constexpr QRect kPaintBox(7, 40, 300, 300);
}

TFormRot::TFormRot(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormRot"));
  setWindowTitle(QStringLiteral("指定角回転"));
  resize(314, 382);

  labelRot_ = new QLabel(QStringLiteral("角度"), this);
  labelRot_->setObjectName(QStringLiteral("LabelRot"));
  labelRot_->move(8, 12);
  editDeg_ = NumberEdit(48, 8, 60, 21);
  editDeg_->setObjectName(QStringLiteral("EditDeg"));
  editDeg_->setText(QStringLiteral("0"));
  labelDeg_ = new QLabel(QStringLiteral("度"), this);
  labelDeg_->setObjectName(QStringLiteral("LabelDeg"));
  labelDeg_->move(112, 12);
  checkBoxClock_ = new QCheckBox(QStringLiteral("時計周り"), this);
  checkBoxClock_->setObjectName(QStringLiteral("CheckBoxClock"));
  checkBoxClock_->setGeometry(136, 10, 80, 20);
  checkBoxClock_->setChecked(true);
  checkBoxAA_ = new QCheckBox(QStringLiteral("高品質処理"), this);
  checkBoxAA_->setObjectName(QStringLiteral("CheckBoxAA"));
  checkBoxAA_->setGeometry(218, 10, 92, 20);
  checkBoxAA_->setChecked(true);

  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(kPaintBox);
  paintBox_->setCursor(Qt::PointingHandCursor);
  // Moves arrive without a pressed button too, which keeps the last mouse position current between
  // drags.
  paintBox_->setMouseTracking(true);
  paintBox_->installEventFilter(this);
  view_.Resize(kPaintBox.width(), kPaintBox.height());
  // Until the caller gives the source a size, UpdateView draws the checkerboard alone.
  source_.Resize(0, 0);
  PlaceButtons(74, 348);

  // Qt sends textEdited for the user's edits but not for setText, so the text written during a
  // drag is not parsed back over the more exact angle. Code that sets the text must call UpdateRad
  // itself.
  connect(editDeg_, &QLineEdit::textEdited, this, [this] {
    UpdateRad();
    UpdateView();
  });
  connect(checkBoxClock_, &QCheckBox::clicked, this, [this] {
    UpdateRad();
    UpdateView();
  });
  connect(checkBoxAA_, &QCheckBox::clicked, this, [this] { UpdateView(); });
}

void TFormRot::UpdateRad() {
  dialog_values::ParseRotation(editDeg_->text().trimmed().toStdString(), checkBoxClock_->isChecked(), rad_);
}

void TFormRot::UpdateView() {
  view_.FillChecker(neet::Bpp32(0xfff0f0f0), neet::Bpp32(0xffe0e0e0), 16);
  // A source with an empty side (a layer fitted into a line) has nothing to
  // turn.
  if (source_.Width() > 0 && source_.Height() > 0) {
    // An unturned thumbnail is drawn without smoothing even while the box is ticked; the box
    // itself keeps its state.
    const bool smooth = rad_ != 0 && checkBoxAA_->isChecked();
    neet::BltRotSlow(&view_, &source_, rad_, 1.0, smooth, nullptr, 0, 0, view_.Width(), view_.Height(),
                     source_.Width() / 2, source_.Height() / 2, nullptr);
  }
  view_.Display(paintBox_);
}

void TFormRot::PaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (buttons & Qt::LeftButton) {
    const int cx = paintBox_->width() / 2;
    const int cy = paintBox_->height() / 2;
    const double a0 = neet::Atan3(lastY_ - cy, lastX_ - cx);
    const double a1 = neet::Atan3(y - cy, x - cx);
    // Only the change of direction around the box's centre counts, not where the drag began: going
    // from a0 = 0.2 to a1 = 0.5 lowers rad_ by 0.3. Successive moves add up.
    rad_ -= a1 - a0;
    editDeg_->setText(QString::fromStdString(dialog_values::RotationText(rad_, checkBoxClock_->isChecked())));
    UpdateView();
  }
  // Stored for each event, pressed or not, so the next move is measured from here.
  lastX_ = x;
  lastY_ = y;
}

bool TFormRot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBox_) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint p = mouse->position().toPoint();
      // A press only records where the drag starts.
      PaintBoxMouseMove(event->type() == QEvent::MouseMove ? mouse->buttons() : Qt::NoButton, p.x(), p.y());
    }
  }
  return ValueDialog::eventFilter(watched, event);
}

void TFormRot::OnActivate() {
  UpdateView();
  FocusAll(editDeg_);
}
