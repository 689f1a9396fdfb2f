#pragma once
// The interactive view of one 3D scene inside an editor window: the scene
// rendered centred on a checkerboard, three turn sliders for the active
// object, and mouse drags, the wheel and keys turned into camera orbit, pan
// and zoom, object moves and object turns.
//
// The window forwards its events; a null display draws but shows nothing.
// Every handler that changes something redraws at once. Modes: 0 camera and
// selection, 1 move objects, 2 turn objects. While a button is down, Space
// or Alt orbits (left button) or pans (right button) the camera; with Ctrl
// as well they zoom. The camera distance never becomes 0 or less through
// the view: a wheel, key or drag step that would carry it there is refused.
//
// Sliders (W × H the screen), each spanning −180°..180° over 180 pixels with
// 0 in the middle:
//   Y turn  (W − 210, 10, 180, 20)  ry at x = left + 90 − trunc(deg / 2)
//   X turn  (W − 30, 30, 20, 180)   rx at y = top + 90 + trunc(deg / 2)
//   roll    (10, H − 30, 180, 20)   rz at x = left + 90 + trunc(deg / 2)
// UI thread only.
#include <cstdint>

#include "engine/3d/pointer_button.h"
#include "engine/3d/scene3d.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"
#include "platform/os/image_display.h"

namespace neet {

class CScene3DView {
 public:
  explicit CScene3DView(CScene3D* scene) : scene_(scene) {}
  CScene3DView(const CScene3DView&) = delete;
  CScene3DView& operator=(const CScene3DView&) = delete;

  // The picture size's aspect fitted into w × h at (0, 0).
  NRECT ImgRect(int w, int h) const;
  // Picture and shadows to the fitted rectangle, the screen to w × h, redraw.
  void OnResize(platform::ImageDisplay* display, int w, int h);
  // Redraws the screen and shows it; the sliders need an active object.
  // Without a bound object list nothing is drawn at all.
  void UpdateView(platform::ImageDisplay* display);
  void Display(platform::ImageDisplay* display) const { screen_.Display(display); }

  // Results of the press and move handlers.
  enum { kNothing = 0, kTurned = 1, kMoved = 2, kRefused = 3 };
  // Starts a press: in mode 2 a right press on a slider zeroes its turn and
  // a left press grabs it; in mode 0 without keys the object under the
  // pointer (else the stage) becomes the active one. Then applies the press
  // as a move.
  int OnMouseDown(platform::ImageDisplay* display, int x, int y, TButtonType b);
  // One drag step; kNothing unless a button is down over a valid active object.
  int OnMouseMove(platform::ImageDisplay* display, int x, int y);
  // Ends the press and any slider drag; no redraw.
  void OnMouseUp(platform::ImageDisplay* display, int x, int y, TButtonType b);
  void OnDoubleClick(platform::ImageDisplay* /*display*/) {}
  // PageUp, numpad plus and plus zoom in, PageDown and the minus keys zoom
  // out; in mode 2 the arrows step the turns to the next multiple of 15°
  // (Up/Down rx, Left/Right ry) where CanRotateX / CanRotateY allow. Keys do
  // not set changed.
  void OnKeyDown(platform::ImageDisplay* display, uint16_t key);
  // One zoom step in or out by correctAimDist; sets changed.
  void OnWheelDown(platform::ImageDisplay* display);
  void OnWheelUp(platform::ImageDisplay* display);

  // Picking at a screen position.
  int ObjectIndex(int x, int y);

  static bool NoKeyDown();
  static bool CameraKeyDown();
  static bool ZoomKeyDown();
  // Mode 2 and o is neither the stage nor a camera.
  bool CanRotateX(const CObject3D* o) const;
  bool CanRotateZ(const CObject3D* o) const { return CanRotateX(o); }
  // The same, and o is not a billboard.
  bool CanRotateY(const CObject3D* o) const;

  NRECT RotateTrackX() const { return NRECT(screen_.Width() - 210, 10, 180, 20); }
  NRECT RotateTrackY() const { return NRECT(screen_.Width() - 30, 30, 20, 180); }
  NRECT RotateTrackZ() const { return NRECT(10, screen_.Height() - 30, 180, 20); }

  // Step tables by the camera distance d (callers pass |distance|).
  static double correctAimDist(double d);
  static double correctAimMove(double d);
  static double correctObjectMove(double d);

  const CImageViewWin32& Screen() const { return screen_; }
  const CImage32& Picture() const { return picture_; }

  // Drawn under the scene; not owned.
  CImage32* backdrop = nullptr;
  // Only the aspect (w : h) is used.
  NRECT pictureSize{0, 0, 640, 480};
  // Set when a drag, a slider or a wheel step changes the camera or an
  // object (a click that moves nothing leaves it); the editor clears it.
  bool changed = false;
  int32_t mode = 0;

 private:
  // distance + delta unless that is a step towards 0 ending at or below it.
  bool StepDistance(double delta);
  void DrawSliders(const CObject3D* o);

  CScene3D* scene_;
  CImageViewWin32 screen_;
  CImage32 picture_;
  CImage32 shadows_;
  bool pressed_ = false;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
  TButtonType button_ = btnLeft;
  bool dragTurnY_ = false;
  bool dragTurnX_ = false;
  bool dragRoll_ = false;
};

}  // namespace neet
