/*
 * Gathers the settings of the flash burst dialog and hands them to the line drawing built on the
 * base class. Prepare finds the centre and sets up the state before the dialog shows; OnShow then
 * starts the timer and updates the canvas, and hiding stops the timer. Rasterize fills a new
 * neet::CFilterUni from the controls on each call and draws it around the stored centre. Values,
 * kUniReset and ButtonResetClick share one order of eleven numbers, so a new setting has to take
 * the same place in all three.
 */
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/effect_lines.h"

#include "app/windows/filters/form_filter_uni.h"

#include <QCheckBox>
#include <QLabel>
#include <iterator>
#include <QTimer>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

TFormFilterUni::TFormFilterUni(QWidget* parent) : TFormEffectLine(parent) {
  setObjectName(QStringLiteral("FormFilterUni"));
  setWindowTitle(QStringLiteral("ウニフラッシュ"));
  const int x = 8;
  const auto& r = effect_lines::kUniReset;
  // The last number of a row is its place in the reset values: 6 for the position jitter, 8 and 9
  // for the wave. Place 7 is the wave count, which has a row of its own kind.
  static constexpr SliderRow kRows[] = {
      {"LabelOffsetRandom", "位置の揺れ", 0, 100, 6},
      kWaveNumRow,
      {"LabelWavePower", "波の振幅", 0, 50, 8},
      {"LabelWavePhase", "波の位相", 0, 100, 9},
  };
  const int linesEnd = AddSliderTable(kLineRows, std::size(kLineRows), r.data(), x, 4).y;
  const SliderTableEnd table = AddSliderTable(kRows, std::size(kRows), r.data(), x, linesEnd);
  const int y = table.y;
  const int waveRow = table.waveY;
  // These pointers refer to entries of sliders_, so they are taken only after both tables have
  // added their rows.
  sliderWidth_ = &sliders_[kWidth];
  sliderWavePower_ = &sliders_[kWavePower];
  sliderWavePhase_ = &sliders_[kWavePhase];

  checkBoxOutside_ = new QCheckBox(QStringLiteral("外抜き"), this);
  checkBoxOutside_->setObjectName(QStringLiteral("CheckBoxOutside"));
  checkBoxOutside_->move(x, y + 4);
  checkBoxOutside_->adjustSize();
  checkBoxOutside_->setChecked(true);
  checkBoxInside_ = new QCheckBox(QStringLiteral("内抜き"), this);
  checkBoxInside_->setObjectName(QStringLiteral("CheckBoxInside"));
  checkBoxInside_->move(x + 110, y + 4);
  checkBoxInside_->adjustSize();
  checkBoxInside_->setChecked(true);
  trackBarCenter_ = new platform::TrackBar(this);
  trackBarCenter_->setGeometry(x + 220, y, 170, 26);
  trackBarCenter_->SetMax(100);
  trackBarCenter_->SetFrequency(10);
  trackBarCenter_->SetPosition(r[10]);
  trackBarCenter_->setToolTip(QStringLiteral("入り抜きの中心位置"));
  // The taper centre is not part of the slider tables, so its change handler is connected by hand.
  platform::OnChange(trackBarCenter_, [this] { TrackBarLenChange(); });

  AddButtons(422, 338);
  PutAADrawBesideWaveNum(x + 190, waveRow + 4);
  platform::OnClick(buttonReset_, [this] { ButtonResetClick(); });
  platform::OnClick(checkBoxOutside_, [this] { CheckBoxOutsideClick(); });
  platform::OnClick(checkBoxInside_, [this] { CheckBoxOutsideClick(); });
  UpdateWaveEnabled();
}

// The Slider values index sliders_ in the order the rows were added. The wave count has no entry
// there, so kWavePower is 7 here although its value stands at place 8 in Values.
platform::TrackBar* TFormFilterUni::Bar(Slider s) const { return sliders_[s].bar; }

std::vector<int> TFormFilterUni::Values() const {
  return {Bar(kLen)->Position(),       Bar(kWidth)->Position(),      Bar(kDensity)->Position(),
          Bar(kLenRandom)->Position(), Bar(kWidthRandom)->Position(), Bar(kDensityRandom)->Position(),
          Bar(kOffsetRandom)->Position(), WaveNum(),                Bar(kWavePower)->Position(),
          Bar(kWavePhase)->Position(), trackBarCenter_->Position()};
}

void TFormFilterUni::GetLineInfo(neet::CFilterUni& line) const {
  line.lineLength = Bar(kLen)->Position() / 100.0;
  // Width moves in quarter steps, so position 10 gives 2.5. The other slider positions are
  // percentages: 50 gives 0.5.
  line.lineWidth = Bar(kWidth)->Position() * 0.25;
  line.lineDensity = Bar(kDensity)->Position() / 100.0;
  line.lengthJitter = Bar(kLenRandom)->Position() / 100.0;
  line.widthJitter = Bar(kWidthRandom)->Position() / 100.0;
  line.spacingJitter = Bar(kDensityRandom)->Position() / 100.0;
  line.positionJitter = Bar(kOffsetRandom)->Position() / 100.0;
  line.waveCount = WaveNum();
  line.waveAmplitude = Bar(kWavePower)->Position() / 100.0;
  line.wavePhase = Bar(kWavePhase)->Position() / 100.0;
  line.taperCentre = trackBarCenter_->Position() / 100.0;
  line.outerTaper = checkBoxOutside_->isChecked();
  line.innerTaper = checkBoxInside_->isChecked();
  line.aaDraw = checkBoxAADraw_->isChecked();
}

void TFormFilterUni::Rasterize(LineRun& run) {
  neet::CFilterUni line;
  GetLineInfo(line);
  DrawRun(line, run, centreX_, centreY_);
}

void TFormFilterUni::Prepare() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  // Without an open document the centre and the state keep their earlier values.
  if (!child || !child->Engine()) return;
  const neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  checkBoxAADraw_->setEnabled(layer && layer->Type() != neet::layerType1);
  effect_lines::OpeningCentre(*child->Engine(), &centreX_, &centreY_);
  InitState();
}

void TFormFilterUni::OnShow() {
  timer_->start();
  UpdateChild(false);
}

void TFormFilterUni::hideEvent(QHideEvent* event) {
  timer_->stop();
  TFormEffectLine::hideEvent(event);
}

void TFormFilterUni::CheckBoxOutsideClick() {
  InitState();
  UpdateChild(false);
  // The taper centre only matters between two tapers, so it needs both switches on.
  trackBarCenter_->setEnabled(checkBoxOutside_->isChecked() && checkBoxInside_->isChecked());
}

void TFormFilterUni::ButtonResetClick() {
  // The flag covers all the setters below, since each may set off a change handler. It is lowered
  // before the final UpdateChild, which then sees the complete set of reset values.
  resetting_ = true;
  const auto& r = effect_lines::kUniReset;
  Bar(kLen)->SetPosition(r[0]);
  Bar(kWidth)->SetPosition(r[1]);
  Bar(kDensity)->SetPosition(r[2]);
  Bar(kLenRandom)->SetPosition(r[3]);
  Bar(kWidthRandom)->SetPosition(r[4]);
  Bar(kDensityRandom)->SetPosition(r[5]);
  Bar(kOffsetRandom)->SetPosition(r[6]);
  upDownWaveNum_->SetPosition(r[7]);
  Bar(kWavePower)->SetPosition(r[8]);
  Bar(kWavePhase)->SetPosition(r[9]);
  trackBarCenter_->SetPosition(r[10]);
  // A switch that was off runs its click handler, which enables the
  // taper-centre slider again.
  checkBoxOutside_->setChecked(true);
  checkBoxInside_->setChecked(true);
  resetting_ = false;
  UpdateChild(false);
  InitState();
}
