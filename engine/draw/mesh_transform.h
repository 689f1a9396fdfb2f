#pragma once
// Mapping a tiled source image onto destination polygons: the scanline
// texture mapper for one convex polygon, its form for a rotated and scaled
// rectangle, the bilinear mesh (the quadrilateral cut into n × n cells by
// bilinear interpolation) and the perspective mesh (2^d × 2^d cells by
// projective subdivision).
//
// Instances (destination, source): tiled 32 ← tiled 32, tiled 8 ← tiled 8,
// tiled 1 ← tiled 1, and CImage32 ← tiled 32, 8 or 1. Sampling (CTexmapInfo,
// texmap.h): 0 nearest pixel, 1 bilinear (PixelGetAA), 2 bicubic
// (PixelGetBC); 1-bit sources always take the nearest pixel (other values
// count as 0). Texels are written with TexelSet. Sources are only read.
//
// A quadrilateral is a CTexMapVertex of four vertices Q0 .. Q3: the source
// rectangle's top-left, top-right, bottom-right and bottom-left corners,
// each with its destination position.
#include <cstdint>

#include "engine/base/vector2.h"
#include "engine/draw/line.h"
#include "engine/draw/texmap.h"

namespace neet {

// Maps the polygon (3 or 4 vertices); false, with nothing drawn, for fewer
// than 3. Row y is drawn where the polygon's edges cross y + 0.5, pixels
// from floor(left) to floor(right) − 1, with the source position at each
// pixel centre stepped in 16.16 fixed point (half a pixel back for the
// interpolating samplers); rows whose source step exceeds 1000 pixels are
// left out. Adjacent polygons sharing an edge neither overlap nor leave gaps.
template <class Dst, class Src>
bool Texmap(Dst* dest, const Src* src, const CTexMapVertex* quad, const CTexmapInfo* info);

// Maps the source rectangle (sx, sy, sw, sh), scaled by scaleX and scaleY,
// turned by angle (radians) and centred at (cx, cy). The rectangle may end
// inside a pixel: a reduced copy of an image holds the image in part of its
// last pixel.
template <class Dst, class Src>
bool Texmap(Dst* dest, int cx, int cy, double angle, double scaleX, double scaleY, const Src* src, double sx,
            double sy, double sw, double sh, const CTexmapInfo* info);

// Bilinear mesh of n × n cells (n at least 1).
template <class Dst, class Src>
class CFreeTextureTransform {
 public:
  explicit CFreeTextureTransform(int cells = 10) { SetCells(cells); }
  void SetCells(int cells) { m_cells = cells < 1 ? 1 : cells; }
  int Cells() const { return m_cells; }

  // Maps each cell, rows of cells from the top, left to right; false when
  // the quadrilateral has fewer than four vertices (or memory runs out).
  bool Blt(Dst* dest, const Src* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;
  // Mesh point (column, row), 0 <= column, row <= n: with s = column / n and
  // t = row / n every coordinate is (Q0 (1 − s) + Q1 s)(1 − t) + (Q3 (1 − s) + Q2 s) t.
  void SubDivMesh(const CTexMapVertex* quad, int column, int row, double& x, double& y, double& sourceX,
                  double& sourceY) const;

 private:
  int32_t m_cells = 10;
};

// Perspective mesh of 2^d × 2^d cells (d from 0 to 10).
template <class Dst, class Src>
class CFreeTextureTransform2 {
 public:
  explicit CFreeTextureTransform2(int depth = 6) { SetDepth(depth); }
  void SetDepth(int depth) { m_depth = depth < 0 ? 0 : depth > 10 ? 10 : depth; }
  int Depth() const { return m_depth; }

  // False, with nothing drawn, when the quadrilateral is not convex (or has
  // fewer than four vertices), a subdivision finds parallel lines or the
  // grids cannot be allocated; callers then use the bilinear mesh.
  bool Blt(Dst* dest, const Src* src, const CTexMapVertex* quad, const CTexmapInfo* info) const;

  // Convex: no two corner turns of opposite sign and at least one not 0.
  static bool IsConvex(const CTexMapVertex* quad);
  // Splits the grid cell centred at (column, row) with half-size `half` of
  // the (side × side) grids of destination positions and source positions:
  // source midpoints by halving, destination points by SubDivMesh.
  static bool Interpolate(CVector2<double>* positions, CVector2<double>* sources, int side, int column, int row,
                          int half);
  // The centre (crossing of the diagonals) and the midpoints of the top,
  // bottom, left and right edges of a perspective cell, through the
  // vanishing points of opposite edges (or, for edges parallel within 0.05
  // degree, their common direction). False when two lines do not cross.
  static bool SubDivMesh(const CVector2<double>& topLeft, const CVector2<double>& topRight,
                         const CVector2<double>& bottomLeft, const CVector2<double>& bottomRight,
                         CVector2<double>& centre, CVector2<double>& top, CVector2<double>& bottom,
                         CVector2<double>& left, CVector2<double>& right);
  // Makes a line whose direction lies within 0.05 degree of vertical exactly
  // vertical (its first point takes the second's x), for both lines.
  static void AvoidCollapse(CLine& first, CLine& second);

 private:
  int32_t m_depth = 6;
};

}  // namespace neet
