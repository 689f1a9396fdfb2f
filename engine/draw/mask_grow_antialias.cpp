#include "engine/draw/mask_grow_antialias.h"

#include "engine/image/image8.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

// Mask values with a plain copy of the area the passes read most; reads
// elsewhere (scans running past the area) go to the tiles.
class CMaskReader {
 public:
  CMaskReader(CImageTile8& mask, const NRECT& area) : m_mask(mask), m_area(area) {
    if (!m_copy.Resize(area.w, area.h)) return;
    CBltInfo<TBpp8> copy;
    m_copied = BltP(&copy, &m_copy, 0, 0, mask, area.x, area.y, area.w, area.h);
  }

  int operator()(int x, int y) const {
    if (m_copied && m_area.Inside(x, y)) return m_copy.PixelGetNC(x - m_area.x, y - m_area.y).v;
    return m_mask.PixelGet(x, y).v;
  }

 private:
  const CImageTile8& m_mask;
  NRECT m_area;
  CImage8 m_copy;
  bool m_copied = false;
};

// Writes a ramp of count pixels from (x, y) in steps of (dx, dy). False
// when a pixel found no memory for its tile (it is left out).
bool Ramp(CImageTile8& out, int type, int x, int y, int dx, int dy, int count) {
  if (type < 0 || type > 3) return true;
  bool stored = true;
  const int b = count + 2, half = count / 2;
  auto f = [b](int j) { return 255 * (j + 1) / b; };
  for (int j = 0; j < count; ++j) {
    int a;
    switch (type) {
      case 0: a = f(j); break;
      case 1: a = j < half ? 2 * f(j) : 255 - 2 * f(j - half); break;
      case 2: a = 255 - f(j); break;
      default: a = j < half ? 255 - 2 * f(j) : 2 * f(j - half); break;
    }
    const int px = x + j * dx, py = y + j * dy;
    if (px < 0 || py < 0 || px >= out.Width() || py >= out.Height()) continue;
    const int q = out.PixelGet(px, py).v;
    const uint8_t v = uint8_t(a == 255 ? 255 : (255 * a + (255 - a) * q) / 255);
    out.PixelSet(px, py, TBpp8(v));
    constexpr int kTile = CImageTile8::kTileSize;
    if (v && !out.TileGet(px / kTile, py / kTile)) stored = false;
  }
  return stored;
}

// The ramps of one pass. Along a line (a row, or a column when kColumns) the
// position runs over the rectangle; `next` is the row below (the column to
// the right), `prev` the row above (the column to the left).
// False when a ramp could not be stored whole.
template <bool kColumns>
bool FindRamps(const CMaskReader& mask, CImageTile8& ramps, const NRECT& r) {
  bool stored = true;
  auto at = [&](int pos, int line) { return kColumns ? mask(line, pos) : mask(pos, line); };
  const int lineFrom = kColumns ? r.x : r.y, lineTo = kColumns ? r.x + r.w : r.y + r.h;
  const int posFrom = kColumns ? r.y : r.x, posTo = kColumns ? r.y + r.h : r.x + r.w;
  for (int line = lineFrom; line < lineTo; ++line) {
    const int next = line + 1, prev = line - 1;
    int pos = posFrom;
    while (pos < posTo) {
      if (at(pos, line) != 0) {
        ++pos;
        continue;
      }
      int h = 0;  // this line's value where the last scan stopped
      bool wrote = false;
      // Scans along the neighbouring line from pos and writes the ramp over
      // the empty run of this line beside it.
      auto scan = [&](int neighbour, bool start) {
        int l = 1;
        bool closed = false;
        for (;; ++l) {
          const int here = at(pos + l, line), there = at(pos + l, neighbour);
          if (here == 255) {
            closed = true;
            break;
          }
          if (here == 0 && there == 0) break;
        }
        h = closed ? 255 : 0;
        const int type = start ? (closed ? 0 : 1) : (closed ? 3 : 2);
        stored = (kColumns ? Ramp(ramps, type, line, pos, 0, 1, l) : Ramp(ramps, type, pos, line, 1, 0, l)) && stored;
        pos += l;
        wrote = true;
      };
      if (at(pos - 1, next) == 0 && at(pos, next) == 255) scan(next, true);
      if (at(pos - 1, next) == 255 && at(pos, next) == 255 && h == 0) scan(next, false);
      if (at(pos - 1, prev) == 0 && at(pos, prev) == 255 && h == 0) scan(prev, true);
      if (at(pos - 1, prev) == 255 && at(pos, prev) == 255 && h == 0) scan(prev, false);
      if (!wrote) ++pos;
    }
  }
  return stored;
}

}  // namespace

void FilterAAInterpolateX(CImageTile8& out, int type, int& x, int y, int count) {
  Ramp(out, type, x, y, 1, 0, count);
  x += count;
}

void FilterAAInterpolateY(CImageTile8& out, int type, int x, int& y, int count) {
  Ramp(out, type, x, y, 0, 1, count);
  y += count;
}

bool FilterAA(CImageTile8* mask, const NRECT* rect) {
  if (!mask) return true;
  const int width = mask->Width(), height = mask->Height();
  NRECT r(0, 0, width, height);
  if (rect) r.GetAnd(NRECT(0, 0, width, height), *rect);
  if (r.w <= 0 || r.h <= 0) return true;
  NRECT read;
  read.GetAnd(NRECT(r.x - 1, r.y - 1, r.w + 2, r.h + 2), NRECT(0, 0, width, height));

  CImageTile8 ramps;
  if (!ramps.Resize(width, height)) return false;
  {
    const CMaskReader reader(*mask, read);
    // Ramps short of a tile: the mask is left as it was.
    if (!FindRamps<false>(reader, ramps, r) || !FindRamps<true>(reader, ramps, r)) return false;
  }
  CBltInfo<TBpp8> merge;
  merge.type = bltOr;
  bool lost = false;
  mask->Blt(&merge, 0, 0, ramps, 0, 0, width, height, &lost);
  return !lost;
}

}  // namespace neet
