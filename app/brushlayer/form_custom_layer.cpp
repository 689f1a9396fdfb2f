/*
 * Builds a small modal form with a slot list, a name field and a status line, and gives back the
 * chosen slot and name. Load fills the controls before the dialog is shown; Slot and Name read
 * them afterwards. OK is enabled only while the name field holds text.
 */
#include "app/brushlayer/form_custom_layer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/qt/qt_strings.h"
#include "platform/qt/name_field.h"

namespace {
constexpr int kClientWidth = 260;
constexpr int kClientHeight = 100;
constexpr int kPresetStatusHeight = 20;
}  // namespace

TFormCustomLayer::TFormCustomLayer(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("TFormCustomLayer"));
  setWindowTitle(QStringLiteral("カスタムレイヤーの設定"));
  // CustomizeWindowHint drops the default title bar hints, so only the title and the close button
  // named here are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight + kPresetStatusHeight);

  labelSlot_ = new QLabel(QStringLiteral("保存先"), this);
  labelSlot_->setObjectName(QStringLiteral("LabelUpdate"));
  labelSlot_->move(12, 12);
  labelSlot_->adjustSize();
  comboBox_ = new QComboBox(this);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  comboBox_->setGeometry(80, 8, 168, 21);
  comboBox_->setMaxVisibleItems(kCustomLayerSlots);
  labelName_ = new QLabel(QStringLiteral("名前"), this);
  labelName_->setObjectName(QStringLiteral("LabelName"));
  labelName_->move(12, 40);
  labelName_->adjustSize();
  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(80, 36, 168, 21);
  platform::MakeNameField(editName_);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(62, 68, 89, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(159, 68, 89, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, kClientHeight, kClientWidth, kPresetStatusHeight);

  // Also for the caller's own setText: OK follows the field whatever set it.
  connect(editName_, &QLineEdit::textChanged, this,
          [this](const QString& text) { bitBtnOk_->setEnabled(!text.isEmpty()); });
  // The field starts empty and has sent no textChanged yet, so the matching state of OK is set by
  // hand.
  bitBtnOk_->setEnabled(false);
}

void TFormCustomLayer::Load(const TCustomLayerPresets& presets, const std::wstring& name,
                            const std::wstring& description) {
  editName_->setText(neet::ToQString(name));
  // setText sends no textChanged when the text equals what the field already holds, so OK is also
  // set directly.
  bitBtnOk_->setEnabled(!editName_->text().isEmpty());
  comboBox_->clear();
  // A long name is cut to the list's own field with "…", so the closed list
  // shows its end is missing and the open one is no wider than the dialog.
  QStyleOptionComboBox option;
  // The style works out the edit field from the option's rectangle, which initFrom copies from the
  // box.
  option.initFrom(comboBox_);
  const int room = comboBox_->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, comboBox_)
                       .width();
  // Items are added in slot order, which makes the combo box's index the slot number that Slot
  // returns.
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    const QString line = neet::ToQString(CustomPresetLine(i, presets[size_t(i)]));
    comboBox_->addItem(comboBox_->fontMetrics().elidedText(line, Qt::ElideRight, room));
  }
  comboBox_->setCurrentIndex(FirstFreePreset(presets));
  statusBar_->showMessage(neet::ToQString(description));
}

// currentIndex is −1 while the list is empty, as before the first Load; the clamp turns that into
// slot 0.
int TFormCustomLayer::Slot() const { return std::clamp(comboBox_->currentIndex(), 0, kCustomLayerSlots - 1); }

std::wstring TFormCustomLayer::Name() const { return neet::FromQString(editName_->text()); }

// Selecting the whole name lets the first key typed replace the suggestion.
void TFormCustomLayer::OnActivate() {
  editName_->setFocus();
  editName_->selectAll();
}
