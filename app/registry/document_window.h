#pragma once
// What the main window and the update broadcast need of a document window:
// the document window implements it, so the shell can find the active one
// among the frame's children without knowing its class.
#include <cstdint>

namespace neet {
class CMangaEngine;
class CMangaEvent;
class CMangaUndo;
class CMangaView;
}  // namespace neet
namespace platform {
class ImageDisplay;
}

class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;

  virtual neet::CMangaEngine* Engine() = 0;
  virtual neet::CMangaView* View() = 0;
  virtual neet::CMangaUndo* Undo() = 0;
  // True once the window's view settings have been applied; a half-built
  // window is not handed out by ACI().
  virtual bool ViewApplied() const = 0;

  // Redraws the canvas.
  virtual void UpdateView() = 0;
  // Lays the window out again (and broadcasts 0x10 itself).
  virtual void FormResize() = 0;
  // Sizes the scroll bars to the view, then corrects their positions.
  virtual void ResizeScrollBars() = 0;
  // Shows the preview of layer index over the canvas.
  virtual void ShowLayerPreview(int index) = 0;

  // What the tool windows ask of the document window; a window that has
  // no canvas (a test's stand-in) keeps these defaults.
  // The input hub, which edits go through; null without one.
  virtual neet::CMangaEvent* Hub() { return nullptr; }
  // The canvas the view draws into; null without one.
  virtual platform::ImageDisplay* Handle() { return nullptr; }
  // Caption and status texts from the view and the hub.
  virtual void UpdateCaption() {}
  // Shows the pointer picture for the current tool and keys over the
  // canvas, as a pointer move would.
  virtual void UpdateToolCursor() {}
  // Redraws the dirty area only.
  virtual void UpdateViewDirty() {}
  // Zoom steps about the pointer (or the view centre), an absolute zoom
  // factor, and fitting the whole document into the canvas.
  virtual void ZoomIn(bool /*center*/) {}
  virtual void ZoomOut(bool /*center*/) {}
  virtual void Zoom(double /*factor*/) {}
  virtual void FitWindow() {}
  // Undo and redo are possible now (not during a press or a polygon).
  virtual bool CanUndo() { return false; }
  virtual bool CanRedo() { return false; }
  // A wheel turn that a tool window passes on, so the wheel zooms the
  // document wherever the pointer is: delta in eighths of a degree (120 a
  // notch, positive away from the user), (x, y) the pointer on the screen.
  // True when the window used it.
  virtual bool FormMouseWheel(int delta, int x, int y) {
    (void)delta;
    (void)x;
    (void)y;
    return false;
  }
  // A brush stroke is being drawn here (the input hub's brush part has one
  // running): colour swaps and resets wait until it ends.
  virtual bool StrokeRunning() const { return false; }

  // The window's name in this program's clipboard records: a per-run random
  // base plus a serial, never 0 and never given to two windows of one run,
  // so a record naming a closed window (or one from an earlier run or
  // another instance) finds no live window by chance.
  uint32_t ClipboardId() const { return clipboardId_; }

  // Adds the picture file as a new layer of its depth, one undo step; a
  // file that cannot be read adds nothing.
  virtual void AddImage(const wchar_t* path) { (void)path; }

 private:
  const uint32_t clipboardId_ = NextDocumentClipboardId();
  static uint32_t NextDocumentClipboardId();
};
