#include "engine/image/span_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/image/bit_flags.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

template <class Pixel, class Op>
inline void Each(Pixel* d, int n, Op op) {
  for (int i = 0; i < n; ++i) op(d[i]);
}

}  // namespace

TAASpan MeasureAASpan(int length, double x0, double x1) {
  TAASpan span;
  if (length <= 0 || std::isnan(x0) || std::isnan(x1)) return span;
  if (x1 < x0) std::swap(x0, x1);
  if (x1 < 0 || x0 >= length) return span;
  // Clipping first keeps every coverage in 0..255 however far the ends
  // reach beyond the row.
  x0 = std::max(x0, 0.0);
  x1 = std::min(x1, double(length));
  const int i0 = int(x0);
  const int i1 = int(x1);
  const double f0 = x0 - i0, f1 = x1 - i1;
  span.first = i0;
  span.last = std::min(i1, length - 1);
  auto clamp255 = [](int v) { return std::clamp(v, 0, 255); };
  if (i0 == i1) {
    span.single = true;
    span.singleCover = clamp255(int((f1 - f0) * 255));
    return span;
  }
  span.left = i0;
  span.leftCover = clamp255(255 - int(f0 * 255));
  if (i1 < length) {
    span.right = i1;
    span.rightCover = clamp255(int(f1 * 255));
  }
  return span;
}

// ---------------------------------------------------------------------------
// Fills

void Fill(const CFillInfo<TBpp32>* info, TBpp32* dst, int index, int count) {
  if (!info || !dst || count <= 0) return;
  TBpp32* d = dst + index;
  const TBpp32 c = info->colour;
  const uint8_t a = info->alpha;
  switch (info->kind) {
    case 0: std::fill(d, d + count, c); return;
    case 1: Each(d, count, [&](TBpp32& p) { PixelSet(&p, &c, a); }); return;
    case 2:
      if (c.a == 255 && a == 255) {
        std::fill(d, d + count, c);
        return;
      }
      Each(d, count, [&](TBpp32& p) {
        if (p.a == 255) {
          PixelSet(&p, &c, a);
        } else if (p.a != 0) {
          PixelSetDA(&p, &c, a);
        } else {
          p = c;
          if (a != 255) p.a = uint8_t(Div255(uint32_t(c.a) * a));
        }
      });
      return;
    default: return;
  }
}

void Fill(const CFillInfo<TBpp8>* info, TBpp8* dst, int index, int count) {
  if (!info || !dst || count <= 0) return;
  TBpp8* d = dst + index;
  const TBpp8 c = info->colour;
  const uint8_t a = info->alpha;
  switch (info->kind) {
    case 0: std::fill(d, d + count, c); return;
    case 1:
    case 2: Each(d, count, [&](TBpp8& p) { PixelSet(&p, &c, a); }); return;
    case 6: {
      const uint8_t v = uint8_t(Div255(uint32_t(a) * c.v));
      Each(d, count, [v](TBpp8& p) { p.v = std::max(p.v, v); });
      return;
    }
    default: return;
  }
}

void Fill(const CFillInfo<TBpp1>* info, TBpp1* dst, int index, int count) {
  if (!info || !dst || count <= 0) return;
  int rop;
  switch (info->kind) {
    case 0:
    case 2: rop = ropCopy; break;
    case 3: rop = ropAnd; break;
    case 4: rop = ropOr; break;
    case 5: rop = ropXor; break;
    default: return;
  }
  BitFill(&dst->v, index, count, (info->colour.v & 1) != 0, rop);
}

// ---------------------------------------------------------------------------
// Anti-aliased fills

void FillAA(const CFillInfo<TBpp32>* info, TBpp32* dst, int length, double x0, double x1) {
  if (!info || !dst) return;
  const TAASpan span = MeasureAASpan(length, x0, x1);
  const TBpp32 c = info->colour;
  const int a = info->alpha;
  if (span.single) {
    PixelSetDA(&dst[span.first], &c, uint8_t(span.singleCover * a / 255));
    return;
  }
  for (int i = span.first; i <= span.last; ++i) {
    const uint8_t cover = uint8_t(span.Cover(i, a));
    if (dst[i].a == 255)
      PixelSet(&dst[i], &c, cover);
    else
      PixelSetDA(&dst[i], &c, cover);
  }
}

void FillAA(const CFillInfo<TBpp8>* info, TBpp8* dst, int length, double x0, double x1) {
  if (!info || !dst) return;
  const TAASpan span = MeasureAASpan(length, x0, x1);
  const TBpp8 c = info->colour;
  const int a = info->alpha;
  if (span.single) {
    PixelSet(&dst[span.first], &c, uint8_t(span.singleCover * a / 255));
    return;
  }
  for (int i = span.first; i <= span.last; ++i) PixelSet(&dst[i], &c, uint8_t(span.Cover(i, a)));
}

void FillAA(const CFillInfo<TBpp1>* info, TBpp1* dst, int length, double x0, double x1) {
  if (!info || !dst || length <= 0 || std::isnan(x0) || std::isnan(x1)) return;
  if (x1 < x0) std::swap(x0, x1);
  // trunc(x1 − x0 + 1) pixels from trunc(x0), cut to the row.
  const double start = std::trunc(x0);
  const double end = start + std::trunc(x1 - x0 + 1);
  const double from = std::max(start, 0.0);
  const double to = std::min(end, double(length));
  if (!(from < to)) return;
  BitFill(&dst->v, int(from), int(to) - int(from), (info->colour.v & 1) != 0, ropCopy);
}

// ---------------------------------------------------------------------------
// Clipping

namespace {

// One axis of a blit: the run of len pixels from s in the source and from d
// in the destination, cut to [0, sourceSize) and [0, destinationSize). The
// sums are taken in 64 bits, so runs reaching past the int range clip too.
void ClipBltAxis(int32_t& s, int32_t& d, int32_t& len, int32_t sourceSize, int32_t destinationSize) {
  int64_t S = s, D = d, L = len;
  if (S + L >= sourceSize) L = sourceSize - S;
  if (S < 0) {  // a source start before the image moves the destination start
    D -= S;
    L += S;
    S = 0;
  }
  if (D < 0) {  // and the other way round
    S -= D;
    L += D;
    D = 0;
  }
  if (D + L > destinationSize) L = destinationSize - D;
  // A run that is left lies inside both images; the clamps only keep an
  // empty result defined.
  s = int32_t(std::clamp<int64_t>(S, INT32_MIN, INT32_MAX));
  d = int32_t(std::clamp<int64_t>(D, INT32_MIN, INT32_MAX));
  len = int32_t(std::clamp<int64_t>(L, INT32_MIN, INT32_MAX));
}

// One axis of a stretched blit (step source pixels per destination pixel):
// the source run sLen from s and the destination run dLen from d are cut to
// the images; dLen is rounded up to whole pixels.
void ClipStretchAxis(double& s, double& sLen, double& d, double& dLen, double step, int32_t sourceSize,
                     int32_t destinationSize) {
  if (s < 0) {
    const double m = -s / step;
    d += m;
    dLen -= m;
    s = 0;
  }
  if (d < 0) {
    s -= d * step;
    sLen += d * step;
    dLen += d;
    d = 0;
  }
  if (d + dLen > destinationSize) dLen = destinationSize - d;
  if (s + dLen * step > sourceSize) dLen -= (s + dLen * step - sourceSize) / step;
  dLen = std::ceil(dLen);
}

// One axis of a fill: the run of len pixels from x cut to [0, size).
void ClipFillAxis(int32_t& x, int32_t& len, int32_t size) {
  if (x < 0) {
    len += x;
    x = 0;
  }
  len = std::min(len, size - x);
}

// x + len without overflow.
int64_t End(int32_t x, int32_t len) { return int64_t(x) + len; }

}  // namespace

bool ClipBltInfo(const TClipSize* source, const TClipSize* destination, TClipBltInfo* info) {
  TClipBltInfo& r = *info;
  if (End(r.dx, r.w) <= 0 || End(r.dy, r.h) <= 0 || r.dx >= destination->w || r.dy >= destination->h ||
      r.sx >= source->w || r.sy >= source->h || End(r.sx, r.w) < 0 || End(r.sy, r.h) < 0)
    return false;
  ClipBltAxis(r.sx, r.dx, r.w, source->w, destination->w);
  ClipBltAxis(r.sy, r.dy, r.h, source->h, destination->h);
  return r.w > 0 && r.h > 0;
}

bool ClipBltStrInfo(const TClipSize* source, const TClipSize* destination, TClipBltStrInfo* info) {
  TClipBltStrInfo& r = *info;
  // An empty source could never pass the final test; stopping here also keeps
  // the steps finite.
  if (!(r.dw > 0) || !(r.dh > 0) || !(r.sw > 0) || !(r.sh > 0)) return false;
  const double stepX = r.sw / r.dw;
  const double stepY = r.sh / r.dh;
  ClipStretchAxis(r.sx, r.sw, r.dx, r.dw, stepX, source->w, destination->w);
  ClipStretchAxis(r.sy, r.sh, r.dy, r.dh, stepY, source->h, destination->h);
  if (r.dx + r.dw <= 0 || r.dy + r.dh <= 0 || r.dx >= destination->w || r.dy >= destination->h ||
      !(r.dw > 0) || !(r.dh > 0) || !(r.sw > 0) || !(r.sh > 0))
    return false;
  r.stepX = stepX;
  r.stepY = stepY;
  // Start sampling where the first whole destination pixel begins.
  r.sx = std::max(0.0, r.sx - stepX * (r.dx - std::trunc(r.dx)));
  r.sy = std::max(0.0, r.sy - stepY * (r.dy - std::trunc(r.dy)));
  return true;
}

bool ClipFillInfo(const TClipSize* size, TClipFillInfo* info) {
  TClipFillInfo& r = *info;
  if (r.w <= 0 || r.h <= 0 || r.x >= size->w || r.y >= size->h || End(r.x, r.w) <= 0 || End(r.y, r.h) <= 0)
    return false;
  ClipFillAxis(r.x, r.w, size->w);
  ClipFillAxis(r.y, r.h, size->h);
  return true;
}

namespace {

// Clips the segment along one axis: u is the major coordinate, v the minor;
// the ends are ordered so that u0 <= u1, then moved onto [lo, hi] along the
// slope.
void ClipAlong(double& u0, double& v0, double& u1, double& v1, double lo, double hi, bool* swapped) {
  if (u1 < u0) {
    std::swap(u0, u1);
    std::swap(v0, v1);
    *swapped = true;
  }
  const double slope = u1 == u0 ? 0.0 : (v1 - v0) / (u1 - u0);
  if (u0 < lo) {
    v0 += slope * (lo - u0);
    u0 = lo;
  }
  if (u1 > hi) {
    v1 -= slope * (u1 - hi);
    u1 = hi;
  }
}

}  // namespace

bool ClipLine(double& x0, double& y0, double& x1, double& y1, const NRECT* rect, bool* swapped, bool* xMajor) {
  *swapped = false;
  *xMajor = true;
  const double left = rect->x, top = rect->y, right = double(rect->x) + rect->w, bottom = double(rect->y) + rect->h;
  if ((x0 < left && x1 < left) || (y0 < top && y1 < top) || (x0 > right && x1 > right) ||
      (y0 > bottom && y1 > bottom))
    return false;
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    ClipAlong(x0, y0, x1, y1, left, right, swapped);
  } else {
    *xMajor = false;
    ClipAlong(y0, x0, y1, x1, top, bottom, swapped);
  }
  return true;
}

}  // namespace neet
