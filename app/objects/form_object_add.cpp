/*
 * Takes the position and size of a new shape as typed values and holds them in pixels. Two unit
 * managers, one for position and one for size, each work on two edits and two unit boxes; the
 * signals connected in the constructor pass them typing and unit changes with the current
 * resolution. The placement box decides whether the position controls take input. A caller gives
 * the resolution to Initialize, shows the dialog and then reads the pixel values and Placement.
 */
#include "app/objects/form_object_add.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/objects/shape_placement.h"

namespace {

QComboBox* UnitCombo(QWidget* parent, const char* name, int x, int y) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setGeometry(x, y, 70, 21);
  combo->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  return combo;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, 80, 21);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

}  // namespace

TFormObjectAdd::TFormObjectAdd(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormObjectAdd"));
  setWindowTitle(QStringLiteral("オブジェクトの追加"));
  setFixedSize(260, 280);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setGeometry(8, 8, 244, 226);
  tabSheet_ = new QWidget;
  tabSheet_->setObjectName(QStringLiteral("TabSheet"));
  // The sheet is created without a parent; addTab hands it to the tab widget, which then owns it.
  // The caption stays empty until SetShapeName fills tab 0.
  tabs_->addTab(tabSheet_, QString());

  auto* groupPos = new QGroupBox(QStringLiteral("位置"), tabSheet_);
  groupPos->setObjectName(QStringLiteral("LabelPos"));
  groupPos->setGeometry(6, 4, 226, 104);
  comboBoxPos_ = new QComboBox(groupPos);
  comboBoxPos_->setObjectName(QStringLiteral("ComboBoxPos"));
  comboBoxPos_->setGeometry(10, 20, 206, 21);
  // The item order matters: Placement returns the bare index, which is compared with the
  // TShapePlacement values.
  comboBoxPos_->addItems({QStringLiteral("位置指定"), QStringLiteral("表示中心"), QStringLiteral("キャンバス中心")});
  Caption(groupPos, "LabelX", QStringLiteral("X"), 12, 51);
  editX_ = Edit(groupPos, "EditX", 50, 48);
  comboBoxX_ = UnitCombo(groupPos, "ComboBoxX", 136, 48);
  Caption(groupPos, "LabelY", QStringLiteral("Y"), 12, 77);
  editY_ = Edit(groupPos, "EditY", 50, 74);
  comboBoxY_ = UnitCombo(groupPos, "ComboBoxY", 136, 74);

  auto* groupSize = new QGroupBox(QStringLiteral("サイズ"), tabSheet_);
  groupSize->setObjectName(QStringLiteral("LabelSize"));
  groupSize->setGeometry(6, 110, 226, 76);
  Caption(groupSize, "LabelW", QStringLiteral("幅"), 12, 23);
  editW_ = Edit(groupSize, "EditW", 50, 20);
  comboBoxW_ = UnitCombo(groupSize, "ComboBoxW", 136, 20);
  Caption(groupSize, "LabelH", QStringLiteral("高さ"), 12, 49);
  editH_ = Edit(groupSize, "EditH", 50, 46);
  comboBoxH_ = UnitCombo(groupSize, "ComboBoxH", 136, 46);
  PlaceButtons(94, 244);

  // X takes the manager's width slot and Y its height slot; PixelX and PixelY read them back the
  // same way.
  usmPos_.Init(editX_, comboBoxX_, editY_, comboBoxY_);
  usmSize_.Init(editW_, comboBoxW_, editH_, comboBoxH_);
  usmPos_.Set(0, 0, 0, 0, dpi_);
  usmSize_.Set(0, 0, 100, 100, dpi_);
  comboBoxPos_->setCurrentIndex(shapeAtViewCentre);
  // QComboBox emits activated only for the user's choice, so an index set from code needs this
  // call to update the position controls.
  ComboBoxPosSelect();

  // textEdited reports typing but not setText, so text written by code does not return here as
  // input. The lambdas read dpi_ when they run and so follow a later Initialize.
  connect(editX_, &QLineEdit::textEdited, this, [this] { usmPos_.OnWidthKeyUp(dpi_); });
  connect(editY_, &QLineEdit::textEdited, this, [this] { usmPos_.OnHeightKeyUp(dpi_); });
  connect(editW_, &QLineEdit::textEdited, this, [this] { usmSize_.OnWidthKeyUp(dpi_); });
  connect(editH_, &QLineEdit::textEdited, this, [this] { usmSize_.OnHeightKeyUp(dpi_); });
  connect(comboBoxX_, &QComboBox::activated, this, [this] { usmPos_.OnSelectUnitX(dpi_); });
  connect(comboBoxY_, &QComboBox::activated, this, [this] { usmPos_.OnSelectUnitY(dpi_); });
  connect(comboBoxW_, &QComboBox::activated, this, [this] { usmSize_.OnSelectUnitX(dpi_); });
  connect(comboBoxH_, &QComboBox::activated, this, [this] { usmSize_.OnSelectUnitY(dpi_); });
  connect(comboBoxPos_, &QComboBox::activated, this, [this] { ComboBoxPosSelect(); });
}

// dpi_ serves the signal handlers, and each manager is told as well so that its edits are shown
// anew: 600 stored pixels are 1 inch at 600 dpi and 2 inches at 300.
void TFormObjectAdd::Initialize(int dpi) {
  dpi_ = dpi;
  usmPos_.SetDpi(dpi);
  usmSize_.SetDpi(dpi);
}

int TFormObjectAdd::Placement() const { return comboBoxPos_->currentIndex(); }

void TFormObjectAdd::SetShapeName(const QString& name) { tabs_->setTabText(0, name); }

void TFormObjectAdd::ComboBoxPosSelect() {
  const bool typed = comboBoxPos_->currentIndex() == shapeAtPosition;
  for (QWidget* w : {static_cast<QWidget*>(editX_), static_cast<QWidget*>(editY_),
                     static_cast<QWidget*>(comboBoxX_), static_cast<QWidget*>(comboBoxY_)})
    w->setEnabled(typed);
}

void TFormObjectAdd::OnShow() {
  // The caller may have chosen the placement from code.
  ComboBoxPosSelect();
}

// A disabled edit cannot take the keyboard focus, so X gets it only when the position is to be
// typed.
void TFormObjectAdd::OnActivate() {
  if (editX_->isEnabled()) FocusAll(editX_);
}
