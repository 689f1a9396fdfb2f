/*
 * Turns three bars into one colour balance, previews it on the canvas and applies it to the layer
 * in Filter. Mouse events reach the form, which hands them to the bars in form coordinates; the
 * bars hold the values, and the edits and paint boxes are only refreshed from them. UpdateView and
 * UpdateControl refresh the dialog itself, UpdateChild the canvas. Preview and Filter both get
 * their work from Balance, so equal bar positions give equal settings.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/image_view.h"

#include "app/windows/filters/form_filter_balance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>

#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"

namespace {
constexpr int kLeft = 64;
constexpr int kWidth = 201;
constexpr int kTops[3] = {12, 40, 68};
}  // namespace

TFormFilterBalance::TFormFilterBalance(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("カラーバランス"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(376, 172);
  setMouseTracking(true);
  neet::CImageViewWin32 thumb;
  const bool haveThumb = thumb.LoadResource("filter_thumb");
  const char* left[3] = {"シアン", "マゼンダ", "イエロー"};
  const char* right[3] = {"レッド", "グリーン", "ブルー"};
  const char* leftNames[3] = {"LabelCyan", "LabelMazenda", "LabelYellow"};
  const char* rightNames[3] = {"LabelRed", "LabelGreen", "LabelBlue"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8(left[i]), this);
    l->setObjectName(QString::fromLatin1(leftNames[i]));
    // Right-aligned: a longer translation grows away from its bar.
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->adjustSize();
    l->move(kLeft - 4 - l->width(), kTops[i] + 3);
    auto* r = new QLabel(QString::fromUtf8(right[i]), this);
    r->setObjectName(QString::fromLatin1(rightNames[i]));
    r->move(kLeft + kWidth + 4, kTops[i] + 3);
    r->adjustSize();
    paintBoxes_[i] = new platform::ImageDisplayWidget(this);
    paintBoxes_[i]->setObjectName(QStringLiteral("PaintBox%1").arg(i + 1));
    paintBoxes_[i]->setGeometry(kLeft, kTops[i], kWidth, 21);
    // Presses go through to the form, because the bar below is given the same rectangle in form
    // coordinates; a paint box that took the event would leave its bar without a drag.
    paintBoxes_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    edits_[i] = new QLineEdit(QStringLiteral("0"), this);
    edits_[i]->setGeometry(kLeft + kWidth + 60, kTops[i], 40, 21);
    edits_[i]->setReadOnly(true);
    edits_[i]->setEnabled(false);
    bars_[i].InitPos(kLeft, kTops[i], kWidth, 21);
    bars_[i].InitRange(-255, 255, 255);
    bars_[i].SetMinOp(-255);
    bars_[i].AddPos(0);
    if (haveThumb) bars_[i].AddArrow(&thumb, 2);
  }
  checkBox_ = new QCheckBox(QStringLiteral("多チャンネル操作"), this);
  checkBox_->setObjectName(QStringLiteral("CheckBox"));
  checkBox_->move(kLeft, 98);
  checkBox_->adjustSize();
  comboBoxType_ = new QComboBox(this);
  comboBoxType_->setGeometry(kLeft, 120, 100, 22);
  // The list index is handed on as the balance mode, so the entries have to stay in
  // FilterBalanceStr's order.
  for (int i = 0; i < 3; ++i) comboBoxType_->addItem(neet::ToQString(FilterBalanceStr(i)));
  comboBoxType_->setCurrentIndex(0);
  // Connected after the list is filled and its index set, so building the dialog starts no
  // preview.
  platform::OnSelect(comboBoxType_, [this] { UpdateChild(); });
  buttonReset_ = new QPushButton(QStringLiteral("リセット"), this);
  buttonReset_->setObjectName(QStringLiteral("ButtonReset"));
  buttonReset_->setGeometry(kLeft + 106, 118, 70, 25);
  platform::OnClick(buttonReset_, [this] { ButtonResetClick(); });
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(290, 90, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(290, 120, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  auto* statusBar = new QStatusBar(this);
  statusBar->setSizeGripEnabled(false);
  statusBar->setGeometry(0, 152, 376, 20);
}

// The sign of each bar picks one of two opposite fields, and the other keeps its initial value:
// −40 on the first bar sets cyan to 40 and leaves red alone. A position such as 0.7 truncates to 0
// and sets neither.
neet::TColorBalance TFormFilterBalance::GetBalance() const {
  neet::TColorBalance b;
  const int v0 = int(bars_[0].Pos(0)), v1 = int(bars_[1].Pos(0)), v2 = int(bars_[2].Pos(0));
  if (v0 > 0) b.red = v0;
  if (v0 < 0) b.cyan = -v0;
  if (v1 > 0) b.green = v1;
  if (v1 < 0) b.magenta = -v1;
  if (v2 > 0) b.blue = v2;
  if (v2 < 0) b.yellow = -v2;
  // currentIndex is −1 when nothing is selected; that counts as mode 0.
  b.mode = std::max(0, comboBoxType_->currentIndex());
  return b;
}

void TFormFilterBalance::Prepare() {
  comboBoxType_->setCurrentIndex(0);
  // A drag that closing the dialog cut short never saw its release: ended
  // here, or the bar would follow the bare pointer at this opening.
  for (auto& bar : bars_) bar.OnMouseUp(0, 0);
  for (auto& bar : bars_) bar.SetPosForce(0, 0);
  UpdateControl();
  UpdateView();
}

// Truncates as GetBalance does, so the number shown is the one the filter gets, apart from the
// sign.
void TFormFilterBalance::UpdateControl() {
  for (int i = 0; i < 3; ++i) edits_[i]->setText(QString::number(int(bars_[i].Pos(0))));
}

void TFormFilterBalance::UpdateView() {
  for (int i = 0; i < 3; ++i) {
    // The bar redraws its own view first; calling Display before that would show the previous
    // position.
    bars_[i].UpdateView();
    bars_[i].view.Display(paintBoxes_[i]);
  }
}

FilterRun TFormFilterBalance::Balance() const {
  // Copied into the lambda, so the run keeps the values of this moment even if a bar moves later.
  // A target without a 32-bit image is left as it is.
  const neet::TColorBalance balance = GetBalance();
  return [balance](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    if (target.image32) neet::FilterBalance(&info, target.image32, balance);
  };
}

void TFormFilterBalance::UpdateChild() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), false, Balance());
}

void TFormFilterBalance::Filter() {
  // Reads the bars again through Balance, so it has to run before Prepare sets them back to 0.
  if (MainForm) ApplyLayerFilter(MainForm->AC(), "Filter (Balance)", Kinds(), Balance());
}

void TFormFilterBalance::ButtonResetClick() {
  comboBoxType_->setCurrentIndex(0);
  for (auto& bar : bars_) bar.SetPosForce(0, 0);
  UpdateControl();
  UpdateView();
  UpdateChild();
}

void TFormFilterBalance::FormMouseDown(int x, int y) {
  for (auto& bar : bars_) bar.OnMouseDown(x, y);
  UpdateView();
}

void TFormFilterBalance::FormMouseMove(int x, int y) {
  // Only a dragging bar zeroes the others, so plain hovering changes nothing. With the first bar
  // at 80, dragging the second sets the first and third to 0 at the first move; a press without a
  // move leaves them alone.
  if (!checkBox_->isChecked())
    for (int i = 0; i < 3; ++i)
      if (bars_[i].dragging)
        for (int j = 0; j < 3; ++j)
          if (j != i) bars_[j].SetPosForce(0, 0);
  for (auto& bar : bars_) bar.OnMouseMove(x, y);
  UpdateView();
  UpdateControl();
}

void TFormFilterBalance::FormMouseUp(int x, int y) {
  for (auto& bar : bars_) bar.OnMouseUp(x, y);
  UpdateView();
  // During a drag the canvas waits for this release; the moves before it refresh just the bars and
  // their numbers.
  UpdateChild();
}

void TFormFilterBalance::mousePressEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  // Only the left button starts a drag. The bars know their place in the form, so no offset is
  // subtracted from the point.
  if (event->button() == Qt::LeftButton) FormMouseDown(p.x(), p.y());
}

void TFormFilterBalance::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseMove(p.x(), p.y());
}

void TFormFilterBalance::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseUp(p.x(), p.y());
}

void TFormFilterBalance::showEvent(QShowEvent* event) {
  platform::ModalDialog::showEvent(event);
  UpdateView();
}

void TFormFilterBalance::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}
