/*
 * Turns camera settings into the matrices and screen mapping that drawing and picking share.
 * SetShowRect has to run first, since ToScreen reads the scale, focal and picture roll it stores.
 * Matrices are multiplied in the order they apply, so a point goes through the object's pose, then
 * the move to the eye, then the camera's turns. NearClip belongs between those matrices and
 * ToScreen.
 */
#include "engine/3d/scene3d.h"

#include <cmath>

#include "engine/base/geometry.h"

namespace neet {

void CScene3D::Copy(const CScene3D* s) {
  if (!s) return;
  CCamera3D::Copy(s);
  culling = s->culling;
  shadowing = s->shadowing;
}

bool CScene3D::SameAs(const CScene3D& s) const {
  // The eye follows from the rest (SetAim).
  return rotY == s.rotY && rotX == s.rotX && roll == s.roll && viewAngle == s.viewAngle && aim == s.aim &&
         distance == s.distance && culling == s.culling && shadowing == s.shadowing;
}

void CScene3D::SetShowRect(const NRECT* r) {
  showRect = *r;
  const double w = r->w / 10.0;
  const double h = r->h / 10.0;
  // A 640 × 480 rect gives 64² + 48² = 6400, root 80, so the scale is 800.
  scale = std::sqrt(w * w + h * h) * 10.0;
  focal = 1.0;
  // A view angle of 90 degrees gives tan(45°) = 1; a narrower angle gives a larger focal and so a
  // larger image.
  if (viewAngle > 0 && viewAngle < 180) focal = std::tan(kPi / 2 - Rad(viewAngle * 0.5));
  pictureRoll = roll;
}

void CScene3D::ToScreen(const CVector3* p, CVector2<double>* out) const {
  double sx = 0.0, sy = 0.0;
  if (focal != 0.0 && p->z != 0.0) {
    const double k = 1.0 / (p->z / focal);
    sx = p->x * k;
    sy = p->y * k;
  }
  if (pictureRoll != 0.0) {
    const double c = std::cos(pictureRoll);
    const double s = std::sin(pictureRoll);
    const double rx = sx * c - sy * s;
    sy = sx * s + sy * c;
    sx = rx;
  }
  // With focal 1, scale 800 and no roll, (1, 1, 10) in a 640 × 480 rect at the origin lands on
  // (400, 160). Depth 0 lands on the centre.
  out->x = showRect.x + showRect.w * 0.5 + sx * scale;
  out->y = showRect.y + showRect.h * 0.5 - sy * scale;
}

bool CScene3D::NearClip(CVector3* a, CVector3* b) const {
  const double n = nearDistance;
  if (a->z < n && b->z < n) return false;
  if (a->z >= n && b->z >= n) return true;
  CVector3* q = a->z < b->z ? a : b;
  const CVector3* r = q == a ? b : a;
  if (q->z == r->z) return true;
  // With the near plane at 2 and depths 0 and 8, t is 0.25, so the nearer end moves a quarter of
  // the way.
  const double t = (n - q->z) / (r->z - q->z);
  q->x += (r->x - q->x) * t;
  q->y += (r->y - q->y) * t;
  q->z = n;
  return true;
}

void CScene3D::Object2WorldMatrix(const CObject3D* o, C44Matrix* m) const {
  const double turnY = o->billboard ? rotY : o->ry;
  if (o->kind == prim3DMesh) {
    m->SetRotorMatrixMul(&o->position, o->rx, turnY, o->rz, o->meshScale[0], o->meshScale[1], o->meshScale[2]);
  } else {
    m->SetRotorMatrix(&o->position, o->rx, turnY, o->rz);
  }
}

void CScene3D::CameraTurn(C44Matrix* m) const {
  C44Matrix y, x;
  y.SetYRotation(-rotY);
  x.SetXRotation(-rotX);
  m->GetMul(&y, &x);
}

void CScene3D::World2CameraMatrix(C44Matrix* m) const {
  C44Matrix move, turn;
  // The move goes first so that the turns pivot on the eye and not on the world origin.
  move.SetMove(-eye.x, -eye.y, -eye.z);
  CameraTurn(&turn);
  m->GetMul(&move, &turn);
}

void CScene3D::FaceNormalMatrix(const CObject3D* o, C44Matrix* m) const {
  C44Matrix pose, turn;
  const CVector3 origin;
  pose.SetRotorMatrix(&origin, o->rx, o->ry, o->rz);
  CameraTurn(&turn);
  m->GetMul(&pose, &turn);
}

void CScene3D::CameraMatrix(const CObject3D* o, const C44Matrix& view, C44Matrix* m) const {
  C44Matrix world;
  Object2WorldMatrix(o, &world);
  m->GetMul(&world, &view);
}

int CScene3D::GetAxis(const CVector3* a, const CVector3* b) {
  const double dx = std::fabs(a->x - b->x);
  const double dy = std::fabs(a->y - b->y);
  const double dz = std::fabs(a->z - b->z);
  if (dx > dy && dx > dz) return 0;
  if (dy > dz && dy > dx) return 1;
  // Ties end here too: differences of 3, 3 and 1 give 2.
  return 2;
}

int CScene3D::OtherAxis(int a, int b) {
  if ((a == 0 && b == 1) || (a == 1 && b == 0)) return 2;
  if ((a == 1 && b == 2) || (a == 2 && b == 1)) return 0;
  return 1;
}

}  // namespace neet
