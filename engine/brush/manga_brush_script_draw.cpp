// The shapes and pixels brush scripts draw, in layer pixels, on whichever
// layer is bound (none: nothing happens, as when the parameter readers run a
// script on an unbound engine).
//
// Drawing mode 0 paints each shape onto the layer in its colour; mode 1
// (32- and 8-bit layers) raises the stroke's density buffer to the shape's
// coverage, and the compositing paints or erases it like any stroke. A shape
// that needs the selection, alpha protection or erasing applied is drawn
// into a scratch image first (full coverage), masked, blended onto the layer
// and the scratch emptied; otherwise it is drawn straight onto the layer.
// Circles take the selection themselves and use a scratch only to erase.
//
//   kinds onto layers  32-bit: 28 paint, 6 with alpha protection, 22 erase
//                      8-bit:  17 paint the ink, 4 erase
//                      1-bit:  2 set bits, 4 clear them (also for light ink)
//   masking scratches  23 (32-bit), 5 (8-bit and 1-bit); density: 27 (max)
//
// Every shape adds its rectangle to luaRect and the dirty grid. Script
// coordinates can be anything: rectangles are kept within ±2^28 and vertices
// within ±10^7 pixels so that no integer arithmetic overflows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/brush/manga_brush.h"
#include "engine/draw/circle_fill.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/draw/sample_count.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr int64_t kRectLimit = int64_t(1) << 28;
constexpr double kVertexLimit = 1e7;

// (x, y, w, h) with the position clamped to ±2^28 and the size to 2^29;
// null for an empty size.
NRECT SafeRect(int64_t x, int64_t y, int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) return NRECT();
  return NRECT(int(std::clamp(x, -kRectLimit, kRectLimit)), int(std::clamp(y, -kRectLimit, kRectLimit)),
               int(std::min(w, 2 * kRectLimit)), int(std::min(h, 2 * kRectLimit)));
}

double SafeCoordinate(double v) { return v == v ? std::clamp(v, -kVertexLimit, kVertexLimit) : 0.0; }

// Vertices made finite and bounded; the cells of the vertices, grown by 2.
NRECT PreparePolygon(std::vector<CVector2<double>>& poly, NRECT bounds) {
  for (CVector2<double>& p : poly) {
    p.x = SafeCoordinate(p.x);
    p.y = SafeCoordinate(p.y);
    bounds.Add(int(p.x), int(p.y));
  }
  return bounds;
}

template <class Tile, class Layer>
Tile* LayerSized(std::unique_ptr<Tile>& scratch, const Layer* layer) {
  if (!layer) return nullptr;
  if (!scratch || scratch->Width() != layer->Width() || scratch->Height() != layer->Height()) {
    auto made = std::make_unique<Tile>();
    if (!made->Resize(layer->Width(), layer->Height())) return nullptr;
    scratch = std::move(made);
  }
  return scratch.get();
}

template <class Pixel>
CBltInfo<Pixel> Blit(TBltType kind, uint8_t opacity = 255, Pixel colour = Pixel{}) {
  CBltInfo<Pixel> req;
  req.type = kind;
  req.alpha = opacity;
  req.colour = colour;
  return req;
}

// The scratch rectangle b onto the image at b moved by (dx, dy).
template <class Dst, class Src>
void BlitRect(TBltType kind, Dst& dst, Src& src, const NRECT& b, int dx, int dy, uint8_t opacity = 255,
              typename Dst::PixelType colour = typename Dst::PixelType{}) {
  CBltInfo<typename Dst::PixelType> req = Blit(kind, opacity, colour);
  BltTT(&req, dst, b.x + dx, b.y + dy, src, b.x, b.y, b.w, b.h);
}

// The mask at b + (mx, my) onto the scratch at b.
template <class Tile>
void MaskRect(TBltType kind, Tile& scratch, CImageTile8& mask, const NRECT& b, int mx, int my) {
  CBltInfo<typename Tile::PixelType> req = Blit<typename Tile::PixelType>(kind);
  BltTT(&req, scratch, b.x, b.y, mask, b.x + mx, b.y + my, b.w, b.h);
}

// Every pixel a circle's anti-aliased edge can touch, with a pixel to
// spare on each side. Truncating the corner and the size separately lost
// up to two columns and rows on the right and bottom: an erasing circle,
// blitted within this rectangle, left its edge standing there, and the
// update missed it.
NRECT CircleRect(double x, double y, double r) {
  const auto edge = [](double v) { return v == v ? int64_t(std::clamp(v, -4.0 * kRectLimit, 4.0 * kRectLimit)) : 0; };
  const double radius = r == r ? std::max(r, 0.0) : 0.0;
  const int64_t x0 = edge(std::floor(x - radius)) - 1, y0 = edge(std::floor(y - radius)) - 1;
  const int64_t x1 = edge(std::ceil(x + radius)) + 1, y1 = edge(std::ceil(y + radius)) + 1;
  return SafeRect(x0, y0, std::max<int64_t>(x1 - x0, 1), std::max<int64_t>(y1 - y0, 1));
}

bool Inside(int64_t x, int64_t y, int w, int h) { return x >= 0 && y >= 0 && x < w && y < h; }

// Mask value at layer pixel (x, y): 0 outside the mask or in a missing tile.
int MaskValue(const CImageTile8* mask, int64_t x, int64_t y) {
  if (!mask || !Inside(x, y, mask->Width(), mask->Height())) return 0;
  return mask->PixelGet(int(x), int(y)).v;
}

}  // namespace

CImageTile32* CMangaBrush::Scratch32() { return depth == 32 ? LayerSized(scratch32, layer32) : nullptr; }

CImageTile8* CMangaBrush::Scratch8() {
  switch (depth) {
    case 32: return LayerSized(scratch8, layer32);
    case 8: return LayerSized(scratch8, layer8);
    case 1: return LayerSized(scratch8, layer1);
    default: return nullptr;
  }
}

CImageTile1* CMangaBrush::Scratch1() { return depth == 1 ? LayerSized(scratch1, layer1) : nullptr; }

void CMangaBrush::AddLuaRect(NRECT* r) {
  if (!r) return;
  luaRect.Add(*r);
  dirty.Add(*r);
}

void CMangaBrush::AddLuaRect(int x, int y) {
  NRECT r = SafeRect(x, y, 1, 1);
  AddLuaRect(&r);
}

namespace {

// Draws one shape by the rules of the file comment. draw(image, value,
// opacity) fills the shape into a tiled image of any depth; b is the shape's
// rectangle.
template <class Draw>
void DrawShape(CMangaBrush& e, const NRECT& b, TBpp32 colour, uint8_t opacity, Draw draw) {
  const int mx = e.maskOffsetX, my = e.maskOffsetY;
  if (g_brushScriptMode == 1 && (e.depth == 32 || e.depth == 8)) {
    CImageTile8* density = e.depth == 32 ? e.density32 : e.density8;
    CImageTile8* mask = e.depth == 32 ? e.mask32 : e.mask8;
    CImageTile8* scratch = e.Scratch8();
    if (!density || !scratch) return;
    draw(*scratch, TBpp8(255), opacity);
    if (mask) MaskRect(bltEraseOutside, *scratch, *mask, b, mx, my);
    BlitRect(bltMax, *density, *scratch, b, mx, my);
    scratch->Clear();
  } else if (e.depth == 32 && e.layer32) {
    if (!e.mask32 && !e.protectAlpha && !e.erasing) {
      draw(*e.layer32, colour, opacity);
      return;
    }
    CImageTile32* scratch = e.Scratch32();
    if (!scratch) return;
    draw(*scratch, colour, opacity);
    if (e.mask32) MaskRect(bltEraseAlphaOutside, *scratch, *e.mask32, b, mx, my);
    BlitRect(e.erasing ? bltEraseAlpha : e.protectAlpha ? bltNormal : bltNormalDA, *e.layer32, *scratch, b, 0, 0);
    scratch->Clear();
  } else if (e.depth == 8 && e.layer8) {
    const TBpp8 ink(CBrushInfo::Color8(colour));
    if (!e.mask8 && !e.erasing) {
      draw(*e.layer8, ink, opacity);
      return;
    }
    CImageTile8* scratch = e.Scratch8();
    if (!scratch) return;
    draw(*scratch, TBpp8(255), uint8_t(255));
    if (e.mask8) MaskRect(bltEraseOutside, *scratch, *e.mask8, b, mx, my);
    BlitRect(e.erasing ? bltErase : bltPaint, *e.layer8, *scratch, b, 0, 0, opacity, ink);
    scratch->Clear();
  } else if (e.depth == 1 && e.layer1) {
    const TBpp1 bit(CBrushInfo::Color1(colour));
    if (!e.mask1 && !e.erasing) {
      draw(*e.layer1, bit, uint8_t(255));
      return;
    }
    CImageTile1* scratch = e.Scratch1();
    if (!scratch) return;
    draw(*scratch, TBpp1(1), uint8_t(255));
    if (e.mask1) MaskRect(bltEraseOutside, *scratch, *e.mask1, b, mx, my);
    BlitRect(e.erasing || bit.v == 0 ? bltErase : bltOr, *e.layer1, *scratch, b, 0, 0);
    scratch->Clear();
  }
}

CPolygonInfo ScriptPolygonInfo(bool antiAlias) {
  CPolygonInfo info;
  info.antiAlias = antiAlias;
  info.overSample = antiAlias;
  return info;
}

}  // namespace

void CMangaBrush::ProgPolygon(std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity) {
  if (!LayerBound()) return;
  NRECT b = PreparePolygon(poly, NRECT());
  b.Extend(2, 2);
  CPolygonInfo info = ScriptPolygonInfo(scriptAA);
  DrawShape(*this, b, colour, opacity,
            [&](auto& image, auto value, uint8_t o) { FillPolygonNZ_(&image, poly, value, o, &info); });
  AddLuaRect(&b);
}

void CMangaBrush::ProgPolygons(std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour, uint8_t opacity) {
  if (!LayerBound()) return;
  NRECT b;
  for (auto& poly : polys) b = PreparePolygon(poly, b);
  b.Extend(2, 2);
  CPolygonInfo info = ScriptPolygonInfo(scriptAA);
  DrawShape(*this, b, colour, opacity,
            [&](auto& image, auto value, uint8_t o) { FillPolygon_(&image, polys, value, o, &info); });
  AddLuaRect(&b);
}

void CMangaBrush::ProgRect(int x, int y, int width, int height, TBpp32 colour, uint8_t opacity) {
  if (!LayerBound()) return;
  NRECT b = SafeRect(x, y, width, height);
  DrawShape(*this, b, colour, opacity, [&](auto& image, auto value, uint8_t o) {
    // The part of the rectangle on the image, worked out without overflow.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + width, image.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, image.Height());
    if (x1 <= x0 || y1 <= y0) return;
    using P = decltype(value);
    CFillInfo<P> fill;
    const bool oneBit = std::is_same_v<P, TBpp1>;
    fill.kind = oneBit ? 0 : 2;
    fill.alpha = oneBit ? uint8_t(255) : o;
    fill.colour = value;
    image.Fill(&fill, int(x0), int(y0), int(x1 - x0), int(y1 - y0));
  });
  AddLuaRect(&b);
}

void CMangaBrush::ProgCircle(double x, double y, double r, TBpp32 colour, uint8_t opacity, bool hard, double power) {
  if (!LayerBound()) return;
  NRECT b = CircleRect(x, y, r);
  const int subDiv = r < 2.0 ? 9 : r < 3.0 ? 7 : r < 5.0 ? 5 : 4;
  auto request = [&](auto value) {
    CCircleInfo<decltype(value)> req;
    req.color = value;
    req.alpha = opacity;
    req.antiAlias = scriptAA;
    req.subDiv = subDiv;
    req.blendAlpha = true;
    req.fade = !hard;
    req.fadePower = power;
    return req;
  };
  const int mx = maskOffsetX, my = maskOffsetY;
  if (depth == 1) {
    CCircleInfo<TBpp1> req = request(TBpp1(erasing ? 0 : CBrushInfo::Color1(colour)));
    req.alpha = 255;
    req.antiAlias = true;
    req.fade = false;
    req.fadePower = 1.0;
    if (r > 10.0 && !mask1)
      FillCircle1Fast(layer1, x, y, r, &req);
    else
      FillCircle1(layer1, mask1, mx, my, x, y, r, &req);
  } else if (g_brushScriptMode == 1) {
    CCircleInfo<TBpp8> req = request(TBpp8(255));
    req.above = true;
    CImageTile8* density = depth == 32 ? density32 : density8;
    if (density) FillCircleAA8(density, depth == 32 ? mask32 : mask8, 0, 0, x + mx, y + my, r, &req);
  } else if (depth == 32) {
    CCircleInfo<TBpp32> req = request(colour);
    if (erasing) {
      // Full coverage into the scratch, so that the circle erases like the
      // other shapes, also under alpha protection.
      CImageTile32* scratch = Scratch32();
      if (scratch && FillCircleAA32(scratch, mask32, mx, my, x, y, r, &req)) {
        BlitRect(bltEraseAlpha, *layer32, *scratch, b, 0, 0);
        scratch->Clear();
      }
    } else {
      req.blendAlpha = !protectAlpha;
      FillCircleAA32(layer32, mask32, mx, my, x, y, r, &req);
    }
  } else if (depth == 8) {
    if (erasing) {
      // Full coverage (not the colour's ink), so that even a white circle
      // erases, like the other shapes.
      CCircleInfo<TBpp8> req = request(TBpp8(255));
      CImageTile8* scratch = Scratch8();
      if (scratch && FillCircleAA8(scratch, mask8, mx, my, x, y, r, &req)) {
        BlitRect(bltErase, *layer8, *scratch, b, 0, 0);
        scratch->Clear();
      }
    } else {
      CCircleInfo<TBpp8> req = request(TBpp8(CBrushInfo::Color8(colour)));
      FillCircleAA8(layer8, mask8, mx, my, x, y, r, &req);
    }
  }
  AddLuaRect(&b);
}

TBpp32 CMangaBrush::ProgPixelGet(int x, int y) {
  constexpr TBpp32 kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
  if (depth == 32 && layer32) return layer32->PixelGet(x, y);
  if (depth == 8 && layer8) {
    const uint8_t e = Inside(x, y, layer8->Width(), layer8->Height()) ? uint8_t(255 - layer8->PixelGet(x, y).v) : 255;
    return TBpp32{e, e, e, 255};
  }
  if (depth == 1 && layer1) return (layer1->PixelGet(x, y).v & 1) ? kBlack : kWhite;
  return TBpp32{};
}

int CMangaBrush::ProgPixelGetAlpha(int x, int y) {
  if (depth == 32 && layer32) return layer32->PixelGet(x, y).a;
  if (depth == 8 && layer8) return layer8->PixelGet(x, y).v;
  if (depth == 1 && layer1) return (layer1->PixelGet(x, y).v & 1) ? 255 : 0;
  return 0;
}

void CMangaBrush::ProgPixelSet(int x, int y, int r, int g, int b, int a) {
  if (!LayerBound()) return;
  const TBpp32 colour{uint8_t(b), uint8_t(g), uint8_t(r), 255};
  const int64_t mx = int64_t(x) + maskOffsetX, my = int64_t(y) + maskOffsetY;
  if (depth == 1) {
    if ((!mask1 || MaskValue(mask1, mx, my) >= 128) && Inside(x, y, layer1->Width(), layer1->Height()))
      layer1->PixelSet(x, y, TBpp1(!erasing && ARGB2Y(colour) < 128 ? 1 : 0));
    AddLuaRect(x, y);
    return;
  }
  CImageTile8* mask = depth == 32 ? mask32 : mask8;
  int64_t strength = a;
  if (mask) strength = MaskValue(mask, mx, my) * strength / 255;
  if (strength > 0) {
    const uint8_t a8 = uint8_t(strength);
    if (g_brushScriptMode == 1) {
      CImageTile8* density = depth == 32 ? density32 : density8;
      if (density && Inside(mx, my, density->Width(), density->Height()) && density->PixelGet(int(mx), int(my)).v < a8)
        density->PixelSet(int(mx), int(my), TBpp8(a8));
    } else if (depth == 32 && Inside(x, y, layer32->Width(), layer32->Height())) {
      const int column = x / CImageTile32::kTileSize, row = y / CImageTile32::kTileSize;
      const int tx = x % CImageTile32::kTileSize, ty = y % CImageTile32::kTileSize;
      if (erasing) {
        if (CImage32* tile = layer32->TileGet(column, row)) tile->PixelSetNC(tx, ty, TBpp32{});
      } else if (CImage32* tile = layer32->TileAlloc(column, row)) {
        if (protectAlpha)
          tile->PixelSet(tx, ty, colour, a8);
        else
          tile->PixelSetDA(tx, ty, colour, a8);
      }
    } else if (depth == 8 && Inside(x, y, layer8->Width(), layer8->Height())) {
      const int column = x / CImageTile8::kTileSize, row = y / CImageTile8::kTileSize;
      const int tx = x % CImageTile8::kTileSize, ty = y % CImageTile8::kTileSize;
      const TBpp8 ink(uint8_t(255 - ARGB2Y(colour)));
      if (erasing) {
        if (CImage8* tile = layer8->TileGet(column, row)) tile->PixelSetNC(tx, ty, TBpp8(0));
      } else if (CImage8* tile = ink.v != 0 ? layer8->TileAlloc(column, row) : layer8->TileGet(column, row)) {
        tile->PixelSet(tx, ty, ink, a8);
      }
    }
  }
  AddLuaRect(x, y);
}

}  // namespace neet
