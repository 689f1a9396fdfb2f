/*
 * Reduces the layer to a chosen number of levels and shows the result on the canvas itself instead
 * of in a peek box. Arrow clicks go straight to UpdateView; keys and pasted text go through
 * PreviewIfChanged, which saves a run when previewed_ already equals the wanted levels. Poster
 * builds the callback that both the preview and Filter use, so the two treat the layer alike.
 */
#include "engine/draw/tone_filter.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_poster.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/up_down.h"

TFormFilterPoster::TFormFilterPoster(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("ポスタリゼーション"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(235, 82);
  auto* labelStep = new QLabel(QStringLiteral("階調"), this);
  labelStep->setObjectName(QStringLiteral("LabelStep"));
  labelStep->move(10, 14);
  labelStep->adjustSize();
  editStep_ = new QLineEdit(this);
  editStep_->setGeometry(50, 10, 50, 21);
  editStep_->setAttribute(Qt::WA_InputMethodEnabled, false);
  upDownStep_ = new platform::UpDown(this);
  upDownStep_->setGeometry(100, 10, 16, 21);
  upDownStep_->SetMin(2);
  upDownStep_->SetMax(256);
  upDownStep_->SetBuddy(editStep_);
  upDownStep_->SetPosition(2);
  // 300 typed is 256 levels, not the 30 typed on the way.
  upDownStep_->SetLimitsTyped(true);
  upDownStep_->OnClick = [this](platform::UpDown::Button) { UpdateView(); };
  editStep_->installEventFilter(this);
  // Text put in without a key (pasted from the edit's menu, dropped) is
  // what OK applies, so the canvas must show it as well.
  connect(editStep_, &QLineEdit::textEdited, this, [this] { PreviewIfChanged(); });
  checkBoxPreview_ = new QCheckBox(QStringLiteral("プレビュー"), this);
  checkBoxPreview_->setObjectName(QStringLiteral("CheckBoxPreview"));
  checkBoxPreview_->move(130, 12);
  checkBoxPreview_->adjustSize();
  checkBoxPreview_->setChecked(true);
  // Unticked, the canvas goes back to the unfiltered layer.
  platform::OnClick(checkBoxPreview_, [this] {
    // The run with no kinds and no callback puts the plain layer back. previewed_ then becomes 0,
    // which lies below the minimum of 2 and so differs from whatever is typed next.
    if (checkBoxPreview_->isChecked())
      UpdateView();
    else if (MainForm && RunCanvasPreview(MainForm->AC(), 0, false, nullptr))
      previewed_ = 0;
  });
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(60, 48, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(146, 48, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
}

bool TFormFilterPoster::eventFilter(QObject* watched, QEvent* event) {
  // Typed characters have already passed through textEdited, so the release mostly finds the
  // levels unchanged. Releases that come from the repeat of a held key are left out.
  if (watched == editStep_ && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
    PreviewIfChanged();
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormFilterPoster::OnShow() {
  // A new opening starts from fresh work images.
  previewed_ = 0;
  UpdateView();
}

void TFormFilterPoster::OnActivate() {
  // With the whole text selected, the first digit typed replaces the old value.
  editStep_->setFocus();
  editStep_->selectAll();
}

// The callback holds levels by value, so later typing cannot change a run already built. Target
// images that are null are passed over.
FilterRun TFormFilterPoster::Poster(int levels) {
  return [levels](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    if (target.image32) neet::FilterPoster(&info, target.image32, levels);
    if (target.image8) neet::FilterPoster(&info, target.image8, levels);
  };
}

void TFormFilterPoster::UpdateView() {
  if (!MainForm || !checkBoxPreview_->isChecked()) return;
  neet::CWaitCursorScope wait;
  // The canvas shows what OK would apply, the typed text left as it is.
  const int levels = upDownStep_->TypedLimited();
  // previewed_ moves on only when the run returns true; after a failed one the next edit tries the
  // same levels again.
  if (RunCanvasPreview(MainForm->AC(), Kinds(), false, Poster(levels))) previewed_ = levels;
}

// 300 and 3000 both come to 256 levels, so typing the fourth digit starts no new run.
void TFormFilterPoster::PreviewIfChanged() {
  if (upDownStep_->TypedLimited() != previewed_) UpdateView();
}

void TFormFilterPoster::Filter() {
  // The preview box plays no part here: the filter is applied even when it is unticked.
  if (MainForm) ApplyLayerFilter(MainForm->AC(), "Filter (Poster)", Kinds(), Poster(upDownStep_->TakeTyped()));
}
