// Drawing one vector object into a plain 32-bit image under a view
// transform (CRenderVectorInfo): outlines in target pixels first
// (UpdateEdgeCache), then the fill, band, image, template or scene of the
// object's kind (RenderObject).
//
// Every double that becomes a pixel position or size goes through
// TruncToInt32: objects, zooms and repeat counts come from files and may be
// huge or not numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/arith.h"
#include "engine/base/system_services.h"
#include "engine/base/units.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/draw/bezier_brush.h"
#include "engine/draw/bezier_path.h"
#include "engine/draw/line.h"
#include "engine/draw/line_draw.h"
#include "engine/draw/point_list.h"
#include "engine/draw/polygon_fill.h"
#include "engine/draw/shape.h"
#include "engine/image/blt_info.h"
#include "engine/image/span_fill.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr TBpp32 kGuideBlue = Bpp32(0xff0040ffu);
constexpr TBpp32 kGuideRed = Bpp32(0xffff0000u);
constexpr TBpp32 kBlack = Bpp32(0xff000000u);
constexpr TBpp32 kWhite = Bpp32(0xffffffffu);

using Points = std::vector<CVector2<double>>;

// Document to target pixels.
struct Mapping {
  const CRenderVectorInfo& info;
  double X(double x) const { return (x + info.moveX) * info.scaleX + info.originX; }
  double Y(double y) const { return (y + info.moveY) * info.scaleY + info.originY; }
  CVector2<double> operator()(double x, double y) const { return {X(x), Y(y)}; }
};

TBpp32 WithAlpha(TBpp32 colour, uint8_t alpha) {
  colour.a = alpha;
  return colour;
}

// The nine handle points of the displayed rectangle (handle 0 again last),
// moved by the request's offset.
void RectAnchors(const CMangaVector& v, const CRenderVectorInfo& info, Points& out) {
  for (int i = 0; i <= CMangaVector::RectVertexMax(); ++i) {
    const CVector2<double> p = v.RectVertex(i % CMangaVector::RectVertexMax());
    out.push_back({p.x + info.moveX, p.y + info.moveY});
  }
}

// Fills (x, y, w, h), cut to the target beforehand so that no end overflows.
void FillRect(CImage32* target, double x, double y, double w, double h, int kind, TBpp32 colour, uint8_t opacity) {
  const double x0 = std::max(x, -1.0), y0 = std::max(y, -1.0);
  const double x1 = std::min(x + w, double(target->Width()) + 1);
  const double y1 = std::min(y + h, double(target->Height()) + 1);
  if (!(x1 > x0) || !(y1 > y0)) return;
  CFillInfo<TBpp32> fill;
  fill.kind = kind;
  fill.alpha = opacity;
  fill.colour = colour;
  const int ix = TruncToInt32(x0), iy = TruncToInt32(y0);
  target->Fill(fill, ix, iy, TruncToInt32(x1) - ix, TruncToInt32(y1) - iy);
}

}  // namespace

// ---- Thick lines ----

void DrawLineX2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity) {
  DrawLine(image, x1, y1, x2, y2, colour, opacity);
  DrawLine(image, x1, y1 - 1.0, x2, y2 - 1.0, colour, opacity);
}

void DrawLineX3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity) {
  DrawLineX2(image, x1, y1, x2, y2, colour, opacity);
  DrawLine(image, x1, y1 + 1.0, x2, y2 + 1.0, colour, opacity);
}

void DrawLineY2(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity) {
  DrawLine(image, x1, y1, x2, y2, colour, opacity);
  DrawLine(image, x1 - 1.0, y1, x2 - 1.0, y2, colour, opacity);
}

void DrawLineY3(CImage32* image, int x1, int y1, int x2, int y2, TBpp32 colour, uint8_t opacity) {
  DrawLineY2(image, x1, y1, x2, y2, colour, opacity);
  DrawLine(image, x1 + 1.0, y1, x2 + 1.0, y2, colour, opacity);
}

// ---- Outlines ----

namespace {

// The stroke's pressure outline into v.outline; false when the stroke was
// culled before anything was built (no anchors either then).
bool StrokeOutline(CMangaVector& v, const CImage32& target, const Mapping& map) {
  const auto& src = v.strokePoints;
  const double half = v.prop.lineWidth * map.info.scaleX * 0.5;
  // How far the outline reaches from the centre line: a width below zero
  // draws at its size, the outline's sides swapped.
  const double reach = std::fabs(half);
  const double W = target.Width(), H = target.Height();
  if (v.rotation != 0 && !src.empty()) {
    double minY = map.Y(src[0].y), maxY = minY;
    for (const auto& p : src) {
      minY = std::min(minY, map.Y(p.y));
      maxY = std::max(maxY, map.Y(p.y));
    }
    if (maxY + reach < 0 || minY - reach > H) return false;
  }
  Points mapped;
  std::vector<double> pressures;
  mapped.reserve(src.size());
  pressures.reserve(src.size());
  double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  for (const auto& p : src) {
    const CVector2<double> q = map(p.x, p.y);
    if (mapped.empty()) {
      x0 = x1 = q.x;
      y0 = y1 = q.y;
    }
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
    mapped.push_back(q);
    pressures.push_back(v.prop.usePressure ? p.pressure : 1.0);
  }
  const double grow = 1 + reach;
  if (mapped.empty() || !(x1 + grow >= 0 && y1 + grow >= 0 && x0 - grow < W && y0 - grow < H)) return true;
  CBezierBrush brush;
  // Segments wholly outside the target are outlined coarsely; the view is
  // grown by the half-width so that a segment whose body reaches into the
  // target (its centre line just outside) keeps its full outline. Otherwise
  // a flattening by slices would show the coarse outline at every seam.
  const int margin = int(std::clamp(std::ceil(grow), 0.0, 1e6));
  const NRECT view(-margin, -margin, target.Width() + 2 * margin, target.Height() + 2 * margin);
  brush.SetViewRect(&view);
  std::vector<bool> corners;
  brush.CreateStroke2(mapped, 1.0, corners);
  // A sharp turn standing alone is drawn pointed: the width goes to the
  // minimum there.
  const size_t n = pressures.size();
  std::vector<double> p = pressures;
  for (size_t i = 1; i + 1 < n && i + 1 < corners.size(); ++i)
    if (corners[i] && !corners[i - 1] && !corners[i + 1]) p[i] = 0;
  // The thinnest part is a fraction of the width: one read from a file
  // beyond 0..1 would swell the stroke far past its width (and its region).
  brush.ExportBrushPressure(&v.outline, half, std::clamp(v.prop.minWidth, 0.0, 1.0), p);
  return true;
}

Points MapAll(const Points& points, const Mapping& map) {
  Points out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(map(p.x, p.y));
  return out;
}

// Bit for bit: a build from -0.0 may differ from one from 0.0, and a NaN
// never counts as the same.
bool SameBits(double a, double b) {
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

bool SameStroke(const CMangaVector::StrokeOutlineSource& was, const CMangaVector& v, const CImage32& target,
                const CRenderVectorInfo& info) {
  if (!was.valid || was.targetW != target.Width() || was.targetH != target.Height() ||
      was.lineWidth != v.prop.lineWidth || was.usePressure != v.prop.usePressure ||
      was.points.size() != v.strokePoints.size())
    return false;
  if (!SameBits(was.originX, info.originX) || !SameBits(was.originY, info.originY) ||
      !SameBits(was.scaleX, info.scaleX) || !SameBits(was.scaleY, info.scaleY) || !SameBits(was.moveX, info.moveX) ||
      !SameBits(was.moveY, info.moveY) || !SameBits(was.minWidth, v.prop.minWidth) ||
      !SameBits(was.rotation, v.rotation))
    return false;
  for (size_t i = 0; i < was.points.size(); ++i) {
    const CStrokePoint &a = was.points[i], &b = v.strokePoints[i];
    if (!SameBits(a.x, b.x) || !SameBits(a.y, b.y) || !SameBits(a.pressure, b.pressure)) return false;
  }
  return true;
}

void RememberStroke(CMangaVector::StrokeOutlineSource& to, const CMangaVector& v, const CImage32& target,
                    const CRenderVectorInfo& info, bool built) {
  to.built = built;
  to.originX = info.originX;
  to.originY = info.originY;
  to.scaleX = info.scaleX;
  to.scaleY = info.scaleY;
  to.moveX = info.moveX;
  to.moveY = info.moveY;
  to.targetW = target.Width();
  to.targetH = target.Height();
  to.lineWidth = v.prop.lineWidth;
  to.minWidth = v.prop.minWidth;
  to.usePressure = v.prop.usePressure;
  to.rotation = v.rotation;
  to.points = v.strokePoints;
  to.valid = true;
}

}  // namespace

bool CMangaVector::UpdateEdgeCache(const CImage32* target, const CRenderVectorInfo* info) {
  if (!target || !info) return false;
  const Mapping map{*info};
  const bool strokeKept = prop.type == vectorTypeStroke && SameStroke(strokeOutlineOf, *this, *target, *info);
  if (!strokeKept) {
    strokeOutlineOf.valid = false;
    outline.clear();
  }
  bands.clear();
  if (info->collectAnchors) anchors.clear();
  const double cx = map.X(rect.x + rect.w * 0.5), cy = map.Y(rect.y + rect.h * 0.5);
  const double w = rect.w * info->scaleX, h = rect.h * info->scaleY;
  switch (prop.type) {
    case vectorTypeRect: {
      CShape shape;
      if (prop.round)
        shape.RoundRect(cx, cy, w, h, rotation, prop.roundRate);
      else
        shape.Rect(cx, cy, w, h, rotation);
      outline = std::move(shape.points);
      break;
    }
    case vectorTypeFrameRect: {
      const Points corners = {map(rect.x, rect.y), map(double(rect.x) + rect.w, rect.y),
                              map(double(rect.x) + rect.w, double(rect.y) + rect.h),
                              map(rect.x, double(rect.y) + rect.h)};
      CShape2 frame;
      frame.Frame(corners, std::max(1.0, prop.lineWidth * info->scaleX), true);
      bands = std::move(frame.outlines);
      break;
    }
    case vectorTypeEllipse: {
      CShape shape;
      shape.Ellipse(cx, cy, w, h, rotation);
      outline = std::move(shape.points);
      break;
    }
    case vectorTypePolygon: {
      Points mapped = MapAll(points, map);
      if (prop.round) {
        CBezierPath path;
        path.CreateShape(mapped, prop.roundRate);
        path.ExportVertex(outline);
      } else {
        outline = std::move(mapped);
      }
      break;
    }
    case vectorTypeLine: {
      CShape shape;
      shape.NLine(MapAll(points, map), info->scaleX * prop.lineWidth);
      outline = std::move(shape.points);
      break;
    }
    case vectorTypeFrame: {
      CShape2 frame;
      frame.Frame(MapAll(points, map), std::max(1.0, info->scaleX * prop.lineWidth), true);
      bands = std::move(frame.outlines);
      break;
    }
    case vectorTypeStroke:
      if (!strokeKept) RememberStroke(strokeOutlineOf, *this, *target, *info, StrokeOutline(*this, *target, map));
      if (!strokeOutlineOf.built) return true;
      break;
    default:
      break;
  }
  if (!info->collectAnchors) return true;
  switch (prop.type) {
    case vectorTypeRect:
    case vectorTypeFrameRect:
    case vectorTypeEllipse:
    case vectorTypeImage:
    case vectorTypeText:
    case vectorType3D:
      RectAnchors(*this, *info, anchors);
      break;
    case vectorTypePolygon:
    case vectorTypeFrame:
    case vectorTypeLine:
      for (const auto& p : points) anchors.push_back({p.x + info->moveX, p.y + info->moveY});
      if (prop.type != vectorTypeLine && !points.empty())
        anchors.push_back({points[0].x + info->moveX, points[0].y + info->moveY});
      break;
    case vectorTypeStroke:
      for (const auto& p : strokePoints) anchors.push_back({p.x + info->moveX, p.y + info->moveY});
      break;
    default:
      break;
  }
  return true;
}

// ---- Frame guides ----

namespace {

void FrameGuides(CImage32* target, const Points& frame, const CRenderVectorInfo& info, CPolygonInfo* polygon) {
  const double W = target->Width(), H = target->Height();
  auto vertical = [&](double x) { DrawLine(target, x, 0.0, x, H, kGuideRed, 128); };
  auto horizontal = [&](double y) { DrawLine(target, 0.0, y, W, y, kGuideRed, 128); };
  double x, y, w, h;
  if (IsRect(frame, &x, &y, &w, &h)) {
    for (double gx : {x - 1, x, x + w, x + w - 1}) vertical(gx);
    for (double gy : {y - 1, y, y + h, y + h - 1}) horizontal(gy);
    const int rx = TruncToInt32(x - info.gapX), ry = TruncToInt32(y - info.gapY);
    FillRect(target, rx, ry, TruncToInt32(w + 2.0 * info.gapX), TruncToInt32(h + 2.0 * info.gapY), 2, kGuideRed,
             48);
    return;
  }
  const size_t n = frame.size();
  if (info.markedVertex >= 0 && size_t(info.markedVertex) < n) {
    const auto& p = frame[size_t(info.markedVertex)];
    vertical(p.x);
    vertical(p.x + 1);
    horizontal(p.y);
    horizontal(p.y + 1);
  }
  if (n < 3) return;
  double mx = 0, my = 0;
  for (const auto& p : frame) {
    mx += p.x;
    my += p.y;
  }
  mx /= double(n);
  my /= double(n);
  // Each edge moved by the gap away from the centre: flat edges up or down,
  // steep ones left or right.
  std::vector<CLine> moved(n);
  for (size_t k = 0; k < n; ++k) {
    const auto& a = frame[k];
    const auto& b = frame[(k + 1) % n];
    double ox = 0, oy = 0;
    if (std::fabs(b.y - a.y) <= std::fabs(b.x - a.x))
      oy = my > (a.y + b.y) * 0.5 ? -info.gapY : info.gapY;
    else
      ox = mx > (a.x + b.x) * 0.5 ? -info.gapX : info.gapX;
    moved[k].Set(a.x + ox, a.y + oy, b.x + ox, b.y + oy);
  }
  Points grown(n);
  for (size_t k = 0; k < n; ++k)
    if (!moved[k].GetCrossPoint(&moved[(k + 1) % n], &grown[k])) return;
  FillPolygon(target, grown, kGuideRed, 48, polygon);
}

}  // namespace

// ---- Image and text content ----

namespace {

// Copies per row or column that meet the target: indices first..last (step
// apart) of count copies of size `size` starting at `start`, clamped to the
// copies there are. Copies narrower than a pixel are thinned to about one
// per pixel. False when none does.
bool VisibleCopies(double start, double size, int count, double extent, int& first, int& last, int& step) {
  if (!(size > 0) || !std::isfinite(size) || !std::isfinite(start)) return false;
  const double lo = std::ceil((-1.0 - size - start) / size);
  const double hi = std::floor((extent + 1.0 - start) / size);
  const double f = std::max(lo, 0.0), l = std::min(hi, double(count) - 1);
  if (!(f <= l)) return false;
  first = TruncToInt32(f);
  last = TruncToInt32(l);
  step = size < 1 ? std::max(1, TruncToInt32(std::ceil(1.0 / size))) : 1;
  return true;
}

// The reduced image to draw from at scale s: level k with s × 2^k in (0.5, 1],
// for k = 1..6; 0 when s is above 0.5 or no level fits.
int LevelFor(double s) {
  for (int k = 1; k <= 6; ++k)
    if (s > std::ldexp(1.0, -(k + 1))) return k;
  return 0;
}

// One image object's copies drawn from source S (a tiled image), or from the
// full content when S is null.
template <class Source, class Full>
void BlitCopies(CImage32* target, CBltInfo<TBpp32>* blt, Source* level, double rx, double ry, Full& full, double x0,
                double y0, double sx, double sy, int columns, int rows) {
  const double W = target->Width(), H = target->Height();
  const bool unscaled = level && rx == 1.0 && ry == 1.0;
  double cw, ch;
  if (level) {
    cw = rx * level->Width();
    ch = ry * level->Height();
  } else {
    cw = sx * full.Width();
    ch = sy * full.Height();
  }
  int i0, i1, di, j0, j1, dj;
  if (!VisibleCopies(y0, ch, rows, H, i0, i1, di) || !VisibleCopies(x0, cw, columns, W, j0, j1, dj)) return;
  for (int64_t i = i0; i <= i1; i += di)
    for (int64_t j = j0; j <= j1; j += dj) {
      const double x = std::floor(x0 + double(j) * cw), y = std::floor(y0 + double(i) * ch);
      if (unscaled)
        BltP(blt, target, TruncToInt32(x), TruncToInt32(y), *level, 0, 0, level->Width(), level->Height());
      else if (level)
        BltStrP(blt, target, x, y, cw, ch, *level, 0, 0, level->Width(), level->Height());
      else
        BltStrP(blt, target, x, y, cw, ch, full, 0, 0, full.Width(), full.Height());
    }
}

// A level of a mipmap that exists and has been built for its source.
template <class Mipmap>
auto BuiltLevel(const Mipmap& mip, int k) -> decltype(mip.Level(k)) {
  auto* level = mip.Level(k);
  if (!level || !mip.Source() || level->Width() != mip.LevelWidth(k) || level->Height() != mip.LevelHeight(k) ||
      level->Width() <= 0)
    return nullptr;
  return level;
}

void RenderContent(CMangaVector& v, CImage32* target, const CRenderVectorInfo& info) {
  const Mapping map{info};
  const double x0 = map.X(v.rect.x), y0 = map.Y(v.rect.y);
  const double sx = info.scaleX * v.DisplayScaleX(), sy = info.scaleY * v.DisplayScaleY();
  const int width = v.ContentWidth(), height = v.ContentHeight();
  const double dw = sx * width, dh = sy * height;
  v.outline = {{x0, y0},          {x0 + dw * 0.5, y0}, {x0 + dw, y0},          {x0 + dw, y0 + dh * 0.5},
               {x0 + dw, y0 + dh}, {x0 + dw * 0.5, y0 + dh}, {x0, y0 + dh}, {x0, y0 + dh * 0.5},
               {x0, y0}};
  if (width <= 0 || height <= 0 || !(sx > 0) || !(sy > 0)) return;
  CBltInfo<TBpp32> blt;
  blt.type = bltNormalDA;
  blt.alpha = v.prop.alpha;
  blt.colour = WithAlpha(v.prop.color, 255);
  // A text object draws one copy (RepeatX/RepeatY are 1 for it).
  const int columns = v.RepeatX(), rows = v.RepeatY();
  const int k = sx > 0.5 ? 0 : LevelFor(sx);
  const double rx = sx * std::ldexp(1.0, k), ry = sy * std::ldexp(1.0, k);
  switch (v.bpp) {
    case 32: {
      CImageTile32* level = sx > 0.5 ? &v.image32 : k > 0 ? BuiltLevel(v.mip32, k) : nullptr;
      BlitCopies(target, &blt, level, rx, ry, v.image32, x0, y0, sx, sy, columns, rows);
      break;
    }
    case 8: {
      CImageTile8* level = sx > 0.5 ? &v.image8 : k > 0 ? BuiltLevel(v.mip8, k) : nullptr;
      BlitCopies(target, &blt, level, rx, ry, v.image8, x0, y0, sx, sy, columns, rows);
      break;
    }
    case 1: {
      // Monochrome content is stretched bit by bit above half size, drawn
      // from the 8-bit coverage levels below it.
      CImageTile8* level = k > 0 ? BuiltLevel(v.mip1, k) : nullptr;
      BlitCopies(target, &blt, level, rx, ry, v.image1, x0, y0, sx, sy, columns, rows);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// ---- Comic page template ----

namespace {

// Target positions round down, never toward zero: a layer is drawn in bands
// whose origin lies above the band, and a position between two pixels must
// land on the same canvas pixel whichever band draws it.
int PixelOf(double v) { return TruncToInt32(std::floor(v)); }

// Two nested one-pixel outlines: the rectangle w × h centred on (cx, cy) and
// the one a pixel further out. In doubles throughout: a box read from a file
// may be far wider than the int range, and its far side must stay far (the
// lines are clipped).
void GuideBox(CImage32* target, double cx, double cy, double w, double h) {
  const double l = std::floor(cx - w * 0.5), t = std::floor(cy - h * 0.5);
  const double iw = std::trunc(w), ih = std::trunc(h);
  for (int d = 0; d <= 1; ++d) {
    const double x0 = l - d, y0 = t - d;
    const double x1 = l + iw + d, y1 = t + ih + d;
    DrawLine(target, x0, y0, x1, y0, kGuideBlue, 96);
    DrawLine(target, x0, y1, x1, y1, kGuideBlue, 96);
    DrawLine(target, x0, y0, x0, y1, kGuideBlue, 96);
    DrawLine(target, x1, y0, x1, y1, kGuideBlue, 96);
  }
}

void ComicTemplate(const CMangaVector& v, CImage32* target, const CRenderVectorInfo& info) {
  const TMangaVectorProp& p = v.prop;
  const int dpi = v.DocumentDpi();
  auto px = [&](double cm) { return Cm2Pixel(cm, dpi) * info.scaleX; };
  auto py = [&](double cm) { return Cm2Pixel(cm, dpi) * info.scaleY; };
  auto I = PixelOf;
  const double ccx = info.originX + 0.5 * info.scaleX * v.DocumentWidth();
  const double ccy = info.originY + 0.5 * info.scaleY * v.DocumentHeight();
  const double hw = px(p.outerWidth) * 0.5, hh = py(p.outerHeight) * 0.5;
  const double bx = px(p.cutSize), by = py(p.cutSize);
  const double lx = px(2.0), ly = py(2.0);
  std::vector<double> pages;
  if (p.open) {
    const double offset = hw + px(p.openOffset);
    pages = {ccx - offset, ccx + offset};
  } else {
    pages = {ccx};
  }
  if (!info.finalOutput) {
    const double crossX = px(1.0), crossY = py(1.0);
    for (double pcx : pages) {
      GuideBox(target, pcx, ccy, px(p.innerWidth), py(p.innerHeight));
      GuideBox(target, pcx, ccy, px(p.outerWidth), py(p.outerHeight));
      GuideBox(target, pcx, ccy, px(p.outerWidth + 2 * p.cutSize), py(p.outerHeight + 2 * p.cutSize));
      DrawLineX2(target, I(pcx - crossX), I(ccy), I(pcx + crossX), I(ccy), kGuideBlue, 96);
      DrawLineY2(target, I(pcx), I(ccy - crossY), I(pcx), I(ccy + crossY), kGuideBlue, 96);
    }
  }
  // The bleed box of the page or spread and the trim edges inside it.
  const double left = pages.front() - hw - bx, right = pages.back() + hw + bx;
  const double top = ccy - hh - by, bottom = ccy + hh + by;
  const double trimL = left + bx, trimR = right - bx, trimT = top + by, trimB = bottom - by;
  auto vmark = [&](double x, double y, double toY) { DrawLineY3(target, I(x), I(y), I(x), I(toY), kBlack, 255); };
  auto hmark = [&](double x, double y, double toX) { DrawLineX3(target, I(x), I(y), I(toX), I(y), kBlack, 255); };
  for (double x : {left, trimL, trimR, right}) {
    vmark(x, top, top - ly);
    vmark(x, bottom, bottom + ly);
  }
  for (double y : {top, trimT, trimB, bottom}) {
    hmark(left, y, left - lx);
    hmark(right, y, right + lx);
  }
  for (double pcx : pages) {
    vmark(pcx, top, top - ly);
    vmark(pcx, bottom, bottom + ly);
  }
  hmark(left, ccy, left - lx);
  hmark(right, ccy, right + lx);
}

// ---- 3D scene ----

bool Scene(CMangaVector& v, CImage32* target, const CRenderVectorInfo& info) {
  v.sceneOriginX = v.rect.x + info.moveX;
  v.sceneOriginY = v.rect.y + info.moveY;
  NRECT r(TruncToInt32(info.originX + v.sceneOriginX * info.scaleX),
          TruncToInt32(v.sceneOriginY * info.scaleY + info.originY), TruncToInt32(v.rect.w * info.scaleX),
          TruncToInt32(info.scaleY * v.rect.h));
  const NRECT full = r;
  // The visible part, cut to the target in 64 bits.
  const int64_t cx0 = std::max<int64_t>(r.x, 0), cy0 = std::max<int64_t>(r.y, 0);
  const int64_t cx1 = std::min<int64_t>(int64_t(r.x) + r.w, target->Width());
  const int64_t cy1 = std::min<int64_t>(int64_t(r.y) + r.h, target->Height());
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  const int cw = int(cx1 - cx0), ch = int(cy1 - cy0);
  CImage32 picture, shadows;
  if (!picture.Resize(cw, ch) || !shadows.Resize(cw, ch)) return true;
  picture.Fill(kWhite);
  shadows.Fill(kGuideRed);
  v.scene.lightenInactive = info.collectAnchors;
  const CMangaAlign* align = v.parent ? v.parent->Align() : nullptr;
  v.scene.collectGuides = align && align->Brush() == alignBrush3D;
  const bool cutX = r.x < 0, cutY = r.y < 0;
  const NRECT render(cutX ? r.x : 0, cutY ? r.y : 0, r.w, r.h);
  v.sceneOffsetX = render.x;
  v.sceneOffsetY = render.y;
  v.scene.Rasterlize(&picture, &shadows, &render);
  CBltInfo<TBpp32> key;
  key.type = bltColourKey;
  key.key = kGuideRed;
  key.alpha = 16;
  BltPP(&key, &picture, 0, 0, &shadows, 0, 0, cw, ch);
  if (cutX) r.x = 0;
  if (cutY) r.y = 0;
  FillRect(target, full.x, full.y, full.w, full.h, 0, kWhite, 255);
  CBltInfo<TBpp32> blt;
  blt.type = bltNormal;
  blt.alpha = v.prop.alpha;
  BltPP(&blt, target, r.x, r.y, &picture, 0, 0, cw, ch);
  v.sceneDrawRect.Set(r.x, r.y, cw, ch);
  return true;
}

}  // namespace

// ---- The object ----

bool CMangaVector::RenderObject(CImage32* target, const CRenderVectorInfo* info) {
  if (!target || !info) return false;
  const uint32_t start = NTick();
  const bool aa = info->aaMode == 1 ? true : info->aaMode == 2 ? false : prop.aa;
  CPolygonInfo polygon;
  polygon.antiAlias = aa;
  polygon.overSample = aa;
  UpdateEdgeCache(target, info);
  const TBpp32 colour = WithAlpha(prop.color, 255);
  switch (prop.type) {
    case vectorTypeRect:
      if (rotation != 0 || prop.round) {
        FillPolygon(target, outline, colour, prop.alpha, &polygon);
      } else {
        // Plain rectangles are spans, not polygons.
        const Mapping map{*info};
        FillRect(target, std::floor(map.X(rect.x)), std::floor(map.Y(rect.y)), std::ceil(rect.w * info->scaleX),
                 std::ceil(rect.h * info->scaleY), prop.alpha == 255 ? 0 : 2, WithAlpha(prop.color, prop.alpha),
                 255);
      }
      break;
    case vectorTypeEllipse:
      FillPolygon(target, outline, colour, prop.alpha, &polygon);
      break;
    case vectorTypePolygon:
      if (prop.oddEven)
        FillPolygon(target, outline, colour, prop.alpha, &polygon);
      else
        FillPolygonNZ(target, outline, colour, prop.alpha, &polygon);
      break;
    case vectorTypeLine:
    case vectorTypeStroke:
      FillPolygonNZ(target, outline, colour, prop.alpha, &polygon);
      break;
    case vectorTypeFrame:
    case vectorTypeFrameRect: {
      double x, y, w, h;
      const bool axisRect = prop.type == vectorTypeFrameRect || IsRect(points, &x, &y, &w, &h);
      // Axis-aligned borders stay crisp on anti-aliased layers.
      if (axisRect) {
        polygon.antiAlias = false;
        polygon.overSample = false;
      }
      if (info->frameGuides && bands.size() >= 2) FrameGuides(target, bands[1], *info, &polygon);
      // A border that meets itself in the middle fills the whole frame.
      if (FrameFillsInside(bands))
        FillPolygon(target, bands[1], colour, prop.alpha, &polygon);
      else if (!bands.empty())
        FillPolygon(target, bands, colour, prop.alpha, &polygon);
      break;
    }
    case vectorTypeImage:
      RenderContent(*this, target, *info);
      break;
    case vectorTypeText:
      if (!info->hideText) RenderContent(*this, target, *info);
      break;
    case vectorTypeComic:
      ComicTemplate(*this, target, *info);
      break;
    case vectorType3D:
      if (!info->finalOutput && !Scene(*this, target, *info)) return false;
      break;
    default:
      break;
  }
  renderTime = int64_t(uint32_t(NTick() - start));
  return true;
}

}  // namespace neet
