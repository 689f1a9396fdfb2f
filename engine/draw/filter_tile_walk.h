#pragma once
// How the per-pixel colour filters (tables, hue/saturation/value and
// lightness, colour balance, greyscale) run over plain and tiled 32-bit
// images. An operation is a value type with
//   void Plain(TBpp32& p) const          the unmasked change of a pixel;
//   void Masked(TBpp32& p, int m) const  the change at mask value m (1..255).
// Unmasked, every pixel is changed (also fully transparent ones); masked,
// only pixels whose mask value is not 0 and whose alpha is not 0.
#include <cstdint>

#include "engine/draw/filter_info.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"

namespace neet {

template <class Op>
void ApplyPixelOp(CImage32* image, const Op& op) {
  if (!image) return;
  for (int y = 0; y < image->Height(); ++y) {
    TBpp32* row = image->PixelAddressNC(0, y);
    for (int x = 0; x < image->Width(); ++x) op.Plain(row[x]);
  }
}

// mask has the image's size (pixels outside it count as 0).
template <class Op>
void ApplyPixelOp(CImage32* image, const CImage8* mask, const Op& op) {
  if (!image) return;
  if (!mask) return ApplyPixelOp(image, op);
  for (int y = 0; y < image->Height(); ++y) {
    TBpp32* row = image->PixelAddressNC(0, y);
    for (int x = 0; x < image->Width(); ++x) {
      const int m = mask->PixelGet(x, y).v;
      if (m != 0 && row[x].a != 0) op.Masked(row[x], m);
    }
  }
}

// The tiles of GetFilterRange(info->rect): each existing tile is changed
// whole, the mask read at every pixel's position plus the mask offsets;
// progress after each tile.
template <class Op>
void ApplyPixelOp(const CFilterInfo* info, CImageTile32* image, const Op& op) {
  if (!info || !image) return;
  const FilterTileRange range(&info->rect);
  uint8_t mask[128];
  range.ForEach(*image, [&](int column, int row, int index) {
    CImage32* tile = image->TileGet(column, row);
    if (!tile) return;
    CallbackPercent(info->callback, index, range.Total());
    if (!info->mask) return ApplyPixelOp(tile, op);
    for (int ly = 0; ly < 128; ++ly) {
      FilterMaskSpan(info, column * 128, row * 128 + ly, 128, mask);
      TBpp32* p = tile->PixelAddressNC(0, ly);
      for (int lx = 0; lx < 128; ++lx)
        if (mask[lx] != 0 && p[lx].a != 0) op.Masked(p[lx], mask[lx]);
    }
  });
}

}  // namespace neet
