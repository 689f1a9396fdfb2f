#include "engine/view/ants_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace neet {

namespace {

// A run longer than this cannot fit a view's client area; it only bounds the
// work for absurd zooms.
constexpr int kMaxRun = 4096;

struct Offset {
  int dx;
  int dy;
};

// Where edges are placed and what they may write.
struct AntsTarget {
  TBpp32* pixels;
  int64_t stride;
  // The clip rectangle as given: edges are drawn when their point lies in it.
  int64_t clipX0, clipY0, clipX1, clipY1;
  // The clip within the image: pixels are written only inside it.
  int64_t x0, y0, x1, y1;
  int64_t originX, originY;
  bool mirrored;
  uint32_t phase;
  TBpp32 colour1, colour2;
  bool alongX;
};

// Pixel runs of one edge kind: the offsets from the placed point for an
// edge inside the mask and for one on its far border (drawn one pixel in).
struct Runs {
  std::vector<Offset> inner;
  std::vector<Offset> border;
};

// The offsets of a run of n pixels along a side, (k, j) for vertical edges
// and (j, k) for horizontal ones, turned by the angle when `turn` is set and
// with the x component negated for a mirrored view.
Runs MakeRuns(bool vertical, int n, bool turn, double c, double s, bool mirrored) {
  Runs runs;
  for (int k = 0; k >= -1; --k) {
    std::vector<Offset>& run = k == 0 ? runs.inner : runs.border;
    run.reserve(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      const double a = vertical ? k : j, b = vertical ? j : k;
      int dx = static_cast<int>(a), dy = static_cast<int>(b);
      if (turn) {
        dx = static_cast<int>(a * c - b * s);
        dy = static_cast<int>(a * s + b * c);
      }
      run.push_back({mirrored ? -dx : dx, dy});
    }
  }
  return runs;
}

template <class Place>
void DrawEdges(const std::vector<TAntsData>& edges, int maskW, int maskH, const AntsTarget& t,
               const Runs& vertical, const Runs& horizontal, Place place) {
  // Locals, so that the loop keeps them in registers.
  TBpp32* const pixels = t.pixels;
  const int64_t stride = t.stride;
  const int64_t clipX0 = t.clipX0, clipY0 = t.clipY0, clipX1 = t.clipX1, clipY1 = t.clipY1;
  const int64_t x0 = t.x0, y0 = t.y0, x1 = t.x1, y1 = t.y1;
  const int64_t originX = t.originX, originY = t.originY;
  const int64_t mirror = t.mirrored ? -1 : 1;
  const uint32_t phase = t.phase;
  const TBpp32 colour1 = t.colour1, colour2 = t.colour2;
  // Colour by the pixel's coordinate along the edge's screen direction.
  const bool verticalByY = t.alongX, horizontalByY = !t.alongX;
  for (const TAntsData& e : edges) {
    int64_t sx, sy;
    place(e.x, e.y, sx, sy);
    const int64_t px0 = originX + mirror * sx;
    const int64_t py0 = originY + sy;
    if (px0 < clipX0 || px0 >= clipX1 || py0 < clipY0 || py0 >= clipY1) continue;
    const std::vector<Offset>& run =
        e.vertical ? (e.x == maskW ? vertical.border : vertical.inner)
                   : (e.y == maskH ? horizontal.border : horizontal.inner);
    const bool byY = e.vertical ? verticalByY : horizontalByY;
    for (const Offset& o : run) {
      const int64_t px = px0 + o.dx, py = py0 + o.dy;
      if (px < x0 || px >= x1 || py < y0 || py >= y1) continue;
      const uint32_t along = static_cast<uint32_t>(byY ? py : px);
      pixels[py * stride + px] = ((phase + along) & 4) ? colour2 : colour1;
    }
  }
}

}  // namespace

void PutRegionFast(CAnts<CImageTile8>& ants, CImage32& image, int phase, TBpp32 colour1, TBpp32 colour2,
                   int ox, int oy) {
  constexpr double kTurn = 2 * std::numbers::pi;
  double angle = ants.angle;
  if (angle < 0) angle += kTurn;
  if (angle >= kTurn) angle -= kTurn;
  ants.angle = angle;

  const double zoom = ants.zoom;
  if (!(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(angle) || ants.edges.empty()) return;
  if (image.Width() < 1 || image.Height() < 1 || !image.PixelAddress(0, 0)) return;

  AntsTarget t;
  t.pixels = image.PixelAddressNC(0, 0);
  t.stride = image.Width();
  t.clipX0 = ants.clipX;
  t.clipY0 = ants.clipY;
  t.clipX1 = int64_t(ants.clipX) + ants.clipW;
  t.clipY1 = int64_t(ants.clipY) + ants.clipH;
  t.x0 = std::max<int64_t>(t.clipX0, 0);
  t.y0 = std::max<int64_t>(t.clipY0, 0);
  t.x1 = std::min<int64_t>(t.clipX1, image.Width());
  t.y1 = std::min<int64_t>(t.clipY1, image.Height());
  if (t.x0 >= t.x1 || t.y0 >= t.y1) return;
  t.originX = int64_t(ox) + ants.ofsX;
  t.originY = int64_t(oy) + ants.ofsY;
  t.mirrored = ants.mirrored;
  t.phase = static_cast<uint32_t>(phase);
  t.colour1 = colour1;
  t.colour2 = colour2;
  // Nearer upright than a quarter turn: dashes follow the edge's own axis.
  const int degrees = static_cast<int>(angle / std::numbers::pi * 180) % 360;
  t.alongX = !((degrees >= 45 && degrees <= 135) || (degrees >= 225 && degrees <= 315));

  const double c = std::cos(angle), s = std::sin(angle);
  const bool runs = zoom >= 1;
  const int n = runs ? static_cast<int>(std::min<double>(std::ceil(zoom), kMaxRun)) : 1;
  const Runs vertical = MakeRuns(true, n, runs && angle != 0, c, s, t.mirrored);
  const Runs horizontal = MakeRuns(false, n, runs && angle != 0, c, s, t.mirrored);

  if (angle != 0) {
    const double zc = zoom * c, zs = zoom * s;
    DrawEdges(ants.edges, ants.maskW, ants.maskH, t, vertical, horizontal,
              [zc, zs](int32_t x, int32_t y, int64_t& sx, int64_t& sy) {
                sx = static_cast<int64_t>(x * zc - y * zs);
                sy = static_cast<int64_t>(x * zs + y * zc);
              });
  } else if (zoom <= 1) {
    const int64_t q = static_cast<int64_t>(zoom * 65536);
    DrawEdges(ants.edges, ants.maskW, ants.maskH, t, vertical, horizontal,
              [q](int32_t x, int32_t y, int64_t& sx, int64_t& sy) {
                sx = (x * q) >> 16;
                sy = (y * q) >> 16;
              });
  } else {
    DrawEdges(ants.edges, ants.maskW, ants.maskH, t, vertical, horizontal,
              [zoom](int32_t x, int32_t y, int64_t& sx, int64_t& sy) {
                sx = static_cast<int64_t>(x * zoom);
                sy = static_cast<int64_t>(y * zoom);
              });
  }
}

}  // namespace neet
