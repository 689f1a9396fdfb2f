/*
 * Edits the halftone of the active layer in a modal dialog and applies valid choices to the layer
 * at once, while the dialog is still open. A change runs one way: the controls are read by Choice,
 * UpdateHalftone writes the result into the layer, and UpdateView draws the preview from the
 * layer, not from the controls. LoadControls fills the controls and belongs before the dialog is
 * shown, because the visibility tests in the handlers keep that filling from reaching the layer.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/object_list_view.h"
#include "engine/panels/panel_frame.h"

#include "app/brushlayer/form_layer_halftone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/registry/shell_host.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"

// Builds the controls before connecting them, so their initial filling runs no handler. The
// widgets have the dialog as parent, and Qt deletes them with it.
TFormLayerHalftone::TFormLayerHalftone(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("TFormLayerHalftone"));
  setWindowTitle(QStringLiteral("網点の設定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(4, 4, kPreviewWidth, kPreviewHeight);

  labelHalftone_ = new QLabel(QStringLiteral("網点処理"), this);
  labelHalftone_->setObjectName(QStringLiteral("LabelHalftone"));
  labelHalftone_->move(12, 84);
  labelHalftone_->adjustSize();
  checkBoxHalftone_ = new QCheckBox(QStringLiteral("適用する"), this);
  checkBoxHalftone_->setObjectName(QStringLiteral("CheckBoxHalftone"));
  checkBoxHalftone_->move(112, 80);
  checkBoxHalftone_->adjustSize();

  comboBoxHalftoneLine_ = new QComboBox(this);
  comboBoxHalftoneLine_->setObjectName(QStringLiteral("ComboBoxHalftoneLine"));
  comboBoxHalftoneLine_->setGeometry(112, 104, 57, 21);
  // Must come before the textEdited connection below: a combo box has no line edit until it is
  // made editable.
  SetUpLineCombo(comboBoxHalftoneLine_);
  labelLine_ = new QLabel(QStringLiteral("線"), this);
  labelLine_->setObjectName(QStringLiteral("LabelLine"));
  labelLine_->move(172, 108);
  labelLine_->adjustSize();

  comboBoxHalftoneType_ = new QComboBox(this);
  comboBoxHalftoneType_->setObjectName(QStringLiteral("ComboBoxHalftoneType"));
  comboBoxHalftoneType_->setGeometry(112, 131, 105, 21);
  // The item order is the type index that Choice and LoadControls exchange with the conversion
  // functions, so it must stay in step with them.
  for (int i = 0; i < 3; ++i) comboBoxHalftoneType_->addItem(NStr(i));
  comboBoxHalftoneType_->setCurrentIndex(0);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(20, 164, 93, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(116, 164, 93, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  // Chosen from the list: only the user's choices.
  connect(comboBoxHalftoneLine_, &QComboBox::activated, this, [this] {
    if (!isVisible()) return;
    UpdateHalftone();
    UpdateView();
  });
  // Every change the user makes to the field: typed keys (also those sent
  // to the list, the field's focus proxy), text pasted or dropped, and text
  // committed by an input method, which arrives without a key release.
  // The caller's setEditText is no edit and does not come here.
  connect(comboBoxHalftoneLine_->lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (!isVisible()) return;
    UpdateHalftone();
    UpdateView();
  });
  // Fires for the caller's setChecked too: the visibility test keeps that
  // filling away from the layer.
  connect(checkBoxHalftone_, &QCheckBox::toggled, this, [this] { CheckBoxHalftoneClick(); });
  // Needs no visibility test: activated is not emitted when LoadControls calls setCurrentIndex.
  connect(comboBoxHalftoneType_, &QComboBox::activated, this, [this] {
    UpdateHalftone();
    UpdateView();
  });
}

std::wstring TFormLayerHalftone::Str(int n) { return ::LayerHalftoneStr(n); }

QString TFormLayerHalftone::NStr(int n) { return neet::ToQString(Str(n)); }

void TFormLayerHalftone::SetUpLineCombo(QComboBox* box) {
  box->setEditable(true);
  // Enter must not append the typed count to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  // The default completer could turn a typed 8 into 80, and the text is read at each edit. This
  // has to follow setEditable, since the completer belongs to the line edit.
  box->setCompleter(nullptr);
  for (const char* lines : {"80", "70", "60", "50", "40", "30", "20", "10"}) box->addItem(QString::fromLatin1(lines));
}

// On a visible dialog, setChecked could fire the toggle handler halfway through and write the new
// check state with the old line text into the layer.
void TFormLayerHalftone::LoadControls(neet::THalftoneType type, int lines) {
  const THalftoneControls controls = HalftoneToControls(type, lines);
  loadedLines_ = lines;
  checkBoxHalftone_->setChecked(controls.checked);
  comboBoxHalftoneLine_->setEditText(neet::ToQString(controls.lineText));
  comboBoxHalftoneType_->setCurrentIndex(controls.typeIndex);
  // Called directly because toggled is not emitted when the box already had the wanted state.
  EnableLineControls();
}

// Empty when the controls give no usable setting; UpdateHalftone then leaves the layer as it is.
std::optional<THalftoneChoice> TFormLayerHalftone::Choice() const {
  return HalftoneFromControls(checkBoxHalftone_->isChecked(), comboBoxHalftoneType_->currentIndex(),
                              neet::FromQString(comboBoxHalftoneLine_->currentText()), loadedLines_);
}

void TFormLayerHalftone::EnableLineControls() {
  comboBoxHalftoneLine_->setEnabled(checkBoxHalftone_->isChecked());
  comboBoxHalftoneType_->setEnabled(checkBoxHalftone_->isChecked());
}

void TFormLayerHalftone::CheckBoxHalftoneClick() {
  if (isVisible()) {
    UpdateHalftone();
    UpdateView();
  }
  // Outside the visibility test, so the boxes also follow a check state set while the dialog is
  // hidden.
  EnableLineControls();
}

void TFormLayerHalftone::UpdateHalftone() {
  neet::CMangaLayer* layer = ActLayer();
  if (!layer) return;
  const std::optional<THalftoneChoice> choice = Choice();
  if (!choice) return;
  // Created after the early returns, so it covers only the actual change and ends with the
  // function.
  neet::CWaitCursorScope wait;
  layer->SetHalftone(choice->type, choice->lines, false);
}

void TFormLayerHalftone::UpdateView() {
  neet::CMangaLayer* layer = ActLayer();
  if (!layer) return;
  neet::CMangaViewObject::DrawHalftonePreview(&preview_, 0, 0, preview_.Width(), preview_.Height(), layer);
  // Drawn over the finished preview. The far edge is the last pixel, so a width of 100 gives 99;
  // the lower bound of 1 keeps a width of 0 from giving -1.
  neet::DrawPanelFrame(&preview_, 0, 0, std::max(preview_.Width() - 1, 1), std::max(preview_.Height() - 1, 1),
                       neet::Bpp32(0xff000000u), 128);
  preview_.Display(paintBox_);
}

// Draws the first preview, since filling the hidden dialog draws none; the layer is not written
// here.
void TFormLayerHalftone::OnShow() { UpdateView(); }

void TFormLayerHalftone::OnActivate() {
  // With the focus on OK, keys typed right after activation do not edit the line count.
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}
