#pragma once
// TFormControl: the tool-options window. Under a header with the current
// tool's icon and name it shows one panel of options for the kind of tool
// that is current, and it is the user interface of the drawing state: a
// 250 ms timer copies its controls into neet::CMangaControl, from which the
// tools read them. One table (Bindings) ties each control to its field of
// the drawing state and its settings key, and drives the copy, the
// settings of section "ControlWindow" and the tests alike.
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/image_view.h"
#include "engine/panels/qt/unit_size_manager.h"
#include "engine/panels/track_bar.h"
#include "platform/qt/mouse_order.h"
#include "platform/qt/tool_window.h"

class CHookMessage;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace neet {
class CImage1;
class CImage8;
class CConfigFile;
class CMangaControl;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
class UpDown;
}  // namespace platform

class TFormControl : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kHeader = 32;      // header above the panels
  static constexpr int kPanelWidth = 185;
  static constexpr int kPanels = 17;
  static constexpr int kTimerMs = 250;

  // How a control's state is read and what the field holds.
  enum class Kind {
    Check,     // check box → bool
    Check64,   // check box → 64-bit integer 1 or 0
    Index,     // drop-down list's item index → int32
    Index64,   // drop-down list's item index → 64-bit integer
    Position,  // up-down position → int32
    Ratio,     // up-down position / 100.0 → double
  };
  struct Binding {
    const char* control;  // the control's object name
    Kind kind;
    // The field of the drawing state (bool, int32_t, int64_t or double by
    // kind); null when the control is not copied.
    void* (*field)(neet::CMangaControl&);
  };
  static const std::vector<Binding>& Bindings();

  explicit TFormControl(QWidget* mainWindow);
  ~TFormControl() override;

  // Reads section "ControlWindow" (or takes the default place), then shows
  // the panel of the current tool.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // Under the snap bar, shown.
  void InitWindowPos();

  void UpdateTimer();
  // Shows the current tool's panel and takes its size.
  void UpdatePanel();
  // The size the tallest panel of any tool gives the window: what sits
  // below it by default stays clear whichever tool is chosen.
  QSize TallestSize() const;
  void EnableDisable();
  void UpdateView();
  // Shows the tool window's framed icon of the current tool in the header.
  void UpdateToolView(const neet::CImage32& image);
  void SetToolCaption(const std::wstring& text);
  // The fill width at the active document's resolution: pixels stay, a
  // width in cm or inch keeps its length.
  void SetFillWidth();
  void UpdateDivControl();
  void UpdateFillAlpha();
  // Without a pen tablet the pressure boxes have nothing to act on.
  void DisablePressureOptions();
  // True when a pen (stylus) input device is present.
  static bool HasPenTablet();

  static std::wstring Str(int n);
  static QString NStr(int n);

  QTimer TimerUpdate;

  // The pattern the pattern stamp takes: its bit depth and the image of
  // that depth (the others may be null).
  struct PatternImages {
    int depth = 0;
    neet::CImage32* image32 = nullptr;
    neet::CImage8* image8 = nullptr;
    neet::CImage1* image1 = nullptr;
  };
  // Installed by the pattern library: loads the brush window's selected
  // pattern when the selection changed and gives it. Asked at every tick
  // while the pattern stamp is the current tool.
  std::function<PatternImages()> CurrentPattern;

  // The panel now shown below the header (PanelBrushType aside).
  QFrame* CurrentPanel() const;
  QWidget* Control(const char* name) const;
  const neet::CImageViewWin32& StampPreview(int i) const { return stampPreview_[i]; }
  neet::CUnitSizeManager& FillWidthManager() { return fillWidth_; }
  neet::CMultiTrackBar& FillAlphaBar() { return fillAlphaBar_; }

  // The fill-opacity slider, in the paint box's pixels.
  void PaintBoxFillAlphaMouseDown(int x, int y);
  void PaintBoxFillAlphaMouseMove(int x, int y);
  void PaintBoxFillAlphaMouseUp(int x, int y);
  void UpDownFillAlphaClick();
  void EditFillAlphaKeyUp();
  void EditFillWidthKeyUp();
  void UpDownFillWidthClick(bool up);
  void ComboBoxStampModeSelect();

  // Widths the fill takes, in pixels: above 0, at most this.
  static constexpr double kMaxFillWidth = 10000;

 private:
  void BuildPanels();
  void InstallKeyHooks();
  void ConnectHandlers();
  QFrame* AddPanel(const char* name, int height, bool bevel);
  void BeforeUpdatePanel(QFrame* panel);
  // The window's size while the panel shows (the brush panels under the
  // brush-kind row).
  QSize SizeFor(const QFrame* panel) const;
  // The resolution the fill width is converted at: the active document's,
  // 600 dpi without one.
  static int CurrentDpi();
  // The unit manager re-reads the edit; a width that is no finite number
  // above 0 is refused (the last good one stays), one above the maximum
  // becomes the maximum.
  void ReadFillWidth();
  // The arrow at percent and the drawing state's opacity from it.
  void ApplyFillAlpha(double percent);
  void ShowFillAlpha();
  void RadioButtonVertexClick(int mode);
  void PlaceFillAlphaRow();
  void DrawStampPreviews();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnFirstShow() override;

  std::vector<QFrame*> panels_;
  std::vector<QWidget*> bound_;  // Bindings() resolved, same order
  std::vector<CHookMessage*> hooks_;
  neet::CUnitSizeManager fillWidth_;
  int fillWidthDpi_ = 0;  // the resolution the fill width was last taken at
  neet::CImageViewWin32 stampPreview_[2];
  neet::CMultiTrackBar fillAlphaBar_;
  platform::MouseOrder fillAlphaMouse_;

  platform::ImageDisplayWidget* paintBoxTool_;
  QLabel* labelTool_;
  QFrame* panelBrushType_;
  QFrame* panelBrush_;
  QFrame* panelErase_;
  QFrame* panelDot_;
  QFrame* panelStamp_;
  QFrame* panelFill_;
  QFrame* panelBucket_;
  QFrame* panelGrad_;
  QFrame* panelSelect_;
  QFrame* panelWand_;
  QFrame* panelSelectPen_;
  QFrame* panelPath_;
  QFrame* panelDiv_;
  QFrame* panelText_;
  QFrame* panelMove_;
  QFrame* panelSpoit_;
  QFrame* panelNone_;
  platform::ImageDisplayWidget* paintBoxStamp_;
  platform::ImageDisplayWidget* paintBoxStamp2_;
  platform::ImageDisplayWidget* paintBoxFillAlpha_;
  QComboBox* comboBoxStampType_;
};
