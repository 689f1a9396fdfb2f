#pragma once
// How the per-pixel colour filters (tables, hue/saturation/value and
// lightness, colour balance, greyscale) run over plain and tiled 32-bit
// images. An operation is a value type with
//   void Plain(TBpp32& p) const          the unmasked change of a pixel;
//   void Masked(TBpp32& p, int m) const  the change at mask value m (1..255).
// Unmasked, every pixel is changed (also fully transparent ones); masked,
// only pixels whose mask value is not 0 and whose alpha is not 0.
//
// An operation whose masked change is its unmasked one laid over the pixel
// (PixelSet at mask strength, the pixel's alpha kept) may instead offer
//   void Row(const TBpp32* in, TBpp32* out, int n) const
// the unmasked change of n pixels, and run through ApplyRowOp, which hands
// it whole rows so that it can keep per-pixel work out of its loop.
#include <algorithm>
#include <cstdint>

#include "engine/draw/filter_info.h"
#include "engine/image/blend_ops.h"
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

// The existing tiles of GetFilterRange(info->rect), progress after each:
// without a mask whole(tile), else masked(row, values) for each of the
// tile's 128 rows, values[i] the mask at row[i] plus the mask offsets.
template <class Whole, class MaskedRow>
void WalkFilterTiles(const CFilterInfo* info, CImageTile32* image, const Whole& whole, const MaskedRow& masked) {
  if (!info || !image) return;
  const FilterTileRange range(&info->rect);
  uint8_t mask[128];
  range.ForEach(*image, [&](int column, int row, int index) {
    CImage32* tile = image->TileGet(column, row);
    if (!tile) return;
    CallbackPercent(info->callback, index, range.Total());
    if (!info->mask) return whole(tile);
    for (int ly = 0; ly < 128; ++ly) {
      FilterMaskSpan(info, column * 128, row * 128 + ly, 128, mask);
      masked(tile->PixelAddressNC(0, ly), mask);
    }
  });
}

// Each existing tile of the filter's range changed whole, masked pixel by
// pixel.
template <class Op>
void ApplyPixelOp(const CFilterInfo* info, CImageTile32* image, const Op& op) {
  WalkFilterTiles(
      info, image, [&](CImage32* tile) { ApplyPixelOp(tile, op); },
      [&](TBpp32* p, const uint8_t* mask) {
        for (int lx = 0; lx < 128; ++lx)
          if (mask[lx] != 0 && p[lx].a != 0) op.Masked(p[lx], mask[lx]);
      });
}

// The colour of changed laid over p at mask strength m, p's alpha kept.
inline void LayOver(TBpp32& p, TBpp32 changed, int m) {
  changed.a = p.a;
  PixelSet(&p, &changed, uint8_t(m));
}

// The row forms of ApplyPixelOp, same pixels and order of progress.
template <class Op>
void ApplyRowOp(CImage32* image, const Op& op) {
  if (!image) return;
  for (int y = 0; y < image->Height(); ++y) {
    TBpp32* row = image->PixelAddressNC(0, y);
    op.Row(row, row, image->Width());
  }
}

// Changes the pixels of row p (n of them) whose mask value and alpha are
// not 0; mask[i] is the mask value of p[i].
template <class Op>
void ApplyRowOpMasked(TBpp32* p, const uint8_t* mask, int n, const Op& op) {
  TBpp32 changed[128];
  for (int x0 = 0; x0 < n; x0 += 128) {
    const int count = std::min(128, n - x0);
    if (std::all_of(mask + x0, mask + x0 + count, [](uint8_t m) { return m == 0; })) continue;
    op.Row(p + x0, changed, count);
    for (int i = 0; i < count; ++i)
      if (mask[x0 + i] != 0 && p[x0 + i].a != 0) LayOver(p[x0 + i], changed[i], mask[x0 + i]);
  }
}

template <class Op>
void ApplyRowOp(CImage32* image, const CImage8* mask, const Op& op) {
  if (!image) return;
  if (!mask) return ApplyRowOp(image, op);
  uint8_t values[128];
  for (int y = 0; y < image->Height(); ++y) {
    TBpp32* row = image->PixelAddressNC(0, y);
    for (int x0 = 0; x0 < image->Width(); x0 += 128) {
      const int count = std::min(128, image->Width() - x0);
      for (int i = 0; i < count; ++i) values[i] = mask->PixelGet(x0 + i, y).v;
      ApplyRowOpMasked(row + x0, values, count, op);
    }
  }
}

template <class Op>
void ApplyRowOp(const CFilterInfo* info, CImageTile32* image, const Op& op) {
  WalkFilterTiles(
      info, image, [&](CImage32* tile) { ApplyRowOp(tile, op); },
      [&](TBpp32* p, const uint8_t* mask) { ApplyRowOpMasked(p, mask, 128, op); });
}

}  // namespace neet
