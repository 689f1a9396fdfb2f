#pragma once
// TFormEffectLine: the part the three effect-line dialogs share. Their
// sliders preview at once in quick form; the 100 ms timer (running only
// while the dialog is shown modally) renders the full preview once the
// controls have been still for 800 ms (effect_line_core.h). The preview and
// the final drawing run the same generator with the same seed, so OK draws
// exactly the lines the preview showed. Both draw coverage 255 into an
// 8-bit image and lay it into the layer in the foreground colour with the
// edit layer's fill blends (selection, alpha lock and erase colour
// honoured):
//   preview: work images refilled, coverage at the work level's scale,
//            clipped to the shown area, laid into the work image;
//   OK:      coverage of the document's size at scale 1, laid into the
//            layer by the fill helpers as one undo step.
#include <string>
#include <vector>

#include "app/windows/filters/effect_line_core.h"
#include "app/windows/filters/filter_frame.h"
#include "engine/base/progress.h"
#include "engine/image/image_view.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "platform/qt/modal_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
namespace platform {
class ImageDisplayWidget;
class TrackBar;
class UpDown;
}  // namespace platform
namespace neet {
class CFilterLineBase;
}

// One slider row: caption, bar and value caption.
struct EffectSlider {
  QLabel* caption = nullptr;
  platform::TrackBar* bar = nullptr;
  QLabel* value = nullptr;
};

class TFormEffectLine : public platform::ModalDialog, public FilterDialog {
  Q_OBJECT
 public:
  explicit TFormEffectLine(QWidget* parent = nullptr);

  unsigned Kinds() const override { return kFilterMono | kFilterGrey | kFilterColour; }
  // The timer runs exactly around the modal run.
  int RunModal() override;
  void Filter() override;
  // The live preview; quick while a control is being dragged.
  void UpdateChild(bool quick);
  void TimerTimer();
  void UpdateLabel();
  // The snapshot of the controls and the last-change tick.
  void InitState();
  bool StateChanged() const;

  int Seed() const { return seed_; }
  uint32_t LastFullMs() const { return lastFullMs_; }
  void SetLastFullMs(uint32_t ms) { lastFullMs_ = ms; }

  QTimer* Timer() const { return timer_; }
  QCheckBox* CheckBoxAADraw() const { return checkBoxAADraw_; }
  QPushButton* ButtonReset() const { return buttonReset_; }
  QPushButton* ButtonRnd() const { return buttonRnd_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }
  QPushButton* BitBtnCancel() const { return bitBtnCancel_; }
  QStatusBar* StatusBar() const { return statusBar_; }

 protected:
  // Where one run of the generator draws: coverage 255 into an 8-bit image,
  // which the preview and OK then lay into the layer in the colour.
  struct LineRun {
    neet::CImageTile8* coverage = nullptr;
    neet::NRECT area;
    double scale = 1.0;
    neet::CImageTile8* mask = nullptr;
    int originX = 0;
    int originY = 0;
    neet::NRECT clip;
    neet::ProgressCallback progress = nullptr;
    bool fast = false;
    bool forceAA = false;
  };
  // Applies the run's common settings to a generator.
  static void Setup(neet::CFilterLineBase& generator, const LineRun& run);
  // Sets the generator up for the run and draws into the run's coverage;
  // the centre (x, y) for the generators that take one.
  template <class Generator, class... Centre>
  static void DrawRun(Generator& generator, LineRun& run, Centre... centre) {
    Setup(generator, run);
    if (run.coverage) generator.Rasterlize(run.coverage, &run.area, run.scale, centre..., neet::TBpp8(255));
  }
  // The snapshot values of the dialog's controls.
  virtual std::vector<int> Values() const = 0;
  // Draws the lines of the current controls for the run.
  virtual void Rasterize(LineRun& run) = 0;
  virtual std::string UndoName() const { return "Filter (Line)"; }
  // The 1-bit halftone of parallel lines: the ruling, 0 for none.
  virtual int HalftoneLines() const { return 0; }

  void OnActivate() override;
  // Key presses in the wave count edit note the time.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The 200 × 293 preview box at the top left, with its surface; its left
  // drags go to PaintBoxMouseMove, its releases to PaintBoxMouseUp.
  void AddPreviewBox();
  virtual void PaintBoxMouseMoved(Qt::MouseButtons buttons, int x, int y) {
    (void)buttons;
    (void)x;
    (void)y;
  }
  virtual void PaintBoxReleased() {}

  // A slider row at y: caption at x, bar, value caption.
  EffectSlider AddSlider(const QString& caption, int min, int max, int position, int x, int y);
  // One row of a dialog's slider table: the caption's object name and
  // Japanese text, the range and the index of the opening position in the
  // dialog's value list; a row without a name is the wave count edit.
  struct SliderRow {
    const char* name;
    const char* caption;
    int min;
    int max;
    int value;
  };
  static constexpr SliderRow kWaveNumRow{nullptr, nullptr, 0, 0, 0};
  // The first six rows of the radial and sea urchin lines, values 0 to 5.
  static constexpr SliderRow kLineRows[] = {
      {"LabelLength", "長さ", 4, 100, 0},
      {"LabelWidth", "線の太さ", 4, 100, 1},
      {"LabelDensity", "密度", 1, 100, 2},
      {"LabelLengthRandom", "長さの揺れ", 0, 100, 3},
      {"LabelWidthRandom", "太さの揺れ", 0, 100, 4},
      {"LabelDensityRandom", "間隔の揺れ", 0, 100, 5},
  };
  // Where a slider table ended: the y below its last row, and the y of its
  // wave count row (−1 without one).
  struct SliderTableEnd {
    int y;
    int waveY;
  };
  // Adds the rows 25 px apart from (x, y) down, the sliders to sliders_ in
  // table order, their positions from values.
  SliderTableEnd AddSliderTable(const SliderRow* rows, size_t count, const int* values, int x, int y);
  // The wave count edit and its up-down at (x, y).
  void AddWaveNum(int x, int y);
  // The buttons and status bar for a client area of w × h.
  void AddButtons(int w, int h);
  // Puts the anti-aliasing box at (x, y) on the wave count's row.
  void PutAADrawBesideWaveNum(int x, int y);
  // Enables the wave sliders and captions exactly while the count is not 0.
  void UpdateWaveEnabled();
  // A slider moved: a quick preview and the change tick, unless resetting.
  void TrackBarLenChange();
  // The change tick only (the wave count edit and arrows).
  void StampChange();
  void ButtonRndClick();
  int WaveNum() const;

  static constexpr int kBoxW = 200;
  static constexpr int kBoxH = 293;
  platform::ImageDisplayWidget* paintBox_ = nullptr;
  neet::CImageViewWin32 surface_;
  std::vector<EffectSlider> sliders_;
  EffectSlider* sliderWidth_ = nullptr;
  EffectSlider* sliderWavePower_ = nullptr;
  EffectSlider* sliderWavePhase_ = nullptr;
  QLabel* labelWaveNum_ = nullptr;
  QLineEdit* editWaveNum_ = nullptr;
  platform::UpDown* upDownWaveNum_ = nullptr;
  QCheckBox* checkBoxAADraw_ = nullptr;
  QPushButton* buttonReset_ = nullptr;
  QPushButton* buttonRnd_ = nullptr;
  QPushButton* bitBtnOk_ = nullptr;
  QPushButton* bitBtnCancel_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QTimer* timer_ = nullptr;

  int seed_ = 0;
  effect_lines::Snapshot snapshot_;
  uint32_t lastChange_ = 0;
  uint32_t lastFullMs_ = 0;
  bool resetting_ = false;
};
