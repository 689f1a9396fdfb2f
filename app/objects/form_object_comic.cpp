/*
 * Edits the frame sizes, bleed and spread offset of a comic guide object. GetStyle copies the
 * object's properties into the controls, and SetStyle reads the controls back into a property
 * record; in between, the user types values or picks a paper template that fills them in. Frame
 * lengths are in cm throughout, while bleed and offset are whole mm in the dialog and cm in the
 * record. The template box shows a choice only until a frame length is edited by hand, and the
 * offset controls follow the spread check box.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_vector.h"

#include "app/objects/form_object_comic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "app/objects/object_dialog_values.h"
#include "platform/qt/form_input.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"
#include "platform/qt/name_field.h"

namespace {

// Frame lengths in cm, kept as text because they go into the edits as they stand: a template shows
// "18.0" where GetStyle would show "18.00".
struct TTemplate {
  const char* innerWidth;
  const char* innerHeight;
  const char* outerWidth;
  const char* outerHeight;
  bool open;
};
// The row number is also the combo box index and the index given to NStr for the row's name, so
// rows and names must keep the same order. Rows 2 and 3 repeat the sizes of rows 0 and 1 with the
// spread box checked.
constexpr TTemplate kPaperTemplates[TFormObjectComic::kTemplates] = {
    {"18.0", "27.0", "22.0", "31.0", false},
    {"15.0", "22.0", "18.2", "25.7", false},
    {"18.0", "27.0", "22.0", "31.0", true},
    {"15.0", "22.0", "18.2", "25.7", true},
};
constexpr int kTemplateBleedMm = 3;

// cm as whole mm: × 10, halves away from zero, then held to [lo, hi].
int Millimetres(double cm, int lo, int hi) {
  return std::clamp(object_dialog::RoundAway(cm * 10.0), lo, hi);
}

// Fixed notation, as the edits show lengths (18 shows "18.00").
QString TwoDecimals(double v) { return QString::number(v, 'f', 2); }

// Serves the mm fields too, not just the cm ones. Input methods are switched off because the field
// takes plain numbers.
QLineEdit* LengthEdit(QWidget* parent, const char* name, const char* text, int x, int y, int w = 60) {
  auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, w, 21);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

}  // namespace

TFormObjectComic::TFormObjectComic(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormObjectComic"));
  setWindowTitle(QStringLiteral("漫画補助線のプロパティ"));
  setFixedSize(320, 300);
  Caption(this, "LabelName", QStringLiteral("名前"), 12, 13);
  editName_ = new QLineEdit(QStringLiteral("Custom"), this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(100, 10, 210, 21);
  platform::MakeNameField(editName_);
  Caption(this, "LabelTemplate", QStringLiteral("自動設定"), 12, 41);
  comboBoxTemplate_ = new QComboBox(this);
  comboBoxTemplate_->setObjectName(QStringLiteral("ComboBoxTemplate"));
  comboBoxTemplate_->setGeometry(100, 38, 210, 21);
  for (int i = 0; i < kTemplates; ++i) comboBoxTemplate_->addItem(NStr(i));
  // An empty combo box selects the first item it is given; -1 undoes that, since the starting
  // lengths of 10 and 12 cm belong to no template.
  comboBoxTemplate_->setCurrentIndex(-1);

  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox"));
  group->setGeometry(8, 66, 304, 186);
  // Each length has its own caption, so that the translations name which
  // field is the width and which the height.
  Caption(group, "LabelInner", QStringLiteral("基本枠"), 10, 17);
  Caption(group, "LabelInnerWidth", QStringLiteral("幅"), 84, 17);
  editInnerWidth_ = LengthEdit(group, "EditInnerWidth", "10", 122, 14, 52);
  Caption(group, "LabelInnerHeight", QStringLiteral("高さ"), 178, 17);
  editInnerHeight_ = LengthEdit(group, "EditInnerHeight", "10", 218, 14, 52);
  Caption(group, "LabelInnerCm", QStringLiteral("cm"), 274, 17);
  Caption(group, "LabelOuter", QStringLiteral("仕上がり枠"), 10, 45);
  Caption(group, "LabelOuterWidth", QStringLiteral("幅"), 84, 45);
  editOuterWidth_ = LengthEdit(group, "EditOuterWidth", "12", 122, 42, 52);
  Caption(group, "LabelOuterHeight", QStringLiteral("高さ"), 178, 45);
  editOuterHeight_ = LengthEdit(group, "EditOuterHeight", "12", 218, 42, 52);
  Caption(group, "LabelOuterCm", QStringLiteral("cm"), 274, 45);
  Caption(group, "LabelBleed", QStringLiteral("塗り足し幅"), 10, 73);
  editCut_ = LengthEdit(group, "EditCut", "3", 110, 70);
  upDownCut_ = new platform::UpDown(group);
  upDownCut_->setObjectName(QStringLiteral("UpDownCut"));
  upDownCut_->setGeometry(170, 70, 16, 21);
  // GetStyle reads these limits back through Min and Max to hold a stored bleed, so a change here
  // changes that range as well.
  upDownCut_->SetMin(1);
  upDownCut_->SetMax(100);
  upDownCut_->SetBuddy(editCut_);
  upDownCut_->SetPosition(3);
  // 150 typed is the widest bleed, not the 15 typed on the way.
  upDownCut_->SetLimitsTyped(true);
  Caption(group, "LabelCutMm", QStringLiteral("mm"), 190, 73);
  checkBoxOpen_ = new QCheckBox(QStringLiteral("見開き"), group);
  checkBoxOpen_->setObjectName(QStringLiteral("CheckBoxOpen"));
  checkBoxOpen_->move(10, 104);
  checkBoxOpen_->adjustSize();
  labelOpenOffset_ = Caption(group, "LabelOpenOffset", QStringLiteral("見開きオフセット"), 26, 135);
  editOpen_ = LengthEdit(group, "EditOpen", "0", 150, 132);
  upDownOpen_ = new platform::UpDown(group);
  upDownOpen_->setObjectName(QStringLiteral("UpDownOpen"));
  upDownOpen_->setGeometry(210, 132, 16, 21);
  upDownOpen_->SetMin(-100);
  upDownOpen_->SetMax(100);
  upDownOpen_->SetBuddy(editOpen_);
  upDownOpen_->SetPosition(0);
  upDownOpen_->SetLimitsTyped(true);
  labelOpenMm_ = Caption(group, "LabelOpenMm", QStringLiteral("mm"), 230, 135);
  PlaceButtons(154, 264);

  // activated fires for the user's choice alone, so the setCurrentIndex calls elsewhere in this
  // class do not refill the fields. toggled, in contrast, also fires when code changes the check
  // box.
  connect(comboBoxTemplate_, &QComboBox::activated, this, [this](int index) { ComboBoxTemplateSelect(index); });
  connect(checkBoxOpen_, &QCheckBox::toggled, this, [this] { CheckBoxOpenClick(); });
  for (QLineEdit* edit : {editInnerWidth_, editInnerHeight_, editOuterWidth_, editOuterHeight_})
    edit->installEventFilter(this);
  CheckBoxOpenClick();
}

std::wstring TFormObjectComic::Str(int i) { return ::ObjectComicStr(i); }

QString TFormObjectComic::NStr(int i) { return neet::ToQString(Str(i)); }

// Installed on the four frame edits only, so keys in the name, bleed or offset fields leave the
// template shown. A template's own setText calls send no key events and therefore do not clear the
// choice either.
bool TFormObjectComic::eventFilter(QObject* watched, QEvent* event) {
  // Any key released in a frame edit: the values are the user's own now.
  if (event->type() == QEvent::KeyRelease && !platform::IsRepeatRelease(*static_cast<QKeyEvent*>(event)))
    comboBoxTemplate_->setCurrentIndex(-1);
  return ValueDialog::eventFilter(watched, event);
}

void TFormObjectComic::ComboBoxTemplateSelect(int index) {
  // Keeps the table access in range, including for -1, the index that means no template.
  if (index < 0 || index >= kTemplates) return;
  const TTemplate& t = kPaperTemplates[index];
  comboBoxTemplate_->setCurrentIndex(index);
  editName_->setText(comboBoxTemplate_->itemText(index));
  editInnerWidth_->setText(QString::fromLatin1(t.innerWidth));
  editInnerHeight_->setText(QString::fromLatin1(t.innerHeight));
  editOuterWidth_->setText(QString::fromLatin1(t.outerWidth));
  editOuterHeight_->setText(QString::fromLatin1(t.outerHeight));
  upDownCut_->SetPosition(kTemplateBleedMm);
  checkBoxOpen_->setChecked(t.open);
  upDownOpen_->SetPosition(0);
  upDownOpen_->SetLimitsTyped(true);
  // setChecked emits toggled only when the state changes; this call covers the case where the box
  // already had the template's value.
  CheckBoxOpenClick();
}

void TFormObjectComic::CheckBoxOpenClick() {
  const bool on = checkBoxOpen_->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(labelOpenOffset_), static_cast<QWidget*>(editOpen_),
                     static_cast<QWidget*>(upDownOpen_), static_cast<QWidget*>(labelOpenMm_)})
    w->setEnabled(on);
}

// Null leaves the dialog as it was. The template is cleared because stored lengths are not
// compared with the table, even if they happen to match a row. The name field is not touched here.
void TFormObjectComic::GetStyle(const neet::CMangaVector* object) {
  if (!object) return;
  const neet::TMangaVectorProp& p = object->prop;
  comboBoxTemplate_->setCurrentIndex(-1);
  editInnerWidth_->setText(TwoDecimals(p.innerWidth));
  editInnerHeight_->setText(TwoDecimals(p.innerHeight));
  editOuterWidth_->setText(TwoDecimals(p.outerWidth));
  editOuterHeight_->setText(TwoDecimals(p.outerHeight));
  checkBoxOpen_->setChecked(p.open);
  // Stored cm become whole mm within the up-down's limits: 0.3 cm gives 3, while 0.04 cm rounds to
  // 0 and is raised to the minimum of 1.
  upDownCut_->SetPosition(Millimetres(p.cutSize, upDownCut_->Min(), upDownCut_->Max()));
  upDownOpen_->SetPosition(Millimetres(p.openOffset, upDownOpen_->Min(), upDownOpen_->Max()));
  CheckBoxOpenClick();
}

// Works in order and stops at the first frame length that does not read: the lengths before it are
// already in prop, while that one and everything after it keep their old values. An unreadable
// outer width, for example, leaves both inner lengths written and the spread settings unchanged.
void TFormObjectComic::SetStyle(neet::TMangaVectorProp& prop) const {
  // The two arrays are paired by index, so their order must stay the same.
  double* fields[] = {&prop.innerWidth, &prop.innerHeight, &prop.outerWidth, &prop.outerHeight};
  const QLineEdit* edits[] = {editInnerWidth_, editInnerHeight_, editOuterWidth_, editOuterHeight_};
  for (int i = 0; i < 4; ++i) {
    double v = 0;
    // A negative length is no frame: it would draw the guides mirrored
    // about the page centre. It stops the writing as text that is no
    // number does.
    if (!neet::ParseTypedDouble(edits[i]->text().trimmed().toStdString(), v) || v < 0) return;
    *fields[i] = v;
  }
  prop.open = checkBoxOpen_->isChecked();
  // Whole mm go back to cm, so 3 is stored as 0.3. The offset below is stored whether or not the
  // spread box is checked.
  prop.cutSize = upDownCut_->TypedLimited() * 0.1;
  prop.openOffset = upDownOpen_->TypedLimited() * 0.1;
}
