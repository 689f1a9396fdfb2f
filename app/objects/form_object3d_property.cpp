/*
 * Dialog that shows one 3D object's name, position and colour and lets the colour be picked by
 * mouse. GetProperty loads the object into the controls and the picker. Mouse events on the drawn
 * surface then pass through eventFilter and mouse_ to the three FormMouse handlers, which feed the
 * picker, let SetActiveColor store the result and redraw with UpdateView. A picked colour goes
 * into target_ at once, during the drag and before OK, and nothing here puts the old one back on
 * Cancel. Whether the object has an editable colour is kept in the enabled state of labelColor_,
 * which both SetActiveColor and UpdateView read.
 */
#include "engine/3d/object3d.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_system.h"

#include "app/objects/form_object3d_property.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/registry/shell_host.h"
#include "platform/os/window_services.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/name_field.h"

namespace {

const neet::TBpp32 kFrameRed = neet::Bpp32(0xffff0000u);
const neet::TBpp32 kCheckerWhite = neet::Bpp32(0xffffffffu);
const neet::TBpp32 kCheckerGrey = neet::Bpp32(0xffe0e0e0u);
// Checkerboard squares of 4 pixels (FillChecker takes the period).
constexpr int kCheckerPeriod = 8;

QLabel* Caption(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->move(x, y);
  l->adjustSize();
  return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setGeometry(x, y, w, 21);
  return e;
}

// Draws a one pixel outline that lies inside the given rectangle: at x 0 and width 10 the sides
// are columns 0 and 9. An empty or negative size draws nothing, which also covers an inset frame
// on a swatch too small for it.
void Frame(neet::CImage32& image, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  image.Fill(x, y, w, 1, kFrameRed);
  image.Fill(x, y + h - 1, w, 1, kFrameRed);
  image.Fill(x, y, 1, h, kFrameRed);
  image.Fill(x + w - 1, y, 1, h, kFrameRed);
}

// Fills the surface around the picker and the swatch. Without a main window there is no System()
// to ask, so a fixed headless colour stands in.
neet::TBpp32 SurroundColour() {
  return MainForm ? MainForm->System().BGColor() : neet::Bpp32(platform::WindowServices::kHeadlessWindowColor);
}

}  // namespace

TFormObject3DProperty::TFormObject3DProperty(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormObject3DProperty"));
  setWindowTitle(QStringLiteral("オブジェクトのプロパティ"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  // Created before the other controls, so that they stack above it as later siblings. It fills the
  // client area from 0,0, so its mouse coordinates are also the dialog's.
  formSurface_ = new platform::ImageDisplayWidget(this);
  formSurface_->setObjectName(QStringLiteral("FormSurface"));
  formSurface_->setGeometry(0, 0, kClientWidth, kClientHeight);
  formSurface_->setMouseTracking(true);
  formSurface_->installEventFilter(this);
  surface_.Resize(kClientWidth, kClientHeight);

  Caption(this, "LabelName", "名前", 12, 11);
  editName_ = Edit(this, "EditName", 64, 8, 153);
  platform::MakeNameField(editName_);
  // Tab does not stop at the name box; a click, or the setFocus call in OnActivate, still reaches
  // it.
  editName_->setFocusPolicy(Qt::ClickFocus);
  Caption(this, "LabelPos", "位置/XYZ", 12, 43);
  editBoxX_ = Edit(this, "EditBoxX", 64, 40, 49);
  editBoxY_ = Edit(this, "EditBoxY", 116, 40, 49);
  editBoxZ_ = Edit(this, "EditBoxZ", 168, 40, 49);
  Caption(this, "LabelCmBox", "cm", 220, 43);
  labelColor_ = Caption(this, "LabelColor", "カラー", 12, 76);
  labelR_ = Caption(this, "LabelR", "R : ---", 14, 136);
  labelG_ = Caption(this, "LabelG", "G : ---", 14, 152);
  labelB_ = Caption(this, "LabelB", "B : ---", 14, 168);
  // UpdateView calls adjustSize on these labels after each text change; the minimum keeps them
  // from shrinking below 46 pixels for short values.
  for (QLabel* l : {labelR_, labelG_, labelB_}) l->setMinimumWidth(46);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(28, 211, 93, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(123, 211, 93, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  // Every way of editing the name, keys or the context menu's Cut and
  // Delete, follows one rule: no OK for an empty name.
  connect(editName_, &QLineEdit::textChanged, this,
          [this](const QString& name) { bitBtnOk_->setEnabled(!name.isEmpty()); });

  // The handlers drop the button, and the FormMouse methods always pass btnLeft on to the picker.
  mouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType) { FormMouseDown(x, y); },
      .up = [this](int x, int y, neet::TButtonType) { FormMouseUp(x, y); },
      .move = [this](int x, int y) { FormMouseMove(x, y); },
      .doubleClick = nullptr,
      .wheel = nullptr,
  });
  // A drag whose release went to another window would go on picking
  // wherever the pointer passed over the dialog afterwards.
  mouse_.SetEndLostReleases(true);

  swatch_.Resize(PaintBoxRect().width(), PaintBoxRect().height());
  palette_.SetType(0);
  palette_.Initialize();
  palette_.OnResize(PaintBoxGradRect().width(), PaintBoxGradRect().height());
}

// A null object leaves the dialog as it was. This fills the controls only and does not set
// target_.
void TFormObject3DProperty::GetProperty(const neet::CObject3D* object) {
  if (!object) return;
  editName_->setText(neet::ToQString(object->name));
  labelColor_->setEnabled(object->kind != neet::prim3DCamera);
  colour_ = object->color;
  palette_.OnSpoit(colour_);
  // Cleared for each object, or a drag made for the previous one would let the picker's nearest
  // colour replace this one's exact colour.
  picked_ = false;
  const auto text = [](double v) { return QString::fromStdString(neet::DoubleToString(v, 1)); };
  editBoxX_->setText(text(object->position.x));
  editBoxY_->setText(text(object->position.y));
  editBoxZ_->setText(text(object->position.z));
  // The stage and cameras show their position but do not let it be edited.
  const bool placeable = !object->IsStage() && object->kind != neet::prim3DCamera;
  for (QLineEdit* e : {editBoxX_, editBoxY_, editBoxZ_}) {
    e->setEnabled(placeable);
    // From its start: scrolled to the caret at the end, a place wider than
    // the narrow box would lose its first digits and its sign.
    e->setCursorPosition(0);
  }
  UpdateView();
}

void TFormObject3DProperty::SetActiveColor() {
  // The mouse handlers feed the picker even for a camera, so this test is what keeps a colour from
  // being written to it.
  if (!labelColor_->isEnabled()) return;
  // Until a marker moves, the picker only shows the rendered pixel nearest
  // to the object's colour: a click beside it keeps the exact colour.
  if (picked_) colour_ = palette_.GetColor();
  // The stored colour is always opaque: an object colour with alpha 128 becomes 255 at the first
  // press or release that gets here, even if no marker moved.
  colour_.a = 255;
  if (target_) target_->color = colour_;
}

// Rebuilds the whole picture from colour_ and the picker's state. The order matters: background,
// picker, checkerboard over the picker when there is no colour, swatch, and only then the display.
void TFormObject3DProperty::UpdateView() {
  const bool coloured = labelColor_->isEnabled();
  surface_.Fill(SurroundColour());
  if (coloured) {
    swatch_.Fill(colour_);
    Frame(swatch_, 0, 0, swatch_.Width(), swatch_.Height());
    // The second frame, inset by one pixel, makes the red border two pixels thick.
    Frame(swatch_, 1, 1, swatch_.Width() - 2, swatch_.Height() - 2);
    labelR_->setText(QStringLiteral("R : %1").arg(colour_.r));
    labelG_->setText(QStringLiteral("G : %1").arg(colour_.g));
    labelB_->setText(QStringLiteral("B : %1").arg(colour_.b));
  } else {
    swatch_.FillChecker(kCheckerWhite, kCheckerGrey, kCheckerPeriod);
    // The letter comes from the end of the object name: "LabelR" gives "R : ---". Renaming these
    // labels would change the text shown.
    for (QLabel* l : {labelR_, labelG_, labelB_})
      l->setText(l->objectName().right(1) + QStringLiteral(" : ---"));
  }
  for (QLabel* l : {labelR_, labelG_, labelB_}) {
    l->setEnabled(coloured);
    l->adjustSize();
  }
  palette_.UpdateView(SurroundColour());
  const QRect grad = PaintBoxGradRect();
  surface_.Blt(grad.x(), grad.y(), &palette_.View());
  if (!coloured) {
    // The picker's square and hue bar show the checkerboard: nothing to pick.
    for (const neet::NRECT& r : {palette_.GradientRect(), palette_.HueBarRect()})
      surface_.FillChecker(grad.x() + r.x, grad.y() + r.y, r.w, r.h, kCheckerWhite, kCheckerGrey, kCheckerPeriod,
                           grad.x() + r.x, grad.y() + r.y);
  }
  surface_.Blt(PaintBoxRect().x(), PaintBoxRect().y(), &swatch_);
  surface_.Display(formSurface_);
}

void TFormObject3DProperty::OnShow() { UpdateView(); }

// With the whole name selected, typing replaces it at once.
void TFormObject3DProperty::OnActivate() {
  editName_->setFocus();
  editName_->selectAll();
}

// Events that mouse_ handles stop here; the rest go on to the base class.
bool TFormObject3DProperty::eventFilter(QObject* watched, QEvent* event) {
  if (watched == formSurface_ && mouse_.Handle(event)) return true;
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormObject3DProperty::FormMouseDown(int x, int y) {
  // The swatch is a control of its own: the picker takes no press there.
  if (PaintBoxRect().contains(x, y)) return;
  const QRect grad = PaintBoxGradRect();
  // The picker works in coordinates relative to its own corner: if its area began at x 70, a press
  // at 100 would reach it as 30.
  palette_.OnMouseDown(x - grad.x(), y - grad.y(), neet::btnLeft);
  // Set only when the press took hold of the square or the hue bar, and kept until the next
  // GetProperty.
  if (palette_.DraggingSquare() || palette_.DraggingHue()) picked_ = true;
  SetActiveColor();
  UpdateView();
}

// The picker hears of every move, but the colour is stored and the dialog redrawn only while one
// of its markers is being dragged.
void TFormObject3DProperty::FormMouseMove(int x, int y) {
  const QRect grad = PaintBoxGradRect();
  palette_.OnMouseMove(x - grad.x(), y - grad.y(), neet::btnLeft);
  if (palette_.DraggingSquare() || palette_.DraggingHue()) {
    SetActiveColor();
    UpdateView();
  }
}

// Unlike the press, a release over the swatch is passed on, so that a drag ending there still
// finishes.
void TFormObject3DProperty::FormMouseUp(int x, int y) {
  const QRect grad = PaintBoxGradRect();
  palette_.OnMouseUp(x - grad.x(), y - grad.y(), neet::btnLeft);
  SetActiveColor();
  UpdateView();
  // Called last, when target_, if set, already holds the final colour. It runs on every release,
  // including one that picked nothing.
  if (OnColourReleased) OnColourReleased();
}
