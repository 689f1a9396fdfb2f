/*
 * Reverses rows or swaps row pairs in place, working on line buffers instead of on tiles directly.
 * The public overloads only choose the pixel type; the templates clip the rectangle, obtain their
 * buffers, then copy a row or pair in with CachePush, exchange pixels and write back with
 * CachePop. Buffers are indexed by absolute x, so the same r.x goes to both calls and to the swap
 * loop. A loss reported through lost while writing back does not stop the loop.
 */
#include "engine/draw/tile_flip.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace neet {

namespace {

// Pixel access inside a line cache indexed by absolute x; 1-bit lines are
// packed, least significant bit first.
template <class P>
inline P GetAt(const P* line, int x) {
  return line[x];
}
template <class P>
inline void SetAt(P* line, int x, P v) {
  line[x] = v;
}
template <>
inline TBpp1 GetAt(const TBpp1* line, int x) {
  return TBpp1(uint8_t(line[x >> 3].v >> (x & 7) & 1));
}
template <>
inline void SetAt(TBpp1* line, int x, TBpp1 v) {
  // Pixel x sits in byte x >> 3 at bit x & 7: x = 10 is bit 2 of byte 1. The other seven bits must
  // survive, as they hold neighbouring pixels.
  const uint8_t bit = uint8_t(1u << (x & 7));
  line[x >> 3].v = v.v ? uint8_t(line[x >> 3].v | bit) : uint8_t(line[x >> 3].v & ~bit);
}

template <class Tiled>
bool FlipArea(const Tiled& image, const NRECT* rect, NRECT& r) {
  const NRECT whole(0, 0, image.Width(), image.Height());
  r = whole;
  if (rect) r.GetAnd(whole, *rect);
  return r.w > 0 && r.h > 0;
}

template <class Tiled>
void MirrorRows(Tiled* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  using P = typename Tiled::PixelType;
  NRECT r;
  if (!image || !FlipArea(*image, rect, r)) return;
  const typename Tiled::LineCache cache(*image);
  P* line = cache.Row();
  if (!line) {
    if (lost) *lost = true;
    return;
  }
  for (int y = r.y; y < r.y + r.h; ++y) {
    // The allocation test runs first, so a row without tiles costs no copy; reversing zeros would
    // change nothing.
    if (image->IsLineAllocated(r.x, y, r.w) && image->CachePush(line, r.x, y, r.w)) {
      // With r.x = 10 and r.w = 5 this swaps 10 with 14 and 11 with 13; 12 stays.
      for (int a = r.x, b = r.x + r.w - 1; a < b; ++a, --b) {
        const P left = GetAt<P>(line, a);
        SetAt<P>(line, a, GetAt<P>(line, b));
        SetAt<P>(line, b, left);
      }
      image->CachePop(line, r.x, y, r.w, lost);
    }
    CallbackPercent(progress, y - r.y, r.h);
  }
}

template <class Tiled>
void FlipRows(Tiled* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  using P = typename Tiled::PixelType;
  NRECT r;
  if (!image || !FlipArea(*image, rect, r)) return;
  const typename Tiled::LineCache topLine(*image);
  const typename Tiled::LineCache bottomLine(*image);
  P* top = topLine.Row();
  P* bottom = bottomLine.Row();
  if (!top || !bottom) {
    if (lost) *lost = true;
    return;
  }
  // An odd height leaves the middle row in place; height 1 gives no pairs and no progress calls.
  const int pairs = r.h / 2;
  for (int i = 0; i < pairs; ++i) {
    const int ya = r.y + i, yb = r.y + r.h - 1 - i;
    // One row with tiles is enough: its pixels must move to the other row, whose zeros must come
    // back to clear it.
    if (image->IsLineAllocated(r.x, ya, r.w) || image->IsLineAllocated(r.x, yb, r.w)) {
      image->CachePush(top, r.x, ya, r.w);
      image->CachePush(bottom, r.x, yb, r.w);
      for (int x = r.x; x < r.x + r.w; ++x) {
        const P v = GetAt<P>(top, x);
        SetAt<P>(top, x, GetAt<P>(bottom, x));
        SetAt<P>(bottom, x, v);
      }
      image->CachePop(top, r.x, ya, r.w, lost);
      image->CachePop(bottom, r.x, yb, r.w, lost);
    }
    CallbackPercent(progress, i, pairs);
  }
}

}  // namespace

void Mirror(CImageTile32* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  MirrorRows(image, rect, progress, lost);
}
void Mirror(CImageTile8* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  MirrorRows(image, rect, progress, lost);
}
void Mirror(CImageTile1* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  MirrorRows(image, rect, progress, lost);
}

void UpsideDown(CImageTile32* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  FlipRows(image, rect, progress, lost);
}
void UpsideDown(CImageTile8* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  FlipRows(image, rect, progress, lost);
}
void UpsideDown(CImageTile1* image, const NRECT* rect, ProgressCallback progress, bool* lost) {
  FlipRows(image, rect, progress, lost);
}

}  // namespace neet
