/*
 * Puts noise on a small peek of the active layer and, through Filter, on the layer itself.
 * Initialize comes first: it seeds the generator and places the pan. After that OnShow, the
 * slider, the list and a drag in the peek all end in UpdateView, which reads the controls afresh
 * at each redraw. Filter reads the same two controls once and hands them to ApplyLayerFilter
 * inside a callback.
 */
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/noise.h"

#include "app/windows/filters/form_filter_noise.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/filter_buttons.h"
#include "app/windows/filters/peek_box.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"

namespace {

constexpr int kOpeningStrength = 32;

}  // namespace

TFormFilterNoise::TFormFilterNoise(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormFilterNoise"));
  setWindowTitle(QStringLiteral("ノイズ"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(432, 166);

  paintBox_ = AddPeekBox(this, 8, 8, this);
  preview_.Resize(neet::kPeekSide, neet::kPeekSide);

  labelStrength_ = new QLabel(QStringLiteral("強度"), this);
  labelStrength_->setObjectName(QStringLiteral("LabelStrength"));
  labelStrength_->move(172, 20);
  labelStrength_->adjustSize();
  trackBar_ = new platform::TrackBar(this);
  trackBar_->setObjectName(QStringLiteral("TrackBar"));
  trackBar_->setGeometry(233, 12, 150, 32);
  trackBar_->SetMin(1);
  trackBar_->SetMax(512);
  trackBar_->SetFrequency(16);
  trackBar_->SetPosition(kOpeningStrength);
  labelValue_ = new QLabel(QString::number(kOpeningStrength), this);
  labelValue_->setObjectName(QStringLiteral("LabelValue"));
  labelValue_->setGeometry(388, 20, 40, 16);
  comboBox_ = new QComboBox(this);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  comboBox_->setGeometry(233, 56, 150, 22);
  comboBox_->addItem(QStringLiteral("RGB"));
  comboBox_->addItem(QStringLiteral("グレースケール"));
  comboBox_->setCurrentIndex(0);

  const FilterButtons buttons = AddFilterButtons(this, 265, 133);
  bitBtnOk_ = buttons.ok;
  bitBtnCancel_ = buttons.cancel;

  // The handlers are attached after the opening strength and mode are set, so building the
  // controls draws no peek while the pan is still unplaced.
  platform::OnChange(trackBar_, [this] { TrackBarChange(); });
  platform::OnChange(comboBox_, [this] {
    if (!suppress) UpdateView(true);
  });
}

void TFormFilterNoise::Initialize() {
  // Seeding belongs here and not in UpdateView: a new seed at each redraw would make the grain
  // jump while the slider moves.
  neet::NoiseSeed(neet::NTick());
  DocumentWindow* child = ActDocument();
  neet::CMangaLayer* layer = ActLayer();
  // Filter passes the mode on for 32-bit images alone, so on other layers the list would change
  // nothing.
  comboBox_->setEnabled(layer && layer->Type() == neet::layerType32);
  neet::PeekInitialOffset(child ? child->Engine() : nullptr, layer, &pan_.offsetX, &pan_.offsetY);
}

void TFormFilterNoise::OnShow() { UpdateView(true); }

void TFormFilterNoise::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

void TFormFilterNoise::UpdateView(bool full) {
  // With full false the effect keeps its default kind, and the peek is drawn without noise while a
  // drag goes on.
  neet::PeekEffect effect;
  if (full) {
    effect.kind = neet::PeekEffect::kNoise;
    effect.strength = trackBar_->Position();
    effect.mode = comboBox_->currentIndex();
  }
  neet::DrawLayerPeek(&preview_, ActLayer(), pan_.offsetX, pan_.offsetY, effect);
  preview_.Display(paintBox_);
}

void TFormFilterNoise::TrackBarChange() {
  // The number follows the slider even while suppress is set; only the redraw is held back.
  labelValue_->setText(QString::number(trackBar_->Position()));
  if (!suppress) UpdateView(true);
}

bool TFormFilterNoise::eventFilter(QObject* watched, QEvent* event) {
  if (watched == paintBox_) {
    // The answer tells both whether to redraw and whether noise is wanted. The event still goes on
    // to the base class below.
    const PeekRedraw redraw = PeekBoxMouse(event, pan_);
    if (redraw != PeekRedraw::kNone) UpdateView(redraw == PeekRedraw::kFull);
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormFilterNoise::Filter() {
  const double strength = trackBar_->Position();
  const int mode = comboBox_->currentIndex();
  ApplyLayerFilter(ActDocument(), "Filter (Noise)", Kinds(),
                   [=](const neet::CFilterInfo& info, const FilterTarget& target, double) {
                     if (target.image32) {
                       // Tiles that hold nothing stay empty: the area ends at
                       // the layer's own tiles.
                       neet::CFilterInfo narrowed = info;
                       // An info.rect over x 0 to 200 and tiles over x 128 to 256 leave x 128 to
                       // 200, so w is 72. If the two do not meet, the size test below skips the
                       // noise.
                       narrowed.rect.GetAnd(info.rect, target.image32->AllocatedRect());
                       if (narrowed.rect.w > 0 && narrowed.rect.h > 0)
                         neet::Noise(&narrowed, target.image32, strength, mode);
                     }
                     // Grey and 1-bit images take the whole info.rect, without the narrowing done
                     // for colour.
                     if (target.image8) neet::Noise(&info, target.image8, strength);
                     if (target.image1) neet::Noise(&info, target.image1, strength);
                   });
}
