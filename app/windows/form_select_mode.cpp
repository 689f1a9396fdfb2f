/*
 * Edits two pairs of colour and opacity on copies held by the dialog. Execute loads the copies
 * from the system, runs the dialog and writes them back after OK. In between, the event filter
 * sends mouse input on the surface to the sliders and left presses on a swatch to ChooseColour,
 * and UpdateView redraws sliders, swatches and numbers from the copies. The surface fills the form
 * from its top left corner, so slider rectangles and mouse positions share the form's coordinates.
 */
#include "engine/document/manga_system.h"
#include "engine/image/pixel_helpers.h"

#include "app/windows/form_select_mode.h"

#include <QLabel>
#include <QMouseEvent>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/image_display_widget.h"

namespace {

// The second pair lies 92 pixels below the first: 36 becomes 128 for the sliders and 64 becomes
// 156 for the swatches.
constexpr QRect kAlpha(89, 36, 145, 21);
constexpr QRect kAlpha2(89, 128, 145, 21);
constexpr QRect kSwatch(89, 64, 17, 17);
constexpr QRect kSwatch2(89, 156, 17, 17);

// The scale runs 0..255; the arrow stays within the opacities kept.
void SetUp(neet::CMultiTrackBar& slider, const QRect& r) {
  slider.InitPos(r.x(), r.y(), r.width(), r.height());
  slider.InitRange(0, 255, TFormSelectMode::kAlphaMax);
  slider.SetMinOp(TFormSelectMode::kAlphaMin);
  // Adds the single arrow that Pos(0) and SetPos(0) refer to; Execute replaces this starting
  // position.
  slider.AddPos(255);
}

// The label shows the slider's value as a whole number, rewritten only when
// it changes.
void ShowValue(QLabel* label, const neet::CMultiTrackBar& slider) {
  const QString text = QString::number(static_cast<int>(slider.Pos(0)));
  if (label->text() != text) label->setText(text);
}

}  // namespace

TFormSelectMode::TFormSelectMode(QWidget* parent) : ValueDialog(parent, true) {
  setObjectName(QStringLiteral("FormSelectMode"));
  setWindowTitle(QStringLiteral("選択範囲カラー設定"));
  setFixedSize(287, 238);

  surface_ = new platform::ImageDisplayWidget(this);
  surface_->setGeometry(0, 0, 287, 238);
  // The surface covers the whole form, so it must lie beneath the labels, swatches and buttons.
  surface_->lower();
  surface_->installEventFilter(this);

  Caption(this, "LabelEmphasis", QStringLiteral("選択範囲外の強調"), 12, 12);
  Caption(this, "LabelTrans", QStringLiteral("不透明度"), 20, 40);
  labelAlpha_ = Caption(this, "LabelAlpha", QString(), 240, 40);
  // The label is created empty and filled later, so it gets a fixed size with room for the number.
  labelAlpha_->resize(40, 16);
  Caption(this, "LabelColor", QStringLiteral("カラー"), 20, 66);
  Caption(this, "LabelQuickMask", QStringLiteral("クイックマスク (選択ペン)"), 12, 104);
  Caption(this, "LabelQuickTrans", QStringLiteral("不透明度"), 20, 132);
  labelAlpha2_ = Caption(this, "LabelAlpha2", QString(), 240, 132);
  labelAlpha2_->resize(40, 16);
  Caption(this, "LabelQuickColor", QStringLiteral("カラー"), 20, 158);

  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(kSwatch);
  paintBox_->installEventFilter(this);
  paintBox2_ = new platform::ImageDisplayWidget(this);
  paintBox2_->setObjectName(QStringLiteral("PaintBox2"));
  paintBox2_->setGeometry(kSwatch2);
  paintBox2_->installEventFilter(this);
  swatch1_.Resize(kSwatch.width(), kSwatch.height());
  swatch2_.Resize(kSwatch2.width(), kSwatch2.height());

  SetUp(slider1_, kAlpha);
  SetUp(slider2_, kAlpha2);
  PlaceButtons(56, 190);
  UpdateView();
}

void TFormSelectMode::UpdateView() {
  slider1_.Display(surface_);
  slider2_.Display(surface_);
  swatch1_.Fill(colour1_);
  swatch1_.Display(paintBox_);
  swatch2_.Fill(colour2_);
  swatch2_.Display(paintBox2_);
  ShowValue(labelAlpha_, slider1_);
  ShowValue(labelAlpha2_, slider2_);
}

void TFormSelectMode::ChooseColour(int which) {
  // A reference, so the choice made below lands directly in the member; any index but 0 means the
  // quick mask.
  neet::TBpp32& colour = which == 0 ? colour1_ : colour2_;
  // The chooser takes the colour in the other channel order and without alpha, so it is converted
  // on the way in and again on the way out.
  uint32_t value = colour.Value();
  neet::RGB2BGR(&value);
  unsigned long bgr = value & 0xffffff;
  constexpr unsigned long kFullOpen = 0x2, kAnyColor = 0x100;
  if (neet::ColorDialog(this, kFullOpen | kAnyColor, &bgr)) {
    value = static_cast<uint32_t>(bgr);
    neet::RGB2BGR(&value);
    // The chooser returns no alpha, so the colour is made opaque again: 0x123456 is kept as
    // 0xff123456.
    colour = neet::Bpp32(0xff000000 | (value & 0xffffff));
  }
  UpdateView();
}

bool TFormSelectMode::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // These three types carry a QMouseEvent, which makes the cast below valid; everything else goes
  // to the base class first.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return ValueDialog::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == surface_) {
    const QPoint p = mouse->position().toPoint();
    // Both sliders get the moves and releases wherever the pointer is, so a drag that leaves a
    // slider's rectangle can still be followed and ended. Only a left press is passed on as a
    // start.
    for (neet::CMultiTrackBar* slider : {&slider1_, &slider2_}) {
      if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        slider->OnMouseDown(p.x(), p.y());
      else if (type == QEvent::MouseMove)
        slider->OnMouseMove(p.x(), p.y());
      else if (type == QEvent::MouseButtonRelease)
        slider->OnMouseUp(p.x(), p.y());
    }
    UpdateView();
    return true;
  }
  if ((watched == paintBox_ || watched == paintBox2_) && type == QEvent::MouseButtonPress &&
      mouse->button() == Qt::LeftButton) {
    ChooseColour(watched == paintBox_ ? 0 : 1);
    return true;
  }
  return ValueDialog::eventFilter(watched, event);
}

int TFormSelectMode::Execute(neet::CMangaSystem& system) {
  // Loading on every run discards what an earlier, cancelled run left in the sliders and swatches.
  slider1_.SetPos(0, system.selectAlpha);
  colour1_ = system.selectColor;
  slider2_.SetPos(0, system.quickMaskAlpha);
  colour2_ = system.quickMaskColor;
  UpdateView();
  const int result = ShowModal();
  if (result != platform::kModalOk) return result;
  system.selectColor = colour1_;
  // The cast to int drops a fraction exactly as ShowValue does, so the stored opacity equals the
  // number on the label.
  system.selectAlpha = static_cast<uint8_t>(static_cast<int>(slider1_.Pos(0)));
  system.quickMaskColor = colour2_;
  system.quickMaskAlpha = static_cast<uint8_t>(static_cast<int>(slider2_.Pos(0)));
  // Comes after the values are stored, so the redraw can use them; with no main form or no active
  // document there is nothing to refresh.
  if (MainForm && MainForm->AC()) MainForm->AC()->UpdateView();
  return result;
}

void TFormSelectMode::OnActivate() {
  UpdateView();
  FocusOk();
}
