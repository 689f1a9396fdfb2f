// Where a vector object lies and how it follows resampling, turns, flips
// and centring. All coordinates are document pixels; the document's size and
// resolution are read from the parent at the time of the call (a canvas
// turn calls these before it changes the document's size).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/base/arith.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer_detail.h"
#include "engine/document/manga_vector.h"
#include "engine/image/image_flip.h"
#include "engine/image/rotate.h"
#include "engine/image/tile_transform.h"

namespace neet {

namespace {

int32_t Sat(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// Grows r by dx on the left and right and dy on top and bottom, saturating.
void Grow(NRECT& r, int64_t dx, int64_t dy) {
  r.Set(Sat(r.x - dx), Sat(r.y - dy), Sat(r.w + 2 * dx), Sat(r.h + 2 * dy));
}

template <class Points>
NRECT BoundsOf(const Points& points) {
  NRECT r;
  for (const auto& p : points) r.Add(TruncToInt32(p.x), TruncToInt32(p.y));
  return r;
}

// A zoom that is not a positive finite number counts as 1.
double SafeZoom(double zoom) { return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0; }

template <class Points>
void CentreOn(Points& points, double cx, double cy) {
  if (points.empty()) return;
  double sx = 0, sy = 0;
  for (const auto& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const double dx = cx - sx / double(points.size()), dy = cy - sy / double(points.size());
  for (auto& p : points) {
    p.x += dx;
    p.y += dy;
  }
}

// The five turns and flips that follow the canvas.
enum class Turn { right, left, half, mirror, upsideDown };

// Where the document point (x, y) goes on a W × H canvas.
template <class P>
void TurnPoint(Turn turn, P& p, double W, double H) {
  const double x = p.x, y = p.y;
  switch (turn) {
    case Turn::right:
      p.x = H - y;
      p.y = x;
      break;
    case Turn::left:
      p.x = y;
      p.y = W - x;
      break;
    case Turn::half:
      p.x = W - x;
      p.y = H - y;
      break;
    case Turn::mirror:
      p.x = W - x;
      break;
    case Turn::upsideDown:
      p.y = H - y;
      break;
  }
}

bool Quarter(Turn turn) { return turn == Turn::right || turn == Turn::left; }

// The rectangle (x, y, w, h) shown as dw × dh document pixels, after the
// turn: placed so that the shown area lands where the turn puts it, the
// stored size exchanged by quarter turns. A fractional corner is floored,
// so that the turn back (an undo) meets the corner plus the same fraction
// and floors to it again; truncation toward zero would move a picture that
// hangs over an edge by a pixel.
NRECT TurnRect(Turn turn, const NRECT& r, double dw, double dh, double W, double H) {
  const auto corner = [](double v) { return TruncToInt32(std::floor(v)); };
  NRECT o = r;
  switch (turn) {
    case Turn::right:
      o.Set(corner(H - (r.y + dh)), r.x, r.h, r.w);
      break;
    case Turn::left:
      o.Set(r.y, corner(W - (r.x + dw)), r.h, r.w);
      break;
    case Turn::half:
      o.x = corner(W - (r.x + dw));
      o.y = corner(H - (r.y + dh));
      break;
    case Turn::mirror:
      o.x = corner(W - (r.x + dw));
      break;
    case Turn::upsideDown:
      o.y = corner(H - (r.y + dh));
      break;
  }
  return o;
}

template <class Tile>
void TurnTiles(Turn turn, Tile& image) {
  Tile work;
  switch (turn) {
    case Turn::right:
      RotRightTile(image, work, nullptr);
      break;
    case Turn::left:
      RotLeftTile(image, work, nullptr);
      break;
    case Turn::half:
      Rot180Tile(image, work, nullptr);
      break;
    case Turn::mirror:
      MirrorTile(image, nullptr);
      break;
    case Turn::upsideDown:
      UpsideDownTile(image, nullptr);
      break;
  }
}

template <class Image>
void TurnThumb(Turn turn, Image& image) {
  Image work;
  switch (turn) {
    case Turn::right:
      RotRight(image, work, nullptr);
      break;
    case Turn::left:
      RotLeft(image, work, nullptr);
      break;
    case Turn::half:
      Rot180(image, work, nullptr);
      break;
    case Turn::mirror:
      Mirror(&image, nullptr, nullptr);
      break;
    case Turn::upsideDown:
      UpsideDown(&image, nullptr, nullptr);
      break;
  }
}

}  // namespace

void Rotate(std::vector<CStrokePoint>& points, double cx, double cy, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (auto& p : points) {
    const double x = p.x - cx, y = p.y - cy;
    p.x = x * c - y * s + cx;
    p.y = x * s + y * c + cy;
  }
}

int CMangaVector::DocumentDpi() const noexcept { return parent ? parent->Dpi() : kDefaultDpi; }
int CMangaVector::DocumentWidth() const noexcept { return parent ? parent->Width() : 0; }
int CMangaVector::DocumentHeight() const noexcept { return parent ? parent->Height() : 0; }

double CMangaVector::DisplayScaleX() const noexcept {
  if (prop.type != vectorTypeImage) return 1.0;
  const int dpi = prop.dpi > 0 ? prop.dpi : kDefaultDpi;
  return SafeZoom(prop.zoomx) * DocumentDpi() / dpi;
}

double CMangaVector::DisplayScaleY() const noexcept {
  if (prop.type != vectorTypeImage) return 1.0;
  const int dpi = prop.dpi > 0 ? prop.dpi : kDefaultDpi;
  return SafeZoom(prop.zoomy) * DocumentDpi() / dpi;
}

int CMangaVector::RepeatX() const noexcept {
  return prop.type == vectorTypeImage && prop.repeatx > 1 ? prop.repeatx : 1;
}

int CMangaVector::RepeatY() const noexcept {
  return prop.type == vectorTypeImage && prop.repeaty > 1 ? prop.repeaty : 1;
}

CVector2<double> CMangaVector::RectVertex(int index) const {
  const double x = rect.x, y = rect.y;
  const double w = rect.w * DisplayScaleX(), h = rect.h * DisplayScaleY();
  switch (index) {
    case 0:
      return {x, y};
    case 1:
      return {x + w * 0.5, y};
    case 2:
      return {x + w, y};
    case 3:
      return {x + w, y + h * 0.5};
    case 4:
      return {x + w, y + h};
    case 5:
      return {x + w * 0.5, y + h};
    case 6:
      return {x, y + h};
    case 7:
      return {x, y + h * 0.5};
    default:
      return {0, 0};
  }
}

NRECT CMangaVector::RectVertexRect() const {
  return NRECT(rect.x, rect.y, TruncToInt32(rect.w * DisplayScaleX()), TruncToInt32(rect.h * DisplayScaleY()));
}

NRECT CMangaVector::RegionRect() const {
  NRECT r;
  // A width below zero (the property dialog stores one as typed) draws a
  // band of its size all the same, its two sides swapped.
  const int64_t reach = std::abs(int64_t(prop.lineWidth));
  switch (prop.type) {
    case vectorTypeRect:
    case vectorTypeEllipse:
    case vectorTypeFrameRect:
    case vectorTypeText:
    case vectorType3D:
      r = rect;
      break;
    case vectorTypePolygon:
      r = BoundsOf(points);
      if (prop.round) Grow(r, r.w / 8, r.h / 8);
      break;
    case vectorTypeLine:
      r = BoundsOf(points);
      if (!r.IsNull()) Grow(r, reach, reach);
      break;
    case vectorTypeFrame:
      r = BoundsOf(points);
      break;
    case vectorTypeStroke:
      r = BoundsOf(strokePoints);
      if (!r.IsNull()) Grow(r, reach, reach);
      break;
    case vectorTypeImage:
      r.Set(rect.x, rect.y, TruncToInt32(DisplayScaleX() * RepeatX() * rect.w),
            TruncToInt32(rect.h * double(RepeatY()) * DisplayScaleY()));
      break;
    case vectorTypeComic:
      r.Set(0, 0, DocumentWidth(), DocumentHeight());
      break;
    default:
      break;
  }
  if (r.IsNull()) r.Set(0, 0, 1, 1);
  if (r.w == 0) r.w = 1;
  if (r.h == 0) r.h = 1;
  return r;
}

void CMangaVector::RegionCenter(double* cx, double* cy) const {
  const NRECT r = RegionRect();
  if (cx) *cx = double(r.w / 2) + r.x;
  if (cy) *cy = double(r.h / 2) + r.y;
}

std::vector<CVector2<double>> CMangaVector::Anchor2() const {
  std::vector<CVector2<double>> out = anchors;
  const size_t n = anchors.size();
  for (size_t i = 0; i < n; ++i) {
    const auto& a = anchors[i];
    const auto& b = anchors[(i + 1) % n];
    out.push_back({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5});
  }
  return out;
}

void CMangaVector::Resample(double sx, double sy, bool aboutOwnCorner) {
  auto scaleCorner = [&] {
    if (aboutOwnCorner) return;
    rect.x = TruncToInt32(rect.x * sx);
    rect.y = TruncToInt32(rect.y * sy);
  };
  auto scalePoints = [&](auto& pts) {
    double minX = 0, minY = 0;
    if (aboutOwnCorner && !pts.empty()) {
      minX = pts[0].x;
      minY = pts[0].y;
      for (const auto& p : pts) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
      }
    }
    for (auto& p : pts) {
      p.x = (p.x - minX) * sx + minX;
      p.y = (p.y - minY) * sy + minY;
    }
  };
  // A drawn size or width is kept at a pixel at least: truncated to 0 a
  // thin rectangle, line or stroke would vanish, and enlarging the canvas
  // again could not bring it back.
  auto keepPixel = [](int32_t was, double scaled) {
    const int32_t now = TruncToInt32(scaled);
    return was > 0 && now < 1 ? 1 : now;
  };
  auto scaleWidth = [&] { prop.lineWidth = keepPixel(prop.lineWidth, (sx + sy) * 0.5 * prop.lineWidth); };
  switch (prop.type) {
    case vectorTypeRect:
    case vectorTypeEllipse:
    case vectorTypeFrameRect:
    case vectorType3D:
      scaleCorner();
      rect.w = keepPixel(rect.w, rect.w * sx);
      rect.h = keepPixel(rect.h, rect.h * sy);
      break;
    case vectorTypePolygon:
      scalePoints(points);
      break;
    case vectorTypeFrame:
    case vectorTypeLine:
      scalePoints(points);
      scaleWidth();
      break;
    case vectorTypeStroke:
      scalePoints(strokePoints);
      scaleWidth();
      break;
    case vectorTypeImage:
      scaleCorner();
      prop.zoomx *= sx;
      prop.zoomy *= sy;
      break;
    case vectorTypeText:
      scaleCorner();
      break;
    default:
      break;
  }
}

namespace {

// One turn or flip of an object; the member functions below name the turn.
void TurnObject(CMangaVector& v, Turn turn) {
  const double W = v.DocumentWidth(), H = v.DocumentHeight();
  TMangaVectorProp& prop = v.prop;
  if (prop.TypePolygon()) {
    for (auto& p : v.points) TurnPoint(turn, p, W, H);
  } else if (prop.TypeStroke()) {
    for (auto& p : v.strokePoints) TurnPoint(turn, p, W, H);
  } else if (prop.type == vectorTypeImage) {
    // The shown size before the turn places the turned image.
    const NRECT r = TurnRect(turn, v.rect, v.rect.w * v.DisplayScaleX(), v.rect.h * v.DisplayScaleY(), W, H);
    TurnTiles(turn, v.image32);
    TurnTiles(turn, v.image8);
    TurnTiles(turn, v.image1);
    // A zoom that differs across and down follows the pixels' axes.
    if (Quarter(turn)) std::swap(prop.zoomx, prop.zoomy);
    v.OnImageUpdate();
    v.rect = r;
    return;  // OnImageUpdate drew the thumbnails from the turned pixels
  } else if (prop.type == vectorTypeText) {
    // The text itself is not turned: its rectangle keeps the rendering's
    // size and is placed about the turned centre.
    if (Quarter(turn)) {
      const auto [x, y] = layer_detail::UprightCornerAfterQuarterTurn(turn == Turn::right, v.rect.x, v.rect.y,
                                                                      v.rect.w, v.rect.h, v.DocumentWidth(),
                                                                      v.DocumentHeight());
      v.rect.x = x;
      v.rect.y = y;
      return;  // the thumbnail shows the unturned text
    }
    CVector2<double> c(v.rect.x + v.rect.w * 0.5, v.rect.y + v.rect.h * 0.5);
    TurnPoint(turn, c, W, H);
    v.rect.x = TruncToInt32(c.x - v.rect.w * 0.5);
    v.rect.y = TruncToInt32(c.y - v.rect.h * 0.5);
    return;
  } else if (prop.TypeRect()) {
    v.rect = TurnRect(turn, v.rect, v.rect.w, v.rect.h, W, H);
  }
  TurnThumb(turn, v.thumb32);
  TurnThumb(turn, v.thumb8);
}

}  // namespace

void CMangaVector::RotRight() { TurnObject(*this, Turn::right); }
void CMangaVector::RotLeft() { TurnObject(*this, Turn::left); }
void CMangaVector::Rot180() { TurnObject(*this, Turn::half); }
void CMangaVector::Mirror() { TurnObject(*this, Turn::mirror); }
void CMangaVector::UpsideDown() { TurnObject(*this, Turn::upsideDown); }

void CMangaVector::MoveCenter() {
  const double cx = DocumentWidth() * 0.5, cy = DocumentHeight() * 0.5;
  if (prop.TypeRect()) {
    // The shown size: an image at another resolution or zoom is centred as
    // it appears.
    const NRECT shown = RectVertexRect();
    rect.x = TruncToInt32(cx - shown.w / 2);
    rect.y = TruncToInt32(cy - shown.h / 2);
  } else if (prop.TypePolygon()) {
    CentreOn(points, cx, cy);
  } else if (prop.TypeStroke()) {
    CentreOn(strokePoints, cx, cy);
  }
}

}  // namespace neet
