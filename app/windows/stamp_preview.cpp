/*
 * Paints the two stamp previews pixel by pixel, in layers from back to front. Draw lays the
 * checkerboard on both, then adds either the repeated pattern or the layer around a canvas point,
 * and frames both last. The content is blended, so the checkerboard stays visible wherever it is
 * transparent or absent.
 */
#include "app/windows/stamp_preview.h"

#include "engine/document/manga_layer.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

#include "app/windows/tool_table.h"

namespace stamp_preview {

namespace {

// A null pointer and an image without pixels both count as no image, so DrawPattern moves on to
// the next kind.
bool Usable(const auto* image) { return image && image->Width() > 0 && image->Height() > 0; }

}  // namespace

void Checker(neet::CImage32* preview) {
  preview->FillChecker(neet::Bpp32(0xffffffff), neet::Bpp32(0xffd0d0d0), 16);  // period 16: 8-pixel squares
}

void DrawPattern(neet::CImage32* preview, const Pattern& pattern) {
  for (int y = 0; y < preview->Height(); ++y) {
    for (int x = 0; x < preview->Width(); ++x) {
      neet::TBpp32 p;
      if (Usable(pattern.image32)) {
        p = pattern.image32->PixelGetLoop(x, y);
      } else if (Usable(pattern.image8)) {
        // The stored value is inverted: 0 becomes white and 255 black.
        const uint8_t grey = uint8_t(255 - pattern.image8->PixelGetLoop(x, y).v);
        p = neet::TBpp32{grey, grey, grey, 255};
      } else if (Usable(pattern.image1)) {
        p = neet::Bpp32(pattern.image1->PixelGetLoop(x, y).v ? 0xff000000 : 0xffffffff);
      } else {
        return;
      }
      preview->PixelSet(x, y, p, 255);
    }
  }
}

void DrawLayerAround(neet::CImage32* preview, const neet::CMangaLayer& layer, int64_t cx, int64_t cy) {
  const bool deep = layer.Type32();
  if (!deep && layer.Type() != neet::layerType8 && layer.Type() != neet::layerType1) return;
  // Preview pixel (x, y) shows layer pixel (x − ox, y − oy); 64-bit, so
  // offsets and points far out do not wrap.
  const int64_t ox = preview->Width() / 2 - cx + layer.OffsetX();
  // Horizontally, a 50-pixel preview with cx = 100 and a layer offset of 20 gives ox = 25 - 100 +
  // 20 = -55. The centre pixel 25 then shows layer pixel 80, which lies at canvas 100.
  const int64_t oy = preview->Height() / 2 - cy + layer.OffsetY();
  const neet::TBpp32 ink = layer.Color();
  int64_t layerW = 0, layerH = 0;
  if (deep) {
    layerW = layer.Image32().Width();
    layerH = layer.Image32().Height();
  } else if (layer.Type() == neet::layerType8) {
    layerW = layer.Image8().Width();
    layerH = layer.Image8().Height();
  } else {
    layerW = layer.Image1().Width();
    layerH = layer.Image1().Height();
  }
  for (int y = 0; y < preview->Height(); ++y) {
    const int64_t iy = y - oy;
    for (int x = 0; x < preview->Width(); ++x) {
      const int64_t ix = x - ox;
      // Tested in 64 bits before the casts to int below, so a far-off coordinate can't wrap into
      // the layer.
      const bool inside = ix >= 0 && iy >= 0 && ix < layerW && iy < layerH;
      neet::TBpp32 p;
      if (deep) {
        p = inside ? layer.Image32().PixelGet(int(ix), int(iy)) : neet::Bpp32(0xffffffff);
      } else {
        if (!inside) continue;
        p = ink;
        // The layer pixel supplies only the opacity, replacing the alpha of ink; the colour is the
        // same everywhere.
        p.a = layer.Type() == neet::layerType8 ? layer.Image8().PixelGet(int(ix), int(iy)).v
                                               : (layer.Image1().PixelGet(int(ix), int(iy)).v ? 255 : 0);
      }
      preview->PixelSet(x, y, p, 255);
    }
  }
}

void Draw(neet::CImage32* preview1, neet::CImage32* preview2, int64_t stampMode, const Pattern& pattern,
          const CopySource* copy) {
  Checker(preview1);
  Checker(preview2);
  if (stampMode == 1) {
    DrawPattern(preview1, pattern);
  } else if (stampMode == 0 && copy && copy->layer) {
    DrawLayerAround(preview1, *copy->layer, copy->sourceX, copy->sourceY);
    // Preview 2 moves the centre by the stroke distance. The sum is widened first, because two
    // 32-bit values could overflow.
    if (copy->second)
      DrawLayerAround(preview2, *copy->layer, int64_t(copy->sourceX) + copy->dx, int64_t(copy->sourceY) + copy->dy);
  }
  tool_table::DrawFrame(preview1, 128);
  tool_table::DrawFrame(preview2, 128);
}

}  // namespace stamp_preview
