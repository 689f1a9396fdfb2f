#pragma once
// ToolWindow: the base of every tool window (brushes, layers, colour, ...).
//
// - A Qt::Tool window that stays on top of the main window it is parented
//   to, shown without taking the activation away from the document.
// - Once a tool window exists, every modal window of the program (dialogs,
//   message boxes, file and colour choosers) stays on top too while it is
//   shown, so that it opens above the tool windows and not under them.
//   One opened while a tool window is active (from its menu) is also
//   transient for that tool window while shown, so that the tool window
//   cannot come over it. Popups and windows without modality are left as
//   they are.
// - Closing only hides it and clears its shown flag (Shown()), the setting a
//   window saves as "Visible"; ShowTool() shows it and sets the flag. Hiding
//   it for other reasons (temporary hiding) keeps the flag.
// - The frame has a title and a close box, never minimise or maximise
//   buttons; SetCloseButton(false) gives it without the close box (window
//   managers may ignore it), SetFrameless() none at all.
// - OnFirstShow runs once, before the window first shows (caption
//   translations): tool windows are shown without activation, so their first
//   activation may never come.
// - Keyboard: at each showing every child control that needs no typing
//   (panels, buttons, sliders, check boxes) is set to take no focus; edits,
//   editable lists and item views take it only when clicked, so activating
//   the window leaves the focus on no control. Keys that reach the window
//   itself (no control used them, and none that ends or steps the typing
//   in a field, FieldKeepsKey) go to the installed ToolWindowHost as
//   virtual-key codes without modifiers (the host reads modifiers from the
//   key-state table); X11 auto-repeat releases are dropped. Hiding or closing
//   a window that held the focus hands the focus back to the host.
// - While a long operation runs (its progress window pumps events), mouse
//   presses (with their releases), keys and menu mnemonics in any tool
//   window are dropped.
#include <QWidget>
#include <cstdint>

class QKeyEvent;

namespace platform {

// The main window's side of the tool windows.
class ToolWindowHost {
 public:
  virtual ~ToolWindowHost() = default;
  virtual void ToolKeyDown(uint16_t vk) = 0;
  virtual void ToolKeyUp(uint16_t vk) = 0;
  // Gives the keyboard focus to the active document window's canvas.
  virtual void RestoreFocus() = 0;
};

// Installs the host (not owned); nullptr for none.
void SetToolWindowHost(ToolWindowHost* host);
ToolWindowHost* InstalledToolWindowHost();

// Sets every child of window that needs no typing to Qt::NoFocus, the others
// to Qt::ClickFocus; the dialogs the window owns, and their controls, are
// left as they are.
void ApplyToolFocusRules(QWidget* window);

// Whether the widget is a field the user types into: an edit, a spin box or
// an editable list.
bool IsTextField(const QWidget* widget);

// Whether a key pressed in the widget belongs to the typing there though Qt's
// editors leave it unclaimed: Tab and Shift+Tab move on to the next control,
// the arrows and page keys step a number or a choice, Enter and Escape end
// the typing, Insert is nothing there. Typed into a field, none may hide the
// windows, flip the view, fill the layer or give up the document's polygon
// or transform. A control whose keys are handed to its window (a hooked
// check box, list or edit) answers as the canvas would: false.
bool FieldKeepsKey(const QWidget* widget, const QKeyEvent& key);

class ToolWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ToolWindow(QWidget* mainWindow);

  // The shown flag: true after ShowTool, false after the user closed it.
  bool Shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  // Shows the window without activating it and sets the shown flag.
  void ShowTool();

  void SetCloseButton(bool visible);
  // No frame at all: the window is moved by a grip of its own.
  void SetFrameless();

  void setVisible(bool visible) override;

 protected:
  virtual void OnFirstShow() {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;
  bool firstShowDone_ = false;
};

}  // namespace platform
