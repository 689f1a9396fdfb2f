#pragma once
// TFormBrushControl: the brush-control window above the brush window. Its
// client is the owner-drawn brush-control panel (diameter, minimum width,
// opacity and the brush's option rows), which writes every change straight
// into the brush the stroke draws with; below it a one-line status bar
// names the value being changed with its unit.
//
// The window chooses that brush by tool (InitBrush: the eraser's, the
// stamp's pattern brush or the current list entry) and is as tall as the
// brush's option rows need. A press on the brush preview (the left 64
// pixels) opens the size picker beside the window while the button stays
// down; the release takes the picker's hovered candidate. A press in the
// 64 × 64 preview also resets the working diameter to the stored one.
// While the diameter is dragged the active document shows a circle of it.
//
// Settings section "BrushControlWindow": Left, Top, ClientWidth,
// ClientHeight, Visible (the size keys are written only: the height
// follows the brush).
#include "engine/image/image_view.h"
#include "engine/panels/brush_control_view.h"

#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/form_input.h"
#include "platform/qt/tool_window.h"

class QStatusBar;
class TFormBrushSize;
namespace neet {
class CConfigFile;
}
namespace platform {
class PanelWidget;
}

class TFormBrushControl : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kOuterWidth = 212;
  static constexpr int kStatusHeight = 19;
  // The brush preview: a press in its column opens the size picker, in its
  // square also resets the diameter.
  static constexpr int kPreviewSide = 64;
  // The reset message stays this long while the pointer moves over the
  // preview.
  static constexpr uint32_t kResetHold = 500;

  // list: the brush window's size candidates the picker shows (not owned).
  TFormBrushControl(QWidget* mainWindow, const std::vector<double>* sizeList);
  ~TFormBrushControl() override;

  // Pictures, panel, the settings (or the default place) and the size.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // Directly above the brush window, shown.
  void InitWindowPos();

  // The stroke draws with the tool's brush; the sliders and the height
  // follow it.
  void InitBrush();
  // The update broadcast's brush-control refresh: InitBrush, the panel
  // laid out again and the diameter in the status bar.
  void BrushChanged();
  void UpdateView();
  void FormResize();
  // Value index (0 diameter, 1 minimum width, 2 opacity) in the status bar.
  void UpdateCaption(int index);
  void UpdateCaption() { UpdateCaption(lastCaption_); }
  // The hover of the panel ends once the pointer has left it.
  void CheckCursorInside();
  // Client height for a brush with n option rows.
  static int ClientHeightFor(int options);
  // The client width: the designed one, or what the status line needs to
  // show its longest text whole in the window's font.
  int ClientWidth(int frameWidth) const;

  // The panel's pointer handlers, in panel pixels.
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, neet::TButtonType button);

  static std::wstring Str(int n);

  neet::CMangaBrushControlView& Panel() { return panel_; }
  platform::PanelWidget* PanelHost() const { return panelHost_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QString StatusText() const;
  TFormBrushSize* SizePicker() const { return picker_; }
  int LastCaption() const { return lastCaption_; }
  // The millisecond clock and the pointer on the screen; tests set their own.
  std::function<uint32_t()> Tick;
  std::function<QPoint()> PointerPos;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The captions in the interface language, once, before the window first shows.
  void OnFirstShow() override;

 private:
  void FollowOnBrushWindow(const QRect& before);
  void SetStatus(const std::wstring& text);
  void ShowPicker();
  uint32_t Now() const;

  const std::vector<double>* sizeList_;
  std::array<neet::CImageViewWin32, 5> pictures_;
  neet::CMangaBrushControlView panel_;
  platform::PanelWidget* panelHost_;
  QStatusBar* statusBar_;
  TFormBrushSize* picker_;
  platform::WheelSteps wheel_;
  neet::TButtonType pressButton_ = neet::btnLeft;
  int lastCaption_ = 0;
  uint32_t resetTime_ = 0;
  bool cursorInside_ = false;
};
