/*
 * Remaps the tones of the active layer with a three-thumb input bar and a two-thumb output bar,
 * shown beside a histogram of that layer. The form's mouse handlers pass each point to both bars,
 * then refresh the numbers, the drawings and the canvas preview in that order. The thumb positions
 * are the only store of the settings: text fields, gamma label, preview and final filter all read
 * them back from the bars. Prepare belongs before an opening, because the constructor leaves the
 * histogram empty.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/histogram.h"
#include "engine/draw/tone_filter.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/image_view.h"

#include "app/windows/filters/form_filter_level.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/level_gamma.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"

namespace {

// The left column is wide enough for the longest translation of "Output".
constexpr int kBarLeft = 56;
// The bars end at 56 + 256 = 312, so this column starts at 320 after a gap of 8 pixels, and the
// form becomes 320 + 110 = 430 wide.
constexpr int kRight = kBarLeft + 264;  // the column right of the bars
constexpr QRect kHist(kBarLeft, 4, 256, 100);
constexpr QRect kInput(kBarLeft, 108, 256, 21);
constexpr QRect kOutput(kBarLeft, 136, 256, 21);

// The box is a child of the parent, which deletes it through Qt's ownership; the form's pointers
// to it need no delete.
platform::ImageDisplayWidget* Box(QWidget* parent, const char* name, const QRect& r) {
  auto* box = new platform::ImageDisplayWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(r);
  // The form takes the mouse: a drag started on a bar goes on wherever the
  // pointer moves.
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  return box;
}

// The count has to match the number of AddPos calls made for the bar. When the image cannot be
// loaded the bar gets no arrows, but its positions were added before and can still be read.
void AddThumbs(neet::CMultiTrackBar& bar, int count) {
  neet::CImageViewWin32 thumb;
  if (!thumb.LoadResource("filter_thumb")) return;
  for (int i = 0; i < count; ++i) bar.AddArrow(&thumb, 2);
}

}  // namespace

TFormFilterLevel::TFormFilterLevel(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowTitle(QStringLiteral("レベル補正"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kRight + 110, 194);
  // With tracking on, moves also arrive while no button is down, so FormMouseMove has to tell them
  // from a drag.
  setMouseTracking(true);
  paintBox3_ = Box(this, "PaintBox3", kHist);
  paintBox1_ = Box(this, "PaintBox1", kInput);
  paintBox2_ = Box(this, "PaintBox2", kOutput);
  // Right-aligned against the bars: a longer translation grows leftwards.
  auto* labelInput = new QLabel(QStringLiteral("入力"), this);
  labelInput->setObjectName(QStringLiteral("LabelInput"));
  labelInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labelInput->adjustSize();
  labelInput->move(kInput.x() - 4 - labelInput->width(), kInput.y() + 3);
  auto* labelOutput = new QLabel(QStringLiteral("出力"), this);
  labelOutput->setObjectName(QStringLiteral("LabelOutput"));
  labelOutput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labelOutput->adjustSize();
  labelOutput->move(kOutput.x() - 4 - labelOutput->width(), kOutput.y() + 3);
  // Three fields stand beside the input bar and two beside the output bar. The output pair uses
  // the first and last column, so the black and white values line up with those above.
  const QRect editRects[5] = {{kRight, 108, 32, 21}, {kRight + 34, 108, 32, 21}, {kRight + 68, 108, 32, 21},
                              {kRight, 136, 32, 21}, {kRight + 68, 136, 32, 21}};
  for (int i = 0; i < 5; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setGeometry(editRects[i]);
    // The fields only show values: UpdateControl writes them and nothing reads them back.
    edits_[i]->setEnabled(false);
  }
  labelGamma_ = new QLabel(this);
  labelGamma_->setGeometry(kRight, 84, 108, 16);
  auto* labelHist = new QLabel(QStringLiteral("ヒストグラム表示"), this);
  labelHist->setObjectName(QStringLiteral("LabelHistogram"));
  labelHist->move(kRight, 8);
  labelHist->adjustSize();
  comboBoxHist_ = new QComboBox(this);
  comboBoxHist_->setGeometry(kRight, 28, 100, 22);
  for (int i = 0; i < 2; ++i) comboBoxHist_->addItem(neet::ToQString(FilterLevelStr(i)));
  comboBoxHist_->setCurrentIndex(0);
  // Qt sends activated only for a choice by the user. Prepare's setCurrentIndex therefore draws
  // nothing, and Prepare calls UpdateView itself.
  connect(comboBoxHist_, &QComboBox::activated, this, [this] { UpdateView(); });
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnOk_->setGeometry(kRight - 62, 162, 80, 25);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  bitBtnCancel_->setGeometry(kRight + 22, 162, 80, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);

  // Both bars are placed in form coordinates, because the form's mouse handlers pass their points
  // on without an offset.
  input_.InitPos(kInput.x(), kInput.y(), kInput.width(), kInput.height());
  input_.InitRange(0, 255, 255);
  // The order of adding fixes the indexes used all over the class: 0 is black, 1 is grey, 2 is
  // white.
  for (double v : {0.0, 128.0, 255.0}) input_.AddPos(v);
  AddThumbs(input_, 3);
  output_.InitPos(kOutput.x(), kOutput.y(), kOutput.width(), kOutput.height());
  output_.InitRange(0, 255, 255);
  output_.ordered = false;
  for (double v : {0.0, 255.0}) output_.AddPos(v);
  AddThumbs(output_, 2);
  // The output bar's track is a black-to-white gradient.
  for (int x = 0; x < output_.trackImage.Width(); ++x) {
    // Scales the column so that the last one is 255: on a track 101 wide, x = 50 gives 50 * 255 /
    // 100 = 127. The max keeps a track one pixel wide from dividing by zero.
    const uint8_t v = uint8_t(x * 255 / std::max(1, output_.trackImage.Width() - 1));
    for (int y = 0; y < output_.trackImage.Height(); ++y) output_.trackImage.PixelSet(x, y, neet::TBpp32{v, v, v, 255});
  }
  histImage_.Resize(kHist.width(), kHist.height());
  // Reads all five thumbs and writes the fields and the gamma label, so it must follow their
  // creation.
  UpdateControl();
}

void TFormFilterLevel::UpdateHist() {
  // Cleared before the early return, so that with no layer the histogram is empty and does not
  // show the previous one.
  for (auto& h : hist_) h.fill(0);
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  neet::CMangaLayer* layer = child && child->Engine() ? child->Engine()->ActiveLayer() : nullptr;
  if (!layer) return;
  if (layer->Type() == neet::layerType32) {
    // A negative level means the full image is counted. Otherwise a reduced mip level stands in
    // for it, with the full image again as fallback when that level is null, so the totals need
    // not equal the layer's pixel count.
    const int level = level_gamma::HistogramLevel(layer->Image32().Width(), layer->Image32().Height());
    const neet::CImageTile32* image = level < 0 ? &layer->Image32() : layer->Mip32().Level(level);
    if (!image) image = &layer->Image32();
    neet::GetHistBuf(hist_[0].data(), image);
    neet::GetHistBuf(hist_[1].data(), hist_[2].data(), hist_[3].data(), image);
  } else if (layer->Type() == neet::layerType8) {
    const int level = level_gamma::HistogramLevel(layer->Image8().Width(), layer->Image8().Height());
    const neet::CImageTile8* image = level < 0 ? &layer->Image8() : layer->Mip8().Level(level);
    if (!image) image = &layer->Image8();
    // A grey layer fills only the first table; the three channel tables stay at zero from the
    // clearing above.
    neet::GetHistBuf(hist_[0].data(), image);
  }
}

void TFormFilterLevel::InitParams() {
  const double in[3] = {0, 128, 255};
  for (int i = 0; i < 3; ++i) input_.SetPosForce(i, in[i]);
  output_.SetPosForce(0, 0);
  output_.SetPosForce(1, 255);
}

void TFormFilterLevel::Prepare() {
  // A drag that closing the dialog cut short never saw its release: ended
  // here, or a thumb would follow the bare pointer at this opening.
  input_.OnMouseUp(0, 0);
  output_.OnMouseUp(0, 0);
  // Counts and thumbs must be renewed before anything is drawn from them. UpdateView comes last so
  // that it also sees the list choice set below.
  UpdateHist();
  InitParams();
  UpdateControl();
  // An index outside the list is dropped and the current choice stays. The reset to −1 makes a
  // request count for one opening only.
  if (pendingDisplay_ >= 0 && pendingDisplay_ < comboBoxHist_->count()) comboBoxHist_->setCurrentIndex(pendingDisplay_);
  pendingDisplay_ = -1;
  UpdateView();
}

double TFormFilterLevel::Gamma() const { return level_gamma::Gamma(input_.Pos(0), input_.Pos(1), input_.Pos(2)); }

// Tones are cut to whole numbers, 127.9 becoming 127, while gamma is worked out from the uncut
// positions. outLow may exceed outHigh, since the output thumbs can cross.
neet::TLevelTableInfo TFormFilterLevel::LevelInfo() const {
  neet::TLevelTableInfo info;
  info.inLow = int(input_.Pos(0));
  info.inMid = int(input_.Pos(1));
  info.inHigh = int(input_.Pos(2));
  info.outLow = int(output_.Pos(0));
  info.outHigh = int(output_.Pos(1));
  info.gamma = Gamma();
  return info;
}

void TFormFilterLevel::UpdateControl() {
  const double values[5] = {input_.Pos(0), input_.Pos(1), input_.Pos(2), output_.Pos(0), output_.Pos(1)};
  for (int i = 0; i < 5; ++i) edits_[i]->setText(QString::number(int(values[i])));
  labelGamma_->setText(neet::ToQString(FilterLevelStr(2)) + QStringLiteral(": ") +
                       QString::number(Gamma(), 'f', 2));
}

void TFormFilterLevel::UpdateView() {
  input_.UpdateView();
  input_.view.Display(paintBox1_);
  output_.UpdateView();
  output_.view.Display(paintBox2_);
  // One is added to the white position, so thumbs at 0 and 255 pass 0 and 256, the whole span of
  // the 256 bins.
  const int low = int(input_.Pos(0)), high = int(input_.Pos(2)) + 1;
  if (comboBoxHist_->currentIndex() == 0)
    neet::DrawHistogram(hist_[0].data(), &histImage_, 1.0, neet::Bpp32(0xff000000u), low, high);
  else
    neet::DrawHistogram(hist_[1].data(), hist_[2].data(), hist_[3].data(), &histImage_, 1.0, low, high);
  histImage_.Display(paintBox3_);
}

// The settings are copied into the closure, so moving a thumb later does not alter a run already
// built. The scale is ignored because a tone mapping does not depend on image size.
FilterRun TFormFilterLevel::Levels() const {
  const neet::TLevelTableInfo info = LevelInfo();
  return [info](const neet::CFilterInfo& block, const FilterTarget& target, double) {
    if (target.image32) neet::FilterLevel(&block, target.image32, &info, &info, &info);
    if (target.image8) neet::FilterLevel(&block, target.image8, &info);
  };
}

void TFormFilterLevel::UpdateChild() {
  if (!MainForm) return;
  neet::CWaitCursorScope wait;
  RunCanvasPreview(MainForm->AC(), Kinds(), false, Levels());
}

void TFormFilterLevel::Filter() {
  if (MainForm) ApplyLayerFilter(MainForm->AC(), "Filter (Level)", Kinds(), Levels());
}

void TFormFilterLevel::FormMouseDown(int x, int y) {
  input_.OnMouseDown(x, y);
  output_.OnMouseDown(x, y);
  // Must come after the bars have moved their thumbs and before the fields, the drawing and the
  // preview read them.
  level_gamma::CorrectGamma(input_);
  UpdateControl();
  UpdateView();
  UpdateChild();
}

void TFormFilterLevel::FormMouseMove(int x, int y) {
  input_.OnMouseMove(x, y);
  output_.OnMouseMove(x, y);
  level_gamma::CorrectGamma(input_);
  // Without this test each bare pointer move over the form would start a canvas preview.
  if (input_.dragging || output_.dragging) {
    UpdateControl();
    UpdateView();
    UpdateChild();
  }
}

void TFormFilterLevel::FormMouseUp(int x, int y) {
  input_.OnMouseUp(x, y);
  output_.OnMouseUp(x, y);
  UpdateControl();
  UpdateView();
  UpdateChild();
}

void TFormFilterLevel::mousePressEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  if (event->button() == Qt::LeftButton) FormMouseDown(p.x(), p.y());
}

void TFormFilterLevel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseMove(p.x(), p.y());
}

void TFormFilterLevel::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = platform::LogicalPixelOf(*event);
  FormMouseUp(p.x(), p.y());
}

void TFormFilterLevel::showEvent(QShowEvent* event) {
  platform::ModalDialog::showEvent(event);
  UpdateView();
}

void TFormFilterLevel::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}
