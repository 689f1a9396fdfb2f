/*
 * Works out where one material lies on the canvas and answers questions about it: corners,
 * handles, hit tests, pixel lookup and memory use. Place maps a picture's local points to the
 * canvas, and Corners builds on it to give pictures and rectangles the same four-point form, while
 * polygons are handled from their own point list. GetPixel runs the same mapping backwards. The
 * setters just store values, so redrawing is left to the owner of the list, and UpdateMipmap has
 * to be called after the picture's pixels change.
 */
#include "engine/document/manga_layer_overlay_data.h"

#include <array>
#include <cmath>

#include "engine/base/arith.h"

namespace neet {

namespace {

using Point = CVector2<double>;

// A local point of a placed image (relative to its centre) on the canvas.
Point Place(const CMangaLayerOverlayData& m, double u, double v) {
  // The scale is applied before the turn, so it acts along the picture's own axes. With mulx = 2
  // and a quarter turn, the local point (50, 0) lands 100 pixels below the centre, as y grows
  // downwards.
  const double c = std::cos(m.rot), s = std::sin(m.rot);
  const double su = u * m.mulx, sv = v * m.muly;
  return Point(m.x + su * c - sv * s, m.y + su * s + sv * c);
}

std::array<Point, 4> Corners(const CMangaLayerOverlayData& m) {
  switch (m.kind) {
    case CMangaLayerOverlayData::kindImage: {
      const double hw = m.image.Width() * 0.5, hh = m.image.Height() * 0.5;
      return {Place(m, -hw, -hh), Place(m, hw, -hh), Place(m, hw, hh), Place(m, -hw, hh)};
    }
    case CMangaLayerOverlayData::kindFrameRect:
      return {Point(m.x0, m.y0), Point(m.x1, m.y0), Point(m.x1, m.y1), Point(m.x0, m.y1)};
    default:
      // A polygon has no four corners, so callers get four zero points and must treat that kind
      // themselves.
      return {};
  }
}

}  // namespace

// The levels are bound to this object's own picture, so UpdateMipmap needs no argument.
CMangaLayerOverlayData::CMangaLayerOverlayData() { mipmap.SetSource(&image); }

void CMangaLayerOverlayData::UpdateMipmap() { UpdateMipmapFast(mipmap); }

void CMangaLayerOverlayData::GetCoordinate(Point* p0, Point* p1, Point* p2, Point* p3) const {
  const auto c = Corners(*this);
  if (p0) *p0 = c[0];
  if (p1) *p1 = c[1];
  if (p2) *p2 = c[2];
  if (p3) *p3 = c[3];
}

std::vector<Point> CMangaLayerOverlayData::GetCoordinate8() const {
  if (kind == kindImage) {
    // The edge middles are local points with u or v at 0, so they follow the scale and the
    // rotation just as the corners do.
    const double hw = image.Width() * 0.5, hh = image.Height() * 0.5;
    return {Place(*this, -hw, -hh), Place(*this, 0, -hh), Place(*this, hw, -hh), Place(*this, hw, 0),
            Place(*this, hw, hh),   Place(*this, 0, hh),  Place(*this, -hw, hh), Place(*this, -hw, 0)};
  }
  if (kind == kindFrameRect) {
    const double mx = (x0 + x1) * 0.5, my = (y0 + y1) * 0.5;
    return {Point(x0, y0), Point(mx, y0), Point(x1, y0), Point(x1, my),
            Point(x1, y1), Point(mx, y1), Point(x0, y1), Point(x0, my)};
  }
  return {};
}

CVector2<double> CMangaLayerOverlayData::GetCenterCoordinate() const {
  if (kind == kindFramePoly) {
    // Guards the division by the number of points below.
    if (points.empty()) return {};
    Point sum;
    for (const Point& p : points) sum += p;
    // This is the mean of the corner points, not the centre of the area: extra points along one
    // edge pull it towards that edge.
    return sum * (1.0 / double(points.size()));
  }
  const auto c = Corners(*this);
  return (c[0] + c[1] + c[2] + c[3]) * 0.25;
}

CVector2<double> CMangaLayerOverlayData::GetBottomCoordinate() const {
  // Reads *begin at once, so the range must not be empty; the polygon branch checks for that. The
  // strict comparison keeps the earlier point on ties.
  auto lowest = [](const Point* begin, const Point* end) {
    Point best = *begin;
    for (const Point* p = begin + 1; p != end; ++p)
      if (p->y > best.y) best = *p;
    return best;
  };
  if (kind == kindFramePoly) return points.empty() ? Point() : lowest(points.data(), points.data() + points.size());
  const auto c = Corners(*this);
  return lowest(c.data(), c.data() + c.size());
}

bool CMangaLayerOverlayData::GetMul(double px, double py, double* mx, double* my) const {
  const double hw = image.Width() * 0.5, hh = image.Height() * 0.5;
  // Rejects an empty picture before the divisions, and requires both outputs. For a picture 200
  // wide centred at x = 100, a point at px = 250 gives 150 / 100 = 1.5. Distances are measured
  // along the canvas axes, whatever rot is.
  if (hw <= 0 || hh <= 0 || !mx || !my) return false;
  *mx = std::fabs(px - x) / hw;
  *my = std::fabs(py - y) / hh;
  return true;
}

TBpp32 CMangaLayerOverlayData::GetPixel(int px, int py) const {
  // The scales are divisors below, so zero is refused along with infinities and NaN.
  if (!(mulx != 0 && muly != 0 && std::isfinite(mulx) && std::isfinite(muly) && std::isfinite(rot)))
    return TBpp32{};
  const double dx = px - x, dy = py - y;
  const double c = std::cos(rot), s = std::sin(rot);
  // Turned back by −rot, then unscaled.
  const double u = (dx * c + dy * s) / mulx;
  const double v = (-dx * s + dy * c) / muly;
  // TruncToInt32 saturates, and the image reads 0 far outside.
  const int64_t ix = int64_t(TruncToInt32(u)) + image.Width() / 2;
  const int64_t iy = int64_t(TruncToInt32(v)) + image.Height() / 2;
  // The sums are 64-bit because a saturated offset plus half the picture would overflow 32 bits;
  // they are narrowed after this range test. With a width of 4, scale 2 and x = 10, px = 13 gives
  // u = 1.5, cut to 1, plus 2: column 3.
  if (ix < 0 || iy < 0 || ix >= image.Width() || iy >= image.Height()) return TBpp32{};
  return image.PixelGet(int(ix), int(iy));
}

bool CMangaLayerOverlayData::IsInside(int px, int py) const {
  std::array<Point, 4> corners;
  // q points either at the local array, filled further down, or straight at the polygon's own
  // points, which saves copying them.
  const Point* q = corners.data();
  size_t n = corners.size();
  if (kind == kindFramePoly) {
    if (points.size() < 3) return false;
    q = points.data();
    n = points.size();
  } else {
    corners = Corners(*this);
  }
  // The cross value of each edge with the point: inside while every non-zero
  // value has one sign. A zero (the point on an edge's line) takes no side,
  // so points on an edge count as inside; an outline without area (a
  // picture without pixels, all corners on one line) holds no point.
  int side = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point& a = q[i];
    // The modulo joins the last point to the first, closing the outline.
    const Point& b = q[(i + 1) % n];
    // For a rectangle from (0, 0) to (10, 10), the point (15, 5) gives +50 on the top edge and -50
    // on the right edge; the signs differ, so it is outside. The point (5, 5) gives +50 on all
    // four.
    const double cross = (b.x - a.x) * (py - b.y) - (b.y - a.y) * (px - b.x);
    const int sign = (cross > 0) - (cross < 0);
    if (sign == 0) continue;
    if (side != 0 && sign != side) return false;
    side = sign;
  }
  return side != 0;
}

void CMangaLayerOverlayData::Align() {
  if (kind == kindFrameRect) {
    // The corners may arrive in either order, for instance after a drag past the opposite side:
    // 10.5 and 3.2 become 3 and 11. Rounding can also bring two sides together, as with 3.6 and
    // 4.4, which both become 4.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::round(x0);
    y0 = std::round(y0);
    x1 = std::round(x1);
    y1 = std::round(y1);
  } else if (kind == kindFramePoly) {
    for (Point& p : points) p.Set(std::round(p.x), std::round(p.y));
  }
}

// Stores the placement without changing the kind, so it takes effect for a material that is
// already a placed image.
void CMangaLayerOverlayData::SetImagePos(double x_, double y_, double mulx_, double muly_, double rot_) {
  x = x_;
  y = y_;
  mulx = mulx_;
  muly = muly_;
  rot = rot_;
}

void CMangaLayerOverlayData::SetFrameRectPos(double x0_, double y0_, double x1_, double y1_, int fw_) {
  // The corners are kept as given, in any order; Align is what sorts them.
  x0 = x0_;
  y0 = y0_;
  x1 = x1_;
  y1 = y1_;
  fw = fw_;
}

void CMangaLayerOverlayData::SetFramePolyPos(const std::vector<CVector2<double>>& points_, int fw_) {
  points = points_;
  fw = fw_;
}

size_t CMangaLayerOverlayData::Size() const {
  size_t tiles = size_t(AllocatedTiles(image));
  // Starts at 1 because level 0 is the picture itself, counted above.
  for (int k = 1; k <= kLevels; ++k)
    if (const CImageTile32* level = mipmap.Level(k)) tiles += size_t(AllocatedTiles(*level));
  return tiles * CImageTile32::kTileBytes;
}

int AllocatedTiles(const CImageTile32& image) {
  int n = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (image.TileGet(c, r)) ++n;
  return n;
}

bool CMangaLayerOverlayData::DrawnCentre(int& ix, int& iy) const {
  constexpr double kLimit = 1.0e9;
  // Written as a negated range test so that NaN fails too. The limit keeps the conversions to int
  // in range, with room to subtract half a picture's side.
  if (!(x > -kLimit && x < kLimit && y > -kLimit && y < kLimit)) return false;
  // Floor, unlike truncation, moves evenly across zero: -0.5 becomes -1, not 0.
  ix = int(std::floor(x));
  iy = int(std::floor(y));
  return true;
}

}  // namespace neet
