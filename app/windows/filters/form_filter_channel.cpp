/*
 * Scales red, green and blue by percentages from three sliders, first as a canvas preview and then
 * on the layer. A slider event refreshes captions and preview unless suppress is set; Prepare and
 * the Reset buttons set it while they move sliders from code. Gain turns the current positions
 * into the run that UpdateView and Filter share.
 */
#include "engine/draw/tone_filter.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_channel.h"

#include <QLabel>
#include <QPushButton>

#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/track_bar.h"

TFormFilterChannel::TFormFilterChannel(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("チャンネル増幅"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(453, 154);
  const char* names[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    const int y = 8 + i * 36;
    auto* name = new QLabel(QString::fromLatin1(names[i]), this);
    name->move(12, y + 8);
    bars_[i] = new platform::TrackBar(this);
    bars_[i]->setGeometry(32, y, 260, 30);
    bars_[i]->SetMax(300);
    bars_[i]->SetFrequency(10);
    bars_[i]->SetPosition(100);
    labels_[i] = new QLabel(this);
    labels_[i]->setGeometry(300, y + 8, 56, 16);
    buttons_[i] = new QPushButton(QStringLiteral("リセット"), this);
    buttons_[i]->setObjectName(QStringLiteral("Button") + QString::fromLatin1(names[i]));
    buttons_[i]->setGeometry(360, y + 3, 80, 25);
    // Connected after the opening position is set: TrackBarChange reads all three bars and labels,
    // and those of later rows do not exist yet.
    platform::OnChange(bars_[i], [this] { TrackBarChange(); });
    platform::OnClick(buttons_[i], [this, i] {
      {
        // The scope ends before the refresh below, so one Reset gives one preview; without it, a
        // change event from SetPosition would add another.
        SuppressScope quiet(*this);
        bars_[i]->SetPosition(100);
      }
      UpdateCaption();
      UpdateView();
    });
  }
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(276, 120, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(360, 120, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  UpdateCaption();
}

void TFormFilterChannel::Prepare() {
  // No preview yet: OnShow refreshes the captions and the canvas once the sliders are back at 100.
  SuppressScope quiet(*this);
  for (platform::TrackBar* bar : bars_) bar->SetPosition(100);
}

void TFormFilterChannel::TrackBarChange() {
  if (suppress) return;
  UpdateCaption();
  UpdateView();
}

void TFormFilterChannel::UpdateCaption() {
  for (int i = 0; i < 3; ++i) labels_[i]->setText(QString::number(bars_[i]->Position()) + QStringLiteral(" %"));
}

void TFormFilterChannel::OnShow() {
  UpdateCaption();
  UpdateView();
}

void TFormFilterChannel::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

FilterRun TFormFilterChannel::Gain() const {
  // The percentages go to the filter undivided: sliders at 150, 100 and 0 pass exactly these
  // numbers. They are captured by value, so the run does not depend on the widgets.
  const int r = bars_[0]->Position(), g = bars_[1]->Position(), b = bars_[2]->Position();
  return [r, g, b](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    if (target.image32) neet::FilterMul(&info, target.image32, r, g, b);
  };
}

void TFormFilterChannel::UpdateView() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), false, Gain());
}

void TFormFilterChannel::Filter() {
  if (MainForm) ApplyLayerFilter(MainForm->AC(), "Filter (Channel)", Kinds(), Gain());
}
