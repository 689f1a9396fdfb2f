/*
 * Turns mouse work on the form into edits of curve_, and the curves into a layer filter. The mouse
 * events go through the FormMouse methods, which convert the position, change curve_ and redraw
 * the editor; a release also previews on the canvas. The preview and the final filter both get
 * their tables from Curves(), so they apply the same curves. Curve 0 is the master and 1 to 3 are
 * R, G and B. Prepare resets the curves and fits the channel list to the active layer, so it
 * belongs before the dialog is shown.
 */
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/tone_filter.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_tonecurve.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"

namespace {
constexpr int kLeft = 4;
constexpr int kTop = 4;

// Folds each button other than the left into btnRight, so a middle click acts like a right click.
neet::TButtonType ButtonOf(Qt::MouseButton button) {
  return button == Qt::LeftButton ? neet::btnLeft : neet::btnRight;
}
}  // namespace

TFormFilterTonecurve::TFormFilterTonecurve(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("トーンカーブ"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(379, 283);
  setMouseTracking(true);
  paintBoxView_ = new platform::ImageDisplayWidget(this);
  paintBoxView_->setObjectName(QStringLiteral("PaintBoxView"));
  paintBoxView_->setGeometry(kLeft, kTop, 256, 256);
  // The picture lets the mouse through because the form's own handlers do the editing, and they
  // expect positions measured from the form's corner, not the box's.
  paintBoxView_->setAttribute(Qt::WA_TransparentForMouseEvents);
  image_.Resize(256, 256);
  labelEdit_ = new QLabel(QStringLiteral("操作チャンネル"), this);
  labelEdit_->setObjectName(QStringLiteral("LabelEdit"));
  labelEdit_->move(268, 8);
  labelEdit_->adjustSize();
  comboBoxCh_ = new QComboBox(this);
  comboBoxCh_->setGeometry(268, 28, 100, 22);
  // The list index is used directly as the curve number, so this order has to stay.
  for (const char* ch : {"RGB", "R", "G", "B"}) comboBoxCh_->addItem(QString::fromLatin1(ch));
  comboBoxCh_->setCurrentIndex(0);
  platform::OnSelect(comboBoxCh_, [this] {
    curve_.SetChannel(comboBoxCh_->currentIndex());
    UpdateView();
  });
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(284, 200, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(284, 232, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 263, 379, 20);
}

void TFormFilterTonecurve::Prepare() {
  curve_.Init();
  comboBoxCh_->setCurrentIndex(0);
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  const neet::CMangaLayer* layer = child && child->Engine() ? child->Engine()->ActiveLayer() : nullptr;
  const bool colour = layer && layer->Type() == neet::layerType32;
  comboBoxCh_->setEnabled(colour);
  labelEdit_->setEnabled(colour);
  UpdateView();
}

void TFormFilterTonecurve::UpdateView() {
  curve_.Draw(&image_);
  image_.Display(paintBoxView_);
}

void TFormFilterTonecurve::AdaptRGB() {
  // While R, G or B is being edited nothing is copied, so a single channel can differ until the
  // master is edited again.
  if (curve_.Channel() != 0) return;
  for (int ch = 1; ch <= 3; ++ch) curve_.Curve(ch).Copy(&curve_.Curve(0));
}

FilterRun TFormFilterTonecurve::Curves() const {
  // Copies: the filter may run after the editor changes.
  std::array<std::array<double, 256>, 4> curves{};
  for (int ch = 0; ch < 4; ++ch)
    for (int i = 0; i < 256; ++i) curves[size_t(ch)][size_t(i)] = curve_.Curve(ch).Curve(i);
  return [curves](const neet::CFilterInfo& info, const FilterTarget& target, double) {
    // A colour image takes curves 1 to 3 alone. The master reaches it through the copies made by
    // AdaptRGB, so applying curve 0 here as well would count it twice.
    if (target.image32) neet::FilterCurve(&info, target.image32, curves[1].data(), curves[2].data(), curves[3].data());
    if (target.image8) neet::FilterCurve(&info, target.image8, curves[0].data());
  };
}

void TFormFilterTonecurve::UpdateChild() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), false, Curves());
}

void TFormFilterTonecurve::Filter() {
  if (MainForm) ApplyLayerFilter(MainForm->AC(), "Filter (Tonecurve)", Kinds(), Curves());
}

void TFormFilterTonecurve::FormMouseDown(int x, int y, Qt::MouseButton button) {
  // Moves the origin to the box and turns y upwards: form point (4, 4) becomes (0, 255) and (4,
  // 259) becomes (0, 0). Points outside the box are passed on unclamped.
  curve_.OnMouseDown(x - kLeft, kTop - y + 255, ButtonOf(button));
  UpdateView();
}

void TFormFilterTonecurve::FormMouseMove(int x, int y, Qt::MouseButtons buttons) {
  const int cx = x - kLeft, cy = kTop - y + 255;
  // A move event reports held buttons, not a pressed one. Without the left button the value 0 goes
  // in, so hovering is not passed on as a left drag.
  curve_.OnMouseMove(cx, cy, buttons & Qt::LeftButton ? neet::btnLeft : neet::TButtonType(0));
  UpdateView();
  const neet::CToneCurveData& current = curve_.Curve(curve_.Channel());
  int index = 0, segment = 0;
  double t = 0;
  // Vertices are tested first: a vertex also lies on the curve, and would otherwise get the cross
  // cursor.
  if (current.OnVertex(cx, cy, &index))
    setCursor(Qt::SizeAllCursor);
  else if (current.OnLine(cx, cy, &segment, &t))
    setCursor(Qt::CrossCursor);
  else
    setCursor(Qt::ArrowCursor);
  if (buttons & Qt::LeftButton) AdaptRGB();
  statusBar_->clearMessage();
}

void TFormFilterTonecurve::FormMouseUp(int x, int y, Qt::MouseButton button) {
  curve_.OnMouseUp(x - kLeft, kTop - y + 255, ButtonOf(button));
  // The copy has to precede UpdateChild, since the preview of a colour layer reads the channel
  // curves.
  AdaptRGB();
  UpdateView();
  UpdateChild();
}

void TFormFilterTonecurve::mousePressEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseDown(p.x(), p.y(), event->button());
}

void TFormFilterTonecurve::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseMove(p.x(), p.y(), event->buttons());
}

void TFormFilterTonecurve::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseUp(p.x(), p.y(), event->button());
}

void TFormFilterTonecurve::showEvent(QShowEvent* event) {
  platform::ModalDialog::showEvent(event);
  UpdateView();
}

void TFormFilterTonecurve::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}
