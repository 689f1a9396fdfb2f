#pragma once
// TFormNavi: the navigator, a tool window showing the active document
// reduced with a red outline of what its window shows. A left drag scrolls
// the document window, a right drag zooms it, the wheel zooms as over the
// canvas, a double click resets rotation and mirroring; seven tool buttons
// (acting on the press of any mouse button) zoom, turn and mirror the view.
// The status bar names the steps Undo and Redo would take and, while a
// drag runs, the time one drag step took. Place and visibility are kept in
// section "NaviWindow".
//
// A drag belongs to the document window active at its press: when another
// one became active before the release, the release ends the drag without
// acting on either.
#include <cstdint>

#include "engine/panels/navi_view.h"
#include "platform/qt/form_input.h"
#include "platform/qt/mouse_order.h"
#include "platform/qt/tool_window.h"

class DocumentWindow;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
namespace neet {
class CConfigFile;
}
namespace platform {
class ImageDisplayWidget;
}

class TFormNavi : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 219;
  static constexpr int kClientHeight = 205;
  static constexpr int kToolBarHeight = 22;
  static constexpr int kStatusHeight = 19;
  static constexpr int kDefaultWidth = 230;
  static constexpr int kDefaultHeight = 200;

  explicit TFormNavi(QWidget* mainWindow);

  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  void InitWindowPos();

  // Rebuilds the preview for the active document and redraws.
  void FormResize();
  void UpdateView();
  // The 100 % and reset buttons, and the undo/redo names in the panels.
  void UpdateControl();
  // The tool bar only while a document window is active.
  void UpdateToolbar();
  // Re-renders the preview when the document's merged image changed.
  void CheckDirty();
  // One drag step's milliseconds into the eight-step ring; the average
  // shows as "a [ms] / 1000/a [fps] " (nothing for an average of 0).
  void FpsCaption(uint32_t ms);
  void ClearCaption();
  // The view-update timings to the debug log (when shown), then cleared.
  void AddLog();

  QToolBar* ToolBar() const { return toolBar_; }
  QToolButton* Button(int i) const { return buttons_[i]; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QLabel* Panel(int i) const { return panels_[i]; }
  platform::ImageDisplayWidget* PanelView() const { return view_; }
  neet::CMangaNaviView& Navi() { return navi_; }
  // Refreshes of the brush windows after right drags since creation.
  int BrushRefreshes() const { return brushRefreshes_; }

  // Indices of Button().
  enum { kZoomIn, kZoomOut, kZoomDefault, kLeft, kRight, kFlip, kDefault, kButtons };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The captions in the interface language, once, before the window first shows.
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ButtonPressed(int index);
  void MouseDown(int x, int y, neet::TButtonType button);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  bool AlwaysHQ() const;
  // A step's name in its panel, shortened to fit.
  void ShowStep(QLabel* panel, const QString& text);
  // What a status bar panel takes of its half for frame and spacing.
  static constexpr int kStepMargin = 8;

  QToolBar* toolBar_;
  QToolButton* buttons_[kButtons] = {};
  QStatusBar* statusBar_;
  QLabel* panels_[2] = {};
  platform::ImageDisplayWidget* view_;
  neet::CMangaNaviView navi_;
  neet::TButtonType pressButton_ = neet::btnLeft;
  bool pressed_ = false;
  platform::MouseOrder mouse_;
  platform::WheelSteps wheel_;  // the turn over the preview, in notches to the document
  DocumentWindow* pressWindow_ = nullptr;
  int lastY_ = 0;
  uint32_t ring_[8] = {};
  int ringPosition_ = 0;
  int brushRefreshes_ = 0;
};
