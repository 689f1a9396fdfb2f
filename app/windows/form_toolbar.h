#pragma once
// TFormToolbar: the tool window, the 26 tools as a grid of 24 × 24 icons in
// two columns above an empty status bar. Every way of choosing a tool ends
// in SetActiveTool, which makes the tool current and then brings every
// window that depends on the tool up to date in one fixed order. The window
// also remembers the last tool chosen by hand, so a temporary switch (the
// pen's eraser end) can be undone.
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "engine/brush/manga_tool.h"
#include "engine/image/image_view.h"
#include "app/windows/tool_table.h"
#include "platform/qt/form_input.h"
#include "platform/qt/tool_window.h"

class DocumentWindow;
class QStatusBar;
class QTimer;

namespace neet {
class CConfigFile;
}
namespace platform {
class ImageDisplayWidget;
}

// What a tool change refreshes in the other windows, declared in the order
// SetActiveTool calls them. The window reaches them through the window
// registry (a window not there is skipped); tests put a recorder in.
class ToolbarDependants {
 public:
  virtual ~ToolbarDependants() = default;
  // The tool-options window's header: the framed icon and the tool name.
  virtual void ControlUpdateToolView(const neet::CImage32& image) = 0;
  virtual void BrushChangeMode() = 0;
  virtual void AlignUpdateSnapView() = 0;
  virtual void ControlEnableDisable() = 0;
  virtual void ControlUpdatePanel() = 0;
  virtual void ControlUpdateView() = 0;
  virtual void BrushControlInitBrush() = 0;
  virtual void BrushControlUpdateView() = 0;
  virtual void BrushControlUpdateCaption() = 0;
  virtual void ControlSetToolCaption(const std::wstring& text) = 0;
  // The colour window's outer frame, beside which this window takes its
  // default place; false while there is no colour window.
  virtual bool ColorWindowFrame(QRect* frame) = 0;
};

class TFormToolbar : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kStatusHeight = 19;

  explicit TFormToolbar(QWidget* mainWindow);
  ~TFormToolbar() override;

  // Loads the icons, reads section "ToolWindow" (or takes the default
  // place) and sizes the window.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // Beside the colour window, shown.
  void InitWindowPos();

  // Makes tool index current and refreshes its dependants; an index
  // outside the table does nothing. An automatic switch keeps the
  // remembered tool.
  void SetActiveTool(int index, bool automatic);
  // The current tool state again, as a manual choice.
  void SetActiveTool();
  void SetActiveToolAuto();
  static int ToolIndex();

  void UpdateView();
  // The tool-options caption: the current tool's name, empty outside the
  // table.
  void UpdateCaption();
  void UpdateControlToolImage(int index);
  // Resets the hover once the cursor has left the window.
  void CheckCursorInside();

  static void MakeAlphaImage(neet::CImage32& image) { tool_table::MakeAlphaImage(image); }
  static std::wstring Str(int n);
  static QString NStr(int n);

  int OnIndex(int x, int y) const { return tool_table::OnIndex(x, y, columns_, iconCount_); }

  // The tool state after the last manual choice.
  neet::CMangaTool& RememberedTool() { return remembered_; }
  // The current tool state is the user's own choice: a variant picked in
  // the tool options is what the pen's tip brings back after its eraser end.
  void RememberChoice() { remembered_.Copy(&neet::MangaTool()); }
  int IconCount() const { return iconCount_; }
  int HoverIndex() const { return hover_; }
  const neet::CImage32& Icon(int i) const { return icons_[i]; }
  const neet::CImageViewWin32& BackBuffer() const { return back_; }
  const neet::CImageViewWin32& ToolImage() const { return toolImage_; }
  platform::ImageDisplayWidget* PaintBox() const { return paintBox_; }

  // Replaces the registry (not owned; null restores it).
  void SetDependants(ToolbarDependants* dependants);

  // Shows the brush window's brush or pattern page for the current tool.
  // The brush window lies above this folder, so its owner installs this;
  // the registry's tool change calls it while the brush window exists.
  std::function<void()> ChangeBrushPage;

 protected:
  void OnFirstShow() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ResizeCanvas();
  void SetCursorInside(bool inside);
  // A document whose selection-pen stroke was still running when the pen
  // was left: its outline is traced once the stroke has ended, checked
  // every kOutlineWaitMs.
  void OweOutline(DocumentWindow* document);
  void TraceOwedOutlines();
  static constexpr int kOutlineWaitMs = 50;

  ToolbarDependants* dependants_;
  int columns_ = tool_table::kColumns;
  int iconCount_ = 0;
  int hover_ = -1;
  platform::WheelSteps wheel_;  // the turn over this window, in notches to the document
  bool cursorInside_ = false;
  neet::CMangaTool remembered_;
  neet::CImageViewWin32 back_;
  neet::CImageViewWin32 toolImage_{tool_table::kToolImageWidth, tool_table::kToolImageHeight};
  neet::CImage32 icons_[tool_table::kToolCount];

  platform::ImageDisplayWidget* paintBox_;
  QStatusBar* statusBar_;
  QTimer* outlineTimer_;
  // Not owned; checked against the open documents before each use.
  std::vector<DocumentWindow*> owedOutlines_;
};
