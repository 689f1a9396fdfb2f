/*
 * Edits a shape object live. GetStyle loads the controls from an object, and most handlers end in
 * ApplyStyle, which has SetStyle write the controls into the target and then redraws the active
 * document. While GetStyle fills the controls, updating_ is set so that their signals do not write
 * half-loaded values back. Two values are not read from widgets: the line width comes from usm_ in
 * pixels, whatever unit is shown, and the fill colour from colour_. The name is loaded but not
 * written by SetStyle.
 */
#include "engine/document/manga_engine.h"
#include "engine/document/manga_vector.h"
#include "engine/base/number_strings.h"

#include "app/objects/form_object_property.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/objects/object_dialog_values.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"
#include "platform/qt/name_field.h"

using object_dialog::RoundAway;

TFormObjectProperty::TFormObjectProperty(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormObjectProperty"));
  setWindowTitle(QStringLiteral("オブジェクト プロパティ"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(300, 292);
  // The parent is a parameter because captions inside the group box are positioned relative to
  // that box, not to the dialog.
  auto caption = [this](QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    return l;
  };
  caption(this, "LabelName", "名前", 10, 13);
  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(64, 10, 226, 21);
  platform::MakeNameField(editName_);
  caption(this, "LabelOpaque", "不透明度", 10, 43);
  paintBoxAlpha_ = new platform::ImageDisplayWidget(this);
  paintBoxAlpha_->setObjectName(QStringLiteral("PaintBoxAlpha"));
  paintBoxAlpha_->setGeometry(kAlphaX, kAlphaY, kAlphaW, kAlphaH);
  paintBoxAlpha_->installEventFilter(this);
  labelAlpha_ = caption(this, "LabelAlpha", "100%", kAlphaX + kAlphaW + 6, 43);
  labelAlpha_->setMinimumWidth(40);
  caption(this, "LabelColor", "塗りの色", 10, 71);
  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(kAlphaX, 68, kSwatch, kSwatch);
  paintBox_->setCursor(Qt::PointingHandCursor);
  paintBox_->installEventFilter(this);
  checkBoxAA_ = new QCheckBox(QStringLiteral("アンチエイリアシング"), this);
  checkBoxAA_->setObjectName(QStringLiteral("CheckBoxAA"));
  checkBoxAA_->move(10, 98);
  checkBoxAA_->adjustSize();
  checkBoxAA_->setChecked(true);

  groupBox_ = new QGroupBox(QStringLiteral("形状"), this);
  groupBox_->setObjectName(QStringLiteral("GroupBox"));
  groupBox_->setGeometry(8, 124, 284, 118);
  labelLineWidth_ = caption(groupBox_, "LabelLineWidth", "線幅", 10, 27);
  editLineWidth_ = new QLineEdit(QStringLiteral("1"), groupBox_);
  editLineWidth_->setObjectName(QStringLiteral("EditLineWidth"));
  editLineWidth_->setGeometry(70, 24, 70, 21);
  editLineWidth_->setAttribute(Qt::WA_InputMethodEnabled, false);
  upDownLineWidth_ = new platform::UpDown(groupBox_);
  upDownLineWidth_->setObjectName(QStringLiteral("UpDownLineWidth"));
  upDownLineWidth_->setGeometry(140, 24, 16, 21);
  upDownLineWidth_->SetMin(0);
  upDownLineWidth_->SetMax(20000);
  // These arrows have no buddy. The position is merely a middle value with room to step both ways;
  // UpDownLineWidthClick uses the direction alone.
  upDownLineWidth_->SetPosition(10000);
  comboBoxWidth_ = new QComboBox(groupBox_);
  comboBoxWidth_->setObjectName(QStringLiteral("ComboBoxWidth"));
  comboBoxWidth_->setGeometry(162, 24, 70, 21);
  comboBoxWidth_->addItems({QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("inch")});
  checkBoxRound_ = new QCheckBox(QStringLiteral("丸める"), groupBox_);
  checkBoxRound_->setObjectName(QStringLiteral("CheckBoxRound"));
  checkBoxRound_->move(10, 56);
  checkBoxRound_->adjustSize();
  labelFillRoundRate_ = caption(groupBox_, "LabelFillRoundRate", "曲率", 10, 87);
  comboBoxFillRound_ = new QComboBox(groupBox_);
  comboBoxFillRound_->setObjectName(QStringLiteral("ComboBoxFillRound"));
  comboBoxFillRound_->setEditable(true);
  // Typed ratios are values, not new entries of the list.
  comboBoxFillRound_->setInsertPolicy(QComboBox::NoInsert);
  comboBoxFillRound_->setGeometry(70, 84, 70, 21);
  comboBoxFillRound_->addItems(
      {QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("20")});
  upDownFillRound_ = new platform::UpDown(groupBox_);
  upDownFillRound_->setObjectName(QStringLiteral("UpDownFillRound"));
  upDownFillRound_->setGeometry(140, 84, 16, 21);
  upDownFillRound_->SetMin(0);
  upDownFillRound_->SetMax(100);
  upDownFillRound_->SetIncrement(5);
  upDownFillRound_->SetBuddy(comboBoxFillRound_);
  upDownFillRound_->SetPosition(100);
  // 150 typed is full rounding, not the 15 typed on the way.
  upDownFillRound_->SetLimitsTyped(true);
  labelFillRoundRatePercent_ = caption(groupBox_, "LabelFillRoundRatePercent", "%", 160, 87);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(134, 256, 75, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(217, 256, 75, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  // The dialog has a single size, so the second edit and unit box are null.
  usm_.Init(editLineWidth_, comboBoxWidth_, nullptr, nullptr);
  usm_.Set(0, 0, 1, 0, 600);
  swatch_.Resize(kSwatch, kSwatch);
  // The slider has a picture of its own, so it starts at 0, 0 and takes that picture's mouse
  // positions unchanged.
  alphaBar_.InitPos(0, 0, kAlphaW, kAlphaH);
  alphaBar_.InitRange(0, 255, 255);
  alphaBar_.AddPos(0);

  // The class library's check boxes report code changes too; the updating
  // flag keeps GetStyle's own from writing into the object.
  connect(checkBoxAA_, &QCheckBox::toggled, this, [this] {
    if (!updating_) ApplyStyle();
  });
  // The handler is called during loading too, because it also enables the anti-aliasing box; it
  // tests updating_ itself before applying.
  connect(checkBoxRound_, &QCheckBox::toggled, this, [this] { CheckBoxRoundClick(); });
  connect(comboBoxFillRound_, &QComboBox::activated, this, [this] {
    if (updating_) return;
    checkBoxRound_->setChecked(true);
    // Checking the box applies the style by itself only if it was off. This call covers a box that
    // was already checked, where no toggled signal comes.
    ApplyStyle();
  });
  connect(comboBoxFillRound_->lineEdit(), &QLineEdit::textEdited, this, [this] {
    // Typing a ratio leaves the rounding box as it is, while picking one from the list or pressing
    // the arrows checks it.
    if (!updating_) ApplyStyle();
  });
  upDownFillRound_->OnMouseDown = [this](Qt::MouseButton, int, int) {
    if (updating_) return;
    checkBoxRound_->setChecked(true);
    ApplyStyle();
  };
  // Each step of the arrows is applied as well as the press.
  upDownFillRound_->OnClick = [this](platform::UpDown::Button) {
    if (!updating_) ApplyStyle();
  };
  // textEdited reports the user's typing and not setText, so filling the edit from code does not
  // lead back here.
  connect(editLineWidth_, &QLineEdit::textEdited, this, [this] { EditLineWidthKeyUp(); });
  connect(comboBoxWidth_, &QComboBox::activated, this, [this] { ComboBoxWidthSelect(); });
  // The arrows step the edit's own number; their position is not shown.
  upDownLineWidth_->OnClick = [this](platform::UpDown::Button b) {
    UpDownLineWidthClick(b == platform::UpDown::Button::Next);
  };
}

// Drawn when shown (GetStyle draws too): nothing is drawn into the hidden
// dialog made at start-up.
void TFormObjectProperty::OnShow() { UpdateView(); }

// Used for widths the user enters. GetStyle asks the object for its document's resolution instead,
// which need not be the active one.
int TFormObjectProperty::ActiveDpi() {
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  const neet::CMangaEngine* engine = document ? document->Engine() : nullptr;
  return engine ? engine->Dpi() : 600;
}

// Rounds where the image dialog truncates: 254 gives 99.6 and reads 100%, and 127 gives 49.8 and
// reads 50%.
QString TFormObjectProperty::AlphaText(double value) {
  return QString::number(RoundAway(value * 100.0 / 255.0)) + QLatin1Char('%');
}

void TFormObjectProperty::GetStyle(const neet::CMangaVector* object) {
  if (!object) return;
  // Held until the controls agree with the object. Setting a check box sends its signal at once,
  // and an apply at that moment would mix values of the previous object into the target.
  updating_ = true;
  const neet::TMangaVectorProp& p = object->prop;
  // Set before the check boxes are touched, because CheckBoxRoundClick reads the type when the
  // rounding box changes below.
  type_ = p.type;
  // The unit goes back to 0, pixel, at each load, and is set before the value. The arrows enabled
  // further down work in that unit alone.
  usm_.SetUnitX(0, object->DocumentDpi());
  usm_.SetX(0, double(p.lineWidth), object->DocumentDpi());
  editName_->setText(neet::ToQString(p.name));
  alphaBar_.SetPosForce(0, p.alpha);
  const bool rect = p.type == neet::vectorTypeRect;
  // A rectangle offers anti-aliasing only while it is rounded; the rounding box below may enable
  // it again.
  checkBoxAA_->setEnabled(!rect);
  checkBoxAA_->setChecked(p.aa);
  colour_ = p.color;
  // Opacity is held in the alpha property, not in the colour, so the swatch shows the colour
  // solid.
  colour_.a = 255;
  const bool width = p.LineWidthEnabled();
  for (QWidget* w : {static_cast<QWidget*>(editLineWidth_), static_cast<QWidget*>(labelLineWidth_),
                     static_cast<QWidget*>(comboBoxWidth_), static_cast<QWidget*>(upDownLineWidth_)})
    w->setEnabled(width);
  const bool roundable = p.Roundable();
  checkBoxRound_->setEnabled(roundable);
  // A kind that cannot be rounded shows an empty box even if its record has rounding set. SetStyle
  // then leaves both rounding values of the record alone.
  checkBoxRound_->setChecked(roundable && p.round);
  // toggled comes only when the check changes. When one rounded rectangle is loaded after another
  // the box stays checked and the handler does not run, so anti-aliasing has to be enabled here.
  if (checkBoxRound_->isChecked() && !checkBoxAA_->isEnabled()) checkBoxAA_->setEnabled(true);
  for (QWidget* w : {static_cast<QWidget*>(labelFillRoundRate_), static_cast<QWidget*>(comboBoxFillRound_),
                     static_cast<QWidget*>(upDownFillRound_), static_cast<QWidget*>(labelFillRoundRatePercent_)})
    w->setEnabled(roundable);
  // Rounded because the product can fall just short of the whole number: 0.29 * 100 is 28.999...,
  // which truncation would show as 28.
  upDownFillRound_->SetPosition(RoundAway(p.roundRate * 100.0));
  updating_ = false;
  // The drawing comes last, when colour and slider both hold the new values.
  UpdateView();
}

// Limits the position before the cast, so that a value outside 0 to 255 cannot wrap to a quite
// different opacity.
uint8_t TFormObjectProperty::SliderAlpha() const { return uint8_t(std::clamp(int(alphaBar_.Pos(0)), 0, 255)); }

void TFormObjectProperty::SetStyle(neet::TMangaVectorProp& prop) const {
  prop.alpha = SliderAlpha();
  prop.aa = checkBoxAA_->isChecked();
  prop.color = colour_;
  // Repeated here because SetColour accepts a colour with any alpha.
  prop.color.a = 255;
  // The record being written decides whether it has a line width, not the type last loaded. Whole
  // pixels are stored, so 23.6 becomes 24.
  if (prop.LineWidthEnabled()) prop.lineWidth = RoundAway(usm_.widthPixels);
  // GetStyle enabled the box for kinds that can be rounded, so its state stands for that here. A
  // ratio of 45 is stored as 0.45, and a typed 150 is limited to 100 and stored as 1.0.
  if (checkBoxRound_->isEnabled()) {
    prop.round = checkBoxRound_->isChecked();
    prop.roundRate = upDownFillRound_->TypedLimited() / 100.0;
  }
}

// The target is written even when no document is active; only the redraw is left out then.
void TFormObjectProperty::ApplyStyle() {
  if (updating_ || !target_) return;
  SetStyle(target_->prop);
  if (DocumentWindow* document = MainForm ? MainForm->AC() : nullptr) document->FormResize();
}

void TFormObjectProperty::UpdateView() {
  swatch_.Fill(colour_);
  swatch_.Display(paintBox_, 0, 0);
  alphaBar_.Display(paintBoxAlpha_);
  // The percent of the opacity the object takes, as the dialog shows it
  // again at the next opening.
  const QString text = AlphaText(SliderAlpha());
  if (labelAlpha_->text() != text) labelAlpha_->setText(text);
}

void TFormObjectProperty::PaintBoxMouseDown() {
  // The value carries the present colour into the chooser and the chosen one out. It is taken over
  // only when the chooser is accepted; after a cancel the calls below repeat the old colour.
  unsigned long value = object_dialog::ToChooser(colour_);
  if (neet::ColorDialog(this, 0, &value)) colour_ = object_dialog::FromChooser(value);
  UpdateView();
  ApplyStyle();
}

void TFormObjectProperty::CheckBoxRoundClick() {
  // For a rectangle anti-aliasing follows the rounding box; for other kinds it stays enabled. This
  // runs while loading too, and only the apply is held back.
  checkBoxAA_->setEnabled(checkBoxRound_->isChecked() || type_ != neet::vectorTypeRect);
  if (!updating_) ApplyStyle();
}

void TFormObjectProperty::EditLineWidthKeyUp() {
  // The manager has to take in the typed text first, since SetStyle reads the width from it; in
  // the other order the target would get the width from before the keystroke.
  usm_.OnWidthKeyUp(ActiveDpi());
  ApplyStyle();
}

void TFormObjectProperty::ComboBoxWidthSelect() {
  usm_.OnSelectUnitX(ActiveDpi());
  // The arrows step by whole numbers, so they are offered for pixels and not for cm or inch.
  upDownLineWidth_->setEnabled(usm_.widthUnit == 0);
}

void TFormObjectProperty::UpDownLineWidthClick(bool up) {
  if (usm_.widthUnit != 0 || !upDownLineWidth_->isEnabled()) return;
  int32_t width = 0;
  // Text that does not parse as a whole number leaves the edit and the object as they are.
  if (!neet::ParseTypedInt32(editLineWidth_->text().trimmed().toStdString(), width)) return;
  // The result is at least 1: from 5 the arrows give 6 or 4, from 1 downwards it stays 1. The
  // largest 32-bit number is kept on the way up, as adding to it would overflow.
  width = std::max(1, up ? (width < 2147483647 ? width + 1 : width) : width - 1);
  // setText sends no textEdited, so EditLineWidthKeyUp does not run for this change and the
  // manager's width is set separately.
  editLineWidth_->setText(QString::number(width));
  if (MainForm && MainForm->AC()) usm_.widthPixels = width;
  ApplyStyle();
}

// The name starts selected, so typing replaces it.
void TFormObjectProperty::OnActivate() {
  editName_->setFocus();
  editName_->selectAll();
}

bool TFormObjectProperty::eventFilter(QObject* watched, QEvent* event) {
  // Any mouse button opens the colour chooser, and the press is consumed once the chooser has
  // closed.
  if (watched == paintBox_ && event->type() == QEvent::MouseButtonPress) {
    PaintBoxMouseDown();
    return true;
  }
  // Every event of the bar passes here (polish, paint, ...): only mouse
  // events are read as such.
  auto* m = watched == paintBoxAlpha_ ? dynamic_cast<QMouseEvent*>(event) : nullptr;
  if (m) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      // The second press of a double click arrives as this event, so it moves the slider like a
      // first one. Other buttons cause a redraw but do not reach the slider.
      case QEvent::MouseButtonDblClick:
        if (m->button() == Qt::LeftButton) alphaBar_.OnMouseDown(int(m->position().x()), int(m->position().y()));
        UpdateView();
        return true;
      case QEvent::MouseMove:
        alphaBar_.OnMouseMove(int(m->position().x()), int(m->position().y()));
        // During a drag the slider and its label follow the mouse, while the target is left alone
        // until the release.
        UpdateView();
        return true;
      case QEvent::MouseButtonRelease:
        alphaBar_.OnMouseUp(int(m->position().x()), int(m->position().y()));
        // Cleared here as well, so that no drag goes on after the button is up, whatever the
        // slider made of the release position.
        alphaBar_.dragging = false;
        UpdateView();
        ApplyStyle();
        return true;
      default:
        break;
    }
  }
  // Events not consumed above, such as the paint events of the two pictures, go on to the base
  // class.
  return platform::ModalDialog::eventFilter(watched, event);
}
