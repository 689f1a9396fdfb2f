#pragma once
// TFormUndo: the undo window, a frameless stay-on-top strip with two tool
// buttons, Undo and Redo, that act on the active document window when a
// mouse button goes down on them (any button, on the press, not the
// release). The free 24 pixels at its left are the grip that moves it.
// Its buttons follow the active document's history (UpdateControl); its
// place and visibility are kept in section "UndoWindow".
#include "platform/qt/tool_window.h"

class QToolButton;
namespace neet {
class CConfigFile;
}

class TFormUndo : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 72;
  static constexpr int kClientHeight = 24;
  static constexpr int kGripWidth = 24;

  explicit TFormUndo(QWidget* mainWindow);

  // Reads "UndoWindow" (clamped onto a connected screen), or takes the
  // default place when "Left" is missing.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // Right-aligned directly below the tool-options window; shown.
  void InitWindowPos();
  // Undo enabled exactly when the active document can undo, Redo when it
  // can redo; both off without a document. The navigator's step names
  // follow with them.
  void UpdateControl();

  QWidget* ToolBar() const { return toolBar_; }
  QToolButton* ToolButtonUndo() const { return undo_; }
  QToolButton* ToolButtonRedo() const { return redo_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The buttons side by side at fixed places: a tool bar's own margins
  // would push the second of them into its overflow menu.
  QWidget* toolBar_;
  QToolButton* undo_;
  QToolButton* redo_;
};
