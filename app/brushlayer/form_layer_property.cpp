/*
 * Builds the layer property dialog and keeps the active layer in step with it while it is open.
 * Initialize copies a layer into the controls; from then on list choices and finished drags pass
 * through ApplyControls, which merges the controls into the layer's property record. Mouse input
 * enters at event, is sorted by where the press began (pressArea_) and ends in EndDrag, which also
 * runs when the dialog closes. Drawing is gathered in UpdateView, which paints bars, swatch,
 * thumbnail and picker onto one surface. The handlers write to ActLayer(), not to a stored
 * pointer, so the layer given to Initialize has to be the active one.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/base/arith.h"
#include "engine/panels/panel_frame.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"

#include "app/brushlayer/form_layer_property.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

#include "app/brushlayer/form_layer.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/layer_halftone_choice.h"
#include "app/brushlayer/layer_property_draw.h"
#include "app/registry/document_window.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "platform/os/window_services.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/dark_scheme.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/name_field.h"

// All six rectangles are in dialog client pixels. Drawing and hit testing both use them, so moving
// one moves the picture and its mouse area together.
const QRect TFormLayerProperty::kRectSwatch(12, 120, 32, 32);
const QRect TFormLayerProperty::kRectPreview(260, 8, layer_property::kPreviewWidth, layer_property::kPreviewHeight);
const QRect TFormLayerProperty::kRectGrad(72, 98, 145, 128);
const QRect TFormLayerProperty::kRectAlpha(72, 36, 145, 21);
const QRect TFormLayerProperty::kRectEffect(319, 264, 120, 20);
const QRect TFormLayerProperty::kRectEffect2(319, 288, 120, 20);

namespace {

// The colour chooser's flags: fully open, any colour.
constexpr unsigned long kFullOpen = 0x2;
constexpr unsigned long kAnyColor = 0x100;
constexpr int kStatusHeight = 20;
// Areas of a held press.
constexpr int kPressNone = -1, kPressDialog = 0, kPressSwatch = 1, kPressPreview = 2;

// Yields a document only when the main form, its active document and that document's engine all
// exist, so callers may use Engine() after a single null test.
DocumentWindow* Document() {
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  return document && document->Engine() ? document : nullptr;
}

// Only layerType1 and layerType8 carry one colour for the whole layer. A null layer counts as
// having none.
bool HasLayerColour(const neet::CMangaLayer* layer) {
  return layer && (layer->Type() == neet::layerType1 || layer->Type() == neet::layerType8);
}

// The parent owns the label through Qt. No layout manager is at work here, so the label has to be
// sized to its text by hand.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

QComboBox* MakeList(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, w, h);
  return box;
}

// UpdateView comes here on every mouse move of a drag, so unchanged text returns early without a
// repaint or a new size.
void SetLabel(QLabel* label, const std::wstring& text) {
  const QString q = neet::ToQString(text);
  if (label->text() == q) return;
  label->setText(q);
  label->adjustSize();
}

}  // namespace

TFormLayerProperty::TFormLayerProperty(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("TFormLayerProperty"));
  setWindowTitle(QStringLiteral("レイヤーのプロパティ"));
  // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
  // button named here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The status bar sits below the client area, so the window is 401 + 20 = 421 pixels high.
  setFixedSize(kClientWidth, kClientHeight + kStatusHeight);
  // With tracking on, moves arrive without a held button too; FormMouseMove needs them to change
  // the cursor on hover.
  setMouseTracking(true);

  // The surface under every control: swatch, thumbnail, picker and sliders.
  surface_ = new platform::ImageDisplayWidget(this);
  surface_->setObjectName(QStringLiteral("Surface"));
  surface_->setGeometry(0, 0, kClientWidth, kClientHeight);
  // Mouse events pass through to the dialog, whose event() handles them. The surface lies at 0,0,
  // so dialog and surface coordinates are the same.
  surface_->setAttribute(Qt::WA_TransparentForMouseEvents);

  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(72, 8, 145, 20);
  platform::MakeNameField(editName_);
  speedButton_ = new QToolButton(this);
  speedButton_->setObjectName(QStringLiteral("SpeedButton"));
  speedButton_->setText(QStringLiteral(">>"));
  speedButton_->setAutoRaise(true);
  speedButton_->setGeometry(222, 7, 26, 22);
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  // The items start without captions; CaptionPresets fills them each time the menu is opened. The
  // index is captured by value, so each action keeps its own preset number.
  for (int i = 0; i < kNamePresets; ++i) {
    QAction* item = popupMenu_->addAction(QString());
    item->setObjectName(QStringLiteral("LayerItem%1").arg(i));
    connect(item, &QAction::triggered, this, [this, i] { LayerItemClick(i); });
    layerItems_[size_t(i)] = item;
  }
  connect(speedButton_, &QToolButton::clicked, this, [this] { SpeedButtonClick(); });

  // The captions beside the name, opacity, blend and line controls.
  MakeLabel(this, "LabelName", QStringLiteral("名前"), 12, 12);
  MakeLabel(this, "LabelTrans", QStringLiteral("不透明度"), 12, 40);
  MakeLabel(this, "LabelOp", QStringLiteral("合成"), 12, 68);
  MakeLabel(this, "LabelLine", QStringLiteral("線"), 177, 268);
  labelAlpha_ = MakeLabel(this, "LabelAlpha", QStringLiteral("100%"), 223, 40);
  comboBoxMode_ = MakeList(this, "ComboBoxMode", 72, 64, 145, 20);
  comboBoxMode_->setMaxVisibleItems(12);
  labelColor_ = MakeLabel(this, "LabelColor", QStringLiteral("カラー"), 12, 100);
  labelR_ = MakeLabel(this, "LabelR", QStringLiteral("R : ---"), 14, 160);
  labelG_ = MakeLabel(this, "LabelG", QStringLiteral("G : ---"), 14, 176);
  labelB_ = MakeLabel(this, "LabelB", QStringLiteral("B : ---"), 14, 192);
  labelDensity_ = MakeLabel(this, "LabelDensity", QString(), 12, 210);
  labelHalftone_ = MakeLabel(this, "LabelHalftone", QStringLiteral("網点"), 12, 244);
  checkBoxHalftone_ = new QCheckBox(QStringLiteral("適用する"), this);
  checkBoxHalftone_->setObjectName(QStringLiteral("CheckBoxHalftone"));
  checkBoxHalftone_->move(116, 240);
  checkBoxHalftone_->adjustSize();
  comboBoxHalftoneLine_ = MakeList(this, "ComboBoxHalftoneLine", 116, 264, 57, 20);
  TFormLayerHalftone::SetUpLineCombo(comboBoxHalftoneLine_);
  comboBoxHalftoneType_ = MakeList(this, "ComboBoxHalftoneType", 116, 290, 105, 20);
  // Strings 0 to 2 name the screen types, so the list index equals the string number.
  for (int i = 0; i < 3; ++i) comboBoxHalftoneType_->addItem(NStr(i));
  comboBoxHalftoneType_->setCurrentIndex(0);
  checkBoxDraft_ = new QCheckBox(QStringLiteral("下書き (参照・ラスタライズしない)"), this);
  checkBoxDraft_->setObjectName(QStringLiteral("CheckBoxDraft"));
  checkBoxDraft_->move(8, 321);
  checkBoxDraft_->adjustSize();

  labelEffect_ = MakeLabel(this, "LabelEffect", QStringLiteral("効果"), 260, 241);
  comboBoxEffect_ = MakeList(this, "ComboBoxEffect", 319, 238, 140, 20);
  // Strings 3 to 5 name the effects, so list index 0 shows string 3 and index 2 shows string 5.
  // The index itself is what the layer stores as its effect type.
  for (int i = 3; i < 6; ++i) comboBoxEffect_->addItem(NStr(i));
  comboBoxEffect_->setCurrentIndex(0);
  labelEffectValue_ = MakeLabel(this, "LabelEffectValue", QStringLiteral("-"), 445, 268);
  labelEffectValue2_ = MakeLabel(this, "LabelEffectValue2", QStringLiteral("-"), 445, 292);
  labelAA_ = MakeLabel(this, "LabelAA", QStringLiteral("アンチエイリアス"), 258, 325);
  comboBoxAA_ = MakeList(this, "ComboBoxAA", 370, 321, 89, 20);
  // The order is fixed: ControlToProp casts the index straight to TLayerAA, and Initialize picks 1
  // for on and 2 for off.
  comboBoxAA_->addItems({QStringLiteral("個別設定"), QStringLiteral("強制オン"), QStringLiteral("強制オフ")});
  comboBoxAA_->setCurrentIndex(0);
  comboBoxMode_->setCurrentIndex(0);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(262, 350, 93, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(358, 350, 93, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, kClientHeight, kClientWidth, kStatusHeight);

  // activated is sent for a user's choice only, so the setCurrentIndex calls in Initialize do not
  // write back into the layer being loaded.
  connect(comboBoxMode_, &QComboBox::activated, this, [this] { ComboBoxModeSelect(); });
  connect(comboBoxAA_, &QComboBox::activated, this, [this] { ComboBoxModeSelect(); });
  connect(comboBoxEffect_, &QComboBox::activated, this, [this] { ComboBoxEffectSelect(); });
  // Unlike activated, toggled is also sent when code changes the box, so setChecked can reach
  // UpdateControl as well.
  connect(checkBoxHalftone_, &QCheckBox::toggled, this, [this] { UpdateControl(); });

  mouse_.SetHandlers({
      .down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); },
      .up = [this](int x, int y, neet::TButtonType b) { FormMouseUp(x, y, b); },
      .move = [this](int x, int y) { FormMouseMove(x, y); },
      .doubleClick = nullptr,
      .wheel = nullptr,
  });
  // A drag whose release went to another window would go on picking
  // wherever the pointer passed over the dialog afterwards.
  mouse_.SetEndLostReleases(true);

  swatch_.Resize(layer_property::kSwatchSize, layer_property::kSwatchSize);
  preview_.Resize(layer_property::kPreviewWidth, layer_property::kPreviewHeight);
  // Bars get their places in dialog coordinates and are passed unshifted mouse points. The picker
  // is different: it works from its own corner, so its callers subtract the origin of kRectGrad.
  alphaBar_.InitPos(kRectAlpha.x(), kRectAlpha.y(), kRectAlpha.width(), kRectAlpha.height());
  alphaBar_.InitRange(0, 255, 255);
  // Gives the bar the arrow that Pos(0) and SetPosForce(0) address later. The edge width bar needs
  // none, as it holds a single value.
  alphaBar_.AddPos(0);
  edgeWidthBar_.InitPos(kRectEffect.x(), kRectEffect.y(), kRectEffect.width(), kRectEffect.height());
  edgeWidthBar_.InitRange(1, 10, 1);
  edgeAlphaBar_.InitPos(kRectEffect2.x(), kRectEffect2.y(), kRectEffect2.width(), kRectEffect2.height());
  edgeAlphaBar_.InitRange(0, 255, 255);
  edgeAlphaBar_.AddPos(0);
  palette_.SetType(0);
  palette_.Initialize();
  palette_.OnResize(kRectGrad.width(), kRectGrad.height());

  // The ground goes down first, because UpdateView paints only the separate pieces and returns
  // without drawing when there is no document.
  surfaceImage_.Fill(neet::Bpp32(platform::WindowGround(*this)));
  surfaceImage_.Display(surface_);
  UpdateView();
}

std::wstring TFormLayerProperty::LayerName() const { return neet::FromQString(editName_->text()); }

std::wstring TFormLayerProperty::Str(int n) { return ::LayerPropertyStr(n); }

QString TFormLayerProperty::NStr(int n) { return neet::ToQString(Str(n)); }

// Loads every control from the layer without changing the layer. The enabled states set here are
// more than looks: UpdateView, SetActiveColor and ControlToProp read them later to learn what this
// kind of layer supports.
void TFormLayerProperty::Initialize(neet::CMangaLayer* layer) {
  DocumentWindow* document = Document();
  if (!document || !layer) return;
  neet::CWaitCursorScope wait;
  const neet::TLayerType kind = layer->Type();

  editName_->setText(neet::ToQString(layer->Name()));
  alphaBar_.SetPosForce(0, layer->Alpha());
  edgeWidthBar_.SetValue(layer->EffectWcPixel());
  edgeAlphaBar_.SetPosForce(0, layer->EffectWcAlpha());

  labelColor_->setEnabled(HasLayerColour(layer));
  const bool vector = kind == neet::layerTypeVector;
  labelAA_->setEnabled(vector);
  comboBoxAA_->setEnabled(vector);
  comboBoxAA_->setCurrentIndex(layer->AA() == neet::layerAAOff ? 2 : layer->AA() == neet::layerAAOn ? 1 : 0);

  // The blend list is filled to suit the layer, so an index in it has meaning only together with
  // the same folder flag, which ControlToProp takes as its argument.
  TFormLayer::SetBlendCombo(comboBoxMode_, layer);
  checkBoxDraft_->setChecked(layer->Draft());

  const bool grey = kind == neet::layerType8;
  labelHalftone_->setEnabled(grey);
  checkBoxHalftone_->setEnabled(grey);
  if (grey) {
    const THalftoneControls controls = HalftoneToControls(layer->HalftoneType(), layer->HalftoneLine());
    checkBoxHalftone_->setChecked(controls.checked);
    comboBoxHalftoneLine_->setEditText(neet::ToQString(controls.lineText));
    comboBoxHalftoneType_->setCurrentIndex(controls.typeIndex);
    // Called directly because toggled is not sent when setChecked leaves the box as it was, and
    // the two lists could then keep the state of the previous layer.
    UpdateControl();
  } else {
    // The lists are disabled explicitly for the same reason: a box that was already clear sends no
    // signal.
    checkBoxHalftone_->setChecked(false);
    comboBoxHalftoneLine_->setEnabled(false);
    comboBoxHalftoneType_->setEnabled(false);
  }

  const bool colour = kind == neet::layerType32;
  labelEffect_->setEnabled(colour);
  comboBoxEffect_->setEnabled(colour);
  const int effect = colour ? layer->EffectType() : 0;
  // An effect number outside the list falls back to the first entry; with three entries, 0 to 2
  // are accepted and 3 selects index 0.
  comboBoxEffect_->setCurrentIndex(effect >= 0 && effect < comboBoxEffect_->count() ? effect : 0);
  edgeWidthBar_.enabled = effect > 0;
  edgeAlphaBar_.enabled = effect > 0;

  // The thumbnail is rendered once per Initialize. UpdateView merely redraws the stored image, so
  // it stays cheap enough to run during a drag.
  layer_property::BuildThumb(layer, document->Engine()->Width(), document->Engine()->Height(), thumb_);
  // Moves the picker to the layer's colour, so that a drag starts from there. Layers without a
  // colour leave the picker where it was.
  if (HasLayerColour(layer)) palette_.OnSpoit(layer->Color());

  statusBar_->showMessage(neet::ToQString(layer_property::OffsetText(layer->OffsetX(), layer->OffsetY())));
  UpdateView();
}

// Drops the fraction and then clamps to a byte: an arrow at 127.8 gives 127. ControlToProp and the
// percent label share this value, so they cannot differ by rounding.
uint8_t TFormLayerProperty::SliderAlpha() const {
  return uint8_t(std::clamp(neet::TruncToInt32(alphaBar_.Pos(0)), 0, 255));
}

// prop must come in already holding the layer's own values, since fields whose controls are
// disabled are left untouched.
void TFormLayerProperty::ControlToProp(neet::TMangaLayerProp& prop, bool folder) const {
  prop.alpha = SliderAlpha();
  // The folder flag has to match the layer the list was filled for, or the same index would be
  // looked up in the wrong blend list.
  prop.mode = neet::TLayerMode(TFormLayer::Index2LayerMode(comboBoxMode_->currentIndex(), folder));
  // Settings the dialog does not offer for this kind of layer stay as the
  // layer holds them: a grey layer keeps its edge effect for the day it is
  // converted back to colour.
  const int aa = comboBoxAA_->currentIndex();
  if (comboBoxAA_->isEnabled() && aa >= 0 && aa <= 2) prop.aa = neet::TLayerAA(aa);
  prop.draft = checkBoxDraft_->isChecked();
  // The effect list is enabled for 32-bit layers only, so for other layers the effect type and
  // both edge values stay as they came in.
  if (!comboBoxEffect_->isEnabled()) return;
  if (comboBoxEffect_->currentIndex() >= 0) prop.effectType = comboBoxEffect_->currentIndex();
  prop.wcEdgePixel = neet::TruncToInt32(edgeWidthBar_.value);
  prop.wcEdgeAlpha = neet::TruncToInt32(edgeAlphaBar_.Pos(0));
}

// Starts from the layer's current record, so properties without a control here survive the write.
// A true result also tells the caller that Document() and ActLayer() are not null, which the
// handlers rely on without testing again. The name and the screen tone are not part of it.
bool TFormLayerProperty::ApplyControls() {
  neet::CMangaLayer* layer = Document() ? ActLayer() : nullptr;
  if (!layer) return false;
  neet::TMangaLayerProp prop = layer->Prop();
  ControlToProp(prop, layer->Type() == neet::layerTypeFolder);
  layer->SetProp(prop);
  return true;
}

// Repaints from two sources: the bars, picker and opacity label show the controls, while the
// swatch, colour labels and edge labels show the layer. After a change that must reach the layer
// first, call this again once it has been applied.
void TFormLayerProperty::UpdateView() {
  DocumentWindow* document = Document();
  if (!document) return;
  neet::CMangaLayer* layer = ActLayer();
  // The label's enabled state stands for "this layer has a colour", as set by Initialize, and
  // spares asking for the layer type again.
  const bool hasColour = labelColor_->isEnabled();
  const neet::TBpp32 colour = layer ? layer->Color() : neet::Bpp32(0xff000000u);

  alphaBar_.Display(surface_);
  edgeWidthBar_.Display(surface_);
  edgeAlphaBar_.Display(surface_);

  layer_property::DrawSwatch(swatch_, hasColour, colour);
  swatch_.Display(surface_, kRectSwatch.x(), kRectSwatch.y());
  // Also stores where the thumbnail sits inside the preview box; PaintBoxPreviewMouse needs those
  // offsets to turn a click into a document position.
  layer_property::DrawPreview(preview_, thumb_, &thumbX_, &thumbY_);
  preview_.Display(surface_, kRectPreview.x(), kRectPreview.y());

  const layer_property::TColourLabels labels = layer_property::ColourLabels(hasColour, colour);
  SetLabel(labelR_, labels.r);
  SetLabel(labelG_, labels.g);
  SetLabel(labelB_, labels.b);
  SetLabel(labelDensity_, labels.density);
  for (QLabel* label : {labelR_, labelG_, labelB_, labelDensity_}) label->setEnabled(hasColour);

  // With no main form there is no system setting to ask, so the headless window colour serves as
  // the background.
  palette_.UpdateView(MainForm ? MainForm->System().BGColor()
                               : neet::Bpp32(platform::WindowServices::kHeadlessWindowColor));
  if (hasColour) {
    palette_.View().Display(surface_, kRectGrad.x(), kRectGrad.y());
  } else {
    // Without a layer colour the picker shows no colours.
    neet::CImageViewWin32 idle;
    // The checker is painted on a copy, so the picker's own image stays whole for the next layer
    // that has a colour.
    idle.Copy(palette_.View());
    for (const neet::NRECT& r : {palette_.GradientRect(), palette_.HueBarRect()})
      neet::FillPanelChecker(&idle, r.x, r.y, r.w, r.h, 6, neet::Bpp32(0xffffffffu), neet::Bpp32(0xffe0e0e0u));
    idle.Display(surface_, kRectGrad.x(), kRectGrad.y());
  }

  // The percent of the opacity the layer takes, not of the arrow's place
  // between two whole values: the label and the layer window then agree.
  SetLabel(labelAlpha_, layer_property::AlphaText(SliderAlpha()));
  // Read from the layer rather than from the sliders, so during an edge drag these labels keep the
  // old values until EndDrag has applied the new ones.
  const int effect = layer ? layer->EffectType() : 0;
  SetLabel(labelEffectValue_, layer_property::EdgeWidthText(effect, layer ? layer->EffectWcPixel() : 0));
  SetLabel(labelEffectValue2_, layer_property::EdgeAlphaText(effect, layer ? layer->EffectWcAlpha() : 0));
}

// Writes the colour directly instead of through ApplyControls, which does not handle it. It does
// not mark the view dirty; EndDrag does that at the release.
void TFormLayerProperty::SetActiveColor() {
  if (!labelColor_->isEnabled()) return;
  neet::CMangaLayer* layer = Document() ? ActLayer() : nullptr;
  if (!layer) return;
  neet::TBpp32 c = palette_.GetColor();
  // The layer colour is stored opaque; transparency belongs to the layer's opacity, not to this
  // byte.
  c.a = 255;
  layer->SetColor(c);
}

void TFormLayerProperty::UpdateControl() {
  comboBoxHalftoneLine_->setEnabled(checkBoxHalftone_->isChecked());
  comboBoxHalftoneType_->setEnabled(checkBoxHalftone_->isChecked());
}

// The whole name is selected, so typing at once replaces it.
void TFormLayerProperty::OnActivate() {
  editName_->setFocus();
  editName_->selectAll();
}

// The mouse helper sees each event first. What it does not take goes to the base class, which
// keeps the dialog's other events working.
bool TFormLayerProperty::event(QEvent* event) {
  if (mouse_.Handle(event)) return true;
  return platform::ModalDialog::event(event);
}

// Decides by the starting point what the whole press means; later moves and the release follow
// pressArea_ and not the pointer's place. The swatch acts at the release, the thumbnail already at
// the press.
void TFormLayerProperty::FormMouseDown(int x, int y, neet::TButtonType button) {
  if (button != neet::btnLeft) return;
  if (kRectSwatch.contains(x, y)) {
    pressArea_ = kPressSwatch;
    return;
  }
  if (kRectPreview.contains(x, y)) {
    pressArea_ = kPressPreview;
    PaintBoxPreviewMouse(x - kRectPreview.x(), y - kRectPreview.y());
    return;
  }
  pressArea_ = kPressDialog;
  // Every bar and the picker get the press and decide for themselves whether it hit them. The
  // picker's point is made relative: a press at 100,150 reaches it as 28,52.
  alphaBar_.OnMouseDown(x, y);
  edgeWidthBar_.OnMouseDown(x, y);
  edgeAlphaBar_.OnMouseDown(x, y);
  palette_.OnMouseDown(x - kRectGrad.x(), y - kRectGrad.y(), neet::btnLeft);
  // Only a press on the square or the hue bar picks a colour: the picker
  // snaps to its rendered pixels and would change a colour it never showed.
  if (palette_.DraggingSquare() || palette_.DraggingHue()) SetActiveColor();
  UpdateView();
}

void TFormLayerProperty::FormMouseMove(int x, int y) {
  // The thumbnail always offers the hand, the swatch only when a click on it would open the
  // chooser.
  const bool hand = kRectPreview.contains(x, y) || (kRectSwatch.contains(x, y) && labelColor_->isEnabled());
  setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (pressArea_ == kPressPreview) {
    PaintBoxPreviewMouse(x - kRectPreview.x(), y - kRectPreview.y());
    return;
  }
  // Stops plain hovering (-1) and a press begun on the swatch (1) from moving a bar or the picker.
  if (pressArea_ != kPressDialog) return;
  alphaBar_.OnMouseMove(x, y);
  edgeWidthBar_.OnMouseMove(x, y);
  edgeAlphaBar_.OnMouseMove(x, y);
  palette_.OnMouseMove(x - kRectGrad.x(), y - kRectGrad.y(), neet::btnLeft);
  if (palette_.DraggingSquare() || palette_.DraggingHue()) SetActiveColor();
  UpdateView();
}

void TFormLayerProperty::FormMouseUp(int x, int y, neet::TButtonType button) {
  if (button != neet::btnLeft) return;
  if (pressArea_ == kPressSwatch) {
    pressArea_ = kPressNone;
    // Works like a button: sliding off the swatch before letting go cancels the click.
    if (kRectSwatch.contains(x, y)) PaintBoxClick();
    return;
  }
  // Also called after a press on the thumbnail, where it does no more than clear pressArea_.
  EndDrag(x, y);
}

void TFormLayerProperty::OnClose() {
  // Escape or Enter can close the dialog while a press is held, and the
  // release then goes elsewhere: left armed, the drag would follow the bare
  // pointer at the next opening and write into that layer.
  const QPoint p = mapFromGlobal(QCursor::pos());
  // No release event supplies a point here, so the pointer's present place is used. With no press
  // held, EndDrag returns before it writes anything.
  EndDrag(p.x(), p.y());
}

// Ends the press in a fixed order: note what was dragged, release the bars and the picker, take
// the final colour, write the controls to the layer, then refresh the document. The press area is
// cleared first, so a second call finds nothing left to end.
void TFormLayerProperty::EndDrag(int x, int y) {
  const int area = pressArea_;
  pressArea_ = kPressNone;
  if (area != kPressDialog) return;
  // Both flags are read before the OnMouseUp calls, because afterwards the drag states may already
  // be cleared.
  const bool effectDragged = edgeWidthBar_.dragging || edgeAlphaBar_.dragging;
  const bool pickerDragged = palette_.DraggingSquare() || palette_.DraggingHue();
  alphaBar_.OnMouseUp(x, y);
  // Cleared by hand as well, so the arrow cannot stay attached to the pointer whatever the release
  // point was.
  alphaBar_.dragging = false;
  edgeWidthBar_.OnMouseUp(x, y);
  edgeAlphaBar_.OnMouseUp(x, y);
  edgeAlphaBar_.dragging = false;
  palette_.OnMouseUp(x - kRectGrad.x(), y - kRectGrad.y(), neet::btnLeft);
  if (pickerDragged) SetActiveColor();
  UpdateView();
  if (!ApplyControls()) return;
  DocumentWindow* document = Document();
  // A changed edge needs the layer to update itself before the view is redrawn, which can take a
  // while, hence the wait cursor. Opacity and colour changes go without that step.
  if (effectDragged) {
    neet::CWaitCursorScope wait;
    ActLayer()->OnUpdate();
  }
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  document->FormResize();
  // The value labels read the layer, which has only now taken the sliders.
  UpdateView();
}

// Serves both the blend list and the anti-aliasing list: ApplyControls reads all controls, so it
// does not matter which one changed.
void TFormLayerProperty::ComboBoxModeSelect() {
  neet::CWaitCursorScope wait;
  if (!ApplyControls()) return;
  DocumentWindow* document = Document();
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  document->FormResize();
}

void TFormLayerProperty::ComboBoxEffectSelect() {
  {
    // The inner block ends the wait cursor before the dialog itself is redrawn.
    neet::CWaitCursorScope wait;
    if (ApplyControls()) {
      ActLayer()->OnUpdate();
      DocumentWindow* document = Document();
      if (neet::CMangaView* view = document->View()) view->AddDirty();
      document->FormResize();
    }
  }
  // Index 0 is the entry without an effect, so the edge bars work only from index 1 up. This is
  // set even when no layer took the change.
  const bool active = comboBoxEffect_->currentIndex() > 0;
  edgeWidthBar_.enabled = active;
  edgeAlphaBar_.enabled = active;
  // Runs last, so that the bars show their new enabled state and the labels read the effect the
  // layer has just taken.
  UpdateView();
}

void TFormLayerProperty::PaintBoxClick() {
  if (!labelColor_->isEnabled()) return;
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = document ? ActLayer() : nullptr;
  if (!layer) return;
  // The chooser takes and gives 0x00BBGGRR.
  const neet::TBpp32 colour = layer->Color();
  // Packs red into the lowest byte: r 0x12, g 0x34, b 0x56 become 0x00563412. The unpacking below
  // reverses this, and alpha is set to 255 because the chooser's value has no place for it.
  unsigned long bgr = uint32_t(colour.r) | uint32_t(colour.g) << 8 | uint32_t(colour.b) << 16;
  if (neet::ColorDialog(this, kFullOpen | kAnyColor, &bgr)) {
    neet::TBpp32 chosen;
    chosen.r = uint8_t(bgr & 0xff);
    chosen.g = uint8_t((bgr >> 8) & 0xff);
    chosen.b = uint8_t((bgr >> 16) & 0xff);
    chosen.a = 255;
    layer->SetColor(chosen);
  }
  // Done after a cancel too; the picker then returns to the colour the layer still has.
  palette_.OnSpoit(layer->Color());
  UpdateView();
  if (neet::CMangaView* view = document->View()) view->AddDirty();
  document->FormResize();
}

// Centres the document view on the point under the pointer. x and y count from the preview's
// corner and may lie outside it, even below zero, while a drag goes on beyond the edge.
void TFormLayerProperty::PaintBoxPreviewMouse(int x, int y) {
  DocumentWindow* document = Document();
  neet::CMangaLayer* layer = document ? ActLayer() : nullptr;
  neet::CMangaView* view = document ? document->View() : nullptr;
  if (!layer || !view || !view->event) return;
  int docX = 0, docY = 0;
  // Uses the offsets stored by the last DrawPreview, so the preview has to be drawn before a click
  // can be translated.
  layer_property::PreviewToDocument(x, y, thumbX_, thumbY_, thumb_.Width(), thumb_.Height(), *layer, &docX, &docY);
  view->event->OnCenter(document->Handle(), docX, docY);
  // The view's centre has moved, so the navigator is asked to follow.
  if (MainForm) MainForm->FormUpdate(update_flags::kNaviView);
}

// Reads the settings anew at each opening, so renamed presets show up. An empty name gets a number
// counted from 1: preset 0 becomes "Undefined 1".
void TFormLayerProperty::CaptionPresets() {
  for (int i = 0; i < kNamePresets; ++i) {
    std::wstring name = MainForm ? MainForm->Config().layerNames[size_t(i)] : std::wstring();
    if (name.empty()) name = L"Undefined " + std::to_wstring(i + 1);
    // A menu caption takes '&' as the accelerator mark.
    layerItems_[size_t(i)]->setText(neet::ToQString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
}

void TFormLayerProperty::SpeedButtonClick() {
  {
    neet::CWaitCursorScope wait;
    CaptionPresets();
  }
  // popup returns at once, unlike exec; the choice arrives later through LayerItemClick.
  popupMenu_->popup(QCursor::pos());
}

// Takes the name from the settings and not from the menu caption, where "A&B" stands as "A&&B".
// The empty-name fallback must match the one in CaptionPresets, or the field would get a different
// text from the one chosen. Only the field changes; the layer's name is left to the caller.
void TFormLayerProperty::LayerItemClick(int i) {
  if (i < 0 || i >= kNamePresets || !MainForm) return;
  std::wstring name = MainForm->Config().layerNames[size_t(i)];
  if (name.empty()) name = L"Undefined " + std::to_wstring(i + 1);
  editName_->setText(neet::ToQString(name));
}
