// Stroke compositing: after the dab loop the layer is made to show the whole
// stroke so far inside the update rectangle R. For most kinds R of the layer
// is first restored from the backup and the stroke's coverage laid over it
// again, so that overlapping dabs of one stroke never add up beyond the
// stroke's opacity and the stroke can be redrawn at any time.
//
// Blend kinds (TBltType) of the paint step:
//   32-bit layer  28 paint (6 with protect alpha, 22 when erasing);
//   8-bit layer   17 paint the ink (4 when erasing);
//   1-bit layer   2 set bits where the coverage is at least 128, 4 clear them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/brush/composite_rows.h"
#include "engine/brush/manga_brush.h"
#include "engine/draw/blur_gaussian.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/sample_count.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

// A dirty-grid area wider or taller than this is composited cell by cell.
constexpr int kScriptCellRule = 1000;

TBltType PaintKind32(bool erasing, bool protectAlpha) {
  if (erasing) return bltEraseAlpha;
  return protectAlpha ? bltNormal : bltNormalDA;
}

template <class Pixel>
CBltInfo<Pixel> Request(TBltType kind, Pixel colour) {
  CBltInfo<Pixel> req;
  req.type = kind;
  req.alpha = 255;
  req.colour = colour;
  return req;
}

// The radius of the blur kind's Gaussian: 1/32 of the full-pressure dab
// radius at amount 0 up to 1/6 at amount 100.
double BlurSigma(const CBrushInfo* brush, const CMangaBrushUpdateInfo* info) {
  const double f = 0.5 * brush->Size(info->size, 1.0);
  const double amount = brush->prop.values[0];
  return f * 0.03125 + (f / 6.0 - f * 0.03125) * amount / 100.0;
}

// Areas to composite: R, or for script strokes whose drawing is scattered
// over a large area, the dirty cells.
std::vector<NRECT> ScriptAreas(const CDirtyRect& dirty, const NRECT& r) {
  NRECT bounds;
  dirty.GetRect(bounds);
  std::vector<NRECT> areas;
  if (bounds.w > kScriptCellRule || bounds.h > kScriptCellRule)
    dirty.GetRects(areas);
  else
    areas.push_back(r);
  return areas;
}

// Re-blurs the parts of R outside the previous update's rectangle into the
// blur cache: each piece with a margin for the kernel is copied from the
// backup, blurred, and its inside copied into the cache.
template <class Tile>
void RefreshBlur(Tile* backup, Tile* blur, const NRECT& r, const NRECT& last, double sigma) {
  std::vector<NRECT> pieces;
  int code = 0;
  if (!DifRect(r, last, pieces, code)) return;  // R equals the previous rectangle: already blurred
  const int margin = TruncToInt32(3.0 * sigma + 2.0);
  Tile temp;
  if (!temp.Resize(backup->Width(), backup->Height())) return;
  const CBltInfo<typename Tile::PixelType> copy;
  for (const NRECT& piece : pieces) {
    if (piece.w <= 0 || piece.h <= 0) continue;
    NRECT wide = piece;
    wide.Extend(margin, margin);
    temp.Clear();
    temp.Blt(&copy, wide.x, wide.y, *backup, wide.x, wide.y, wide.w, wide.h);
    CFilterInfo filter;
    filter.rect = wide;
    GaussBlur(&filter, &temp, sigma);
    blur->Blt(&copy, piece.x, piece.y, temp, piece.x, piece.y, piece.w, piece.h);
  }
}

}  // namespace

void CMangaBrush::UpdateBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r) {
  if (!brush || !info || !r || !layer32 || !backup32) return;
  using Pass = TPaintPass<CImageTile8, TBpp32>;
  const TBltType paint = PaintKind32(erasing, protectAlpha);
  const bool scriptDensity = type == brushProgram && g_brushScriptMode == 1;
  switch (type) {
    case brushPen:
    case brushDot: {
      const Pass pass{density32, Request(paint, info->color)};
      RestoreAndPaint(layer32, backup32, *r, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushErase:
    case brushDotErase: {
      const Pass pass{density32, Request(bltEraseAlpha, TBpp32{})};
      RestoreAndPaint(layer32, backup32, *r, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushProgram: {
      if (!scriptDensity) return;  // mode 0 draws straight onto the layer
      const Pass pass{density32, Request(paint, info->color)};
      // Erasing composites R as the eraser does; painting may go cell by cell.
      const std::vector<NRECT> areas = erasing ? std::vector<NRECT>{*r} : ScriptAreas(dirty, *r);
      for (const NRECT& area : areas) RestoreAndPaint(layer32, backup32, area, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushEdge: {
      // The inner disc shows the background colour inside a rim of the
      // drawing colour.
      const Pass passes[2] = {{density32, Request(paint, info->color)},
                              {innerDensity32, Request(paint, info->colorBG)}};
      RestoreAndPaint(layer32, backup32, *r, passes, 2, maskOffsetX, maskOffsetY);
      return;
    }
    case brushWC:
    case brushAir: {
      const TPaintPass<CImageTile32, TBpp32> pass{color32, Request(paint, TBpp32{})};
      RestoreAndPaint(layer32, backup32, *r, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushStamp:
      RestoreAndPaint<CImageTile32, CImageTile8>(layer32, backup32, *r, nullptr, 0, 0, 0);
      BltStamp(layer32, backup32, r->x, r->y, r->w, r->h, density32, brush->stampOffsetX, brush->stampOffsetY,
               maskOffsetX, maskOffsetY);
      return;
    case brushBlur:
      // No restore: Blend writes every pixel of R. The blend runs at every
      // update, also when R repeats the previous rectangle (a pen pressing
      // harder on one spot raises the density there).
      if (!blur32) return;
      RefreshBlur(backup32, blur32, *r, lastRect, BlurSigma(brush, info));
      Blend(r, layer32, blur32, backup32, density32);
      return;
    case brushPattern:
      RestoreAndPaint<CImageTile32, CImageTile8>(layer32, backup32, *r, nullptr, 0, 0, 0);
      PatternBlt32(brush, info, r);
      return;
    default:
      // Bitmap, scatter and smudge kinds changed the layer while drawing.
      return;
  }
}

void CMangaBrush::UpdateBlt8(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r) {
  if (!brush || !info || !r || !layer8 || !backup8) return;
  using Pass = TPaintPass<CImageTile8, TBpp8>;
  const TBltType paint = erasing ? bltErase : bltPaint;
  const TBpp8 ink(CBrushInfo::Color8(info->color));
  switch (type) {
    case brushPen:
    case brushAir:
    case brushDot: {
      const Pass pass{density8, Request(paint, ink)};
      RestoreAndPaint(layer8, backup8, *r, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushErase:
    case brushDotErase: {
      const Pass pass{density8, Request(bltErase, TBpp8(0))};
      RestoreAndPaint(layer8, backup8, *r, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushProgram: {
      if (g_brushScriptMode != 1) return;
      const Pass pass{density8, Request(paint, ink)};
      const std::vector<NRECT> areas = erasing ? std::vector<NRECT>{*r} : ScriptAreas(dirty, *r);
      for (const NRECT& area : areas) RestoreAndPaint(layer8, backup8, area, &pass, 1, maskOffsetX, maskOffsetY);
      return;
    }
    case brushEdge: {
      const Pass passes[2] = {{density8, Request(paint, ink)},
                              {innerDensity8, Request(paint, TBpp8(CBrushInfo::Color8(info->colorBG)))}};
      RestoreAndPaint(layer8, backup8, *r, passes, 2, maskOffsetX, maskOffsetY);
      return;
    }
    case brushBlur:
      if (!blur8) return;
      RefreshBlur(backup8, blur8, *r, lastRect, BlurSigma(brush, info));
      Blend(r, layer8, blur8, backup8, density8);
      return;
    case brushPattern:
      RestoreAndPaint<CImageTile8, CImageTile8>(layer8, backup8, *r, nullptr, 0, 0, 0);
      PatternBlt8(brush, r);
      return;
    default:
      // Water colour, clone stamp, bitmap, scatter and smudge work on the
      // layer directly on 8-bit layers.
      return;
  }
}

void CMangaBrush::UpdateBlt1(CBrushInfo* brush, CMangaBrushUpdateInfo*, NRECT* r) {
  if (!brush || !r || !layer1 || !backup1) return;
  if (type != brushEdge && type != brushPattern) return;  // the others set bits while drawing
  const CBltInfo<TBpp1> copy;
  layer1->Blt(&copy, r->x, r->y, *backup1, r->x, r->y, r->w, r->h);
  if (type == brushPattern) {
    PatternBlt1(brush, r);
    return;
  }
  // The rim alone: bits set by the outer disc, cleared again by the inner one.
  const int sx = r->x + maskOffsetX, sy = r->y + maskOffsetY;
  CBltInfo<TBpp1> outer = Request(erasing ? bltErase : bltOr, TBpp1(0));
  CBltInfo<TBpp1> inner = Request(bltErase, TBpp1(0));
  if (density1) BltTT(&outer, *layer1, r->x, r->y, *density1, sx, sy, r->w, r->h);
  if (innerDensity1) BltTT(&inner, *layer1, r->x, r->y, *innerDensity1, sx, sy, r->w, r->h);
}

void CMangaBrush::BltTT_MT32(CBltInfo<TBpp32>* request, NRECT* r) {
  if (!request || !r || !layer32 || !density32) return;
  BltTT(request, *layer32, r->x, r->y, *density32, r->x + maskOffsetX, r->y + maskOffsetY, r->w, r->h);
}

void CMangaBrush::BltTT_MT8(CBltInfo<TBpp8>* request, NRECT* r) {
  if (!request || !r || !layer8 || !density8) return;
  BltTT(request, *layer8, r->x, r->y, *density8, r->x + maskOffsetX, r->y + maskOffsetY, r->w, r->h);
}

void CMangaBrush::BltStamp(CImageTile32* layer, CImageTile32* source, int x, int y, int w, int h,
                           CImageTile8* density, int sx, int sy, int mx, int my) {
  if (!layer || !source || !density) return;
  NRECT c(x, y, w, h);
  c.Clip(layer->Width(), layer->Height());
  if (c.w <= 0 || c.h <= 0) return;
  std::vector<TBpp8> coverage(size_t(c.w));
  std::vector<TBpp32> from(size_t(c.w));
  TTileCursor<CImageTile32> cursor(layer);
  for (int i = c.y; i < c.y + c.h; ++i) {
    if (!density->IsLineAllocated(c.x + mx, i + my, c.w)) continue;
    ReadTileSpan(*density, c.x + mx, i + my, c.w, coverage.data());
    ReadTileSpan(*source, c.x + sx, i + sy, c.w, from.data());
    for (int k = 0; k < c.w; ++k) {
      const uint8_t m = coverage[size_t(k)].v;
      if (m == 0) continue;
      const TBpp32 s = from[size_t(k)];
      const int j = c.x + k;
      // Under a locked alpha the copy tints what is there and leaves every
      // pixel's alpha as it was, as the other kinds do.
      if (protectAlpha) {
        if (CImage32* tile = cursor.Get(j, i, false)) tile->PixelSet(j & 127, i & 127, s, m);
      } else if (CImage32* tile = cursor.Get(j, i, s.Value() != 0)) {
        tile->PixelSetDA(j & 127, i & 127, s, m);
      }
    }
  }
}

namespace {

// D(s): division by 255 rounded as the blends do.
inline int D(int s) { return int(Div255(uint32_t(s))); }

inline TBpp32 BlendPixel(TBpp32 b, TBpp32 g, int d, bool protectAlpha) {
  const int id = 255 - d;
  TBpp32 out;
  out.a = uint8_t(protectAlpha ? b.a : D(id * b.a + d * g.a));
  if (b.a == 0) {
    out.r = g.r;
    out.g = g.g;
    out.b = g.b;
  } else {
    out.r = uint8_t(D(id * b.r + d * g.r));
    out.g = uint8_t(D(id * b.g + d * g.g));
    out.b = uint8_t(D(id * b.b + d * g.b));
  }
  return out;
}

inline TBpp8 BlendPixel(TBpp8 b, TBpp8 g, int d, bool) { return TBpp8(uint8_t(D(d * g.v + (255 - d) * b.v))); }

// Every pixel of R becomes the backup and the blurred copy mixed by the
// density: the backup where the density is 0, the blurred copy at 255.
template <class Tile>
void BlendRows(const NRECT& r, Tile* layer, Tile* blurred, Tile* backup, CImageTile8* density, int mx, int my,
               bool protectAlpha) {
  using P = typename Tile::PixelType;
  if (!layer || !blurred || !backup || !density) return;
  NRECT c = r;
  c.Clip(layer->Width(), layer->Height());
  if (c.w <= 0 || c.h <= 0) return;
  const size_t n = size_t(c.w);
  std::vector<P> b(n), g(n), out(n);
  std::vector<TBpp8> d(n);
  for (int i = c.y; i < c.y + c.h; ++i) {
    ReadTileSpan(*backup, c.x, i, c.w, b.data());
    ReadTileSpan(*blurred, c.x, i, c.w, g.data());
    ReadTileSpan(*density, c.x + mx, i + my, c.w, d.data());
    for (size_t k = 0; k < n; ++k) out[k] = BlendPixel(b[k], g[k], d[k].v, protectAlpha);
    WriteTileSpan(*layer, c.x, i, c.w, out.data());
  }
}

}  // namespace

void CMangaBrush::Blend(NRECT* r, CImageTile32* layer, CImageTile32* blurred, CImageTile32* backup,
                        CImageTile8* density) {
  if (r) BlendRows(*r, layer, blurred, backup, density, maskOffsetX, maskOffsetY, protectAlpha);
}

void CMangaBrush::Blend(NRECT* r, CImageTile8* layer, CImageTile8* blurred, CImageTile8* backup,
                        CImageTile8* density) {
  if (r) BlendRows(*r, layer, blurred, backup, density, maskOffsetX, maskOffsetY, false);
}

}  // namespace neet
