#pragma once
// The orbiting camera of a 3D scene and its stored form.
//
// The camera looks from eye at aim; eye is always derived (SetAim): the
// forward direction f = (0, 0, 1) turned by RotateArroundX(rotX) and then
// RotateArroundY(rotY), and eye = aim − distance · f. With the defaults the
// eye stands at (0, 300, −519.6…), above the ground looking down 30° towards
// +z. The roll turns the picture after projection; viewAngle is the full
// opening angle in degrees.
#include "engine/3d/vector3.h"

namespace neet {

// A camera as a camera object stores it.
struct TPrimitive3DCamera {
  double ax = 0.0;
  double ay = 0.0;
  double az = 0.0;
  double distance = 0.0;
  double rx = 0.0;
  double ry = 0.0;
  double rz = 0.0;
  // Degrees.
  double angle = 0.0;
  friend constexpr bool operator==(const TPrimitive3DCamera&, const TPrimitive3DCamera&) = default;
};

class CCamera3D {
 public:
  CCamera3D() { Initialize(); }

  // The defaults below, then SetAim.
  void Initialize();
  // Recomputes eye from aim, distance and the two orbit angles.
  void SetAim();
  // Takes the stored camera, then SetAim.
  void Set(const TPrimitive3DCamera& c);
  // True when distance, the three turns, the aim and the view angle equal
  // c's exactly (a NaN never matches).
  bool IsSame(const TPrimitive3DCamera& c) const;
  // Copies every field, then SetAim.
  void Copy(const CCamera3D* c);

  CVector3 eye;
  // Orbit about the vertical axis, radians.
  double rotY = 0.0;
  // Orbit tilt, radians; negative looks down.
  double rotX = 0.0;
  // Turn of the picture about the view axis, radians.
  double roll = 0.0;
  // Full opening angle, degrees.
  double viewAngle = 90.0;
  CVector3 aim;
  double distance = 600.0;
};

}  // namespace neet
