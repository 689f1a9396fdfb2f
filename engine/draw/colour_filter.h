#pragma once
// Per-pixel colour filters on 32-bit plain and tiled images: hue/saturation/
// value and hue/lightness/saturation adjustment, colour balance, greyscale,
// line extraction and the channel remapper. Alpha is never changed except
// by line extraction and the channel remapper.
//
// Plain forms change every pixel; masked forms (a CImage8 mask of the
// image's size, or the CFilterInfo mask of the tiled forms) change only
// pixels whose mask value M and alpha are above 0: the new colour is laid
// over with PixelSet at strength M (weighted by the pixel's alpha), except
// greyscale, which blends by M alone. The tiled forms treat the existing
// tiles of GetFilterRange(info->rect) whole (filter_info.h).
#include <cstdint>

#include "engine/draw/filter_info.h"
#include "engine/draw/tone_table.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Hue shift in degrees; saturation and value factors (1 keeps). In integer
// steps: hue in tenths of a degree (grey pixels keep no hue), saturation
// 0..1000 and value 0..255, both scaled by floor(factor × 1000) / 1000 and
// kept within range.
void FilterHSV(CImage32* image, double hue, double saturation, double value);
void FilterHSV(CImage32* image, const CImage8* mask, double hue, double saturation, double value);
void FilterHSV(const CFilterInfo* info, CImageTile32* image, double hue, double saturation, double value);
// Hue shift in degrees; lightness and saturation factors, results at most 1.
// Grey pixels keep no hue and change only their lightness.
void FilterHLS(CImage32* image, double hue, double lightness, double saturation);
void FilterHLS(CImage32* image, const CImage8* mask, double hue, double lightness, double saturation);
void FilterHLS(const CFilterInfo* info, CImageTile32* image, double hue, double lightness, double saturation);

// Strengths of the pushes toward each colour (0 or less: off) and the mode:
// 0 blend, 1 add, 2 subtract.
struct TColorBalance {
  int32_t red = 0;
  int32_t yellow = 0;
  int32_t green = 0;
  int32_t cyan = 0;
  int32_t blue = 0;
  int32_t magenta = 0;
  int32_t mode = 0;
};
// One pixel: with L the lightness (max + min) / 2 of its colour, pixels with
// L below 2 or above 253 stay; otherwise each amount above 0, in the order
// red, yellow, green, cyan, blue, magenta, pushes the pixel toward its
// colour with strength min(255, amount × (128 − |L − 128|) / 512): mid-tones
// change most.
void ColorBalance(TBpp32& pixel, const TColorBalance& balance);
void FilterBalance(CImage32* image, TColorBalance balance);
void FilterBalance(CImage32* image, const CImage8* mask, TColorBalance balance);
void FilterBalance(const CFilterInfo* info, CImageTile32* image, TColorBalance balance);

// Greyscale: R = G = B = the luminance ARGB2Y, or the channel average.
void FilterMonoY(CImage32* image);
void FilterMonoY(CImage32* image, const CImage8* mask);
void FilterMonoY(const CFilterInfo* info, CImageTile32* image);
void FilterMonoRGB(CImage32* image);
void FilterMonoRGB(CImage32* image, const CImage8* mask);
void FilterMonoRGB(const CFilterInfo* info, CImageTile32* image);

// Turns opaque pixels into black ink whose alpha is the darkness 255 − Y of
// the colour after the level table; other pixels, and with a mask those
// below mask value 128, stay. No progress.
void FilterExtractingLines(const CFilterInfo* info, const TLevelTableInfo* level, CImageTile32* image);

// Channel selectors of FilterARGB.
enum TChannelSelector : int {
  channelA = 0,
  channelR = 1,
  channelG = 2,
  channelB = 3,
  channelInverseA = 4,
  channelInverseR = 5,
  channelInverseG = 6,
  channelInverseB = 7,
  channelZero = 8,
  channelFull = 9,
  channelGrey = 10,         // (R + G + B) / 3
  channelInverseGrey = 11,  // 255 − (R + G + B) / 3
};
// Every pixel of info->rect (clipped to the image) gets alpha, red, green,
// blue chosen by the selectors from the pixel as it was (an unknown selector
// keeps the channel); with a mask the result is blended in by
// FilterMaskBlend, and mask 0 leaves a pixel alone. Missing tiles read 0 and
// are created only where that gives a pixel other than 0 and the mask
// reaches them; nothing outside the rectangle changes.
void FilterARGB(const CFilterInfo* info, CImageTile32* image, int alpha, int red, int green, int blue);

}  // namespace neet
