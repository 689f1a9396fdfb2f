/*
 * Draws a small window onto a layer, optionally with motion blur or noise, and works out where
 * that window starts. DrawLayerPeek lays down the checkerboard, picks the tile type from the
 * layer's kind and blends the border last. A plain peek blits the layer directly; an effect runs
 * on a window-sized copy of the shown pixels, so the layer itself is never filtered.
 */
#include "engine/document/layer_peek_preview.h"

#include <algorithm>

#include "engine/document/layer_top_left.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/blur_motion.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/noise.h"
#include "engine/document/manga_select.h"
#include "engine/image/tile_blit.h"

namespace neet {

namespace {

constexpr TBpp32 kBlack{0, 0, 0, 255};

// The black colour matters for 8- and 1-bit sources, which carry only coverage and take their ink
// from the blit request.
CBltInfo<TBpp32> NormalBlend() {
  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  info.alpha = 255;
  info.colour = kBlack;
  return info;
}

// The part of the layer image that the window shows, copied into a tiled
// image of the window's size at the same place the window shows it.
template <class Tile>
bool CopyShownPiece(Tile& layerImage, int ox, int oy, int w, int h, Tile* piece) {
  // The shown range is worked out in layer pixels, and adding ox or oy turns it into window
  // pixels. With w = 150 and a layer 1000 wide, ox = -200 copies columns 200 to 349 to column 0,
  // while ox = 10 copies columns 0 to 139 to column 10.
  if (!piece->Resize(w, h)) return false;
  const int x0 = std::max(0, -ox), y0 = std::max(0, -oy);
  const int x1 = std::min(layerImage.Width(), w - ox), y1 = std::min(layerImage.Height(), h - oy);
  // A layer panned fully out of the window still counts as success and leaves the resized piece
  // without any copied pixels.
  if (x1 <= x0 || y1 <= y0) return true;
  CBltInfo<typename Tile::PixelType> copy;
  copy.type = bltCopy;
  piece->Blt(&copy, x0 + ox, y0 + oy, layerImage, x0, y0, x1 - x0, y1 - y0);
  return true;
}

template <class Tile>
void BlendOnto(CImage32* surface, Tile& image, int x, int y) {
  CBltInfo<TBpp32> info = NormalBlend();
  BltP(&info, surface, x, y, image, 0, 0, image.Width(), image.Height());
}

// The piece with the effect, blended at (0, 0); false when the effect does
// not apply to this depth.
template <class Tile>
void DrawEffectPiece(CImage32* surface, Tile& layerImage, int ox, int oy, const PeekEffect& effect) {
  const int w = surface->Width(), h = surface->Height();
  Tile piece;
  if (!CopyShownPiece(layerImage, ox, oy, w, h, &piece)) return;
  CFilterInfo info;
  info.rect = NRECT(0, 0, w, h);
  constexpr bool k1 = std::is_same_v<Tile, CImageTile1>;
  if (effect.kind == PeekEffect::kMotionBlur) {
    // Tested at compile time, so no MotionBlur call is built for 1-bit tiles; the return after it
    // keeps such a layer from falling through to the noise.
    if constexpr (!k1) {
      Tile blurred;
      if (!blurred.Resize(w, h)) return;
      MotionBlur(&info, &piece, &blurred, effect.length, effect.angle);
      BlendOnto(surface, blurred, 0, 0);
    }
    return;
  }
  // Only the colour version is given the mode; the call for 8- and 1-bit pieces has no such
  // argument.
  if constexpr (std::is_same_v<Tile, CImageTile32>)
    Noise(&info, &piece, effect.strength, effect.mode);
  else
    Noise(&info, &piece, effect.strength);
  BlendOnto(surface, piece, 0, 0);
}

template <class Tile>
void DrawPiece(CImage32* surface, Tile& layerImage, int ox, int oy, const PeekEffect& effect) {
  if (effect.kind == PeekEffect::kPlain)
    BlendOnto(surface, layerImage, ox, oy);  // the blit reads only what it shows
  else
    DrawEffectPiece(surface, layerImage, ox, oy, effect);
}

}  // namespace

void PeekInitialOffset(const CMangaEngine* document, const CMangaLayer* layer, int* ox, int* oy) {
  if (!ox || !oy) return;
  int x = 0, y = 0;
  const CMangaSelect* select = document ? document->ActiveSelect() : nullptr;
  // A selection counts once its mask holds a tile (as for the filters).
  const bool selected = select && !select->Mask().AllocatedRect().IsNull();
  const NRECT bounds = selected ? select->Mask().AllocatedRectDetail() : NRECT();
  // An allocated tile may still yield null exact bounds, and then the layer's first tile is used.
  // Otherwise, bounds with x = 100 and w = 51 and a layer offset of 20 give 100 + 25 - 20 = 105,
  // so ox = 75 - 105 = -30.
  if (selected && !bounds.IsNull()) {
    x = bounds.x + bounds.w / 2 - (layer ? layer->OffsetX() : 0);
    y = bounds.y + bounds.h / 2 - (layer ? layer->OffsetY() : 0);
  } else {
    GetTopLeftPos(layer, &x, &y);
  }
  *ox = kPeekSide / 2 - x;
  *oy = kPeekSide / 2 - y;
}

void DrawPreviewBorder(CImage32* surface) {
  const int w = surface->Width(), h = surface->Height();
  if (w < 1 || h < 1) return;
  for (int x = 0; x < w; ++x) {
    surface->PixelSet(x, 0, kBlack, 128);
    if (h > 1) surface->PixelSet(x, h - 1, kBlack, 128);
  }
  // The side columns skip the first and last rows, already drawn above, since blending a corner
  // twice would darken it. The size checks do the same for a surface one pixel high or wide.
  for (int y = 1; y < h - 1; ++y) {
    surface->PixelSet(0, y, kBlack, 128);
    if (w > 1) surface->PixelSet(w - 1, y, kBlack, 128);
  }
}

void DrawLayerPeek(CImage32* surface, const CMangaLayer* layer, int ox, int oy, const PeekEffect& effect) {
  if (!surface || surface->Width() < 1 || surface->Height() < 1) return;
  surface->FillChecker(Bpp32(0xffffffffu), Bpp32(0xffe8e8e8u), 5);
  if (layer) {
    // The images are read only; the blits take them by reference.
    auto* l = const_cast<CMangaLayer*>(layer);
    switch (layer->Type()) {
      case layerType32: DrawPiece(surface, l->Image32(), ox, oy, effect); break;
      case layerType8: DrawPiece(surface, l->Image8(), ox, oy, effect); break;
      case layerType1: DrawPiece(surface, l->Image1(), ox, oy, effect); break;
      default: break;
    }
  }
  DrawPreviewBorder(surface);
}

}  // namespace neet
