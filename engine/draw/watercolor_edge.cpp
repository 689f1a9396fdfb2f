/*
 * Measures where the alpha of a tiled layer changes, widens that measure and uses it to saturate
 * and darken a rendered picture. The steps hand data on only through the 8-bit edge image, so they
 * run in the order GetWcEdge, ExtendBlur8, ApplyWcEdge. Each of them first cuts its rectangle with
 * Area, which keeps the tile indices found by shifting from going negative. ExtendBlur8 can raise
 * pixels up to its radius above and below its rectangle but not beside it, so ApplyWcEdge with the
 * same rectangle leaves those extra rows unapplied.
 */
#include "engine/draw/watercolor_edge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/image/blend_ops.h"
#include "engine/image/colour_convert.h"

namespace neet {

namespace {

constexpr int kTile = 128;
constexpr int kTileShift = 7;

// The strength rule on the alphas of a pixel (a) and its four neighbours.
inline int Strength(int a, int left, int right, int up, int down, const int* table) {
  if (a == 0) return 0;
  int s = std::abs(left - right) + std::abs(up - down);
  // Must come before the bonus for empty neighbours: a vertical line one pixel wide has 0 on both
  // sides and equal alphas above and below, so it cancels to 0 and gets no edge.
  if (s == 0) return 0;
  // With left 200, right 0 and up equal to down, s is 200 + 255 = 455, cut to entry 255. Beside an
  // empty pixel even a difference of 1 reaches full strength.
  if (left == 0 || right == 0 || up == 0 || down == 0) s += 255;
  return table[s < 255 ? s : 255];
}

// Falloff of the soft widening by distance 0 .. n, per radius n = 1 .. 10.
constexpr int kFalloff[10][11] = {
    {255, 128},
    {255, 255, 127},
    {255, 255, 170, 85},
    {255, 255, 255, 170, 85},
    {255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
    {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
};

// The rectangle cut to the image; false when nothing is left.
bool Area(int width, int height, const NRECT* rect, NRECT& r) {
  const NRECT whole(0, 0, width, height);
  r = whole;
  if (rect) r.GetAnd(whole, *rect);
  return r.w > 0 && r.h > 0;
}

// a·b / 255 rounded down (a, b in 0..255).
inline int Mul255(int a, int b) { return int(Div255(uint32_t(a * b))); }

}  // namespace

void WcEdgeTable(int* table) {
  // Entry 255 is 255, entry 128 is 45, and entries up to 27 round down to 0, so such small alpha
  // differences leave no edge.
  for (int i = 0; i < 256; ++i) table[i] = int(255.0 * std::pow(i / 255.0, 2.5));
}

int DetectWcEdge(const CImageTile32* layer, int x, int y, const int* table) {
  // Only the centre is checked here; a neighbour may lie at -1 or at the width or height, which is
  // left to PixelGet.
  if (!layer || x < 0 || y < 0 || x >= layer->Width() || y >= layer->Height()) return 0;
  auto alpha = [layer](int px, int py) { return int(layer->PixelGet(px, py).a); };
  return Strength(alpha(x, y), alpha(x - 1, y), alpha(x + 1, y), alpha(x, y - 1), alpha(x, y + 1), table);
}

int DetectWcEdgeFast(const CImage32* tile, int x, int y, const int* table) {
  // x and y count within the tile and must be 1 .. 126: at x = 0, p[-1] would be the last pixel of
  // the row above, and at y = 0 or 127 the read would leave the tile.
  const TBpp32* p = tile->PixelAddressNC(x, y);
  return Strength(p->a, p[-1].a, p[1].a, p[-kTile].a, p[kTile].a, table);
}

void GetWcEdge(const CImageTile32* layer, CImageTile8* edge, const NRECT* rect, int threshold) {
  NRECT r;
  if (!layer || !edge || !Area(layer->Width(), layer->Height(), rect, r)) return;
  int table[256];
  WcEdgeTable(table);
  // Interior pixels whose right and lower neighbours lie inside the layer
  // read the tile directly; the others take the checked path.
  const int fastRight = layer->Width() - 1, fastBottom = layer->Height() - 1;
  for (int row = r.y >> kTileShift; row <= (r.y + r.h - 1) >> kTileShift; ++row)
    for (int column = r.x >> kTileShift; column <= (r.x + r.w - 1) >> kTileShift; ++column) {
      const CImage32* tile = layer->TileGet(column, row);
      // A missing tile has alpha 0 throughout, for which the strength is 0 anyway.
      if (!tile) continue;
      const int x0 = std::max(r.x, column << kTileShift), x1 = std::min(r.x + r.w, (column + 1) << kTileShift);
      const int y0 = std::max(r.y, row << kTileShift), y1 = std::min(r.y + r.h, (row + 1) << kTileShift);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const int lx = x & (kTile - 1), ly = y & (kTile - 1);
          // In a layer 200 wide, x = 199 is column 71 of its tile, well inside it, yet its right
          // neighbour lies beyond the layer; the fastRight test sends it to the checked path.
          const bool border = lx == 0 || ly == 0 || lx == kTile - 1 || ly == kTile - 1 || x >= fastRight ||
                              y >= fastBottom;
          const int s = border ? DetectWcEdge(layer, x, y, table) : DetectWcEdgeFast(tile, lx, ly, table);
          // A pixel that no longer has an edge is not reset to 0, so an area measured again needs
          // its old edge values cleared first.
          if (s > threshold) edge->PixelSet(x, y, TBpp8(uint8_t(s < 255 ? s : 255)));
        }
    }
}

bool ExtendBlur8(CImageTile8* image, int radius, bool soft, const NRECT* rect) {
  if (radius > 10) return false;
  NRECT r;
  if (!image || radius <= 0 || !Area(image->Width(), image->Height(), rect, r)) return true;
  const int n = radius, width = image->Width(), height = image->Height();
  // cand[d][v]: what a pixel of value v gives at distance d.
  std::vector<uint8_t> cand(size_t(n + 1) * 256);
  // Worked out once per distance and value, so the inner loops below only look up and compare.
  // Soft with n = 2, d = 2 and v = 200 gives 127 × 200 / 255 = 99.
  for (int d = 0; d <= n; ++d)
    for (int v = 0; v < 256; ++v) cand[size_t(d) * 256 + v] = uint8_t(soft ? kFalloff[n - 1][d] * v / 255 : v);
  const uint8_t* c = cand.data();

  // Rows: the pixels of the touched tiles spread along their row, kept for
  // the rectangle's columns: across[(y − r.y) × r.w + (x − r.x)].
  const int tx0 = (r.x >> kTileShift) << kTileShift;
  // The sources reach out to whole tiles: for r.x = 130 and r.w = 10 they are columns 128 .. 255,
  // or up to the image's width, so paint just outside the rectangle still spreads into it.
  const int tx1 = std::min(width, (((r.x + r.w - 1) >> kTileShift) + 1) << kTileShift);
  std::vector<uint8_t> across(size_t(r.w) * r.h, 0);
  const CImageTile8::LineCache cache(*image);
  TBpp8* line = cache.Row();
  // The image has not been written yet, so this failure leaves it as it was.
  if (!line) return false;
  for (int y = r.y; y < r.y + r.h; ++y) {
    // A skipped row stays all zeros in across and adds nothing to the column pass.
    if (!image->IsLineAllocated(tx0, y, tx1 - tx0) || !image->CachePush(line, tx0, y, tx1 - tx0)) continue;
    uint8_t* out = across.data() + size_t(y - r.y) * r.w;
    for (int x = tx0; x < tx1; ++x) {
      const int v = line[x].v;
      if (v == 0) continue;
      for (int d = -n; d <= n; ++d) {
        const int to = x + d - r.x;
        if (to < 0 || to >= r.w) continue;
        const uint8_t k = c[size_t(d < 0 ? -d : d) * 256 + v];
        if (k > out[to]) out[to] = k;
      }
    }
  }

  // Columns: spread down and up into the rows r.y − n .. r.y + r.h + n − 1.
  const int oy0 = std::max(0, r.y - n), oy1 = std::min(height, r.y + r.h + n);
  std::vector<uint8_t> down(size_t(r.w) * (oy1 - oy0), 0);
  // Works on the values already faded along the row, so the two falloffs multiply: soft with n =
  // 1, a lone 255 gives 128 beside it and 128 × 128 / 255 = 64 at the diagonal.
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint8_t* in = across.data() + size_t(y - r.y) * r.w;
    for (int i = 0; i < r.w; ++i) {
      const int v = in[i];
      if (v == 0) continue;
      for (int d = -n; d <= n; ++d) {
        const int to = y + d;
        if (to < oy0 || to >= oy1) continue;
        uint8_t& o = down[size_t(to - oy0) * r.w + i];
        const uint8_t k = c[size_t(d < 0 ? -d : d) * 256 + v];
        if (k > o) o = k;
      }
    }
  }
  // Raise the image to the result.
  for (int y = oy0; y < oy1; ++y) {
    const uint8_t* in = down.data() + size_t(y - oy0) * r.w;
    if (!tile_detail::AnyNonZero(in, size_t(r.w)) || !image->CachePush(line, r.x, y, r.w)) continue;
    for (int i = 0; i < r.w; ++i)
      if (in[i] > line[r.x + i].v) line[r.x + i] = TBpp8(in[i]);
    image->CachePop(line, r.x, y, r.w);
  }
  return true;
}

void ApplyWcEdgeTile(const CImage8* edgeTile, CImageTile32* rendered, int tileX, int tileY, int left, int top,
                     int right, int bottom, int mode, int opacity) {
  if (!edgeTile || !rendered) return;
  // The edge tile and the rendered tile share one grid, so tileX and tileY must be multiples of
  // 128 and the same local coordinates serve both.
  CImage32* tile = rendered->TileGet(tileX >> kTileShift, tileY >> kTileShift);
  if (!tile) return;
  static constexpr TBpp32 kBlack{0, 0, 0, 255};
  // The last tiles may stick out past the picture, hence the cut to the rendered size, which may
  // also differ from the edge image's.
  const int y0 = std::max(top, tileY), y1 = std::min({bottom, tileY + kTile, rendered->Height()});
  const int x0 = std::max(left, tileX), x1 = std::min({right, tileX + kTile, rendered->Width()});
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int e = edgeTile->PixelGetNC(x - tileX, y - tileY).v;
      if (e == 0) continue;
      const int k = opacity != 255 ? Mul255(e, opacity) : e;
      TBpp32* p = tile->PixelAddressNC(x - tileX, y - tileY);
      double h, s, v;
      RGB2HSV(*p, &h, &s, &v);
      // A hue of -1 marks a grey, which has no colour to strengthen and would gain a false one. At
      // k = 255 a saturation of 0.5 becomes 0.75, and 0.9 stops at 1.
      if (h != -1) HSV2RGB(h, std::min(1.0, s + k / 255.0 * 0.25), v, p);
      // At k = 255 the weight of black is 85 in mode 1 and 25 in mode 0; below k = 3 or k = 10
      // respectively it is 0.
      const int weight = mode == 1 ? k / 3 : mode == 0 ? k / 10 : 0;
      PixelSet(p, &kBlack, uint8_t(weight));
    }
}

void ApplyWcEdge(const CImageTile8* edge, CImageTile32* rendered, int mode, int opacity, const NRECT* rect) {
  NRECT r;
  if (!edge || !rendered || !Area(edge->Width(), edge->Height(), rect, r)) return;
  // Only tiles present in the edge image are visited, since a missing one holds no edge.
  for (int row = r.y >> kTileShift; row <= (r.y + r.h - 1) >> kTileShift; ++row)
    for (int column = r.x >> kTileShift; column <= (r.x + r.w - 1) >> kTileShift; ++column)
      if (const CImage8* tile = edge->TileGet(column, row))
        ApplyWcEdgeTile(tile, rendered, column << kTileShift, row << kTileShift, r.x, r.y, r.x + r.w, r.y + r.h,
                        mode, opacity);
}

}  // namespace neet
