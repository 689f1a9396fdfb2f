/*
 * Blurs the active layer along a straight line, with the angle set on a dial and the length on a
 * slider. Slider, dial and panning redraw the small peek image at once through UpdateView, while
 * canvas previews wait for the timer and the throttle. Mouse events of the two image boxes are
 * handled in the form's event filter. The settings live in angle_ and the slider position, and
 * Blur copies both into the run shared by the preview and the final filter. OnShow puts them back
 * to their opening values.
 */
#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/circle_plain.h"
#include "engine/draw/line_draw.h"
#include "engine/edit/edit_scopes.h"

#include "app/windows/filters/form_filter_motion.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/filter_buttons.h"
#include "app/windows/filters/peek_box.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"

TFormFilterMotion::TFormFilterMotion(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormFilterMotion"));
  setWindowTitle(QStringLiteral("移動ぼかし"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(431, 174);

  paintBox_ = AddPeekBox(this, 8, 12, this);
  preview_.Resize(neet::kPeekSide, neet::kPeekSide);

  labelDir_ = new QLabel(QStringLiteral("方向"), this);
  labelDir_->setObjectName(QStringLiteral("LabelDir"));
  labelDir_->move(172, 16);
  labelDir_->adjustSize();
  paintBoxDir_ = new platform::ImageDisplayWidget(this);
  paintBoxDir_->setObjectName(QStringLiteral("PaintBoxDir"));
  paintBoxDir_->setGeometry(241, 14, kDialSide, kDialSide);
  // Presses, moves and releases on the dial are handled by the form's eventFilter, in the dial's
  // own coordinates.
  paintBoxDir_->installEventFilter(this);
  dial_.Resize(kDialSide, kDialSide);

  labelStrength_ = new QLabel(QStringLiteral("強さ"), this);
  labelStrength_->setObjectName(QStringLiteral("LabelStrength"));
  labelStrength_->move(172, 96);
  labelStrength_->adjustSize();
  trackBarStrength_ = new platform::TrackBar(this);
  trackBarStrength_->setObjectName(QStringLiteral("TrackBarStrength"));
  trackBarStrength_->setGeometry(233, 88, 150, 32);
  trackBarStrength_->SetMin(1);
  trackBarStrength_->SetMax(128);
  trackBarStrength_->SetFrequency(16);
  trackBarStrength_->SetPosition(kOpeningLength);
  labelStrengthValue_ = new QLabel(QString::number(kOpeningLength), this);
  labelStrengthValue_->setObjectName(QStringLiteral("LabelStrengthValue"));
  labelStrengthValue_->setGeometry(388, 96, 40, 16);
  checkBoxPreview_ = new QCheckBox(QStringLiteral("プレビュー"), this);
  checkBoxPreview_->setObjectName(QStringLiteral("CheckBoxPreview"));
  checkBoxPreview_->move(172, 124);
  checkBoxPreview_->adjustSize();
  checkBoxPreview_->setChecked(false);

  const FilterButtons buttons = AddFilterButtons(this, 264, 142);
  bitBtnOk_ = buttons.ok;
  bitBtnCancel_ = buttons.cancel;

  // Connected after the opening position is set, so building the dialog does not trigger a redraw
  // or a time stamp.
  platform::OnChange(trackBarStrength_, [this] { TrackBarStrengthChange(); });
  // Runs for the whole life of the dialog; each tick does nothing while the
  // dialog is hidden.
  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  timer_->start();
}

// The offsets are taken from the dial's centre with y pointing down, as in the image. DrawDial
// adds the sine to y in the same sense, so the line turns with the pointer.
double TFormFilterMotion::DialAngle(int x, int y) { return neet::Atan3(y - kDialSide / 2, x - kDialSide / 2); }

int TFormFilterMotion::Length() const { return trackBarStrength_->Position(); }

// Sets only the part of the layer the peek starts on; angle and length are reset in OnShow.
void TFormFilterMotion::Initialize() {
  neet::CMangaLayer* layer = ActLayer();
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  neet::PeekInitialOffset(child ? child->Engine() : nullptr, layer, &pan_.offsetX, &pan_.offsetY);
}

void TFormFilterMotion::OnShow() {
  angle_ = 0.0;
  {
    // While this scope lives TrackBarStrengthChange returns at once, so the reset does not count
    // as a change by the user. The label and the peek are therefore brought up to date by hand
    // below.
    SuppressScope quiet(*this);
    trackBarStrength_->SetPosition(kOpeningLength);
  }
  labelStrengthValue_->setText(QString::number(kOpeningLength));
  if (checkBoxPreview_->isChecked()) {
    // The pair equals the angle and length just set, which are the ones UpdateChild draws next.
    throttle_.Previewed({0.0, kOpeningLength});
    UpdateChild();
  } else {
    throttle_.Forget();
  }
  UpdateView(true);
}

void TFormFilterMotion::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

// With full false the effect keeps its default kind and the peek is drawn without the blur
// settings, as happens while the dial is dragged. The dial itself is redrawn either way.
void TFormFilterMotion::UpdateView(bool full) {
  neet::PeekEffect effect;
  if (full) {
    effect.kind = neet::PeekEffect::kMotionBlur;
    effect.length = Length();
    effect.angle = angle_;
  }
  neet::DrawLayerPeek(&preview_, ActLayer(), pan_.offsetX, pan_.offsetY, effect);
  preview_.Display(paintBox_);
  DrawDial();
}

void TFormFilterMotion::DrawDial() {
  constexpr double kCentre = kDialSide / 2 + 0.5;
  // The line reaches 0.8 of half the side from the centre, and the disc's radius is one pixel
  // more, so the line ends inside the disc.
  constexpr double kHalfLine = 0.8 * kDialSide / 2;
  dial_.Fill(neet::Bpp32(0xffffffffu));
  neet::CCircleInfo<neet::TBpp32> disc;
  disc.color = neet::Bpp32(0xffa0a0a0u);
  neet::FillCircleAA(static_cast<neet::CImage32*>(&dial_), kCentre, kCentre, kHalfLine + 1.0, &disc);
  // The line is drawn from the centre to both sides, so angles half a turn apart look alike.
  const double dx = kHalfLine * std::cos(angle_), dy = kHalfLine * std::sin(angle_);
  neet::DrawLineAA<neet::CImage32>(&dial_, int(kCentre + dx), int(kCentre + dy), 255, int(kCentre - dx),
                                   int(kCentre - dy), 255, neet::Bpp32(0xff000000u));
  neet::DrawPreviewBorder(&dial_);
  dial_.Display(paintBoxDir_);
}

void TFormFilterMotion::TrackBarStrengthChange() {
  if (suppress) return;
  // Only the time is noted for the canvas; the preview follows from the timer. The number beside
  // the slider is also left to the next tick.
  throttle_.Changed(neet::NTick());
  UpdateView(true);
}

void TFormFilterMotion::TimerTimer() {
  if (!isVisible()) return;
  labelStrengthValue_->setText(QString::number(Length()));
  // Visibility was checked above, so true is passed for it. The label is refreshed before this
  // test and so follows the slider even with the preview off.
  if (throttle_.Due(neet::NTick(), true, checkBoxPreview_->isChecked(), {angle_, Length()})) UpdateChild();
}

void TFormFilterMotion::PaintBoxDirMouse(int x, int y) {
  throttle_.Changed(neet::NTick());
  angle_ = DialAngle(x, y);
  // Shows the plain peek during the drag; PaintBoxDirMouseUp brings the blurred one back.
  UpdateView(false);
}

void TFormFilterMotion::PaintBoxDirMouseUp() { UpdateView(true); }

bool TFormFilterMotion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBox_) {
    // The call updates pan_ and reports which kind of redraw is needed, if one is.
    const PeekRedraw redraw = PeekBoxMouse(event, pan_);
    if (redraw != PeekRedraw::kNone) UpdateView(redraw == PeekRedraw::kFull);
  } else if (watched == paintBoxDir_) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint p = mouse->position().toPoint();
      // For a move Qt reports no button here, so the test for a drag below looks at the held
      // buttons instead.
      const bool left = mouse->button() == Qt::LeftButton;
      if ((type == QEvent::MouseButtonPress && left) ||
          (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)))
        PaintBoxDirMouse(p.x(), p.y());
      if (type == QEvent::MouseButtonRelease && left) PaintBoxDirMouseUp();
    }
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

// Only the length follows the scale: 40 at scale 0.5 blurs over 20, while the angle stays. A
// target with neither image returns true, since having nothing to do is not a failure.
CheckedFilterRun TFormFilterMotion::Blur() const {
  const double length = Length(), angle = angle_;
  return [length, angle](const neet::CFilterInfo& info, const FilterTarget& target, double scale) {
    if (target.image32) return neet::MotionBlur(&info, target.image32, length * scale, angle);
    if (target.image8) return neet::MotionBlur(&info, target.image8, length * scale, angle);
    return true;
  };
}

void TFormFilterMotion::UpdateChild() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), true, Blur());
}

void TFormFilterMotion::Filter() {
  if (!MainForm) return;
  // MotionBlur reports success as a bool, so the run goes to the checked variant, which takes that
  // result.
  ApplyCheckedLayerFilter(MainForm->AC(), "Filter (MotionBlur)", Kinds(), Blur());
}
