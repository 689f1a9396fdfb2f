#pragma once
// Gradients: a rectangle of an image filled with a colour ramp between a
// start point (first colour) and an end point (second colour).
//
// Position t (0 .. 255, 0 the first colour, 255 the second) of pixel (x, y),
// with (dx, dy) = end − start and L² = dx² + dy²:
//   Linear   v = ⌊256 ((x − x0) dx + (y − y0) dy) / L²⌋, the projection onto
//            the line in 256 steps per length, exact in 64-bit integers
//            (0 at the start point, 256 at the end point); wrapped:
//              Clamp  0 below 0, 255 from 256 on, else v;
//              Repeat v mod 256;
//              Mirror a = |v|: a mod 256 in even periods, 255 − a mod 256 in
//                     odd ones.
//   Circle   d² = (x − x0)² + (y − y0)²: Clamp ⌊255 d² / L²⌋ (255 from
//            d² >= L²; the ramp follows the square of the distance, t = 63 at
//            half the radius); Repeat and Mirror wrap v = ⌊255 √d² / L⌋ as
//            above.
//   Circle2  255 − the Circle position.
//
// Colours: "Fore/BG Color" runs from the first to the second colour (32-bit:
// the first colour with the second blended in by PixelSet at t, keeping the
// first's alpha; 8-bit: ⌊(t c1 + (255 − t) c0) / 255⌋); "Fore Color" is the
// first colour alone at strength ⌊w (255 − t) / 255⌋ (strength 0 skipped).
// w is the mask weight: mask(x + maskOffsetX, y + maskOffsetY), 255 without a
// mask; pixels of weight 0 are skipped.
//
// Writing at strength m: 32-bit plain images PixelSetDA (protectAlpha:
// PixelSetPA); 32-bit tiled images PixelSetDA into a tile created unless the
// colour word is 0 (protectAlpha: PixelSet into existing tiles only, alpha
// kept); 8-bit ⌊(m k + (255 − m) p) / 255⌋, a tile created unless the value
// is 0 (protectAlpha: existing tiles only). protectAlpha first cuts the
// rectangle to the image's allocated tiles.
//
// Result: false when the two points coincide or lie more than 2^24 pixels
// from the origin (nothing drawn), or when the
// progress callback (after every row, through CallbackPercent) cancels, the
// rows drawn so far staying; true otherwise. rect null means the whole image.
#include <cstdint>

#include "engine/base/progress.h"
#include "engine/draw/dither.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

enum TGradationType : int32_t {
  gradationLinear = 0,   // "Linear"
  gradationCircle = 1,   // "Circle"
  gradationCircle2 = 2,  // "Circle2"
};

enum TGradationWrap : int32_t {
  gradationClamp = 0,   // "Clamp"
  gradationRepeat = 1,  // "Repeat"
  gradationMirror = 2,  // "Mirror"
};

enum TGradationFill : int32_t {
  gradationForeBack = 0,  // "Fore/BG Color"
  gradationFore = 1,      // "Fore Color"
};

// The unsigned char after each colour is not used.
bool DrawGrad(CImage32& image, const CImage8* mask, const NRECT* rect, int x0, int y0, TBpp32 c0, uint8_t, int x1,
              int y1, TBpp32 c1, uint8_t, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
              TGradationFill fill, bool protectAlpha, ProgressCallback callback);
bool DrawGrad(CImageTile32& image, CImageTile8* mask, const NRECT* rect, int x0, int y0, TBpp32 c0, uint8_t, int x1,
              int y1, TBpp32 c1, uint8_t, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
              TGradationFill fill, bool protectAlpha, ProgressCallback callback);
bool DrawGrad(CImageTile8& image, CImageTile8* mask, const NRECT* rect, int x0, int y0, TBpp8 c0, uint8_t, int x1,
              int y1, TBpp8 c1, uint8_t, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
              TGradationFill fill, bool protectAlpha, ProgressCallback callback);

// 1-bit: pixels are drawn only where the mask value is at least 128 (no
// weight). Fore/BG: level = first + (second − first) t / 255 (truncated
// toward zero), the bit dither.Exists(x, y, level); Fore: level =
// ⌊first (255 − t) / 255⌋, the bit that OR the present bit. A clear bit is
// written only into an existing tile. False also without a dither.
bool DrawGrad1(CImageTile1& image, CImageTile8* mask, const NRECT* rect, int x0, int y0, uint8_t first, int x1, int y1,
               uint8_t second, int maskOffsetX, int maskOffsetY, TGradationType type, TGradationWrap wrap,
               TGradationFill fill, const CDither* dither, ProgressCallback callback);

}  // namespace neet
