// The pattern kind's compositing: where the stroke's density covers, the
// layer receives a picture tiled over it from its origin (wrap-around reads):
// the brush's first stamp tip when drawing with the brush tool, the selection
// pen or in a brush preview, otherwise the stamp tool's texture of the
// layer's depth.
//
// A source that is missing draws nothing: a stamp set without a tip or with
// an empty (0 × 0) tip at every depth, and no texture at all on 8-bit and
// 1-bit layers, where no ink could be chosen. On 32-bit layers a stroke
// without texture paints its starting colour (the foreground colour in mode
// 1, black in mode 0).
#include <vector>

#include "engine/brush/composite_rows.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/manga_tool.h"
#include "engine/brush/stroke_material.h"
#include "engine/draw/filter_info.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

struct TPatternSource {
  bool stampSet = false;                // the source is the brush's stamp set
  const CStrokeMaterial* tip = nullptr;  // its first tip, null when unusable
  const CImage32* t32 = nullptr;
  const CImage8* t8 = nullptr;
  const CImage1* t1 = nullptr;

  bool Drawable() const { return stampSet ? tip != nullptr : (t32 || t8 || t1); }
};

template <class Image>
const Image* Usable(const Image* image) {
  return image && image->Width() > 0 && image->Height() > 0 ? image : nullptr;
}

TPatternSource PatternSource(const CBrushInfo* brush, const CImage32* t32, const CImage8* t8, const CImage1* t1) {
  TPatternSource src;
  const CMangaTool& tool = MangaTool();
  if (tool.IsBrushBrush() || tool.IsSelectPen() || g_drawingPreview) {
    src.stampSet = true;
    const CStrokeMaterial* tip = brush && brush->material ? brush->material->SM() : nullptr;
    if (tip && !tip->IsEmpty()) src.tip = tip;
    return src;
  }
  src.t32 = Usable(t32);
  src.t8 = Usable(t8);
  src.t1 = Usable(t1);
  return src;
}

// A texture pixel composited over opaque white.
TBpp32 OverWhite(TBpp32 p) {
  TBpp32 white{255, 255, 255, 255};
  PixelSet(&white, &p, 255);
  return white;
}

int Sum3(TBpp32 p) { return p.r + p.g + p.b; }

// Calls visit(j, i, d) for every layer pixel of R (clipped to the layer)
// whose density, read at (j + mx, i + my), is not 0.
template <class Layer, class Visit>
void ForEachCovered(Layer* layer, CImageTile8* density, const NRECT& r, int mx, int my, Visit&& visit) {
  if (!layer || !density) return;
  NRECT c = r;
  c.Clip(layer->Width(), layer->Height());
  if (c.w <= 0 || c.h <= 0) return;
  std::vector<TBpp8> row(size_t(c.w));
  for (int i = c.y; i < c.y + c.h; ++i) {
    if (!density->IsLineAllocated(c.x + mx, i + my, c.w)) continue;
    ReadTileSpan(*density, c.x + mx, i + my, c.w, row.data());
    for (int k = 0; k < c.w; ++k)
      if (const int d = row[size_t(k)].v) visit(c.x + k, i, d);
  }
}

}  // namespace

void CMangaBrush::PatternBlt32(CBrushInfo* brush, CMangaBrushUpdateInfo* info, NRECT* r) {
  if (!brush || !info || !r) return;
  const TPatternSource src = PatternSource(brush, texture32, texture8, texture1);
  if (src.stampSet && !src.tip) return;
  const bool foreground = brush->prop.values[0] == 1;
  // c carries from pixel to pixel; each source changes only its parts of it.
  TBpp32 c = foreground ? info->color : TBpp32{0, 0, 0, 255};
  TTileCursor<CImageTile32> cursor(layer32);
  ForEachCovered(layer32, density32, *r, maskOffsetX, maskOffsetY, [&](int j, int i, int d) {
    if (src.tip) {
      if (foreground)
        c.a = src.tip->density.PixelGetLoop(j, i).v;
      else
        c = src.tip->image.PixelGetLoop(j, i);
    }
    if (src.t32) {
      const TBpp32 t = src.t32->PixelGetLoop(j, i);
      if (foreground)
        c.a = uint8_t(255 - Sum3(OverWhite(t)) / 3);
      else
        c = t;
    }
    if (src.t8) c.a = src.t8->PixelGetLoop(j, i).v;
    if (src.t1) c.a = src.t1->PixelGetLoop(j, i).v ? 255 : 0;

    const int x = j & 127, y = i & 127;
    if (erasing) {
      const int t = c.a * d;
      if (t < 255) return;
      if (CImage32* tile = cursor.Get(j, i, false)) {
        TBpp32 p = tile->PixelGetNC(x, y);
        p.a = uint8_t(std::max(0, p.a - t / 255));
        tile->PixelSetNC(x, y, p);
      }
      return;
    }
    CImage32* tile = cursor.Get(j, i, c.Value() != 0);
    if (!tile) return;
    if (protectAlpha)
      tile->PixelSet(x, y, c, uint8_t(d));
    else
      tile->PixelSetDA(x, y, c, uint8_t(d));
  });
}

void CMangaBrush::PatternBlt8(CBrushInfo* brush, NRECT* r) {
  if (!brush || !r) return;
  const TPatternSource src = PatternSource(brush, texture32, texture8, texture1);
  if (!src.Drawable()) return;
  TTileCursor<CImageTile8> cursor(layer8);
  ForEachCovered(layer8, density8, *r, maskOffsetX, maskOffsetY, [&](int j, int i, int d) {
    int v = 0;
    if (src.tip) {
      if (src.tip->hasAlpha) {
        const TBpp32 o = src.tip->image.PixelGetLoop(j, i);
        v = 255 - Sum3(o) / 3;
        if (o.a < 255) d = o.a * d / 255;
      } else {
        v = src.tip->density.PixelGetLoop(j, i).v;
      }
    }
    if (src.t32) {
      const TBpp32 o = src.t32->PixelGetLoop(j, i);
      if (o.a == 0) return;
      v = 255 - Sum3(o.a == 255 ? o : OverWhite(o)) / 3;
      d = o.a * d / 255;
    }
    if (src.t8) v = src.t8->PixelGetLoop(j, i).v;
    if (src.t1) v = src.t1->PixelGetLoop(j, i).v ? 255 : 0;

    const int x = j & 127, y = i & 127;
    if (erasing) {
      if (d * v < 255) return;
      if (CImage8* tile = cursor.Get(j, i, false)) {
        const int left = tile->PixelGetNC(x, y).v - d * v / 255;
        tile->PixelSetNC(x, y, TBpp8(uint8_t(std::max(0, left))));
      }
      return;
    }
    if (CImage8* tile = cursor.Get(j, i, v != 0)) tile->PixelSet(x, y, TBpp8(uint8_t(v)), uint8_t(d));
  });
}

void CMangaBrush::PatternBlt1(CBrushInfo* brush, NRECT* r) {
  if (!brush || !r) return;
  const TPatternSource src = PatternSource(brush, texture32, texture8, texture1);
  if (!src.Drawable()) return;
  TTileCursor<CImageTile1> cursor(layer1);
  ForEachCovered(layer1, density1, *r, maskOffsetX, maskOffsetY, [&](int j, int i, int d) {
    int bit = 0;
    if (src.tip) {
      if (src.tip->hasAlpha) {
        const TBpp32 o = src.tip->image.PixelGetLoop(j, i);
        if (o.a < 128) return;
        bit = Sum3(o) < 384;
      } else {
        bit = src.tip->density.PixelGetLoop(j, i).v >= 128;
      }
    }
    if (src.t32) {
      const TBpp32 o = src.t32->PixelGetLoop(j, i);
      if (o.a < 128) return;
      bit = Sum3(o) < 384;
    }
    if (src.t8) bit = src.t8->PixelGetLoop(j, i).v >= 128;
    if (src.t1) bit = src.t1->PixelGetLoop(j, i).v & 1;

    const int x = j & 127, y = i & 127;
    if (erasing) {
      if (bit != 1 || d < 128) return;
      if (CImage1* tile = cursor.Get(j, i, false)) tile->PixelSetNC(x, y, TBpp1(0));
      return;
    }
    // The pattern's light parts clear ink already there.
    if (CImage1* tile = cursor.Get(j, i, bit != 0)) tile->PixelSetNC(x, y, TBpp1(uint8_t(bit)));
  });
}

}  // namespace neet
