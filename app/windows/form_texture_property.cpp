/*
 * Runs a modal dialog where the user tunes how a pattern is pasted. Mouse events reach the dialog
 * through mouse_, and the press, move and release handlers turn them into new values; typed text
 * and arrow clicks end in the same members. Each change is stored first and then announced through
 * Preview, which redraws the sliders and calls OnPreview, so a listener that asks for Zoom(),
 * Alpha() or the offsets gets the new state. The flag fast is true during a drag and false once
 * the value has settled. Nothing is pasted here: the values stay in the members after the dialog
 * closes.
 */
#include "engine/base/messages/messages_engine.h"
#include "engine/base/number_strings.h"
#include "engine/base/arith.h"
#include "engine/draw/polygon_fill.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/panel_frame.h"

#include "app/windows/form_texture_property.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "app/windows/texture_slider_math.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

// Origin of the settings group. The slider areas and the controls are all placed from it, so
// changing it moves the hit areas together with what is drawn.
constexpr int kGroupX = 308, kGroupY = 4;
constexpr neet::TMangaString kDegreeUnit = 27;
const neet::TBpp32 kBlack{0, 0, 0, 255};

platform::ImageDisplayWidget* Box(QWidget* parent, const char* name, const QRect& r) {
  auto* box = new platform::ImageDisplayWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(r);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  return box;
}

// The size is fitted to this first text only. A label whose text grows later needs a minimum width
// as well, or its end is cut off.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The integer in the text; false for anything else.
bool ReadInt(const QString& text, int& value) {
  // On failure value is left alone, so a half-typed entry such as "-" or an empty box keeps the
  // caller's old setting. Blanks around the number are accepted.
  int32_t v = 0;
  if (!neet::ParseTypedInt32(text.trimmed().toStdString(), v)) return false;
  value = v;
  return true;
}

// White, a black triangle pointing up at p, a grey frame.
void DrawSlider(neet::CImageViewWin32& image, int p) {
  // The tip sits at p + 1 and the base runs from p - 2 to p + 4, so p = 90 gives a tip at 91 over
  // a base from 88 to 94. The frame is drawn last and stays whole where the triangle touches it.
  image.Fill(neet::TBpp32{255, 255, 255, 255});
  const std::vector<neet::CVector2<double>> triangle{{p + 1.0, 0.0}, {p + 4.0, 10.0}, {p - 2.0, 10.0}};
  neet::CPolygonInfo info;
  neet::FillPolygon(&image, triangle, kBlack, 255, &info);
  neet::DrawPanelFrame(&image, 0, 0, image.Width() - 1, image.Height() - 1, neet::Bpp32(0xff606060), 255);
}

}  // namespace

// These rectangles serve three uses at once: the place of each drawn box, the size of its image
// and the hit test for the mouse. They must not overlap, since a press goes to the first one that
// contains it.
QRect TFormTextureProperty::PaintBoxRect() { return QRect(4, 4, 300, 290); }
QRect TFormTextureProperty::ZoomRect() { return QRect(kGroupX + 64, kGroupY + 47, 180, 18); }
QRect TFormTextureProperty::DegRect() { return QRect(kGroupX + 64, kGroupY + 79, 180, 21); }
QRect TFormTextureProperty::FillAlphaRect() { return QRect(kGroupX + 64, kGroupY + 141, 100, 21); }
QRect TFormTextureProperty::ColorRect() { return QRect(kGroupX + 62, kGroupY + 168, 100, 21); }

// The images take their sizes from the same rectangles as the boxes that show them, so one image
// pixel is one box pixel and pointer positions need no scaling.
TFormTextureProperty::TFormTextureProperty(QWidget* parent)
    : platform::ModalDialog(parent),
      zoomImage_(ZoomRect().width(), ZoomRect().height()),
      degImage_(DegRect().width(), DegRect().height()),
      patternPreview_(PaintBoxRect().width(), PaintBoxRect().height()),
      shown_(PaintBoxRect().width(), PaintBoxRect().height()) {
  setObjectName(QStringLiteral("FormTextureProperty"));
  setWindowTitle(QStringLiteral("パターン貼り付け"));
  // Only the title is asked for, so the title bar has no close button and the user leaves through
  // the two buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(576, 319);
  setMinimumSize(576, 319);
  mouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType) { FormMouseDown(QPoint(x, y)); },
      .up = [this](int x, int y, neet::TButtonType) { FormMouseUp(QPoint(x, y)); },
      .move = [this](int x, int y) { FormMouseMove(QPoint(x, y)); },
      .doubleClick = {},
      .wheel = {},
  });
  // A release lost to another window would leave a drag armed that takes
  // over the next one (a zoom drag moving the pattern); moves with no
  // button held, tracked for this, end it too.
  mouse_.SetEndLostReleases(true);
  setMouseTracking(true);

  paintBox_ = Box(this, "PaintBox", PaintBoxRect());
  groupBox_ = new QGroupBox(QStringLiteral("設定"), this);
  groupBox_->setObjectName(QStringLiteral("GroupBox"));
  groupBox_->setGeometry(kGroupX, kGroupY, 261, 229);
  // The settings controls are children of the dialog, not of the group box, and so share the
  // dialog's coordinates with the slider areas. Lowering the group box keeps it behind them.
  groupBox_->lower();
  Label(this, "LabelZoom", QStringLiteral("倍率"), kGroupX + 8, kGroupY + 23);
  comboBoxZoom_ = new QComboBox(this);
  comboBoxZoom_->setObjectName(QStringLiteral("ComboBoxZoom"));
  comboBoxZoom_->setGeometry(kGroupX + 62, kGroupY + 20, 57, 21);
  comboBoxZoom_->setEditable(true);
  // The text is read at every edit, so a completer that turned a typed "2" into "25" or "200"
  // would set a zoom nobody entered.
  comboBoxZoom_->setCompleter(nullptr);
  // A typed zoom is used but does not become a new entry of the list.
  comboBoxZoom_->setInsertPolicy(QComboBox::NoInsert);
  for (const char* z : {"25", "50", "75", "100", "200", "300", "400"}) comboBoxZoom_->addItem(QString::fromLatin1(z));
  comboBoxZoom_->setEditText(QStringLiteral("100"));
  // The filter sits on the inner line edit because that is where the combo box's keys arrive;
  // eventFilter compares against the same object.
  comboBoxZoom_->lineEdit()->installEventFilter(this);
  Label(this, "LabelBai", QStringLiteral("%"), kGroupX + 124, kGroupY + 23);
  paintBoxZoom_ = Box(this, "PaintBoxZoom", ZoomRect());
  Label(this, "LabelAngle", QStringLiteral("角度"), kGroupX + 8, kGroupY + 82);
  paintBoxDeg_ = Box(this, "PaintBoxDeg", DegRect());
  editDeg_ = new QLineEdit(QStringLiteral("0"), this);
  editDeg_->setObjectName(QStringLiteral("EditDeg"));
  editDeg_->setGeometry(kGroupX + 62, kGroupY + 110, 45, 21);
  editDeg_->installEventFilter(this);
  upDownDeg_ = new platform::UpDown(this);
  upDownDeg_->setObjectName(QStringLiteral("UpDownDeg"));
  upDownDeg_->setGeometry(kGroupX + 107, kGroupY + 110, 17, 21);
  upDownDeg_->SetMin(-180);
  upDownDeg_->SetMax(180);
  upDownDeg_->SetBuddy(editDeg_);
  labelDeg_ = Label(this, "LabelDeg", neet::ToQString(neet::S(kDegreeUnit)), kGroupX + 127, kGroupY + 113);
  buttonResetRad_ = new QPushButton(QStringLiteral("角度リセット"), this);
  buttonResetRad_->setObjectName(QStringLiteral("ButtonResetRad"));
  buttonResetRad_->setGeometry(kGroupX + 160, kGroupY + 108, 92, 25);
  Label(this, "LabelDensity", QStringLiteral("濃度"), kGroupX + 8, kGroupY + 144);
  paintBoxFillAlpha_ = Box(this, "PaintBoxFillAlpha", FillAlphaRect());
  editFillAlpha_ = new QLineEdit(QStringLiteral("100"), this);
  editFillAlpha_->setObjectName(QStringLiteral("EditFillAlpha"));
  editFillAlpha_->setGeometry(kGroupX + 168, kGroupY + 141, 40, 21);
  editFillAlpha_->installEventFilter(this);
  upDownFillAlpha_ = new platform::UpDown(this);
  upDownFillAlpha_->setObjectName(QStringLiteral("UpDownFillAlpha"));
  upDownFillAlpha_->setGeometry(kGroupX + 208, kGroupY + 141, 17, 21);
  upDownFillAlpha_->SetMin(1);
  upDownFillAlpha_->SetMax(100);
  upDownFillAlpha_->SetBuddy(editFillAlpha_);
  upDownFillAlpha_->SetPosition(100);
  Label(this, "Label2", QStringLiteral("%"), kGroupX + 230, kGroupY + 144);
  Label(this, "LabelHue", QStringLiteral("色相"), kGroupX + 8, kGroupY + 171);
  paintBoxColor_ = Box(this, "PaintBoxColor", ColorRect());
  labelColor_ = Label(this, "LabelColor", QStringLiteral("0"), kGroupX + 168, kGroupY + 171);
  labelColor_->setMinimumWidth(40);
  labelX_ = Label(this, "LabelX", QStringLiteral("X : 0"), kGroupX + 14, kGroupY + 200);
  labelX_->setMinimumWidth(66);
  labelY_ = Label(this, "LabelY", QStringLiteral("Y : 0"), kGroupX + 84, kGroupY + 200);
  labelY_->setMinimumWidth(60);
  buttonReset_ = new QPushButton(QStringLiteral("リセット"), this);
  buttonReset_->setObjectName(QStringLiteral("ButtonReset"));
  buttonReset_->setGeometry(kGroupX + 148, kGroupY + 196, 104, 25);

  bitBtnOk_ = new QPushButton(QStringLiteral("貼り付け"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(343, 239, 100, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(451, 239, 100, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  checkBoxSelect_ = new QCheckBox(QStringLiteral("選択範囲を使用（プレビュー）"), this);
  checkBoxSelect_->setObjectName(QStringLiteral("CheckBoxSelect"));
  checkBoxSelect_->move(343, 270);
  checkBoxSelect_->adjustSize();
  checkBoxSelect_->setChecked(true);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 299, 576, 20);

  // Both bars start at 0, 0 because the mouse handlers subtract the area's corner before passing a
  // point on. AddPos creates the single handle that Density() and Hue() read as index 0, so it has
  // to come before any use of that index.
  density_.InitPos(0, 0, FillAlphaRect().width(), FillAlphaRect().height());
  density_.InitRange(0, 100, 100);
  density_.AddPos(100);
  hue_.InitPos(0, 0, ColorRect().width(), ColorRect().height());
  hue_.InitRange(0, 360, 360);
  hue_.AddPos(0);
  // Until the loader draws a pattern, the box shows plain white.
  patternPreview_.Fill(neet::TBpp32{255, 255, 255, 255});

  // activated and textEdited fire for the user's actions only. The setEditText and setText calls
  // in this class therefore do not come back into the Read methods.
  connect(comboBoxZoom_, &QComboBox::activated, this, [this] { ReadZoomText(); });
  // A value pasted, cut or dropped with the mouse counts like a typed one:
  // the paste uses what the boxes show.
  connect(comboBoxZoom_->lineEdit(), &QLineEdit::textEdited, this, [this] { ReadZoomText(); });
  connect(editDeg_, &QLineEdit::textEdited, this, [this] { ReadDegText(); });
  connect(editFillAlpha_, &QLineEdit::textEdited, this, [this] { ReadFillAlphaText(); });
  upDownDeg_->OnClick = [this](platform::UpDown::Button) {
    neet::CWaitCursorScope wait;
    SetAngle(upDownDeg_->Position());
    Preview(false);
  };
  upDownFillAlpha_->OnClick = [this](platform::UpDown::Button) {
    neet::CWaitCursorScope wait;
    // The bar holds the density that Alpha() is computed from, so it is set before the preview
    // asks for it.
    density_.SetPos(0, upDownFillAlpha_->Position());
    DrawSliders();
    Preview(false);
  };
  connect(buttonReset_, &QPushButton::clicked, this, [this] { ResetAll(); });
  connect(buttonResetRad_, &QPushButton::clicked, this, [this] {
    neet::CWaitCursorScope wait;
    // Only the angle goes back; zoom, density, hue and offset stay as they are.
    SetAngle(0);
    upDownDeg_->SetPosition(0);
    Preview(false);
    UpdateCaption();
  });
  // The box's state is not read in this class. A click just asks for a new preview, and whoever
  // draws it looks at CheckBoxSelect().
  connect(checkBoxSelect_, &QCheckBox::clicked, this, [this] { Preview(true); });
  UpdateCaption();
}

// zoom_ keeps the percentage as entered and the limit applies only here, so ZoomPercent() can
// return 1 while the factor is already at its lower end.
double TFormTextureProperty::Zoom() const { return pattern_texture::ZoomFactor(zoom_); }

int TFormTextureProperty::Alpha() const { return pattern_texture::Alpha(Density()); }

// Sets values and texts without a preview or a slider redraw; ResetAll adds these, and OnShow
// draws the sliders when the dialog opens.
void TFormTextureProperty::Initialize() {
  density_.SetPos(0, 100);
  upDownFillAlpha_->SetPosition(100);
  hue_.SetPos(0, 0);
  comboBoxZoom_->setEditText(QStringLiteral("100"));
  zoom_ = 100;
  UpdateCaption();
}

void TFormTextureProperty::UpdateCaption() {
  // The labels show the offset with its sign turned and its fraction cut: an offset of 12.7 reads
  // "X : -12". The member keeps the fraction.
  labelX_->setText(QStringLiteral("X : ") + QString::number(neet::TruncToInt32(-offsetX_)));
  labelY_->setText(QStringLiteral("Y : ") + QString::number(neet::TruncToInt32(-offsetY_)));
  labelColor_->setText(QString::number(int(Hue())));
  labelDeg_->setText(neet::ToQString(neet::S(kDegreeUnit)));
}

// Density and hue bars draw themselves. Angle and zoom have only a number, which is turned into a
// triangle position for the image's width, the same width the mouse handlers use for the way back.
void TFormTextureProperty::DrawSliders() {
  density_.Display(paintBoxFillAlpha_);
  hue_.Display(paintBoxColor_);
  DrawSlider(degImage_, pattern_texture::AnglePos(angle_, degImage_.Width()));
  degImage_.Display(paintBoxDeg_);
  DrawSlider(zoomImage_, pattern_texture::ZoomPos(zoom_, zoomImage_.Width()));
  zoomImage_.Display(paintBoxZoom_);
}

// The frame goes onto a copy. Its opacity is 196 of 255, so drawing it into patternPreview_ would
// darken the edge with each call and spoil the loader's picture. A newly loaded picture appears
// only after this runs.
void TFormTextureProperty::UpdateView() {
  shown_.Blt(0, 0, &patternPreview_);
  neet::DrawPanelFrame(&shown_, 0, 0, shown_.Width() - 1, shown_.Height() - 1, kBlack, 196);
  shown_.Display(paintBox_);
  DrawSliders();
}

// The sliders follow the value even when no document can show the paste. An unset HasDocument
// counts here as a document being there.
void TFormTextureProperty::Preview(bool fast) {
  DrawSliders();
  if (OnPreview && (!HasDocument || HasDocument())) OnPreview(fast);
}

// showInCombo is false while the user types: writing the number back would turn "050" into "50"
// and move the caret under the next key.
void TFormTextureProperty::SetZoomPercent(int percent, bool showInCombo) {
  zoom_ = percent;
  if (showInCombo) comboBoxZoom_->setEditText(QString::number(percent));
}

// Stores the angle as given, with no range check and no change to the box. Callers move the
// up-down and ask for the preview themselves.
void TFormTextureProperty::SetAngle(int degrees) { angle_ = degrees; }

void TFormTextureProperty::ReadZoomText() {
  int percent = 0;
  // Remembered before the text is parsed, so unreadable text is tried once and not again at every
  // key release.
  zoomTaken_ = comboBoxZoom_->currentText();
  if (!ReadInt(zoomTaken_, percent)) return;
  SetZoomPercent(percent, false);  // not clamped here: Zoom() limits it
  Preview(false);
}

void TFormTextureProperty::ReadDegText() {
  int degrees = 0;
  degTaken_ = editDeg_->text();
  if (!ReadInt(degTaken_, degrees)) return;
  neet::CWaitCursorScope wait;
  // An angle beyond the up-down's range stays in the box as typed: the
  // up-down would write its end over it, under the keys still to come.
  if (degrees >= upDownDeg_->Min() && degrees <= upDownDeg_->Max()) upDownDeg_->SetPosition(degrees);
  // The up-down may have rewritten the box, "007" becoming "7". Taking the text again keeps the
  // coming key release from seeing a change and previewing twice.
  degTaken_ = editDeg_->text();
  SetAngle(degrees);  // the typed value, unclamped
  Preview(false);
}

void TFormTextureProperty::ReadFillAlphaText() {
  int density = 0;
  fillAlphaTaken_ = editFillAlpha_->text();
  if (!ReadInt(fillAlphaTaken_, density)) return;
  neet::CWaitCursorScope wait;
  ShowDensity(density);
  fillAlphaTaken_ = editFillAlpha_->text();
  // Set apart from the box, because ShowDensity touches only the box and its up-down.
  density_.SetPos(0, density);
  Preview(false);
}

void TFormTextureProperty::ShowDensity(int density) {
  if (density >= upDownFillAlpha_->Min()) {
    upDownFillAlpha_->SetPosition(density);
    return;
  }
  // The up-down starts at 1, the density at 0: its arrows step from the
  // bottom of its range, not from an old density, while the box shows the
  // 0 (as typed, when it was) rather than a 1 over a paste of opacity 0.
  const QString typed = editFillAlpha_->text();
  // This writes "1" into the box, which is why the text was saved first. A typed "00" reads as 0,
  // equals the density and is put back as typed; after a drag down to 0 from a box showing "40",
  // the two differ and the box gets "0".
  upDownFillAlpha_->SetPosition(upDownFillAlpha_->Min());
  int shown = 0;
  editFillAlpha_->setText(ReadInt(typed, shown) && shown == density ? typed : QString::number(density));
}

// Initialize leaves angle and offset alone, so they are cleared here. The preview comes once,
// after all values are set, and not once per value.
void TFormTextureProperty::ResetAll() {
  neet::CWaitCursorScope wait;
  Initialize();
  offsetX_ = offsetY_ = 0;
  SetAngle(0);
  upDownDeg_->SetPosition(0);
  Preview(false);
  UpdateCaption();
}

void TFormTextureProperty::OnShow() {
  const bool document = HasDocument && HasDocument();
  paintBox_->setCursor(document ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
  UpdateView();
  UpdateCaption();
}

void TFormTextureProperty::OnActivate() {
  // The caller may have switched OK off; the focus then stays where it is.
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

// Mouse events go to mouse_ first, which calls the FormMouse handlers. Wheel and leave events, and
// whatever it does not take, follow the normal path.
bool TFormTextureProperty::event(QEvent* event) {
  if (event->type() != QEvent::Wheel && event->type() != QEvent::Leave && mouse_.Handle(event)) return true;
  return platform::ModalDialog::event(event);
}

// Arms at most one drag, which the move and release handlers then look for. Except on the pattern
// box, where only the start point is noted, the press itself already sets the value.
void TFormTextureProperty::FormMouseDown(QPoint p) {
  if (PaintBoxRect().contains(p)) {
    offsetDrag_ = true;
    last_ = p;
  } else if (ZoomRect().contains(p)) {
    zoomDrag_ = true;
    // Positions count from the area's left edge: a press at x = 462 is 462 - 372 = 90, the middle
    // of the 180 pixel slider.
    SetZoomPercent(pattern_texture::ZoomFromPos(p.x() - ZoomRect().x(), ZoomRect().width()), true);
    Preview(true);
  } else if (DegRect().contains(p)) {
    // The angle box is not written on the press; it follows with the first move or the release.
    angleDrag_ = true;
    SetAngle(pattern_texture::AngleFromPos(p.x() - DegRect().x(), DegRect().width()));
    Preview(true);
    UpdateCaption();
  } else if (FillAlphaRect().contains(p)) {
    density_.OnMouseDown(p.x() - FillAlphaRect().x(), p.y() - FillAlphaRect().y());
    Preview(true);
  } else if (ColorRect().contains(p)) {
    hue_.OnMouseDown(p.x() - ColorRect().x(), p.y() - ColorRect().y());
    // Drawn directly because the preview, which would draw the sliders too, is skipped for
    // patterns that are not 32 bits deep.
    DrawSliders();
    if (depth_ == 32) Preview(true);
    UpdateCaption();
  }
}

// The armed drag decides, not the place of the pointer, so a drag goes on outside its area. The
// position passed on can then be negative, such as 360 - 372 = -12, or beyond the width.
void TFormTextureProperty::FormMouseMove(QPoint p) {
  if (offsetDrag_) {
    const double scale = ViewScale && (!HasDocument || HasDocument()) ? ViewScale() : 1.0;
    const pattern_texture::Offset moved = pattern_texture::DragOffset(
        {offsetX_, offsetY_}, p.x() - last_.x(), p.y() - last_.y(), angle_, scale, Zoom());
    offsetX_ = moved.x;
    offsetY_ = moved.y;
    // Only the step since the last event is passed to DragOffset, so the start point has to
    // advance each time or earlier steps would count again.
    last_ = p;
    Preview(true);
    UpdateCaption();
  } else if (zoomDrag_) {
    SetZoomPercent(pattern_texture::ZoomFromPos(p.x() - ZoomRect().x(), ZoomRect().width()), true);
    Preview(true);
  } else if (angleDrag_) {
    SetAngle(pattern_texture::AngleFromPos(p.x() - DegRect().x(), DegRect().width()));
    upDownDeg_->SetPosition(angle_);
    Preview(true);
    UpdateCaption();
  } else if (density_.dragging) {
    density_.OnMouseMove(p.x() - FillAlphaRect().x(), p.y() - FillAlphaRect().y());
    Preview(true);
  } else if (hue_.dragging) {
    hue_.OnMouseMove(p.x() - ColorRect().x(), p.y() - ColorRect().y());
    DrawSliders();
    if (depth_ == 32) Preview(true);
    UpdateCaption();
  }
}

// Ends the drag with a full preview in place of the fast ones. Pattern, zoom and angle keep the
// value of the last press or move; only the two bars take the release point. With no drag armed,
// nothing changes.
void TFormTextureProperty::FormMouseUp(QPoint p) {
  neet::CWaitCursorScope wait;
  if (offsetDrag_) {
    offsetDrag_ = false;
    Preview(false);
    UpdateCaption();
  } else if (zoomDrag_) {
    zoomDrag_ = false;
    SetZoomPercent(zoom_, true);
    Preview(false);
  } else if (angleDrag_) {
    angleDrag_ = false;
    upDownDeg_->SetPosition(angle_);
    Preview(false);
  } else if (density_.dragging) {
    density_.OnMouseUp(p.x() - FillAlphaRect().x(), p.y() - FillAlphaRect().y());
    // The density box is written only now, not during the drag, and shows whole percent: 59.7
    // reads 59, while the bar keeps its own value.
    ShowDensity(int(Density()));
    Preview(false);
  } else if (hue_.dragging) {
    hue_.OnMouseUp(p.x() - ColorRect().x(), p.y() - ColorRect().y());
    DrawSliders();
    if (depth_ == 32) Preview(false);
    UpdateCaption();
  }
}

bool TFormTextureProperty::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    // A key that changed the text was read with the change; a release reads
    // only a text that changed otherwise since.
    if (watched == comboBoxZoom_->lineEdit() && comboBoxZoom_->currentText() != zoomTaken_) ReadZoomText();
    if (watched == editDeg_ && editDeg_->text() != degTaken_) ReadDegText();
    if (watched == editFillAlpha_ && editFillAlpha_->text() != fillAlphaTaken_) ReadFillAlphaText();
  }
  // The key release is only observed and still reaches the box.
  return platform::ModalDialog::eventFilter(watched, event);
}
