/*
 * Draws a source image into a destination through freely placed quadrilaterals. Drawing ends in
 * the polygon form of Texmap, which finds two edge crossings per row, clips the run between them
 * and hands it to Span, where the source position is stepped in 16.16 fixed point. The rectangle
 * form only builds the four corners. The two mesh classes cut a quadrilateral into cells and draw
 * each with Texmap: one spaces its points bilinearly, the other fills a grid level by level
 * through vanishing points and draws only after every level has succeeded. Neighbouring cells
 * share stored corner points, so their edges coincide.
 */
#include "engine/draw/mesh_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/draw/bicubic.h"
#include "engine/draw/filter_info.h"
#include "engine/image/rotate.h"

namespace neet {

namespace {

// The pixel of a 16.16 position on an axis of `size` pixels, or −1 outside.
inline int PixelOf(int64_t f, int size) {
  // The shift rounds down, not toward zero: half a pixel left of the image, −0x8000, gives −1 and
  // counts as outside, where a division by 65536 would give pixel 0.
  const int64_t p = f >> 16;
  return p >= 0 && p < size ? int(p) : -1;
}

// The nearest source pixel, 0 outside or in a missing tile.
template <class Src>
typename Src::PixelType Nearest(const Src* src, int64_t fx, int64_t fy) {
  const int x = PixelOf(fx, src->Width()), y = PixelOf(fy, src->Height());
  return x < 0 || y < 0 ? typename Src::PixelType{} : src->PixelGet(x, y);
}

template <class Src>
struct Sampler {
  static auto Get(const Src* src, int64_t fx, int64_t fy, int sampling) {
    typename Src::PixelType texel{};
    switch (sampling) {
      case 1:
        PixelGetAA(src, fx, fy, texel);
        break;
      case 2:
        PixelGetBC(src, fx, fy, texel, false);
        break;
      default:
        texel = Nearest(src, fx, fy);
        break;
    }
    return texel;
  }
};
// Span's switch compiles all its cases for each source type. This specialization keeps PixelGetAA
// and PixelGetBC from being needed for 1-bit images, although such a source never reaches those
// cases at run time.
template <>
struct Sampler<CImageTile1> {
  static TBpp1 Get(const CImageTile1* src, int64_t fx, int64_t fy, int) { return Nearest(src, fx, fy); }
};

// Draws pixels xs .. xe − 1 of row y with the source stepping from (fx, fy).
template <class Dst, class Src>
void Span(Dst* dest, const Src* src, int y, int xs, int xe, int64_t fx, int64_t fy, int64_t stepX, int64_t stepY,
          const CTexmapInfo& info) {
  const int sampling = std::is_same_v<Src, CImageTile1> ? 0 : info.sampling;
  // One loop serves all samplers: each case below passes in a callable with its mode fixed.
  // Destination x is used as given, so the caller must already have clipped xs and xe; an empty
  // range draws nothing.
  auto run = [&](auto sample) {
    for (int x = xs; x < xe; ++x, fx += stepX, fy += stepY) TexelSet(dest, x, y, sample(fx, fy), info);
  };
  switch (sampling) {
    case 1:
      run([&](int64_t u, int64_t v) { return Sampler<Src>::Get(src, u, v, 1); });
      break;
    case 2:
      run([&](int64_t u, int64_t v) { return Sampler<Src>::Get(src, u, v, 2); });
      break;
    default:
      run([&](int64_t u, int64_t v) { return Nearest(src, u, v); });
      break;
  }
}

// A double as a 16.16 value, truncated toward zero and kept in range.
inline int64_t Fixed(double v) { return int64_t(std::clamp(v * 65536.0, -9.0e15, 9.0e15)); }

// Direction of the line from (x1, y1) to (x2, y2) in [0, 2π).
double Direction(double x1, double y1, double x2, double y2) {
  constexpr double kTurn = 2 * std::numbers::pi;
  double a = Atan3(y1 - y2, x1 - x2);
  if (a < 0) a += kTurn;
  // A tiny negative angle can round to exactly one full turn in the addition above; this takes it
  // back to 0, so the range stays half open.
  if (a >= kTurn) a -= kTurn;
  return a;
}

// True when two directions differ by less than 0.05 degree, measured the
// short way round the circle.
bool SameDirection(double a, double b) {
  // Near 0 the plain difference misleads: 359.99 and 0.01 degrees are 359.98 apart as numbers, but
  // 360 − 359.98 leaves 0.02 and they match. Opposite directions give 180 and do not match, so
  // callers must pass both edges pointing the same way.
  double d = std::fabs(Deg(a - b));
  d = std::fmod(d, 360.0);
  return std::min(d, 360.0 - d) < 0.05;
}

// Lines within 0.05 degree of vertical become exactly vertical.
void AvoidCollapseLines(CLine& first, CLine& second) {
  for (CLine* line : {&first, &second}) {
    const double degrees = Deg(Direction(line->x1, line->y1, line->x2, line->y2));
    // Both 90 and 270 are tested because a line may run either way. The second point stays where
    // it is and the first moves sideways onto its x.
    if (std::fabs(degrees - 90.0) < 0.05 || std::fabs(degrees - 270.0) < 0.05) line->x1 = line->x2;
  }
}

// Takes the lines by value because straightening edits them: SubDivMesh uses the same edges for
// several crossings and needs them unchanged.
bool Cross(CLine a, CLine b, CVector2<double>& out) {
  AvoidCollapseLines(a, b);
  return a.GetCrossPointNew(&b, &out);
}

// Point in the common direction of two nearly parallel edges, away from the
// centre.
CVector2<double> Toward(const CVector2<double>& centre, const CVector2<double>& a1, const CVector2<double>& a2,
                        const CVector2<double>& b1, const CVector2<double>& b2) {
  // The edges share a direction, so the two differences add up instead of cancelling. The sum
  // gives a second point, apart from the centre, which is all that is needed to fix a line through
  // it.
  return centre + (a1 - a2) + (b1 - b2);
}

}  // namespace

// Each row interpolates the source position linearly between its two crossings. The search stops
// at the second crossing, so the polygon has to be convex for the whole row to be covered.
template <class Dst, class Src>
bool Texmap(Dst* dest, const Src* src, const CTexMapVertex* quad, const CTexmapInfo* info) {
  if (!dest || !src || !quad || !info || quad->Count() < 3) return false;
  CTexMapSide sides;
  double top = quad->At(0)->y, bottom = top;
  for (int i = 0; i < quad->Count(); ++i) {
    // The modulo closes the polygon by joining the last vertex to the first.
    sides.Add(quad->At(i), quad->At((i + 1) % quad->Count()));
    top = std::min(top, quad->At(i)->y);
    bottom = std::max(bottom, quad->At(i)->y);
  }
  const int height = dest->Height(), width = dest->Width();
  // Has to come before the clamps below: with a height of 0 their upper bound would be −1, less
  // than their lower one.
  if (height <= 0 || width <= 0) return true;
  // Rows are found from the first vertex's y: a NaN there has no row.
  if (std::isnan(top) || std::isnan(bottom)) return false;
  // Clamping as doubles first keeps far-off vertices from overflowing the int conversion. A
  // polygon wholly above or below the image still visits one border row, which is dropped there
  // for lack of crossings.
  const int yTop = int(std::clamp(top, 0.0, double(height - 1)));
  const int yBottom = int(std::clamp(bottom, 0.0, double(height - 1)));
  const bool interpolating = info->sampling == 1 || info->sampling == 2;
  for (int y = yTop; y <= yBottom; ++y) {
    double xs[2], sxs[2], sys[2];
    int found = 0;
    for (int i = 0; i < sides.Count() && found < 2; ++i)
      if (sides.Intersection(i, y + 0.5, xs[found], sxs[found], sys[found])) ++found;
    // Equal crossings leave no width and would make the divisions below divide by zero.
    if (found < 2 || xs[0] == xs[1]) continue;
    // Edges come in vertex order, which says nothing about left and right; sorting here lets
    // either winding work.
    const int l = xs[0] < xs[1] ? 0 : 1, r = 1 - l;
    double x0 = xs[l], x1 = xs[r], sx0 = sxs[l], sy0 = sys[l];
    const double gx = (sxs[r] - sx0) / (x1 - x0), gy = (sys[r] - sy0) / (x1 - x0);
    if (!(std::fabs(gx) <= 1000.0) || !(std::fabs(gy) <= 1000.0)) continue;  // also NaN
    // Moves the start to the image's left edge and the source along with it: x0 = −4 with a step
    // of 0.5 advances sx0 by 2. The source goes first because it needs the old x0.
    if (x0 < 0) {
      sx0 -= gx * x0;
      sy0 -= gy * x0;
      x0 = 0;
    }
    if (x1 > width) x1 = width;
    // Tested before the conversion: a start beyond the image (or NaN) is no
    // int to start from.
    if (!(x0 < width)) continue;
    const int xs0 = int(std::floor(x0));
    // Takes the source position from the crossing to the centre of the first pixel: x0 = 3.25
    // starts at pixel 3 and moves on by 0.25 of a step, x0 = 3.75 moves back by 0.25.
    const double toCentre = 0.5 - (x0 - xs0);
    sx0 += toCentre * gx;
    sy0 += toCentre * gy;
    // The end is exclusive and rounded down like the start: of two cells meeting at 7.6, the left
    // one ends with pixel 6 and the right one begins with 7. A run wholly left of the image ends
    // at 0 and draws nothing.
    const int xe = x1 > 0 ? int(x1) : 0;
    int64_t fx = Fixed(sx0), fy = Fixed(sy0);
    if (interpolating) fx -= 0x8000, fy -= 0x8000;
    Span(dest, src, y, xs0, xe, fx, fy, Fixed(gx), Fixed(gy), *info);
  }
  return true;
}

// Scales the corners around the origin, turns them, shifts them to the centre and leaves the
// drawing to the polygon form. With angle 0, cx 50, sw 10 and scaleX 2 the half width is 10, so x
// runs from 40 to 60. A negative scale swaps the corners but not their source positions, which
// mirrors the image.
template <class Dst, class Src>
bool Texmap(Dst* dest, int cx, int cy, double angle, double scaleX, double scaleY, const Src* src, double sx,
            double sy, double sw, double sh, const CTexmapInfo* info) {
  const double hw = sw * 0.5 * scaleX, hh = sh * 0.5 * scaleY;
  const double c = std::cos(angle), s = std::sin(angle);
  const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  const double sources[4][2] = {{sx, sy}, {sx + sw, sy}, {sx + sw, sy + sh}, {sx, sy + sh}};
  CTexMapVertex quad;
  for (int i = 0; i < 4; ++i) {
    const double px = corners[i][0], py = corners[i][1];
    quad.Add(px * c - py * s + cx, px * s + py * c + cy, sources[i][0], sources[i][1]);
  }
  return Texmap(dest, src, &quad, info);
}

// Mixes along the top and bottom edges by s, then between them by t; vertices run round the
// quadrilateral, so 3 pairs with 0 and 2 with 1. With 10 cells and top corners at x 0 and 100,
// column 3 of row 0 lands on 30. The caller must supply four vertices, as Blt checks.
template <class Dst, class Src>
void CFreeTextureTransform<Dst, Src>::SubDivMesh(const CTexMapVertex* quad, int column, int row, double& x, double& y,
                                                 double& sourceX, double& sourceY) const {
  const double s = double(column) / m_cells, t = double(row) / m_cells;
  auto mix = [&](double TTexMapVertex::*field) {
    return (quad->At(0)->*field * (1 - s) + quad->At(1)->*field * s) * (1 - t) +
           (quad->At(3)->*field * (1 - s) + quad->At(2)->*field * s) * t;
  };
  x = mix(&TTexMapVertex::x);
  y = mix(&TTexMapVertex::y);
  sourceX = mix(&TTexMapVertex::sx);
  sourceY = mix(&TTexMapVertex::sy);
}

template <class Dst, class Src>
bool CFreeTextureTransform<Dst, Src>::Blt(Dst* dest, const Src* src, const CTexMapVertex* quad,
                                          const CTexmapInfo* info) const {
  bool result = false;
  const bool enough = FilterGuard([&] {
    // The inner lambda lets the work return a bool from several places; the value leaves through
    // result, since the guarded callable itself returns nothing.
    result = [&]() -> bool {
      if (!quad || quad->Count() < 4) return false;
      // One row of mesh points at a time: row i and row i + 1.
      const int n = m_cells;
      std::vector<TTexMapVertex> upper(size_t(n) + 1), lower(size_t(n) + 1);
      auto fill = [&](std::vector<TTexMapVertex>& points, int row) {
        for (int j = 0; j <= n; ++j) {
          TTexMapVertex& v = points[j];
          SubDivMesh(quad, j, row, v.x, v.y, v.sx, v.sy);
        }
      };
      fill(upper, 0);
      for (int i = 0; i < n; ++i) {
        fill(lower, i + 1);
        for (int j = 0; j < n; ++j) {
          CTexMapVertex cell;
          // Corners go round the cell, not row by row, because Texmap joins them in the order
          // given.
          for (const TTexMapVertex* v : {&upper[j], &upper[j + 1], &lower[j + 1], &lower[j]})
            cell.Add(v->x, v->y, v->sx, v->sy);
          Texmap(dest, src, &cell, info);
        }
        // The lower points become the next row's upper ones, so each mesh row is computed once and
        // the cells on both sides of it use the same numbers.
        std::swap(upper, lower);
      }
      return true;
    }();
  });
  return enough && result;
}

// The cross product of successive edges gives the sign of each turn. A bow-tie turns both ways and
// fails, a mirrored quadrilateral turns one way throughout and passes, and four points on one line
// give only zeros and fail.
template <class Dst, class Src>
bool CFreeTextureTransform2<Dst, Src>::IsConvex(const CTexMapVertex* quad) {
  if (!quad || quad->Count() < 4) return false;
  bool positive = false, negative = false;
  for (int i = 0; i < 4; ++i) {
    const TTexMapVertex *c = quad->At(i), *a = quad->At((i + 1) % 4), *b = quad->At((i + 2) % 4);
    const double turn = (a->x - c->x) * (b->y - a->y) - (a->y - c->y) * (b->x - a->x);
    positive |= turn > 0;
    negative |= turn < 0;
  }
  return positive != negative;
}

// Edits the caller's lines in place, whereas Cross straightens copies.
template <class Dst, class Src>
void CFreeTextureTransform2<Dst, Src>::AvoidCollapse(CLine& first, CLine& second) {
  AvoidCollapseLines(first, second);
}

// Example: corners (2, 0), (4, 0) above (0, 4), (6, 4) have crossing diagonals at (3, 1), not at
// half height. The sides meet at (3, −2), so top and bottom become (3, 0) and (3, 4). Top and
// bottom edges are parallel, so a level line through the centre gives left (1.5, 1) and right
// (4.5, 1).
template <class Dst, class Src>
bool CFreeTextureTransform2<Dst, Src>::SubDivMesh(const CVector2<double>& tl, const CVector2<double>& tr,
                                                  const CVector2<double>& bl, const CVector2<double>& br,
                                                  CVector2<double>& centre, CVector2<double>& top,
                                                  CVector2<double>& bottom, CVector2<double>& left,
                                                  CVector2<double>& right) {
  if (!Cross(CLine(&tl, &br), CLine(&tr, &bl), centre)) return false;
  const CLine leftEdge(&tl, &bl), rightEdge(&tr, &br), topEdge(&tl, &tr), bottomEdge(&bl, &br);
  CVector2<double> vertical, horizontal;
  if (SameDirection(Direction(tl.x, tl.y, bl.x, bl.y), Direction(tr.x, tr.y, br.x, br.y)))
    vertical = Toward(centre, tl, bl, tr, br);
  else if (!Cross(leftEdge, rightEdge, vertical))
    return false;
  const CLine down(&centre, &vertical);
  if (!Cross(down, topEdge, top) || !Cross(down, bottomEdge, bottom)) return false;
  if (SameDirection(Direction(tl.x, tl.y, tr.x, tr.y), Direction(bl.x, bl.y, br.x, br.y)))
    horizontal = Toward(centre, tl, tr, bl, br);
  else if (!Cross(topEdge, bottomEdge, horizontal))
    return false;
  const CLine across(&centre, &horizontal);
  const bool leftFound = Cross(across, leftEdge, left);
  const bool rightFound = Cross(across, rightEdge, right);
  return leftFound && rightFound;
}

// A midpoint on an edge between two cells is computed from both sides, and the later result
// replaces the earlier in the one grid slot, so both cells still share a vertex.
template <class Dst, class Src>
bool CFreeTextureTransform2<Dst, Src>::Interpolate(CVector2<double>* positions, CVector2<double>* sources, int side,
                                                   int column, int row, int half) {
  auto at = [&](int c, int r) { return size_t(r) * side + c; };
  const size_t tl = at(column - half, row - half), tr = at(column + half, row - half);
  const size_t bl = at(column - half, row + half), br = at(column + half, row + half);
  const size_t centre = at(column, row), top = at(column, row - half), bottom = at(column, row + half);
  const size_t left = at(column - half, row), right = at(column + half, row);
  // Source points are halved evenly; the perspective lies in the positions alone.
  sources[top] = (sources[tl] + sources[tr]) * 0.5;
  sources[bottom] = (sources[bl] + sources[br]) * 0.5;
  sources[left] = (sources[tl] + sources[bl]) * 0.5;
  sources[right] = (sources[tr] + sources[br]) * 0.5;
  // Takes x from the top corners and y from the left ones, which is the middle only for an upright
  // source rectangle.
  sources[centre] = CVector2<double>((sources[tl].x + sources[tr].x) * 0.5, (sources[tl].y + sources[bl].y) * 0.5);
  return SubDivMesh(positions[tl], positions[tr], positions[bl], positions[br], positions[centre], positions[top],
                    positions[bottom], positions[left], positions[right]);
}

template <class Dst, class Src>
bool CFreeTextureTransform2<Dst, Src>::Blt(Dst* dest, const Src* src, const CTexMapVertex* quad,
                                           const CTexmapInfo* info) const {
  bool result = false;
  const bool enough = FilterGuard([&] {
    result = [&]() -> bool {
      if (!IsConvex(quad)) return false;
      // Depth 6 gives 64 cells and 65 points a side, 4225 in each grid.
      const int f = 1 << m_depth, side = f + 1;
      std::vector<CVector2<double>> positions(size_t(side) * side), sources(size_t(side) * side);
      const int corners[4][2] = {{0, 0}, {f, 0}, {f, f}, {0, f}};
      for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(corners[i][1]) * side + corners[i][0];
        positions[k] = CVector2<double>(quad->At(i)->x, quad->At(i)->y);
        sources[k] = CVector2<double>(quad->At(i)->sx, quad->At(i)->sy);
      }
      // Each level splits the cells whose corners the level before filled in, so the order
      // matters. For depth 3, f is 8: centres lie at 4 with h 4, then at 2 and 6 with h 2, then at
      // 1, 3, 5 and 7 with h 1. Depth 0 skips the loop and leaves one cell.
      for (int level = 0; level < m_depth; ++level) {
        const int cells = 1 << level, h = f >> (level + 1);
        for (int t = 0; t < cells; ++t)
          for (int i = 0; i < cells; ++i)
            if (!Interpolate(positions.data(), sources.data(), side, h + 2 * h * i, h + 2 * h * t, h)) return false;
      }
      for (int r = 0; r < f; ++r)
        for (int c = 0; c < f; ++c) {
          CTexMapVertex cell;
          for (const size_t k :
               {size_t(r) * side + c, size_t(r) * side + c + 1, size_t(r + 1) * side + c + 1, size_t(r + 1) * side + c})
            cell.Add(positions[k].x, positions[k].y, sources[k].x, sources[k].y);
          Texmap(dest, src, &cell, info);
        }
      return true;
    }();
  });
  return enough && result;
}

// The templates are defined in this source file, so each pair of image types used elsewhere must
// be instantiated here; a new pair without its line fails at link time.
#define ZARNIP_MESH_INSTANCE(Dst, Src)                                                                       \
  template bool Texmap<Dst, Src>(Dst*, const Src*, const CTexMapVertex*, const CTexmapInfo*);                \
  template bool Texmap<Dst, Src>(Dst*, int, int, double, double, double, const Src*, double, double, double, \
                                 double, const CTexmapInfo*);                                                \
  template class CFreeTextureTransform<Dst, Src>;                                                            \
  template class CFreeTextureTransform2<Dst, Src>;

ZARNIP_MESH_INSTANCE(CImageTile32, CImageTile32)
ZARNIP_MESH_INSTANCE(CImageTile8, CImageTile8)
ZARNIP_MESH_INSTANCE(CImageTile1, CImageTile1)
ZARNIP_MESH_INSTANCE(CImage32, CImageTile32)
ZARNIP_MESH_INSTANCE(CImage32, CImageTile8)
ZARNIP_MESH_INSTANCE(CImage32, CImageTile1)

#undef ZARNIP_MESH_INSTANCE

}  // namespace neet
