/*
 * Blurs a layer with a radius chosen on one slider. Slider events only report a time to the
 * throttle; the timer polls the slider, updates the radius label and asks the throttle whether a
 * preview is due. OnShow puts the slider back to its opening position and previews that directly.
 * Blur builds the run that both the preview and Filter use.
 */
#include "engine/base/system_services.h"
#include "engine/draw/blur_gaussian.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_gauss.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/filter_buttons.h"
#include "platform/qt/change_events.h"
#include "platform/qt/track_bar.h"

namespace {
constexpr int kOpeningPosition = 2;
}

TFormFilterGauss::TFormFilterGauss(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormFilterGauss"));
  setWindowTitle(QStringLiteral("ガウスぼかし"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(330, 112);

  labelStrength_ = new QLabel(QStringLiteral("強度"), this);
  labelStrength_->setObjectName(QStringLiteral("LabelStrength"));
  labelStrength_->move(10, 16);
  labelStrength_->adjustSize();
  trackBarValue_ = new platform::TrackBar(this);
  trackBarValue_->setGeometry(56, 8, 200, 32);
  trackBarValue_->SetMax(100);
  trackBarValue_->SetFrequency(10);
  trackBarValue_->SetPosition(kOpeningPosition);
  labelPixel_ = new QLabel(this);
  labelPixel_->setGeometry(264, 16, 56, 16);
  labelPixel_->setText(QString::number(Radius(kOpeningPosition), 'f', 2));
  checkBoxPreview_ = new QCheckBox(QStringLiteral("プレビュー(&P)"), this);
  checkBoxPreview_->setObjectName(QStringLiteral("CheckBoxPreview"));
  checkBoxPreview_->move(10, 48);
  checkBoxPreview_->adjustSize();
  checkBoxPreview_->setChecked(true);

  const FilterButtons buttons = AddFilterButtons(this, 160, 78);
  bitBtnOk_ = buttons.ok;
  bitBtnCancel_ = buttons.cancel;

  // Connected after the opening position is set, so building the dialog reports no change to the
  // throttle.
  platform::OnChange(trackBarValue_, [this] { TrackBarValueChange(); });
  // Runs for the whole life of the dialog; each tick does nothing while the
  // dialog is hidden.
  timerUpdate_ = new QTimer(this);
  timerUpdate_->setInterval(100);
  connect(timerUpdate_, &QTimer::timeout, this, [this] { TimerUpdateTimer(); });
  timerUpdate_->start();
}

void TFormFilterGauss::TrackBarValueChange() {
  if (suppress) return;
  throttle_.Changed(neet::NTick());
}

void TFormFilterGauss::TimerUpdateTimer() {
  if (!isVisible()) return;
  const int position = trackBarValue_->Position();
  // Refreshed at every tick while visible, even with the preview box off; position 24 reads 5.00.
  labelPixel_->setText(QString::number(Radius(position), 'f', 2));
  if (throttle_.Due(neet::NTick(), true, checkBoxPreview_->isChecked(), position)) UpdateChild();
}

void TFormFilterGauss::OnShow() {
  trackBarValue_->SetPosition(kOpeningPosition);
  labelPixel_->setText(QString::number(Radius(kOpeningPosition), 'f', 2));
  // Comes after SetPosition, which may have reported a change: the throttle learns that this value
  // is already dealt with, so the timer need not preview it again.
  throttle_.Previewed(kOpeningPosition);
  // The opening value is shown at once, whatever the preview box says.
  UpdateChild();
}

void TFormFilterGauss::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

// The radius is fixed when the run is built and multiplied by the scale the run is given: 5.0 at
// scale 0.5 blurs with 2.5. GaussBlur's result is passed on to the caller; a target with neither
// image returns true.
CheckedFilterRun TFormFilterGauss::Blur() const {
  const double radius = Radius(trackBarValue_->Position());
  return [radius](const neet::CFilterInfo& info, const FilterTarget& target, double scale) {
    if (target.image32) return neet::GaussBlur(&info, target.image32, radius * scale);
    if (target.image8) return neet::GaussBlur(&info, target.image8, radius * scale);
    return true;
  };
}

void TFormFilterGauss::UpdateChild() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), true, Blur());
}

void TFormFilterGauss::Filter() {
  if (!MainForm) return;
  // Reads the slider afresh, so a position that was not previewed, because the box is off or the
  // value had not settled, is still applied.
  ApplyCheckedLayerFilter(MainForm->AC(), "Filter (Gauss)", Kinds(), Blur());
}
