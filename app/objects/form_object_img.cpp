/*
 * Runs the image property dialog. GetStyle loads an object's properties into the controls, and
 * SetStyle reads them back into a property record, leaving the name to the caller. The slider and
 * the preview are not widgets but pixels of surface_, so eventFilter turns mouse events of the
 * picture behind the controls into slider calls and UpdateView paints the surface again. GetStyle
 * draws nothing itself; the drawing follows when the dialog is shown. A mouse release ends in
 * ApplyLive, which writes the controls into the target object and has the active document redraw.
 */
#include "engine/base/number_strings.h"
#include "engine/document/manga_vector.h"
#include "engine/image/blend_ops.h"

#include "app/objects/form_object_img.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "app/objects/object_dialog_values.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/dark_scheme.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"
#include "platform/qt/name_field.h"

namespace {

constexpr int kWidth = 392, kHeight = 236;
// Side of a checker square in the preview, in pixels: columns 0 to 5 have one shade, 6 to 11 the
// other.
constexpr int kImgCell = 6;

// The input method is switched off so that digits go straight into the field instead of through a
// composition.
QLineEdit* NumberEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, w, 21);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

// The arrows are placed from the buddy's geometry, so the edit must have its own first. QRect's
// right() is the last column inside, hence the 1 added: an edit at 236 of width 60 ends at 295 and
// the arrows start at 296.
platform::UpDown* Arrows(QWidget* parent, const char* name, QLineEdit* buddy, int min, int max, int position) {
  auto* arrows = new platform::UpDown(parent);
  arrows->setObjectName(QString::fromLatin1(name));
  arrows->setGeometry(buddy->geometry().right() + 1, buddy->y(), 16, 21);
  arrows->SetMin(min);
  arrows->SetMax(max);
  arrows->SetBuddy(buddy);
  arrows->SetPosition(position);
  // 20000 typed is the largest value, not the 2000 typed on the way.
  arrows->SetLimitsTyped(true);
  return arrows;
}

QLabel* ImgCaption(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->move(x, y);
  return l;
}

}  // namespace

TFormObjectImg::TFormObjectImg(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormObjectImg"));
  setWindowTitle(QStringLiteral("画像オブジェクトのプロパティ"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kWidth, kHeight);
  // Created before the other children because Qt stacks siblings in order of creation: the picture
  // has to lie beneath the controls or it would cover them.
  formSurface_ = new platform::ImageDisplayWidget(this);
  formSurface_->setObjectName(QStringLiteral("FormSurface"));
  formSurface_->setGeometry(0, 0, kWidth, kHeight);
  // Without tracking Qt reports moves only while a button is held; the slider is told of the
  // others too.
  formSurface_->setMouseTracking(true);
  formSurface_->installEventFilter(this);
  // As large as the dialog, so a mouse position on the picture is also a position on the surface
  // and needs no conversion for the slider.
  surface_.Resize(kWidth, kHeight);
  surface_.Fill(neet::Bpp32(platform::WindowGround(*this)));
  preview_.Resize(kPreviewW, kPreviewH);

  ImgCaption(this, "LabelName", "名前", 166, 13);
  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(236, 10, 148, 21);
  platform::MakeNameField(editName_);
  ImgCaption(this, "LabelOpacity", "不透明度", 166, 43);
  labelAlpha_ = ImgCaption(this, "LabelAlpha", "100%", kAlphaX, kAlphaY + kAlphaH + 2);
  // No layout widens the label when its text changes, so room for "100%" is kept even when a
  // shorter text is shown first.
  labelAlpha_->setMinimumWidth(40);
  ImgCaption(this, "LabelReso", "解像度", 166, 91);
  comboBoxDpi_ = new QComboBox(this);
  comboBoxDpi_->setObjectName(QStringLiteral("ComboBoxDpi"));
  comboBoxDpi_->setEditable(true);
  // A typed resolution is a value, not a new entry of the list.
  comboBoxDpi_->setInsertPolicy(QComboBox::NoInsert);
  comboBoxDpi_->setGeometry(236, 88, 80, 21);
  comboBoxDpi_->addItems({QStringLiteral("75"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("600")});
  // Adding entries to the empty box selects the first, 75; its text is replaced without touching
  // the list.
  comboBoxDpi_->setEditText(QStringLiteral("150"));
  comboBoxDpi_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  ImgCaption(this, "LabelDpiUnit", "dpi", 320, 91);
  ImgCaption(this, "LabelMul", "拡大率", 166, 119);
  editZoom_ = NumberEdit(this, "EditZoom", 236, 116, 60);
  upDownZoom_ = Arrows(this, "UpDownZoom", editZoom_, 1, 10000, 100);
  upDownZoom_->SetIncrement(10);
  ImgCaption(this, "LabelZoomPercent", "%", 318, 119);
  ImgCaption(this, "LabelRepeat", "繰り返し", 166, 147);
  ImgCaption(this, "LabelRepeatX", "X", 236, 147);
  editRepeatX_ = NumberEdit(this, "EditRepeatX", 248, 144, 44);
  upDownRepeatX_ = Arrows(this, "UpDownRepeatX", editRepeatX_, 1, 1024, 1);
  ImgCaption(this, "LabelRepeatY", "Y", 314, 147);
  editRepeatY_ = NumberEdit(this, "EditRepeatY", 326, 144, 44);
  upDownRepeatY_ = Arrows(this, "UpDownRepeatY", editRepeatY_, 1, 1024, 1);

  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnOk_->setGeometry(226, 178, 75, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(309, 178, 75, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, kHeight - 20, kWidth, 20);

  // The slider is placed in surface coordinates. Its single position has index 0, the one GetStyle
  // sets and SliderAlpha reads.
  alphaBar_.InitPos(kAlphaX, kAlphaY, kAlphaW, kAlphaH);
  alphaBar_.InitRange(0, 255, 255);
  alphaBar_.AddPos(0);
}

// Because the fraction is dropped, 100% stands for full opacity alone: 254 gives 99.6 and reads
// 99%, 128 gives 50.2 and reads 50%.
QString TFormObjectImg::AlphaText(double value) {
  return QString::number(int(value / 255.0 * 100.0)) + QLatin1Char('%');
}

// A null object leaves the controls and the remembered magnification as they were. The target is
// set separately through SetTarget.
void TFormObjectImg::GetStyle(const neet::CMangaVector* object) {
  if (!object) return;
  const neet::TMangaVectorProp& p = object->prop;
  editName_->setText(neet::ToQString(p.name));
  alphaBar_.SetPosForce(0, p.alpha);
  comboBoxDpi_->setEditText(QString::number(p.dpi));
  upDownZoom_->SetPosition(object_dialog::RoundAway(p.zoomx * 100.0));
  // Read back from the up-down instead of kept from the calculation, because SetStyle compares it
  // with what the same control returns; a difference between the two would look like an edit by
  // the user.
  shownZoom_ = upDownZoom_->Position();
  shownZoomX_ = p.zoomx;
  shownZoomY_ = p.zoomy;
  upDownRepeatX_->SetPosition(p.repeatx);
  upDownRepeatY_->SetPosition(p.repeaty);
}

// The clamp comes before the cast, which would otherwise wrap: 256 would become 0, fully
// transparent. SetStyle and the label both go through here and so agree.
uint8_t TFormObjectImg::SliderAlpha() const { return uint8_t(std::clamp(int(alphaBar_.Pos(0)), 0, 255)); }

void TFormObjectImg::SetStyle(neet::TMangaVectorProp& prop) const {
  prop.alpha = SliderAlpha();
  const int zoom = upDownZoom_->TypedLimited();
  // The percentage shown at opening stands for the object's own pair, also
  // after a live apply of another one, so that returning to it shows the
  // object as it was.
  if (zoom != shownZoom_) {
    // A new percentage applies to both directions: an object of 1.5 by 0.5 is shown as 150, and
    // typing 160 makes it 1.6 by 1.6.
    prop.zoomx = prop.zoomy = zoom / 100.0;
  } else {
    // This also keeps what rounding to whole percent dropped: 0.333 is shown as 33 and comes back
    // as 0.333, not 0.33.
    prop.zoomx = shownZoomX_;
    prop.zoomy = shownZoomY_;
  }
  prop.repeatx = upDownRepeatX_->TypedLimited();
  prop.repeaty = upDownRepeatY_->TypedLimited();
  // The displayed size divides by the resolution: only whole dpi of 1 or
  // more are taken.
  int32_t dpi = 0;
  if (neet::ParseTypedInt32(comboBoxDpi_->currentText().trimmed().toStdString(), dpi) && dpi >= 1) prop.dpi = dpi;
}

void TFormObjectImg::UpdateView() {
  if (!MainForm || !MainForm->AC()) return;
  surface_.Fill(neet::Bpp32(platform::WindowGround(*this)));
  alphaBar_.Blt(&surface_);
  // The preview: a checker, the thumbnail centred, a half-black frame.
  for (int y = 0; y < kPreviewH; ++y) {
    neet::TBpp32* row = preview_.PixelAddressNC(0, y);
    // Adding the two cell numbers shifts the pattern by one cell per band of rows: (0, 0) is
    // white, (6, 0) grey and (6, 6) white again.
    for (int x = 0; x < kPreviewW; ++x)
      row[x] = ((x / kImgCell + y / kImgCell) % 2) ? neet::Bpp32(0xffe0e0e0u) : neet::Bpp32(0xffffffffu);
  }
  const int tw = Thumbnail.Width();
  const int th = Thumbnail.Height();
  // A thumbnail 100 wide starts at 75 - 50 = 25. One 200 wide starts at -25, which is why the
  // loops below skip pixels outside the preview.
  const int x0 = kPreviewW / 2 - tw / 2;
  const int y0 = kPreviewH / 2 - th / 2;
  for (int y = 0; y < th; ++y) {
    if (y0 + y < 0 || y0 + y >= kPreviewH) continue;
    for (int x = 0; x < tw; ++x) {
      if (x0 + x < 0 || x0 + x >= kPreviewW) continue;
      neet::PixelSet(preview_.PixelAddressNC(x0 + x, y0 + y), Thumbnail.PixelAddressNC(x, y), 255);
    }
  }
  // Last column and row of the thumbnail: 100 wide from 25 ends at 124. At least 1 is added, so an
  // empty or one-pixel thumbnail still gets a frame of two by two.
  const int right = x0 + std::max(tw - 1, 1);
  const int bottom = y0 + std::max(th - 1, 1);
  const neet::TBpp32 black = neet::Bpp32(0xff000000u);
  // Checks the bounds itself, since the frame of a thumbnail larger than the preview lies partly
  // or wholly outside it.
  auto plot = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kPreviewW || y >= kPreviewH) return;
    neet::PixelSet(preview_.PixelAddressNC(x, y), &black, 128);
  };
  for (int x = x0; x <= right; ++x) {
    plot(x, y0);
    plot(x, bottom);
  }
  // The sides leave out the top and bottom rows: the corners are already drawn, and blending them
  // twice would make them darker.
  for (int y = y0 + 1; y < bottom; ++y) {
    plot(x0, y);
    plot(right, y);
  }
  for (int y = 0; y < kPreviewH; ++y)
    std::copy_n(preview_.PixelAddressNC(0, y), kPreviewW, surface_.PixelAddressNC(kPreviewX, kPreviewY + y));
  surface_.Display(formSurface_, 0, 0);
  // The percent of the opacity the object takes, as the dialog shows it
  // again at the next opening.
  const QString text = AlphaText(SliderAlpha());
  // Setting the text only when it differs spares the label needless updates while the slider is
  // dragged.
  if (labelAlpha_->text() != text) labelAlpha_->setText(text);
}

// Without an active document the target is not written either. The target is not owned here, so it
// must stay alive until SetTarget replaces it.
void TFormObjectImg::ApplyLive() {
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  if (!document || !target_) return;
  SetStyle(target_->prop);
  document->FormResize();
}

bool TFormObjectImg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == formSurface_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      // Qt sends a double click in place of the second press, so it is handled as a press;
      // otherwise a quick second click on the slider would be lost.
      case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) alphaBar_.OnMouseDown(int(m->position().x()), int(m->position().y()));
        UpdateView();
        return true;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        alphaBar_.OnMouseMove(int(m->position().x()), int(m->position().y()));
        // A drag redraws the dialog alone; the document follows at the release.
        if (alphaBar_.dragging) UpdateView();
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        alphaBar_.OnMouseUp(int(m->position().x()), int(m->position().y()));
        alphaBar_.dragging = false;
        UpdateView();
        // Applied on a release of any button, whether or not the slider moved, so numbers typed
        // into the edits reach the document here as well.
        ApplyLive();
        return true;
      }
      default:
        break;
    }
  }
  return platform::ModalDialog::eventFilter(watched, event);
}
