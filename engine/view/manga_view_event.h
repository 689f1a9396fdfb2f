#pragma once
// CMangaViewEvent: navigation of one view. Turns the navigation commands of
// the input hub, the view menu and the window's resize into changes of the
// view state followed by a redraw, and runs the marching-ants tick.
//
// (ix, iy) are image coordinates, (cx, cy) client coordinates; every
// command that changes the picture redraws before it returns (hwnd may be
// null: the view images are still rendered).
#include <cstddef>
#include <cstdint>

#include "platform/os/image_display.h"

namespace neet {

class CMangaView;

class CMangaViewEvent {
 public:
  explicit CMangaViewEvent(CMangaView* owner) : view(owner) {}
  CMangaViewEvent(const CMangaViewEvent&) = delete;
  CMangaViewEvent& operator=(const CMangaViewEvent&) = delete;

  // Stores the pointer position; no redraw.
  void OnMouseMove(int x, int y) {
    mouseX = x;
    mouseY = y;
  }
  // Resizes the view and its scroll bars; no redraw.
  void OnResize(int w, int h);
  void OnCenter(platform::ImageDisplay* hwnd, double ix, double iy);
  void OnMove(platform::ImageDisplay* hwnd, double ix, double iy, double cx, double cy);
  // As OnMove, redrawn without vector layers (drag-zoom).
  void OnMoveNA(platform::ImageDisplay* hwnd, double ix, double iy, double cx, double cy);
  // One ladder step about the client centre.
  void OnZoomIn(platform::ImageDisplay* hwnd);
  void OnZoomOut(platform::ImageDisplay* hwnd);
  // One ladder step keeping the image point under (cx, cy) fixed (the
  // centre variant with the zoom-centre setting on). A pointer off the
  // document anchors the nearest point of its edge.
  void OnZoomIn(platform::ImageDisplay* hwnd, double cx, double cy);
  void OnZoomOut(platform::ImageDisplay* hwnd, double cx, double cy);
  // An absolute zoom (clamped to the ladder's span) keeping the centre.
  void OnZoom(platform::ImageDisplay* hwnd, double z);
  // Fits the whole document, rotated as shown, into the client area (less
  // the rulers); no redraw.
  void OnZoomAdjust();
  // Sets (adds) the rotation in radians. Between two non-zero angles the
  // redraw is the quick rotation request unless full is set. b is unused.
  void OnSetRot(platform::ImageDisplay* hwnd, double r, bool b, bool full);
  void OnAddRot(platform::ImageDisplay* hwnd, double d, bool b);
  void OnClearRotMirror(platform::ImageDisplay* hwnd);
  void OnReverse(platform::ImageDisplay* hwnd);
  // One marching-ants tick with the selection's pending move (ox, oy) in
  // image pixels. With onCopy the outline is drawn over a copy of viewCache
  // (which then holds a layer preview); otherwise viewCache is refreshed
  // from viewImage under the outline and the ants drawn into it, except
  // during a snap-curve drag, when they go over a copy of viewImage. True
  // when the view has a selection outline to show.
  bool OnAnts(platform::ImageDisplay* hwnd, int phase, double ox, double oy, bool force, bool onCopy);

  CMangaView* view;  // the owning view, not owned
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  // 1 when the last ants tick drew an outline of more than kSmallAnts edges.
  int32_t antsLarge = 0;

  static constexpr size_t kSmallAnts = 19999;

 private:
  void ZoomAboutCentre(platform::ImageDisplay* hwnd, int direction, double z);
  void ZoomAboutPoint(platform::ImageDisplay* hwnd, int direction, double cx, double cy);
  void Redraw(platform::ImageDisplay* hwnd);
};

}  // namespace neet
