/*
 * Draws flow lines along one angle, which can be typed, picked from a list or set by dragging in a
 * direction box. The controls themselves hold the settings: GetLineInfo turns them into a
 * CFilterRyusen, and Rasterize draws that and notes its angle in drawnRad_. UpdateView redraws
 * only the direction box and UpdateChild serves the canvas, so a new angle needs both. FollowAngle
 * runs at each change of the angle text, whatever caused it, and only keeps the list's entry in
 * step.
 */
#include "engine/base/geometry.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/effect_lines.h"
#include "engine/draw/line_draw.h"

#include "app/windows/filters/form_filter_ryusen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <iterator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <cmath>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/child_event_forwarder.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/mouse_up_after.h"
#include "platform/qt/track_bar.h"

TFormFilterRyusen::TFormFilterRyusen(QWidget* parent) : TFormEffectLine(parent) {
  setObjectName(QStringLiteral("FormFilterRyusen"));
  setWindowTitle(QStringLiteral("流線"));
  AddPreviewBox();

  const int x = 214;
  const effect_lines::RyusenPreset& first = effect_lines::kRyusenPresets[0];
  // The numbering 0 to 5 has to agree with the sliders array of the presets, since
  // ButtonResetClick writes entry i of a preset to slider i.
  static constexpr SliderRow kRows[] = {
      {"LabelLength", "長さ", 4, 100, 0},
      {"LabelWidth", "線の太さ", 4, 100, 1},
      {"LabelDensity", "密度", 1, 100, 2},
      {"LabelLengthRandom", "長さの揺れ", 0, 100, 3},
      {"LabelDensityRandom", "間隔の揺れ", 0, 100, 4},
      {"LabelWidthRandom", "太さの揺れ", 0, 100, 5},
  };
  int y = AddSliderTable(kRows, std::size(kRows), first.sliders.data(), x, 4).y;
  sliderWidth_ = &sliders_[kWidth];

  auto* labelAngle = new QLabel(QStringLiteral("角度"), this);
  labelAngle->setObjectName(QStringLiteral("LabelAngle"));
  labelAngle->move(x, y + 8);
  labelAngle->adjustSize();
  comboBoxRad_ = new QComboBox(this);
  comboBoxRad_->setEditable(true);
  // By default Enter would add a typed angle to the list, and completion could turn a typed 1 into
  // a listed angle such as 135. Both are switched off, so the text stays as typed.
  comboBoxRad_->setInsertPolicy(QComboBox::NoInsert);
  comboBoxRad_->setCompleter(nullptr);
  comboBoxRad_->setGeometry(x + 96, y + 4, 70, 22);
  for (const char* a : {"-180", "-135", "-90", "-45", "0", "45", "90", "135", "180"})
    comboBoxRad_->addItem(QString::fromLatin1(a));
  // Connected before the opening angle is set, so that the list's entry follows this first text
  // too.
  connect(comboBoxRad_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) { FollowAngle(text); });
  comboBoxRad_->setEditText(QString::fromLatin1(first.angle));
  comboBoxRad_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  // In an editable combo box the keys go to the inner line edit, so the filter must watch that and
  // not the box.
  comboBoxRad_->lineEdit()->installEventFilter(this);
  // An angle pasted or dropped into the box, without a key, is what OK
  // draws: the preview and the direction box follow it too.
  connect(comboBoxRad_->lineEdit(), &QLineEdit::textEdited, this, [this] { AngleEdited(); });
  auto* labelDeg = new QLabel(QStringLiteral("度"), this);
  labelDeg->setObjectName(QStringLiteral("LabelDeg"));
  labelDeg->move(x + 170, y + 8);
  labelDeg->adjustSize();
  comboBoxType_ = new QComboBox(this);
  comboBoxType_->setObjectName(QStringLiteral("ComboBoxType"));
  comboBoxType_->setGeometry(x + 220, y + 4, 150, 22);
  comboBoxType_->addItem(QStringLiteral("デフォルト設定"));
  comboBoxType_->addItem(QStringLiteral("万線設定"));
  comboBoxType_->setCurrentIndex(0);
  // The preset list changes only by a choice: wheel and keys go to the form.
  hook_ = new CHookMessage;
  hook_->Set(this, comboBoxType_, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  y += 32;

  checkBoxNuki_ = new QCheckBox(QStringLiteral("抜き"), this);
  checkBoxNuki_->setObjectName(QStringLiteral("CheckBoxNuki"));
  checkBoxNuki_->move(x, y);
  checkBoxNuki_->adjustSize();
  checkBoxNuki_->setChecked(first.fadeOut);
  checkBoxHalftone_ = new QCheckBox(QStringLiteral("ハーフトーン"), this);
  checkBoxHalftone_->setObjectName(QStringLiteral("CheckBoxHalftone"));
  checkBoxHalftone_->move(x + 96, y);
  checkBoxHalftone_->adjustSize();
  AddButtons(616, 317);
  checkBoxAADraw_->move(x + 230, y);
  statusBar_->setSizeGripEnabled(false);

  platform::OnClick(buttonReset_, [this] { ButtonResetClick(); });
  // Choosing a preset and pressing reset do the same thing: both load the preset the list now
  // shows.
  platform::OnSelect(comboBoxType_, [this] { ButtonResetClick(); });
  platform::OnSelect(comboBoxRad_, [this] { ComboBoxRadSelect(); });
  // The direction box shows the angle alone, so this change needs no UpdateView.
  platform::OnClick(checkBoxNuki_, [this] {
    InitState();
    UpdateChild(false);
  });
  // The hint follows a click only: keyboard toggles show none.
  platform::OnMouseUpAfter(checkBoxHalftone_, [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    CheckBoxHalftoneMouseUp();
  });
}

// hook_ was created without a parent, so it is deleted by hand. Qt deletes the child widgets
// later, in the base destructors, and the combo box is therefore still there at this point.
TFormFilterRyusen::~TFormFilterRyusen() { delete hook_; }

platform::TrackBar* TFormFilterRyusen::Bar(Slider s) const { return sliders_[s].bar; }

// Raw slider positions, before the scaling in GetLineInfo, in the order of the slider table.
std::vector<int> TFormFilterRyusen::Values() const {
  return {Bar(kLen)->Position(),       Bar(kWidth)->Position(),          Bar(kDensity)->Position(),
          Bar(kLenRandom)->Position(), Bar(kDensityRandom)->Position(), Bar(kWidthRandom)->Position()};
}

// Reads the text and not the list's entry, so angles missing from the list work as well. Spaces
// around the number are dropped, and 90 degrees gives about 1.571.
double TFormFilterRyusen::Rad() const {
  return neet::Rad(effect_lines::AngleDegrees(comboBoxRad_->currentText().trimmed().toStdString()));
}

// Most sliders are percentages, so 50 becomes 0.5. The width goes in quarter steps: its lowest
// position 4 gives 1.0 and its highest, 100, gives 25.
void TFormFilterRyusen::GetLineInfo(neet::CFilterRyusen& line) const {
  line.lineLength = Bar(kLen)->Position() / 100.0;
  line.lineWidth = Bar(kWidth)->Position() * 0.25;
  line.lineDensity = Bar(kDensity)->Position() / 100.0;
  line.lengthJitter = Bar(kLenRandom)->Position() / 100.0;
  line.spacingJitter = Bar(kDensityRandom)->Position() / 100.0;
  line.widthJitter = Bar(kWidthRandom)->Position() / 100.0;
  line.taper = checkBoxNuki_->isChecked();
  line.flowAngle = Rad();
  line.aaDraw = checkBoxAADraw_->isChecked();
}

void TFormFilterRyusen::Rasterize(LineRun& run) {
  neet::CFilterRyusen line;
  GetLineInfo(line);
  // Taken from the line about to be drawn, so AngleEdited compares new text with the angle of the
  // last drawing.
  drawnRad_ = line.flowAngle;
  DrawRun(line, run);
}

int TFormFilterRyusen::HalftoneLines() const { return checkBoxHalftone_->isChecked() ? kHalftoneLines : 0; }

void TFormFilterRyusen::Prepare() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!child || !child->Engine()) return;
  const neet::CMangaLayer* layer = child->Engine()->ActiveLayer();
  // The two boxes are enabled in turn: halftone on 1-bit layers, antialiasing on the others. A
  // missing layer counts as not 1-bit.
  const bool mono = layer && layer->Type() == neet::layerType1;
  checkBoxAADraw_->setEnabled(!mono);
  checkBoxHalftone_->setEnabled(mono);
  InitState();
}

void TFormFilterRyusen::OnShow() {
  UpdateView();
  UpdateChild(false);
}

void TFormFilterRyusen::UpdateView() {
  surface_.FillChecker(neet::Bpp32(0xffffffffu), neet::Bpp32(0xffe8e8e8u), 5);
  const double a = Rad();
  const double c = std::cos(a), s = std::sin(a);
  // At angle 0 the tip lies 50 pixels right of the centre and the base, 10 pixels high, 50 pixels
  // left of it. As y grows downwards, 90 degrees turns the tip to 50 pixels below the centre.
  const double points[3][2] = {{50, 0}, {-50, 5}, {-50, -5}};
  auto triangle = [&](int cx, int cy, uint32_t colour) {
    int p[3][2];
    for (int i = 0; i < 3; ++i) {
      p[i][0] = int(cx + points[i][0] * c - points[i][1] * s);
      p[i][1] = int(cy + points[i][0] * s + points[i][1] * c);
    }
    for (int i = 0; i < 3; ++i) {
      // The remainder closes the outline: the corners are joined 0 to 1, 1 to 2 and 2 to 0.
      const int j = (i + 1) % 3;
      neet::DrawLineAA<neet::CImage32>(&surface_, p[i][0], p[i][1], 255, p[j][0], p[j][1], 255, neet::Bpp32(colour));
    }
  };
  // The white outline comes first and the red one, a pixel further right and down, lies over it.
  // In the other order white would cover red where they cross.
  triangle(kBoxW / 2, kBoxH / 2, 0xffffffffu);
  triangle(kBoxW / 2 + 1, kBoxH / 2 + 1, 0xffff0000u);
  surface_.Display(paintBox_);
}

void TFormFilterRyusen::ButtonResetClick() {
  // Between here and the reset to false the controls are part old, part new. The redraws wait
  // until all of them hold the preset's values.
  resetting_ = true;
  // Index 1 takes the second preset; any other index, including −1 for no choice, takes the first.
  const effect_lines::RyusenPreset& p = effect_lines::kRyusenPresets[comboBoxType_->currentIndex() == 1 ? 1 : 0];
  for (int i = 0; i < 6; ++i) sliders_[size_t(i)].bar->SetPosition(p.sliders[size_t(i)]);
  // Text set by code raises textChanged but not textEdited, so FollowAngle runs here while
  // AngleEdited does not.
  comboBoxRad_->setEditText(QString::fromLatin1(p.angle));
  checkBoxNuki_->blockSignals(true);
  checkBoxNuki_->setChecked(p.fadeOut);
  checkBoxNuki_->blockSignals(false);
  resetting_ = false;
  UpdateChild(false);
  UpdateView();
  InitState();
}

void TFormFilterRyusen::ComboBoxRadSelect() {
  InitState();
  UpdateChild(false);
  UpdateView();
}

// A typed character leads here twice, by textEdited and again at the key's release. Once the first
// call has drawn the new angle, the second finds it equal to drawnRad_ and stops.
void TFormFilterRyusen::AngleEdited() {
  // A key that leaves the angle as drawn (an arrow, Home) redraws nothing.
  if (Rad() != drawnRad_) ComboBoxRadSelect();
}

void TFormFilterRyusen::FollowAngle(const QString& text) {
  // The arrows and the wheel step from the list's current entry, which
  // setting or typing the text leaves behind; kept on the shown angle, a
  // step goes to its neighbour in the list.
  const int entry = comboBoxRad_->findText(text);
  // With 45 typed while the list stands on 180, findText gives 5 and the next step down reaches
  // 90. An angle outside the list, such as 30, gives −1 and leaves the entry where it was.
  if (entry < 0 || entry == comboBoxRad_->currentIndex()) return;
  // The box's own signals are held back so that this move is not taken for a choice. The entry's
  // text equals the text already shown, so the line edit reports no further change either.
  const QSignalBlocker quiet(comboBoxRad_);
  comboBoxRad_->setCurrentIndex(entry);
}

void TFormFilterRyusen::CheckBoxHalftoneMouseUp() {
  // The hint is the same text in every interface language.
  statusBar_->showMessage(checkBoxHalftone_->isChecked()
                              ? QStringLiteral("ハーフトーン処理で線の抜きを滑らかに出します (600dpi 以上推奨)")
                              : QStringLiteral("ハーフトーン処理OFF"));
}

void TFormFilterRyusen::PaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  // Setting the text this way does not call AngleEdited, so both redraws are called here directly.
  comboBoxRad_->setEditText(QString::number(effect_lines::DirectionDegrees(x, y, kBoxW, kBoxH)));
  UpdateView();
  // A drag passes true, where the other callers here pass false; the release of the button then
  // calls SetMoved on the snapshot.
  UpdateChild(true);
}

void TFormFilterRyusen::PaintBoxMouseUp() { snapshot_.SetMoved(); }

bool TFormFilterRyusen::eventFilter(QObject* watched, QEvent* event) {
  // Repeats of a held key are skipped, so only its real release compares the angle.
  if (watched == comboBoxRad_->lineEdit() && event->type() == QEvent::KeyRelease &&
             !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    AngleEdited();
  }
  return TFormEffectLine::eventFilter(watched, event);
}
