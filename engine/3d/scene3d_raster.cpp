// The wireframe rasteriser of CScene3D (see scene3d.h).
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/draw/clockwise.h"
#include "engine/3d/scene3d.h"
#include "engine/base/arith.h"
#include "engine/base/geometry.h"
#include "engine/draw/line_draw.h"
#include "engine/draw/polygon_fill.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image32.h"

namespace neet {

namespace {

// Serves both as the distance of the horizon point and as the sort key that puts the stage ahead
// of the other objects.
constexpr double kFar = 999999999.9;
const TBpp32 kBlack = Bpp32(0xff000000);
const TBpp32 kWhite = Bpp32(0xffffffff);
const TBpp32 kLabelKey = Bpp32(0xff0000ff);

// overlay blended over colour at the opacity, colour's alpha kept.
TBpp32 Over(TBpp32 colour, TBpp32 overlay, uint8_t opacity) {
  PixelSet(&colour, &overlay, opacity);
  return colour;
}

CVector3 Mid(const CVector3& a, const CVector3& b, double t) {
  // t = 0 gives a and t = 1 gives b.
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

double Length(const CVector3& a, const CVector3& b) {
  CVector3 d = a;
  d.Sub(&b);
  return d.Size();
}

// The line, and once more a pixel down when it is more horizontal than
// vertical, else a pixel right.
void DoubleLine(CImage32* img, double x1, double y1, double x2, double y2, TBpp32 colour, uint8_t opacity) {
  DrawLine(img, x1, y1, x2, y2, colour, opacity);
  if (std::fabs(x1 - x2) > std::fabs(y1 - y2)) {
    DrawLine(img, x1, y1 + 1, x2, y2 + 1, colour, opacity);
  } else {
    DrawLine(img, x1 + 1, y1, x2 + 1, y2, colour, opacity);
  }
}

// The axis labels quad face `face` of the kind places: *labelA on its edge
// c0–c1, *labelB on c1–c2 (−1 for none). False when it places none.
bool IsMeasured(TPrimitive3D kind, int face, int* labelA, int* labelB) {
  *labelA = *labelB = -1;
  // A box spreads its three labels over two faces: face 0 takes 0 and 2, face 1 takes 1 and leaves
  // labelB at −1. Callers must therefore test labelB even after a true result.
  switch (kind) {
    case prim3DBox:
      if (face == 0) {
        *labelA = 0;
        *labelB = 2;
      } else if (face == 1) {
        *labelA = 1;
      }
      break;
    case prim3DPlane:
      *labelA = 0;
      *labelB = 2;
      break;
    case prim3DRoof:
    case prim3DStairway:
      if (face == 1) {
        *labelA = 0;
        *labelB = 2;
      }
      break;
    default:
      break;
  }
  return *labelA >= 0;
}

}  // namespace

void CScene3D::GridCounts(const CObject3D* o, const CVector3* model, const CVector3* c, int* countA, int* countB) {
  const int divLong = ClampDivisions(o->divlong);
  const int divShort = ClampDivisions(o->divshort);
  // Turning and moving keep lengths, so camera-space corners still measure the object's own size,
  // before perspective shortens anything. With edges of 100 and 50, countA gets divLong and countB
  // divShort.
  const double a = Length(c[0], c[1]);
  const double b = Length(c[1], c[2]);
  if (std::fabs(a - b) < 0.1) {
    // A square face: the counts follow the axis the face looks along.
    const int f = OtherAxis(GetAxis(&model[0], &model[1]), GetAxis(&model[1], &model[2]));
    // The edges are too close in length to tell long from short, so the direction f, along which
    // neither edge runs, decides one count for both.
    const int both = o->vertices.flatAxis == -1 && f == o->vertices.shortAxis ? divLong : divShort;
    *countA = *countB = both;
  } else if (b > a) {
    *countA = divShort;
    *countB = divLong;
  } else {
    *countA = divLong;
    *countB = divShort;
  }
}

void CScene3D::Rasterlize(CImage32* picture, CImage32* shadows, const NRECT* r) {
  if (!objects) return;
  SetShowRect(r);
  // Emptied once per picture, here and not in RasterlizeObject, because the active object and the
  // box around an active mesh both add to the same lists.
  if (collectGuides) {
    screenLines.clear();
    vanishingPoints.clear();
    parallelDirections.clear();
  }
  C44Matrix view;
  World2CameraMatrix(&view);

  // The horizon: where the far ground projects, the roll left out.
  if (picture) {
    CVector3 c;
    // One point is enough for the whole horizon. The camera's Y turn leaves the ground direction
    // level, and its X turn then makes y and z from the same depth, so y / z does not depend on
    // the direction chosen. The distance makes the eye's own position negligible.
    const CVector3 far(kFar, 0, kFar);
    view.Transform(&far, &c);
    const double sy = focal != 0.0 && c.z != 0.0 ? c.y / (c.z / focal) : 0.0;
    const double hy = r->y + r->h * 0.5 - sy * scale;
    const double h = picture->Height();
    // Skips a horizon more than about two picture heights away, as happens when the camera looks
    // steeply up or down. A NaN fails the test as well.
    if (-2 * h <= hy && hy < 2 * h) {
      const int cx = r->x + r->w / 2;
      const int cy = r->y + r->h / 2;
      const double cr = std::cos(pictureRoll);
      const double sr = std::sin(pictureRoll);
      const double dy = hy - cy;
      double x[2], y[2];
      for (int e = 0; e < 2; ++e) {
        // The line reaches two rect widths to either side of the centre, 1280 pixels for a width
        // of 640, so that a rolled horizon still crosses the whole picture.
        const double dx = (e == 0 ? -2.0 : 2.0) * r->w;
        // The same turn as in ToScreen, written for y pointing down; with other signs the horizon
        // would tilt against the objects.
        x[e] = cx + dx * cr + dy * sr;
        y[e] = cy - dx * sr + dy * cr;
      }
      DoubleLine(picture, x[0], y[0], x[1], y[1], kBlack, 96);
    }
  }

  // Painter's order: one key per object, farthest first, equal keys in list
  // order. A NaN key compares false and so stays where it is.
  struct Entry {
    const CObject3D* o;
    double key;
  };
  std::vector<Entry> order;
  order.reserve(size_t(objects->count()));
  for (int i = 0; i < objects->count(); ++i) {
    const CObject3D* o = objects->at(i);
    double key = kFar;
    if (!o->IsStage()) {
      C44Matrix m;
      CameraMatrix(o, view, &m);
      CVector3 p;
      m.Transform(&o->position, &p);
      key = p.z;
    }
    order.push_back({o, key});
  }
  // Neighbours are swapped only when the later key is strictly larger, which keeps equal keys in
  // order. Keys 5, 9, 7 become 9, 7, 5 in the first pass and the second pass finds nothing to do.
  // The bound on passes ends the loop even with NaN keys, which would break the ordering a library
  // sort requires.
  for (size_t pass = 0; pass < order.size(); ++pass) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      if (order[i + 1].key > order[i].key) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }

  const CObject3D* activeObject = objects->Active();
  for (const Entry& e : order) {
    const CObject3D* o = e.o;
    const bool active = o == activeObject;
    RasterlizeObject(picture, r, o, active);
    // Faces of a mesh skip the grid and guide steps of RasterlizeObject, so a temporary object
    // with the mesh's bounds goes through the same call as the active one.
    if (o->kind == prim3DMesh && active) {
      double b[6];
      o->vertices.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
      CObject3D box;
      box.color = o->color;
      box.color.a = 255;
      // Object2WorldMatrix applies meshScale to meshes only, so it is multiplied into the bounds
      // here: −1 to 1 at scale 50 becomes −50 to 50.
      box.SetBound(b[0] * o->meshScale[0], b[1] * o->meshScale[0], b[2] * o->meshScale[1],
                   b[3] * o->meshScale[1], b[4] * o->meshScale[2], b[5] * o->meshScale[2]);
      box.position = o->position;
      box.rx = o->rx;
      box.ry = o->ry;
      box.rz = o->rz;
      // Without this flag the box would keep its own ry while a billboard mesh turns with the
      // camera.
      box.billboard = o->billboard;
      RasterlizeObject(picture, r, &box, true);
    }
    if (shadowing) RasterlizeShadow(shadows, r, o, active);
  }
}

void CScene3D::RasterlizeObject(CImage32* picture, const NRECT* r, const CObject3D* o, bool active) {
  if (!objects || !picture || !o->visible || o->kind == prim3DCamera) return;
  // Set again here, with the view matrix, so that the method also works when called outside
  // Rasterlize.
  SetShowRect(r);
  C44Matrix view, m;
  World2CameraMatrix(&view);
  CameraMatrix(o, view, &m);

  TBpp32 colour = o->color;
  if (!active && lightenInactive) colour = Over(colour, kWhite, 196);
  const bool mesh = o->kind == prim3DMesh;
  // Planes and stairways are left out, so their faces are drawn from either side.
  const bool cull = culling && (o->kind == prim3DBox || o->kind == prim3DRoof || mesh);
  const int width = mesh ? 1 : 2;
  // A label whose first point stays at zero counts as unset; the loop at the end relies on that.
  CVector3 labels[3][2];
  std::vector<CVector2<double>> tri(3);

  for (int f = 0; f < o->faces.Count(); ++f) {
    CVector3 model[4], c[4];
    // The object-space corners are kept beside the camera-space ones because GridCounts needs the
    // object's own axes.
    const int n = FaceCorners(*o->faces.Face(f), o->vertices, model);
    if (n == 0) continue;
    for (int k = 0; k < n; ++k) m.Transform(&model[k], &c[k]);

    int la, lb;
    // Recorded before the culling test, so a label still appears when the face that carries it is
    // skipped.
    if (active && n == 4 && IsMeasured(o->kind, f, &la, &lb)) {
      labels[la][0] = c[0];
      labels[la][1] = c[1];
      if (lb >= 0) {
        labels[lb][0] = c[1];
        labels[lb][1] = c[2];
      }
    }

    if (cull) {
      // Three corners are enough to tell the winding of a triangle or a quad.
      for (int k = 0; k < 3; ++k) ToScreen(&c[k], &tri[size_t(k)]);
      if (ClockWise(tri) == 1) continue;
    }

    for (int k = 0; k < n; ++k) DrawLine3D(picture, f, &c[k], &c[(k + 1) % n], colour, width);

    if (n != 4 || mesh) continue;
    int countA, countB;
    GridCounts(o, model, c, &countA, &countB);
    // The opposite edge is passed as c3 to c2, against the corner order, so that equal fractions
    // lie across from each other. With c2 to c3 the grid lines would cross.
    if (countA >= 2) DrawLineDiv(picture, f, &c[0], &c[1], &c[3], &c[2], colour, countA);
    if (countB >= 2) DrawLineDiv(picture, f, &c[1], &c[2], &c[0], &c[3], colour, countB);

    if (collectGuides && active) CollectGuides(c);
  }

  // Drawn after the last face so that no edge or grid line runs over a label.
  for (int k = 0; k < 3; ++k) {
    const CVector3& a = labels[k][0];
    if (a.x != 0.0 || a.y != 0.0 || a.z != 0.0) DrawXYZ(picture, &labels[k][0], &labels[k][1], k);
  }
}

void CScene3D::CollectGuides(const CVector3* c) {
  CVector2<double> s[4];
  for (int k = 0; k < 4; ++k) ToScreen(&c[k], &s[k]);
  // Edges within a tenth of a degree count as parallel; their crossing point would lie extremely
  // far away and be unstable.
  const double tau = Rad(0.1);
  auto angle = [&s](int from, int to) { return Atan3(s[to].y - s[from].y, s[to].x - s[from].x); };
  // Edges p0 → p1 and q0 → q1 are opposite sides of the quad; their lines
  // are taken through p0, p1 and l0, l1.
  auto pair = [&](int p0, int p1, int q0, int q1, int l0, int l1) {
    const double alpha = angle(p0, p1);
    const double beta = angle(q0, q1);
    // Corners run around the quad, so opposite edges head in opposite directions. In a square,
    // edge 0–1 matches edge 2–3 only when the latter is read backwards, hence the test against
    // both angles.
    const double gamma = angle(q1, q0);
    if (std::fabs(alpha - beta) < tau || std::fabs(alpha - gamma) < tau) {
      parallelDirections.push_back(alpha);
      return;
    }
    const CLine a(&s[p0], &s[p1]);
    const CLine b(&s[l0], &s[l1]);
    CVector2<double> cross;
    if (a.GetCrossPoint(&b, &cross)) vanishingPoints.push_back(cross);
  };
  pair(0, 1, 2, 3, 3, 2);
  pair(1, 2, 3, 0, 3, 0);
}

void CScene3D::RasterlizeShadow(CImage32* shadows, const NRECT* r, const CObject3D* o, bool active) {
  if (!objects || !shadows || !o->visible || o->kind == prim3DCamera || o->IsStage()) return;
  SetShowRect(r);
  C44Matrix view, world, flat, flatWorld, m;
  World2CameraMatrix(&view);
  Object2WorldMatrix(o, &world);
  flat.SetShadowMatrix();
  // Flattening has to sit between the object's pose and the view, because y = 0 is the ground only
  // in world space.
  flatWorld.GetMul(&world, &flat);
  m.GetMul(&flatWorld, &view);
  TBpp32 colour = kBlack;
  if (!active && lightenInactive) colour = Over(colour, kWhite, 128);
  for (int f = 0; f < o->faces.Count(); ++f) {
    CVector3 c[4];
    const int n = FaceCorners(*o->faces.Face(f), o->vertices, c);
    for (int k = 0; k < n; ++k) m.Transform(&c[k], &c[k]);
    // The faces are painted opaque, so where shadows of one object overlap they do not add up to a
    // darker tone.
    if (n > 0) FillShadow(shadows, c, n, colour);
  }
}

void CScene3D::FillShadow(CImage32* shadows, const CVector3* pts, int n, TBpp32 colour) {
  if (!shadows || n < 3) return;
  // Reused: a mesh fills one polygon per face.
  std::vector<CVector2<double>>& poly = shadowPolygon_;
  poly.resize(size_t(n));
  for (int k = 0; k < n; ++k) {
    // Also refuses a NaN depth.
    if (!(pts[k].z >= nearDistance)) return;
    ToScreen(&pts[k], &poly[size_t(k)]);
  }
  CPolygonInfo info;
  FillPolygon(shadows, poly, colour, 255, &info);
}

void CScene3D::DrawLine3D(CImage32* img, int face, const CVector3* a, const CVector3* b, TBpp32 colour,
                          int width) {
  // Copies, because NearClip moves the ends in place and the caller uses the same corners for the
  // next edge and the grid.
  CVector3 p = *a;
  CVector3 q = *b;
  if (!NearClip(&p, &q)) return;
  CVector2<double> sp, sq;
  ToScreen(&p, &sp);
  ToScreen(&q, &sq);
  DrawLine2D(img, face, &sp, &sq, colour, width);
}

void CScene3D::DrawLine2D(CImage32* img, int /*face*/, const CVector2<double>* a, const CVector2<double>* b,
                          TBpp32 colour, int width) {
  if (width == 1) {
    DrawLine(img, a->x, a->y, b->x, b->y, colour, 255);
  } else if (width == 2) {
    DoubleLine(img, a->x, a->y, b->x, b->y, colour, 255);
  }
}

void CScene3D::DrawLineDiv(CImage32* img, int face, const CVector3* a1, const CVector3* a2, const CVector3* b1,
                           const CVector3* b2, TBpp32 colour, int count) {
  count = ClampDivisions(count);
  const TBpp32 darker = Over(colour, kBlack, 32);
  const double step = 1.0 / count;
  for (int i = 1; i < count; ++i) {
    const double t = i * step;
    // Divided in camera space, not on the screen, so the lines draw closer together with distance
    // as perspective demands.
    const CVector3 p = Mid(*a1, *a2, t);
    const CVector3 q = Mid(*b1, *b2, t);
    DrawLine3D(img, face, &p, &q, i % 10 == 0 ? darker : colour, 1);
  }
}

void CScene3D::DrawXYZ(CImage32* img, const CVector3* a, const CVector3* b, int k) {
  if (k < 0 || k > 2 || !axisLabel[k]) return;
  const CVector3 m = Mid(*a, *b, 0.5);
  // The midpoint is tested and not clipped, so a label vanishes once the middle of its edge
  // reaches the near plane. A NaN depth is refused too.
  if (!(m.z > nearDistance)) return;
  CVector2<double> s;
  ToScreen(&m, &s);
  CBltInfo<TBpp32> info;
  info.type = bltColourKey;
  info.key = kLabelKey;
  img->Blt(&info, TruncToInt32(s.x), TruncToInt32(s.y), axisLabel[k]);
}

}  // namespace neet
