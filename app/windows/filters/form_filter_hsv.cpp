/*
 * Changes hue, saturation and value by three sliders, first as a canvas preview and then on the
 * layer. Prepare moves the sliders to their reset positions silently, OnShow brings captions and
 * canvas up to date, and from then on each slider event does both. Shift turns the current
 * positions into the run that UpdateView and Filter share.
 */
#include "engine/draw/colour_filter.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_hsv.h"

#include <QLabel>
#include <QPushButton>

#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/track_bar.h"

namespace {
// Index 0 is hue, 1 saturation and 2 value, as in bars_ and labels_. The last two start at 1, so
// their smallest factor is 0.01.
const int kMin[3] = {0, 1, 1};
const int kMax[3] = {360, 200, 200};
const int kReset[3] = {0, 100, 100};
}  // namespace

TFormFilterHSV::TFormFilterHSV(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("色相・彩度・明度"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The name column is wide enough for "Saturation" and its Chinese.
  constexpr int kBarLeft = 80;
  setFixedSize(kBarLeft + 256, 162);
  const char* names[3] = {"色相", "彩度", "明度"};
  const char* objectNames[3] = {"LabelHue", "LabelSaturation", "LabelValue"};
  for (int i = 0; i < 3; ++i) {
    const int y = 8 + i * 36;
    auto* name = new QLabel(QString::fromUtf8(names[i]), this);
    name->setObjectName(QString::fromLatin1(objectNames[i]));
    name->move(10, y + 8);
    name->adjustSize();
    bars_[i] = new platform::TrackBar(this);
    bars_[i]->setGeometry(kBarLeft, y, 190, 30);
    // The range is set first so that the reset position lies inside it. The handler is connected
    // last, because it reads all three bars and labels, and later rows have yet to create theirs.
    bars_[i]->SetMin(kMin[i]);
    bars_[i]->SetMax(kMax[i]);
    bars_[i]->SetFrequency(10);
    bars_[i]->SetPosition(kReset[i]);
    labels_[i] = new QLabel(this);
    labels_[i]->setGeometry(kBarLeft + 196, y + 8, 56, 16);
    platform::OnChange(bars_[i], [this] { TrackBarChange(); });
  }
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(kBarLeft + 80, 128, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(kBarLeft + 166, 128, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  UpdateCaption();
}

void TFormFilterHSV::Prepare() {
  // Keeps the three moves from each starting a preview; OnShow does one for all of them.
  SuppressScope quiet(*this);
  for (int i = 0; i < 3; ++i) bars_[i]->SetPosition(kReset[i]);
}

void TFormFilterHSV::TrackBarChange() {
  if (suppress) return;
  UpdateCaption();
  UpdateView();
}

void TFormFilterHSV::UpdateCaption() {
  labels_[0]->setText(QString::number(bars_[0]->Position()));
  for (int i = 1; i < 3; ++i) labels_[i]->setText(QString::number(bars_[i]->Position()) + QStringLiteral(" %"));
}

void TFormFilterHSV::OnShow() {
  UpdateCaption();
  UpdateView();
}

void TFormFilterHSV::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

// Hue goes through unchanged while the other two become factors: positions 30, 150 and 50 give 30,
// 1.5 and 0.5, and the reset positions give 0, 1.0 and 1.0.
FilterRun TFormFilterHSV::Shift() const {
  const double h = bars_[0]->Position(), s = bars_[1]->Position() / 100.0, v = bars_[2]->Position() / 100.0;
  return [h, s, v](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    if (target.image32) neet::FilterHSV(&info, target.image32, h, s, v);
  };
}

void TFormFilterHSV::UpdateView() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), false, Shift());
}

void TFormFilterHSV::Filter() {
  // Takes the positions as they stand now, so Prepare must not run between the user's choice and
  // this call.
  if (MainForm) ApplyLayerFilter(MainForm->AC(), "Filter (HSV)", Kinds(), Shift());
}
