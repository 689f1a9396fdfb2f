// Picking of CScene3D (see scene3d.h): the nearest face under a pixel.
#include "engine/3d/scene3d.h"

namespace neet {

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
      const int n = FaceCorners(*o->faces.Face(f), o->vertices, c);
      if (n == 0) continue;
      double depth = 0.0;
      CVector2<double> s[4];
      for (int k = 0; k < n; ++k) {
        m.Transform(&c[k], &c[k]);
        depth += c[k].z;
        ToScreen(&c[k], &s[k]);
      }
      depth = n == 3 ? depth / 3 : depth * 0.25;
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
