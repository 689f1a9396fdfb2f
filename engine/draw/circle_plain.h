#pragma once
// Filled circles on plain images: the anti-aliased fill FillCircleAA on
// CImage32, the window surface CImageViewWin32 and CImage8, and the coverage
// fill FillCircle1 on CImage1 (the dot shapes of halftone screens).
//
// The request, box, clipping and result are those of circle_fill.h, with
// these differences in FillCircleAA:
// - positions in 1/32 pixel; a radius of at most 3 samples every pixel,
//   otherwise a pixel is full with all four corners strictly inside, left
//   with none, sampled otherwise (no inner-radius shortcut);
// - fade: the fill builds its own table; a pixel whose centre lies at or
//   beyond the radius is left; index = trunc(d2 / 256) × trunc(4r) /
//   trunc(r32² / 256) for every radius, and a zero divisor leaves the pixel
//   (a fading circle of radius below 0.5 draws nothing);
// - order: fade or alpha, then dither (a dithered pixel gets strength 255),
//   then the edge coverage (so dithered edge pixels are still scaled);
// - no mask, raise-only or accumulate; pixels are written by the image's own
//   PixelSetDA (blendAlpha) or PixelSetPA (pixels of alpha 0 untouched,
//   alpha kept); on CImage8 both are the plain blend.
// FillCircle1 uses 1/8 pixel with the inner radius r − 2 and the corner
// count, samples every pixel for r <= 3, and sets a pixel that is full or
// covered at least 128 / 255 to bit 0 of the colour; alpha, antiAlias, fade
// and dither are not read.
#include <cstdint>
#include <vector>

#include "engine/draw/circle_fill.h"

namespace neet {

template <class TImage, class TPixel>
bool FillCircleAA(TImage* img, double x, double y, double r, const CCircleInfo<TPixel>* info);

template <class TImage>
bool FillCircle1(TImage* img, double x, double y, double r, const CCircleInfo<TBpp1>* info);

// How many pixels FillCircle1 sets on an empty width × height image, without
// the image: the halftone screens measure many candidate dots this way.
int64_t CountCircle1(int width, int height, double x, double y, double r, const CCircleInfo<TBpp1>* info);

// Columns first .. last of one row.
struct TCircleRun {
  int32_t row = 0;
  int32_t first = 0;
  int32_t last = 0;
};
// The pixels FillCircle1 sets on an empty width × height image as runs, by
// row and then column, touching runs of a row merged; returns how many pixels
// they hold. The halftone screens measure a candidate dot and draw the
// chosen one from the same runs instead of working out the edges twice.
int64_t CircleRunList1(int width, int height, double x, double y, double r, const CCircleInfo<TBpp1>* info,
                       std::vector<TCircleRun>& runs);

}  // namespace neet
