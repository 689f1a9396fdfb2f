#pragma once
// Texture-mapping primitives: polygons whose corners carry a destination
// position and a source (texture) position, their edges with the scanline
// crossing, the options of a mapping and the texel writers. The scanline
// mapper and the mesh transforms are in mesh_transform.h.
#include <cstdint>

#include "engine/image/image32.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Destination x, y and source x, y, in pixels of their images.
struct TTexMapVertex {
  double x = 0.0;
  double y = 0.0;
  double sx = 0.0;
  double sy = 0.0;
};

// Up to four vertices in order around a polygon; for a transformed
// rectangle the source rectangle's top-left, top-right, bottom-right and
// bottom-left corners.
class CTexMapVertex {
 public:
  static constexpr int kMaxVertices = 4;

  void Clear() { m_count = 0; }
  int Count() const { return m_count; }
  // Appends a vertex; false, with nothing stored, when four are held.
  bool Add(double x, double y, double sourceX, double sourceY);
  // The caller keeps i below Count().
  void GetDest(double& x, double& y, int i) const {
    x = m_vertices[i].x;
    y = m_vertices[i].y;
  }
  void Get(TTexMapVertex& vertex, int i) const { vertex = m_vertices[i]; }
  const TTexMapVertex* At(int i) const { return &m_vertices[i]; }

 private:
  int32_t m_count = 0;
  TTexMapVertex m_vertices[kMaxVertices];
};

// Up to four edges, each a pair of vertices of a CTexMapVertex that must
// outlive the edge list.
class CTexMapSide {
 public:
  static constexpr int kMaxSides = 4;

  int Count() const { return m_count; }
  // Appends an edge; false, with nothing stored, when four are held.
  bool Add(const TTexMapVertex* start, const TTexMapVertex* end);
  // The caller keeps i below Count().
  void Get(const TTexMapVertex*& start, const TTexMapVertex*& end, int i) const {
    start = m_sides[i].start;
    end = m_sides[i].end;
  }
  // Where edge i crosses the row at y, evaluated at y + 0.00123456789 so that
  // a row through a vertex shared by two edges counts on one side only:
  // destination x and source position, interpolated along the edge (a
  // vertex's own values when the row meets it). False for a horizontal edge,
  // a row outside the edge's span, or an edge index not held.
  bool Intersection(int i, double y, double& x, double& sourceX, double& sourceY) const;

 private:
  struct Side {
    const TTexMapVertex* start = nullptr;
    const TTexMapVertex* end = nullptr;
  };
  int32_t m_count = 0;
  Side m_sides[kMaxSides];
};

// Options of one mapping.
struct CTexmapInfo {
  TBpp32 color{0, 0, 0, 255};  // colour of 8- and 1-bit texels written into 32-bit images
  uint8_t alpha = 255;         // opacity of texels written into 32-bit destinations
  int32_t sampling = 0;        // 0 nearest pixel, 1 bilinear, 2 bicubic
};

// Writes one texel at destination pixel (x, y); nothing outside the
// destination.
//   plain 32-bit from 32-bit: PixelSetDA of the texel at info.alpha;
//   plain 32-bit from 8-bit: info.color with the texel as its alpha, likewise;
//   plain 32-bit from 1-bit: info.color, opaque for a set texel and
//     transparent for a clear one, likewise;
//   tiled 32-bit: PixelSetDA at info.alpha; no tile is made for a texel of 0;
//   tiled 8-bit: ink 255 blended in at the texel's strength (255 writes 255,
//     else (255 t + (255 − t) pixel) / 255 truncated); a texel of 0 changes
//     nothing;
//   tiled 1-bit: a set texel sets the pixel; a clear one changes nothing.
void TexelSet(CImage32* dest, int x, int y, TBpp32 texel, const CTexmapInfo& info);
void TexelSet(CImage32* dest, int x, int y, TBpp8 texel, const CTexmapInfo& info);
void TexelSet(CImage32* dest, int x, int y, TBpp1 texel, const CTexmapInfo& info);
void TexelSet(CImageTile32* dest, int x, int y, TBpp32 texel, const CTexmapInfo& info);
void TexelSet(CImageTile8* dest, int x, int y, TBpp8 texel, const CTexmapInfo& info);
void TexelSet(CImageTile1* dest, int x, int y, TBpp1 texel, const CTexmapInfo& info);

}  // namespace neet
