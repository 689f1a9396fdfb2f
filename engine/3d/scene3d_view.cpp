/*
 * Input handlers edit the scene in place, writing the camera fields directly and changing the
 * active object through its angles and move methods, then call UpdateView to show the result.
 * UpdateView renders into picture_ and shadows_, composes both on screen_ and hands that to the
 * display. A drag lives in pressed_, button_, lastX_, lastY_ and three slider flags: OnMouseDown
 * sets them, OnMouseMove uses up the movement since the last step, and OnMouseUp ends the drag.
 * OnResize gives the three buffers their sizes, so it has to come before any useful drawing or
 * picking.
 */
#include "engine/3d/scene3d_view.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"
#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

const TBpp32 kBlack = Bpp32(0xff000000);
const TBpp32 kWhite = Bpp32(0xffffffff);
const TBpp32 kRed = Bpp32(0xffff0000);

// The outline of r; the sides run between the top and bottom rows so that no
// corner is blended twice. A size below 2 counts as 2.
void Frame(CImage32& img, const NRECT& r, TBpp32 colour, uint8_t opacity) {
  const int w = std::max(r.w, 2);
  const int h = std::max(r.h, 2);
  img.DrawXLine(r.x, r.x + w - 1, r.y, colour, opacity);
  img.DrawXLine(r.x, r.x + w - 1, r.y + h - 1, colour, opacity);
  // At h = 2 the sides would run from y + 1 back to y, a reversed range over pixels the two rows
  // have already blended.
  if (h > 2) {
    img.DrawYLine(r.x, r.y + 1, r.y + h - 2, colour, opacity);
    img.DrawYLine(r.x + w - 1, r.y + 1, r.y + h - 2, colour, opacity);
  }
}

// Half the angle in whole degrees: the slider offset of a turn.
int SliderOffset(double radians) { return TruncToInt32(Deg(radians) / 2); }

// Inverse of SliderOffset: 90 pixels are half a turn, so offset 45 gives 90°. The clamp matters
// because a grabbed slider follows the pointer beyond its track; offset 200 still gives 180°.
double SliderAngle(int offset) { return std::clamp(offset / 90.0 * kPi, -kPi, kPi); }

// Stores an angle; true when that changed it, so that a click on a slider at
// its own value does not count as an edit.
bool SetAngle(double& angle, double value) {
  if (angle == value) return false;
  angle = value;
  return true;
}

// The multiple of 15 strictly above (up) or below whole degrees d.
int NextMultipleOf15(int d, bool up) {
  // Floor and ceil, unlike integer division, also work below zero: -7 going up gives (-1 + 1) * 15
  // = 0. A multiple moves on to its neighbour, so 15 goes up to 30 and down to 0.
  const double q = d / 15.0;
  return up ? (int(std::floor(q)) + 1) * 15 : (int(std::ceil(q)) - 1) * 15;
}

// Step tables: the value of the first row whose bound d lies below, else
// the last value.
struct StepRow {
  double below;
  double step;
};

template <size_t N>
double Step(const StepRow (&rows)[N], double last, double d) {
  // Rows must be in ascending order of below, as the first match wins. A value equal to a bound
  // belongs to the next row.
  for (const StepRow& r : rows) {
    if (d < r.below) return r.step;
  }
  return last;
}

}  // namespace

NRECT CScene3DView::ImgRect(int w, int h) const {
  NRECT r;
  FitRect(w, h, pictureSize.w, pictureSize.h, r);
  return r;
}

void CScene3DView::OnResize(platform::ImageDisplay* display, int w, int h) {
  // Just the size of r is used here; UpdateView works out the centring itself. Picture and shadows
  // share one size because a single rectangle describes both to the rasteriser.
  const NRECT r = ImgRect(w, h);
  picture_.Resize(r.w, r.h);
  shadows_.Resize(r.w, r.h);
  screen_.Resize(w, h);
  UpdateView(display);
}

void CScene3DView::UpdateView(platform::ImageDisplay* display) {
  // A scene without objects (or without an active one) is still drawn: the
  // screen would otherwise show what it held before, the last scene or
  // memory never drawn into.
  CObjects3DList* list = scene_->objects;
  if (!list) return;
  const CObject3D* active = list->Active();

  // Squares of 4 pixels (a checker period of 5), white at the top left.
  screen_.FillChecker(kWhite, Bpp32(0xffe8e8e8), 5);
  picture_.Fill(kWhite);
  if (backdrop) {
    CBltInfo<TBpp32> info;
    info.type = bltNormalDA;
    picture_.Blt(&info, 0, 0, backdrop);
  }
  // Red is the colour key of the shadow blit below: pixels still red after rasterising are skipped
  // there, so the picture shows through.
  shadows_.Fill(kRed);
  // The drag handlers write rotX, rotY, aim and distance straight into the scene, so SetAim runs
  // on each redraw, ahead of the rasteriser.
  scene_->SetAim();
  const NRECT r(0, 0, picture_.Width(), picture_.Height());
  scene_->Rasterlize(&picture_, &shadows_, &r);

  // Each half is truncated separately: screen 800 and picture 639 give 400 - 319 = 81, where (800
  // - 639) / 2 would give 80. ObjectIndex undoes exactly this form; change both together or picks
  // shift by a pixel.
  const int ox = screen_.Width() / 2 - picture_.Width() / 2;
  const int oy = screen_.Height() / 2 - picture_.Height() / 2;
  screen_.Blt(ox, oy, &picture_);
  CBltInfo<TBpp32> key;
  key.type = bltColourKey;
  key.key = kRed;
  key.alpha = 16;
  screen_.Blt(&key, ox, oy, &shadows_);
  Frame(screen_, NRECT(ox, oy, picture_.Width(), picture_.Height()), kBlack, 128);

  // Same condition as CanRotateX. The sliders go on last because their tracks may overlap the
  // picture.
  if (mode == 2 && active && active->kind != prim3DCamera && !active->IsStage()) DrawSliders(active);
  screen_.Display(display);
}

void CScene3DView::DrawSliders(const CObject3D* o) {
  // Tracks are named by the way the pointer moves, not by the turn: RotateTrackX carries ry and
  // RotateTrackY carries rx. The order here must match values below, and index 1 is the vertical
  // one.
  const NRECT tracks[3] = {RotateTrackX(), RotateTrackY(), RotateTrackZ()};
  // ry is mirrored: at 90° its offset is 45, so its marker stands at 90 - 45 = 45, while rx or rz
  // at 90° stands at 135. OnMouseMove negates ry to match.
  const int values[3] = {90 - SliderOffset(o->ry), 90 + SliderOffset(o->rx), 90 + SliderOffset(o->rz)};
  for (int i = 0; i < 3; ++i) {
    const NRECT& t = tracks[i];
    const bool vertical = i == 1;
    screen_.Fill(t.x, t.y, t.w, t.h, kWhite);
    // Ticks are 45 pixels, a quarter turn, apart; the longer one in the middle marks angle 0.
    for (int at : {0, 45, 90, 135}) {
      const int len = at == 90 ? 6 : 4;
      if (vertical) {
        screen_.DrawXLine(t.x, t.x + len - 1, t.y + at, kBlack, 128);
      } else {
        screen_.DrawYLine(t.x + at, t.y, t.y + len - 1, kBlack, 128);
      }
    }
    // A billboard may not turn about Y (see CanRotateY), so its ry track gets no marker and is
    // darkened after the loop.
    if (i != 0 || !o->billboard) {
      if (vertical) {
        screen_.DrawXLine(t.x, t.x + t.w - 1, t.y + values[i], kRed, 255);
      } else {
        screen_.DrawYLine(t.x + values[i], t.y, t.y + t.h - 1, kRed, 255);
      }
    }
    Frame(screen_, t, kBlack, 255);
  }
  if (o->billboard) {
    const NRECT& t = tracks[0];
    screen_.Fill(t.x, t.y, t.w, t.h, kBlack, 64);
  }
}

int CScene3DView::OnMouseDown(platform::ImageDisplay* display, int x, int y, TButtonType b) {
  button_ = b;
  // Storing the press position first makes the OnMouseMove call at the end see dx = dy = 0.
  lastX_ = x;
  lastY_ = y;
  pressed_ = true;
  CObjects3DList* list = scene_->objects;
  CObject3D* active = list ? list->Active() : nullptr;
  if (mode == 2 && active) {
    const bool onY = RotateTrackX().Inside(x, y);
    const bool onX = RotateTrackY().Inside(x, y);
    const bool onZ = RotateTrackZ().Inside(x, y);
    if (b == btnRight) {
      if (onY && SetAngle(active->ry, 0)) changed = true;
      if (onX && SetAngle(active->rx, 0)) changed = true;
      if (onZ && SetAngle(active->rz, 0)) changed = true;
    } else if (b == btnLeft) {
      // The flags hold until OnMouseUp, so a drag goes on when the pointer leaves the track. They
      // are set even for an object that may not turn; OnMouseMove then answers kRefused.
      dragTurnY_ = onY;
      dragTurnX_ = onX;
      dragRoll_ = onZ;
    }
  }
  if (mode == 0 && list && NoKeyDown()) {
    int pick = ObjectIndex(x, y);
    if (pick != list->current()) {
      // A pick of -1 falls back to the stage, so clicking beside the objects still leaves
      // something active.
      if (pick == -1) pick = list->StageIndex();
      list->SelectOnly(pick);
    }
  }
  // Applies a grabbed slider at once, so it jumps to the pointer on the press itself, and redraws
  // after a new selection or a zeroed angle. OnMouseMove looks the active object up again, as the
  // selection may just have changed.
  return OnMouseMove(display, x, y);
}

int CScene3DView::OnMouseMove(platform::ImageDisplay* display, int x, int y) {
  CObjects3DList* list = scene_->objects;
  CObject3D* o = list ? list->Active() : nullptr;
  if (!pressed_ || !o) return kNothing;
  const int dx = x - lastX_;
  const int dy = y - lastY_;
  int result = kNothing;

  if (dragTurnY_) {
    if (!CanRotateY(o)) {
      result = kRefused;
    } else {
      // Position within the track less its middle, negated for the mirrored ry: 45 pixels from the
      // left gives offset -45, hence ry = 90°. The 120 and 100 below are likewise track start plus
      // 90.
      if (SetAngle(o->ry, -SliderAngle(x - (screen_.Width() - 210) - 90))) changed = true;
      result = kTurned;
    }
  }
  if (dragTurnX_) {
    if (!CanRotateX(o)) {
      result = kRefused;
    } else {
      if (SetAngle(o->rx, SliderAngle(y - 120))) changed = true;
      result = kTurned;
    }
  }
  if (dragRoll_) {
    if (!CanRotateZ(o)) {
      result = kRefused;
    } else {
      if (SetAngle(o->rz, SliderAngle(x - 100))) changed = true;
      result = kTurned;
    }
  }

  // A press is applied as a step without movement, which changes nothing
  // (so a click does not make the editor ask about discarding edits).
  const bool moved = dx != 0 || dy != 0;
  // The camera keys are tested before the mode, so holding Space in mode 1 orbits or pans instead
  // of moving the object. Camera steps leave result as the sliders set it.
  if (CameraKeyDown()) {
    if (button_ == btnRight) {
      const double s = correctAimMove(std::fabs(scene_->distance));
      // Pan axes in camera terms, turned into the scene about X first and then Y; the turns do not
      // commute, so keep the order. With both angles 0 and distance 50 the scale is 0.5, and
      // dragging 10 pixels right moves aim.x by -5, so the scene follows the pointer.
      CVector3 right(-1, 0, 0), up(0, 1, 0);
      for (CVector3* v : {&right, &up}) {
        v->RotateArroundX(scene_->rotX);
        v->RotateArroundY(scene_->rotY);
      }
      right.Mul(dx * s);
      up.Mul(dy * s);
      scene_->aim.Add(&right);
      scene_->aim.Add(&up);
      if (moved) changed = true;
    } else if (button_ == btnLeft) {
      // A hundredth of a radian per pixel, neither wrapped nor limited.
      scene_->rotX -= dy * 0.01;
      scene_->rotY -= dx * 0.01;
      if (moved) changed = true;
    }
  } else if (ZoomKeyDown()) {
    // Half a wheel step per move event, whatever the size of dy: at distance 50 each event moves
    // 2.5. Pointer down comes closer, pointer up goes away.
    const double s = correctAimDist(std::fabs(scene_->distance)) * 0.5;
    if ((dy > 0 && StepDistance(-s)) || (dy < 0 && StepDistance(s))) changed = true;
  } else if (mode == 1 && o->kind != prim3DCamera) {
    if (o->IsStage()) {
      result = kRefused;
    } else if (button_ == btnLeft || button_ == btnRight) {
      const double s = correctObjectMove(std::fabs(scene_->distance));
      if (button_ == btnLeft) {
        // Turns the screen drag by the camera's rotY so the object follows the pointer from any
        // side. At rotY = 0 and distance 500 the scale is 1, and a drag of (10, 4) passes (10, -4)
        // to MovePos.
        const double c = std::cos(scene_->rotY);
        const double n = std::sin(scene_->rotY);
        o->MovePos((dx * c + dy * n) * s, (dx * n - dy * c) * s);
        if (moved) changed = true;
      } else {
        // Screen y grows downwards, hence the minus. Sideways movement is ignored, so dx alone
        // does not set changed.
        o->MoveY(-dy * s);
        if (dy != 0) changed = true;
      }
      result = kMoved;
    }
  }

  UpdateView(display);
  lastX_ = x;
  lastY_ = y;
  return result;
}

void CScene3DView::OnMouseUp(platform::ImageDisplay* /*display*/, int /*x*/, int /*y*/, TButtonType /*b*/) {
  pressed_ = false;
  dragTurnY_ = dragTurnX_ = dragRoll_ = false;
}

void CScene3DView::OnKeyDown(platform::ImageDisplay* display, uint16_t key) {
  CObjects3DList* list = scene_->objects;
  CObject3D* o = list ? list->Active() : nullptr;
  if (!o) return;
  const double step = correctAimDist(std::fabs(scene_->distance));
  switch (key) {
    case platform::VK_PRIOR:
    case platform::VK_ADD:
    case platform::VK_OEM_PLUS:
      if (StepDistance(-step)) UpdateView(display);
      return;
    case platform::VK_NEXT:
    case platform::VK_SUBTRACT:
    case platform::VK_OEM_MINUS:
      if (StepDistance(step)) UpdateView(display);
      return;
    case platform::VK_UP:
    case platform::VK_DOWN:
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
      break;
    default:
      return;
  }
  const bool turnX = key == platform::VK_UP || key == platform::VK_DOWN;
  // Tests just the axis of the pressed key, so Up and Down still work on a billboard.
  if (turnX ? !CanRotateX(o) : !CanRotateY(o)) return;
  // Both turns snap to whole degrees first (ry only where it may turn).
  int degX = TruncToInt32(Deg(o->rx));
  // The axis not being stepped loses its fraction too: rx 20.7° and ry 33.6° become 30° and 33° on
  // Up.
  int degY = TruncToInt32(Deg(o->ry));
  if (key == platform::VK_UP) degX = NextMultipleOf15(degX, true);
  if (key == platform::VK_DOWN) degX = NextMultipleOf15(degX, false);
  if (key == platform::VK_LEFT) degY = NextMultipleOf15(degY, false);
  if (key == platform::VK_RIGHT) degY = NextMultipleOf15(degY, true);
  o->rx = Rad(degX);
  if (CanRotateY(o)) o->ry = Rad(degY);
  UpdateView(display);
}

void CScene3DView::OnWheelDown(platform::ImageDisplay* display) {
  if (!StepDistance(-correctAimDist(std::fabs(scene_->distance)))) return;
  UpdateView(display);
  changed = true;
}

void CScene3DView::OnWheelUp(platform::ImageDisplay* display) {
  // The step depends on the distance before it, so out and back need not cancel: 9 goes to 10 by a
  // step of 1, then back to 8 by a step of 2.
  if (!StepDistance(correctAimDist(std::fabs(scene_->distance)))) return;
  UpdateView(display);
  changed = true;
}

bool CScene3DView::StepDistance(double delta) {
  const double next = scene_->distance + delta;
  // Steps outwards always pass, so a scene whose distance starts at 0 or below can be brought
  // back. A refused step leaves the distance alone rather than clamping it: 1 with a step of -1
  // stays 1.
  if (delta < 0 && !(next > 0)) return false;
  scene_->distance = next;
  return true;
}

int CScene3DView::ObjectIndex(int x, int y) {
  const int pw = picture_.Width();
  const int ph = picture_.Height();
  const NRECT r(0, 0, pw, ph);
  return scene_->ObjectIndex(&r, x + pw / 2 - screen_.Width() / 2, y + ph / 2 - screen_.Height() / 2);
}

bool CScene3DView::NoKeyDown() {
  return !IsKeydown(platform::VK_MENU) && !IsKeydown(platform::VK_CONTROL) && !IsKeydown(platform::VK_SPACE);
}

bool CScene3DView::CameraKeyDown() {
  const bool ctrl = IsKeydown(platform::VK_CONTROL);
  // Ctrl decides between this and ZoomKeyDown, so the two are never true for the same key state.
  // Ctrl alone satisfies neither, yet still makes NoKeyDown false and so blocks picking.
  return (IsKeydown(platform::VK_SPACE) && !ctrl) || (IsKeydown(platform::VK_MENU) && !ctrl);
}

bool CScene3DView::ZoomKeyDown() {
  const bool ctrl = IsKeydown(platform::VK_CONTROL);
  return (IsKeydown(platform::VK_SPACE) && ctrl) || (IsKeydown(platform::VK_MENU) && ctrl);
}

bool CScene3DView::CanRotateX(const CObject3D* o) const {
  // o must not be null; the handlers and UpdateView check the active object first.
  return mode == 2 && !o->IsStage() && o->kind != prim3DCamera;
}

bool CScene3DView::CanRotateY(const CObject3D* o) const { return CanRotateX(o) && !o->billboard; }

double CScene3DView::correctAimDist(double d) {
  static constexpr StepRow kRows[] = {{10, 1}, {30, 2}, {100, 5}, {400, 10}, {600, 15}, {800, 20}, {2000, 40}};
  return Step(kRows, 100, d);
}

double CScene3DView::correctAimMove(double d) {
  static constexpr StepRow kRows[] = {{10, 0.1}, {30, 0.25}, {100, 0.5}, {500, 1}, {1000, 2}};
  return Step(kRows, 5, d);
}

double CScene3DView::correctObjectMove(double d) {
  static constexpr StepRow kRows[] = {{300, 0.25}, {1000, 1}, {3000, 2}};
  return Step(kRows, 5, d);
}

}  // namespace neet
