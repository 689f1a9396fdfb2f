#pragma once
// EditHub: what an edit reaches through the input hub of the document window
// it runs in: the view (and through it the document), the undo history, the
// drawing state, the current tool and the stroke brush, the pointer's press
// state and the stroke-density reset around brush-drawn edits. The window's
// input hub implements it; tests use a small fake.
namespace neet {

class CMangaView;
class CMangaEngine;
class CMangaUndo;
class CMangaControl;
class CMangaTool;
class CMangaBrush;
struct TStrokePoint;

class EditHub {
 public:
  virtual CMangaView* View() = 0;
  virtual CMangaUndo* Undo() = 0;
  virtual CMangaControl* Control() = 0;
  virtual CMangaTool* Tool() = 0;
  virtual CMangaBrush* Brush() = 0;
  // Picks the brush's drawing method for the current tool; false when the
  // tool cannot draw.
  virtual bool SetBrushMethod(const TStrokePoint& point) = 0;
  // True while a mouse button pressed on the canvas is held.
  virtual bool MousePressed() const = 0;
  // The stroke-density images cleared at a brush-drawn edit's start and end.
  virtual void ClearDensityBegin() = 0;
  virtual void ClearDensityClose() = 0;

  // The view's document; null without a view or document.
  CMangaEngine* Document();

 protected:
  ~EditHub() = default;
};

}  // namespace neet
