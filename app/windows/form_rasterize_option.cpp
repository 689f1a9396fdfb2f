/*
 * Lets the user choose how a document is flattened and turns the two size texts into numbers. The
 * constructor lays the controls out from measured text widths, so longer labels or depth items
 * widen the window. FormCreate then attaches the store and loads the size, PrepareForDocument
 * adapts the depth list and check boxes to one document, and FitSize hands out the size
 * afterwards. FormCreate must run before PrepareForDocument, because refilling the depth list
 * selects item 0 again.
 */
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"

#include "app/windows/form_rasterize_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <algorithm>

#include "app/windows/small_dialog_values.h"
#include "platform/qt/change_events.h"
#include "platform/qt/qt_strings.h"

namespace {


// Spaces around the number are ignored, so " 512 " is parsed as "512"; false means the text was
// refused.
bool WholeNumber(const QLineEdit* edit, int32_t& value) {
  return dialog_values::ParseWholeSaturated(edit->text().trimmed().toStdString(), value);
}

}  // namespace

TFormRasterizeOption::TFormRasterizeOption(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormRasterizeOption"));
  setWindowTitle(QStringLiteral("ラスタライズオプション"));
  LabelDepth = Caption(this, "LabelDepth", QStringLiteral("色深度"), 12, 14);
  LabelDepth->adjustSize();
  ComboBoxBpp = new QComboBox(this);
  ComboBoxBpp->setObjectName(QStringLiteral("ComboBoxBpp"));
  FillDepths();
  CheckBoxColor = CheckBoxAt(this, "CheckBoxColor", QStringLiteral("レイヤーカラーを黒か白に強制する"), 12, 42);
  CheckBoxHalftone = CheckBoxAt(this, "CheckBoxHalftone", QStringLiteral("ハーフトーン情報を無視する"), 12, 64);
  CheckBoxResize = CheckBoxAt(this, "CheckBoxResize", QStringLiteral("ラスタライズ後にリサイズする"), 12, 90);
  GroupBox = new QGroupBox(QStringLiteral("このサイズに収める"), this);
  GroupBox->setObjectName(QStringLiteral("GroupBox"));
  LabelWidth = Caption(GroupBox, "LabelWidth", QStringLiteral("幅"), 12, 28);
  LabelHeight = Caption(GroupBox, "LabelHeight", QStringLiteral("高さ"), 12, 56);
  LabelWidth->adjustSize();
  LabelHeight->adjustSize();
  // The fields start at 60 or 8 pixels past the wider label, whichever is further: labels begin at
  // 12, so one 50 wide ends at 62 and the fields go to 70.
  const int editX = std::max(60, std::max(LabelWidth->width(), LabelHeight->width()) + 20);
  EditWidth = new QLineEdit(QStringLiteral("512"), GroupBox);
  EditWidth->setObjectName(QStringLiteral("EditWidth"));
  EditWidth->setGeometry(editX, 25, 60, 21);
  // The width takes digits only; the height any text, which a flatten then
  // skips.
  EditWidth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditWidth));
  EditHeight = new QLineEdit(QStringLiteral("512"), GroupBox);
  EditHeight->setObjectName(QStringLiteral("EditHeight"));
  EditHeight->setGeometry(editX, 53, 60, 21);
  for (QLineEdit* edit : {EditWidth, EditHeight}) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  LabelWidthPx = Caption(GroupBox, "LabelWidthPx", QStringLiteral("pixel"), editX + 66, 28);
  LabelHeightPx = Caption(GroupBox, "LabelHeightPx", QStringLiteral("pixel"), editX + 66, 56);

  // Wide enough for the depth items in the interface language.
  const int listX = std::max(90, LabelDepth->x() + LabelDepth->width() + 8);
  // With listX at 90 the room left is 222 - 90 - 8 = 124, more than the minimum of 110; a larger
  // size hint wins, and the window is widened below to hold it.
  ComboBoxBpp->setGeometry(listX, 10, std::max({110, kClientWidth - listX - 8, ComboBoxBpp->sizeHint().width()}), 22);
  int width = kClientWidth;
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxColor, CheckBoxHalftone, CheckBoxResize, ComboBoxBpp})
    width = std::max(width, w->x() + w->width() + 8);
  width = std::max(width, editX + 66 + 50 + 24);
  GroupBox->setGeometry(8, 114, width - 16, 86);
  PlaceButtons(width - 166, 206);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  const int statusHeight = StatusBar->sizeHint().height();
  // With a status bar 20 high the sum is 255 and 258 stands; with one 30 high it is 265. The size
  // must be set before height() is used to place the bar.
  setFixedSize(width, std::max(kClientHeight, 206 + 25 + 4 + statusHeight));
  StatusBar->setGeometry(0, height() - statusHeight, width, statusHeight);

  platform::OnClick(CheckBoxResize, [this] { UpdateControl(); });
  UpdateControl();
}

void TFormRasterizeOption::FillDepths() {
  ComboBoxBpp->clear();
  ComboBoxBpp->addItem(neet::ToQString(RasterizeOptionStr(0)));
  ComboBoxBpp->addItem(neet::ToQString(RasterizeOptionStr(1)));
  ComboBoxBpp->setCurrentIndex(0);
}

void TFormRasterizeOption::FormCreate(neet::CConfigFile* store) {
  store_ = store;
  FillDepths();
  UpdateControl();
  // Without a store the size texts stay as they are, and SaveConfig later does nothing.
  if (!store) return;
  int32_t value = 0;
  if (neet::ConfigGetNum(*store, kSection, "Width", value)) EditWidth->setText(QString::number(value));
  if (neet::ConfigGetNum(*store, kSection, "Height", value)) EditHeight->setText(QString::number(value));
}

void TFormRasterizeOption::SaveConfig() {
  int32_t w = 0;
  int32_t h = 0;
  // One refused text blocks both writes, so a new width is not stored beside an old height.
  if (!store_ || !WholeNumber(EditWidth, w) || !WholeNumber(EditHeight, h)) return;
  neet::ConfigSetNum(*store_, kSection, "Width", w);
  neet::ConfigSetNum(*store_, kSection, "Height", h);
}

void TFormRasterizeOption::UpdateControl() {
  const bool on = CheckBoxResize->isChecked();
  // The children are switched along with the group because Qt keeps a child that was disabled
  // explicitly disabled when only its parent is enabled again.
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBox, LabelWidth, LabelHeight, EditWidth, EditHeight,
                                                    LabelWidthPx, LabelHeightPx})
    w->setEnabled(on);
}

void TFormRasterizeOption::PrepareForDocument(const neet::CMangaEngine& document) {
  ComboBoxBpp->setEnabled(true);
  const int used = document.UsedColor();
  // Other results of UsedColor leave the current depth selected.
  if (used == 8) ComboBoxBpp->setCurrentIndex(1);
  else if (used == 32) ComboBoxBpp->setCurrentIndex(0);
  // Only the enabled state changes: a box ticked earlier stays ticked while disabled, and
  // isChecked() still reports it.
  CheckBoxHalftone->setEnabled(document.IncludeHalftone());
  CheckBoxColor->setEnabled(document.IncludeColoredLayer());
}

bool TFormRasterizeOption::FitSize(int& width, int& height) const {
  int32_t w = 0;
  int32_t h = 0;
  if (!CheckBoxResize->isChecked() || !WholeNumber(EditWidth, w) || !WholeNumber(EditHeight, h)) return false;
  // Works on local copies, so the caller's width and height are written only on success.
  neet::ForceResolution(w, h);
  width = w;
  height = h;
  return true;
}
