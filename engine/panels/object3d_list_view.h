#pragma once
// CMangaViewList3D: the object list of the 3D scene editor. One row of 40
// pixels per scene object, the last object of the table at the top; a
// visibility column of 20 pixels at the left of each row, the name area
// right of it. Clicks show and hide objects (never a camera), pick the
// current object (a picked camera becomes the scene's view), drags reorder
// the table, and a double click names the object whose properties to open.
//
// Positions given to the mouse handlers are the editor window's client
// pixels; the list sits at (left, top) of it. A press hit-tests at the last
// move's position (the panel host sends a move before every press).
//
// The scroll bar, the object list and the scene are the editor's (not
// owned). The drag remembers the list and its object count at the press and
// drops only while both are unchanged. UI thread only.
#include <memory>
#include <string>

#include "engine/3d/pointer_button.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "platform/os/image_display.h"
#include "platform/os/scroll_bar.h"

namespace neet {

class CObject3D;
class CObjects3DList;
class CScene3D;

class CMangaViewList3D {
 public:
  static constexpr int kRowHeight = 40;
  static constexpr int kVisibilityWidth = 20;
  static constexpr int kDragThreshold = 20;

  CMangaViewList3D() = default;
  CMangaViewList3D(const CMangaViewList3D&) = delete;
  CMangaViewList3D& operator=(const CMangaViewList3D&) = delete;

  void Initialize(platform::ScrollBar* bar, int top) {
    scrollBar = bar;
    this->top = top;
  }
  // The list becomes width × height; with objects bound the bar is fitted
  // to them.
  void OnResize(int width, int height);
  // Paints the list and shows it at (left, top) of the window (null: only
  // paints).
  void UpdateView(platform::ImageDisplay* window);
  void Draw();

  int OnMouseMove(int x, int y);
  int OnMouseDown(int x, int y, TButtonType button);
  int OnMouseUp(int x, int y, TButtonType button);
  // Ends a drag without moving anything: it was released off the list.
  void CancelDrag();
  // Index of the object whose properties to open, or −1; the press that
  // follows is swallowed (in the visibility column it toggles again).
  int OnDoubleClick();

  // Drop index of the drag, −1 for none.
  int DragPos() const;
  // The object under the last pointer position, −1 for none.
  int CurrentPos() const;
  int BarPos() const { return scrollBar ? scrollBar->Position() : 0; }

  // The info line of a row ("Box [100 x 50 x 30 cm]", "*Camera [45 deg]")
  // and its name line ("*" before a default camera's name).
  static std::wstring InfoText(const CObject3D& object);
  static std::wstring NameText(const CObject3D& object);

  const CImageViewWin32& Image() const { return *image; }

  platform::ScrollBar* scrollBar = nullptr;
  CObjects3DList* objects = nullptr;
  CScene3D* scene = nullptr;
  int top = 0;
  int left = 0;

  int PointerX() const { return pointerX; }
  int PointerY() const { return pointerY; }
  int DragFrom() const { return dragFrom; }
  int Hover() const { return hover; }

 private:
  int ObjectAt(int y) const;
  int Count() const;
  bool SameAsPress() const;

  std::unique_ptr<CImageViewWin32> image = std::make_unique<CImageViewWin32>();
  CImage32 row_;
  CImage32 dragImage_;
  int pointerX = -1;
  int pointerY = -1;
  int downX = 0;
  int downY = 0;
  int dragFrom = -1;
  bool skipNextDown = false;
  int hover = -1;
  // The drag's list and its object count at the press.
  const CObjects3DList* pressObjects_ = nullptr;
  int pressCount_ = -1;
};

}  // namespace neet
