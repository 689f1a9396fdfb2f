// Picking of CScene3D (see scene3d.h): the nearest face under a pixel.
#include "engine/3d/scene3d.h"

namespace neet {

namespace {

// The camera-space polygon c of n corners cut to its part at depth near or
// beyond, as the drawing clips its edges; the corners into out (room for
// n + 1), their count returned. A corner behind the eye would project
// through the centre of the picture and turn the face around there.
int ClipToNear(const CVector3* c, int n, double near, CVector3* out) {
  int m = 0;
  for (int k = 0; k < n; ++k) {
    const CVector3& a = c[k];
    const CVector3& b = c[(k + 1) % n];
    const bool aIn = a.z >= near;
    if (aIn) out[m++] = a;
    if (aIn != (b.z >= near)) {
      const double t = (near - a.z) / (b.z - a.z);
      out[m++] = CVector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, near);
    }
  }
  return m;
}

}  // namespace

int CScene3D::ObjectIndex(const NRECT* r, int x, int y) {
  if (!objects) return -1;
  SetShowRect(r);
  C44Matrix view;
  World2CameraMatrix(&view);
  int best = -1;
  double bestDepth = 999999999.9;
  for (int i = 0; i < objects->count(); ++i) {
    const CObject3D* o = objects->at(i);
    if (o->kind == prim3DCamera || !o->visible || o->IsStage()) continue;
    C44Matrix m;
    CameraMatrix(o, view, &m);
    for (int f = 0; f < o->faces.Count(); ++f) {
      CVector3 c[4];
      const int corners = FaceCorners(*o->faces.Face(f), o->vertices, c);
      if (corners == 0) continue;
      for (int k = 0; k < corners; ++k) m.Transform(&c[k], &c[k]);
      // The part of the face that is drawn: a face wholly in front keeps
      // its corners (and its mean depth).
      CVector3 seen[5];
      const int n = ClipToNear(c, corners, nearDistance, seen);
      if (n < 3) continue;
      double depth = 0.0;
      CVector2<double> s[5];
      for (int k = 0; k < n; ++k) {
        depth += seen[k].z;
        ToScreen(&seen[k], &s[k]);
      }
      depth /= n;
      if (!(depth < bestDepth && depth >= nearDistance)) continue;
      // Inside when the pixel lies strictly on the same side of every edge.
      int positive = 0, negative = 0;
      for (int k = 0; k < n; ++k) {
        const CVector2<double>& a = s[k];
        const CVector2<double>& b = s[(k + 1) % n];
        const double side = (a.x - x) * (b.y - a.y) - (a.y - y) * (b.x - a.x);
        positive += side > 0;
        negative += side < 0;
      }
      if (positive == n || negative == n) {
        best = i;
        bestDepth = depth;
      }
    }
  }
  return best != -1 ? best : objects->StageIndex();
}

}  // namespace neet
