/*
 * Runs the controls, previews and final drawing shared by the effect-line dialogs. Control changes
 * either preview at once or stamp a time; a 100 ms timer then runs a full preview once the values
 * have settled. UpdateChild draws into the view's work images and Filter into the document, and
 * both go the same way: seed the random numbers, let Rasterize draw the lines as coverage, then
 * blend that with the current colour. Sharing seed_ keeps the random choices alike between the
 * two. RunModal must be used to show the dialog, since it starts the timer.
 */
#include "engine/base/long_operation.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/effect_lines.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/filter_area.h"
#include "engine/edit/manga_after.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "platform/os/random.h"

#include "app/windows/filters/effect_line_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <optional>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

TFormEffectLine::TFormEffectLine(QWidget* parent) : platform::ModalDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The seed stays the same until ButtonRndClick, so moving a slider does not reshuffle the lines.
  seed_ = int(neet::NTick());
  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
}

EffectSlider TFormEffectLine::AddSlider(const QString& caption, int min, int max, int position, int x, int y) {
  EffectSlider s;
  s.caption = new QLabel(caption, this);
  s.caption->move(x, y + 6);
  s.caption->adjustSize();
  s.bar = new platform::TrackBar(this);
  s.bar->setGeometry(x + 96, y, 170, 26);
  s.bar->SetMin(min);
  s.bar->SetMax(max);
  s.bar->SetFrequency(10);
  s.bar->SetPosition(position);
  s.value = new QLabel(QString::number(position), this);
  s.value->setGeometry(x + 270, y + 6, 130, 16);
  // Attached after SetPosition, so setting the opening value does not call TrackBarLenChange on a
  // half-built dialog.
  platform::OnChange(s.bar, [this] { TrackBarLenChange(); });
  return s;
}

// Builds one row per table entry, 25 pixels apart, and returns the y below the last one: three
// rows from y = 10 end at 85. waveY is the top of the wave count row, or -1 if the table has none.
TFormEffectLine::SliderTableEnd TFormEffectLine::AddSliderTable(const SliderRow* rows, size_t count,
                                                                 const int* values, int x, int y) {
  SliderTableEnd end{y, -1};
  // Reserved up front so the elements do not move while rows are added. Pointers into sliders_,
  // such as sliderWidth_, are compared by address, so take them only after the last row is in: a
  // later call may move the elements.
  sliders_.reserve(sliders_.size() + count);
  for (size_t i = 0; i < count; ++i) {
    const SliderRow& row = rows[i];
    // A row without a name stands for the wave count, which is an edit box with arrows and gets no
    // entry in sliders_.
    if (!row.name) {
      AddWaveNum(x, end.y + 2);
      end.waveY = end.y;
    } else {
      sliders_.push_back(AddSlider(QString::fromUtf8(row.caption), row.min, row.max, values[row.value], x, end.y));
      sliders_.back().caption->setObjectName(QString::fromLatin1(row.name));
    }
    end.y += 25;
  }
  return end;
}

void TFormEffectLine::AddWaveNum(int x, int y) {
  labelWaveNum_ = new QLabel(QStringLiteral("波の数"), this);
  labelWaveNum_->setObjectName(QStringLiteral("LabelWaveNum"));
  labelWaveNum_->move(x, y + 4);
  labelWaveNum_->adjustSize();
  editWaveNum_ = new QLineEdit(this);
  editWaveNum_->setGeometry(x + 96, y, 50, 21);
  // Whole numbers only: no input-method composition.
  editWaveNum_->setAttribute(Qt::WA_InputMethodEnabled, false);
  upDownWaveNum_ = new platform::UpDown(this);
  upDownWaveNum_->setGeometry(x + 146, y, 16, 21);
  upDownWaveNum_->SetMin(0);
  upDownWaveNum_->SetMax(1024);
  upDownWaveNum_->SetBuddy(editWaveNum_);
  upDownWaveNum_->SetPosition(0);
  // 2000 typed is the most waves, not the 200 typed on the way.
  upDownWaveNum_->SetLimitsTyped(true);
  // The count only notes the time: the timer previews once it has settled.
  upDownWaveNum_->OnChanging = [this] {
    StampChange();
    return true;
  };
  upDownWaveNum_->OnMouseDown = [this](Qt::MouseButton, int, int) { StampChange(); };
  // Lets eventFilter see the keys typed here, which also restart the settling time.
  editWaveNum_->installEventFilter(this);
}

void TFormEffectLine::AddButtons(int w, int h) {
  checkBoxAADraw_ = new QCheckBox(QStringLiteral("アンチエイリアス"), this);
  checkBoxAADraw_->setObjectName(QStringLiteral("CheckBoxAADraw"));
  checkBoxAADraw_->setChecked(true);
  checkBoxAADraw_->adjustSize();
  buttonReset_ = new QPushButton(QStringLiteral("リセット"), this);
  buttonRnd_ = new QPushButton(QStringLiteral("乱数初期化"), this);
  bitBtnOk_ = new QPushButton(QStringLiteral("OK"), this);
  bitBtnCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  buttonReset_->setObjectName(QStringLiteral("ButtonReset"));
  buttonRnd_->setObjectName(QStringLiteral("ButtonRnd"));
  bitBtnOk_->setObjectName(QStringLiteral("BitBtnOk"));
  bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
  // Wide enough for the longest translation ("Init Random").
  constexpr int kButtonWidth = 88, kStep = kButtonWidth + 4;
  // The 25-pixel buttons end 8 pixels above the 20-pixel status bar. Counted from the right edge
  // in steps of 92, a dialog 400 wide puts them at x = 32, 124, 216 and 308.
  const int y = h - 20 - 33;
  buttonReset_->setGeometry(w - 4 * kStep, y, kButtonWidth, 25);
  buttonRnd_->setGeometry(w - 3 * kStep, y, kButtonWidth, 25);
  bitBtnOk_->setGeometry(w - 2 * kStep, y, kButtonWidth, 25);
  bitBtnCancel_->setGeometry(w - kStep, y, kButtonWidth, 25);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetButtonResult(bitBtnCancel_, platform::kModalCancel);
  SetDefaultButton(bitBtnOk_);
  SetCancelButton(bitBtnCancel_);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, h - 20, w, 20);
  setFixedSize(w, h);
  // A click is a finished change, so it gets a full preview at once instead of waiting for the
  // timer.
  platform::OnClick(checkBoxAADraw_, [this] { UpdateChild(false); });
  platform::OnClick(buttonRnd_, [this] { ButtonRndClick(); });
}

void TFormEffectLine::PutAADrawBesideWaveNum(int x, int y) {
  checkBoxAADraw_->move(x, y);
  // Made after every row, it would come last for Tab; it belongs right after
  // the count it stands beside.
  setTabOrder(editWaveNum_, checkBoxAADraw_);
}

// A dialog without a wave count row reads as 0 waves, which leaves any wave sliders disabled.
int TFormEffectLine::WaveNum() const { return upDownWaveNum_ ? upDownWaveNum_->TypedLimited() : 0; }

// Greys the wave power and phase rows while the count is 0. The timer calls this on its ticks, so
// setEnabled is called only where the state differs.
void TFormEffectLine::UpdateWaveEnabled() {
  const bool on = effect_lines::WaveControlsEnabled(WaveNum());
  for (EffectSlider* s : {sliderWavePower_, sliderWavePhase_}) {
    if (!s) continue;
    for (QWidget* w : {static_cast<QWidget*>(s->caption), static_cast<QWidget*>(s->bar),
                       static_cast<QWidget*>(s->value)})
      if (w->isEnabled() != on) w->setEnabled(on);
  }
}

// Draws a quick preview first and stamps the time afterwards, so the time spent drawing does not
// count towards the 800 ms of settling. While resetting_ is set, neither happens, so a batch of
// slider moves does not draw a preview per slider.
void TFormEffectLine::TrackBarLenChange() {
  if (resetting_) return;
  UpdateChild(true);
  lastChange_ = neet::NTick();
}

void TFormEffectLine::StampChange() {
  if (!resetting_) lastChange_ = neet::NTick();
}

void TFormEffectLine::ButtonRndClick() {
  seed_ = int(neet::NTick());
  UpdateChild(false);
}

// Makes the present values the ones later changes are measured against. Take also clears the
// dragged mark, so StateChanged is false until something moves again.
void TFormEffectLine::InitState() {
  snapshot_.Take(Values());
  lastChange_ = neet::NTick();
  if (statusBar_) statusBar_->clearMessage();
}

bool TFormEffectLine::StateChanged() const { return snapshot_.Changed(Values()); }

void TFormEffectLine::TimerTimer() {
  if (!isVisible()) return;
  UpdateWaveEnabled();
  if (effect_lines::FullPreviewDue(neet::NTick(), lastChange_, true, StateChanged())) {
    // Taken before drawing, so the change counts as handled even if UpdateChild returns early for
    // want of a document or layer; otherwise the following ticks would try again without end.
    InitState();
    UpdateChild(false);
  }
}

// Refreshes the numbers beside the sliders. The width row is recognised by its address and shows
// pixels and millimetres at the active document's resolution; the other rows show the bare
// position.
void TFormEffectLine::UpdateLabel() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  const int dpi = child && child->Engine() ? child->Engine()->Dpi() : effect_lines::kDefaultDpi;
  for (EffectSlider& s : sliders_) {
    if (&s == sliderWidth_)
      s.value->setText(neet::ToQString(effect_lines::WidthLabel(s.bar->Position(), dpi)));
    else
      s.value->setText(QString::number(s.bar->Position()));
  }
}

// The timer runs only while ShowModal does, so no preview can fire before the dialog opens or
// after it has closed.
int TFormEffectLine::RunModal() {
  timer_->start();
  const int result = ShowModal();
  timer_->stop();
  return result;
}

void TFormEffectLine::AddPreviewBox() {
  paintBox_ = new platform::ImageDisplayWidget(this);
  paintBox_->setObjectName(QStringLiteral("PaintBox"));
  paintBox_->setGeometry(4, 2, kBoxW, kBoxH);
  paintBox_->setCursor(Qt::PointingHandCursor);
  paintBox_->installEventFilter(this);
  // The surface has the box's size, so pointer positions in the box are also surface pixels.
  surface_.Resize(kBoxW, kBoxH);
}

// Watches the wave count box and the preview box without consuming anything: the event still goes
// on to the base class. A key press arrives before the edit box has handled it, so only the time
// is noted here and the value is read later by the timer.
bool TFormEffectLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editWaveNum_ && event->type() == QEvent::KeyPress) StampChange();
  if (paintBox_ && watched == paintBox_) {
    if (event->type() == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint p = mouse->position().toPoint();
      PaintBoxMouseMoved(mouse->buttons(), p.x(), p.y());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      PaintBoxReleased();
    }
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormEffectLine::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

// Copies the settings of one run into the line generator. forceAA can only switch aaDraw on, so a
// value set from the check box before this call survives when forceAA is false.
void TFormEffectLine::Setup(neet::CFilterLineBase& g, const LineRun& run) {
  g.selectionMask = run.mask;
  g.originX = run.originX;
  g.originY = run.originY;
  g.clipRect = run.clip;
  g.progress = run.progress;
  g.fastPreview = run.fast;
  if (run.forceAA) g.aaDraw = true;
}

namespace {

// Lays the preview's coverage into a work image with the blend OK's fill
// uses; (dx, dy) is where the coverage's pixel (0, 0) lies in the image, and
// the mask, when given, has the coverage's grid.
template <class Image, class Pixel>
void LayCoverage(neet::CBltInfo<Pixel> info, Image& image, neet::CImageTile8& coverage, int dx, int dy,
                 neet::CImageTile8* mask) {
  const neet::NRECT drawn = coverage.AllocatedRect();
  // No lines were drawn, so there is nothing to blend.
  if (drawn.IsNull()) return;
  if (mask)
    neet::BltMask(&info, image, drawn.x + dx, drawn.y + dy, coverage, drawn.x, drawn.y, drawn.w, drawn.h, *mask);
  else
    neet::BltTT(&info, image, drawn.x + dx, drawn.y + dy, coverage, drawn.x, drawn.y, drawn.w, drawn.h);
}

}  // namespace

// Redraws the preview in the view's work images and leaves the layer itself alone. Quick runs may
// draw plain lines, depending on how long the last full run took; full runs show the wait cursor
// and measure that time. Without a document, view filter or active layer it does nothing.
void TFormEffectLine::UpdateChild(bool quick) {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!child || !child->Engine() || !child->View() || !child->View()->filter) return;
  neet::CMangaEngine* document = child->Engine();
  neet::CMangaView* view = child->View();
  neet::CMangaLayer* layer = document->ActiveLayer();
  if (!layer) return;
  UpdateLabel();
  // Refilled from the layer: the lines of the last preview go.
  view->filter->WorkUpdate();
  std::optional<neet::CWaitCursorScope> wait;
  if (!quick) wait.emplace();
  const FilterTarget target = WorkTarget(view);
  LineRun run;
  run.mask = neet::FilterSelectionMask(document);
  run.clip = view->ShownClient();
  // The scale of the level the work area copied, so the lines land in the
  // shown image at its size.
  int maskX = 0, maskY = 0;
  run.scale = view->filter->MaskOfs(&maskX, &maskY);
  run.area = neet::NRECT(0, 0, document->Width(), document->Height());
  // The lines are drawn as coverage and laid in as OK lays them, through
  // the selection, the alpha lock and an erasing colour, so that the
  // preview shows what OK will draw.
  neet::CImageTile8* levelMask = run.mask ? view->filter->levelMask : nullptr;
  neet::CImageTile8 coverage;
  int dx = 0, dy = 0;
  bool sized = false;
  if (levelMask) {
    // In the level mask's grid, the document at the level.
    sized = coverage.Resize(levelMask->Width(), levelMask->Height());
    // The coverage spans the whole document here, so it is shifted back to the work image: with
    // maskX = 40, coverage column 40 lands on work column 0.
    dx = -maskX;
    dy = -maskY;
  } else {
    // In the work image's grid, the layer at the level.
    if (target.image32) sized = coverage.Resize(target.image32->Width(), target.image32->Height());
    if (target.image8) sized = coverage.Resize(target.image8->Width(), target.image8->Height());
    if (target.image1) sized = coverage.Resize(target.image1->Width(), target.image1->Height());
    // This coverage spans only the layer, so the layer's offset goes to the line generator as its
    // origin, and dx and dy stay 0.
    run.originX = layer->OffsetX();
    run.originY = layer->OffsetY();
  }
  run.coverage = &coverage;
  const uint32_t start = neet::NTick();
  run.fast = effect_lines::QuickDrawing(quick, lastFullMs_);
  // If the coverage could not be sized, drawing is skipped, but the view below is still refreshed.
  if (sized) {
    // Reseeded right before each Rasterize, so the same settings give the same random numbers
    // again. Anything drawing random numbers in between would change the lines.
    neet::Srand(uint32_t(seed_));
    Rasterize(run);
    const neet::TBpp32 colour = MainForm->Control().Color();
    if (target.image32)
      LayCoverage(neet::CMangaAfter::FillBlend32(colour, layer->ProtectAlpha()), *target.image32, coverage, dx, dy,
                  levelMask);
    if (target.image8) {
      // A 1-bit layer shown reduced: its work image holds black coverage,
      // which OK's dots will set (dark colours) or clear (light ones).
      neet::TBpp32 shown = colour;
      if (layer->Type() == neet::layerType1)
        shown = neet::CMangaAfter::FillBlend1(colour).type == neet::bltOr ? neet::Bpp32(0xff000000u) : neet::TBpp32{};
      LayCoverage(neet::CMangaAfter::FillBlend8(shown), *target.image8, coverage, dx, dy, levelMask);
    }
    if (target.image1) LayCoverage(neet::CMangaAfter::FillBlend1(colour), *target.image1, coverage, dx, dy, levelMask);
  }
  // Only full runs are timed. A short quick run would otherwise reset the figure and bring the
  // slow wedges back in the middle of a drag.
  if (!quick) lastFullMs_ = neet::NTick() - start;
  // Needed even when no line was drawn, since WorkUpdate has already removed the old ones from the
  // work images.
  view->UpdateViewDirty(child->Handle());
}

// Draws the lines into the active layer at full document size, with undo. It returns without
// touching the layer if the layer cannot be edited, is of a kind the dialog does not handle, or
// the coverage cannot be allocated.
void TFormEffectLine::Filter() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  if (!CanEditActiveLayer(child)) return;
  neet::CMangaEngine* document = child->Engine();
  neet::CMangaLayer* layer = document->ActiveLayer();
  if (!(FilterKindOf(layer) & Kinds())) return;
  neet::LongOperationScope progress(false);
  LineRun run;
  run.mask = neet::FilterSelectionMask(document);
  // Lines wholly off the selection's pixels, or off the page, would leave
  // no coverage anyway; skipping them keeps a far centre cheap.
  run.clip = run.mask ? run.mask->AllocatedRectDetail() : neet::NRECT(0, 0, document->Width(), document->Height());
  run.progress = neet::MangaCallback();
  neet::CImageTile8 coverage;
  if (!coverage.Resize(document->Width(), document->Height())) return;
  run.coverage = &coverage;
  run.area = neet::NRECT(0, 0, coverage.Width(), coverage.Height());
  // Halftone applies to 1-bit layers alone; elsewhere it is 0, which also leaves the anti-aliasing
  // choice to the user.
  const int halftone = layer->Type() == neet::layerType1 ? HalftoneLines() : 0;
  run.forceAA = halftone > 0;
  // The seed the preview used, so OK starts from the same random sequence.
  neet::Srand(uint32_t(seed_));
  Rasterize(run);
  const neet::TBpp32 colour = MainForm->Control().Color();
  neet::CMangaUndo* undo = child->Undo();
  neet::NRECT rect;
  // The fill must match the layer's pixel format. The default branch takes 1-bit layers, as
  // halftone dots when a line count is set and as a plain fill otherwise. The returned rectangle
  // is the area to report as edited.
  switch (layer->Type()) {
    case neet::layerType32: rect = neet::CMangaAfter::Fill32_(colour, coverage, document, undo, UndoName()); break;
    case neet::layerType8: rect = neet::CMangaAfter::Fill8_(colour, coverage, document, undo, UndoName()); break;
    default:
      rect = halftone > 0 ? neet::CMangaAfter::Fill1HT_(colour, coverage, halftone, document->Dpi(), document, undo,
                                                        UndoName())
                          : neet::CMangaAfter::Fill1_(colour, coverage, document, undo, UndoName());
      break;
  }
  // A null rectangle means no pixels to report, so no layer edit is announced.
  if (!rect.IsNull()) neet::CMangaAfter::LayerEdit(child->View(), layer, rect);
}
