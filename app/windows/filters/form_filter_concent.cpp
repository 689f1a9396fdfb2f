/*
 * Draws radial lines around a centre that is dragged on a thumbnail of the document. Prepare fits
 * the thumbnail and sets the centre, so it has to run before the dialog is shown; the base class
 * supplies the sliders and preview updates, and gets this dialog's part through Values and
 * Rasterize. The centre is kept in document coordinates, and fit_ serves to convert it to and from
 * the preview box.
 */
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/effect_lines.h"

#include "app/windows/filters/form_filter_concent.h"

#include <QCheckBox>
#include <QLabel>
#include <iterator>
#include <QMouseEvent>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

TFormFilterConcent::TFormFilterConcent(QWidget* parent) : TFormEffectLine(parent) {
  setObjectName(QStringLiteral("FormFilterConcent"));
  setWindowTitle(QStringLiteral("集中線"));
  AddPreviewBox();

  const int x = 214;
  // The last number is the row's place in the reset values, where the wave count holds place 6.
  // The Slider enum has no entry for the wave count, so wave power is value 7 here but
  // sliders_[6].
  static constexpr SliderRow kRows[] = {
      kWaveNumRow,
      {"LabelWavePower", "波の振幅", 0, 50, 7},
      {"LabelWavePhase", "波の位相", 0, 100, 8},
      {"LabelAspect", "縦横比", -100, 100, 9},
  };
  const int* values = effect_lines::kConcentReset.data();
  // The inner call runs first: it adds the line rows and returns the y at which this table
  // continues. That also keeps sliders_ in the order of the Slider enum.
  AddSliderTable(kRows, std::size(kRows), values, x, AddSliderTable(kLineRows, std::size(kLineRows), values, x, 4).y);
  sliderWidth_ = &sliders_[kWidth];
  sliderWavePower_ = &sliders_[kWavePower];
  sliderWavePhase_ = &sliders_[kWavePhase];
  AddButtons(617, 318);
  PutAADrawBesideWaveNum(x + 180, 4 + 6 * 25 + 4);
  platform::OnClick(buttonReset_, [this] { ButtonResetClick(); });
  UpdateWaveEnabled();
}

platform::TrackBar* TFormFilterConcent::Bar(Slider s) const { return sliders_[s].bar; }
QLabel* TFormFilterConcent::ValueLabel(Slider s) const { return sliders_[s].value; }

// Keeps the order of kConcentReset, with the wave count in seventh place.
std::vector<int> TFormFilterConcent::Values() const {
  return {Bar(kLen)->Position(),         Bar(kWidth)->Position(),     Bar(kDensity)->Position(),
          Bar(kLenRandom)->Position(),   Bar(kWidthRandom)->Position(), Bar(kDensityRandom)->Position(),
          WaveNum(),                     Bar(kWavePower)->Position(), Bar(kWavePhase)->Position(),
          Bar(kAspect)->Position()};
}

// Positions are hundredths, except the width, which counts quarters: position 10 gives 2.5. Aspect
// −100..100 becomes −1.0..1.0.
void TFormFilterConcent::GetLineInfo(neet::CFilterLine& line) const {
  line.lineLength = Bar(kLen)->Position() / 100.0;
  line.lineWidth = Bar(kWidth)->Position() * 0.25;
  line.lineDensity = Bar(kDensity)->Position() / 100.0;
  line.lengthJitter = Bar(kLenRandom)->Position() / 100.0;
  line.widthJitter = Bar(kWidthRandom)->Position() / 100.0;
  line.spacingJitter = Bar(kDensityRandom)->Position() / 100.0;
  line.waveCount = WaveNum();
  line.waveAmplitude = Bar(kWavePower)->Position() / 100.0;
  line.wavePhase = Bar(kWavePhase)->Position() / 100.0;
  line.aspect = Bar(kAspect)->Position() / 100.0;
  line.aaDraw = checkBoxAADraw_->isChecked();
}

void TFormFilterConcent::Rasterize(LineRun& run) {
  neet::CFilterLine line;
  GetLineInfo(line);
  DrawRun(line, run, centreX_, centreY_);
}

void TFormFilterConcent::Prepare() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!child || !child->Engine()) return;
  neet::CMangaEngine& document = *child->Engine();
  fit_ = effect_lines::FitThumb(kBoxW, kBoxH, document.Width(), document.Height());
  thumb_.Resize(fit_.width, fit_.height);
  neet::DrawThumbnail(document, &thumb_);
  const neet::CMangaLayer* layer = document.ActiveLayer();
  // Disabled without an active layer or on a layerType1 layer; the tick itself is not changed
  // here.
  checkBoxAADraw_->setEnabled(layer && layer->Type() != neet::layerType1);
  effect_lines::OpeningCentre(document, &centreX_, &centreY_);
  InitState();
}

void TFormFilterConcent::OnShow() {
  UpdateView();
  UpdateChild(false);
}

void TFormFilterConcent::UpdateView() {
  surface_.FillChecker(neet::Bpp32(0xffffffffu), neet::Bpp32(0xffe8e8e8u), 5);
  // PaintBoxMouseMove relies on these offsets too. A thumbnail 150 wide in the 200 box gives
  // offsetX 25, and at scale 0.1 a centre x of 500 puts the marker at 75.
  fit_.offsetX = kBoxW / 2 - thumb_.Width() / 2;
  fit_.offsetY = kBoxH / 2 - thumb_.Height() / 2;
  surface_.Blt(fit_.offsetX, fit_.offsetY, &thumb_);
  const int mx = int(fit_.offsetX + fit_.scale * centreX_);
  const int my = int(fit_.offsetY + fit_.scale * centreY_);
  surface_.Fill(mx - 3, my - 3, 6, 6, neet::Bpp32(0xffff0000u), 255);
  surface_.Fill(mx - 2, my - 2, 4, 4, neet::Bpp32(0xffffffffu), 255);
  surface_.Display(paintBox_);
}

void TFormFilterConcent::PaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  centreX_ = effect_lines::ThumbToDocument(x, fit_.offsetX, fit_.scale);
  centreY_ = effect_lines::ThumbToDocument(y, fit_.offsetY, fit_.scale);
  UpdateView();
  UpdateChild(true);
}

// The centre is not among Values, so a drag leaves no trace there; the release marks the snapshot
// instead.
void TFormFilterConcent::PaintBoxMouseUp() { snapshot_.SetMoved(); }

void TFormFilterConcent::ButtonResetClick() {
  // Covers the ten position changes; a single UpdateChild follows once all are in place. Index 6
  // goes to the wave count's up-down, not to a slider.
  resetting_ = true;
  const auto& r = effect_lines::kConcentReset;
  Bar(kLen)->SetPosition(r[0]);
  Bar(kWidth)->SetPosition(r[1]);
  Bar(kDensity)->SetPosition(r[2]);
  Bar(kLenRandom)->SetPosition(r[3]);
  Bar(kWidthRandom)->SetPosition(r[4]);
  Bar(kDensityRandom)->SetPosition(r[5]);
  upDownWaveNum_->SetPosition(r[6]);
  Bar(kWavePower)->SetPosition(r[7]);
  Bar(kWavePhase)->SetPosition(r[8]);
  Bar(kAspect)->SetPosition(r[9]);
  resetting_ = false;
  UpdateChild(false);
  InitState();
}
