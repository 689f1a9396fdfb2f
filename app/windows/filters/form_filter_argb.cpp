/*
 * Lets the user choose a source for each of the four channels of a colour layer and previews the
 * choice on the canvas. A choice in a list or a press of Reset leads to UpdateView, which runs the
 * function made by Mix on the work image; Filter runs the same function on the layer itself. The
 * lists hold the only state, read anew whenever Mix is called.
 */
#include "engine/draw/colour_filter.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_argb.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"

namespace {

// Alpha, red, green, blue: the selectors that leave every channel as it is.
constexpr int kIdentity[4] = {neet::channelA, neet::channelR, neet::channelG, neet::channelB};

}  // namespace

TFormFilterARGB::TFormFilterARGB(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("ARGB変換"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(208, 246);

  static const char* const kLabels[4] = {"A = ", "R = ", "G = ", "B ="};
  static const int kLabelY[4] = {21, 56, 92, 131};
  static const int kComboY[4] = {18, 53, 89, 128};
  for (int i = 0; i < 4; ++i) {
    label_[i] = new QLabel(QString::fromLatin1(kLabels[i]), this);
    label_[i]->move(8, kLabelY[i]);
    label_[i]->adjustSize();
    comboBox_[i] = new QComboBox(this);
    comboBox_[i]->setGeometry(48, kComboY[i], 145, 24);
    comboBox_[i]->setMaxVisibleItems(12);
    SetCombo(comboBox_[i]);
    // A user's choice only: InitParam sets the lists without previewing.
    connect(comboBox_[i], &QComboBox::activated, this, [this] { ComboBoxSelect(); });
  }
  buttonReset_ = new QPushButton(QStringLiteral("リセット"), this);
  buttonReset_->setObjectName(QStringLiteral("ButtonReset"));
  buttonReset_->setGeometry(48, 163, 145, 25);
  connect(buttonReset_, &QPushButton::clicked, this, [this] { ButtonResetClick(); });

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(24, 210, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(112, 210, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  // Must come last: it writes the four lists, which have to be filled already, and disables the
  // Reset button.
  InitParam();
}

// The row number is passed to FilterARGB as the selector, so the order of these texts is part of
// the meaning: row 4 is "255 - A", row 8 is "0". Reordering or translating by sorting would change
// the filter.
void TFormFilterARGB::SetCombo(QComboBox* combo) {
  static const char* const kSources[12] = {"A",       "R",       "G", "B",   "255 - A",         "255 - R",
                                           "255 - G", "255 - B", "0", "255", "(R + G + B) / 3", "255 - (R + G + B) / 3"};
  combo->clear();
  for (const char* text : kSources) combo->addItem(QString::fromLatin1(text));
}

void TFormFilterARGB::InitParam() {
  for (int i = 0; i < 4; ++i) comboBox_[i]->setCurrentIndex(kIdentity[i]);
  buttonReset_->setEnabled(false);
}

// Reset is enabled as soon as one list differs from the identity; swapping red and blue, for
// example, makes two differ.
void TFormFilterARGB::UpdateControl() {
  bool identity = true;
  for (int i = 0; i < 4; ++i) identity = identity && comboBox_[i]->currentIndex() == kIdentity[i];
  buttonReset_->setEnabled(!identity);
}

void TFormFilterARGB::ComboBoxSelect() {
  // While code writes the controls, neither the button state nor the preview follows.
  if (suppress) return;
  UpdateControl();
  UpdateView();
}

void TFormFilterARGB::ButtonResetClick() {
  // Setting the lists from code does not emit activated, so the preview is asked for explicitly,
  // once for all four.
  InitParam();
  UpdateView();
}

// The four selectors are copied into the returned function, so it stays valid and unchanged if the
// lists change later. The scale is ignored because the mix has no length in pixels, and a target
// without a 32-bit image is left alone.
FilterRun TFormFilterARGB::Mix() const {
  int s[4];
  for (int i = 0; i < 4; ++i) s[i] = comboBox_[i]->currentIndex();
  return [a = s[0], r = s[1], g = s[2], b = s[3]](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    if (target.image32) neet::FilterARGB(&info, target.image32, a, r, g, b);
  };
}

void TFormFilterARGB::UpdateView() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  // The false selects the colour preview block, whose rectangle is the shown part of the layer.
  // Each call starts from the layer's own pixels, so successive choices do not add up.
  RunCanvasPreview(MainForm->AC(), Kinds(), false, Mix());
}

void TFormFilterARGB::Filter() {
  if (!MainForm) return;
  // If the mix changes no pixel, as with the identity choice, no undo step is recorded.
  ApplyLayerFilter(MainForm->AC(), "Filter (ARGB)", Kinds(), Mix());
}
