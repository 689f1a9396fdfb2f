#pragma once
// Texture fill: paints a texture (32-bit colour, 8-bit grey or 1-bit) into a
// rectangle of a 32-, 8- or 1-bit tiled image, placed by an offset, a zoom
// and a rotation, repeated or not, weighted by an optional 8-bit mask and an
// opacity. Every target argument that is not null is drawn.
//
// Placement of target pixel (x, y) in 16.16 texture coordinates (u, v),
// with W × H the texture's size, kx = W / periodWidth, ky = H / periodHeight
// (texels per target pixel at zoom 1) and (X, Y) = (x + offsetX ·
// pixelScale, y + offsetY · pixelScale) the pixel's place on the page in
// target pixels:
// - rotated (rotation ≠ 0, or antiAlias; for 1-bit textures rotation ≠ 0
//   only), c = cos, s = sin of the rotation, z the zoom:
//     u = (X c + Y s) / z · kx · 65536 + patternX · 65536
//     v = (−X s + Y c) / z · ky · 65536 + patternY · 65536
//   taken at the rectangle's top-left pixel (the rotated part truncated
//   there) and stepped by trunc(65536 c / z · kx), trunc(−65536 s / z · ky)
//   per column and trunc(65536 s / z · kx), trunc(65536 c / z · ky) per row;
// - axis-aligned otherwise: u steps by trunc(65536 / z · W / periodWidth)
//   per column from trunc(offsetX · pixelScale · 65536 / z · kx) +
//   patternX · 65536 at x = 0, v by trunc(H / periodHeight · 65536 / z)
//   per row likewise.
// Positions are kept in 64-bit integers, so large canvases and small zooms
// map without overflow. A zoom that is not a positive finite number, a
// period that is not positive, a step or offset of 2^40 or more (in 16.16
// units), or an empty texture fills nothing.
//
// Sampling: whole texels (u >> 16, v >> 16), wrapped into the texture with
// tile, otherwise a texel outside skips the pixel; with antiAlias on the
// rotated path bilinear (texture_fill_sampling.h, or PixelGetAA of
// engine/image/rotate.h without tile; a rejected sample skips the pixel).
//
// Writing, with c the mask coverage (255 without a mask; 0 skips the
// pixel), o the opacity and ⊗ the rounded product a·b / 255 (strength 0
// draws nothing):
//   texture 32 (sample S, alpha A, Y its luminance):
//     32-bit target S at c ⊗ o; 8-bit 255 − Y at c ⊗ A ⊗ o; 1-bit where
//     c ⊗ A ⊗ o >= 128 the bit dither.Exists(x, y, 255 − Y)
//   texture 8 (sample t):
//     32-bit opaque black at c ⊗ o ⊗ t; 8-bit 255 at c ⊗ t ⊗ o; 1-bit set
//     where dither.Exists(x, y, c ⊗ t ⊗ o), never cleared
//   texture 1 (set texels; anti-aliased, coverage a > 0):
//     32-bit opaque black at c ⊗ o (⊗ a); 8-bit 255 at c ⊗ o (⊗ a); 1-bit
//     set where c >= 128 (no opacity)
// 32-bit targets composite with PixelSetDA (a tile created unless the colour
// word is 0), or with protectAlpha PixelSet into existing tiles only (alpha
// kept); 8-bit targets blend ⌊(m v + (255 − m) p) / 255⌋ (a tile created
// unless v is 0); a set bit creates its tile, a clear one is written only
// into an existing tile.
//
// Hue shift (32-bit textures): every texel with a hue has hueShift degrees
// added to it (RGB2HLS / HLS2RGB, alpha kept). Textures of at most 65535
// texels are shifted once into a cache; larger ones per sample (the slow
// case, IsFillTextureSlow).
//
// Rows run from the top; after each the callback hears the row index of
// rect.height (CallbackPercent); its answer is ignored.
#include "engine/base/progress.h"
#include "engine/draw/dither.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

struct CFilterTextureInfo {
  int opacity = 255;           // 0 .. 255
  double hueShift = 0;         // degrees added to the hue; 0 none
  double pixelScale = 1;       // target pixels per document pixel (scales the offset)
  int maskOffsetX = 0;         // added to a target position to read the mask
  int maskOffsetY = 0;
  // Where the target's origin lies on the page, in document pixels (a
  // layer's offset): the pattern keeps its place on the page.
  int offsetX = 0;
  int offsetY = 0;
  // The pattern's own shift in texels of the texture drawn (the paste
  // dialog's offset), applied after zoom and rotation.
  int patternX = 0;
  int patternY = 0;
  double zoom = 1;             // magnification
  double rotation = 0;         // radians
  bool antiAlias = false;      // bilinear sampling; forces the rotated path
  bool tile = true;            // repeat the texture
  bool protectAlpha = false;   // 32-bit targets: recolour existing pixels only
  ProgressCallback callback = nullptr;
};

void FilterTexture32(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32* texture, double periodWidth, double periodHeight,
                     const CFilterTextureInfo* info, const CDither& dither);
void FilterTexture8(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8* texture, double periodWidth, double periodHeight,
                    const CFilterTextureInfo* info, const CDither& dither);
// With a 1-bit target, info->antiAlias is cleared first (1-bit textures go
// onto 1-bit layers at whole texels).
void FilterTexture1(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1* texture, double periodWidth, double periodHeight,
                    CFilterTextureInfo* info);

// True when hueShift ≠ 0 and the texture has more than 65535 texels.
bool IsFillTextureSlow(const CImageTile32* texture, const CFilterTextureInfo* info);
// Makes cache the hue-shifted copy of the texture; false (nothing made) when
// hueShift is 0, the texture has more than 65535 texels or is missing, or
// storage cannot be had.
bool CreateFilterTextureCache(CImageTile32& cache, const CImageTile32* texture, const CFilterTextureInfo* info);

}  // namespace neet
