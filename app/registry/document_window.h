#pragma once
// What the main window and the update broadcast need of a document window:
// the document window implements it, so the shell can find the active one
// among the frame's children without knowing its class.
namespace neet {
class CMangaEngine;
class CMangaEvent;
class CMangaUndo;
class CMangaView;
}  // namespace neet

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

  // The window's input hub; null while it has none.
  virtual neet::CMangaEvent* Event() { return nullptr; }
  // The wheel turned over a tool window: the canvas zooms as for its own
  // wheel (down zooms out).
  virtual void FormMouseWheelDown() {}
  virtual void FormMouseWheelUp() {}
  // Rebuilds the window's caption (tool and document state).
  virtual void UpdateCaption() {}
};
