#pragma once
// Water-colour edge of a 32-bit layer: where its paint ends or its opacity
// changes, the shown colour becomes more saturated and darker, as pigment
// gathers at the rim of a water-colour stroke. The layer keeps an 8-bit edge
// image and a rendered copy; for a changed area it measures the edge
// (GetWcEdge), widens it (ExtendBlur8) and applies it to the rendered copy
// (ApplyWcEdge). The layer itself is never changed.
//
// Edge strength of pixel (x, y), α(p) the alpha of p (0 outside the layer or
// in a missing tile): 0 when α(x, y) = 0; otherwise s = |α(x−1, y) − α(x+1, y)|
// + |α(x, y−1) − α(x, y+1)|, 0 when s = 0, s + 255 when a neighbour has α = 0,
// and the strength is table[min(s, 255)] with table[i] = ⌊255 (i / 255)^2.5⌋,
// which suppresses weak edges far more than strong ones.
//
// A null rectangle means the whole image in every function.
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

// The 256 entries of the strength table.
void WcEdgeTable(int* table);

// Writes the strength of every pixel of the rectangle that exceeds the
// threshold (at most 255) into the edge image, visiting only the layer's
// tiles; other edge pixels keep their value.
void GetWcEdge(const CImageTile32* layer, CImageTile8* edge, const NRECT* rect, int threshold);
// The strength of one pixel.
int DetectWcEdge(const CImageTile32* layer, int x, int y, const int* table);
// The same for a pixel of a 128-pixel-wide tile image that is not on its
// border: the four neighbours are read without checks.
int DetectWcEdgeFast(const CImage32* tile, int x, int y, const int* table);

// Widens the edge within rect by radius n (at most 10; false and nothing
// changed above): every pixel is raised to the largest candidate within the
// (2n + 1)² square, the candidate of a pixel of value v at distance d along
// each axis being v, or with soft ⌊f(d) v / 255⌋ by a falloff table that
// keeps full strength over the inner half and fades over the rest. Sources
// are the pixels of the tiles the rectangle touches in its rows (across) and
// its columns (down).
bool ExtendBlur8(CImageTile8* image, int radius, bool soft, const NRECT* rect);

// Applies the edge image to the rendered copy inside rect: for an edge
// value e the strength k is e (e ⊗ opacity below 255, the rounded product);
// a pixel with a hue gets its saturation raised by k / 255 × 0.25 (at most
// 1); then mode 1 darkens toward black by ⌊k / 3⌋, mode 0 by ⌊k / 10⌋
// (PixelSet with opaque black), other modes not at all. Alpha is kept.
void ApplyWcEdge(const CImageTile8* edge, CImageTile32* rendered, int mode, int opacity, const NRECT* rect);
// One edge tile whose top-left pixel is (tileX, tileY), limited to the
// pixels left <= x < right, top <= y < bottom; nothing when the rendered
// image has no tile there.
void ApplyWcEdgeTile(const CImage8* edgeTile, CImageTile32* rendered, int tileX, int tileY, int left, int top,
                     int right, int bottom, int mode, int opacity);

}  // namespace neet
