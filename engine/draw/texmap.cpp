/*
 * Stores the corners and edges of a mapped polygon, finds where an edge crosses a scanline, and
 * writes texels into plain and tiled images. Edges keep pointers to vertices, so the vertices must
 * hold their final values before Intersection reads them. The tiled writers split a coordinate
 * into a tile index (x >> 7) and a position inside the 128-pixel tile (x & 127).
 */
#include "engine/draw/texmap.h"

#include <algorithm>

namespace neet {

bool CTexMapVertex::Add(double x, double y, double sourceX, double sourceY) {
  if (m_count >= kMaxVertices) return false;
  m_vertices[m_count++] = TTexMapVertex{x, y, sourceX, sourceY};
  return true;
}

bool CTexMapSide::Add(const TTexMapVertex* start, const TTexMapVertex* end) {
  if (m_count >= kMaxSides) return false;
  m_sides[m_count++] = Side{start, end};
  return true;
}

bool CTexMapSide::Intersection(int i, double y, double& x, double& sourceX, double& sourceY) const {
  // The unsigned comparison also rejects a negative i, which becomes a huge value.
  if (unsigned(i) >= unsigned(m_count)) return false;
  const TTexMapVertex* p = m_sides[i].start;
  const TTexMapVertex* q = m_sides[i].end;
  if (p->y == q->y) return false;
  // With edges spanning y 5 to 10 and 10 to 15, row 10 becomes 10.00123…, which misses the first
  // and crosses the second just below their shared vertex.
  const double row = y + 0.00123456789;
  if (row < std::min(p->y, q->y) || row > std::max(p->y, q->y)) return false;
  const TTexMapVertex* hit = row == p->y ? p : row == q->y ? q : nullptr;
  if (hit) {
    x = hit->x, sourceX = hit->sx, sourceY = hit->sy;
    return true;
  }
  const TTexMapVertex* upper = p->y < q->y ? p : q;
  const TTexMapVertex* lower = upper == p ? q : p;
  // The divisor cannot be 0, as horizontal edges returned above; t runs from 0 at the upper end to
  // 1 at the lower.
  const double t = (row - upper->y) / (lower->y - upper->y);
  x = upper->x + (lower->x - upper->x) * t;
  sourceX = upper->sx + (lower->sx - upper->sx) * t;
  sourceY = upper->sy + (lower->sy - upper->sy) * t;
  return true;
}

void TexelSet(CImage32* dest, int x, int y, TBpp32 texel, const CTexmapInfo& info) {
  dest->PixelSetDA(x, y, texel, info.alpha);
}

void TexelSet(CImage32* dest, int x, int y, TBpp8 texel, const CTexmapInfo& info) {
  TBpp32 c = info.color;
  c.a = texel.v;
  dest->PixelSetDA(x, y, c, info.alpha);
}

void TexelSet(CImage32* dest, int x, int y, TBpp1 texel, const CTexmapInfo& info) {
  TBpp32 c = info.color;
  c.a = (texel.v & 1) ? 255 : 0;
  dest->PixelSetDA(x, y, c, info.alpha);
}

void TexelSet(CImageTile32* dest, int x, int y, TBpp32 texel, const CTexmapInfo& info) {
  if (unsigned(x) >= unsigned(dest->Width()) || unsigned(y) >= unsigned(dest->Height())) return;
  CImage32* tile = dest->TileGet(x >> 7, y >> 7);
  if (!tile) {
    if (texel.Value() == 0) return;
    if (!(tile = dest->TileAllocNC(x >> 7, y >> 7))) return;
  }
  tile->PixelSetDA(x & 127, y & 127, texel, info.alpha);
}

void TexelSet(CImageTile8* dest, int x, int y, TBpp8 texel, const CTexmapInfo&) {
  if (texel.v == 0 || unsigned(x) >= unsigned(dest->Width()) || unsigned(y) >= unsigned(dest->Height())) return;
  CImage8* tile = dest->TileAllocNC(x >> 7, y >> 7);
  if (!tile) return;
  TBpp8& p = *tile->PixelAddressNC(x & 127, y & 127);
  // Texel 128 over pixel 100 gives (32640 + 12700) / 255 = 177.
  p.v = texel.v == 255 ? 255 : uint8_t((255 * texel.v + (255 - texel.v) * p.v) / 255);
}

void TexelSet(CImageTile1* dest, int x, int y, TBpp1 texel, const CTexmapInfo&) {
  // Testing before TileAllocNC keeps clear texels and outside pixels from creating tiles.
  if (!(texel.v & 1) || unsigned(x) >= unsigned(dest->Width()) || unsigned(y) >= unsigned(dest->Height())) return;
  if (CImage1* tile = dest->TileAllocNC(x >> 7, y >> 7)) tile->PixelSetNC(x & 127, y & 127, TBpp1(1));
}

}  // namespace neet
