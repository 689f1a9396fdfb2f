/*
 * Collects the settings for exporting a project's pages as web pictures; it exports nothing
 * itself. FormCreate must run first, because it supplies the depth rows that PrepareForProject
 * chooses from; PrepareForProject then sets depth, format and page range for the project at hand.
 * While the dialog is up, the two size boxes cap and mirror each other through SideChanged, and
 * the format decides whether the depth is free. After OK the caller reads the size with MaxSize
 * and the other choices from the controls, and SaveConfig keeps the size and the aspect box.
 */
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"

#include "app/project/qt/form_project_web.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/project/project_export.h"
#include "app/windows/page_range.h"
#include "app/windows/small_dialog_values.h"
#include "platform/qt/change_events.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

// A size typed past the int range is still a size, the largest there is:
// it is capped at 5000 as any other too large, not left to stop the export.
bool WholeNumber(const QComboBox* box, int32_t& value) {
  return dialog_values::ParseWholeSaturated(box->currentText().trimmed().toStdString(), value);
}

QComboBox* SizeBox(QWidget* parent, const char* name, int x, int y) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  // Qt gives an editable box a completer that fills in from the rows: typing 10 could turn into
  // 1000. Without it the text stays what the user typed.
  box->setCompleter(nullptr);
  // Pressing Enter would otherwise add the typed size to the list as a new row.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems({QStringLiteral("512"), QStringLiteral("800"), QStringLiteral("1000"), QStringLiteral("1500")});
  box->setEditText(QStringLiteral("512"));
  // Keeps the input method out, so digits arrive directly instead of through a composition.
  box->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->setGeometry(x, y, 72, 22);
  return box;
}

}  // namespace

TFormProjectWeb::TFormProjectWeb(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormProjectWeb"));
  setWindowTitle(QStringLiteral("Web用画像出力"));
  LabelWidth = Caption(this, "LabelWidth", QStringLiteral("幅"), 12, 14);
  LabelHeight = Caption(this, "LabelHeight", QStringLiteral("高さ"), 12, 42);
  LabelDepth = Caption(this, "LabelDepth", QStringLiteral("色深度"), 12, 98);
  LabelFormat = Caption(this, "LabelFormat", QStringLiteral("形式"), 12, 126);
  int captionWidth = 0;
  for (QLabel* label : {LabelWidth, LabelHeight, LabelDepth, LabelFormat}) {
    label->adjustSize();
    captionWidth = std::max(captionWidth, label->width());
  }
  // The size, depth and format boxes share this left edge: 60, or more when a caption is wider
  // than 40, as 12 + 50 + 8 = 70 for one of 50.
  const int x = std::max(60, 12 + captionWidth + 8);
  ComboBoxWidth = SizeBox(this, "ComboBoxWidth", x, 10);
  ComboBoxHeight = SizeBox(this, "ComboBoxHeight", x, 38);
  LabelWidth2 = Caption(this, "LabelWidth2", QStringLiteral("pixel 以内"), x + 78, 14);
  LabelHeight2 = Caption(this, "LabelHeight2", QStringLiteral("pixel 以内"), x + 78, 42);
  LabelWidth2->adjustSize();
  LabelHeight2->adjustSize();
  CheckBoxAspect = CheckBoxAt(this, "CheckBoxAspect", QStringLiteral("幅と高さを一致"), 12, 68);
  CheckBoxAspect->setChecked(true);
  ComboBoxBpp = new QComboBox(this);
  ComboBoxBpp->setObjectName(QStringLiteral("ComboBoxBpp"));
  ComboBoxBpp->setGeometry(x, 94, 130, 22);
  ComboBoxFormat = new QComboBox(this);
  ComboBoxFormat->setObjectName(QStringLiteral("ComboBoxFormat"));
  ComboBoxFormat->addItems({QStringLiteral("PNG"), QStringLiteral("JPEG")});
  ComboBoxFormat->setCurrentIndex(0);
  ComboBoxFormat->setGeometry(x, 122, 130, 22);

  GroupBoxRange = new QGroupBox(QStringLiteral("出力範囲"), this);
  GroupBoxRange->setObjectName(QStringLiteral("GroupBoxRange"));
  EditBegin = new QLineEdit(QStringLiteral("1"), GroupBoxRange);
  EditBegin->setObjectName(QStringLiteral("EditBegin"));
  EditBegin->setGeometry(12, 24, 44, 21);
  UpDownBegin = new platform::UpDown(GroupBoxRange);
  UpDownBegin->setObjectName(QStringLiteral("UpDownBegin"));
  UpDownBegin->setGeometry(57, 24, 16, 21);
  UpDownBegin->SetBuddy(EditBegin);
  LabelKara = Caption(GroupBoxRange, "LabelKara", QStringLiteral("から"), 80, 27);
  LabelKara->adjustSize();
  const int toX = LabelKara->x() + LabelKara->width() + 8;
  EditTo = new QLineEdit(QStringLiteral("1"), GroupBoxRange);
  EditTo->setObjectName(QStringLiteral("EditTo"));
  EditTo->setGeometry(toX, 24, 44, 21);
  UpDownTo = new platform::UpDown(GroupBoxRange);
  UpDownTo->setObjectName(QStringLiteral("UpDownTo"));
  UpDownTo->setGeometry(toX + 45, 24, 16, 21);
  UpDownTo->SetBuddy(EditTo);
  for (QLineEdit* edit : {EditBegin, EditTo}) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  // Only the lower limit is set here; the real range comes with each project through
  // PrepareForProject.
  for (platform::UpDown* upDown : {UpDownBegin, UpDownTo}) {
    upDown->SetMin(1);
    upDown->SetPosition(1);
  }

  CheckBoxCut = CheckBoxAt(this, "CheckBoxCut", QStringLiteral("仕上がり枠内を出力"), 12, 220);
  CheckBoxCut->setChecked(true);
  CheckBoxNombre = CheckBoxAt(this, "CheckBoxNombre", QStringLiteral("ノンブルを出力"), 12, 242);
  CheckBoxIgnoreHalftone =
      CheckBoxAt(this, "CheckBoxIgnoreHalftone", QStringLiteral("ハーフトーン情報を無視する"), 12, 264);
  CheckBoxIgnoreHalftone->setChecked(true);
  CheckBoxIgnoreLayercolor =
      CheckBoxAt(this, "CheckBoxIgnoreLayercolor", QStringLiteral("レイヤーカラーを黒か白に強制する"), 12, 286);
  CheckBoxIgnoreLayercolor->setChecked(true);

  // The window grows to its widest line, whichever language it shows.
  int width = kClientWidth;
  for (QWidget* w : std::initializer_list<QWidget*>{LabelWidth2, LabelHeight2, CheckBoxAspect, ComboBoxBpp,
                                                    CheckBoxCut, CheckBoxNombre, CheckBoxIgnoreHalftone,
                                                    CheckBoxIgnoreLayercolor})
    width = std::max(width, w->x() + w->width() + 8);
  // The second up-down begins at toX + 45 and is 16 wide. toX counts from the group box, which is
  // 16 narrower than the window, so the 24 leaves 8 pixels free inside its right edge.
  width = std::max(width, toX + 45 + 16 + 24);
  GroupBoxRange->setGeometry(8, 152, width - 16, 60);
  PlaceButtons(width - 166, 318);
  setFixedSize(width, kClientHeight);

  // Connected last, so that the starting texts and ticks set above do not run the handlers.
  platform::OnChange(ComboBoxWidth, [this] { WidthChanged(); });
  platform::OnChange(ComboBoxHeight, [this] { HeightChanged(); });
  platform::OnClick(CheckBoxAspect, [this] { CheckBoxAspectClick(); });
  platform::OnSelect(ComboBoxFormat, [this] { ComboBoxFormatSelect(); });
}

void TFormProjectWeb::FormCreate(const neet::CConfigFile& store) {
  ComboBoxBpp->clear();
  ComboBoxBpp->addItem(neet::ToQString(ProjectWebStr(0)));
  ComboBoxBpp->addItem(neet::ToQString(ProjectWebStr(1)));
  // No depth is chosen yet; PrepareForProject picks one before the dialog is used.
  ComboBoxBpp->setCurrentIndex(-1);
  int32_t value = 0;
  if (neet::ConfigGetNum(store, kSection, "ExportWidth", value)) ComboBoxWidth->setEditText(QString::number(value));
  if (neet::ConfigGetNum(store, kSection, "ExportHeight", value)) ComboBoxHeight->setEditText(QString::number(value));
  bool square = false;
  if (neet::ConfigGetBool(store, kSection, "ExportSquare", square)) {
    // Read back as stored: the height is not to be overwritten here.
    const QSignalBlocker quiet(CheckBoxAspect);
    CheckBoxAspect->setChecked(square);
  }
}

void TFormProjectWeb::SaveConfig(neet::CConfigFile& store) const {
  int32_t w = 0, h = 0;
  // Both texts must parse before either is stored, so the kept width and height always come from
  // the same saving. They are not raised to the minimum of 1 here; MaxSize does that on reading.
  if (WholeNumber(ComboBoxWidth, w) && WholeNumber(ComboBoxHeight, h)) {
    neet::ConfigSetNum(store, kSection, "ExportWidth", w);
    neet::ConfigSetNum(store, kSection, "ExportHeight", h);
  }
  neet::ConfigSetBool(store, kSection, "ExportSquare", CheckBoxAspect->isChecked());
}

// A text that is not a whole number, such as an emptied box, changes nothing, so a half-finished
// entry never spreads to the other side. The cap comes before the mirroring: with the box ticked,
// 9000 becomes 5000 and then 5000 is copied. Where the copy sets off the other side's handler,
// that one finds equal texts and the exchange comes to rest.
void TFormProjectWeb::SideChanged(QComboBox* side, QComboBox* other) {
  int32_t value = 0;
  if (!WholeNumber(side, value)) return;
  if (value > kMaxSide) side->setEditText(QString::number(kMaxSide));
  if (CheckBoxAspect->isChecked()) other->setEditText(side->currentText());
}

void TFormProjectWeb::WidthChanged() { SideChanged(ComboBoxWidth, ComboBoxHeight); }
void TFormProjectWeb::HeightChanged() { SideChanged(ComboBoxHeight, ComboBoxWidth); }

void TFormProjectWeb::CheckBoxAspectClick() {
  int32_t value = 0;
  // Unticking leaves both sizes alone, and so does ticking while the width is not a whole number.
  if (CheckBoxAspect->isChecked() && WholeNumber(ComboBoxWidth, value))
    ComboBoxHeight->setEditText(QString::number(value));
}

void TFormProjectWeb::ComboBoxFormatSelect() {
  const bool jpeg = ComboBoxFormat->currentIndex() != 0;
  // Row 0 is the 32-bit depth. Going back to PNG only unlocks the list and leaves this row chosen;
  // the earlier depth is not restored.
  if (jpeg) ComboBoxBpp->setCurrentIndex(0);
  ComboBoxBpp->setEnabled(!jpeg);
}

void TFormProjectWeb::PrepareForProject(int firstPage, int pageCount, bool nombre) {
  CheckBoxNombre->setEnabled(nombre);
  ComboBoxBpp->setCurrentIndex(1);
  ComboBoxFormat->setCurrentIndex(0);
  // Called directly so that a depth locked by JPEG in an earlier use is freed again. The format
  // must already be PNG at this point, or the call would put the depth back to row 0.
  ComboBoxFormatSelect();
  // A project starting at page number 3 with 10 pages gives the range 3 to 12.
  SetPageRange(UpDownBegin, UpDownTo, firstPage, pageCount);
}

bool TFormProjectWeb::MaxSize(int& width, int& height) const {
  int32_t w = 0, h = 0;
  // Both are checked before anything is written, so on false the caller's width and height are
  // unchanged. On success each is brought into range on its own: 9000 and 0 come out as 5000 and
  // 1.
  if (!WholeNumber(ComboBoxWidth, w) || !WholeNumber(ComboBoxHeight, h)) return false;
  width = neet::ClampWebSide(w);
  height = neet::ClampWebSide(h);
  return true;
}

void TFormProjectWeb::OnActivate() {
  ComboBoxWidth->setFocus();
  // With the whole text selected, the first digit typed replaces the old width.
  ComboBoxWidth->lineEdit()->selectAll();
}
