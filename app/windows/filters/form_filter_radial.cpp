/*
 * Shows a radially blurred thumbnail of the whole layer and lets the pointer set the blur's centre
 * on it. Initialize has to run first: it picks the centre, fits the thumbnail and fills thumb32_
 * and thumb8_, from which UpdateView redraws without going back to the layer's pixels. The centre
 * is kept in layer pixels, so Filter uses it as it stands, while UpdateView multiplies it by
 * fit_.scale and PaintBoxMouse divides by that scale.
 */
#include "engine/document/layer_peek_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/blur_radial.h"
#include "engine/draw/circle_plain.h"
#include "engine/draw/filter_info.h"
#include "engine/edit/filter_area.h"
#include "engine/image/rect.h"
#include "engine/image/tile_blit.h"

#include "app/windows/filters/form_filter_radial.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/filter_buttons.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"

namespace {

constexpr int kOpeningStrength = 25;

// v truncated toward zero and held to the int range (NaN gives 0).
int SaturatedInt(double v) {
  // NaN is the one value unequal to itself. It would fail both range tests below and reach the
  // cast, which C++ leaves undefined for NaN and for values outside the int range.
  if (!(v == v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

// Blurs a tiled copy, so the thumbnail itself stays sharp; blurring it in place would pile up with
// every redraw. If the copy fails, nothing is drawn and the checkerboard stays visible.
template <class Tile, class Plain>
void DrawBlurredThumb(neet::CImage32* surface, const Plain& thumb, const neet::CFilterInfo& info, double strength,
                      int cx, int cy, int x, int y) {
  Tile tiles;
  if (!tiles.Copy(&thumb)) return;
  // cx and cy count from the thumbnail's own corner; x and y only place the finished result in the
  // box.
  neet::RadialBlur(&info, &tiles, strength, cx, cy, 0);
  neet::CBltInfo<neet::TBpp32> blend;
  blend.type = neet::bltNormal;
  blend.colour = neet::Bpp32(0xff000000u);
  neet::BltP(&blend, surface, x, y, tiles, 0, 0, tiles.Width(), tiles.Height());
}

}  // namespace

TFormFilterRadial::TFormFilterRadial(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormFilterRadial"));
  setWindowTitle(QStringLiteral("放射状ぼかし"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(402, 164);

  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(8, 8, kBoxSide, kBoxSide);
  paintBox_->installEventFilter(this);
  preview_.Resize(kBoxSide, kBoxSide);

  labelStrength_ = new QLabel(QStringLiteral("強さ"), this);
  labelStrength_->setObjectName(QStringLiteral("LabelStrength"));
  labelStrength_->move(170, 20);
  labelStrength_->adjustSize();
  trackBarStrength_ = new platform::TrackBar(this);
  trackBarStrength_->setObjectName(QStringLiteral("TrackBarStrength"));
  trackBarStrength_->setGeometry(228, 12, 130, 32);
  trackBarStrength_->SetMin(1);
  trackBarStrength_->SetMax(256);
  trackBarStrength_->SetFrequency(32);
  trackBarStrength_->SetPosition(kOpeningStrength);
  labelStrengthValue_ = new QLabel(QString::number(kOpeningStrength), this);
  labelStrengthValue_->setObjectName(QStringLiteral("LabelStrengthValue"));
  labelStrengthValue_->setGeometry(362, 20, 36, 16);

  const FilterButtons buttons = AddFilterButtons(this, 236, 132);
  bitBtnOk_ = buttons.ok;
  bitBtnCancel_ = buttons.cancel;

  platform::OnChange(trackBarStrength_, [this] { TrackBarStrengthChange(); });
}

TFormFilterRadial::ThumbFit TFormFilterRadial::FitThumb(int layerWidth, int layerHeight) {
  ThumbFit fit;
  // Sides below 1 count as 1, which keeps the divisions for the scale from dividing by zero.
  const int lw = std::max(1, layerWidth), lh = std::max(1, layerHeight);
  neet::NRECT r;
  neet::FitRect(kBoxSide, kBoxSide, lw, lh, r);
  fit.w = std::clamp(r.w, 1, kBoxSide);
  fit.h = std::clamp(r.h, 1, kBoxSide);
  // A 3000 × 1500 layer fits as 150 × 75: x is 75 − 75 = 0 and y is 75 − 37 = 38, as the halves
  // are whole numbers.
  fit.x = kBoxSide / 2 - fit.w / 2;
  fit.y = kBoxSide / 2 - fit.h / 2;
  // The smaller ratio matters when a side was raised to 1: a 1 × 20000 layer has the ratios 1 and
  // 150 / 20000 = 0.0075, and only the second tells the true reduction.
  fit.scale = std::min(double(fit.w) / lw, double(fit.h) / lh);
  return fit;
}

int TFormFilterRadial::ToLayer(int boxPosition, int offset, double scale) {
  // With offset 38 and scale 0.05, box position 58 gives 20 / 0.05 = 400 and position 0 gives
  // −760, a point before the layer's edge. Such negative results are kept, not clamped to the
  // layer.
  return SaturatedInt((double(boxPosition) - offset) * 1.0 / scale);
}

void TFormFilterRadial::Initialize() {
  DocumentWindow* child = ActDocument();
  neet::CMangaEngine* document = child ? child->Engine() : nullptr;
  neet::CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  // Without a document or layer, the centre, the fit and the thumbnail stay as they were, and the
  // rebuild is not counted.
  if (!document || !layer) return;
  // The page's centre, in the layer's own pixels: a layer grown past the
  // page's left or top edge starts before the page.
  centreX_ = document->Width() / 2 - layer->OffsetX();
  // On a page 3000 high with a layer offset of −100, the centre is 1500 + 100 = 1600 in layer
  // pixels.
  centreY_ = document->Height() / 2 - layer->OffsetY();
  // A selection overrides the page's centre with the middle of its bounds. With no mask, or with
  // empty bounds, the page's centre set above stands.
  if (const neet::CImageTile8* mask = neet::FilterSelectionMask(document)) {
    const neet::NRECT bounds = mask->AllocatedRectDetail();
    if (!bounds.IsNull()) {
      centreX_ = bounds.x + bounds.w / 2 - layer->OffsetX();
      centreY_ = bounds.y + bounds.h / 2 - layer->OffsetY();
    }
  }
  fit_ = FitThumb(layer->Width(), layer->Height());
  thumb32_.Resize(fit_.w, fit_.h);
  thumb8_.Resize(fit_.w, fit_.h);
  // Both images are cleared first, so nothing from an earlier entry can remain where UpdateThumb
  // writes no pixels.
  thumb32_.Fill(neet::TBpp32{});
  thumb8_.Fill(neet::TBpp8(0));
  layer->UpdateThumb(&thumb32_, &thumb8_);
  ++thumbBuilds_;
}

void TFormFilterRadial::OnShow() {
  // TrackBarStrengthChange leaves the label alone while suppress is set, so the number is brought
  // up to date here.
  labelStrengthValue_->setText(QString::number(trackBarStrength_->Position()));
  UpdateView();
}

void TFormFilterRadial::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

void TFormFilterRadial::UpdateView() {
  // The background is filled anew each time: it removes the old marker and shows through the clear
  // parts of the thumbnail blended over it.
  preview_.FillChecker(neet::Bpp32(0xffffffffu), neet::Bpp32(0xffe8e8e8u), 5);
  // For a 3000 × 1500 layer at scale 0.05, the centre 1500, 750 becomes 75, 37 after truncation.
  // The marker adds the offsets 0 and 38 and lands at 75, 75.
  const int cx = SaturatedInt(centreX_ * fit_.scale), cy = SaturatedInt(centreY_ * fit_.scale);
  neet::CFilterInfo info;
  info.rect = neet::NRECT(0, 0, kBoxSide, kBoxSide);
  // The strength shrinks with the picture, so that the blur keeps its proportion: 25 at scale 0.05
  // becomes 1.25.
  const double strength = trackBarStrength_->Position() * fit_.scale;
  const neet::CMangaLayer* layer = ActLayer();
  // With no layer the colour thumbnail is drawn. A type that is neither 32-bit nor 8-bit shows the
  // marker on the bare checkerboard.
  const neet::TLayerType type = layer ? layer->Type() : neet::layerType32;
  if (type == neet::layerType32)
    DrawBlurredThumb<neet::CImageTile32>(&preview_, thumb32_, info, strength, cx, cy, fit_.x, fit_.y);
  else if (type == neet::layerType8)
    DrawBlurredThumb<neet::CImageTile8>(&preview_, thumb8_, info, strength, cx, cy, fit_.x, fit_.y);
  // The marker: a white ring with a black rim around a black dot.
  const double mx = double(cx) + fit_.x, my = double(cy) + fit_.y;
  neet::CCircleInfo<neet::TBpp32> disc;
  auto* surface = static_cast<neet::CImage32*>(&preview_);
  // The discs go from largest to smallest, each covering the middle of the one before. What stays
  // visible is a rim 1.5 pixels wide, a ring 3 wide and the dot.
  for (auto [radius, colour] : {std::pair{8.5, 0xff000000u}, {7.0, 0xffffffffu}, {4.0, 0xff000000u}}) {
    disc.color = neet::Bpp32(colour);
    neet::FillCircleAA(surface, mx, my, radius, &disc);
  }
  preview_.Display(paintBox_);
}

void TFormFilterRadial::TrackBarStrengthChange() {
  if (suppress) return;
  UpdateView();
  labelStrengthValue_->setText(QString::number(trackBarStrength_->Position()));
}

void TFormFilterRadial::PaintBoxMouse(int x, int y) {
  centreX_ = ToLayer(x, fit_.x, fit_.scale);
  centreY_ = ToLayer(y, fit_.y, fit_.scale);
  UpdateView();
}

bool TFormFilterRadial::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBox_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A press names its button in button(), but for a move Qt reports no button there and lists
    // the held ones in buttons(), hence the two tests.
    const bool left = event->type() == QEvent::MouseButtonPress ? mouse->button() == Qt::LeftButton
                                                                 : bool(mouse->buttons() & Qt::LeftButton);
    if (left) PaintBoxMouse(int(mouse->position().x()), int(mouse->position().y()));
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormFilterRadial::Filter() {
  const double strength = trackBarStrength_->Position();
  // Local copies let the callback hold plain numbers instead of reaching into the dialog for its
  // members.
  const int cx = centreX_, cy = centreY_;
  ApplyCheckedLayerFilter(ActDocument(), "Filter (RadialBlur)", Kinds(),
                          [=](const neet::CFilterInfo& info, const FilterTarget& target, double) {
                            // The blur's own result is passed back to the checked run; a target
                            // with neither image counts as done.
                            if (target.image32) return neet::RadialBlur(&info, target.image32, strength, cx, cy, 0);
                            if (target.image8) return neet::RadialBlur(&info, target.image8, strength, cx, cy, 0);
                            return true;
                          });
}
