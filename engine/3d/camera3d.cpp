/*
 * Orbit camera whose eye is derived from aim, distance and two rotations, so each setter here ends
 * in SetAim.
 */
#include "engine/3d/camera3d.h"

#include "engine/base/geometry.h"

namespace neet {

void CCamera3D::Initialize() {
  rotY = 0.0;
  rotX = -kPi / 6;
  roll = 0.0;
  viewAngle = 90.0;
  aim = CVector3();
  distance = 600.0;
  SetAim();
}

void CCamera3D::SetAim() {
  CVector3 f(0, 0, 1);
  // Pitch must come before yaw, as rotations do not commute; with both 0, aim at the origin and
  // distance 600, the eye is (0, 0, -600).
  f.RotateArroundX(rotX);
  f.RotateArroundY(rotY);
  eye = CVector3(aim.x - distance * f.x, aim.y - distance * f.y, aim.z - distance * f.z);
}

void CCamera3D::Set(const TPrimitive3DCamera& c) {
  rotX = c.rx;
  rotY = c.ry;
  roll = c.rz;
  viewAngle = c.angle;
  aim = CVector3(c.ax, c.ay, c.az);
  distance = c.distance;
  SetAim();
}

bool CCamera3D::IsSame(const TPrimitive3DCamera& c) const {
  // Exact comparison; eye is left out because it follows from these fields.
  return distance == c.distance && rotX == c.rx && rotY == c.ry && roll == c.rz && aim.x == c.ax &&
         aim.y == c.ay && aim.z == c.az && viewAngle == c.angle;
}

void CCamera3D::Copy(const CCamera3D* c) {
  if (!c) return;
  *this = *c;
  SetAim();
}

}  // namespace neet
